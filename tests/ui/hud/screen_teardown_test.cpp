// The battle screen's exit, cheat switches and teardown: a start raised while a bar is still up,
// the developer switches that hide HUD groups, and hiding in the middle of a player action.

#include <gtest/gtest.h>

#include "screen_test_support.h"
#include "support/log_capture.h"
#include "ui/hud/cheats_handler.h"

namespace quillmoor::ui::testing {
namespace {

TEST_F(ScreenTest, AStartRaisedWhileABarIsUpHidesThatBarFirstInsteadOfStoppingTheHub) {
  Start();
  auto& screen = ShowScreen();
  StartAction(TeamType::Left);
  ASSERT_NE(screen.ActiveInventory(), nullptr);
  quillmoor::testing::LogCapture log;
  // Its end was never raised: the next start must still reach the screen and every later listener.
  EXPECT_NO_THROW(StartAction(TeamType::Left));
  EXPECT_TRUE(log.Contains("still active"));
  EXPECT_NE(screen.ActiveInventory(), nullptr);
  EXPECT_TRUE(Bar(TeamType::Left).IsVisible());
  flow_.CompletePlayerAction();
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  EXPECT_FALSE(Bar(TeamType::Left).IsVisible());
}

TEST_F(ScreenTest, HidingInTheMiddleOfAnActionLeavesNoSubscriptionAndTheExitButtonSilent) {
  Start();
  int exits = 0;
  auto settings = Settings();
  settings->OnExitButtonClicked = [&] { ++exits; };
  auto& screen = ShowScreen(settings);
  StartAction(TeamType::Left);
  ASSERT_TRUE(screen.HasSubscriptions());
  screen.Hide({}, {});
  EXPECT_FALSE(screen.HasSubscriptions());
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  screen.GetExitButton()->Click();
  // A later action of the battle reaches no screen.
  flow_.CompletePlayerAction();
  StartAction(TeamType::Left);
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  EXPECT_EQ(exits, 0);
}

TEST_F(ScreenTest, TheCheatSwitchesHideTheirGroupsAndAreFollowedUntilTheScreenGoes) {
  HudCheatSwitches::Set({.HideWeaponPanel = true});
  Start();
  auto& screen = ShowScreen();
  auto* handler = screen.GetCheatsHandler();
  ASSERT_NE(handler, nullptr);
  auto weaponBar = screen_object_->GetTransform().Find("WeaponBar");
  auto aimInfo = screen_object_->GetTransform().Find("AimInfo");
  ASSERT_TRUE(weaponBar && aimInfo);
  EXPECT_FALSE(weaponBar->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(aimInfo->GetGameObject().IsActiveSelf());
  HudCheatSwitches::Set({.HideAimInfo = true});
  EXPECT_TRUE(weaponBar->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(aimInfo->GetGameObject().IsActiveSelf());
  screen.Hide({}, {});
  screen.Deinitialize();
  screen_item_.reset();
  EXPECT_FALSE(handler->IsFollowing());
  HudCheatSwitches::Set({});
  EXPECT_FALSE(aimInfo->GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace quillmoor::ui::testing
