// The duel scene as the window opens it: two tanks at the ends of the content's ground, the left
// one aiming at the mouse with its dotted preview, shells that damage, push and kill.

#include "teams/duel/tank_duel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "support/duel_scene.h"
#include "teams/duel/duel_ai.h"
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
  engine::Input::InjectMouseMove(camera->WorldToScreenPoint(right, 1280, 720));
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

// The duel's shots take the duel's own weapon settings, with or without the game's settings
// service: so does the aim preview, which otherwise started from the template's zero speed.
TEST(TankDuelSceneTest, TheAimPreviewFollowsTheDuelsShotSettingsWithoutTheGamesService) {
  std::vector<std::string> warnings;
  const int sink = engine::AddLogSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  {
    DuelScene scene;
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    engine::Input::InjectMouseMove(camera->WorldToScreenPoint(scene.Position(1), 1280, 720));
    engine::FrameLoop::StepFrames(60);
    auto preview = scene.Preview(0);
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->Dots().size(), 2u);
    float reach = 0.0f;
    const engine::Vector3 first = preview->Dots().front()->GetTransform().GetPosition();
    for (const auto& dot : preview->Dots())
      if (dot->GetGameObject().IsActiveSelf()) reach = std::max(reach, dot->GetTransform().GetPosition().x - first.x);
    EXPECT_GT(reach, 5.0f) << "the dots run out along the arc towards the right tank";
  }
  engine::RemoveLogSink(sink);
  for (const std::string& warning : warnings)
    EXPECT_EQ(warning.find("aim preview"), std::string::npos) << warning;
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

// A tank pushed hard towards the level's edge stops at the battle's motion bounds and lands on the
// ground there, inside the play area (not at the level's edge, off the ground).
TEST(TankDuelSceneTest, APushedTankLandsInsideTheMotionBounds) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  const auto* holder = duel.Ground()->Terrain()->BoundsHolder();
  ASSERT_NE(holder, nullptr);
  const foundation::Bounds motion = holder->MotionBounds();
  ASSERT_LT(motion.max.x, holder->LevelBounds().max.x) << "the play area is narrower than the level";
  TankController& right = *duel.Tank(1);
  VehiclePushController& push = *right.pushController.Get();
  EXPECT_FLOAT_EQ(push.LeftBoundPositionX(), motion.min.x);
  EXPECT_FLOAT_EQ(push.RightBoundPositionX(), motion.max.x);

  const engine::Vector3 seat = scene.Position(1);
  push.ApplyConfiguration(40.0f, {seat.x - 1.0f, seat.y});  // hit on its left: thrown right
  bool done = false;
  push.Push([&] { done = true; });
  for (int i = 0; i < 900 && !done; ++i) engine::FrameLoop::StepFrames(1);
  ASSERT_TRUE(done);
  EXPECT_EQ(push.LastPushEnd(), PushEnd::Landed);
  const engine::Vector3 landed = scene.Position(1);
  EXPECT_GT(landed.x, seat.x);
  // At most one physics step past the bound, well short of the level's edge.
  EXPECT_LE(landed.x, motion.max.x + 0.5f * (holder->LevelBounds().max.x - motion.max.x));
}

// With every weapon cooling the soonest-ready one stays selected, but no shot goes out and its
// countdown is not skipped.
TEST(TankDuelSceneTest, AWeaponOnCooldownNeverFires) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  TankController& left = *duel.Tank(0);
  BaseWeaponsInventory& inventory = *left.WeaponsInventory();
  ASSERT_FALSE(inventory.CurrentCommonWeapons().empty());
  for (const auto& weapon : inventory.CurrentCommonWeapons()) {
    if (!weapon->CooldownController()) weapon->EnableCooldown();
    weapon->CooldownController()->CurrentCooldown = 2;
  }
  ASSERT_NE(inventory.SelectedInventoryWeapon(), nullptr);
  EXPECT_FALSE(left.CanFireSelectedWeapon());
  EXPECT_FALSE(scene.FireAtOther());
  EXPECT_FALSE(duel.IsShotInFlight());
  EXPECT_TRUE(duel.Manager()->ActiveWeapons().empty());
  EXPECT_EQ(duel.CompletedShots(), 0);
  EXPECT_EQ(duel.ActingIndex(), 0);
  EXPECT_EQ(inventory.SelectedInventoryWeapon()->CurrentCooldown(), 2);

  // Once ready, it fires.
  for (const auto& weapon : inventory.CurrentCommonWeapons()) weapon->CooldownController()->CurrentCooldown = 0;
  EXPECT_TRUE(scene.FireAtOther());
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
  // The ground's props re-seat on ground refreshes, which may move the tank by a rounding error.
  EXPECT_NEAR(scene.Position(0).x, stoppedX, 1e-3f);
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
    // On the clear sky colour alone: the scenery behind would read as drawn things.
    ASSERT_NE(duel.Ground()->Background(), nullptr);
    duel.Ground()->Background()->SetActive(false);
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

