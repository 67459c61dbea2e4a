#include "battle/terrain/controller/battle_ground.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/terrain/decals/decal_controller.h"
#include "battle/terrain/decals/static_decals_controller.h"
#include "controller_test_support.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/scene/scene_manager.h"
#include "framework/assets/guid_mapper.h"
#include "support/frame_capture.h"
#include "support/log_capture.h"

namespace quillmoor::terrain {
namespace {

BattleGround& LoadBattleGround() {
  testing::ResetWorld();
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::SceneManager::LoadScene("battle_ground", engine::LoadSceneMode::Single);
  engine::FrameLoop::StepFrames(2);
  auto object = engine::GameObject::Find("Battle Ground");
  if (!object || !object->GetComponent<BattleGround>()) throw std::runtime_error("no battle ground in the scene");
  return *object->GetComponent<BattleGround>();
}

TEST(BattleGroundSceneTest, AClickOnTheGroundCutsACraterThroughTheHub) {
  BattleGround& ground = LoadBattleGround();
  ASSERT_NE(ground.Terrain(), nullptr);
  ASSERT_TRUE(ground.Terrain()->IsInitialized());
  int refreshed = 0;
  const int token = ground.GetTerrainEvents().SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) { ++refreshed; });

  // Click where the camera shows the ground's surface at x = 10.
  const float surface = ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(10.0f).y;
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  engine::Input::SetScreenSize(1280, 720);
  const int width = engine::Input::GetScreenWidth(), height = engine::Input::GetScreenHeight();
  const engine::Vector2 screen = camera->WorldToScreenPoint({10.0f, surface, 0.0f}, width, height);
  engine::Input::InjectMouseButtonDown(engine::MouseButton::Left, screen);
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectMouseButtonUp(engine::MouseButton::Left, screen);
  engine::FrameLoop::StepFrames(1);

  EXPECT_EQ(refreshed, 1);
  EXPECT_NEAR(ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(10.0f).y, surface - ground.craterRadius,
              0.2f);
  // The crater's scorch mark lies where the click was.
  ASSERT_NE(ground.Terrain()->decalController, nullptr);
  const auto& decals = ground.Terrain()->decalController->ActiveDecals();
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_NEAR(decals[0]->GetTransform().GetPosition().x, 10.0f, 0.2f);
  EXPECT_NEAR(decals[0]->GetTransform().GetPosition().y, surface, 0.2f);
  ground.GetTerrainEvents().UnsubscribeOnTerrainRefreshed(token);

  // Closing the scene with the decal still on the ground takes it down quietly.
  ::quillmoor::testing::LogCapture log;
  engine::SceneManager::Reset();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(BattleGroundSceneTest, GroundRisesUnderEachTerrainsStaticDecalsAndCratersLeaveTheSchemesDecal) {
  struct Case {
    const char* terrain;
    const char* scheme;
    const char* decal;  // the crater decal's template after the scheme's override
  };
  for (const Case c : {Case{"rolling_hills", "terrain/colour_schemes/green_meadow.json", "Decal_Default"},
                       Case{"twin_peaks", "terrain/colour_schemes/winter_snow.json", "Decal_Ice"}}) {
    SCOPED_TRACE(c.terrain);
    testing::ResetWorld();
    auto object = engine::GameObject::Create("Battle Ground");
    auto ground = object->AddComponent<BattleGround>();
    ground->terrainId = c.terrain;
    ground->colorScheme = c.scheme;
    std::vector<ControlPointData> lifted;
    TerrainRefreshData::SourceType source = TerrainRefreshData::SourceType::None;
    int refreshes = 0;
    const int refreshToken = ground->GetTerrainEvents().SubscribeOnTerrainRefreshed([&](TerrainRefreshData& record) {
      ++refreshes;
      source = record.Source();
      lifted = record.ControlPoints();
    });
    ground->Build();
    ASSERT_NE(ground->Terrain(), nullptr);
    TerrainController& terrain = *ground->Terrain();
    ASSERT_NE(terrain.staticDecalsController, nullptr);
    const auto& slabs = terrain.staticDecalsController->StaticDecals();
    ASSERT_FALSE(slabs.empty());
    std::vector<engine::Bounds2D> boxes;
    for (const auto& slab : slabs) {
      auto collider = slab->GetGameObject().GetComponentInChildren<engine::Collider2D>(true);
      ASSERT_NE(collider, nullptr);
      boxes.push_back(collider->GetBounds());
    }

    // One refresh, not a crater's, moving up exactly the samples under a slab to just inside its top.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(source, TerrainRefreshData::SourceType::Other);
    auto boxAt = [&](float x, float margin) -> const engine::Bounds2D* {
      for (const auto& box : boxes)
        if (x > box.GetMin().x + margin && x < box.GetMax().x - margin) return &box;
      return nullptr;
    };
    std::set<int> moved;
    for (const ControlPointData& point : lifted) {
      SCOPED_TRACE(point.Index);
      moved.insert(point.Index);
      const engine::Bounds2D* box = boxAt(point.OldPosition.x, -0.01f);
      ASSERT_NE(box, nullptr) << "a sample outside every slab moved";
      EXPECT_GT(point.NewPosition.y, point.OldPosition.y);
      EXPECT_NEAR(point.NewPosition.y, box->GetMax().y - TerrainDecalsSmoother::SplinePointNormalCorrection, 1e-3f);
    }
    const auto& samples = terrain.Spline()->SplinePoints();
    for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
      if (boxAt(samples[static_cast<std::size_t>(i)].Position.x, 0.01f) != nullptr) {
        EXPECT_TRUE(moved.contains(i)) << i;
      }
    }
    // The ground's colliders followed: a ray from above the slab, blind to the slab's own layer,
    // lands on the lifted ground.
    const engine::Bounds2D& first = boxes.front();
    const auto hit =
        engine::PhysicsWorld::Raycast({first.center.x, first.GetMax().y + 10.0f}, {0.0f, -1.0f}, 50.0f,
                                      engine::ContactFilter2D::Layers(~TerrainDecalsSmoother::CollisionCastMask()));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, first.GetMax().y - TerrainDecalsSmoother::SplinePointNormalCorrection, 0.05f);

