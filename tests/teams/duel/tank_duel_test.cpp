// The duel scene as the window opens it: two tanks at the ends of the content's ground, the left
// one aiming at the mouse with its dotted preview, shells that damage, push and kill.

#include "teams/duel/tank_duel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "support/duel_scene.h"
#include "support/frame_capture.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

std::string State(const TankController& tank) { return tank.TypedFlow()->CurrentStateAlias(); }

TEST(TankDuelSceneTest, TwoTanksStandOnTheGroundFacingEachOtherAndTheLeftOneAims) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  ASSERT_NE(duel.Tank(0), nullptr);
  ASSERT_NE(duel.Tank(1), nullptr);
  ASSERT_TRUE(duel.Manager()->IsInitialized());
  const engine::Vector3 left = scene.Position(0), right = scene.Position(1);
  EXPECT_LT(left.x + 10.0f, right.x);
  for (const engine::Vector3& seat : {left, right}) EXPECT_NEAR(seat.y, scene.Surface(seat.x), 0.1f);
  EXPECT_EQ(duel.Tank(0)->CurrentSkin()->Direction(), VehicleDirection::Right);
  EXPECT_EQ(duel.Tank(1)->CurrentSkin()->Direction(), VehicleDirection::Left);
  EXPECT_EQ(duel.ActingIndex(), 0);

  // The mouse over the right tank: the left tank's preview shows and its aim points right and up;
  // the right tank shows none.
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 centre = camera->GetTransform().GetPosition();
  const float size = camera->GetOrthographicSize();
  engine::Input::InjectMouseMove({(right.x - centre.x) / (size * 1280.0f / 720.0f) * 640.0f + 640.0f,
                                  (right.y - centre.y) / size * 360.0f + 360.0f});
  engine::FrameLoop::StepFrames(60);
  EXPECT_GT(duel.Tank(0)->AimVector().x, 0.0f);
  EXPECT_GT(duel.Tank(0)->AimVector().y, 0.0f);
  auto preview = scene.Preview(0);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->TrajectoryAnchor(), nullptr);
  EXPECT_TRUE(preview->TrajectoryAnchor()->IsActiveSelf());
  EXPECT_GT(preview->AlphaMultiplier(), 0.9f);
  const engine::Vector3 firstDot = preview->Dots().front()->GetTransform().GetPosition();
  EXPECT_GT(firstDot.y, left.y) << "the dots start above the gun";
  EXPECT_FALSE(scene.Preview(1)->TrajectoryAnchor()->IsActiveSelf());
}

TEST(TankDuelSceneTest, AShellFromTheLeftTankDamagesPushesAndLandsTheRightOneThenTheTurnPasses) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  ASSERT_TRUE(scene.FireAtOther());
  EXPECT_FALSE(scene.FireAtOther()) << "one shot at a time";
  ASSERT_TRUE(scene.StepUntilLanded());
  EXPECT_EQ(duel.CompletedShots(), 1);
  TankController& right = *duel.Tank(1);
  const int full = duel.health;
  EXPECT_LT(right.CurrentHealthPoints(), full);
  ASSERT_GT(right.CurrentHealthPoints(), 0) << "the scene's tanks outlive one shell";
  EXPECT_EQ(duel.Tank(0)->CurrentHealthPoints(), full);
  EXPECT_EQ(right.pushController->LastPushEnd(), PushEnd::Landed);
  EXPECT_EQ(State(right), "idle_state");
  const engine::Vector3 seat = scene.Position(1);
  EXPECT_NEAR(seat.y, scene.Surface(seat.x), 0.1f);
  EXPECT_EQ(duel.ActingIndex(), 1);
}

TEST(TankDuelSceneTest, TheRightTankFiresBackAndItsShellReachesAndDamagesTheLeftOne) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_EQ(duel.ActingIndex(), 1);
  const int full = duel.health;
  const int rightBefore = duel.Tank(1)->CurrentHealthPoints();
  const engine::Vector3 start = duel.Tank(1)->AimStartPoint();
  // At the left tank's gun: an arc onto its seat would clip the rock slab in front of it.
  const engine::Vector3 gun = duel.Tank(0)->AimStartPoint();
  ASSERT_TRUE(duel.FireAt({gun.x, gun.y}));
  EXPECT_LT(duel.Tank(1)->AimVector().x, 0.0f) << "the right tank aims left";
  // The shell leaves the gun: it is still flying a few frames later, well away from its start.
  engine::FrameLoop::StepFrames(10);
  ASSERT_TRUE(duel.IsShotInFlight()) << "the shell burst at the gun";
  ASSERT_FALSE(duel.Manager()->ActiveWeapons().empty());
  const engine::Vector3 flying = duel.Manager()->ActiveWeapons()[0]->GetTransform().GetPosition();
  EXPECT_LT(flying.x, start.x - 1.0f);
  ASSERT_TRUE(scene.StepUntilLanded());
  EXPECT_EQ(duel.CompletedShots(), 2);
  TankController& left = *duel.Tank(0);
  EXPECT_LT(left.CurrentHealthPoints(), full);
  EXPECT_GT(left.CurrentHealthPoints(), 0);
  EXPECT_EQ(duel.Tank(1)->CurrentHealthPoints(), rightBefore) << "the shooter is not hit by its own shell";
  EXPECT_EQ(left.pushController->LastPushEnd(), PushEnd::Landed);
  EXPECT_EQ(duel.ActingIndex(), 0);
}