// The gun bone points along the tank's aim, whichever way the tank faces, standing or shooting.
TEST(TankDuelSceneTest, GunBoneFollowsTheAim) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  for (int tank = 0; tank < 2; ++tank) {
    auto skeleton = duel.Tank(tank)->GetComponentInChildren<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    const float gunLength = skeleton->FindBone("muzzle")->position.x;
    for (const engine::Vector2 aim : {engine::Vector2{1.0f, 1.0f}, engine::Vector2{-1.0f, 0.4f},
                                      engine::Vector2{0.2f, 1.0f}, engine::Vector2{-3.0f, 0.0f}}) {
      for (const bool shooting : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "tank " << tank << " aim " << aim.x << ", " << aim.y << (shooting ? " shooting" : ""));
        duel.Tank(tank)->SetAimVector(aim);
        if (shooting) {
          skeleton->SetAnimation(0, "shoot", false);
          skeleton->Advance(0.15f);  // the recoil pulls the gun back along itself
        }
        const engine::Vector2 unit = aim / aim.Magnitude();
        const engine::Vector2 drawn = *skeleton->GetBoneWorldDirection("gun");
        EXPECT_NEAR(drawn.x, unit.x, 1e-3f);
        EXPECT_NEAR(drawn.y, unit.y, 1e-3f);
        const engine::Vector3 gun = *skeleton->GetBoneWorldPosition("gun");
        const engine::Vector3 muzzle = *skeleton->GetBoneWorldPosition("muzzle");
        EXPECT_NEAR(muzzle.x - gun.x, unit.x * gunLength, 1e-3f);
        EXPECT_NEAR(muzzle.y - gun.y, unit.y * gunLength, 1e-3f);
      }
    }
  }
}

// Each tank is drawn with its art (every opaque texel of its parts shows on screen) and in its
// own team's colour: blue on the left, orange on the right (needs OpenGL, see above).
TEST(TankDuelPixelTest, EachTankShowsItsArtInItsTeamColour) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    DuelScene scene;
    TankDuel& duel = scene.Duel();
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    constexpr int kWidth = 640, kHeight = 360;
    auto blue = [](engine::Color32 c) { return c.b > c.r + 60 && c.b > c.g + 20; };
    auto orange = [](engine::Color32 c) { return c.r > c.b + 80 && c.r > c.g + 40; };
    for (int tank = 0; tank < 2; ++tank) {
      SCOPED_TRACE(tank == 0 ? "left tank" : "right tank");
      auto skeleton = duel.Tank(tank)->GetComponentInChildren<engine::SkeletonAnimation>();
      auto renderer = duel.Tank(tank)->GetComponentInChildren<engine::SkeletonRenderer>();
      ASSERT_NE(renderer, nullptr);
      const engine::Vector3 seat = scene.Position(tank);
      camera->GetTransform().SetPosition({seat.x, seat.y + 1.0f, -10.0f});
      camera->SetOrthographicSize(2.5f);
      camera->SetAspect(0.0f);  // the whole capture, not the ground's letterboxed frame
      const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
      auto with = frames.Shot(tank == 0 ? "tank_left_art.png" : "tank_right_art.png");
      skeleton->GetGameObject().SetActive(false);
      auto without = frames.Shot(tank == 0 ? "tank_left_none.png" : "tank_right_none.png");
      skeleton->GetGameObject().SetActive(true);
      ASSERT_TRUE(with && without);

      // The art's opaque texels, found through the quads the renderer draws.
      engine::DrawList list;
      renderer->CollectDraws(list);
      ASSERT_EQ(list.items.size(), 4u);
      int art = 0, covered = 0, own = 0, other = 0;
      for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
          const engine::Vector3 world = camera->ScreenToWorldPoint({px + 0.5f, kHeight - (py + 0.5f)}, kWidth, kHeight);
          const float wx = world.x, wy = world.y;
          bool opaque = false;
          for (const engine::DrawItem& item : list.items) {
            const engine::Vertex& bl = list.vertices[list.indices[item.first_index]];
            const engine::Vertex& br = list.vertices[list.indices[item.first_index + 1]];
            const engine::Vertex& tl = list.vertices[list.indices[item.first_index + 5]];
            const float ux = br.x - bl.x, uy = br.y - bl.y, vx = tl.x - bl.x, vy = tl.y - bl.y;
            const float det = ux * vy - uy * vx;
            const float dx = wx - bl.x, dy = wy - bl.y;
            const float u = (dx * vy - dy * vx) / det, v = (ux * dy - uy * dx) / det;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            const engine::Image& image = item.texture->GetImage();
            if (image.GetPixel(static_cast<int>(u * image.width), static_cast<int>((1 - v) * image.height)).a > 160) {
              opaque = true;
              break;
            }
          }
          if (!opaque) continue;
          ++art;
          const engine::Color32 a = with->GetPixel(px, py), b = without->GetPixel(px, py);
          if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) ++covered;
          if (tank == 0 ? blue(a) : orange(a)) ++own;
          if (tank == 0 ? orange(a) : blue(a)) ++other;
        }
      }
      EXPECT_GT(art, 3000) << "the art is too small to judge";
      EXPECT_GE(covered, art * 9 / 10) << covered << " of " << art << " art pixels drawn";
      EXPECT_GT(own, art / 20) << "too little of the team's colour: " << own << " of " << art;
      EXPECT_LT(other, own / 10) << "the other team's colour: " << other;
    }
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

