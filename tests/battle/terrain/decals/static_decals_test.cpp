/*
 * Covers two steps that fit static decals and ground together: placing decal templates at the
 * markers of a terrain, and lifting the ground's samples up to the colliders of such decals. The
 * first test builds markers, collects them and initializes the controller with a colour scheme and
 * depth anchors. The second runs the smoother over a flat spline and compares the samples before
 * and after with the colliders' geometry. The layer the smoother casts against is static state,
 * shared between the tests.
 */
#include "battle/terrain/decals/static_decals_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../terrain_test_support.h"
#include "battle/level/anchors.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/decals/register_decal_components.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/physics/physics.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {
namespace {

using engine::Vector2;

class StaticDecalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    TerrainRefreshDataPool::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterDecalComponents();
    // The layer is static and the mask test leaves it at 32, which gives an empty mask, so it has
    // to be put back before a test that relies on it.
    TerrainDecalsSmoother::SetStaticDecalLayer(TerrainDecalsSmoother::DefaultStaticDecalLayer);
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // The points serve as world coordinates, since the object stays where it was created. Callers
  // may drop the result; the scene keeps the collider.
  std::shared_ptr<engine::GameObject> AddCollider(int layer, std::vector<Vector2> points) {
    auto object = engine::GameObject::Create("Collider");
    object->SetLayer(layer);
    object->AddComponent<engine::PolygonCollider2D>()->SetPoints(points);
    return object;
  }
};

TEST_F(StaticDecalsTest, PlacementsGetTheSchemesTemplateAtTheAnchorsDepthAndUnknownIdsNothing) {
  auto scheme = ColorScheme::FromJson(nlohmann::json::parse(
      R"({"staticDecalInfos": [{"id": "slab", "templateReference": "decals/StaticDecal_RockSlab"}]})"));
  auto terrain = engine::GameObject::Create("Terrain");
  auto controller = terrain->AddComponent<StaticDecalsController>();
  // An empty id, a known one and one the scheme lacks: three placements are collected but one
  // decal is made, under the marker at index 1.
  for (const char* id : {"", "slab", "missing"}) {
    auto marker = engine::GameObject::Create(std::string("Marker ") + id, &terrain->GetTransform());
    marker->GetTransform().SetLocalPosition({5, 2, 0});
    marker->AddComponent<StaticDecalPlacement>()->SetId(id);
  }
  controller->FillPlacements();
  ASSERT_EQ(controller->DecalPlacements().size(), 3u);
  level::AnchorsContainer anchors;
  // The anchor supplies z alone: the marker at (5, 2, 0) yields a decal at (5, 2, -3).
  anchors.Register(level::AnchorType::OverTerrain, -3.0f);

  controller->Initialize(scheme, &anchors);

  ASSERT_EQ(controller->StaticDecals().size(), 1u);
  const auto& decal = controller->StaticDecals().front();
  EXPECT_EQ(decal->GetTransform().GetParent(), &controller->DecalPlacements()[1]->GetTransform());
  EXPECT_EQ(decal->GetTransform().GetPosition(), engine::Vector3(5, 2, -3));
  ASSERT_EQ(decal->SpriteRenderers().size(), 1u);
  EXPECT_EQ(decal->SpriteRenderers()[0]->GetSharedMaterial(), engine::Material::Find("Sprites/Default"));
  for (const auto& placement : controller->DecalPlacements())
    EXPECT_EQ(placement->GetTransform().GetChildCount(), placement->Id() == "slab" ? 1 : 0);
}

