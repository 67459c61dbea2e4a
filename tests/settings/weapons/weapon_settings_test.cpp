/*
 * Checks three weapon files that belong together by weapon id: the settings, the configs and the
 * upgrade info shown per level. The BuiltInWeaponsTest fixture loads all three, and its tests walk
 * the ids of the configs and look each one up in the other two. Settings and config records need
 * SetId before they are read, which the fixture's lookup helpers do; upgrade info records are read
 * without it. The remaining tests use inline texts to fix the key names, the messages for absent
 * members and the ranges enforced at load.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/settings_content.h"
#include "settings/weapons/weapon_configs_container.h"
#include "settings/weapons/weapon_settings_container.h"
#include "settings/weapons/weapons_upgrade_info_container.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;
using testing::ReadSettingsContent;

// GoogleTest builds a new fixture object for each test, so the files are loaded again every time
// and ids set in one test do not reach the next.
class BuiltInWeaponsTest : public ::testing::Test {
 protected:
  // When a fatal assertion fails here, GoogleTest skips the test body. The bodies can therefore
  // use the pointers and the two Configs optionals without checking them again.
  void SetUp() override {
    settings_ = DeserializeSettings<WeaponSettingsContainer>(ReadSettingsContent("Balance/WeaponSettings.json"));
    configs_ = DeserializeSettings<WeaponConfigsContainer>(ReadSettingsContent("Balance/WeaponConfigs.json"));
    info_ = DeserializeSettings<WeaponsUpgradeInfoContainer>(ReadSettingsContent("Balance/WeaponsInfo.json"));
    ASSERT_NE(nullptr, settings_);
    ASSERT_NE(nullptr, configs_);
    ASSERT_NE(nullptr, info_);
    // A text without Configs still loads and gives an empty optional, so the pointer checks above
    // are not enough.
    ASSERT_TRUE(settings_->Configs().has_value());
    ASSERT_TRUE(configs_->Configs().has_value());
  }

  // As the settings service does on lookup.
  ExternalWeaponSettings& Settings(const std::string& id) {
    // An unknown id makes at throw, which fails the test; operator[] would quietly add an empty
    // record. Setting the same id again on a later call does no harm.
    auto& record = settings_->Configs()->at(id);
    record.SetId(id);
    return record;
  }
  // The counterpart of Settings for the configs. Tests should reach records through these helpers,
  // because a record taken straight from the map has no id yet.
  ExternalWeaponConfig& Config(const std::string& id) {
    auto& record = configs_->Configs()->at(id);
    record.SetId(id);
    return record;
  }

  // The helpers return references into these containers, so replacing one during a test would
  // leave earlier references dangling.
  std::shared_ptr<WeaponSettingsContainer> settings_;
  std::shared_ptr<WeaponConfigsContainer> configs_;
  std::shared_ptr<WeaponsUpgradeInfoContainer> info_;
};

TEST_F(BuiltInWeaponsTest, EveryWeaponReadsCompletelyAtEveryLevel) {
  EXPECT_EQ("weapon_settings : 1", settings_->Version());
  // Only the id is used from the map entry; the record comes through Config, which sets its id.
  // That lookup goes into the map being iterated, but at inserts nothing, so the loop stays valid.
  for (const auto& [id, unused] : *configs_->Configs()) {
    SCOPED_TRACE(id);
    const auto& config = Config(id);
    const auto& settings = Settings(id);
    // Throws for a weapon that has no upgrade info, so every configured weapon needs an entry
    // there.
    const auto& info = info_->GetConfigsByWeaponId(id);
    EXPECT_GT(config.MaxLevel(), 0);
    // The RandomInsanity cooldowns may equal the common ones but not exceed them. The four reads
    // also prove that all four members are set.
    EXPECT_GE(config.CommonShotCooldown(), config.RandomInsanityShotCooldown());
    EXPECT_GE(config.CommonStartCooldown(), config.RandomInsanityStartCooldown());
    EXPECT_TRUE(config.MotionType() == "Arc" || config.MotionType() == "Straight");
    // One sum stands for several checks: an unset member throws when read, and at least one of the
    // four values has to be above 0.
    EXPECT_GT(settings.Gravity() + settings.MaxSpeed() + settings.Speed() + settings.ActivationDistance(), 0.0f);
    // Loading already refuses negative values for these three, so the sum cannot drop below 0. The
    // line is useful because it reads them and so proves that they are set.
    EXPECT_GE(settings.AngleSpread() + settings.StrengthSpread() + settings.BorderPercent(), 0.0f);
    EXPECT_GT(settings.PowerFactor(), 0.0f);
    EXPECT_GT(settings.BaseDamageMultiplier(), 0.0f);
    // Levels count from 1 up to and including MaxLevel. Each table is read with at, so one that
    // stops at level 4 for a weapon with a MaxLevel of 5 throws and fails the test.
    for (int level = 1; level <= config.MaxLevel(); ++level) {
      SCOPED_TRACE(level);
      EXPECT_GT(settings.CutoutRadius().at(level), 0.0f);
      EXPECT_GT(settings.SplashRadius().at(level), 0.0f);
      EXPECT_GT(settings.PushForce().at(level), 0.0f);
      // Loading accepts a count of 0; the built-in weapons need at least 1 at every level.
      EXPECT_GE(settings.Count().at(level), 1);
      EXPECT_GE(settings.AffectRadius().at(level), 0.0f);
      EXPECT_GE(settings.AffectLifetimeRounds().at(level), 0);
      EXPECT_GT(settings.AffectSpeedMultiplier().at(level), 0.0f);
      EXPECT_GE(settings.AffectDamage().at(level), 0);
      // A level without an entry gives a null pointer here, unlike the tables above, which throw.
      const WeaponUpgradeInfoConfig* shown = info.GetConfigByWeaponLevel(level);
      ASSERT_NE(nullptr, shown);
      EXPECT_NE(WeaponType::None, shown->WeaponType());
      EXPECT_GT(shown->Damage(), 0);
      EXPECT_GT(shown->Range(), 0);
      EXPECT_GE(shown->AffectDamage(), 0);
    }
    // The upgrade info has to end exactly at MaxLevel. Raising MaxLevel therefore means adding a
    // level both here and to every table read above.
    EXPECT_EQ(nullptr, info.GetConfigByWeaponLevel(config.MaxLevel() + 1));
  }
  // The loop showed that each config has its settings, so equal sizes also rule out settings for a
  // weapon that no config mentions.
  EXPECT_EQ(configs_->Configs()->size(), settings_->Configs()->size());
}

TEST_F(BuiltInWeaponsTest, TheArsenalCoversTheWeaponKinds) {
  std::set<AffectType> affects;
  std::set<std::string> motions;
  for (const auto& [id, unused] : *configs_->Configs()) {
    motions.insert(Config(id).MotionType());
    // Level 1 stands for the whole weapon; an affect type that appears only at a higher level
    // would not be counted.
    affects.insert(info_->GetConfigsByWeaponId(id).GetConfigByWeaponLevel(1)->AffectType());
  }
  // An exact comparison: both motion types have to occur, and a third one would fail.
  EXPECT_EQ((std::set<std::string>{"Arc", "Straight"}), motions);
  // Looser than the motion check: these kinds must occur, but others may too. The name is printed
  // on failure to tell which one is absent.
  for (AffectType kind : {AffectType::None, AffectType::FireZone, AffectType::FrostExplosion}) {
    EXPECT_TRUE(affects.count(kind)) << engine::EnumToString(kind);
  }
  EXPECT_EQ("Straight", Config("laser_beam").MotionType());
  EXPECT_EQ(AffectType::FireZone, info_->GetConfigsByWeaponId("napalm").GetConfigByWeaponLevel(1)->AffectType());
  // A multiplier below 1 lowers the speed it is applied to; the test above already requires it to
  // be over 0.
  EXPECT_LT(Settings("frost_bomb").AffectSpeedMultiplier().at(1), 1.0f);
  EXPECT_EQ(3, Settings("triple_shot").Count().at(1));
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(Config("triple_shot").RarityBonuses().has_value());
  EXPECT_EQ(BonusType::PercentBonusWeaponDmg, (*Config("triple_shot").RarityBonuses())[0].Type());
  // Bonuses are optional, and a weapon without them is complete.
  EXPECT_FALSE(Config("cannon").RarityBonuses().has_value());
}

TEST(WeaponSettingsTest, MissingParametersNameTheLookedUpId) {
  // Sets only three parameters. The record loads all the same, and each absent parameter fails on
  // its own when it is read.
  const auto container = DeserializeSettings<WeaponSettingsContainer>(R"({"Configs": {"mortar": {
    "MaxSpeed": 20, "DamageMultiplier": 1.5, "CutoutRadius": {"1": 1.0}
  }}})");
  auto& record = container->Configs()->at("mortar");
  // Never looked up: no id yet.
  ExpectSettingsError([&] { record.Gravity(); }, "Invalid id");
  record.SetId("mortar");
  // The same call as before SetId, now with a different error: the id is known, so the absent
  // parameter is reported together with it.
  ExpectSettingsError([&] { record.Gravity(); }, "Parameter 'Gravity' not set to 'mortar'");
  ExpectSettingsError([&] { record.SplashRadius(); }, "Parameter 'SplashRadius' not set to 'mortar'");
  EXPECT_FLOAT_EQ(20.0f, record.MaxSpeed());
  EXPECT_FLOAT_EQ(1.5f, record.BaseDamageMultiplier());
  EXPECT_EQ(1u, record.CutoutRadius().size());

  const auto noMultiplier = DeserializeSettings<WeaponSettingsContainer>(R"({"Configs": {"m": {}}})");
  auto& bare = noMultiplier->Configs()->at("m");
  bare.SetId("m");
  // The message gives the accessor's name, while the key in the text is DamageMultiplier, as in
  // the first text of this test.
  ExpectSettingsError([&] { bare.BaseDamageMultiplier(); }, "Parameter 'BaseDamageMultiplier' not set to 'm'");

  // Configs itself does not throw when absent but returns an empty optional, so callers have to
  // check it before looking up a weapon.
  EXPECT_FALSE(DeserializeSettings<WeaponSettingsContainer>("{}")->Configs().has_value());
}

TEST(WeaponConfigsTest, CooldownsUseTheirMemberNames) {
  // The JSON keys differ from the accessor names: StartCooldown feeds CommonStartCooldown, and
  // ShotCooldownMadness feeds RandomInsanityShotCooldown. The values 1, 2 and 0 are all different,
  // so a mix-up between two keys would show.
  const auto container = DeserializeSettings<WeaponConfigsContainer>(R"({"Configs": {"gun": {
    "MaxLevel": 5, "StartCooldown": 1, "ShotCooldown": 2, "ShotCooldownMadness": 0, "MotionType": "Arc"
  }}})");
  auto& config = container->Configs()->at("gun");
  config.SetId("gun");
  EXPECT_EQ(1, config.CommonStartCooldown());
  EXPECT_EQ(2, config.CommonShotCooldown());
  // A cooldown of 0 is a set value and has to be returned, not reported as absent.
  EXPECT_EQ(0, config.RandomInsanityShotCooldown());
  // The text leaves out StartCooldownMadness, and the message names the accessor, not that key.
  ExpectSettingsError([&] { config.RandomInsanityStartCooldown(); },
                      "Parameter 'RandomInsanityStartCooldown' not set to 'gun'");
  EXPECT_FALSE(config.RarityBonuses().has_value());
}

TEST(WeaponsUpgradeInfoTest, LookupsAndMessages) {
  // The top-level key is Config here, not Configs as in the other two containers. The enumerations
  // come once as a lower-case name and once as a number: "heavy" gives Heavy and 2 gives ColdZone.
  const auto container = DeserializeSettings<WeaponsUpgradeInfoContainer>(R"({"Config": {
    "gun": {"Upgrades": {"1": {"WeaponType": "heavy", "Damage": 10, "Range": 4, "AffectType": 2}}},
    "bare": {}
  }})");
  const auto& gun = container->GetConfigsByWeaponId("gun");
  const auto* first = gun.GetConfigByWeaponLevel(1);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(WeaponType::Heavy, first->WeaponType());
  EXPECT_EQ(AffectType::ColdZone, first->AffectType());
  // Upgrade info records have no id, so the message names the member and the type but not the
  // weapon.
  ExpectSettingsError([&] { first->AffectDamage(); },
                      "Member 'AffectDamageJson' was not set for WeaponUpgradeInfoConfig");
  // A level that is not listed is an ordinary answer, null, and callers have to check for it. A
  // weapon without any Upgrades table is an error, as the next expectation shows.
  EXPECT_EQ(nullptr, gun.GetConfigByWeaponLevel(2));

  ExpectSettingsError([&] { container->GetConfigsByWeaponId("bare").GetConfigByWeaponLevel(1); },
                      "Member 'UpgradesJson' was not set for WeaponUpgradeInfoConfigsContainer");
  ExpectSettingsError([&] { container->GetConfigsByWeaponId("laser"); }, "Can not get configs for weapon laser");
  // The last of three distinct failures: no Upgrades for the weapon, no such weapon, and no Config
  // in the text.
  ExpectSettingsError([&] { DeserializeSettings<WeaponsUpgradeInfoContainer>("{}")->GetConfigsByWeaponId("gun"); },
                      "Member 'ConfigJson' was not set for WeaponsUpgradeInfoContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range;
// the tables by weapon level fail on a negative level too.
TEST(WeaponSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Settings = WeaponSettingsContainer;
  using Configs = WeaponConfigsContainer;
  using Info = WeaponsUpgradeInfoContainer;
  // Level tables are checked entry by entry, and the path ends with the level: in {"1": 0.62, "2":
  // -0.7} the first entry passes and the error names CutoutRadius.2. Keys are checked apart from
  // values, so SplashRadius fails on its key -1 although 1.03 is allowed. The key "level1" cannot
  // be turned into a number at all and gets its own message instead of a range. AngleSpread and
  // BorderPercent also have upper limits, 360 and 1.
  testing::ExpectRangeFailures({
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"MaxSpeed": -14}}})",
                                   "Settings value at 'Configs.gun.MaxSpeed' is -14, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"Speed": -20}}})",
                                   "Settings value at 'Configs.gun.Speed' is -20, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"ActivationDistance": -0.4}}})",
                                   "Settings value at 'Configs.gun.ActivationDistance' is -0.4, allowed 0 or more."),
      // The spread is an angle in degrees.
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AngleSpread": 25}, "fan": {"AngleSpread": 400}}})",
                                   "Settings value at 'Configs.fan.AngleSpread' is 400, allowed from 0 to 360."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AngleSpread": -5}}})",
                                   "Settings value at 'Configs.gun.AngleSpread' is -5, allowed from 0 to 360."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"StrengthSpread": -0.08}}})",
                                   "Settings value at 'Configs.gun.StrengthSpread' is -0.08, allowed 0 or more."),
      // A share of the border: a normalised position.
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"BorderPercent": 1.3}}})",
                                   "Settings value at 'Configs.gun.BorderPercent' is 1.3, allowed from 0 to 1."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"PowerFactor": -1}}})",
                                   "Settings value at 'Configs.gun.PowerFactor' is -1, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"DamageMultiplier": -0.3}}})",
                                   "Settings value at 'Configs.gun.DamageMultiplier' is -0.3, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"CutoutRadius": {"1": 0.62, "2": -0.7}}}})",
                                   "Settings value at 'Configs.gun.CutoutRadius.2' is -0.7, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"SplashRadius": {"-1": 1.03}}}})",
                                   "Settings key at 'Configs.gun.SplashRadius.-1' is -1, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"PushForce": {"1": -5}}}})",
                                   "Settings value at 'Configs.gun.PushForce.1' is -5, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"Count": {"3": -1}}}})",
                                   "Settings value at 'Configs.gun.Count.3' is -1, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"Count": {"level1": 1}}}})",
                                   "Cannot read settings value at 'Configs.gun.Count.level1': the key 'level1' is not a "
                                   "decimal integer."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AffectRadius": {"1": -3.4}}}})",
                                   "Settings value at 'Configs.gun.AffectRadius.1' is -3.4, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AffectLifetimeRounds": {"1": -3}}}})",
                                   "Settings value at 'Configs.gun.AffectLifetimeRounds.1' is -3, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AffectSpeedMultiplier": {"-2": 0.5}}}})",
                                   "Settings key at 'Configs.gun.AffectSpeedMultiplier.-2' is -2, allowed 0 or more."),
      testing::RangeCase<Settings>(R"({"Configs": {"gun": {"AffectDamage": {"1": -34}}}})",
                                   "Settings value at 'Configs.gun.AffectDamage.1' is -34, allowed 0 or more."),
      testing::RangeCase<Configs>(R"({"Configs": {"gun": {"MaxLevel": 0}}})",
                                  "Settings value at 'Configs.gun.MaxLevel' is 0, allowed 1 or more."),
      testing::RangeCase<Configs>(R"({"Configs": {"gun": {"ShotCooldown": -1}}})",
                                  "Settings value at 'Configs.gun.ShotCooldown' is -1, allowed 0 or more."),
      testing::RangeCase<Configs>(R"({"Configs": {"gun": {"StartCooldownMadness": -2}}})",
                                  "Settings value at 'Configs.gun.StartCooldownMadness' is -2, allowed 0 or more."),
      testing::RangeCase<Info>(R"({"Config": {"gun": {"Upgrades": {"1": {"Damage": -36}}}}})",
                               "Settings value at 'Config.gun.Upgrades.1.Damage' is -36, allowed 0 or more."),
      testing::RangeCase<Info>(R"({"Config": {"gun": {"Upgrades": {"1": {"Range": -45}}}}})",
                               "Settings value at 'Config.gun.Upgrades.1.Range' is -45, allowed 0 or more."),
      testing::RangeCase<Info>(R"({"Config": {"gun": {"Upgrades": {"1": {"AffectDamage": -1}}}}})",
                               "Settings value at 'Config.gun.Upgrades.1.AffectDamage' is -1, allowed 0 or more."),
      testing::RangeCase<Info>(R"({"Config": {"gun": {"Upgrades": {"-3": {"Damage": 36}}}}})",
                               "Settings key at 'Config.gun.Upgrades.-3' is -3, allowed 0 or more."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