// The computer's side is the one on the duel's object: none once it is destroyed, and a new one
// once one is added, while the duel plays on.
TEST(TankDuelSceneTest, TheComputerSideIsTheOneOnTheDuelsObjectWhileItIsThere) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  DuelAi* first = duel.GetGameObject().GetComponent<DuelAi>().get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(duel.Ai(), first);
  engine::FrameLoop::StepFrames(2);
  engine::DestroyImmediate(*first);
  EXPECT_EQ(duel.Ai(), nullptr);
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(duel.Ai(), nullptr);
  auto next = duel.GetGameObject().AddComponent<DuelAi>();
  EXPECT_EQ(duel.Ai(), next.get());
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(duel.Ai(), next.get());
}

}  // namespace
}  // namespace quillmoor::vehicles

namespace quillmoor::vehicles {
namespace {

// Tab walks through every weapon of the duel, past the ninth; each one fired at the other tank
// flies, lands and ends its shot, and the turn passes.
TEST(TankDuelWeaponsTest, EveryWeaponIsChosenByTabAndEndsItsShot) {
  ::quillmoor::testing::DuelScene scene([](TankDuel& duel) { duel.health = 100000; });
  TankDuel& duel = scene.Duel();
  const auto available = duel.Tank(0)->WeaponsInventory()->CurrentAvailableWeapons();
  ASSERT_GE(available.size(), 15u);
  for (std::size_t k = 0; k < available.size(); ++k) {
    TankController* acting = duel.ActingTank();
    ASSERT_NE(acting, nullptr);
    duel.SelectWeapon(0);
    for (std::size_t i = 0; i < k; ++i) duel.SelectNextWeapon();
    const auto& selected = acting->WeaponsInventory()->SelectedWeaponTemplate();
    ASSERT_NE(selected, nullptr);
    SCOPED_TRACE(selected->ExternalSettingsId());
    EXPECT_EQ(acting->WeaponsInventory()->SelectedInventoryWeapon()->ConfigId(), available[k]->ConfigId());
    const int before = duel.CompletedShots();
    // A tank pushed by the last blast lands before it can fire.
    for (int i = 0; i < 600 && !duel.IsActingTankReady(); ++i) engine::FrameLoop::StepFrames(1);
    ASSERT_TRUE(scene.FireAtOther());
    // The shell plays its tank's shoot animation a moment after it leaves.
    const auto skeleton = acting->GetGameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    ASSERT_NE(skeleton, nullptr);
    bool recoiled = false;
    for (int i = 0; i < 10 && !recoiled; ++i) {
      engine::FrameLoop::StepFrames(1);
      const engine::TrackEntry* entry = skeleton->GetCurrent(0);
      recoiled = entry != nullptr && entry->GetAnimationName() == "shoot";
    }
    EXPECT_TRUE(recoiled) << "the tank does not recoil";
    ASSERT_TRUE(scene.StepUntilLanded(1500));
    EXPECT_EQ(duel.CompletedShots(), before + 1);
    EXPECT_NE(duel.ActingTank(), acting) << "the turn passes";
  }
}

}  // namespace
}  // namespace quillmoor::vehicles

