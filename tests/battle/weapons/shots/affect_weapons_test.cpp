#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>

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

// A pooled spawner is given the tables of each shot in turn: it reads the tables of the latest,
// whether they are new, the ones it holds, or the ones it held before, to the bit.
TEST_F(AffectWeaponsTest, AReusedFireAlgorithmReadsTheLatestTablesItIsGiven) {
  struct Case {
    const char* what;
    std::map<int, float> radius;
    std::map<int, int> lifetime;
    std::map<int, int> damage;
  };
  const Case cases[] = {
      {"first tables", {{1, 2.0f}, {5, 3.0f}}, {{1, 2}, {5, 4}}, {{1, 10}, {5, 20}}},
      {"the same again", {{1, 2.0f}, {5, 3.0f}}, {{1, 2}, {5, 4}}, {{1, 10}, {5, 20}}},
      {"other values at the same levels", {{1, 2.5f}, {5, 3.5f}}, {{1, 3}, {5, 5}}, {{1, 11}, {5, 21}}},
      {"a level fewer", {{1, 2.0f}}, {{1, 2}}, {{1, 10}}},
      {"a level more", {{1, 2.0f}, {3, 7.0f}, {5, 3.0f}}, {{1, 2}, {3, 6}, {5, 4}}, {{1, 10}, {3, 15}, {5, 20}}},
      {"a zero radius", {{1, 0.0f}, {5, 0.0f}}, {{1, 2}, {5, 4}}, {{1, 10}, {5, 20}}},
      {"a negative zero radius", {{1, -0.0f}, {5, -0.0f}}, {{1, 2}, {5, 4}}, {{1, 10}, {5, 20}}},
      {"the first tables once more", {{1, 2.0f}, {5, 3.0f}}, {{1, 2}, {5, 4}}, {{1, 10}, {5, 20}}},
  };
  auto object = engine::GameObject::Create("Spawner");
  auto spawner = object->AddComponent<FireAffectSpawnAlgorithm>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings::ExternalWeaponSettings remote;
    remote.AffectRadiusJson = c.radius;
    remote.AffectLifetimeRoundsJson = c.lifetime;
    remote.AffectDamageJson = c.damage;
    spawner->SetExternalSettings(remote);
    for (const int level : {1, 4, 5}) {
      SCOPED_TRACE(level);
      WeaponComponentData data;
      data.ShotData = std::make_shared<ShotData>(nullptr, "napalm", level, nullptr, 100, std::nullopt, std::nullopt, false);
      data.UpgradeData = level::UpgradeData{"napalm", level, 10, 1};
      spawner->Initialize(SpawnSettings{&data, nullptr});
      // The greatest level key not above the shot's level.
      const auto at = [level](const auto& table) { return std::prev(table.upper_bound(level))->second; };
      const float radius = at(c.radius);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(spawner->Radius()), std::bit_cast<std::uint32_t>(radius));
      EXPECT_EQ(spawner->LifetimeRounds(), at(c.lifetime));
      EXPECT_EQ(spawner->Damage(), at(c.damage));
      spawner->Deinitialize();
    }
  }
}

}  // namespace
}  // namespace quillmoor::weapons
