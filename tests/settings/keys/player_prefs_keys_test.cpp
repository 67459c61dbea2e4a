/*
 * Pins the exact text of the keys that player preferences are saved under, because a value stored
 * under one text is not found under another. One test compares the key builders with literal
 * results, a second checks that the per-id cache hands out stored strings by reference, and a
 * third covers the exception's message and its default construction. The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

TEST(PlayerPrefsKeysTest, KeyFormsGiveTheSavedKeys) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  // The builders take their input as it stands, so calls can be nested. The daily reward row
  // passes an already prefixed key to GetTimerKey, which is why quillmoor_2_ occurs twice in that
  // result. The last two rows use the constants directly, so they carry no prefix.
  const std::vector<Case> cases = {
      {PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsFirstLaunch), "quillmoor_2_is_first_launch"},
      {PlayerPrefsHelper::GetPerIdKey(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TankLevelKeyPrefix), "tank_7"),
       "quillmoor_2_tank_level_tank_7"},
      {PlayerPrefsHelper::GetPerIdKey(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticTotalBattlesCount),
                                      "Campaign"),
       "quillmoor_2_battle_statistic_total_battles_count_Campaign"},
      {PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::CanShowDebugTanks),
       "quillmoor_2_override_dev_content__can_show_debug_tanks"},
      {PlayerPrefsHelper::GetTimerKey(PlayerPrefsKeys::AdChestCooldownTimerId),
       "quillmoor_2_timer_timer_ad_chest_cooldown"},
      {PlayerPrefsHelper::GetTimerKey(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::DailyRewardCooldownKey)),
       "quillmoor_2_timer_timer_quillmoor_2_daily_reward_cooldown"},
      {PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ExternalSettingsForceBuiltIn),
       "quillmoor_2_external_settings_force_builtin"},
      {std::string(PlayerPrefsKeys::AreNotificationsEnabledKey), "are_notifications_enabled"},
      {std::string(PlayerPrefsKeys::ApplicationVersion), "application_version"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(PlayerPrefsKeysTest, PerIdCacheJoinsEachPairOnce) {
  PerIdKeyCache cache;
  const std::string plain = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TankCardsKeyPrefix);
  // Both results are bound as references, so the address check below can tell one stored string
  // from two equal ones.
  const std::string& first = cache.Get(plain, "tank_1");
  const std::string& again = cache.Get(plain, "tank_1");
  EXPECT_EQ("quillmoor_2_tank_cards_tank_1", first);
  EXPECT_EQ(&first, &again);  // the stored text, not a new join
  EXPECT_EQ("quillmoor_2_tank_cards_tank_2", cache.Get(plain, "tank_2"));
  // Three calls were made with two distinct pairs, so two entries are expected.
  EXPECT_EQ(2u, cache.Size());
  // Growing the cache keeps the texts handed out earlier in place.
  EXPECT_EQ("quillmoor_2_tank_cards_tank_1", first);
}

TEST(PlayerPrefsKeysTest, ExceptionKeepsItsMessage) {
  EXPECT_STREQ("Commander cards cannot become less than zero",
               PlayerPrefsException("Commander cards cannot become less than zero").what());
  EXPECT_NO_THROW(PlayerPrefsException());
}

}  // namespace
}  // namespace quillmoor::settings
