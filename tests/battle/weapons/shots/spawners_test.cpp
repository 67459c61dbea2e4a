#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle/weapons/affects/affect_spawn_algorithms.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/spawners/spawn_algorithms.h"
#include "battle/weapons/spawners/spread_regulators.h"
#include "battle/weapons/utility/weapon_counters.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/tween/tween.h"
#include "shots_test_support.h"
#include "support/component_ranges.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

class SpawnersTest : public testing::ShotPipelineTest {
 protected:
  void SetUp() override {
    ShotPipelineTest::SetUp();
    engine::FrameLoop::ResetAccumulator();
    engine::Tweens::KillAll();
    const auto record = [this](const ShotDataPtr& shot) { requests_.push_back({clock_, shot}); };
    token_ = weapon_events_.SubscribeOnCreateWeaponRequested(record);
    local_events_.SubscribeOnCreateWeaponRequested(record);
  }
  void TearDown() override {
    weapon_events_.UnsubscribeOnCreateWeaponRequested(token_);
    engine::Tweens::KillAll();
    ShotPipelineTest::TearDown();
  }

  // The context of a weapon at level `level` whose shot's current iteration aims along `aim`.
  WeaponComponentData Context(Vector2 aim, int level = 1) {
    auto shot =
        std::make_shared<ShotData>(nullptr, "cluster_bomb", level, nullptr, 100, std::nullopt, std::nullopt, true);
    shot->AddIteration(std::make_shared<ShotIterationData>(Template("cluster_bomb"), Vector2{0, 5}, aim));
    WeaponComponentData data;
    data.ShotData = shot;
    // A hub of its own: the algorithms alone, without the weapons manager making the weapons.
    data.WeaponEvents = &local_events_;
    data.AffectEvents = &affect_events_;
    data.MotionResolver = &terrain_->GetMotionResolver();
    data.WeaponBounds = terrain_->BoundsHolder()->LevelBounds();
    data.UpgradeData = level::UpgradeData{"cluster_bomb", level, 10, 1};
    return data;
  }

  static settings::ExternalWeaponSettings CountSettings(int count) {
    settings::ExternalWeaponSettings s;
    s.SetId("cluster_bomb");
    s.CountJson = std::map<int, int>{{1, count}};
    return s;
  }

  template <class T>
  std::shared_ptr<T> Make(Vector2 at = {0, 5}) {
    auto object = engine::GameObject::Create("Spawner");
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    return object->AddComponent<T>();
  }

  // A frame of the tweens and a physics step of the weapons, `dt` long.
  void Frame(float dt = testing::kStep) {
    engine::FrameLoop::Step(dt);
    clock_ += dt;
    Step();
  }

  struct Request {
    float time;
    ShotDataPtr shot;
  };
  WeaponEvents local_events_;
  std::vector<Request> requests_;
  float clock_ = 0.0f;
  int token_ = 0;
};

// Count 3, start delay 0.01 s, 0.1 s apart: iteration-2 sub-weapons at about 0.01, 0.11 and
// 0.21 s, with the shot's camera priority, then the completion.
TEST_F(SpawnersTest, MultipleSpawnReleasesItsSubWeaponsInTime) {
  auto algorithm = Make<MultipleSpawnAlgorithm>();
  algorithm->SetSubWeaponTemplate("weapons/bomblet");
  algorithm->SetDelays(0.01f, 0.1f);
  algorithm->SetExternalSettings(CountSettings(3));
  algorithm->ApplyBonus(WeaponBonus("cluster_bomb"));
  const WeaponComponentData data = Context({0.6f, 0.8f});
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  std::optional<float> completedAt;
  algorithm->SetOnCompleted([&] { completedAt = clock_; });
  manager_->Deinitialize();
  algorithm->Spawn(ContactData({3, 4}));
  for (int i = 0; i < 60; ++i) {
    engine::FrameLoop::Step(0.005);
    clock_ += 0.005f;
  }
  ASSERT_EQ(requests_.size(), 3u);
  const float expected[] = {0.01f, 0.11f, 0.21f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(requests_[i].time, expected[i], 0.011f);
    const auto& iteration = requests_[i].shot->CurrentIteration();
    EXPECT_EQ(iteration.IterationNumber(), 2);
    EXPECT_EQ(iteration.CameraPriority(), ShotIterationData::FirstCameraPriority);
    EXPECT_EQ(iteration.SpawnPosition(), (Vector2{3, 4}));
    EXPECT_EQ(iteration.AimVector(), (Vector2{0.6f, 0.8f}));
  }
  ASSERT_TRUE(completedAt.has_value());
  EXPECT_NEAR(*completedAt, 0.21f, 0.011f);
  // The original shot keeps its one iteration.
  EXPECT_EQ(data.ShotData->Iterations().size(), 1u);
  algorithm->Deinitialize();
}