TEST(TankDuelSceneTest, AShellThatEmptiesTheRightTankKillsItAndTheTurnStaysWithTheSurvivor) {
  DuelScene scene([](TankDuel& duel) { duel.health = 5; });
  TankDuel& duel = scene.Duel();
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  TankController& right = *duel.Tank(1);
  EXPECT_EQ(right.CurrentHealthPoints(), 0);
  EXPECT_TRUE(right.IsDead());
  EXPECT_EQ(State(right), "death_state");
  EXPECT_FALSE(duel.Tank(0)->IsDead());
  EXPECT_EQ(duel.ActingIndex(), 0);
  EXPECT_FALSE(scene.Preview(1)->TrajectoryAnchor()->IsActiveSelf());
}

// Holding a drive key drives the acting tank on its fuel: it moves, spends fuel, cannot fire while it
// drives, brakes to idle when the key is let go, and stops by itself once the tank is empty.
TEST(TankDuelSceneTest, AHeldDriveKeyDrivesTheActingTankOnItsFuelAndItFiresOnlyStanding) {
  DuelScene scene([](TankDuel& duel) { duel.fuel = 0.5f; });
  TankDuel& duel = scene.Duel();
  TankController& left = *duel.Tank(0);
  const float startX = scene.Position(0).x;
  const float fullFuel = left.CurrentFuelAmount();

  engine::Input::InjectKeyDown(engine::KeyCode::Right);
  engine::FrameLoop::StepFrames(20);
  EXPECT_EQ(State(left), "move_state");
  EXPECT_GT(scene.Position(0).x, startX);
  EXPECT_LT(left.CurrentFuelAmount(), fullFuel);
  EXPECT_FALSE(scene.FireAtOther()) << "a driving tank does not fire";

  engine::Input::InjectKeyUp(engine::KeyCode::Right);
  engine::FrameLoop::StepFrames(90);
  EXPECT_EQ(State(left), "idle_state");
  const float stoppedX = scene.Position(0).x;
  engine::FrameLoop::StepFrames(10);
  EXPECT_EQ(scene.Position(0).x, stoppedX);
  EXPECT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());

  // The right tank's turn: it drives left until its tank is empty, then stands, key still held.
  ASSERT_EQ(duel.ActingIndex(), 1);
  TankController& right = *duel.Tank(1);
  engine::Input::InjectKeyDown(engine::KeyCode::A);
  for (int i = 0; i < 1200 && right.CurrentFuelAmount() > 0.0f; ++i) engine::FrameLoop::StepFrames(1);
  EXPECT_LE(right.CurrentFuelAmount(), 0.0f);
  engine::FrameLoop::StepFrames(90);
  EXPECT_EQ(State(right), "idle_state");
  engine::Input::InjectKeyUp(engine::KeyCode::A);
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(State(right), "idle_state");
}

