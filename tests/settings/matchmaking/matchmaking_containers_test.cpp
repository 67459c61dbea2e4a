/*
 * Tests two containers of matchmaking settings: a list of intro presets, and overrides looked up
 * by battle number. Both load from JSON with members left out, and a getter for a required member
 * throws when that member was absent. The override lookups depend on a map over all entries, so
 * one bad entry makes every lookup fail, and the tests check that such a failure is not
 * remembered. The built-in texts and the range checks are covered at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

// Passes only if the action throws ExternalSettingsException with exactly this message.
// ADD_FAILURE records a failure without throwing, so an action that returns normally is reported
// here. An exception of another type is not caught and fails the calling test through the
// framework.
void ExpectMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const ExternalSettingsException& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST(MatchmakingIntroPresetsTest, MembersAndMissingConfigs) {
  // The second entry is an empty object. It still counts as a preset, and its unset members serve
  // the missing-member table below.
  auto container = DeserializeSettings<MatchmakingIntroPresetsContainer>(R"({"Configs":[
      {"Rarity":"Rare","TankType":"heavy","HealthMultiplier":0.5,"DamageMultiplier":0.75,"ArmorMultiplier":1,
       "Power":120,"WeaponMultipliers":[0.5,1.25]},
      {}]})");
  const auto& presets = container->Presets();
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].Rarity(), TankRarity::Rare);
  EXPECT_EQ(presets[0].Type(), TankType::Heavy);
  EXPECT_FLOAT_EQ(presets[0].ArmorMultiplier(), 1.0f);
  EXPECT_EQ(presets[0].Power(), 120);
  // Comparing the floats exactly works because 0.5 and 1.25 have exact binary forms.
  EXPECT_EQ(presets[0].WeaponDamageMultipliers(), (std::vector<float>{0.5f, 1.25f}));
  EXPECT_EQ(presets[0].ToString(),
            "Rarity: Rare, Type: Heavy, HealthMultiplier: 0.5, DamageMultiplier: 0.75, ArmorMultiplier: 1, Power: 120, "
            "WeaponDamageMultipliers: 0.5,1.25");

  // Each row pairs a getter with the member name its message must contain. The lambdas hold
  // presets by reference, so the container has to outlive the loop.
  const struct {
    std::function<void()> read;
    const char* member;
  } missing[] = {
      {[&] { presets[1].Rarity(); }, "Rarity"},
      {[&] { presets[1].Type(); }, "Type"},
      {[&] { presets[1].HealthMultiplier(); }, "HealthMultiplier"},
      {[&] { presets[1].DamageMultiplier(); }, "DamageMultiplier"},
      {[&] { presets[1].ArmorMultiplier(); }, "ArmorMultiplier"},
      {[&] { presets[1].Power(); }, "Power"},
      {[&] { presets[1].WeaponDamageMultipliers(); }, "WeaponDamageMultipliers"},
  };
  for (const auto& m : missing) {
    ExpectMessage(m.read, std::string("Member '") + m.member + "' was not set for MatchmakingIntroPreset");
  }

  auto empty = DeserializeSettings<MatchmakingIntroPresetsContainer>(R"({"version":"4"})");
  ExpectMessage([&] { empty->Presets(); }, "Presets are null");
  // The repeated call checks that the first failure left nothing behind that would let a second
  // read succeed.
  ExpectMessage([&] { empty->Presets(); }, "Presets are null");
}

TEST(MatchmakingLevelOverridesTest, LookupByBattleNumber) {
  // Battle is the lookup number, not the position in the list: the entries at positions 0 and 1
  // answer to 3 and 7. The second entry leaves most members out on purpose.
  auto container = DeserializeSettings<MatchmakingLevelOverridesContainer>(R"({"Configs":[
      {"Battle":3,"TankId":"tank_a","AiLevel":2,"HpMultiplier":1.5,"DamageMultiplier":1,"ArmorMultiplier":1,
       "Power":200,"WeaponMultipliers":[1,2],"AlternativeSkinChance":10},
      {"Battle":7,"AiLevel":1}]})");
  EXPECT_TRUE(container->OverrideExists(3));
  EXPECT_FALSE(container->OverrideExists(4));
  // OverrideExists answers false for an unknown battle, but GetOverrideByLevel throws, so callers
  // that are unsure should ask first.
  ExpectMessage([&] { container->GetOverrideByLevel(4); }, "No override exists for level 4");

  const auto& third = container->GetOverrideByLevel(3);
  EXPECT_EQ(third.OverrideTankId(), "tank_a");
  EXPECT_FLOAT_EQ(third.HealthMultiplier(), 1.5f);
  EXPECT_EQ(third.AlternativeSkinChance(), 10);
  const auto& seventh = container->GetOverrideByLevel(7);
  // A missing tank id is a legal state that tests as false. The other members read below throw
  // when they are absent.
  EXPECT_FALSE(seventh.OverrideTankId());
  EXPECT_EQ(seventh.AiLevel(), 1);
  ExpectMessage([&] { seventh.Power(); }, "Member 'Power' was not set for MatchmakingLevelOverride");
  ExpectMessage([&] { seventh.HealthMultiplier(); },
                "Member 'HealthMultiplier' was not set for MatchmakingLevelOverride");
  // ToString prints null for absent members instead of going through the throwing behaviour, so a
  // partly filled entry can still be printed.
  EXPECT_EQ(seventh.ToString(),
            "Level: 7, OverrideTankId: null, AiLevel: 1, HealthMultiplier: null, DamageMultiplier: null, "
            "ArmorMultiplier: null, Power: null, WeaponDamageMultipliers: null, AlternativeSkinChance: null");

  // A copy keeps working on its own lists.
  const MatchmakingLevelOverridesContainer copy = *container;
  // The copy was made after the original had already answered lookups, so it must work even when
  // taken from a container already in use.
  EXPECT_EQ(copy.GetOverrideByLevel(3).Power(), 200);
}

TEST(MatchmakingLevelOverridesTest, FailedMapBuildKeepsNothingAndIsRetried) {
  auto noBattle = DeserializeSettings<MatchmakingLevelOverridesContainer>(R"({"Configs":[{"AiLevel":1}]})");
  // Even a yes or no question needs the battle number of the stored entry, so one entry without
  // Battle makes the call throw instead of returning false.
  ExpectMessage([&] { noBattle->OverrideExists(1); }, "Member 'Level' was not set for MatchmakingLevelOverride");
  ExpectMessage([&] { noBattle->OverrideExists(1); }, "Member 'Level' was not set for MatchmakingLevelOverride");
  // Filling in the number on the same object makes the next call succeed, which shows that the map
  // is built again after a failure.
  noBattle->ConfigsJson->front().LevelJson = 1;
  EXPECT_TRUE(noBattle->OverrideExists(1));

  auto duplicate =
      DeserializeSettings<MatchmakingLevelOverridesContainer>(R"({"Configs":[{"Battle":2},{"Battle":2}]})");
  // Two entries for battle 2 are an error; neither the first nor the last one wins.
  ExpectMessage([&] { duplicate->GetOverrideByLevel(2); }, "An item with the same key has already been added. Key: 2");

  auto noConfigs = DeserializeSettings<MatchmakingLevelOverridesContainer>("{}");
  EXPECT_THROW(noConfigs->OverrideExists(1), ExternalSettingsException);
}

TEST(MatchmakingContainersTest, BuiltInTextsLoad) {
  auto intro = DeserializeSettings<MatchmakingIntroPresetsContainer>(
      ::quillmoor::testing::ReadSettingsContent("Common/MatchmakingIntroPresets.json"));
  ASSERT_TRUE(intro);
  // The front() call further down needs at least one preset.
  ASSERT_FALSE(intro->Presets().empty());
  for (const auto& preset : intro->Presets()) {
    EXPECT_NO_THROW(preset.ToString());
    EXPECT_GT(preset.Power(), 0);
    EXPECT_FALSE(preset.WeaponDamageMultipliers().empty());
    EXPECT_NE(preset.Type(), TankType::None);
  }
  EXPECT_EQ(intro->Presets().front().Rarity(), TankRarity::Common);
  EXPECT_EQ(intro->Version(), "matchmaking_intro_presets : 1");

  auto overrides = DeserializeSettings<MatchmakingLevelOverridesContainer>(
      ::quillmoor::testing::ReadSettingsContent("Common/MatchmakingLevelOverrides.json"));
  ASSERT_TRUE(overrides);
  // The getters throw on absent members, so this loop also checks that each entry is complete in
  // the members it reads, besides their lower bounds.
  for (const auto& config : overrides->Configs()) {
    EXPECT_TRUE(overrides->OverrideExists(config.Level()));
    EXPECT_GE(config.AiLevel(), 1);
    EXPECT_GT(config.Power(), 0);
    EXPECT_GT(config.HealthMultiplier(), 0.0f);
    EXPECT_GT(config.DamageMultiplier(), 0.0f);
    EXPECT_GT(config.ArmorMultiplier(), 0.0f);
    EXPECT_FALSE(config.WeaponDamageMultipliers().empty());
    EXPECT_GE(config.AlternativeSkinChance(), 0);
  }
  EXPECT_EQ(overrides->GetOverrideByLevel(15).OverrideTankId(), "tank_rhino");
  // Battle 10 must have an entry, as the lookup would throw otherwise; it simply names no tank.
  EXPECT_FALSE(overrides->GetOverrideByLevel(10).OverrideTankId());
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(MatchmakingContainersTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Intro = MatchmakingIntroPresetsContainer;
  using Overrides = MatchmakingLevelOverridesContainer;
  // The reported path uses the JSON names, so the text says HpMultiplier where the getter is
  // HealthMultiplier. Most rows test a lower bound of 0, while AlternativeSkinChance also has an
  // upper one: 120 lies outside 0 to 100.
  testing::ExpectRangeFailures({
      testing::RangeCase<Intro>(R"({"Configs": [{"WeaponMultipliers": [1, -0.5]}]})",
                                "Settings value at 'Configs[0].WeaponMultipliers[1]' is -0.5, allowed 0 or more."),
      testing::RangeCase<Intro>(R"({"Configs": [{"HealthMultiplier": -1}]})",
                                "Settings value at 'Configs[0].HealthMultiplier' is -1, allowed 0 or more."),
      testing::RangeCase<Intro>(R"({"Configs": [{"Power": 80}, {"Power": -80}]})",
                                "Settings value at 'Configs[1].Power' is -80, allowed 0 or more."),
      testing::RangeCase<Overrides>(R"({"Configs": [{"AlternativeSkinChance": 120}]})",
                                    "Settings value at 'Configs[0].AlternativeSkinChance' is 120, allowed from 0 to 100."),
      testing::RangeCase<Overrides>(R"({"Configs": [{"Battle": 6, "HpMultiplier": -0.1}]})",
                                    "Settings value at 'Configs[0].HpMultiplier' is -0.1, allowed 0 or more."),
      testing::RangeCase<Overrides>(R"({"Configs": [{"Battle": -6}]})",
                                    "Settings value at 'Configs[0].Battle' is -6, allowed 0 or more."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
