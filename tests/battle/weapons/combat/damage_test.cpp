/*
 * Checks how damage is reduced, clamped and recorded, and how the damage settings turn level
 * tables, bonuses and per-shot overrides into the values of one shot. The dealer tests send damage
 * to a vehicle or a mine and read the record that a damage factory made on the way. The settings
 * tests follow a fixed order: external settings, then an optional bonus, then Initialize with the
 * level, after which the getters are read. A settings object may be filled again, and Reset drops
 * tables and bonuses alike.
 */
#include "battle/contracts/weapons/damage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/combat/damage_settings.h"
#include "battle/weapons/combat/mine_damage_receiver.h"
#include "combat_test_support.h"
#include "settings/conventions/settings_exception.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

using testing::TestVehicle;
using CombatTest = testing::CombatTest;

// One row of the armour table. Armour is the fraction of damage absorbed, rounded up to a whole
// point before it is subtracted.
struct ArmourCase {
  float armor;
  int health;
  int fullDamage;
  std::optional<int> clamped;  // none: no record
  // The damage after armour but before the clamp to health: 12 against a health of 5 is recorded
  // as full 12, clamped 5. Not read when `clamped` is empty.
  int recordedFull;
};

// CombatTest already derives from GoogleTest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The leading :: is needed because plain
// `testing` here means the support namespace.
class BasicDamageDealerTest : public testing::CombatTest, public ::testing::WithParamInterface<ArmourCase> {};

TEST_P(BasicDamageDealerTest, ArmourFirstThenClampToHealth) {
  const ArmourCase c = GetParam();
  auto vehicle = MakeVehicle("Target", {0.0f, 0.0f}, 1);
  vehicle->armor = c.armor;
  vehicle->health = c.health;
  BasicDamageDealer dealer;
  // The target doubles as its own shooter, which is enough to see that the pointer reaches the
  // record.
  dealer.ApplyDamage(c.fullDamage, *vehicle, BasicDamageDataFactory("cannon", vehicle.get()));
  if (!c.clamped) {
    EXPECT_TRUE(vehicle->records.empty());
    EXPECT_EQ(vehicle->health, c.health);
    return;
  }
  // ASSERT and not EXPECT, because front() on an empty list is undefined.
  ASSERT_EQ(vehicle->records.size(), 1u);
  const DamageData& record = *vehicle->records.front();
  EXPECT_EQ(record.ClampedDamage(), *c.clamped);
  EXPECT_EQ(record.FullDamage(), c.recordedFull);
  EXPECT_EQ(record.DamageSourceId(), "cannon");
  EXPECT_EQ(record.Shooter(), vehicle.get());
}

// The rows without a record reach zero in different ways: armour rounding up to the whole hit,
// zero or negative damage, no health left, and armour that absorbs everything.
INSTANTIATE_TEST_SUITE_P(Cases, BasicDamageDealerTest,
                         ::testing::Values(ArmourCase{0.25f, 100, 10, 7, 7},            // 10 - ceil(2.5)
                                           ArmourCase{0.25f, 100, 1, std::nullopt, 0},  // 1 - ceil(0.25) = 0
                                           ArmourCase{0.0f, 5, 12, 5, 12},              // clamped to health
                                           ArmourCase{0.0f, 100, 0, std::nullopt, 0},
                                           ArmourCase{0.0f, 100, -20, std::nullopt, 0},
                                           ArmourCase{0.0f, 0, 30, std::nullopt, 0},  // nothing left to lose
                                           ArmourCase{1.0f, 100, 40, std::nullopt, 0}));

// The hook sees the record before the receiver does.
class RecordingDealer : public BasicDamageDealer {
 public:
  // Must be set before ApplyDamage, as the hook dereferences it.
  TestVehicle* receiver = nullptr;
  // Starts at a value the test does not expect, so a hook that never ran cannot pass for one that
  // saw zero records.
  std::size_t recordsAtHook = 99;
  DamageDataPtr seen;

 protected:
  void HandleDamageData(const DamageDataPtr& damageData) override {
    seen = damageData;
    recordsAtHook = receiver->records.size();
  }
};

TEST_F(CombatTest, HookRunsBeforeTheReceiverAndShotRecordsCarryTheShot) {
  auto shooter = MakeVehicle("Shooter", {0.0f, 0.0f}, 1);
  auto target = MakeVehicle("Target", {5.0f, 0.0f}, 2);
  const auto shot = MakeShot(shooter);
  RecordingDealer dealer;
  dealer.receiver = target.get();
  dealer.ApplyDamage(30, *target, ShotDamageDataFactory("cannon", 0.5f, shot));
  EXPECT_EQ(dealer.recordsAtHook, 0u);
  ASSERT_EQ(target->records.size(), 1u);
  // Compares pointers: the hook and the receiver get the same record object, not two equal ones.
  EXPECT_EQ(dealer.seen, target->records.front());
  // The list holds base-class pointers; the cast proves that the shot factory's own record type
  // arrived and gives access to the shot and the distance fraction.
  const auto* record = dynamic_cast<const ShotDamageData*>(target->records.front().get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Shooter(), shooter.get());
  EXPECT_EQ(record->ShotData(), shot);
  EXPECT_FLOAT_EQ(record->DistanceFraction(), 0.5f);
  EXPECT_EQ(record->ClampedDamage(), 30);
}