// A count table value of 4 with a spawn-count bonus of 1.9 gives 5; a count below 1 spawns nothing.
TEST_F(SpawnersTest, TheCountTakesTheTruncatedBonusAndRefusesLessThanOne) {
  auto algorithm = Make<MultipleSpawnAlgorithm>();
  algorithm->SetSubWeaponTemplate("weapons/bomblet");
  algorithm->SetExternalSettings(CountSettings(4));
  WeaponBonus bonus("cluster_bomb");
  bonus.SetSpawnCountBonusValue(1.9f);
  algorithm->ApplyBonus(bonus);
  const WeaponComponentData data = Context({1, 0});
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  EXPECT_EQ(algorithm->Count(), 5);
  algorithm->Deinitialize();
  bonus.SetSpawnCountBonusValue(-4.0f);
  algorithm->ApplyBonus(bonus);
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  EXPECT_THROW(algorithm->Spawn(), std::out_of_range);
  EXPECT_TRUE(requests_.empty());
}

// A pooled algorithm is given each shot's count table in turn and counts by the latest one.
TEST_F(SpawnersTest, AReusedCountedAlgorithmCountsByTheLatestTable) {
  auto algorithm = Make<MultipleSpawnAlgorithm>();
  algorithm->SetSubWeaponTemplate("weapons/bomblet");
  const WeaponComponentData data = Context({1, 0});
  for (const int count : {3, 3, 5, 1, 3}) {
    SCOPED_TRACE(count);
    algorithm->SetExternalSettings(CountSettings(count));
    algorithm->Initialize(SpawnSettings{&data, nullptr});
    EXPECT_EQ(algorithm->Count(), count);
    algorithm->Deinitialize();
  }
}

// Three shifted arcs run from −M through 0 to +M; a single one is not shifted (no division by zero).
TEST_F(SpawnersTest, ShiftSpawnSpreadsItsShiftsEvenly) {
  for (const int count : {3, 1}) {
    SCOPED_TRACE(count);
    requests_.clear();
    auto algorithm = Make<ShiftSpawnAlgorithm>();
    algorithm->SetSubWeaponTemplate("weapons/salvo_shell");
    algorithm->SetShift(1.5f, 0.6f);
    algorithm->SetExternalSettings(CountSettings(count));
    algorithm->ApplyBonus(WeaponBonus("cluster_bomb"));
    const WeaponComponentData data = Context({0.6f, 0.8f});
    algorithm->Initialize(SpawnSettings{&data, nullptr});
    algorithm->Spawn();
    ASSERT_EQ(static_cast<int>(requests_.size()), count);
    std::vector<float> shifts;
    for (const auto& request : requests_) {
      const auto* payload = dynamic_cast<const ShiftPayload*>(request.shot->CurrentIteration().Payload().get());
      ASSERT_NE(payload, nullptr);
      EXPECT_FLOAT_EQ(payload->ShiftTime(), 0.6f);
      shifts.push_back(payload->MaxShiftValue());
    }
    if (count == 3) {
      EXPECT_FLOAT_EQ(shifts[0], -1.5f);
      EXPECT_FLOAT_EQ(shifts[1], 0.0f);
      EXPECT_FLOAT_EQ(shifts[2], 1.5f);
    } else {
      EXPECT_FLOAT_EQ(shifts[0], 0.0f);
    }
    algorithm->Deinitialize();
  }
}

