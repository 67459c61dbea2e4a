// Which popup a reward opens: a tank unlock given at a rank opens the rank tank popup with the
// rank, any other single item its own popup; the close action's order; invalid rewards.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/ui/ui_manager.h"
#include "device/sound/music_manager.h"
#include "foundation/services/cached_services.h"
#include "meta/chests/chest_service.h"
#include "meta/content/content_items.h"
#include "meta/rewards/reward.h"
#include "meta/rewards/reward_popup_helper.h"
#include "meta_fixture.h"
#include "support/log_capture.h"

namespace quillmoor::meta::testing {
namespace {

// Records shows; a hide finishes only when told.
class PopupRecorder final : public ui::IUiManager {
 public:
  std::shared_ptr<engine::Camera> UiCamera() const override { return nullptr; }
  // Only the third argument, the callback for a finished hide, is kept; the one before it is
  // dropped. Holding it back lets a test look at the state between the close request and the end
  // of the hide.
  void Hide(std::string_view alias, ui::UiCallback, ui::UiCallback hidden) override {
    log.push_back("hide " + std::string(alias));
    pendingHidden.push_back(std::move(hidden));
  }
  void HideLast(ui::UiCallback, ui::UiCallback) override {}
  bool HasActiveItem(std::string_view) const override { return false; }
  // Returns no item and ignores the type check and both callbacks, so nothing from the popup's
  // view runs by itself. A test calls OnShow or OnCloseRequested on the saved settings instead.
  std::shared_ptr<ui::IUiItem> ShowItem(std::string_view alias, std::shared_ptr<ui::IUiItemSettings> settings,
                                        const ui::UiItemTypeCheck&, ui::UiCallback, ui::UiCallback) override {
    log.push_back("show " + std::string(alias));
    last = std::move(settings);
    return nullptr;
  }
  // Plays the end of every hide requested so far, in request order. Empty callbacks are skipped
  // because calling an empty std::function throws, and the list is cleared so that no callback
  // runs twice.
  void FinishHiding() {
    for (auto& hidden : pendingHidden)
      if (hidden) hidden();
    pendingHidden.clear();
  }
  // Shows and hides share one list, so comparing it checks their order as well as their names.
  std::vector<std::string> log;
  std::vector<ui::UiCallback> pendingHidden;
  // Holds the settings of the latest show only and is not reset in between, so read it before
  // showing the next popup.
  std::shared_ptr<ui::IUiItemSettings> last;
};

class RewardPopupTest : public MetaTest {
 protected:
  // The base fixture and the garage come first, as the database and the rewards are then built on
  // the links. The popup helper gets the recorder last, when the rest is ready.
  void SetUp() override {
    MetaTest::SetUp();
    StartGarage();
    database = ContentDatabase::FromContent(&links);
    RewardPopupHelper::SetUiManager(ui);
  }
  // The helper keeps its UI manager in static state that outlives the fixture, so it is cleared
  // here before the base is torn down.
  void TearDown() override {
    RewardPopupHelper::SetUiManager(nullptr);
    MetaTest::TearDown();
  }
  // Builds a reward with one entry; tests that need two entries add the second one to the result.
  std::shared_ptr<Reward> Single(const std::string& id, int count = 1) {
    auto reward = std::make_shared<Reward>(&links);
    reward->AddItem(database->GetContentItem(id), count);
    return reward;
  }
  std::shared_ptr<ContentDatabase> database;
  std::shared_ptr<PopupRecorder> ui = std::make_shared<PopupRecorder>();
};

TEST_F(RewardPopupTest, ARankTankUnlockOpensTheRankTankPopupWithItsRankOtherItemsTheirOwnPopup) {
  RewardPopupHelper::ShowRankReward(Single("tank_bruno"), 7, nullptr);
  auto tank = std::dynamic_pointer_cast<RewardPopupSettings>(ui->last);
  ASSERT_TRUE(tank);
  EXPECT_EQ(tank->Rank, 7);
  // The same rank 7 is passed with a currency, and the rank must stay unset: it belongs to the
  // tank popup alone.
  RewardPopupHelper::ShowRankReward(Single("soft_currency", 250), 7, nullptr);
  auto soft = std::dynamic_pointer_cast<RewardPopupSettings>(ui->last);
  ASSERT_TRUE(soft);
  EXPECT_FALSE(soft->Rank.has_value());
  EXPECT_EQ(ui->log, (std::vector<std::string>{"show Rank_Tank_Reward_Popup", "show Currency_Soft_Reward_Popup"}));
}

TEST_F(RewardPopupTest, ClosingRunsTheExitCallbackAtTheHideAndTheHiddenCallbackOnceHidden) {
  std::vector<std::string> order;
  RewardPopupHelper::ShowPopupForSingleReward(
      Single("soft_currency", 10), [&] { order.push_back("exit"); }, [&] { order.push_back("hidden"); });
  auto settings = std::dynamic_pointer_cast<RewardPopupSettings>(ui->last);
  ASSERT_TRUE(settings && settings->OnCloseRequested);
  // The close request runs the exit callback at once and starts the hide. The hidden callback
  // waits in the recorder, so the order holds just "exit" until FinishHiding.
  settings->OnCloseRequested();
  EXPECT_EQ(order, std::vector<std::string>{"exit"});
  ui->FinishHiding();
  EXPECT_EQ(order, (std::vector<std::string>{"exit", "hidden"}));
  EXPECT_EQ(ui->log.back(), "hide Currency_Soft_Reward_Popup");
}

TEST_F(RewardPopupTest, InvalidRewardsAreRefusedAndTwoEntriesShowTheFirstLogged) {
  struct Case {
    std::shared_ptr<Reward> reward;
    const char* message;
  };
  // A null reward and a reward without entries have separate messages. Neither may reach the UI
  // manager, which the exact log at the end of the test confirms.
  for (const auto& c : {Case{nullptr, "Reward is null"}, Case{std::make_shared<Reward>(&links), "No containing items"}}) {
    try {
      RewardPopupHelper::ShowRankReward(c.reward, 1, nullptr);
      FAIL() << "no error for " << c.message;
    } catch (const RewardPopupException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  quillmoor::testing::LogCapture log;
  // The tank is added first, so it decides the popup; the currency behind it is left out and an
  // error is logged instead of thrown.
  auto two = Single("tank_bruno");
  two->AddItem(database->GetContentItem("soft_currency"), 5);
  RewardPopupHelper::ShowRankReward(two, 2, nullptr);
  EXPECT_TRUE(log.Contains("[IMPORTANT ERROR LOG, NOT CRASH]"));
  EXPECT_EQ(ui->log, std::vector<std::string>{"show Rank_Tank_Reward_Popup"});
}

TEST_F(RewardPopupTest, AMultipleRewardShowsEveryEntryAndClosesThroughItsHiddenCallback) {
  auto reward = Single("soft_currency", 25);
  reward->AddItem(database->GetContentItem("tank_bruno"), 1);
  std::vector<std::string> order;
  RewardPopupHelper::ShowPopupForMultipleReward(reward, [&] { order.push_back("exit"); },
                                                [&] { order.push_back("hidden"); });
  auto settings = std::dynamic_pointer_cast<MultipleRewardPopupSettings>(ui->last);
  ASSERT_TRUE(settings && settings->OnCloseRequested);
  // Pointers are compared: the popup carries the caller's own reward object, not a copy.
  EXPECT_EQ(settings->Reward, reward);
  // One text line per reward entry, two here, and none may be blank.
  ASSERT_EQ(settings->Lines.size(), 2u);
  for (const auto& line : settings->Lines) EXPECT_FALSE(line.empty());
  settings->OnCloseRequested();
  ui->FinishHiding();
  EXPECT_EQ(order, (std::vector<std::string>{"exit", "hidden"}));
  EXPECT_EQ(ui->log, (std::vector<std::string>{"show Multiple_Reward_Popup", "hide Multiple_Reward_Popup"}));

  // Invalid rewards are refused; a single entry is logged and shown all the same.
  struct Case {
    std::shared_ptr<Reward> reward;
    const char* message;
  };
  // The same two refusals as for a single reward, but thrown as the multiple popup's own exception
  // type.
  for (const auto& c : {Case{nullptr, "Reward is null"}, Case{std::make_shared<Reward>(&links), "No containing items"}}) {
    try {
      RewardPopupHelper::ShowPopupForMultipleReward(c.reward, nullptr, nullptr);
      FAIL() << "no error for " << c.message;
    } catch (const MultipleRewardPopupException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  quillmoor::testing::LogCapture log;
  // One entry still opens the multiple popup, not the item's own one; the mismatch is only logged.
  RewardPopupHelper::ShowPopupForMultipleReward(Single("soft_currency", 5), nullptr, nullptr);
  EXPECT_TRUE(log.Contains("[IMPORTANT ERROR LOG, NOT CRASH] Trying to show multiple reward popup for single"));
  EXPECT_EQ(ui->log.back(), "show Multiple_Reward_Popup");
}

TEST_F(RewardPopupTest, TheCampaignChestHoldsTheWholeRewardUnderTheCampaignChest) {
  auto reward = Single("soft_currency", 40);
  reward->AddItem(database->GetContentItem("tank_bruno"), 1);
  bool left = false;
  RewardPopupHelper::ShowCampaignChestReward(reward, [&] { left = true; });
  auto settings = std::dynamic_pointer_cast<ChestPopupSettings>(ui->last);
  ASSERT_TRUE(settings && settings->OnCloseRequested);
  EXPECT_EQ(settings->ChestReward, reward);
  EXPECT_EQ(settings->ChestId, "Campaign");
  EXPECT_EQ(settings->Lines.size(), 2u);
  // FinishHiding is not called here, so the callback has to run at the close request and may not
  // wait for the hide to end.
  settings->OnCloseRequested();
  EXPECT_TRUE(left);
  EXPECT_EQ(ui->log, (std::vector<std::string>{"show Chest_Open_Popup", "hide Chest_Open_Popup"}));
}

// Hands out the chest service and a real music manager from public fields. The getters return the
// current pointer on each call, so a test can swap the chest service halfway through.
class PopupServices final : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<IChestService> ChestService() override { return chests; }
  std::shared_ptr<device::IMusicManager> MusicManager() override { return music; }
  std::shared_ptr<IChestService> chests;
  std::shared_ptr<device::MusicManager> music = std::make_shared<device::MusicManager>();
};

TEST_F(RewardPopupTest, ChestPopupsCarryTheirChestDataAndEachPopupPlaysTheRadioMusicUnderItsReason) {
  auto services = std::make_shared<PopupServices>();
  ChestStorage storage;
  storage.chestsData.push_back({"Campaign", "", "textures/ui/icons/items/chest_campaign.png"});
  services->chests = std::make_shared<ChestService>(storage);
  // The override is global to the process; a plain container is put back at the end of the test so
  // that later tests don't get these services.
  foundation::CachedServices::OverrideServicesContainer(services);
  struct Case {
    std::string name;
    std::function<void()> show;
    std::string reason;
  };
  // Each case pairs a way to open a popup with the reason it must give the music manager. Two
  // cases share "RewardPopup", so the first has to release it fully for the second to count 1.
  const std::vector<Case> cases = {
      {"campaign chest", [&] { RewardPopupHelper::ShowCampaignChestReward(Single("soft_currency", 40), nullptr); },
       "ChestPopup"},
      {"rank tank", [&] { RewardPopupHelper::ShowRankReward(Single("tank_bruno"), 3, nullptr); }, "RewardPopup"},
      {"item's own", [&] { RewardPopupHelper::ShowPopupForSingleReward(Single("soft_currency", 5), nullptr, nullptr); },
       "RewardPopup"},
      {"multiple",
       [&] {
         auto reward = Single("soft_currency", 5);
         reward->AddItem(database->GetContentItem("tank_bruno"), 1);
         RewardPopupHelper::ShowPopupForMultipleReward(reward, nullptr, nullptr);
       },
       "MultipleRewardPopup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    // The base settings type is enough, since the chest, single and multiple popups all carry
    // OnShow and OnCloseRequested through it.
    auto settings = std::dynamic_pointer_cast<ui::RewardPopupViewSettings>(ui->last);
    ASSERT_TRUE(settings && settings->OnShow && settings->OnCloseRequested);
    // Asking for the popup does not touch the music; the switch happens in OnShow, which the test
    // calls in place of the view.
    EXPECT_FALSE(services->music->IsRadioVersion());
    settings->OnShow();
    EXPECT_TRUE(services->music->IsRadioVersion());
    EXPECT_EQ(services->music->Requests(c.reason), 1);
    settings->OnCloseRequested();
    // Back to the normal version only once the popup has hidden.
    EXPECT_TRUE(services->music->IsRadioVersion());
    // All the cases pass null for their own callbacks, so the music must be released by the
    // helper's hidden callback even when the caller gave none.
    ui->FinishHiding();
    EXPECT_FALSE(services->music->IsRadioVersion());
  }
  RewardPopupHelper::ShowCampaignChestReward(Single("soft_currency", 40), nullptr);
  auto chest = std::dynamic_pointer_cast<ChestPopupSettings>(ui->last);
  ASSERT_TRUE(chest && chest->ChestData);
  EXPECT_EQ(chest->ChestData->id, "Campaign");
  EXPECT_EQ(chest->ChestData->ChestUiIconTemplate(), "textures/ui/icons/items/chest_campaign.png");
  // A chest the service does not know stops the popup with the service's error.
  services->chests = std::make_shared<ChestService>(ChestStorage{});
  // The empty storage has no "Campaign" record, so the lookup fails while the popup's settings are
  // being prepared.
  EXPECT_THROW(RewardPopupHelper::ShowCampaignChestReward(Single("soft_currency", 40), nullptr), std::exception);
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
}

TEST(MusicManagerTest, TheNormalVersionComesBackOnlyWhenNoReasonIsLeft) {
  device::MusicManager music;
  music.SwitchToRadioVersion("GameModePopup");
  music.SwitchToRadioVersion("RewardPopup");
  music.SwitchToRadioVersion("RewardPopup");
  music.SwitchToNormalVersion("RewardPopup");
  music.SwitchToNormalVersion("ChestPopup");  // never asked: changes nothing
  // Requests are counted per reason: "RewardPopup" was asked for twice and released once, so one
  // is left, next to the one for "GameModePopup".
  EXPECT_TRUE(music.IsRadioVersion());
  // This brings "RewardPopup" to zero, but "GameModePopup" still holds the radio version until its
  // own release.
  music.SwitchToNormalVersion("RewardPopup");
  EXPECT_TRUE(music.IsRadioVersion());
  music.SwitchToNormalVersion("GameModePopup");
  EXPECT_FALSE(music.IsRadioVersion());
}

}  // namespace
}  // namespace quillmoor::meta::testing