#include "engine/render/virtual_camera.h"

namespace quillmoor::vehicles {
namespace {

// The cluster bomb's camera takes the view while it flies; once its shot is over the weapon waits
// out of its pool until the turn's end returns its camera, and the view goes back to the duel.
TEST(TankDuelCamerasTest, AWeaponCameraFollowsItsShotAndIsReturnedAtTheTurnsEnd) {
  ::quillmoor::testing::DuelScene scene([](TankDuel& duel) { duel.health = 100000; });
  TankDuel& duel = scene.Duel();
  const auto available = duel.Tank(0)->WeaponsInventory()->CurrentAvailableWeapons();
  int cluster = -1;
  for (std::size_t i = 0; i < available.size(); ++i)
    if (available[i]->ConfigId() == "cluster_bomb") cluster = static_cast<int>(i);
  ASSERT_GE(cluster, 0);
  engine::Camera* main = engine::Camera::GetMain();
  ASSERT_NE(main, nullptr);
  const engine::Vector3 rest = main->GetTransform().GetPosition();
  duel.SelectWeapon(cluster);
  ASSERT_TRUE(scene.FireAtOther());
  engine::FrameLoop::StepFrames(20);
  const engine::VirtualCamera* live = engine::VirtualCamera::Live();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->priority, 2000 - 1) << "the iteration's priority less the controller's decrement";
  ASSERT_FALSE(duel.Manager()->ActiveWeapons().empty());
  EXPECT_NEAR(main->GetTransform().GetPosition().x, live->DesiredPosition().x, 1e-3f);
  EXPECT_NE(main->GetTransform().GetPosition().x, rest.x) << "the view follows the bomb";
  // The shot completes; the carrier with its live camera waits out of the pool until the turn ends.
  const int before = duel.CompletedShots();
  bool waited = false;
  for (int i = 0; i < 1500 && duel.CompletedShots() == before; ++i) {
    engine::FrameLoop::StepFrames(1);
    if (duel.Manager()->PoolBlockersCount() > 0) waited = true;
  }
  EXPECT_TRUE(waited);
  ASSERT_TRUE(scene.StepUntilLanded());
  engine::FrameLoop::StepFrames(3);
  EXPECT_FALSE(duel.CameraController().HasActiveCameras());
  EXPECT_EQ(engine::VirtualCamera::Live(), nullptr);
  EXPECT_NEAR(main->GetTransform().GetPosition().x, rest.x, 1e-3f);
  // Its camera returned, the waiting weapon goes back to the pool when the next shot starts.
  ASSERT_TRUE(scene.FireAtOther());
  EXPECT_EQ(duel.Manager()->PoolBlockersCount(), 0);
  ASSERT_TRUE(scene.StepUntilLanded());
}

// A shake asked by a weapon reaches the duel's feedback hub.
TEST(TankDuelCamerasTest, WeaponShakesReachTheFeedbackHub) {
  ::quillmoor::testing::DuelScene scene([](TankDuel& duel) { duel.health = 100000; });
  TankDuel& duel = scene.Duel();
  int shakes = 0;
  duel.Feedback().SubscribeOnCameraShakeRequested([&](float) { ++shakes; });
  const auto available = duel.Tank(0)->WeaponsInventory()->CurrentAvailableWeapons();
  for (std::size_t i = 0; i < available.size(); ++i)
    if (available[i]->ConfigId() == "sine_shell") duel.SelectWeapon(static_cast<int>(i));
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded(1500));
  EXPECT_GE(shakes, 1);
}

}  // namespace
}  // namespace quillmoor::vehicles

#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/affects/affects_visualizer.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/decals/decal_controller.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "foundation/particles/batched_particles.h"
#include "foundation/particles/particle_system_batcher.h"

