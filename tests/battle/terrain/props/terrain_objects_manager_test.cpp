#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/terrain/props/ground_prop.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "battle/weapons/shots/shot_range.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/curves.h"

namespace quillmoor::terrain {
namespace {

// A vehicle's ground motion standing still at a distance along the ground.
class StandingMotion final : public ITerrainMotion {
 public:
  explicit StandingMotion(float at) : at_(at) {}
  float SplinePosition() const override { return at_; }
  float Speed() const override { return 0.0f; }
  void SetNearestSplinePosition() override {}
  float at_;
};

nlohmann::json Flat(float value) {
  return nlohmann::json::array({{{"time", 0}, {"value", value}}, {{"time", 1}, {"value", value}}});
}

class TerrainObjectsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterTerrainControllerComponents();
    weapons::RegisterWeaponComponents();
    RegisterTerrainPropsComponents();
    TerrainRefreshDataPool::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::SceneManager::LoadScene("shot_range", engine::LoadSceneMode::Single);
    engine::FrameLoop::StepFrames(2);
    spawner_ = engine::GameObject::Find("Ground Props")->GetComponent<GroundPropsSpawner>();
    ASSERT_TRUE(spawner_);
    manager_ = &spawner_->Manager();
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("qm_arms_props_" + std::to_string(::getpid())));
  }

  // A config of one template (a crate `width` wide), chance 1 everywhere.
  TerrainObjectSpawnConfig Config(float width = 4.0f, nlohmann::json extra = nlohmann::json::object()) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm_arms_props_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto crate = engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "templates/props/crate.json");
    for (auto& component : crate["components"])
      if (component["type"] == "GroundProp") component["fields"]["size"] = {width, 1.0f};
    const auto file = dir / ("crate_" + std::to_string(static_cast<int>(width * 10)) + ".json");
    std::ofstream(file) << crate.dump();
    nlohmann::json json = {{"templates", nlohmann::json::array()},
                           {"chanceCurve", Flat(1.0f)},
                           {"maxAmount", 10},
                           {"pointGenerationStepX", 2.0f},
                           {"tfRange", {0.02, 0.98}}};
    for (auto& [key, value] : extra.items()) json[key] = value;
    TerrainObjectSpawnConfig config = TerrainObjectSpawnConfig::FromJson(json, "test config");
    WeightedTemplate weighted;
    weighted.Weight = foundation::AnimationCurve::Linear(0, 1, 1, 1);
    weighted.TemplateName = file.string();
    weighted.Template = engine::LoadTemplateFile(file);
    config.templates.push_back(weighted);
    return config;
  }

  std::shared_ptr<GroundPropsSpawner> spawner_;
  TerrainObjectsManager* manager_ = nullptr;
};

// Step 2 and a template 4 wide: each placed object removes the candidates closer than 5 + 2, so
// the objects of one call stand at least 7 apart.
TEST_F(TerrainObjectsManagerTest, PlacedObjectsKeepTheirDistance) {
  spawner_->RemoveAll();
  for (int seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    spawner_->SpawnFoliage(Config(4.0f));  // up to its maxAmount of 10
    std::vector<float> at;
    for (const auto& object : manager_->ActiveObjects())
      at.push_back(manager_->MotionResolver()->GetNearestSplinePosition(object->GetTransform().GetPosition()));
    ASSERT_GE(at.size(), 5u);
    std::sort(at.begin(), at.end());
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 7.0f - 0.05f);
    spawner_->RemoveAll();
  }
}

// A point exactly the vehicle's extent away is refused (bounds included), one a step further is
// not; a ground tilt equal to the maximum is refused.
TEST_F(TerrainObjectsManagerTest, CandidatesKeepAwayFromVehiclesAndSteepGround) {
  const TerrainObjectSpawnConfig config = Config(1.0f);
  const auto all = manager_->PrepareRandomPositions(config, nullptr);
  ASSERT_GE(all.Count(), 10);
  const float vehicleAt = all[all.Count() / 2].Distance;
  StandingMotion vehicle(vehicleAt);
  TerrainObjectsManagerConfig managerConfig;
  managerConfig.MotionResolver = manager_->MotionResolver();
  managerConfig.VehicleMotions = {&vehicle};
  auto other = engine::GameObject::Create("Other")->AddComponent<TerrainObjectsManager>();
  other->Initialize(managerConfig);
  const auto kept = other->PrepareRandomPositions(config, nullptr);
  const auto has = [&](float d) {
    return std::any_of(kept.begin(), kept.end(), [&](const auto& c) { return std::fabs(c.Distance - d) < 1e-3f; });
  };
  EXPECT_FALSE(has(vehicleAt + 10.0f));
  EXPECT_FALSE(has(vehicleAt - 10.0f));
  EXPECT_TRUE(has(vehicleAt + 12.0f));
  EXPECT_TRUE(has(vehicleAt - 12.0f));
  // Every candidate's tilt is below the maximum; with a maximum no tilt stays below, none is left.
  for (const auto& candidate : kept)
    EXPECT_LT(std::fabs(manager_->MotionResolver()->ResolveRotation(candidate.Distance)), config.maxSlopeAngle);
  TerrainObjectSpawnConfig flatOnly = config;
  flatOnly.maxSlopeAngle = 0.0f;
  EXPECT_EQ(other->PrepareRandomPositions(flatOnly, nullptr).Count(), 0);
  // A chance of 0 everywhere, or a range that starts right of its end, gives nothing.
  TerrainObjectSpawnConfig never = config;
  never.chanceCurve = foundation::AnimationCurve::Linear(0, 0, 1, 0);
  EXPECT_EQ(other->PrepareRandomPositions(never, nullptr).Count(), 0);
  TerrainObjectSpawnConfig backwards = config;
  backwards.tfRangeMin = 0.9f;
  backwards.tfRangeMax = 0.1f;
  EXPECT_EQ(other->PrepareRandomPositions(backwards, nullptr).Count(), 0);
}