TEST_F(CombatTest, MineTakesOneAndDetonatesOnAnyHit) {
  auto mineObject = engine::GameObject::Create("Mine");
  auto mine = mineObject->AddComponent<MineDamageReceiver>();
  int detonations = 0;
  mine->OnDamaged().AddListener([&] { ++detonations; });
  struct Capture : IDamageDataFactory {
    // Mutable because CreateDamageData is const. The -1 stands until the factory is called.
    mutable int clamped = -1;
    DamageDataPtr CreateDamageData(int clampedDamage, int fullDamage) const override {
      clamped = clampedDamage;
      return std::make_shared<DamageData>("mine", nullptr, clampedDamage, fullDamage);
    }
  } factory;
  BasicDamageDealer dealer;
  dealer.ApplyDamage(250, *mine, factory);
  // The mine takes one point per hit whatever the damage, so 250 is clamped to 1.
  EXPECT_EQ(factory.clamped, 1);
  dealer.ApplyDamage(0, *mine, factory);  // no damage, no detonation
  mine->ApplyFatalDamage();
  // One from the hit of 250 and one from the fatal damage; the hit of 0 adds none. The mine still
  // does not count as out of health, so being hit does not use it up.
  EXPECT_EQ(detonations, 2);
  EXPECT_FALSE(mine->IsEmptyHealthPoints());
}

// Both maps go from level to value. They may have gaps: a level without an entry takes the nearest
// lower one, and a negative entry switches the effect off. The fixed base multiplier of 1.5 enters
// the expected sums below.
settings::ExternalWeaponSettings MakeSettings(std::map<int, float> splash, std::map<int, float> push) {
  settings::ExternalWeaponSettings s;
  s.BorderPercentJson = 50.0f;
  s.PowerFactorJson = 1.0f;
  s.BaseDamageMultiplierJson = 1.5f;
  s.SplashRadiusJson = std::move(splash);
  s.PushForceJson = std::move(push);
  return s;
}