namespace quillmoor::vehicles {
namespace {

// Every zone shows a row of emitters standing on its ground, each inside one of its ranges: flames
// on the napalm's and the fire crawler's burning ground, mist on the cold shell's, a glow on the
// radiation shell's and sparks on the electric shell's; the cold and radiation rows also lay
// ground decals under their emitters.
TEST(TankDuelAffectVisualsTest, EveryZoneShowsItsEmittersOnItsGround) {
  struct Case {
    std::string weapon;
    weapons::AffectType type;
    bool decals;
  };
  for (const Case& c : {Case{"napalm", weapons::AffectType::FireZone, false},
                        Case{"fire_crawler", weapons::AffectType::FireZone, false},
                        Case{"cold_shell", weapons::AffectType::ColdZone, true},
                        Case{"radiation_shell", weapons::AffectType::RadiationZone, true},
                        Case{"electric_shell", weapons::AffectType::ElectricityZone, false}}) {
    SCOPED_TRACE(c.weapon);
    ::quillmoor::testing::DuelScene scene([](TankDuel& duel) { duel.health = 100000; });
    TankDuel& duel = scene.Duel();
    auto visualizer = duel.Affects()->GetGameObject().GetComponent<weapons::AffectsVisualizer>();
    ASSERT_NE(visualizer, nullptr);
    const weapons::AffectUnitsController* row = nullptr;
    for (const auto& controller : visualizer->affectUnitControllers)
      if (controller && controller->affectType == c.type) row = controller.get();
    ASSERT_NE(row, nullptr) << "no row for the zone type";
    ASSERT_NE(row->Batcher(), nullptr);
    const auto available = duel.Tank(0)->WeaponsInventory()->CurrentAvailableWeapons();
    int index = -1;
    for (std::size_t i = 0; i < available.size(); ++i)
      if (available[i]->ConfigId() == c.weapon) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    // The shot's units, away from the map's own permanent zones at the ground's ends (|x| >= 44).
    auto shotUnits = [row] {
      std::vector<const weapons::AffectUnitsController::Unit*> units;
      for (const auto& unit : row->SpawnedUnits())
        if (unit.emitter && std::abs(unit.emitter->GetTransform().GetPosition().x) < 40.0f) units.push_back(&unit);
      return units;
    };
    EXPECT_TRUE(shotUnits().empty());
    ASSERT_TRUE(scene.FireAtOther(index));
    // A one-round zone (electricity) is gone again by the next turn: look while it lies. The
    // fire crawler draws its scorched track while it crawls.
    const auto& decals = *duel.Ground()->Terrain()->decalController;
    bool tracked = false;
    for (int i = 0; i < 1500 && shotUnits().empty(); ++i) {
      engine::FrameLoop::StepFrames(1);
      tracked |= !decals.ActiveLineDecals().empty();
    }
    EXPECT_EQ(tracked, c.weapon == "fire_crawler") << "a track line only behind the crawler";
    ASSERT_FALSE(shotUnits().empty()) << "nothing shown on the zone's ground";
    const auto& ranges = duel.Affects()->ActiveAffectsRanges();
    for (const auto* shown : shotUnits()) {
      const auto& unit = *shown;
      const engine::Vector3 at = unit.emitter->GetTransform().GetPosition();
      bool inside = false;
      for (const auto& range : ranges) inside |= at.x >= range->MinValue() - 1e-3f && at.x <= range->MaxValue() + 1e-3f;
      EXPECT_TRUE(inside) << at.x;
      EXPECT_NEAR(at.y, scene.Surface(at.x), 0.3f) << "on the ground at " << at.x;
      EXPECT_EQ(unit.decal != nullptr, c.decals);
      if (unit.decal) {
        EXPECT_NEAR(unit.decal->GetTransform().GetPosition().x, at.x, 1e-3f);
      }
    }
  }
}

}  // namespace
}  // namespace quillmoor::vehicles

#include "engine/render/offscreen_context.h"

