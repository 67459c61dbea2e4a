/*
 * Drives the hop controller, the shared base of terrain objects and the component templates
 * through scenes built in code. The hop tests share one fixture, a prop with a child body, and
 * step it frame by frame: a push or a direct Jump starts the hop, the body's local height is
 * sampled after each step, and the callback tells whether the hop ended by landing. The base
 * object tests follow registration with the lighting controller and the request to be removed. The
 * last test parses a JSON template, instantiates it and looks at the copy's components, so the
 * component types must be registered before the template is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/objects/affectable_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_jump_controller.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/serialization.h"
#include "objects_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::TerrainObjectsTest;
using testing::TestProp;

// A prop whose body (a child at local (0, 1)) hops.
class TerrainObjectJumpTest : public TerrainObjectsTest {
 protected:
  void SetUp() override {
    TerrainObjectsTest::SetUp();
    prop_ = engine::GameObject::Create("Prop");
    prop_->GetTransform().SetPosition({30.0f, 5.0f, 0.0f});
    body_ = engine::GameObject::Create("Body", &prop_->GetTransform());
    // This is the rest position that a finished or reset hop must restore exactly. It differs from
    // the local origin, so a controller that lands at zero instead of at its starting height is
    // caught.
    body_->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    jump_ = prop_->AddComponent<TerrainObjectJumpController>();
    jump_->targetTransform = engine::Handle<engine::Transform>(testing::TransformPtr(body_->GetTransform()));
    jump_->Initialize();
  }
  engine::Vector3 Body() const { return body_->GetTransform().GetLocalPosition(); }
  // Frames until the hop is over, tracking the highest the body got.
  int FramesUntilLanded(float& highest, int limit = 600) {
    int frames = 0;
    // Starts from the present height, so a body that never rises still gives a meaningful result.
    // The height is read once a frame and the true peak can fall between two frames, which is why
    // callers compare with a tolerance.
    highest = Body().y;
    // The limit keeps a hop that never ends from hanging the test run: 600 frames are 10 seconds,
    // far beyond the hops of about a second used here.
    while (jump_->IsJumping() && frames < limit) {
      Frames();
      highest = std::max(highest, Body().y);
      ++frames;
    }
    return frames;
  }

  std::shared_ptr<engine::GameObject> prop_;
  std::shared_ptr<engine::GameObject> body_;
  std::shared_ptr<TerrainObjectJumpController> jump_;
};

TEST_F(TerrainObjectJumpTest, TheHopGrowsWithTheClampedFraction) {
  struct Case {
    float force;
    float fraction;
    float height;
    float duration;
    float delay;
  };
  // The rows fit a height of 10 + force * fraction / 2, a duration of 0.7 + 0.3 * fraction and a
  // delay of 0.1 * (1 - fraction), with the fraction first held between 0.2 and 0.8. For force 20
  // and fraction 0.5 that gives 10 + 5 = 15, 0.85 s and 0.05 s. The row with force 0 shows that
  // the force changes the height alone.
  const std::vector<Case> cases{
      {20.0f, 0.5f, 15.0f, 0.85f, 0.05f},                                       // the worked example
      {20.0f, 0.95f, 18.0f, 0.94f, 0.02f},                                      // like 0.8
      {20.0f, 0.8f, 18.0f, 0.94f, 0.02f},  {20.0f, 0.0f, 12.0f, 0.76f, 0.08f},  // like 0.2
      {0.0f, 0.5f, 10.0f, 0.85f, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    const auto hop = jump_->ComputeHop(c.force, c.fraction);
    EXPECT_NEAR(hop.height, c.height, 1e-4f);
    EXPECT_NEAR(hop.duration, c.duration, 1e-4f);
    EXPECT_NEAR(hop.delay, c.delay, 1e-4f);
  }
}

TEST_F(TerrainObjectJumpTest, APushedObjectHopsAndLandsAtRest) {
  // How ground objects wire it: the push receiver's event starts the hop.
  auto push = prop_->AddComponent<TerrainObjectPushReceiver>();
  int landed = 0;
  push->SubscribeOnPushRequested(
      [&](float force, engine::Vector2, float fraction) { jump_->Jump(force, fraction, [&] { ++landed; }); });
  push->RequestPush(20.0f, {30.0f, 5.0f}, 0.5f);

  float highest = 0.0f;
  const int frames = FramesUntilLanded(highest);
  // 0.05 s delay plus 0.85 s of hop at 60 frames a second, give or take a frame.
  EXPECT_NEAR(frames, 54, 2);
  // The height is local to the prop, so the peak is the resting 1 plus the hop's 15.
  EXPECT_NEAR(highest, 1.0f + 15.0f, 0.1f);
  EXPECT_EQ(landed, 1);
  // Compared exactly: the landing has to put the body back on its rest position, since a small
  // error left by each hop would add up over many pushes.
  EXPECT_EQ(Body(), (engine::Vector3{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(prop_->GetTransform().GetPosition(), (engine::Vector3{30.0f, 5.0f, 0.0f}));  // only the body hops
  // Half a second more, to show that the landing callback is not repeated once the hop is over.
  Frames(30);
  EXPECT_EQ(landed, 1);
}

TEST_F(TerrainObjectJumpTest, ANewHopReplacesTheRunningOneFromWhereTheBodyIs) {
  std::vector<std::string> landed;
  jump_->Jump(20.0f, 0.5f, [&] { landed.push_back("first"); });
  // 20 frames are about 0.33 s. Less the 0.05 s delay, the body is a third of the way through its
  // 0.85 s hop.
  Frames(20);
  const float midAir = Body().y;
  ASSERT_GT(midAir, 5.0f);
  // By the figures of the hop table this one waits 0.08 s before it moves, so the single frame
  // that follows falls within its delay and shows where the body is held meanwhile.
  jump_->Jump(0.0f, 0.2f, [&] { landed.push_back("second"); });
  Frames();
  EXPECT_GT(Body().y, 5.0f);  // no snap back to rest before the new hop
  float highest = 0.0f;
  FramesUntilLanded(highest);
  // The replaced hop's callback is dropped, neither called at the moment of replacement nor later
  // together with the second.
  EXPECT_EQ(landed, std::vector<std::string>{"second"});
  // Rest is still the original position. A controller that took the mid-air start of the second
  // hop as its rest would leave the body hanging there.
  EXPECT_EQ(Body(), (engine::Vector3{0.0f, 1.0f, 0.0f}));
}

TEST_F(TerrainObjectJumpTest, StoppingEndsTheHopWithoutItsCompletion) {
  struct Case {
    const char* name;
    bool deinitialize;
    bool reset;
  };
  // The reset flag is the expected outcome: Deinitialize brings the body back to rest, while
  // StopJumping(false) leaves it where it was. The second case also jumps without a new Initialize
  // after the first one's Deinitialize.
  for (const Case& c : {Case{"deinitialize", true, true}, Case{"stop in place", false, false}}) {
    SCOPED_TRACE(c.name);
    int landed = 0;
    jump_->Jump(20.0f, 0.5f, [&] { ++landed; });
    Frames(15);
    const engine::Vector3 midAir = Body();
    ASSERT_GT(midAir.y, 2.0f);
    if (c.deinitialize) {
      jump_->Deinitialize();
    } else {
      jump_->StopJumping(false);
    }
    EXPECT_FALSE(jump_->IsJumping());
    EXPECT_EQ(Body(), (c.reset ? engine::Vector3{0.0f, 1.0f, 0.0f} : midAir));
    // 90 frames are 1.5 s, longer than the whole 0.9 s of delay and hop, so a hop that was merely
    // paused or still ticking would have moved the body or called back by now.
    Frames(90);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(Body(), (c.reset ? engine::Vector3{0.0f, 1.0f, 0.0f} : midAir));
    // Returns the body to rest, so that a case which stopped in mid-air does not pass its height
    // on to one that follows.
    jump_->StopJumping(true);
  }
}

TEST_F(TerrainObjectsTest, AnObjectAsksToBeRemovedAndNeverRemovesItself) {
  auto object = engine::GameObject::Create("Grave");
  auto prop = object->AddComponent<TestProp>();
  std::vector<BaseTerrainObject*> asked;
  const int token = prop->SubscribeOnReadyToDestroy([&](BaseTerrainObject& which) { asked.push_back(&which); });
  prop->DispatchOnReadyToDestroy();
  // The listener receives the very object that asked, which lets one handler serve many objects.
  EXPECT_EQ(asked, std::vector<BaseTerrainObject*>{prop.get()});
  EXPECT_FALSE(prop->IsDestroyed());
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_EQ(engine::GameObject::Find("Grave"), object);

  prop->UnsubscribeOnReadyToDestroy(token);
  prop->DispatchOnReadyToDestroy();  // nobody listening: nothing
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(prop->CreateDestroyVfx({1.0f, 2.0f}), nullptr);  // no effect template: nothing
}

TEST_F(TerrainObjectsTest, RenderersAreLitOnlyWhileTheObjectIsInUse) {
  auto lighting = engine::GameObject::Create("Lighting")->AddComponent<TerrainFxController>();
  auto object = engine::GameObject::Create("Bush");
  auto prop = object->AddComponent<TestProp>();
  auto leaves = engine::GameObject::Create("Leaves", &object->GetTransform())->AddComponent<engine::SpriteRenderer>();
  auto trunk = engine::GameObject::Create("Trunk", &object->GetTransform())->AddComponent<engine::SpriteRenderer>();
  // The empty entry in the middle must be skipped without ending the walk: the trunk after it
  // still has to be registered, giving a count of 2.
  prop->renderers = {leaves, nullptr, trunk};
  auto vfxRoot = engine::GameObject::Create("Effects");

  prop->Initialize(&vfxRoot->GetTransform(), lighting.get());
  EXPECT_TRUE(lighting->HasRenderer(leaves.get()));
  EXPECT_TRUE(lighting->HasRenderer(trunk.get()));
  EXPECT_EQ(lighting->RendererCount(), 2u);
  EXPECT_EQ(prop->VfxRoot(), &vfxRoot->GetTransform());
  EXPECT_EQ(prop->FxController(), lighting.get());
  prop->Initialize(&vfxRoot->GetTransform(), lighting.get());  // from the pool again: never twice
  EXPECT_EQ(lighting->RendererCount(), 2u);

  prop->Deinitialize();
  EXPECT_EQ(lighting->RendererCount(), 0u);
  prop->Deinitialize();  // again: nothing to remove, no error

  prop->Initialize(nullptr, nullptr);  // no lighting (headless battle): nothing registered
  prop->Deinitialize();
}

TEST_F(TerrainObjectsTest, FillMaterialsCollectsTheLitRenderersAndPicksTheirShaders) {
  auto object = engine::GameObject::Create("Tree");
  auto prop = object->AddComponent<TestProp>();
  // Adds a child with a sprite renderer. With a null material the renderer's material is left
  // unset, which is the case FillMaterials has to pass over.
  auto make = [&](const std::string& name, std::shared_ptr<engine::Material> material) {
    auto renderer = engine::GameObject::Create(name, &object->GetTransform())->AddComponent<engine::SpriteRenderer>();
    if (material) renderer->SetSharedMaterial(std::move(material));
    return renderer;
  };
  // Both materials start on the same shader and differ by name only, so the name alone decides
  // which shader each one ends up with.
  auto plain = std::make_shared<engine::Material>("Unlit/Whatever", BaseTerrainObject::DefaultSpriteMaterialName);
  auto lit = std::make_shared<engine::Material>("Unlit/Whatever", "Bark");
  auto a = make("Sprite", plain);
  auto b = make("Bark", lit);
  make("Bare", nullptr);
  // A stale entry that must be gone afterwards: FillMaterials rebuilds the list and does not
  // append to it.
  prop->renderers = {nullptr};

  prop->FillMaterials();
  EXPECT_EQ(prop->renderers, (std::vector<std::shared_ptr<engine::Renderer>>{a, b}));
  // Entry for entry this list matches the renderers, so one index serves both. The bare child
  // appears in neither.
  EXPECT_EQ(prop->materials, (std::vector<std::shared_ptr<engine::Material>>{plain, lit}));
  EXPECT_EQ(plain->GetShaderName(), BaseTerrainObject::DefaultSpriteShader);
  EXPECT_EQ(lit->GetShaderName(), BaseTerrainObject::LitShader);
}

TEST_F(TerrainObjectsTest, TemplatesNameTheComponentsAndSetTheirFields) {
  const auto json = nlohmann::json::parse(R"({
    "name": "Stump",
    "components": [
      {"type": "BoxCollider2D", "fields": {"size": [2, 1]}},
      {"type": "TerrainObjectBoxCollision", "fields": {
        "boxCollider": {"ref": "", "component": "BoxCollider2D"},
        "contactFilter": {"useLayerMask": true, "layerMask": 8}}},
      {"type": "SplinePathManualResolver"},
      {"type": "TerrainObjectStaticMotionController", "fields": {
        "resolver": {"ref": "", "component": "SplinePathManualResolver"}}},
      {"type": "TerrainObjectJumpController", "fields": {
        "jumpPowerBase": 4, "pushForceFractionLimit": {"minValue": 0.1, "maxValue": 0.9}}},
      {"type": "TerrainObjectDamageReceiver"},
      {"type": "TerrainObjectPushReceiver"},
      {"type": "AffectableTerrainObject"},
      {"type": "TerrainObjectMotionController", "fields": {"speed": 3, "runSpeed": 6}}
    ]
  })");
  // The template names its components as strings, so both sets of types are registered before it
  // is deserialized.
  RegisterTerrainMotionComponents();
  engine::RegisterPhysicsComponents();
  auto stump = engine::DeserializeObject(json, "stump");
  ASSERT_TRUE(stump);
  auto copy = engine::Instantiate(*stump);

  auto collision = copy->GetComponent<TerrainObjectBoxCollision>();
  ASSERT_TRUE(collision);
  // The reference has to lead to the copy's own collider. One still tied to the template would
  // make every copy share a single collider.
  EXPECT_EQ(collision->boxCollider, copy->GetComponent<engine::BoxCollider2D>());
  EXPECT_EQ(collision->BoundsSize(), (engine::Vector2{2.0f, 1.0f}));
  EXPECT_EQ(collision->contactFilter.layerMask, 8u);
  EXPECT_EQ(copy->GetComponent<TerrainObjectStaticMotionController>()->resolver.Get(),
            copy->GetComponent<SplinePathManualResolver>().get());
  auto jump = copy->GetComponent<TerrainObjectJumpController>();
  EXPECT_EQ(jump->jumpPowerBase, 4.0f);
  EXPECT_FLOAT_EQ(jump->pushForceFractionLimit.MaxValue(), 0.9f);
  EXPECT_EQ(jump->jumpDurationBase, 0.7f);  // defaults stay
  EXPECT_TRUE(copy->GetComponent<TerrainObjectDamageReceiver>());
  // Looked up by interface and not by concrete class, which is how code that knows nothing of
  // terrain objects can find the receiver.
  EXPECT_TRUE(copy->GetComponent<weapons::IPushReceiver>());
  EXPECT_TRUE(copy->GetComponent<weapons::IAffectable>());
  EXPECT_EQ(copy->GetComponent<TerrainObjectMotionController>()->runSpeed, 6.0f);
}

}  // namespace
}  // namespace quillmoor::terrain