TEST(DamageSettingsTest, LevelTablesBonusAndOverrides) {
  DefaultDamageSettings settings;
  settings.SetExternalSettings(MakeSettings({{1, 2.0f}, {3, 4.0f}}, {{1, 10.0f}, {4, -1.0f}}));
  WeaponBonus bonus("cannon");
  bonus.SetDamageBonusMultiplier(0.5f);
  bonus.SetDamageBonusValue(3.0f);
  bonus.SetSplashRadiusBonusValue(0.25f);
  settings.ApplyBonus(bonus);

  // At level 3 the splash has its own entry, 4 + 0.25 = 4.25, while the push falls back to level 1
  // and gives 10. The weapon multiplier is base plus bonus, 1.5 + 0.5 = 2, and the vehicle
  // multiplier is 1 when the shot gives none.
  settings.Initialize({"cannon", 3, 5, 1}, std::nullopt, std::nullopt);
  EXPECT_TRUE(settings.EnableSplashDamage());
  EXPECT_FLOAT_EQ(settings.SplashRadius(), 4.25f);
  EXPECT_TRUE(settings.IsPushEnabled());
  EXPECT_FLOAT_EQ(settings.PushForce(), 10.0f);
  EXPECT_FLOAT_EQ(settings.WeaponDamageMultiplier(), 2.0f);
  EXPECT_FLOAT_EQ(settings.VehicleDamageMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(settings.WeaponDamageBonusValue(), 3.0f);
  EXPECT_FLOAT_EQ(settings.BorderPercent(), 50.0f);

  // Level 4: the push is switched off; the shot's multipliers replace base and bonus.
  settings.Initialize({"cannon", 4, 5, 1}, 0.8f, 2.0f);
  EXPECT_FALSE(settings.IsPushEnabled());
  // A switched-off push reads as 0, not as the -1 from the table.
  EXPECT_FLOAT_EQ(settings.PushForce(), 0.0f);
  EXPECT_FLOAT_EQ(settings.WeaponDamageMultiplier(), 0.8f);
  EXPECT_FLOAT_EQ(settings.VehicleDamageMultiplier(), 2.0f);
}

TEST(DamageSettingsTest, NegativeSplashEntrySwitchesTheSplashOff) {
  DefaultDamageSettings settings;
  settings.SetExternalSettings(MakeSettings({{1, -1.0f}}, {{1, 5.0f}}));
  settings.Initialize({"cannon", 1, 1, 1}, std::nullopt, std::nullopt);
  EXPECT_FALSE(settings.EnableSplashDamage());
  EXPECT_FLOAT_EQ(settings.SplashRadius(), 0.0f);
}

// A pooled weapon's settings are reset and filled again at every shot: each use reads only what it
// was given since the reset, whatever the tables held before.
TEST(DamageSettingsTest, AResetReadsAsNewAndEachFillTakesItsOwnTables) {
  DefaultDamageSettings settings;
  settings.SetExternalSettings(MakeSettings({{1, 2.0f}}, {{1, 10.0f}}));
  WeaponBonus bonus("cannon");
  bonus.SetDamageBonusMultiplier(0.5f);
  bonus.SetSplashRadiusBonusValue(0.25f);
  settings.ApplyBonus(bonus);
  settings.Initialize({"cannon", 1, 5, 1}, std::nullopt, 3.0f);

  settings.Reset();
  // Compared with a newly built object rather than with literals, so the check follows the class's
  // defaults if they change.
  const DefaultDamageSettings fresh;
  EXPECT_EQ(settings.EnableSplashDamage(), fresh.EnableSplashDamage());
  EXPECT_EQ(settings.SplashRadius(), fresh.SplashRadius());
  EXPECT_EQ(settings.IsPushEnabled(), fresh.IsPushEnabled());
  EXPECT_EQ(settings.PushForce(), fresh.PushForce());
  EXPECT_EQ(settings.WeaponDamageMultiplier(), fresh.WeaponDamageMultiplier());
  EXPECT_EQ(settings.VehicleDamageMultiplier(), fresh.VehicleDamageMultiplier());
  EXPECT_EQ(settings.SplashRadiusBonusValue(), fresh.SplashRadiusBonusValue());
  EXPECT_EQ(settings.BorderPercent(), fresh.BorderPercent());
  EXPECT_THROW(settings.Initialize({"cannon", 1, 5, 1}, std::nullopt, std::nullopt), level::UpgradeValueException)
      << "the tables read as empty until given again";

  struct Case {
    std::map<int, float> splash, push;
    float radius, force;
  };
  // Each row is read at level 2. The first two have an entry for level 1 only and rely on the
  // fallback; the third would show 3 and 1 if its own level 2 entries were missed.
  const Case uses[] = {
      {{{1, 2.0f}}, {{1, 10.0f}}, 2.0f, 10.0f},  // the same tables again
      {{{1, 3.0f}}, {{1, 10.0f}}, 3.0f, 10.0f},
      {{{1, 3.0f}, {2, 7.0f}}, {{1, 1.0f}, {2, 4.0f}}, 7.0f, 4.0f},
      {{{1, 0.0f}, {2, 0.0f}}, {{1, 0.0f}, {2, 0.0f}}, 0.0f, 0.0f},
      {{{1, 0.0f}, {2, 0.0f}}, {{1, 0.0f}, {2, -0.0f}}, 0.0f, -0.0f},  // equal as numbers, not as bits
  };
  for (const auto& use : uses) {
    settings.Reset();
    settings.SetExternalSettings(MakeSettings(use.splash, use.push));
    settings.Initialize({"cannon", 2, 5, 1}, std::nullopt, std::nullopt);
    // Compares bits because 0.0f == -0.0f is true. The last two rows differ only in the sign of a
    // zero, so a fill that kept the old table as equal would pass an ordinary comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.SplashRadius()), std::bit_cast<std::uint32_t>(use.radius));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.PushForce()), std::bit_cast<std::uint32_t>(use.force));
  }

  // A failing fill keeps what it had set: the splash table, and no push table since the reset.
  settings.Reset();
  settings::ExternalWeaponSettings noPush = MakeSettings({{1, 5.0f}}, {{1, 1.0f}});
  noPush.PushForceJson.reset();
  EXPECT_THROW(settings.SetExternalSettings(noPush), settings::ExternalSettingsException);
  // The last loop row had a push entry for level 1, so this would succeed if the failed fill had
  // left that table in reach.
  EXPECT_THROW(settings.Initialize({"cannon", 1, 5, 1}, std::nullopt, std::nullopt), level::UpgradeValueException);
}

TEST(DamageSettingsTest, FailuresNameWhatIsMissing) {
  DefaultDamageSettings settings;
  settings::ExternalWeaponSettings incomplete = MakeSettings({{1, 1.0f}}, {{1, 1.0f}});
  incomplete.PushForceJson.reset();
  EXPECT_THROW(settings.SetExternalSettings(incomplete), settings::ExternalSettingsException);

  // The splash table has an entry for the very level asked for, 2, and is still refused: a table
  // must start at level 1.
  settings.SetExternalSettings(MakeSettings({{2, 1.0f}}, {{1, 1.0f}}));
  try {
    settings.Initialize({"cannon", 2, 3, 1}, std::nullopt, std::nullopt);
    // Without this a call that throws nothing would pass, since the message is only checked in the
    // handler.
    FAIL() << "expected UpgradeValueException";
  } catch (const level::UpgradeValueException& error) {
    EXPECT_STREQ(error.what(), "Upgrade dictionary must contain min level = 1 (id: cannon).");
  }
}

}  // namespace
}  // namespace quillmoor::weapons