namespace quillmoor::vehicles {
namespace {

// What a player must see of the new weapons (needs OpenGL: the CTest entry
// "TankDuelWeaponPixelTest.UnderXvfb" runs it under a virtual X server): the cluster bomb's
// bomblets drawn where they fly, the napalm's burning ground lit by its flames, and the cold,
// radiation and electricity zones showing their mist, glow and sparks.
TEST(TankDuelWeaponPixelTest, BombletsInFlightAndFireZoneFlamesAreDrawn) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    ::quillmoor::testing::DuelScene scene([](TankDuel& duel) { duel.health = 100000; });
    TankDuel& duel = scene.Duel();
    const engine::Vector3 left = scene.Position(0), right = scene.Position(1);
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    duel.Ground()->Background()->SetActive(false);
    auto indexOf = [&](const std::string& id) {
      const auto available = duel.Tank(0)->WeaponsInventory()->CurrentAvailableWeapons();
      for (std::size_t i = 0; i < available.size(); ++i)
        if (available[i]->ConfigId() == id) return static_cast<int>(i);
      return -1;
    };
    // The weapon cameras follow the shot; this test holds its own view.
    auto holdView = [&](engine::Vector3 at, float size) {
      camera->GetTransform().SetPosition({at.x, at.y, -10.0f});
      camera->SetOrthographicSize(size);
      camera->SetAspect(0.0f);
    };
    constexpr int kWidth = 640, kHeight = 360;

    // Bomblets: once the bomb has split, every piece in view is drawn.
    const int cluster = indexOf("cluster_bomb");
    ASSERT_GE(cluster, 0);
    ASSERT_TRUE(scene.FireAtOther(cluster));
    const float midX = 0.5f * (left.x + right.x);
    const float viewSize = 0.5f * (right.x - left.x) * 720.0f / 1280.0f + 4.0f;
    const engine::Vector3 viewCentre{midX, 0.5f * (left.y + right.y) + 4.0f, -10.0f};
    std::vector<engine::Vector3> pieces;
    for (int i = 0; i < 900 && duel.IsShotInFlight(); ++i) {
      engine::FrameLoop::StepFrames(1);
      pieces.clear();
      for (const auto& weapon : duel.Manager()->ActiveWeapons()) {
        const engine::Vector3 p = weapon->GetTransform().GetPosition();
        if (std::abs(p.y - viewCentre.y) < viewSize - 1.0f && p.y > scene.Surface(p.x) + 1.5f) pieces.push_back(p);
      }
      // Apart enough to be told from each other.
      if (pieces.size() >= 2 && std::abs(pieces[0].x - pieces[1].x) + std::abs(pieces[0].y - pieces[1].y) > 0.4f) break;
    }
    ASSERT_GE(pieces.size(), 2u) << "the bomb never split into pieces in view";
    holdView(viewCentre, viewSize);
    {
      const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
      auto image = frames.Shot("tank_duel_bomblets.png");
      ASSERT_TRUE(image.has_value());
      for (const engine::Vector3& p : pieces) {
        bool drawn = false;
        for (float dx = -0.3f; dx <= 0.3f && !drawn; dx += 0.1f)
          for (float dy = -0.3f; dy <= 0.3f && !drawn; dy += 0.1f)
            drawn = !frames.IsSky(frames.Pixel(*image, {p.x + dx, p.y + dy}));
        EXPECT_TRUE(drawn) << "no bomblet drawn at " << p.x << ", " << p.y;
      }
    }
    ASSERT_TRUE(scene.StepUntilLanded(1500));

    // Fire: the napalm's zone, seen close, with its flames and without them.
    for (int i = 0; i < 600 && !duel.IsActingTankReady(); ++i) engine::FrameLoop::StepFrames(1);
    duel.SelectWeapon(indexOf("napalm"));
    const engine::Vector3 target = scene.Position(1 - duel.ActingIndex());
    ASSERT_TRUE(duel.FireAt({target.x, target.y}));
    ASSERT_TRUE(scene.StepUntilLanded(1500));
    auto visualizer = duel.Affects()->GetGameObject().GetComponent<weapons::AffectsVisualizer>();
    const auto& fire = *visualizer->affectUnitControllers[0];
    ASSERT_FALSE(fire.SpawnedUnits().empty());
    engine::FrameLoop::StepFrames(60);  // the flames rise
    const engine::Vector3 flame = fire.SpawnedUnits()[fire.SpawnedUnits().size() / 2].emitter->GetTransform().GetPosition();
    holdView({flame.x, flame.y + 1.0f}, 2.5f);
    const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
    auto burning = frames.Shot("tank_duel_fire_zone.png");
    fire.Batcher()->GetGameObject().SetActive(false);
    auto unlit = frames.Shot("tank_duel_fire_zone_off.png");
    fire.Batcher()->GetGameObject().SetActive(true);
    ASSERT_TRUE(burning.has_value());
    ASSERT_TRUE(unlit.has_value());
    // Warmer (more red than before, more red than blue) somewhere in the metre above the ground.
    int warmer = 0;
    for (float dx = -1.5f; dx <= 1.5f; dx += 0.05f)
      for (float dy = 0.0f; dy <= 1.5f; dy += 0.05f) {
        const engine::Vector2 at{flame.x + dx, scene.Surface(flame.x + dx) + dy};
        const engine::Color32 with = frames.Pixel(*burning, at), without = frames.Pixel(*unlit, at);
        if (with.r > without.r + 30 && with.r > with.b + 30) ++warmer;
      }
    EXPECT_GT(warmer, 20) << "no flames seen on the burning ground";

