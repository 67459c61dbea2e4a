/*
 * Instantiates a tank skin from content and drives it through a VehicleSkinAdapter, then checks
 * the effect on the skin component underneath. Calls go into the adapter, while layer, direction,
 * animation and active state are read back partly from the adapter and partly from the skin
 * itself. The fixture resets the skin world before the test and clears it afterwards.
 */
#include "battle/vehicles/controller/vehicle_skin_adapter.h"

#include <gtest/gtest.h>

#include "battle/vehicles/effects/register_effects_components.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/effects/register_effect_components.h"
#include "support/skin_world.h"

namespace quillmoor::vehicles {
namespace {

class VehicleSkinAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetSkinWorld();
  }
  void TearDown() override { testing::ClearSkinWorld(); }
};

TEST_F(VehicleSkinAdapterTest, DrivesTheContentSkinThroughTheControllersCalls) {
  auto object = engine::InstantiateTemplate("vehicles/skins/tank_vask_skin");
  auto skin = object->GetComponent<VehicleSkinBase>();
  ASSERT_NE(skin, nullptr);
  VehicleSkinAdapter adapter(skin, 9, nullptr);

  EXPECT_EQ(adapter.Collider()->GetGameObject().GetLayer(), 9);
  adapter.SetDirection(VehicleDirection::Left);
  EXPECT_EQ(adapter.Direction(), VehicleDirection::Left);
  EXPECT_EQ(skin->GetVehicleDirection(), VehicleDirection::Left);

  adapter.PlayShootAnimation();
  engine::FrameLoop::Step(0.05);
  // Track 0 is inspected after one 0.05 step of the frame loop. The fatal assertion ends the test
  // here rather than let the next line dereference a missing track.
  ASSERT_NE(skin->Skeleton()->GetCurrent(0), nullptr);
  EXPECT_EQ(skin->Skeleton()->GetCurrent(0)->GetAnimationName(), "shoot");

  ASSERT_NE(adapter.DeathConfig(), nullptr);
  ASSERT_NE(adapter.WeaponSpawnAnchor(), nullptr);
  adapter.SetVisible(false);
  EXPECT_FALSE(skin->GetGameObject().IsActiveSelf());
  adapter.Deinitialize();
}

}  // namespace
}  // namespace quillmoor::vehicles