// Fragments at +30° and −30° of straight up, fired to the left, come out at −30° and +30°.
TEST_F(SpawnersTest, FragmentsMirrorTheirAnglesForAShotFiredLeft) {
  auto algorithm = Make<FragmentsSpawnAlgorithm>();
  algorithm->SetFragments({{"weapons/shrapnel_fragment", 30.0f}, {"weapons/shrapnel_fragment", -30.0f}}, true, {0, 1});
  for (const float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    requests_.clear();
    const WeaponComponentData data = Context({side * 0.6f, 0.8f});
    algorithm->Initialize(SpawnSettings{&data, nullptr});
    algorithm->Spawn(ContactData({2, 0}));
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_NEAR(AngleOf(requests_[0].shot->CurrentIteration().AimVector()) - 90.0f, side * 30.0f, 1e-3f);
    EXPECT_NEAR(AngleOf(requests_[1].shot->CurrentIteration().AimVector()) - 90.0f, -side * 30.0f, 1e-3f);
    algorithm->Deinitialize();
  }
  algorithm->SetFragments({}, true, {0, 1});
  const WeaponComponentData data = Context({1, 0});
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  EXPECT_THROW(algorithm->Spawn(), WeaponException);
}

// An even fan of 3 at 30° turns by −20, 0 and +20; a fan of one does not turn; an ordered
// zig-zag of 3 lines walks min, middle, max, middle, min; an edge-to-centre row of 5 visits
// 0, 4, 1, 3, 2.
TEST_F(SpawnersTest, RegulatorsSpreadAsTheirKindSays) {
  auto fan = Make<NormalAngleSpreadRegulator>();
  fan->SetAngleSpread(30.0f);
  const float fanned[] = {-20.0f, 0.0f, 20.0f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(AngleOf(fan->GetAimVector(3, i, {1, 0}, {}, {})), fanned[i], 1e-3f);
  EXPECT_NEAR(AngleOf(fan->GetAimVector(1, 0, {1, 0}, {}, {})), 0.0f, 1e-4f);

  auto ordered = Make<OrderedAngleSpreadRegulator>();
  ordered->SetLines(3, -10.0f, 10.0f);
  const float zigzag[] = {-10.0f, 0.0f, 10.0f, 0.0f, -10.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(AngleOf(ordered->GetAimVector(0, i, {1, 0}, {}, {})), zigzag[i], 1e-3f);
  EXPECT_THROW(ordered->SetLines(1, 0.0f, 10.0f), std::invalid_argument);

  const int edgeToCenter[] = {0, 4, 1, 3, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SpreadOrderIndex(SpreadOrderType::EdgeToCenter, 5, i), edgeToCenter[i]);

  auto homing = Make<HomingAngleSpreadRegulator>();
  EXPECT_EQ(homing->GetAimVector(1, 0, {0.3f, 0.4f}, {2, 2}, {2, 2}), (Vector2{0.3f, 0.4f}));
  EXPECT_EQ(homing->GetAimVector(1, 0, {0.3f, 0.4f}, {2, 2}, {0, 1}), (Vector2{2, 1}));
}

// Template fields that would divide by zero or loop for ever are refused when the file is read.
TEST_F(SpawnersTest, TemplatesWithDegenerateFieldsAreRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("qm_arms_templates_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> cases[] = {
      {"OrderedAngleSpreadRegulator", R"({"linesCount": 1})"},
      {"PeriodicActivator", R"({"repeatTime": 0})"},
  };
  for (const auto& [type, fields] : cases) {
    SCOPED_TRACE(type);
    const auto file = dir / (std::string(type) + ".json");
    std::ofstream(file) << R"({"name": "T", "components": [{"type": ")" << type << R"(", "fields": )" << fields
                        << "}]}";
    EXPECT_ANY_THROW(engine::LoadTemplateFile(file));
  }
  std::filesystem::remove_all(dir);
}

// With terrain changes ignored and no contact, the row is precalculated under the spawner itself.
TEST_F(SpawnersTest, ARowSpawnedWithoutContactStartsUnderTheSpawner) {
  auto algorithm = Make<MultipleSplineSpawnAlgorithm>({10, 6});
  algorithm->SetSubWeaponTemplate("weapons/bomblet");
  algorithm->SetRow(2.0f, 0.5f, true, true);
  algorithm->SetExternalSettings(CountSettings(3));
  algorithm->ApplyBonus(WeaponBonus("cluster_bomb"));
  const WeaponComponentData data = Context({1, 0});
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  manager_->Deinitialize();
  algorithm->Spawn();
  ASSERT_EQ(algorithm->PrecalculatedPoints().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(algorithm->PrecalculatedPoints()[i].x, 10.0f + 2.0f * (i + 1), 0.05f);
    EXPECT_NEAR(algorithm->PrecalculatedPoints()[i].y, 0.5f, 0.05f);
  }
  for (int i = 0; i < 30; ++i) engine::FrameLoop::Step(0.01);
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_NEAR(requests_[2].shot->CurrentIteration().SpawnPosition().x, 16.0f, 0.05f);
  algorithm->Deinitialize();
}

// A fire table {1: 10, 5: 20} at level 4 with a weapon damage multiplier 1.25 deals 12.
TEST_F(SpawnersTest, FireAlgorithmDamageFollowsLevelAndMultipliers) {
  settings::ExternalWeaponSettings remote;
  remote.AffectRadiusJson = std::map<int, float>{{1, 2.0f}};
  remote.AffectLifetimeRoundsJson = std::map<int, int>{{1, 2}};
  remote.AffectDamageJson = std::map<int, int>{{1, 10}, {5, 20}};
  auto algorithm = Make<FireAffectSpawnAlgorithm>();
  WeaponComponentData data = Context({1, 0}, 4);
  data.ShotData = std::make_shared<ShotData>(nullptr, "napalm", 4, nullptr, 100, 1.25f, std::nullopt, false);
  algorithm->SetExternalSettings(remote);
  algorithm->Initialize(SpawnSettings{&data, nullptr});
  EXPECT_EQ(algorithm->Damage(), 12);
}

// Checkpoints 2 apart, forward from 0 to 5 in steps of 1: 0–3 at 3, nothing at 5 (a stretch of
// exactly 2), then 3–5 on completion.
TEST_F(SpawnersTest, ATraceLaysOneRangePerCheckpointAndTheRestAtTheEnd) {
  settings::ExternalWeaponSettings remote;
  remote.AffectLifetimeRoundsJson = std::map<int, int>{{1, 2}};
  remote.AffectDamageJson = std::map<int, int>{{1, 10}};
  auto object = engine::GameObject::Create("Crawler");
  object->GetTransform().SetPosition({0, 0, 0});
  auto algorithm = object->AddComponent<FireTracingAffectSpawnAlgorithm>();
  algorithm->SetCheckpointDistance(2.0f);
  auto trace = object->AddComponent<AffectTraceSpawner>();
  trace->SetAlgorithm(algorithm);
  WeaponComponentData data = Context({1, 0});
  algorithm->SetExternalSettings(remote);
  algorithm->Initialize(data);
  trace->Initialize(data);
  std::vector<std::pair<float, float>> laid;
  affect_events_.SubscribeOnSpawnRequested([&](IAffectSpawner& spawner) {
    const auto& ranges = *dynamic_cast<AffectZoneSpawner&>(spawner).RangesX();
    ASSERT_EQ(ranges.size(), 1u);
    laid.emplace_back(ranges[0]->MinValue(), ranges[0]->MaxValue());
  });
  const float s0 = terrain_->GetMotionResolver().GetNearestSplinePosition({0, 0, 0});
  for (int x = 1; x <= 5; ++x) {
    object->GetTransform().SetPosition({static_cast<float>(x), 0, 0});
    trace->Move(s0 + x);
    if (x == 3) {
      ASSERT_EQ(laid.size(), 1u);
    }
  }
  ASSERT_EQ(laid.size(), 1u);
  trace->Complete();
  ASSERT_EQ(laid.size(), 2u);
  EXPECT_NEAR(laid[0].first, 0.0f, 1e-4f);
  EXPECT_NEAR(laid[0].second, 3.0f, 1e-4f);
  EXPECT_NEAR(laid[1].first, 3.0f, 1e-4f);
  EXPECT_NEAR(laid[1].second, 5.0f, 1e-4f);
  trace->Complete();  // nothing left to lay: a stretch whose ends coincide
  EXPECT_EQ(laid.size(), 2u);
}

// Each new weapon of the duel fired across the flat ground completes its shot, and the cluster
// bomb's shot ends only after the last of its bomblets.
TEST_F(SpawnersTest, EveryNewWeaponCompletesItsShot) {
  const char* names[] = {"cluster_bomb",    "salvo",           "shrapnel_shell", "homing_missile",
                         "sine_shell",      "fire_crawler",    "cyclic_crawler", "sticky_charge",
                         "teleport_strike", "radiation_shell", "electric_shell", "cold_shell"};
  auto target = MakeReceiver("Target", 20.0f, 2);
  // The layer the duel's vehicles are on, which the homing missile looks for.
  target->GetGameObject().SetLayer(9);
  int affects = 0;
  affect_events_.SubscribeOnSpawnRequested([&](IAffectSpawner&) { ++affects; });
  for (const char* name : names) {
    SCOPED_TRACE(name);
    requests_.clear();
    affects = 0;
    const int before = completed_;
    const Vector2 aim = std::string(name) == "teleport_strike" ? Vector2{0.8f, -0.6f} : Vector2{0.33f, 0.44f};
    const std::size_t explosionsBefore = explosions_.size();
    Fire(Template(name), {-10.0f, 2.0f}, aim);
    int frames = 0;
    while (completed_ == before && frames < 2000) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(completed_, before + 1) << "never completed";
    // Each comes down on the ground and cuts at least one crater on the way.
    EXPECT_GT(explosions_.size(), explosionsBefore);
    if (std::string(name) == "cluster_bomb") {
      EXPECT_EQ(requests_.size(), 5u);
    }
    if (std::string(name) == "salvo") {
      EXPECT_EQ(requests_.size(), 3u);
    }
    if (std::string(name) == "shrapnel_shell") {
      EXPECT_EQ(requests_.size(), 3u);
    }
    if (std::string(name) == "homing_missile") {
      EXPECT_EQ(requests_.size(), 1u);
    }
    // The zone shells lay one zone; the crawlers lay theirs along the way.
    const std::string n = name;
    if (n == "radiation_shell" || n == "electric_shell" || n == "cold_shell") {
      EXPECT_EQ(affects, 1);
    }
    if (n == "fire_crawler" || n == "cyclic_crawler") {
      EXPECT_GE(affects, 3);
    }
  }
}

// A grounded object stands on the ground and goes down with a crater cut under it; a bounds
// checker raises once the weapon is outside the level.
TEST_F(SpawnersTest, GroundedObjectsFollowCratersAndBoundsCheckersSeeTheLevelsEdge) {
  auto grounded = Make<GroundedObject>({5, 3});
  WeaponComponentData data = Context({1, 0});
  data.TerrainEvents = &terrain_events_;
  grounded->Initialize(data);
  grounded->Activate();
  EXPECT_NEAR(grounded->GetTransform().GetPosition().y, 0.0f, 1e-3f);
  const Vector2 start{-10.0f, 2.0f};
  const Vector2 aim{0.33f, 0.44f};
  Fire(Template("arc_shell"), start, aim);
  ASSERT_GT(StepUntilCompleted(), 0);
  ASSERT_FALSE(explosions_.empty());
  const float landedX = explosions_.back().x;
  grounded->GetTransform().SetPosition({landedX, 0.0f, 0.0f});
  grounded->Stick();
  EXPECT_LT(grounded->GetTransform().GetPosition().y, -0.1f) << "down into the crater";
  grounded->Deinitialize();

  auto checker = Make<BoundsChecker>({0, 5});
  int outside = 0;
  checker->OnOutOfBounds().AddListener([&] { ++outside; });
  checker->Initialize(data);
  checker->CustomFixedUpdate(0.02f);
  EXPECT_EQ(outside, 0);
  checker->GetTransform().SetPosition({data.WeaponBounds.max.x + 5.0f, 5.0f, 0.0f});
  // Once per 0.1 s interval, not every step.
  for (int i = 0; i < 20; ++i) checker->CustomFixedUpdate(0.02f);
  EXPECT_GE(outside, 2);
  EXPECT_LE(outside, 4);
}

// Weapon fields outside their meaningful range fail the file, naming the field and the range.
TEST_F(SpawnersTest, WeaponFieldsOutsideTheirRangeAreRefused) {
  quillmoor::testing::ExpectComponentFieldFailures({
      {"CircleEnterExitTrigger", R"({"triggerRadius": -1})", "field 'triggerRadius': is -1, allowed 0 or more"},
      {"ShotRange", R"({"baseVehicleDamage": -100})", "field 'baseVehicleDamage': is -100, allowed 0 or more"},
      {"SplineMotion", R"({"speed": -4})", "field 'speed': is -4, allowed 0 or more"},
      {"SplineMotion", R"({"distance": -12})", "field 'distance': is -12, allowed 0 or more"},
      {"CyclicSplineMotion", R"({"speed": -12})", "field 'speed': is -12, allowed 0 or more"},
      {"BackflipMotion", R"({"radius": -0.5})", "field 'radius': is -0.5, allowed 0 or more"},
      {"SinMotion", R"({"maxSpeed": -150})", "field 'maxSpeed': is -150, allowed 0 or more"},
      // Spreads are angles in degrees.
      {"NormalAngleSpreadRegulator", R"({"angleSpread": 400})", "field 'angleSpread': is 400, allowed from 0 to 360"},
      {"RandomAngleSpreadRegulator", R"({"angleSpread": -10})", "field 'angleSpread': is -10, allowed from 0 to 360"},
      {"RandomAngleSpreadRegulator", R"({"strengthSpreadMultiplier": -0.08})",
       "field 'strengthSpreadMultiplier': is -0.08, allowed 0 or more"},
      {"BounceCollisionResolver", R"({"targetBounces": -1})", "field 'targetBounces': is -1, allowed 0 or more"},
      {"BounceCollisionResolver", R"({"bounceThreshold": -10})", "field 'bounceThreshold': is -10, allowed 0 or more"},
      {"AffectUnitsController", R"({"unitsCapacity": -20})", "field 'unitsCapacity': is -20, allowed 0 or more"},
      {"ShakeInitiator", R"({"shakeStrength": -0.4})", "field 'shakeStrength': is -0.4, allowed 0 or more"},
      {"SinMotion", R"({"maxSpeed": 1e39})", "field 'maxSpeed': expected a finite number"},
  });
}

}  // namespace
}  // namespace quillmoor::weapons
