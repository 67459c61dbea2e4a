/*
 * Runs the general saved preferences (switches, profile, tutorial progress, timers, notifications,
 * cheats) against a PreferencesStore owned by each test. The fixture installs that store in the
 * static CustomPlayerPrefs, so a prefs object built in a test body reaches it without being handed
 * a pointer. A restart is imitated by building a second prefs object over the same store: what it
 * still reports must have been saved, not held in the first object.
 */
#include <gtest/gtest.h>

#include "engine/storage/preferences_store.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/common/cheats_prefs.h"
#include "settings/saved/common/common_prefs.h"
#include "settings/saved/common/local_push_notification_prefs.h"
#include "settings/saved/common/player_profile_prefs.h"
#include "settings/saved/common/timer_prefs.h"
#include "settings/saved/common/tutorial_prefs.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// The static CustomPlayerPrefs holds a raw pointer to store_, a member of the fixture. TearDown
// clears it before the fixture is destroyed; otherwise the pointer would dangle between tests.
// GoogleTest builds a new fixture for each test, so no key leaks from one to the next.
class SavedCommonTest : public ::testing::Test {
 protected:
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }
  engine::PreferencesStore store_;
};

// The marker key is present once the first check has returned, and its presence makes the next
// CommonPrefs answer false.
TEST_F(SavedCommonTest, FirstLaunchIsTrueForTheFirstSessionOnly) {
  auto stats = std::make_shared<framework::StatisticsManager>();
  EXPECT_TRUE(CommonPrefs(stats).IsFirstLaunch());
  EXPECT_TRUE(CustomPlayerPrefs::HasKey("quillmoor_2_is_first_launch"));
  EXPECT_FALSE(CommonPrefs(stats).IsFirstLaunch());
}

// The mirroring goes one way: a setter of CommonPrefs also updates the StatisticsManager, but a
// change made there does not come back.
TEST_F(SavedCommonTest, SwitchDefaultsAndMirrorIntoTheStatisticsManager) {
  auto stats = std::make_shared<framework::StatisticsManager>();
  CommonPrefs common(stats);
  EXPECT_FALSE(common.IsVibrationEnabled());
  EXPECT_TRUE(common.IsMusicEnabled());
  EXPECT_TRUE(common.IsSoundEnabled());
  EXPECT_EQ(common.CurrentLoaderIndex(), 0u);
  EXPECT_EQ(common.LastBattleCompletedDate(), engine::DateTime::MinValue());

  common.SetIsMusicEnabled(false);
  common.SetIsVibrationEnabled(true);
  EXPECT_FALSE(stats->IsMusicEnabled());
  EXPECT_TRUE(stats->IsVibrationEnabled());
  stats->SetIsSoundEnabled(false);  // the getters read their own keys only
  EXPECT_TRUE(common.IsSoundEnabled());

  // This value does not fit a signed 32-bit int, so it shows that the index keeps all its bits on
  // the way through the store.
  common.SetCurrentLoaderIndex(0xFFFFFFFFu);
  EXPECT_EQ(common.CurrentLoaderIndex(), 0xFFFFFFFFu);
}

// The two readers of the vibration switch agree for a fresh player.
TEST_F(SavedCommonTest, FreshPlayerHasOneVibrationDefault) {
  auto stats = std::make_shared<framework::StatisticsManager>();
  CommonPrefs common(stats);
  EXPECT_EQ(common.IsVibrationEnabled(), stats->IsVibrationEnabled());
  // Equality alone would also hold if both sides defaulted to true; this line pins the shared
  // default to false.
  EXPECT_FALSE(stats->IsVibrationEnabled());
}

// SetUsername returns the name in force after the call, so a refusal shows up as the old name
// coming back. A space, a non-ASCII letter, a control character and one character over
// MaxUsernameLength are refused, while a name of exactly that length passes. SetUsernameForced
// skips the rule, which is why its spaces are kept.
TEST_F(SavedCommonTest, UsernameRuleWithLengthLimit) {
  PlayerProfilePrefs profile;
  EXPECT_EQ(profile.SetUsername("Tank_01!"), "Tank_01!");
  for (const std::string& refused : std::vector<std::string>{
           "with space", "caf\xC3\xA9", "line\n", std::string(PlayerProfilePrefs::MaxUsernameLength + 1, 'a')}) {
    EXPECT_EQ(profile.SetUsername(refused), "Tank_01!") << refused;
  }
  EXPECT_EQ(profile.SetUsername(std::string(PlayerProfilePrefs::MaxUsernameLength, 'a')),
            std::string(PlayerProfilePrefs::MaxUsernameLength, 'a'));
  EXPECT_EQ(profile.SetUsername(""), "");
  profile.SetUsernameForced("any name at all");
  EXPECT_EQ(profile.Username(), "any name at all");
}

