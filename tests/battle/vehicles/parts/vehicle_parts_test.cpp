// The small vehicle parts on their own: the pointer, the impacts helper, the death explosion
// wrapper, the forward-direction rule and their content templates.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/register_vehicle_parts.h"
#include "battle/vehicles/parts/vehicle_helper.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {
namespace {

using engine::GameObject;
using engine::Vector3;

// Each test gets an empty scene, an empty template cache and the registered components its objects
// need. SetUp and TearDown both reset the scene and the cache, so no object or loaded template
// passes from one test to the next.
class VehiclePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    // The content root, a path given by the build, has to be in place before a template is asked
    // for by name, as the pointer template is in the last test.
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    engine::RegisterRenderComponents();
    terrain::RegisterExplosionComponents();
    RegisterEffectsComponents();
    RegisterVehiclePartsComponents();
  }
  void TearDown() override {
    engine::ClearTemplateCache();
    engine::SceneManager::Reset();
  }
};

// The table pairs both facings with Right, Left and Still, six rows in all. Standing still counts
// as not forward for either facing, so callers can't read false as "moving backwards". It needs no
// scene, hence a plain TEST without the fixture.
TEST(VehicleHelperTest, ForwardOnlyWhenMovingTheWayItFaces) {
  struct Case {
    VehicleDirection facing;
    MovementDirection moving;
    bool forward;
  };
  const Case cases[] = {
      {VehicleDirection::Right, MovementDirection::Right, true},
      {VehicleDirection::Left, MovementDirection::Left, true},
      {VehicleDirection::Right, MovementDirection::Left, false},
      {VehicleDirection::Left, MovementDirection::Right, false},
      {VehicleDirection::Right, MovementDirection::Still, false},
      {VehicleDirection::Left, MovementDirection::Still, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VehicleHelper::IsForwardDirection(c.facing, c.moving), c.forward)
        << "facing " << static_cast<int>(c.facing) << ", moving " << static_cast<int>(c.moving);
}

// The pointer on a child of a rotated vehicle: placed at the skin's anchor and hidden, then shown
// upright at its layer's depth, the same way however often it is enabled.
TEST_F(VehiclePartsTest, PointerStartsHiddenAtTheAnchorAndShowsUprightAtItsDepthEveryTime) {
  auto vehicle = GameObject::Create("Vehicle");
  vehicle->GetTransform().SetPosition({4.0f, 1.0f, 0.0f});
  // The tilt makes the anchor's offset and the pointer's upright stance observable. With the
  // anchor 2 above the vehicle's origin, it stands in the world at about (4 - 2 sin 20°, 1 + 2 cos
  // 20°) = (3.32, 2.88), not at (4, 3).
  vehicle->GetTransform().SetRotation(20.0f);
  auto anchor = GameObject::Create("PointerAnchor", &vehicle->GetTransform());
  anchor->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  auto pointerObject = GameObject::Create("Pointer", &vehicle->GetTransform());
  auto pointer = pointerObject->AddComponent<VehiclePointerController>();
  level::AnchorsContainer anchors;
  // The depth differs from the vehicle's own 0, so a pointer that ends up at -5 can only have
  // taken it from this container.
  anchors.Register(level::AnchorType::UnderUi, -5.0f);

  // Initialize settles x and y and hides the pointer. The depth is left unchecked here because it
  // is looked up in Enable.
  pointer->Initialize(&anchor->GetTransform(), &anchors);
  EXPECT_FALSE(pointer->IsShown());
  const Vector3 placed = pointerObject->GetTransform().GetPosition();
  const Vector3 anchorAt = anchor->GetTransform().GetPosition();
  EXPECT_NEAR(placed.x, anchorAt.x, 1e-4f);
  EXPECT_NEAR(placed.y, anchorAt.y, 1e-4f);

  // The parent is still turned by 20 degrees, so a world rotation of 0 means the pointer cancels
  // its parent's turn instead of just keeping a local rotation of 0.
  pointer->Enable();
  const Vector3 first = pointerObject->GetTransform().GetPosition();
  EXPECT_TRUE(pointer->IsShown());
  EXPECT_FLOAT_EQ(first.z, -5.0f);
  EXPECT_NEAR(first.x, anchorAt.x, 1e-4f);
  EXPECT_NEAR(first.y, anchorAt.y, 1e-4f);
  EXPECT_NEAR(pointerObject->GetTransform().GetRotation(), 0.0f, 1e-4f);

  // Enabled again with no Disable between. An Enable that added to the current position or
  // rotation, rather than setting it, would drift here: a second turn of -20 would leave the
  // pointer at -20 instead of 0.
  pointer->Enable();
  const Vector3 second = pointerObject->GetTransform().GetPosition();
  EXPECT_TRUE(pointer->IsShown());
  EXPECT_NEAR(second.x, first.x, 1e-5f);
  EXPECT_NEAR(second.y, first.y, 1e-5f);
  EXPECT_NEAR(second.z, first.z, 1e-5f);
  EXPECT_NEAR(pointerObject->GetTransform().GetRotation(), 0.0f, 1e-4f);

  pointer->Disable();
  EXPECT_FALSE(pointer->IsShown());
}

TEST_F(VehiclePartsTest, PointerWithoutAnchorsKeepsItsDepthAndFailsForAnAnchorNeverRegistered) {
  auto pointerObject = GameObject::Create("Pointer");
  // Three different coordinates, none of them zero, so a pointer moved to the origin or to some
  // default depth would show.
  pointerObject->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto pointer = pointerObject->AddComponent<VehiclePointerController>();
  // No skin anchor and no anchors: it stays where it stands.
  pointer->Initialize(nullptr, nullptr);
  pointer->Enable();
  EXPECT_TRUE(pointer->IsShown());
  EXPECT_FLOAT_EQ(pointerObject->GetTransform().GetPosition().z, 3.0f);
  EXPECT_FLOAT_EQ(pointerObject->GetTransform().GetPosition().x, 1.0f);

  // The container holds a layer, but not the one the pointer wants. Initialize accepts it, and the
  // exception comes only from Enable, where the layer's depth is needed.
  level::AnchorsContainer anchors;
  anchors.Register(level::AnchorType::Vehicle, 0.0f);
  pointer->Initialize(nullptr, &anchors);
  EXPECT_THROW(pointer->Enable(), level::AnchorsNotSetUpException);
}

// A skin whose effects are named in order.
class RecordingSkinEffects final : public ISkinEffects {
 public:
  // All three calls write to one list, verb first, so a test compares the order across spawns,
  // stops and kills as well as the ids.
  void SpawnEffects(const std::string& id) override { calls.push_back("spawn " + id); }
  void StopEffects(const std::string& id) override { calls.push_back("stop " + id); }
  void KillEffects(const std::string& id) override { calls.push_back("kill " + id); }
  std::vector<std::string> calls;
};

TEST_F(VehiclePartsTest, ImpactsHelperPassesTheHealthEffectsThroughAndIsQuietWithoutThem) {
  auto vehicle = GameObject::Create("Vehicle");
  auto effects = vehicle->AddComponent<HealthDependentEffectsController>();
  // The thresholds are fractions of the maximum health. 80 of 100 is 0.8, above both; 50 of 100 is
  // 0.5, which is under 0.6 but not under 0.3, so smoke shows and fire does not.
  effects->SetEntries({{0.3f, "fire"}, {0.6f, "smoke"}});
  auto helper = vehicle->AddComponent<VehicleImpactsHelper>();
  helper->healthDependentEffectsController = effects;
  RecordingSkinEffects skin;
  helper->Initialize(&skin);

  helper->TryShowHealthDependentEffects(100.0f, 80.0f);
  EXPECT_TRUE(skin.calls.empty()) << "above every threshold";
  helper->TryShowHealthDependentEffects(100.0f, 50.0f);
  // Both configured effects are killed before the chosen one is spawned, so a change of threshold
  // can't leave two of them running together.
  EXPECT_EQ(skin.calls, (std::vector<std::string>{"kill fire", "kill smoke", "spawn smoke"}));
  EXPECT_TRUE(effects->IsShowing());
  skin.calls.clear();
  // The reset kills each configured effect, including the fire that was never spawned, and leaves
  // the controller reporting that it shows nothing.
  helper->ResetHealthDependentEffects();
  EXPECT_EQ(skin.calls, (std::vector<std::string>{"kill fire", "kill smoke"}));
  EXPECT_FALSE(effects->IsShowing());

  // After Deinitialize the skin is forgotten.
  helper->Deinitialize();
  skin.calls.clear();
  // 0.1 is below both thresholds, so a skin still held by the helper would get calls here.
  helper->TryShowHealthDependentEffects(100.0f, 10.0f);
  EXPECT_TRUE(skin.calls.empty());

  // No effects controller is assigned to this helper. All four of its calls must then do nothing,
  // although it was given a skin.
  auto bare = GameObject::Create("Bare")->AddComponent<VehicleImpactsHelper>();
  bare->Initialize(&skin);
  bare->TryShowHealthDependentEffects(100.0f, 10.0f);
  bare->ResetHealthDependentEffects();
  bare->Deinitialize();
  EXPECT_TRUE(skin.calls.empty());
}

// The death explosion template as content authors it: the wrapper on top, the explosion on a child.
std::shared_ptr<GameObject> MakeDeathTemplate(bool wired) {
  // The template is built detached, outside the scene; the test works on the copy that Instantiate
  // makes of it.
  auto root = GameObject::CreateDetached("Death");
  auto controller = root->AddComponent<ExplosionController>();
  auto blast = GameObject::Create("Blast", &root->GetTransform());
  // The child's own offset and depth are there to be overridden: placement has to set the
  // explosion's world position, not add to what was authored.
  blast->GetTransform().SetLocalPosition({0.3f, 0.3f, 2.0f});
  auto indent = blast->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
  auto explosion = blast->AddComponent<terrain::Explosion>();
  explosion->indent = indent;
  // Left unwired, the controller has to find the explosion among the objects below it.
  if (wired) controller->explosion = explosion;
  return root;
}

TEST_F(VehiclePartsTest, ExplosionControllerPlacesItsExplosionAtTheTankPlusTheOffsetAtDepthZeroAndCallsBack) {
  for (const bool wired : {true, false}) {
    SCOPED_TRACE(wired ? "wired explosion" : "explosion found below");
    auto object = engine::Instantiate(*MakeDeathTemplate(wired));
    // A decoy position. The result must come from the arguments alone: x = -3 + 0.5 = -2.5 and y =
    // 1.5 + 0.25 = 1.75, with z 0 and not the 7 + 2 = 9 that the two objects' depths would add up
    // to.
    object->GetTransform().SetPosition({9.0f, 9.0f, 7.0f});
    auto controller = object->GetComponent<ExplosionController>();
    terrain::Explosion* explosion = controller->Explosion();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->GetGameObject().GetName(), "Blast");

    int called = 0;
    controller->Initialize({-3.0f, 1.5f}, {0.5f, 0.25f}, [&called] { ++called; });
    const Vector3 at = explosion->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, -2.5f);
    EXPECT_FLOAT_EQ(at.y, 1.75f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    ASSERT_TRUE(explosion->Data().has_value());
    EXPECT_FALSE(explosion->Data()->UpgradeData.has_value()) << "a death explosion has no weapon level";
    EXPECT_EQ(called, 0) << "called back only when the explosion is done";
    // Ends the explosion by hand, without running any frames, and the callback must have come
    // exactly once by then.
    explosion->PrepareToDestroy();
    EXPECT_EQ(called, 1);
    // Removes this copy before the next pass, and while the counter its callback refers to still
    // exists.
    engine::DestroyImmediate(*object);
  }
}