// Past the motion bounds a placed object would be clamped onto the bound: on a campaign fort's
// stage the bound stands at the fort, and the props drawn beyond it were stacked against the fort.
// Candidates lie within the bounds only.
TEST_F(TerrainObjectsManagerTest, CandidatesLieWithinTheMotionBounds) {
  const engine::BezierCurve curve = quillmoor::testing::MakeCurve({{-60.0f, 0.0f}, {60.0f, 0.0f}});
  TerrainSpline spline(curve, 0.25f);
  const TerrainObjectSpawnConfig config = Config(1.0f);
  const auto candidates = [&](float minX, float maxX) {
    MotionResolver resolver;
    resolver.Initialize(spline, {{minX, -50.0f, -50.0f}, {maxX, 50.0f, 50.0f}});
    auto manager = engine::GameObject::Create("Bounded")->AddComponent<TerrainObjectsManager>();
    manager->Initialize({.MotionResolver = &resolver});
    std::vector<float> at;
    for (const auto& candidate : manager->PrepareRandomPositions(config, nullptr)) at.push_back(candidate.Distance);
    return at;
  };
  const auto whole = candidates(-60.0f, 60.0f);
  ASSERT_FALSE(whole.empty());
  EXPECT_GT(whole.back(), 100.0f) << "the config's range reaches past x 20";
  // x -40 to 20: 20 to 80 along the ground.
  const auto bounded = candidates(-40.0f, 20.0f);
  ASSERT_FALSE(bounded.empty());
  for (const float d : bounded) {
    EXPECT_GE(d, 20.0f - 1e-3f);
    EXPECT_LE(d, 80.0f + 1e-3f);
  }
  EXPECT_GE(bounded.back(), 78.0f) << "up to the bound, one step apart";
  EXPECT_LE(bounded.front(), 22.0f);
}

// A step that is not positive is refused when the config is read (it would never end).
TEST_F(TerrainObjectsManagerTest, AConfigWithoutAStepIsRefused) {
  for (const float step : {0.0f, -2.0f}) {
    EXPECT_THROW(TerrainObjectSpawnConfig::FromJson({{"pointGenerationStepX", step}}, "bad config"),
                 engine::ContentError);
  }
}

// A prop that breaks is reported on the hub, counted and given back.
TEST_F(TerrainObjectsManagerTest, ABrokenPropIsReportedAndCounted) {
  int reported = 0;
  spawner_->ObjectEvents().SubscribeOnStaticObjectDestroyed([&] { ++reported; });
  auto props = spawner_->Props();
  ASSERT_FALSE(props.empty());
  const std::size_t before = manager_->ActiveObjects().size();
  props.front()->DispatchOnReadyToDestroy();
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(manager_->TotalTerrainObjectsDestroyed(), 1);
  EXPECT_EQ(manager_->ActiveObjects().size(), before - 1);
  // Taking the others back (teardown) reports nothing.
  spawner_->RemoveAll();
  EXPECT_EQ(reported, 1);
}

// The content's meadow foliage loads with its templates and stays inside its ground range.
TEST_F(TerrainObjectsManagerTest, TheMeadowFoliageLoadsAndStaysInItsRange) {
  spawner_->RemoveAll();
  const auto config = TerrainObjectSpawnConfig::Load("terrain/spawn/meadow_foliage.json");
  ASSERT_EQ(config.templates.size(), 3u);
  spawner_->SpawnFoliage(config);
  const auto& placed = manager_->ActiveObjects();
  EXPECT_GE(placed.size(), 1u);
  EXPECT_LE(static_cast<int>(placed.size()), config.maxAmount);
  const float total = manager_->MotionResolver()->TotalSplineDistance();
  for (const auto& object : placed) {
    const float tf = manager_->MotionResolver()->GetNearestSplinePosition(object->GetTransform().GetPosition()) / total;
    EXPECT_GE(tf, config.tfRangeMin - 0.01f);
    EXPECT_LE(tf, config.tfRangeMax + 0.01f);
  }
}

// min 2, max 5: 4 live animals add 0 or 1, none adds 2 to 5; a maximum below the live count adds
// nothing (the range would run backwards).
TEST(AnimalRespawnTest, TheTopUpStaysWithinTheLimits) {
  for (int seed = 1; seed <= 50; ++seed) {
    engine::Random::Seed(seed);
    const int fromFour = TerrainObjectsManager::AnimalsToRespawn(2, 5, 4);
    EXPECT_GE(fromFour, 0);
    EXPECT_LE(fromFour, 1);
    const int fromNone = TerrainObjectsManager::AnimalsToRespawn(2, 5, 0);
    EXPECT_GE(fromNone, 2);
    EXPECT_LE(fromNone, 5);
    EXPECT_EQ(TerrainObjectsManager::AnimalsToRespawn(2, 3, 4), 0);
    EXPECT_EQ(TerrainObjectsManager::AnimalsToRespawn(5, 3, 4), 0);
  }
}

}  // namespace
}  // namespace quillmoor::terrain
