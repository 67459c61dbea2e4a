/*
 * Builds the view settings for a reward and hands them to the UI manager under a popup alias. The
 * public methods choose the alias, the settings type and the music reason; ShowRankReward and
 * ShowPopupForSingleReward look at the first entry and pass the reward on to a more specific
 * method. Every popup ends in ShowWithClose, which wires the music, the hiding and the callbacks
 * in one place. Chest popups also ask the chest service for a record first. The only state kept
 * here between calls is the overriding UI manager.
 */
#include "meta/rewards/reward_popup_helper.h"

#include "contracts/device/game_service_interfaces.h"
#include "contracts/ui/ui_manager.h"
#include "engine/core/log.h"
#include "foundation/services/cached_services.h"
#include "meta/chests/chest_service.h"
#include "meta/rewards/reward.h"

#include <optional>

namespace quillmoor::meta {

namespace {
// Returned by reference so that SetUiManager can assign to it; the static keeps the override until
// it is replaced or set to null.
std::shared_ptr<ui::IUiManager>& OverriddenUiManager() {
  static std::shared_ptr<ui::IUiManager> manager;
  return manager;
}

// The override wins over the cached manager. With neither there is nothing to show on, so this
// throws instead of returning null.
std::shared_ptr<ui::IUiManager> UiManager() {
  auto manager = OverriddenUiManager() ? OverriddenUiManager() : foundation::CachedServices::UiManager();
  if (!manager) throw RewardPopupException("No UI manager to show a reward popup");
  return manager;
}

// Returns a reference into the reward's own entries, so the caller must keep the reward alive
// while using it. Extra entries are only logged, and the first one is still returned.
const std::shared_ptr<IContentReward>& FirstOfSingleReward(const std::shared_ptr<Reward>& reward) {
  if (!reward) throw RewardPopupException("Reward is null");
  if (reward->IsEmpty()) throw RewardPopupException("No containing items");
  if (reward->ItemsCount() > 1)
    engine::LogError("[IMPORTANT ERROR LOG, NOT CRASH] Trying to show single reward popup for multiple containing items");
  return reward->Items().front();
}

// The music's radio version while the popup is up, under the popup kind's reason.
void AddMusicSwitch(ui::RewardPopupViewSettings& settings, const std::string& reason) {
  // The hooks outlive this call, so they hold their own copy of reason. The music manager is
  // looked up when a hook runs, and a missing one just leaves the music alone.
  settings.OnShow = [reason] {
    if (auto music = foundation::CachedServices::MusicManager()) music->SwitchToRadioVersion(reason);
  };
  settings.OnHidden = [reason] {
    if (auto music = foundation::CachedServices::MusicManager()) music->SwitchToNormalVersion(reason);
  };
}

template <class TSettings>
void ShowWithClose(const std::string& alias, const std::shared_ptr<TSettings>& settings, const std::string& musicReason,
                   std::function<void()> exitCallback, std::function<void()> hiddenCallback) {
  // Fetched first, so a missing manager throws before the settings are touched.
  auto manager = UiManager();
  AddMusicSwitch(*settings, musicReason);
  std::weak_ptr<ui::IUiManager> weak = manager;
  // The close action is stored inside the settings, so a shared pointer to them here would form a
  // cycle and they would never be freed.
  std::weak_ptr<TSettings> weakSettings = settings;
  settings->OnCloseRequested = [weak, weakSettings, alias, exitCallback, hiddenCallback] {
    // Copied out at closing time, so the music can still be switched back if the settings are gone
    // once the popup has hidden.
    auto onHidden = weakSettings.lock() ? weakSettings.lock()->OnHidden : std::function<void()>();
    // With the manager gone there is nothing to hide, and only exitCallback runs.
    if (auto live = weak.lock())
      live->Hide(alias, {}, [onHidden, hiddenCallback] {
        if (onHidden) onHidden();
        if (hiddenCallback) hiddenCallback();
      });
    // Runs as soon as Hide returns, without waiting for the popup to finish hiding; work that
    // needs it off the screen belongs in hiddenCallback.
    if (exitCallback) exitCallback();
  };
  manager->ShowItem(alias, settings, {}, settings->OnShow, {});
}
// The chest service's record of the id; throws its "Chest data not found (id: <id>)".
std::optional<ChestData> ChestDataOf(const std::string& chestId) {
  auto service = foundation::CachedServices::ChestService();
  if (!service) {
    // A missing service does not stop the popup: it is shown with an empty ChestData.
    engine::LogError("Chest popup: no chest service for the chest \"" + chestId + "\"");
    return std::nullopt;
  }
  return service->GetData(chestId);
}
}  // namespace

std::vector<std::string> RewardPopupHelper::RewardLines(const std::shared_ptr<Reward>& reward) {
  // A null reward gives no lines, which lets the popup methods below call this without a check of
  // their own.
  std::vector<std::string> lines;
  if (!reward) return lines;
  for (const auto& entry : reward->Items()) {
    std::string line;
    try {
      // If this throws, line stays empty and the entry falls back to ToString below, so one bad
      // format neither drops a line nor stops the popup.
      line = entry->FormattedRewardString();
    } catch (const std::exception& error) {
      engine::LogWarning(std::string("Reward popup line without its format: ") + error.what());
    }
    lines.push_back(line.empty() ? entry->ToString() : line);
  }
  return lines;
}

// Affects later popups only: one already up keeps a weak pointer to the manager that showed it.
void RewardPopupHelper::SetUiManager(std::shared_ptr<ui::IUiManager> uiManager) {
  OverriddenUiManager() = std::move(uiManager);
}

void RewardPopupHelper::ShowPopupForSingleReward(const std::shared_ptr<Reward>& reward,
                                                 std::function<void()> exitCallback,
                                                 std::function<void()> hiddenCallback) {
  const auto& entry = FirstOfSingleReward(reward);
  const auto& item = entry->ContentItem();
  if (!item) throw RewardPopupException("Not supported content item type ('" + entry->ToString() + "')");
  // Tested before the alias, so a chest goes to the chest popup whatever its UiItemName says.
  if (dynamic_cast<const IChestContentItem*>(item.get()) != nullptr) {
    ShowChestReward(reward, std::move(exitCallback), std::move(hiddenCallback));
    return;
  }
  const std::string alias = item->UiItemName();
  if (alias.empty()) throw RewardPopupException("Not supported content item type ('" + item->TypeName() + "')");
  ShowRewardPopup(reward, alias, std::move(exitCallback), std::move(hiddenCallback));
}

// Shows what is inside the chest, not the chest entry itself. Returns without a popup and without
// running either callback when the reward is null or empty, or its first entry is not a
// ChestContentReward.
void RewardPopupHelper::ShowChestReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                                        std::function<void()> hiddenCallback) {
  if (!reward || reward->IsEmpty()) return;
  auto* chest = dynamic_cast<ChestContentReward*>(reward->Items().front().get());
  if (chest == nullptr) return;
  auto settings = std::make_shared<ChestPopupSettings>();
  settings->ChestReward = chest->Reward();
  settings->Lines = RewardLines(settings->ChestReward);
  if (const auto* item = dynamic_cast<const IChestContentItem*>(chest->ContentItem().get())) settings->ChestId = item->ChestId();
  // Looked up before ShowWithClose, so an unknown chest id throws while nothing is on screen yet.
  settings->ChestData = ChestDataOf(settings->ChestId);
  ShowWithClose(kChestOpenPopup, settings, kChestMusicReason, std::move(exitCallback), std::move(hiddenCallback));
}

