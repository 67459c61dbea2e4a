#include <gtest/gtest.h>

#include <cmath>

#include "battle/weapons/affects/affect_spawn_algorithms.h"
#include "battle/weapons/affects/affect_zones.h"
#include "shots_test_support.h"

namespace quillmoor::weapons {
namespace {

class AffectWeaponsTest : public testing::ShotPipelineTest {
 protected:
  // Fires the template at 60° so that its arc comes down at landingX; answers the landing.
  void LandAt(const std::string& templateName, float landingX) {
    const auto weapon = Template(templateName);
    const engine::Vector2 start{-30.0f, 1.5f};
    const float angle = 60.0f * 3.14159265f / 180.0f;
    float lo = 0.2f, hi = 1.0f;
    engine::Vector2 aim;
    for (int i = 0; i < 40; ++i) {
      const float k = 0.5f * (lo + hi);
      aim = {k * std::cos(angle), k * std::sin(angle)};
      (PredictedLanding(weapon->ExternalSettingsId(), start, aim).x < landingX ? lo : hi) = k;
    }
    Fire(weapon, start, aim);
    ASSERT_GT(StepUntilCompleted(), 0);
    Step();
  }
};

// The fire shell's zone burns what stands in it once per act, however often the object asks to
// be processed in between, and leaves when its rounds are over.
TEST_F(AffectWeaponsTest, TheFireShellsZoneBurnsOncePerTurnAndExpires) {
  const auto& remote = settings_->GetWeaponSettings("napalm", false);
  const int damage = remote.AffectDamage().at(1);
  const int lifetime = remote.AffectLifetimeRounds().at(1);
  ASSERT_GT(damage, 0);
  ASSERT_GT(lifetime, 0);
  auto inside = MakeAffectable(1.0f);
  auto outside = MakeAffectable(1.0f + remote.AffectRadius().at(1) + 3.0f);

  LandAt("napalm_shell", 0.0f);
  ASSERT_EQ(affects_->ActiveAffects().size(), 1u);
  const auto zone = affects_->ActiveAffects()[0];
  EXPECT_EQ(zone->AffectType(), AffectType::FireZone);
  EXPECT_EQ(zone->LifetimeRounds(), lifetime);

  std::vector<int> takenAfterAct;
  for (int act = 0; act < lifetime + 2; ++act) {
    const int before = inside->taken;
    affect_events_.ActAffects();
    for (int i = 0; i < 3; ++i) inside->ReportChange();
    EXPECT_LE(inside->taken - before, damage) << "burned more than once in act " << act;
    takenAfterAct.push_back(inside->taken - before);
  }
  int burningActs = 0;
  for (const int taken : takenAfterAct) {
    if (taken == 0) continue;
    EXPECT_EQ(taken, damage);
    ++burningActs;
  }
  EXPECT_GE(burningActs, lifetime - 1);
  EXPECT_LE(burningActs, lifetime);
  EXPECT_EQ(takenAfterAct.back(), 0) << "the zone never expired";
  EXPECT_TRUE(affects_->ActiveAffects().empty());
  EXPECT_EQ(outside->taken, 0);
}

// The frost bomb catches the object its circle overlaps; one beyond the circle stays free.
TEST_F(AffectWeaponsTest, TheFrostBombCatchesTheObjectItLandsBy) {
  const float radius = settings_->GetWeaponSettings("frost_bomb", false).AffectRadius().at(1);
  auto caught = MakeAffectable(1.0f);
  auto free = MakeAffectable(1.0f + radius + 3.0f);

  LandAt("frost_bomb", 0.0f);
  ASSERT_EQ(affects_->ActiveAffects().size(), 1u);
  EXPECT_EQ(affects_->ActiveAffects()[0]->AffectType(), AffectType::FrostExplosion);
  ASSERT_NE(caught->frost, nullptr);
  EXPECT_TRUE(caught->IsAffectingByType(AffectType::FrostExplosion));
  EXPECT_EQ(free->frost, nullptr);
}

// The affect values follow the shot's level in the remote tables, and the damage its multipliers.
TEST_F(AffectWeaponsTest, TheFireAlgorithmReadsItsValuesForTheShotsLevel) {
  settings::ExternalWeaponSettings remote;
  remote.AffectRadiusJson = std::map<int, float>{{1, 2.0f}, {5, 3.0f}};
  remote.AffectLifetimeRoundsJson = std::map<int, int>{{1, 2}, {5, 4}};
  remote.AffectDamageJson = std::map<int, int>{{1, 10}, {5, 20}};
  struct Case {
    int level;
    std::optional<float> weaponMultiplier;
    float radius;
    int lifetime;
    int damage;
  };
  auto object = engine::GameObject::Create("Spawner");
  auto spawner = object->AddComponent<FireAffectSpawnAlgorithm>();
  for (const Case c :
       {Case{4, std::nullopt, 2.0f, 2, 10}, Case{4, 1.25f, 2.0f, 2, 12}, Case{6, std::nullopt, 3.0f, 4, 20}}) {
    SCOPED_TRACE(c.level);
    WeaponComponentData data;
    data.ShotData =
        std::make_shared<ShotData>(nullptr, "napalm", c.level, nullptr, 100, c.weaponMultiplier, std::nullopt, false);
    data.UpgradeData = level::UpgradeData{"napalm", c.level, 10, 1};
    spawner->SetExternalSettings(remote);
    spawner->Initialize(SpawnSettings{&data, nullptr});
    EXPECT_FLOAT_EQ(spawner->Radius(), c.radius);
    EXPECT_EQ(spawner->LifetimeRounds(), c.lifetime);
    EXPECT_EQ(spawner->Damage(), c.damage);
    spawner->Deinitialize();
  }
  // A fire spawner's settings without the damage table fail with the settings record's error.
  remote.AffectDamageJson.reset();
  EXPECT_THROW(spawner->SetExternalSettings(remote), settings::ExternalSettingsException);
}

}  // namespace
}  // namespace quillmoor::weapons