    // A crater leaves one decal, from the scheme's template, where it was.
    std::vector<std::string> requested;
    const int decalToken = ground->GetTerrainEvents().SubscribeOnDecalCreated(
        [&](const DecalData& data) { requested.push_back(data.DecalTemplate()->GetGameObject().GetName()); });
    const float surface = terrain.Spline()->GetPositionOnSplineFromPositionX(10.0f).y;
    ground->ExplodeAt({10.0f, surface});
    EXPECT_EQ(requested, std::vector<std::string>{c.decal});
    ASSERT_EQ(terrain.decalController->ActiveDecals().size(), 1u);
    EXPECT_EQ(terrain.decalController->ActiveDecals()[0]->GetTransform().GetPosition(),
              (engine::Vector3{10.0f, surface, 0.0f}));

    ground->GetTerrainEvents().UnsubscribeOnDecalCreated(decalToken);
    ground->GetTerrainEvents().UnsubscribeOnTerrainRefreshed(refreshToken);
    engine::SceneManager::Reset();
  }
}

// The battle ground as the window shows it, before and after a crater (needs OpenGL: the CTest
// entry "BattleGroundPixelTest.UnderXvfb" runs it under a virtual X server).
TEST(BattleGroundPixelTest, ACraterOpensTheDrawnGroundToTheSky) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  BattleGround& ground = LoadBattleGround();
  ASSERT_NE(ground.Terrain(), nullptr);
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  // On the clear sky colour alone: the scenery behind would read as ground.
  ASSERT_NE(ground.Background(), nullptr);
  ground.Background()->SetActive(false);

  const float surface = ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(0.0f).y;
  // Close on the blast, so that its rim spans several pixels.
  camera->GetTransform().SetPosition({0.0f, surface, -10.0f});
  camera->SetOrthographicSize(3.5f * ground.craterRadius);
  constexpr int kWidth = 320, kHeight = 180;
  const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
  auto shot = [&](const char* file) { return frames.Shot(file); };
  auto pixel = [&](const engine::Image& image, engine::Vector2 world) { return frames.Pixel(image, world); };
  auto isSky = [&](engine::Color32 c) { return frames.IsSky(c); };

  const engine::Vector2 insideCrater{0.0f, surface - 0.6f * ground.craterRadius};
  const engine::Vector2 deepGround{0.0f, surface - 3.0f * ground.craterRadius};
  // Just under the surface line: inside the grass or snow strip (thicker than this in every scheme).
  const engine::Vector2 stripOverCrater{0.0f, surface - 0.25f};
  const float farX = 6.0f * ground.craterRadius;
  const engine::Vector2 stripFarAway{farX, ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(farX).y - 0.25f};
  auto before = shot("battle_ground_before.png");
  ASSERT_TRUE(before.has_value());
  EXPECT_FALSE(isSky(pixel(*before, insideCrater))) << "the ground is not drawn";
  EXPECT_FALSE(isSky(pixel(*before, stripOverCrater))) << "the strip is not drawn";
  EXPECT_TRUE(isSky(pixel(*before, {0.0f, surface + 6.0f})));

  ground.ExplodeAt({0.0f, surface});
  engine::FrameLoop::StepFrames(1);
  auto after = shot("battle_ground_crater.png");
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(isSky(pixel(*after, insideCrater))) << "no crater where the explosion was";
  EXPECT_FALSE(isSky(pixel(*after, deepGround)));


  // The same crater without its decal: where the decal lies the two pictures differ.
  ASSERT_EQ(ground.Terrain()->decalController->ActiveDecals().size(), 1u);
  ground.Terrain()->decalController->DestroyAllDecals();
  engine::FrameLoop::StepFrames(1);
  auto bare = shot("battle_ground_crater_without_decal.png");
  ASSERT_TRUE(bare.has_value());
  auto differ = [](engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40;
  };
  // The scorched rim lines the bowl below the blast; the bowl itself stays open at the blast.
  const engine::Vector2 rim{0.0f, surface - 1.12f * ground.craterRadius};
  EXPECT_TRUE(differ(pixel(*after, rim), pixel(*bare, rim))) << "the decal is not drawn";
  EXPECT_FALSE(isSky(pixel(*after, rim)));
  EXPECT_TRUE(isSky(pixel(*after, {0.0f, surface}))) << "the decal covers the bowl";
  EXPECT_EQ(pixel(*after, deepGround), pixel(*bare, deepGround)) << "the decal reaches beyond its size";
  // Without the decal over it: the strip is broken at the crater (it followed the ground down)
  // and stays as it was elsewhere.
  EXPECT_TRUE(isSky(pixel(*bare, stripOverCrater))) << "the surface strip runs on over the crater";
  EXPECT_EQ(pixel(*bare, stripFarAway), pixel(*before, stripFarAway));

  engine::SceneManager::Reset();
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::terrain
