/*
 * Builds terrains from content and checks the helpers around them. A manager picks a template id
 * from the registry and creates the terrain controller under the given root; the controller is
 * then initialised in turn, after which its lighting and meshes are checked. The campaign manager
 * also flattens the right side of the curve, and does so before the controller starts. Tests
 * outside the fixture cover flattening numbers, the choice of a terrain id and the grid computed
 * from a record of removed ground. Fixture tests get a fresh registry and root, but share a
 * process-wide id override.
 */
#include "battle/terrain/controller/terrain_manager.h"

#include <gtest/gtest.h>

#include "battle/terrain/controller/terrain_delta_grid_generator.h"
#include "battle/terrain/controller/terrains_config.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "controller_test_support.h"
#include "engine/core/random.h"
#include "foundation/effects/color_changer.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::terrain {
namespace {

class TerrainManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    framework::GUIDMapper::Reset();
    storage_ = TerrainsStorage::LoadFile();
    root_ = engine::GameObject::Create("Level");
  }
  void TearDown() override {
    // The override is static state that outlives the fixture. Left set, it would replace the id
    // that a later test asks for.
    foundation::OverrideDevContentProperties::PreAssembledTerrainId().clear();
    engine::SceneManager::Reset();
  }
  // Returns a reference into storage_, so it holds only as long as storage_ is neither reloaded
  // nor changed.
  const foundation::ReferencesStorageString& Registry() {
    return storage_.GetConfig(settings::LevelType::Common).terrainsStorage;
  }

  TerrainsStorage storage_;
  std::shared_ptr<engine::GameObject> root_;
};

TEST_F(TerrainManagerTest, CreatesTheTemplateUnderTheRootAndTheDevOverrideWins) {
  struct Case {
    std::string override;
    std::string expected;
  };
  // No override keeps the requested id, a registered one replaces it, and an unregistered one
  // falls back to the requested id instead of failing.
  const Case cases[] = {{"", "rolling_hills"}, {"twin_peaks", "twin_peaks"}, {"no_such_terrain", "rolling_hills"}};
  for (const Case& c : cases) {
    foundation::OverrideDevContentProperties::PreAssembledTerrainId() = c.override;
    TerrainManager manager;
    manager.Initialize("rolling_hills", Registry(), &root_->GetTransform());
    EXPECT_EQ(manager.TerrainId(), c.expected) << c.override;
    ASSERT_TRUE(manager.GetTerrainController());
    EXPECT_EQ(manager.GetTerrainController()->GetGameObject().GetParent(), root_.get());
    EXPECT_EQ(manager.GetTerrainController()->splineController->curve, "terrain/curves/" + c.expected + ".json");
    manager.Deinitialize();
    EXPECT_FALSE(manager.SelectedTerrainLink());
  }
  TerrainManager manager;
  // The last case left "no_such_terrain" as the override, so here neither the override nor the
  // requested id is registered, and the lookup throws.
  EXPECT_THROW(manager.Initialize("missing", Registry(), &root_->GetTransform()),
               foundation::AssetReferenceNotFoundException);
}

TEST_F(TerrainManagerTest, ContentTerrainsBuildAndTakeACrater) {
  const ColorScheme scheme =
      ColorScheme::LoadFile(engine::GetContentRoot() / "terrain/colour_schemes/winter_snow.json");
  for (const auto& id : Registry().Keys()) {
    TerrainManager manager;
    manager.Initialize(id, Registry(), &root_->GetTransform());
    level::LevelFlowEvents flow;
    TerrainEvents events;
    TerrainController& terrain = *manager.GetTerrainController();
    terrain.Initialize(scheme, flow, events);
    ASSERT_NE(terrain.fxController, nullptr) << id;
    EXPECT_TRUE(terrain.fxController->IsInitialized()) << id;
    EXPECT_GT(terrain.meshController->Renderer()->GetVertices().size(), 0u) << id;
    EXPECT_GT(terrain.splineMeshController->Renderer()->GetVertices().size(), 0u) << id;
    int refreshed = 0;
    // Subscribed after the terrain has been initialised, so the count covers the explosion alone:
    // one crater must give exactly one refresh.
    events.SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) { ++refreshed; });
    const engine::Vector2 surface = terrain.Spline()->GetPositionOnSplineFromPositionX(0.0f);
    auto object = engine::GameObject::Create("Explosion");
    // The explosion is centred on the surface, so an indent of 3 puts the new floor 3 below it: a
    // surface at y = 4 would drop to 1 at x = 0.
    object->GetTransform().SetPosition({0.0f, surface.y, 0.0f});
    auto explosion = object->AddComponent<Explosion>();
    explosion->indent = object->AddComponent<CircleIndentInternalSettings>(3.0f);
    explosion->Initialize(ExplosionData{});
    events.CreateExplosion(*explosion);
    EXPECT_EQ(refreshed, 1) << id;
    EXPECT_NEAR(terrain.Spline()->GetPositionOnSplineFromPositionX(0.0f).y, surface.y - 3.0f, 0.05f) << id;
    // The controller is shut down while the manager still holds it; the terrain reference must not
    // be used once the manager has let go.
    terrain.Deinitialize();
    manager.Deinitialize();
  }
}