TEST_F(StaticDecalsTest, FittingLiftsExactlyTheSamplesUnderStaticDecalCollidersIntoARecordOfSourceOther) {
  auto curve = testing::FlatCurve(30.0f);
  TerrainSpline spline(curve, 0.25f);
  // A slab over x in (8.1, 11.9) with its top at 2.5; a slope over x in (14.1, 17.9) rising from 1 to 2.9;
  // the same slab on another layer, and one farther than the cast above the ground, lift nothing.
  AddCollider(TerrainDecalsSmoother::DefaultStaticDecalLayer,
              {{8.1f, 0.5f}, {11.9f, 0.5f}, {11.9f, 2.5f}, {8.1f, 2.5f}});
  AddCollider(TerrainDecalsSmoother::DefaultStaticDecalLayer,
              {{14.1f, 0.5f}, {17.9f, 0.5f}, {17.9f, 2.9f}, {14.1f, 1.0f}});
  AddCollider(3, {{20.1f, 0.5f}, {22.9f, 0.5f}, {22.9f, 2.5f}, {20.1f, 2.5f}});
  AddCollider(TerrainDecalsSmoother::DefaultStaticDecalLayer, {{24.1f, 501}, {26.9f, 501}, {26.9f, 503}, {24.1f, 503}});
  // A copy, because Smooth moves the spline's own samples.
  const auto before = spline.SplinePoints();

  std::vector<ControlPointData> moved;
  TerrainRefreshData::SourceType source = TerrainRefreshData::SourceType::None;
  int boundsRefreshes = 0;
  TerrainDecalsSmoother smoother(
      spline,
      [&](TerrainRefreshDataHandle record) {
        // The control points are copied inside the callback because the record goes back to the
        // pool; once Smooth has returned, the pool is full again.
        source = record->Source();
        moved = record->ControlPoints();
      },
      [&] { ++boundsRefreshes; });
  smoother.Smooth();

  EXPECT_EQ(source, TerrainRefreshData::SourceType::Other);
  EXPECT_EQ(boundsRefreshes, 1);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);

  const float slope = 0.5f;  // the second collider's top rises 1.9 over 3.8
  // Perpendicular to the direction (1, 0.5) and pointing up: about (-0.447, 0.894).
  const Vector2 slopeNormal = Vector2{-slope, 1.0f} / std::sqrt(1.0f + slope * slope);
  std::vector<int> expected;
  for (int i = 0; i < static_cast<int>(before.size()); ++i) {
    const float x = before[i].Position.x;
    // With samples at multiples of 0.25, the slab covers 8.25 to 11.75 and the slope 14.25 to
    // 17.75, 15 samples each. The collider edges fall between multiples, so no sample is a
    // borderline hit.
    if ((x > 8.1f && x < 11.9f) || (x > 14.1f && x < 17.9f)) expected.push_back(i);
  }
  ASSERT_EQ(moved.size(), expected.size());
  for (std::size_t k = 0; k < moved.size(); ++k) {
    SCOPED_TRACE(expected[k]);
    const ControlPointData& entry = moved[k];
    ASSERT_EQ(entry.Index, expected[k]);  // index order
    const SplinePoint& now = spline.SplinePoints()[entry.Index];
    EXPECT_EQ(entry.OldPosition, before[entry.Index].Position);
    EXPECT_EQ(entry.NewPosition, now.Position);
    // The old x is used because a sample on the slope also moves sideways, so its new x no longer
    // tells which part of the edge it was lifted to.
    const float x = entry.OldPosition.x;
    if (x < 12.0f) {
      EXPECT_NEAR(now.Position.x, x, 1e-4f);
      // 2.5 less the correction of 0.2 puts the sample at 2.3, just under the slab's top.
      EXPECT_NEAR(now.Position.y, 2.5f - TerrainDecalsSmoother::SplinePointNormalCorrection, 1e-4f);
      EXPECT_NEAR(now.Normal.y, 1.0f, 1e-4f);
    } else {
      // 0.2 inside the sloped edge, along its normal.
      const Vector2 onEdge{x, 1.0f + (x - 14.1f) * slope};
      // For x = 16 the edge is at 1 + 1.9 * 0.5 = 1.95; going 0.2 back along the normal gives
      // about (16.089, 1.771).
      const Vector2 expectedPosition = onEdge - slopeNormal * TerrainDecalsSmoother::SplinePointNormalCorrection;
      EXPECT_NEAR(now.Position.x, expectedPosition.x, 1e-3f);
      EXPECT_NEAR(now.Position.y, expectedPosition.y, 1e-3f);
      EXPECT_NEAR(now.Normal.x, slopeNormal.x, 1e-3f);
      EXPECT_NEAR(now.Normal.y, slopeNormal.y, 1e-3f);
    }
  }
  // This also covers the samples below the collider on layer 3 and below the one at 501, which
  // must stay put.
  for (int i = 0; i < static_cast<int>(before.size()); ++i) {
    if (std::find(expected.begin(), expected.end(), i) == expected.end()) {
      EXPECT_EQ(spline.SplinePoints()[i].Position, before[i].Position) << i;
    }
  }
}

TEST_F(StaticDecalsTest, StaticDecalLayerMaskFollowsTheBattlesLayerTable) {
  EXPECT_EQ(TerrainDecalsSmoother::CollisionCastMask(), 1u << TerrainDecalsSmoother::DefaultStaticDecalLayer);
  TerrainDecalsSmoother::SetStaticDecalLayer(31);
  EXPECT_EQ(TerrainDecalsSmoother::CollisionCastMask(), 1u << 31);
  // Layer 32 has no bit in a 32-bit mask, and shifting a 32-bit value by 32 is undefined in C++,
  // so a layer out of range has to give an empty mask instead.
  TerrainDecalsSmoother::SetStaticDecalLayer(32);
  EXPECT_EQ(TerrainDecalsSmoother::CollisionCastMask(), 0u);
}

}  // namespace
}  // namespace quillmoor::terrain