TEST_F(VehiclePartsTest, ExplosionControllerWithoutAnExplosionRefusesToStart) {
  auto controller = GameObject::Create("Death")->AddComponent<ExplosionController>();
  // Looking for the explosion answers null without throwing; it is Initialize that refuses, so a
  // badly built template fails at the start instead of as a callback that never arrives.
  EXPECT_EQ(controller->Explosion(), nullptr);
  EXPECT_THROW(controller->Initialize({0.0f, 0.0f}, {0.0f, 0.0f}, [] {}), VehicleException);
}

// The content's pointer: an arrow sprite with its texture, on a child the pointer shows and hides.
TEST_F(VehiclePartsTest, ContentPointerTemplateShowsAnArrowSprite) {
  auto pointerObject = engine::InstantiateTemplate("vehicles/vehicle_pointer");
  ASSERT_NE(pointerObject, nullptr);
  auto pointer = pointerObject->GetComponent<VehiclePointerController>();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->anchorType, level::AnchorType::UnderUi);
  // The argument includes inactive children, so the arrow is found whether or not the template
  // leaves it switched off.
  auto arrow = pointerObject->GetComponentInChildren<engine::SpriteRenderer>(true);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->GetTexture(), nullptr);
  EXPECT_GT(arrow->GetLocalSize().x, 0.0f);
  // Only the skin anchor is passed, and it is null; the pointer then works without a depth
  // container.
  pointer->Initialize(nullptr);
  EXPECT_FALSE(arrow->GetGameObject().IsActiveInHierarchy());
  pointer->Enable();
  EXPECT_TRUE(arrow->GetGameObject().IsActiveInHierarchy());
}

}  // namespace
}  // namespace quillmoor::vehicles
