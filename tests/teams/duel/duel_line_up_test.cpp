// The duel with five tanks a side: both sides built by the team manager around their acting
// positions, the middle tank acting, its teammates following it and firing with it, and the turn
// passing between the sides; and a screenshot of the ten tanks.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "support/duel_scene.h"
#include "support/frame_capture.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "teams/team_manager.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;
using settings::TeamType;

// Entities are numbered left side first: 0 to 4 are left, 5 to 9 right. The middle tanks are
// therefore 2 and 5 + 2 = 7.
TEST(DuelLineUpTest, FiveTanksASideStandInLineAndTheMiddleOneActs) {
  DuelScene scene({.teamSize = 5});
  TankDuel& duel = scene.Duel();
  EXPECT_FALSE(duel.UsesGameLineUp()) << "no garage in this test: the scene's own line-up";
  ASSERT_EQ(duel.Entities().size(), 10u);
  teams::TeamManager& manager = *duel.Teams();
  EXPECT_EQ(manager.LeftTeam().VehicleEntities().size(), 5u);
  EXPECT_EQ(manager.RightTeam().VehicleEntities().size(), 5u);
  EXPECT_EQ(duel.ActingIndex(), 2);
  EXPECT_EQ(manager.RightTeam().ActingVehicleEntity(), duel.Entity(7));
  // Facing right, the left side's first tank stands furthest right; the sides stay apart.
  for (int i = 0; i < 4; ++i) EXPECT_GT(scene.Position(i).x, scene.Position(i + 1).x) << i;
  // The right side is mirrored: its first tank, 5, stands furthest left, so the first tanks of
  // both sides face each other.
  for (int i = 5; i < 9; ++i) EXPECT_LT(scene.Position(i).x, scene.Position(i + 1).x) << i;
  EXPECT_LT(scene.Position(0).x + 5.0f, scene.Position(9).x);
  for (int i = 0; i < 10; ++i) {
    const engine::Vector3 seat = scene.Position(i);
    EXPECT_NEAR(seat.y, scene.Surface(seat.x), 0.2f) << i;
    // Only tank 2 has its controls on. Tank 7 is already its team's acting vehicle, but gets none
    // while the left side has the turn.
    EXPECT_EQ(duel.Tank(i)->IsControlsEnabled(), i == 2) << i;
  }
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(duel.Entity(i)->Follower().IsFollowing()) << i;
}

TEST(DuelLineUpTest, TeammatesFireWithTheActingTankThenTheOtherSideActs) {
  DuelScene scene({.teamSize = 5});
  TankDuel& duel = scene.Duel();
  int shots = 0;
  auto& flow = duel.Ground()->GetLevelFlowEvents();
  const int token = flow.SubscribeOnShotStarted([&](const level::ShotDataPtr&) { ++shots; });
  const engine::Vector3 target = scene.Position(7);
  ASSERT_TRUE(duel.FireAt({target.x, target.y}));
  // Every teammate copies the acting tank's aim before firing.
  for (int i : {0, 1, 3, 4})
    EXPECT_NEAR(duel.Tank(i)->AimVector().x, duel.Tank(2)->AimVector().x, 1e-3f) << i;
  ASSERT_TRUE(scene.StepUntilLanded(3000));
  // The handler writes to the local shots, which is destroyed before scene because it is declared
  // later. Unsubscribing keeps the scene from calling into a dead variable.
  flow.UnsubscribeOnShotStarted(token);
  EXPECT_GE(shots, 5) << "the acting tank and its four teammates";
  EXPECT_EQ(duel.Teams()->ActingTeamType(), TeamType::Right);
  // Which right tank acts is left open; the duel's index and the team manager only have to agree
  // on it.
  const int acting = duel.ActingIndex();
  EXPECT_GE(acting, 5) << "a right-side tank acts";
  EXPECT_EQ(duel.Teams()->RightTeam().ActingVehicleEntity(), duel.Entity(acting));
}