TEST_F(TerrainManagerTest, CampaignFlattensTheRightSideOnlyWithAFort) {
  for (bool hasFort : {false, true}) {
    CampaignTerrainManager manager;
    manager.Initialize("rolling_hills", Registry(), &root_->GetTransform(), hasFort);
    TerrainController& terrain = *manager.GetTerrainController();
    const auto& curve = terrain.GetSplineController()->Spline();
    // Loaded separately from the manager's curve, so it still has the authored heights to compare
    // with after the flattening.
    const auto authored = engine::BezierCurve::LoadFile(engine::GetContentRoot() / "terrain/curves/rolling_hills.json");
    if (!hasFort) {
      EXPECT_EQ(curve.ControlPoints(), authored.ControlPoints());
      EXPECT_EQ(terrain.BoundsHolder(), nullptr);
      // This branch leaves before terrain.Initialize, so there is nothing to deinitialise.
      continue;
    }
    // Curve from −80 to 80: the points at 40 (0.75) and 80 (1.0) sit at −30, the one at 20
    // (0.625) half way, those left of 0 (0.5) as authored.
    for (int i = 0; i < curve.ControlPointCount(); ++i) {
      const auto& was = authored.ControlPoints()[i].position;
      const auto& now = curve.ControlPoints()[i].position;
      const float t = (was.x + 80.0f) / 160.0f;
      // The weight rises from 0 at the middle of the curve to 1 at three quarters and is clamped
      // there. At x = 20, t is 0.625 and k is 0.5, so an authored height of 10 would become 0.5 ×
      // 10 + 0.5 × −30 = −10.
      const float k = t < 0.5f ? 0.0f : std::min(1.0f, (t - 0.5f) / 0.25f);
      EXPECT_NEAR(now.y, (1.0f - k) * was.y + k * -30.0f, 1e-4f) << was.x;
      EXPECT_FLOAT_EQ(now.x, was.x);
    }
    // The fort stands at 0.75, where the ramp reaches full weight, so the ground from there to the
    // right end is level. The right motion bound stops at that x, short of the curve's end at 80.
    const float fortX =
        terrain.GetMotionResolver().ResolvePosition(terrain.GetMotionResolver().GetSplinePosition(0.75f)).x;
    EXPECT_FLOAT_EQ(terrain.BoundsHolder()->MotionBounds().max.x, fortX);
    EXPECT_LT(fortX, 80.0f);
    // The terrain keeps the fort's bounds when it starts.
    level::LevelFlowEvents flow;
    TerrainEvents events;
    ColorScheme scheme;
    terrain.Initialize(scheme, flow, events);
    EXPECT_FLOAT_EQ(terrain.BoundsHolder()->MotionBounds().max.x, fortX);
    // x = 70 lies between the control points at 40 and 80, both lowered to −30. Starting the
    // terrain must not bring the authored shape back.
    EXPECT_NEAR(terrain.Spline()->GetPositionOnSplineFromPositionX(70.0f).y, -30.0f, 1e-3f);
    terrain.Deinitialize();
  }
}

