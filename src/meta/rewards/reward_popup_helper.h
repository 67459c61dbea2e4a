#pragma once
// Picks and shows the popup for a reward: the rank tank popup for a tank unlock given at a rank,
// the chest popup for a chest, else the popup named by the item's own UiItemName. Every popup's
// close action hides it (the hidden callback runs once it has hidden) and then runs the exit
// callback; every callback may be empty. OnShow and OnHidden of the settings switch the music to its
// radio version and back, with the popup kind's reason. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "contracts/ui/ui_item_settings.h"
#include "meta/chests/chest_service.h"
#include "ui/popups/reward_popups.h"

namespace quillmoor::ui {
class IUiManager;
}

namespace quillmoor::meta {

class Reward;

class RewardPopupException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MultipleRewardPopupException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The popups' view settings (title, lines, rank, close and music hooks) with the reward itself.
class RewardPopupSettings : public ui::RewardPopupViewSettings {
 public:
  std::shared_ptr<meta::Reward> Reward;
};

class MultipleRewardPopupSettings : public ui::RewardPopupViewSettings {
 public:
  std::shared_ptr<meta::Reward> Reward;
};

class ChestPopupSettings : public ui::RewardPopupViewSettings {
 public:
  std::shared_ptr<meta::Reward> ChestReward;
  std::string ChestId;
  // The chest service's record of ChestId (its opening animation and icon).
  std::optional<::quillmoor::meta::ChestData> ChestData;
};

class RewardPopupHelper {
 public:
  static constexpr const char* kRankTankRewardPopup = "Rank_Tank_Reward_Popup";
  static constexpr const char* kChestOpenPopup = "Chest_Open_Popup";
  static constexpr const char* kMultipleRewardPopup = "Multiple_Reward_Popup";
  static constexpr const char* kCampaignChestId = "Campaign";
  // The music's radio version while a popup is up, one reason per popup kind.
  static constexpr const char* kChestMusicReason = "ChestPopup";
  static constexpr const char* kRewardMusicReason = "RewardPopup";
  static constexpr const char* kMultipleRewardMusicReason = "MultipleRewardPopup";

  // Null: the cached UI manager (tests set their own).
  static void SetUiManager(std::shared_ptr<ui::IUiManager> uiManager);

  // Throws RewardPopupException "Reward is null", "No containing items" or "Not supported
  // content item type ('{0}')"; a reward of two or more entries is logged and shows its first.
  static void ShowPopupForSingleReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                                       std::function<void()> hiddenCallback);
  static void ShowChestReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                              std::function<void()> hiddenCallback);
  static void ShowRewardPopup(const std::shared_ptr<Reward>& reward, const std::string& type,
                              std::function<void()> exitCallback, std::function<void()> hiddenCallback = {});
  static void ShowRankReward(const std::shared_ptr<Reward>& reward, int rank, std::function<void()> exitCallback);
  static void ShowTankRewardPopup(const std::shared_ptr<Reward>& reward, int rank, std::function<void()> exitCallback);
  // Throws MultipleRewardPopupException "Reward is null" or "No containing items"; a reward of
  // one entry is logged and shown all the same.
  static void ShowPopupForMultipleReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                                         std::function<void()> hiddenCallback);
  // The whole reward as the contents of the campaign's chest.
  static void ShowCampaignChestReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback);
  // One line per entry: its formatted text, else its "name:xcount" form.
  static std::vector<std::string> RewardLines(const std::shared_ptr<Reward>& reward);
};

}  // namespace quillmoor::meta