TEST_F(SavedCommonTest, GuidIsAssignedOnceAndSurvivesARestart) {
  PlayerProfilePrefs profile;
  EXPECT_TRUE(profile.UserGuid().IsEmpty());
  profile.TryAssignGuid();
  const engine::Guid assigned = profile.UserGuid();
  EXPECT_FALSE(assigned.IsEmpty());
  // A second call must leave an existing id alone, or the player's identity would change.
  profile.TryAssignGuid();
  EXPECT_EQ(PlayerProfilePrefs().UserGuid(), assigned);

  // Text that cannot be parsed reads as an empty guid, so TryAssignGuid treats the player as
  // having none and replaces it.
  CustomPlayerPrefs::SetString("quillmoor_2_player_profile_user_guid", "not a guid");
  PlayerProfilePrefs broken;
  EXPECT_TRUE(broken.UserGuid().IsEmpty());
  broken.TryAssignGuid();
  EXPECT_FALSE(broken.UserGuid().IsEmpty());
}

TEST_F(SavedCommonTest, TutorialPartsPerSequence) {
  TutorialPrefs tutorial;
  const std::vector<std::string> parts{"a", "b"};
  EXPECT_FALSE(tutorial.IsTutorialComplete("intro", parts));
  EXPECT_EQ(tutorial.GetIncompleteTutorialIds("intro", parts), parts);
  tutorial.MarkTutorialComplete("intro", "a");
  // Marking a part twice counts once: "b" is still open afterwards.
  tutorial.MarkTutorialComplete("intro", "a");
  EXPECT_FALSE(tutorial.IsTutorialComplete("intro", parts));
  EXPECT_TRUE(tutorial.IsTutorialComplete("intro", {}));
  // The answer drops finished parts and repeats, so b, a, b with "a" done leaves a single "b".
  EXPECT_EQ(tutorial.GetIncompleteTutorialIds("intro", {"b", "a", "b"}), std::vector<std::string>{"b"});
  tutorial.MarkTutorialComplete("intro", "b");
  EXPECT_TRUE(TutorialPrefs().IsTutorialComplete("intro", parts));
  tutorial.MarkTutorialsIncomplete("intro", {"a"});
  EXPECT_EQ(tutorial.GetIncompleteTutorialIds("intro", parts), std::vector<std::string>{"a"});
  tutorial.MarkTutorialsIncomplete("missing", {"a"});
  // A sequence with no record is not complete even for an empty list, unlike "intro" above, and
  // marking parts incomplete must not create that record.
  EXPECT_FALSE(tutorial.IsTutorialComplete("missing", {}));
}

// The return value tells whether the timer's key exists, and the optional tells whether a record
// could be read from it. A caller must check both, since timer_y gives true with no data.
TEST_F(SavedCommonTest, TimerRecordsRoundTripAndClear) {
  TimerPrefs timers;
  std::optional<TimerData> data;
  EXPECT_FALSE(timers.TryGetTimerById("timer_x", data));
  TimerData saved{engine::DateTime(2024, 1, 2, 3, 4, 5, engine::DateTimeKind::Local),
                  engine::DateTime(2024, 1, 2, 4, 4, 5, engine::DateTimeKind::Local), true, false};
  timers.SaveTimer("timer_x", saved);
  // The id is appended whole to the prefix, hence the doubled "timer".
  EXPECT_TRUE(CustomPlayerPrefs::HasKey("quillmoor_2_timer_timer_x"));
  ASSERT_TRUE(timers.TryGetTimerById("timer_x", data));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->finishTime, saved.finishTime);
  EXPECT_TRUE(data->isStarted);
  timers.ClearTimer("timer_x");
  EXPECT_FALSE(timers.TryGetTimerById("timer_x", data));
  CustomPlayerPrefs::SetString("quillmoor_2_timer_timer_y", "");
  EXPECT_TRUE(timers.TryGetTimerById("timer_y", data));
  EXPECT_FALSE(data);
}

TEST_F(SavedCommonTest, NotificationsAndDebugTanksSwitches) {
  LocalPushNotificationPrefs notifications;
  EXPECT_TRUE(notifications.AreNotificationsEnabled(true));
  notifications.EnableNotifications(false);
  // This key carries no "quillmoor_2_" prefix. Reading with a default of true means that false can
  // only come from the stored value.
  EXPECT_FALSE(CustomPlayerPrefs::GetBool("are_notifications_enabled", true));

  CheatsPrefs cheats;
  const std::string key = "quillmoor_2_override_dev_content__can_show_debug_tanks";
  // The switch has three states. Testing the optional asks whether an override exists, and
  // dereferencing it gives the override's value; setting nullopt deletes the key rather than
  // storing false.
  EXPECT_FALSE(cheats.CanShowDebugTanks());
  cheats.SetCanShowDebugTanks(false);
  ASSERT_TRUE(cheats.CanShowDebugTanks());
  EXPECT_FALSE(*cheats.CanShowDebugTanks());
  cheats.SetCanShowDebugTanks(std::nullopt);
  EXPECT_FALSE(CustomPlayerPrefs::HasKey(key));
  cheats.SetIsAdsDisabled(true);
  EXPECT_FALSE(cheats.IsAdsDisabled());
  EXPECT_FALSE(cheats.IsAllWeaponsUnlocked());
}

}  // namespace
}  // namespace quillmoor::settings