TEST(CampaignFlatten, PointAtSixTenthsMovesFortyPercentTowardTheEnemyHeight) {
  CampaignTerrainManager manager;
  auto curve = testing::Polyline({{0.0f, 10.0f}, {60.0f, 10.0f}, {75.0f, 10.0f}, {90.0f, 10.0f}, {100.0f, 10.0f}});
  manager.FlattenCurve(*curve);
  // x = 60 of 100 gives (0.6 − 0.5) / 0.25 = 0.4, so 10 moves to −6. At 75 the weight is exactly
  // 1, and at 90 it would be 1.6 but is clamped.
  const float expected[] = {10.0f, 10.0f + 0.4f * (-30.0f - 10.0f), -30.0f, -30.0f, -30.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(curve->ControlPoints()[i].position.y, expected[i], 1e-4f) << i;
}

TEST(TerrainsConfig, PredefinedIdFirstThenAnotherRandomOne) {
  auto config = TerrainsConfig::FromJson(nlohmann::json::parse(R"({
    "levelType": "Common",
    "terrainsStorage": {"references": [{"key": "a", "link": "1"}, {"key": "b", "link": "2"}]},
    "predefinedTerrains": {"3": "a"}})"));
  EXPECT_EQ(config.levelType, settings::LevelType::Common);
  // Level 3 has a predefined terrain, which is returned even though the second argument names the
  // same id. Level 4 has none, so "a" is excluded and the draw can only give "b".
  EXPECT_EQ(config.GetRandomTerrainId(3, "a"), "a");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(config.GetRandomTerrainId(4, "a"), "b");
  EXPECT_EQ(TerrainsConfig{}.GetRandomTerrainId(1), "");
  TerrainsStorage storage;
  storage.configs.push_back(config);
  // Comparing addresses shows that GetConfig hands out the stored element and not a copy.
  EXPECT_EQ(&storage.GetConfig(settings::LevelType::Common), &storage.configs[0]);
  EXPECT_THROW(storage.GetConfig(settings::LevelType::Campaign), foundation::ConfigNotFoundException);
  EXPECT_THROW(TerrainsConfig::FromJson(nlohmann::json::parse(R"({"levelType": "Nowhere"})")), std::exception);
}

// A record of a crater dug into flat ground at y = 0 over x = 0 … 2, new floor at y = −1, with a
// peak-fix entry on the left merged last (so the entries are not in X order).
TerrainRefreshDataHandle CraterRecord() {
  // Entry i sits at x = i / 4, so the loop covers 1.25 to 3.0, and entry 4, added afterwards,
  // extends the record to 1.0. Build comes after the last point.
  auto record = TerrainRefreshDataPool::Take(20, TerrainRefreshData::SourceType::Indent);
  for (int i = 5; i <= 12; ++i) {
    const float x = 0.25f * static_cast<float>(i);
    record->AddControlPoint(i, {x, 0.0f}, {x, -1.0f});
  }
  record->AddControlPoint(4, {1.0f, 0.0f}, {1.0f, -0.5f});
  record->Build();
  return record;
}

TEST(TerrainDeltaGrid, ColumnsOnlyWhereGroundWasRemoved) {
  TerrainRefreshDataPool::Reset();
  std::vector<TerrainDeltaGridGenerator::Column> grid;
  foundation::Bounds box;
  {
    auto record = CraterRecord();
    TerrainDeltaGridGenerator::CalculateDeltaGrid(*record, {0.2f, 0.1f}, {0.25f, 0.25f}, grid, box);
    // The box is the crater's extent grown by half the size passed in: 0.2 wide adds 0.1 on the
    // left, 0.1 high adds 0.05 on top.
    EXPECT_NEAR(box.min.x, 1.0f - 0.1f, 1e-5f);
    EXPECT_NEAR(box.max.y, 0.0f + 0.05f, 1e-5f);
    ASSERT_FALSE(grid.empty());
    for (const auto& [top, bottom] : grid) {
      EXPECT_GT(top.y, bottom.y);
      EXPECT_GE(top.x, 1.0f);
      EXPECT_LE(top.x, 3.0f);
    }
    // The walkers go by X: the left end of the crater (x = 1.0, the merged entry) is reached.
    EXPECT_TRUE(std::any_of(grid.begin(), grid.end(), [](const auto& c) { return c.first.x == 1.0f; }));
    // The earlier call filled grid, so an empty result also shows that the call clears the vector
    // it is given.
    TerrainDeltaGridGenerator::CalculateDeltaGrid(*record, {0.2f, 0.1f}, {0.005f, 0.25f}, grid, box);
    EXPECT_TRUE(grid.empty());
    // A fixed seed keeps anything drawn from engine::Random the same on each run.
    engine::Random::Seed(7);
    const auto points =
        TerrainDeltaGridGenerator::CalculateDeltaGridPoints(*record, {0.0f, 0.0f}, {0.25f, 0.2f}, {0.0f, 0.0f});
    ASSERT_FALSE(points.empty());
    for (const auto& p : points) {
      EXPECT_LE(p.y, 0.0f);
      EXPECT_GE(p.y, -1.0f);
    }
  }
  {
    auto mound = TerrainRefreshDataPool::Take(20, TerrainRefreshData::SourceType::Indent);
    // The new heights lie above the old ones, so ground was added and none removed; both
    // calculations must come back empty.
    for (int i = 5; i <= 8; ++i) mound->AddControlPoint(i, {0.25f * i, 0.0f}, {0.25f * i, 1.0f});
    mound->Build();
    TerrainDeltaGridGenerator::CalculateDeltaGrid(*mound, {0.0f, 0.0f}, {0.25f, 0.25f}, grid, box);
    EXPECT_TRUE(grid.empty());
    EXPECT_TRUE(TerrainDeltaGridGenerator::CalculateDeltaGridPoints(*mound, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.0f})
                    .empty());
  }
}

}  // namespace
}  // namespace quillmoor::terrain