// type is the alias the popup is shown and later hidden under. The reward is not checked here; a
// null one gives a popup with no lines.
void RewardPopupHelper::ShowRewardPopup(const std::shared_ptr<Reward>& reward, const std::string& type,
                                        std::function<void()> exitCallback, std::function<void()> hiddenCallback) {
  auto settings = std::make_shared<RewardPopupSettings>();
  settings->Reward = reward;
  settings->Lines = RewardLines(reward);
  ShowWithClose(type, settings, kRewardMusicReason, std::move(exitCallback), std::move(hiddenCallback));
}

// The rank reaches the popup only for a tank unlock; any other item takes the ordinary
// single-reward path, which drops it. An entry without a content item fails the cast and is then
// refused there.
void RewardPopupHelper::ShowRankReward(const std::shared_ptr<Reward>& reward, int rank,
                                       std::function<void()> exitCallback) {
  const auto& entry = FirstOfSingleReward(reward);
  if (dynamic_cast<const ITankUnlockItem*>(entry->ContentItem().get()) != nullptr) {
    ShowTankRewardPopup(reward, rank, std::move(exitCallback));
    return;
  }
  ShowPopupForSingleReward(reward, std::move(exitCallback), nullptr);
}

void RewardPopupHelper::ShowTankRewardPopup(const std::shared_ptr<Reward>& reward, int rank,
                                            std::function<void()> exitCallback) {
  auto settings = std::make_shared<RewardPopupSettings>();
  settings->Rank = rank;
  settings->Reward = reward;
  settings->Lines = RewardLines(reward);
  // The null hidden callback becomes an empty std::function, which the close action tests before
  // calling.
  ShowWithClose(kRankTankRewardPopup, settings, kRewardMusicReason, std::move(exitCallback), nullptr);
}

void RewardPopupHelper::ShowPopupForMultipleReward(const std::shared_ptr<Reward>& reward,
                                                   std::function<void()> exitCallback,
                                                   std::function<void()> hiddenCallback) {
  // MultipleRewardPopupException does not derive from RewardPopupException, so a handler for the
  // latter does not catch these.
  if (!reward) throw MultipleRewardPopupException("Reward is null");
  if (reward->IsEmpty()) throw MultipleRewardPopupException("No containing items");
  if (reward->ItemsCount() == 1)
    engine::LogError("[IMPORTANT ERROR LOG, NOT CRASH] Trying to show multiple reward popup for single containing items");
  auto settings = std::make_shared<MultipleRewardPopupSettings>();
  settings->Reward = reward;
  settings->Lines = RewardLines(reward);
  ShowWithClose(kMultipleRewardPopup, settings, kMultipleRewardMusicReason, std::move(exitCallback),
                std::move(hiddenCallback));
}

// Here the reward is the chest's contents, so no ChestContentReward is unwrapped as in
// ShowChestReward, and the id is fixed. The chest service needs a record under that id, or the
// lookup throws.
void RewardPopupHelper::ShowCampaignChestReward(const std::shared_ptr<Reward>& reward,
                                                std::function<void()> exitCallback) {
  auto settings = std::make_shared<ChestPopupSettings>();
  settings->ChestReward = reward;
  settings->ChestId = kCampaignChestId;
  settings->ChestData = ChestDataOf(settings->ChestId);
  settings->Lines = RewardLines(reward);
  ShowWithClose(kChestOpenPopup, settings, kChestMusicReason, std::move(exitCallback), nullptr);
}

}  // namespace quillmoor::meta
