/*
 * Checks the effects helpers and components: smoothed turning, renderer tinting, skeleton playback
 * and forwarding of 2D collision callbacks. The smoothing tests call static functions and need no
 * scene, while the others share a fixture that resets the scene manager before and after each
 * test. Those tests build a game object, wire its components through setters and then call the
 * component methods directly, so no frame loop runs. Results are read back from the engine side,
 * such as a renderer's property block or the entry on animation track 0.
 */
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/math_smooth.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/effects/color_changer.h"
#include "foundation/effects/skeleton_components.h"
#include "foundation/effects/smooth_translation_helper.h"

namespace quillmoor::foundation {
namespace {

TEST(SmoothTranslationTest, SpeedUpFollowsTheDifferenceUncapped) {
  SmoothTranslationConfig config;
  config.useAcceleration = true;
  // The factor on the base speed of 275 grows with the angle left: 55 degrees gives 584.375 and
  // 160 gives 1512.5, while 10 stays at the plain 275 instead of dropping below it.
  EXPECT_FLOAT_EQ(SmoothTranslationHelper::MaxSpeedFor(config, 55), 275 * 2.125f);
  EXPECT_FLOAT_EQ(SmoothTranslationHelper::MaxSpeedFor(config, 160), 275 * 5.5f);
  EXPECT_FLOAT_EQ(SmoothTranslationHelper::MaxSpeedFor(config, 10), 275);
  config.useAcceleration = false;
  EXPECT_FLOAT_EQ(SmoothTranslationHelper::MaxSpeedFor(config, 160), 275);
}

TEST(SmoothTranslationTest, TurnsTheShortWayAndStopsAtTheTarget) {
  SmoothTranslationConfig config;
  // Starts at zero and is passed to each step of the same turn, so a separate turn needs its own
  // variable, as the standing case below has.
  float speed = 0;
  float angle = 350;
  angle = SmoothTranslationHelper::CalculateAngle(angle, config, 10, 0.02f, speed);
  EXPECT_GT(angle, 350.0f);  // through 360/0, not down through 180
  // 200 steps of 0.02 make 4 seconds for a 20 degree turn. The check uses DeltaAngle because 370
  // and 10 are the same heading but differ as plain numbers.
  for (int i = 0; i < 200; ++i) angle = SmoothTranslationHelper::CalculateAngle(angle, config, 10, 0.02f, speed);
  EXPECT_NEAR(engine::DeltaAngle(angle, 10), 0.0f, 1e-3f);
  float still = 0;
  EXPECT_FLOAT_EQ(SmoothTranslationHelper::CalculateAngle(30, config, 30, 0.02f, still), 30);
  engine::Vector2 velocity;
  auto direction = SmoothTranslationHelper::CalculateDirection(engine::Vector2{1, 0}, config, engine::Vector2{0, 1},
                                                               0.02f, velocity);
  EXPECT_LT(direction.x, 1.0f);
  EXPECT_GT(direction.y, 0.0f);
  // A zero vector has no direction, so the angle must come out as 0 and not as the NaN that
  // dividing by its length would give.
  EXPECT_FLOAT_EQ(engine::Angle(engine::Vector3{}, engine::Vector3{1, 0, 0}), 0.0f);
}

// The content root is set before each test because skeleton data is loaded by short name. Teardown
// also clears the skeleton cache, so data loaded by one test is not carried into the next.
class EffectsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::SkeletonData::ClearCache();
  }
};

TEST_F(EffectsSceneTest, ColorChangerTintsInOrderThenRejectsAnIncompleteRecord) {
  auto object = engine::GameObject::Create("Tinted");
  auto sprite = object->AddComponent<engine::SpriteRenderer>();
  auto changer = object->AddComponent<ColorChanger>();
  changer->GetRendererTargets().push_back(
      {.renderer = engine::Handle<engine::Renderer>(std::static_pointer_cast<engine::Renderer>(sprite)),
       .propertyToChange = "_Color"});
  // This record has no renderer. It sits second on purpose: ApplyColor tints the first target,
  // then throws here, and the tint already applied is not rolled back.
  changer->GetRendererTargets().push_back({.propertyToChange = "_Color"});
  EXPECT_THROW(changer->ApplyColor(engine::Color::Red()), RendererPropertiesChangerException);
  engine::MaterialPropertyBlock block;
  sprite->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::Red());
  EXPECT_NE(sprite->GetSharedMaterial()->GetColor("_Color"), engine::Color::Red());  // shared material untouched
  // The incomplete record has to go before the next call, which is expected to succeed. Index 1
  // then has its own property block, read back with the same index.
  changer->GetRendererTargets().pop_back();
  changer->ApplyColorByIndex(engine::Color::Blue(), 1);
  sprite->GetPropertyBlock(block, 1);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::Blue());
}