    // Cold mist, the radiation glow and electric sparks, each seen close with and without its row.
    struct ZoneCase {
      std::string weapon;
      weapons::AffectType type;
      const char* shot;
      // Whether a pixel shows the zone's emitters (with them, against without).
      bool (*shows)(engine::Color32 with, engine::Color32 without);
    };
    const ZoneCase zones[] = {
        {"cold_shell", weapons::AffectType::ColdZone, "tank_duel_cold_zone.png",
         [](engine::Color32 w, engine::Color32 o) { return w.b > o.b + 25 && w.b + 10 >= w.r; }},
        {"radiation_shell", weapons::AffectType::RadiationZone, "tank_duel_radiation_zone.png",
         [](engine::Color32 w, engine::Color32 o) { return w.g > o.g + 25 && w.g > w.r && w.g > w.b; }},
        {"electric_shell", weapons::AffectType::ElectricityZone, "tank_duel_electricity_zone.png",
         [](engine::Color32 w, engine::Color32 o) { return w.r + w.g + w.b > o.r + o.g + o.b + 90; }},
    };
    for (const ZoneCase& zone : zones) {
      SCOPED_TRACE(zone.weapon);
      const weapons::AffectUnitsController* row = nullptr;
      for (const auto& controller : visualizer->affectUnitControllers)
        if (controller->affectType == zone.type) row = controller.get();
      ASSERT_NE(row, nullptr);
      if (zone.type == weapons::AffectType::ElectricityZone) {
        // The electric shell's zone lasts one round, which the duel acts at its shot's end: laid
        // here for three, so the camera can look at it.
        const float x = 0.5f * (left.x + right.x);
        weapons::ElectricityAffectSpawner spawner(1, 3, {std::make_shared<foundation::MinMaxFloat>(x - 2.0f, x + 2.0f)},
                                                  0, nullptr);
        duel.Affects()->Spawn(spawner);
      } else {
        for (int i = 0; i < 600 && !duel.IsActingTankReady(); ++i) engine::FrameLoop::StepFrames(1);
        duel.SelectWeapon(indexOf(zone.weapon));
        const engine::Vector3 aimAt = scene.Position(1 - duel.ActingIndex());
        ASSERT_TRUE(duel.FireAt({aimAt.x, aimAt.y}));
        ASSERT_TRUE(scene.StepUntilLanded(1500));
      }
      ASSERT_FALSE(row->SpawnedUnits().empty());
      engine::FrameLoop::StepFrames(60);  // the emitters fill
      ASSERT_FALSE(row->SpawnedUnits().empty());
      const engine::Vector3 unit =
          row->SpawnedUnits()[row->SpawnedUnits().size() / 2].emitter->GetTransform().GetPosition();
      holdView({unit.x, unit.y + 1.0f}, 2.5f);
      auto shown = frames.Shot(zone.shot);
      row->Batcher()->GetGameObject().SetActive(false);
      auto hidden = frames.Shot((std::string("off_") + zone.shot).c_str());
      row->Batcher()->GetGameObject().SetActive(true);
      ASSERT_TRUE(shown.has_value());
      ASSERT_TRUE(hidden.has_value());
      int seen = 0;
      for (float dx = -1.5f; dx <= 1.5f; dx += 0.05f)
        for (float dy = 0.0f; dy <= 1.5f; dy += 0.05f) {
          const engine::Vector2 at{unit.x + dx, scene.Surface(unit.x + dx) + dy};
          if (zone.shows(frames.Pixel(*shown, at), frames.Pixel(*hidden, at))) ++seen;
        }
      EXPECT_GT(seen, 20) << "the zone's emitters are not seen on its ground";
    }
  }
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::vehicles