// With three a side, 0 is the front teammate, 1 the acting tank and 2 the rear one. A larger
// spline position is further forward for the left side.
TEST(DuelLineUpTest, TheActingTankDrivesAndItsTeammatesFollow) {
  DuelScene scene({.teamSize = 3});
  TankDuel& duel = scene.Duel();
  ASSERT_EQ(duel.ActingIndex(), 1);
  const float before = duel.Tank(0)->SplinePosition();
  // Driving backwards lowers the spline position. The 240 frames after the stop give the followers
  // time to close up, and the whole line must have shifted back with its order kept: 2 behind 1
  // behind 0.
  ASSERT_TRUE(duel.Drive(-1.0f));
  engine::FrameLoop::StepFrames(45);
  duel.Drive(0.0f);
  engine::FrameLoop::StepFrames(240);
  const float moved = duel.Tank(1)->SplinePosition();
  EXPECT_LT(moved, duel.Tank(0)->SplinePosition());
  EXPECT_LT(duel.Tank(0)->SplinePosition(), before) << "the front teammate followed";
  EXPECT_LT(duel.Tank(2)->SplinePosition(), moved) << "the rear teammate keeps behind";
}

TEST(DuelLineUpTest, TeammatesTakeTheActingTanksWeaponChoice) {
  DuelScene scene({.teamSize = 3});
  TankDuel& duel = scene.Duel();
  ASSERT_EQ(duel.ActingIndex(), 1);
  // Two choices are made in turn, so teammates that merely kept their first selection would not
  // match both.
  for (int weapon : {2, 5}) {
    duel.SelectWeapon(weapon);
    const auto& chosen = duel.Tank(1)->WeaponsInventory()->SelectedInventoryWeapon();
    ASSERT_NE(chosen, nullptr);
    for (int i : {0, 2}) {
      const auto& mate = duel.Tank(i)->WeaponsInventory()->SelectedInventoryWeapon();
      ASSERT_NE(mate, nullptr) << i;
      EXPECT_EQ(mate->ConfigId(), chosen->ConfigId()) << i;
    }
    EXPECT_NE(duel.Tank(3)->WeaponsInventory()->SelectedInventoryWeapon()->ConfigId(), chosen->ConfigId())
        << "the other side keeps its own";
  }
}

// Needs OpenGL: the CTest entry "DuelLineUpPixelTest.UnderXvfb" runs it under a virtual X server.
TEST(DuelLineUpPixelTest, ShowsFiveTanksASide) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    // The inner block destroys the scene first, then the texture cache is cleared, and the context
    // goes last, because freeing OpenGL objects needs a living context.
    DuelScene scene({.teamSize = 5});
    TankDuel& duel = scene.Duel();
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(duel.Ground()->Background(), nullptr);
    // The check below accepts any colour that is not sky, so a visible background could pass for a
    // tank.
    duel.Ground()->Background()->SetActive(false);
    // Tank 4 is the leftmost of all and 9 the rightmost, so these two span the full line.
    const engine::Vector3 first = scene.Position(4), last = scene.Position(9);
    camera->GetTransform().SetPosition({0.5f * (first.x + last.x), 0.5f * (first.y + last.y) + 3.0f, -10.0f});
    // The orthographic size is half the view's height, so half the span is scaled by the 16:9
    // window shape, plus a margin of 5. A span of 40 gives 20 * 0.5625 + 5 = 16.25.
    camera->SetOrthographicSize(0.5f * (last.x - first.x) * 720.0f / 1280.0f + 5.0f);
    engine::FrameLoop::StepFrames(10);
    const ::quillmoor::testing::FrameCapture frames(*camera, 960, 540);
    auto image = frames.Shot("tank_duel_five_a_side.png");
    ASSERT_TRUE(image.has_value());
    for (int i = 0; i < 10; ++i) {
      const engine::Vector3 seat = scene.Position(i);
      bool drawn = false;
      // The samples start 0.2 above the seat to stay off the ground, and one pixel that is not sky
      // is enough to end the search.
      for (float dx = -0.5f; dx <= 0.5f && !drawn; dx += 0.1f)
        for (float dy = 0.2f; dy <= 1.2f && !drawn; dy += 0.1f)
          drawn = !frames.IsSky(frames.Pixel(*image, {seat.x + dx, seat.y + dy}));
      EXPECT_TRUE(drawn) << "no tank drawn at " << i << " (x " << seat.x << ")";
    }
  }
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::vehicles