// The duel as the window shows it: both tanks with the left one's dotted preview, then its shell
// in flight (needs OpenGL: the CTest entry "TankDuelPixelTest.UnderXvfb" runs it under a virtual
// X server).
TEST(TankDuelPixelTest, ShowsBothTanksTheAimPreviewAndAShellInFlight) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    DuelScene scene;
    TankDuel& duel = scene.Duel();
    const engine::Vector3 left = scene.Position(0), right = scene.Position(1);
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().SetPosition({0.5f * (left.x + right.x), 0.5f * (left.y + right.y) + 4.0f, -10.0f});
    camera->SetOrthographicSize(0.5f * (right.x - left.x) * 720.0f / 1280.0f + 4.0f);
    // Aim through the value the mouse would give, then let the preview fade in.
    duel.Tank(0)->SetAim(duel.AimAt({right.x, right.y}));
    engine::FrameLoop::StepFrames(30);

    constexpr int kWidth = 640, kHeight = 360;
    const engine::Vector3 centre = camera->GetTransform().GetPosition();
    const float size = camera->GetOrthographicSize();
    const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
    auto shot = [&](const char* file) { return frames.Shot(file); };
    auto pixel = [&](const engine::Image& image, engine::Vector2 world) { return frames.Pixel(image, world); };
    auto isSky = [&](engine::Color32 c) { return frames.IsSky(c); };
    // Something other than sky within a box above a world point.
    auto drawnNear = [&](const engine::Image& image, engine::Vector2 at, float reach) {
      for (float dx = -reach; dx <= reach; dx += 0.1f)
        for (float dy = 0.0f; dy <= reach; dy += 0.1f)
          if (!isSky(pixel(image, {at.x + dx, at.y + dy}))) return true;
      return false;
    };

    auto aiming = shot("tank_duel_aiming.png");
    ASSERT_TRUE(aiming.has_value());
    for (const engine::Vector3& seat : {left, right})
      EXPECT_TRUE(drawnNear(*aiming, {seat.x, seat.y + 0.6f}, 0.4f)) << "no tank drawn at x " << seat.x;
    auto preview = scene.Preview(0);
    int drawnDots = 0;
    for (const auto& dot : preview->Dots()) {
      if (!dot->GetGameObject().IsActiveInHierarchy()) continue;
      const engine::Vector3 p = dot->GetTransform().GetPosition();
      if (p.y < scene.Surface(p.x) + 1.0f || std::abs(p.y - centre.y) > size - 0.5f) continue;
      EXPECT_FALSE(isSky(pixel(*aiming, {p.x, p.y}))) << "no dot drawn at " << p.x << ", " << p.y;
      ++drawnDots;
    }
    EXPECT_GT(drawnDots, 0) << "no dot of the preview in the sky";

    ASSERT_TRUE(duel.FireAt({right.x, right.y}));
    engine::Vector3 inFlight;
    bool inView = false;
    for (int i = 0; i < 900 && !inView && duel.IsShotInFlight(); ++i) {
      engine::FrameLoop::StepFrames(1);
      if (duel.Manager()->ActiveWeapons().empty()) continue;
      inFlight = duel.Manager()->ActiveWeapons()[0]->GetTransform().GetPosition();
      inView = std::abs(inFlight.x - 0.5f * (left.x + right.x)) < 0.25f * (right.x - left.x) &&
               inFlight.y < centre.y + size - 1.0f && inFlight.y > scene.Surface(inFlight.x) + 2.0f;
    }
    ASSERT_TRUE(inView) << "the shell never came into view";
    auto flying = shot("tank_duel_in_flight.png");
    ASSERT_TRUE(flying.has_value());
    EXPECT_FALSE(isSky(pixel(*flying, {inFlight.x, inFlight.y}))) << "no shell drawn in flight";
    EXPECT_TRUE(isSky(pixel(*flying, {inFlight.x, inFlight.y + 2.0f})));
    ASSERT_TRUE(scene.StepUntilLanded());
  }
  engine::Texture::ClearCache();
  context.reset();
}

// A point on the ground just past the rock slab, from the left tank: the arc the aim and the
// preview give clears the slab, so the shell comes down at the point instead of on the slab's side.
TEST(TankDuelSceneTest, AShotAimedPastTheRockSlabLandsPastIt) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  std::vector<engine::Collider2D*> slabs;
  engine::PhysicsWorld::OverlapArea({-500, -500}, {500, 500}, engine::ContactFilter2D::Layers(1u << 10), slabs);
  ASSERT_FALSE(slabs.empty()) << "the scene's ground has its rock slab";
  const engine::Bounds2D slab = slabs.front()->GetBounds();
  ASSERT_LT(scene.Position(0).x, slab.GetMin().x);
  std::optional<engine::Vector2> landed;
  duel.Ground()->GetTerrainEvents().SubscribeOnExplosionCreated([&](terrain::Explosion& explosion) {
    if (!landed) landed = explosion.GetTransform().GetPosition().XY();
  });
  for (const float past : {4.0f, 8.0f, 14.0f}) {
    landed.reset();
    const float x = slab.GetMax().x + past;
    ASSERT_EQ(duel.ActingIndex(), 0);
    ASSERT_TRUE(duel.FireAt({x, scene.Surface(x)}));
    ASSERT_TRUE(scene.StepUntilLanded());
    ASSERT_TRUE(landed.has_value());
    EXPECT_NEAR(landed->x, x, 2.0f) << past << " past the slab";
    // The right tank's turn: a shot far behind itself hands the turn back.
    const engine::Vector3 right = scene.Position(1);
    ASSERT_TRUE(duel.FireAt({right.x + 15.0f, scene.Surface(right.x + 15.0f)}));
    ASSERT_TRUE(scene.StepUntilLanded());
  }
}

// The preview asks for the aim every frame; the answer is kept only while nothing it depends on
// changed: a wall raised between the tanks gives the same point another arc at once.
TEST(TankDuelSceneTest, TheAimIsSolvedAgainWhenTheGroundChanges) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  // A point in the air 20 units ahead, which the solver reaches over the open ground.
  const float x = scene.Position(0).x + 20.0f;
  const engine::Vector2 target{x, scene.Surface(x) + 6.0f};
  const engine::Vector2 before = duel.AimAt(target);
  EXPECT_EQ(duel.AimAt(target), before);
  terrain::TerrainSpline& spline = *duel.Ground()->Terrain()->Spline();
  const int column = spline.GetPointIndicesFromPositionX(x - 8.0f).first;
  spline.SplinePoints()[static_cast<std::size_t>(column)].Position.y += 12.0f;
  spline.Refresh({column});
  const engine::Vector2 over = duel.AimAt(target);
  EXPECT_GT(over.y / over.x, before.y / before.x + 0.05f) << "a steeper arc over the wall";
}

}  // namespace
}  // namespace quillmoor::vehicles