TEST_F(EffectsSceneTest, ColourListenerAppliesTheOverrideAndEventsWhileEnabled) {
  auto object = engine::GameObject::Create("Background");
  auto sprite = object->AddComponent<engine::SpriteRenderer>();
  auto changer = object->AddComponent<ColorChanger>();
  changer->GetRendererTargets().push_back(
      {.renderer = engine::Handle<engine::Renderer>(std::static_pointer_cast<engine::Renderer>(sprite)),
       .propertyToChange = "_Color"});
  // The override is static state shared by the whole process and the fixture does not reset it, so
  // the test clears it in its last line.
  OverrideDevContentProperties::BackgroundColor() = engine::Color::Green();
  auto listener = object->AddComponent<SampleColorChangeListener>();
  // The listener is off while the changer is set, so that enabling it finds the changer in place
  // and can apply the green override at once.
  listener->SetEnabled(false);
  listener->SetColorChanger(changer);
  listener->SetEnabled(true);
  engine::MaterialPropertyBlock block;
  sprite->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::Green());
  UaTab::OnBackgroundColorChanged().Invoke(engine::Color::Black());
  sprite->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::Black());
  listener->SetEnabled(false);
  UaTab::OnBackgroundColorChanged().Invoke(engine::Color::White());
  sprite->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color"), engine::Color::Black());
  OverrideDevContentProperties::BackgroundColor().reset();
}

TEST_F(EffectsSceneTest, SkeletonActivatorAndUiStateBehaviour) {
  auto object = engine::GameObject::Create("Crew");
  auto skeleton = object->AddComponent<engine::SkeletonAnimation>();
  skeleton->SetSkeletonData(engine::SkeletonData::Load("commander"));
  auto activator = object->AddComponent<SkeletonAnimationActivator>();
  activator->SetSkeleton(skeleton);
  activator->SetAnimationName("victory");
  activator->SetLooped(true);
  activator->PlayAnimation();
  EXPECT_EQ(skeleton->GetCurrent(0)->GetAnimationName(), "victory");
  EXPECT_TRUE(skeleton->GetCurrent(0)->loop);

  auto state = object->AddComponent<SkeletonUiStateBehaviour>();
  state->SetSkeletonData(engine::SkeletonData::Load("commander_ui"));
  state->SetAnimName("talk");
  // The skeleton still holds "commander" while the behaviour expects "commander_ui", so Initialize
  // throws and leaves the behaviour unbound. The same call passes once the skeleton's data is
  // swapped.
  EXPECT_THROW(state->Initialize(skeleton), SkeletalAnimationException);
  EXPECT_EQ(state->GetUiSkeleton(), nullptr);
  state->OnStateEnter(false);  // unbound: nothing plays
  EXPECT_EQ(skeleton->GetCurrent(0)->GetAnimationName(), "victory");

  skeleton->SetSkeletonData(engine::SkeletonData::Load("commander_ui"));
  state->Initialize(skeleton);
  state->OnStateEnter(false);
  EXPECT_EQ(skeleton->GetCurrent(0)->GetAnimationName(), "talk");
  // The "victory" entry before it was looped, so this shows that the new entry does not inherit
  // the flag.
  EXPECT_FALSE(skeleton->GetCurrent(0)->loop);
}

// Implements just the trigger-enter interface, which makes the other three callbacks unsupported
// for this target. It stores the raw pointers of the latest call for comparison and does not
// dereference them.
class TriggerEnterOnly : public engine::Component, public ITriggerEnter2DHandler {
 public:
  void ProcessTriggerEnter(CollisionReporter2D& reporter, engine::Collider2D* other) override {
    ++enters;
    last_reporter = &reporter;
    last_other = other;
  }
  int enters = 0;
  CollisionReporter2D* last_reporter = nullptr;
  engine::Collider2D* last_other = nullptr;
};

TEST_F(EffectsSceneTest, ReporterForwardsOnlyWhatItsTargetHandles) {
  auto object = engine::GameObject::Create("Hull");
  auto reporter = object->AddComponent<CollisionReporter2D>();
  reporter->OnTriggerEnter2D(nullptr);  // no target: dropped
  auto target = object->AddComponent<TriggerEnterOnly>();
  reporter->SetTarget(target);
  // No collider exists at this address. That works as long as the pointer is merely passed on and
  // compared, so code on this path must not read through it.
  auto* other = reinterpret_cast<engine::Collider2D*>(0x10);  // opaque to the reporter
  // The target handles none of these three events, so they are dropped without an error. The exit
  // call passes a non-null collider, which shows that the missing handler, not a null argument,
  // stops it.
  reporter->OnCollisionEnter2D(nullptr);
  reporter->OnCollisionExit2D(nullptr);
  reporter->OnTriggerExit2D(other);
  EXPECT_EQ(target->enters, 0);
  reporter->OnTriggerEnter2D(other);
  EXPECT_EQ(target->enters, 1);
  EXPECT_EQ(target->last_reporter, reporter.get());
  EXPECT_EQ(target->last_other, other);
  EXPECT_EQ(reporter->Target(), target.get());
}

}  // namespace
}  // namespace quillmoor::foundation
