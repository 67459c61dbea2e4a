/*
 * Checks scene behaviours by building objects in code or from JSON, running a set number of frames
 * and comparing what the objects, the log or the listeners show. Sixty frames make one second, so
 * a frame count stands for a time. Where settings must be in place before a component wakes, it is
 * wired on an inactive object that is then switched on; components that act at Start are wired
 * after being added but before the first frame. The fixture registers the test animator by name so
 * that JSON can refer to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component_fixture.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/components/animator_initialization_reporter.h"
#include "foundation/components/infinite_rotator.h"
#include "foundation/components/random_rotation_behaviour.h"
#include "foundation/components/scale_animation_behaviour.h"
#include "foundation/components/template_save_checker.h"
#include "foundation/components/universal_activator.h"
#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;
using engine::Vector3;

// Stands in for the engine's animator.
class TestAnimator : public engine::Component, public IAnimatorReadiness {
 public:
  // Set by a test to choose the frame from which the reporter sees a ready animator.
  bool ready = false;
  bool IsInitialized() const override { return ready; }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

class SceneComponentsTest : public testing::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The template test's JSON names this type, and loading finds it through the registry. The
    // registry is reached by static calls, so the entry would outlive the test if TearDown did not
    // take it out.
    engine::ComponentRegistry::Register<TestAnimator>("TestAnimator");
  }
  void TearDown() override {
    ComponentTest::TearDown();
    engine::ComponentRegistry::Unregister("TestAnimator");
  }
};

// Steps are relative: each second adds 90° to the angle where the last step ended, starting from
// the object's own 10°.
TEST_F(SceneComponentsTest, InfiniteRotatorTurnsStepByStepBeyondAFullTurn) {
  auto object = GameObject::Create("Wheel");
  object->GetTransform().SetLocalRotation(10);
  // Inactive while the rotator is set up, so that its first step already uses this vector and
  // duration.
  object->SetActive(false);
  auto rotator = object->AddComponent<InfiniteRotator>();
  rotator->SetRotationVector({0, 0, 90});
  rotator->SetStepDuration(1);
  object->SetActive(true);

  // Half a step: 10 + 45 = 55.
  Frames(30);
  EXPECT_NEAR(object->GetTransform().GetLocalRotation(), 55, 1e-2);
  Frames(60);  // the second step goes on from where the first ended
  EXPECT_NEAR(object->GetTransform().GetLocalRotation(), 145, 1e-2);
  // 300 frames in all: 10 + 450 = 460, which reads as 100 once the full turn is taken off.
  Frames(210);  // 5 s: 450° turned in all
  EXPECT_NEAR(object->GetTransform().GetLocalRotation(), 100, 1e-2);
  // The tween is looked up by the rotator's address. The shared pointer held here keeps that
  // address valid for the same question after the component is destroyed.
  EXPECT_TRUE(engine::Tweens::IsTweening(static_cast<const void*>(rotator.get())));

  engine::Destroy(*rotator);
  Frames(1);
  // Read after the frame that carries out the destruction, so turning within that frame does not
  // matter; from here on the angle must hold.
  const float stopped = object->GetTransform().GetLocalRotation();
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const void*>(rotator.get())));
  Frames(30);
  EXPECT_FLOAT_EQ(object->GetTransform().GetLocalRotation(), stopped);
}

TEST_F(SceneComponentsTest, RandomRotationTiltsTheTargetAtStart) {
  auto object = GameObject::Create("Crate");
  auto child = GameObject::Create("Lid", &object->GetTransform());
  auto tilt = object->AddComponent<RandomRotationBehaviour>();
  // The target is the child, not the component's own object, so the test can tell which of the two
  // was turned. shared_from_this gives a base-class pointer that shares the existing ownership,
  // hence the cast.
  tilt->SetTarget(std::static_pointer_cast<engine::Transform>(child->GetTransform().shared_from_this()));

  // The expected angle is the first draw after seeding. Seeding again with the same number makes
  // the component's draw at Start repeat it, provided nothing else draws in between.
  engine::Random::Seed(42);
  const float expected = engine::Random::Range(0.0f, 360.0f);
  engine::Random::Seed(42);
  Frames(1);
  EXPECT_NEAR(child->GetTransform().GetRotation(), expected, 1e-3);
  EXPECT_FLOAT_EQ(object->GetTransform().GetRotation(), 0);
}

TEST_F(SceneComponentsTest, ComponentsWithoutTheirTransformLogAndDoNothing) {
  quillmoor::testing::LogCapture log;
  auto object = GameObject::Create("Empty");
  // Neither zero nor one, so a component that fell back to its own object's transform and animated
  // it would show in the last check.
  object->GetTransform().SetLocalScale({2, 2, 1});
  object->AddComponent<RandomRotationBehaviour>();
  object->AddComponent<ScaleAnimationBehaviour>();
  Frames(2);
  EXPECT_TRUE(log.Contains("RandomRotationBehaviour on 'Empty': transform is not set"));
  EXPECT_TRUE(log.Contains("ScaleAnimationBehaviour on 'Empty': transform is not set"));
  EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3(2, 2, 1));
}

TEST_F(SceneComponentsTest, ScaleAnimationPopsInAlongItsCurve) {
  auto object = GameObject::Create("Badge");
  object->GetTransform().SetLocalScale({2, 4, 1});
  auto pop = object->AddComponent<ScaleAnimationBehaviour>();
  pop->SetTarget(std::static_pointer_cast<engine::Transform>(object->GetTransform().shared_from_this()));
  pop->SetTime(1);
  pop->SetCurve(AnimationCurve({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}}));

  // The first frame runs Start, which sets the scale to zero; the curve's time counts from there.
  Frames(1);  // Start
  EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3::Zero());
  // 15 frames are a quarter of the curve: 3 * 0.0625 - 2 * 0.015625 = 0.15625. The curve's value
  // multiplies the scale the object had before Start, giving (0.3125, 0.625, 0.15625).
  Frames(15);
  ExpectNear(object->GetTransform().GetLocalScale(), Vector3(2, 4, 1) * 0.15625f);
  Frames(45);
  ExpectNear(object->GetTransform().GetLocalScale(), {2, 4, 1});
}

TEST_F(SceneComponentsTest, ScaleAnimationStopsWhereItIsWhenDestroyed) {
  auto object = GameObject::Create("Badge");
  auto pop = object->AddComponent<ScaleAnimationBehaviour>();
  pop->SetTarget(std::static_pointer_cast<engine::Transform>(object->GetTransform().shared_from_this()));
  pop->SetTime(1);
  pop->SetCurve(AnimationCurve::Linear(0, 0, 1, 1));
  // One frame for Start and 30 for half of the one-second line, so the scale stands at 0.5.
  Frames(31);
  ExpectNear(object->GetTransform().GetLocalScale(), Vector3::One() * 0.5f);
  // Destroyed at once, without a frame in between that could move the scale further. The tween
  // must end with its component and neither finish nor restore the original scale.
  engine::DestroyImmediate(*pop);
  Frames(60);
  ExpectNear(object->GetTransform().GetLocalScale(), Vector3::One() * 0.5f);
}

TEST_F(SceneComponentsTest, ReporterWithoutAnimatorFailsAtCreation) {
  quillmoor::testing::LogCapture log;
  auto object = GameObject::Create("Tank");
  // The object is active, so the component wakes inside AddComponent, before a test could hand it
  // an animator. That is why the error is already logged before the first frame.
  auto reporter = object->AddComponent<AnimatorInitializationReporter>();
  EXPECT_TRUE(log.Contains("Animator is not set"));
  Frames(3);
  EXPECT_FALSE(reporter->IsInitialized());
}

// Keeps the parts of one reporter test together with the count its event handler raises.
struct ReporterSetup {
  std::shared_ptr<GameObject> object;
  std::shared_ptr<TestAnimator> animator;
  std::shared_ptr<AnimatorInitializationReporter> reporter;
  int raised = 0;
};

// Builds the setup on the heap because the handler keeps a raw pointer to it: returning the
// unique_ptr moves the owner but not the object. The setup must therefore outlive the last raise
// of the event.
std::unique_ptr<ReporterSetup> MakeReporter(bool shouldResetOnEnable) {
  auto setup = std::make_unique<ReporterSetup>();
  setup->object = GameObject::Create("Tank");
  // Inactive until the animator, the reset flag and the handler are in place; an active object
  // would wake the reporter without an animator.
  setup->object->SetActive(false);
  setup->animator = setup->object->AddComponent<TestAnimator>();
  setup->reporter = setup->object->AddComponent<AnimatorInitializationReporter>();
  setup->reporter->SetAnimator(setup->animator);
  setup->reporter->SetShouldResetOnEnable(shouldResetOnEnable);
  setup->reporter->OnInitialized.Subscribe([raw = setup.get()] { ++raw->raised; });
  setup->object->SetActive(true);
  return setup;
}

TEST_F(SceneComponentsTest, ReporterRaisesOnceWhenTheAnimatorBecomesReady) {
  auto setup = MakeReporter(true);
  Frames(5);
  EXPECT_EQ(setup->raised, 0);
  setup->animator->ready = true;
  Frames(1);
  EXPECT_EQ(setup->raised, 1);
  EXPECT_TRUE(setup->reporter->IsInitialized());
  Frames(10);
  EXPECT_EQ(setup->raised, 1);
}

// The animator stays ready throughout, so a second raise can come only from the reporter
// forgetting its own state. With reset the count goes 1, then 2; without it the count stays 1.
TEST_F(SceneComponentsTest, ReporterRaisesAgainAfterReEnableOnlyWhenItResets) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    auto setup = MakeReporter(reset);
    setup->animator->ready = true;
    Frames(1);
    ASSERT_EQ(setup->raised, 1);
    setup->reporter->SetEnabled(false);
    Frames(1);
    setup->reporter->SetEnabled(true);
    // Checked before the next frame: the reset happens during enabling itself, while the second
    // raise needs a frame to follow.
    EXPECT_EQ(setup->reporter->IsInitialized(), !reset);
    Frames(2);
    EXPECT_EQ(setup->raised, reset ? 2 : 1);
  }
}

TEST_F(SceneComponentsTest, UniversalActivatorRaisesItsWiredAndCodeListeners) {
  auto object = GameObject::Create("Mine");
  auto first = object->AddComponent<UniversalActivator>();
  auto second = object->AddComponent<UniversalActivator>();
  // The wired listener names its operation as text and must reach the second activator's Activate,
  // which then raises that one's own event. Two activations of the first thus count two calls in
  // the lambda.
  first->OnActivated().AddWiredListener(second, "Activate");
  int calls = 0;
  second->OnActivated().AddListener([&] { ++calls; });
  first->Activate();
  first->Activate();
  EXPECT_EQ(calls, 2);
}

TEST_F(SceneComponentsTest, TemplateSaveCheckerCallsTheHookBeforeTheEvent) {
  std::vector<std::string> trace;
  class Checker : public TemplateSaveChecker {
   public:
    // Writes to the test's own list, which the event handlers also write to, so the order of hooks
    // and events can be read from one trace.
    explicit Checker(std::vector<std::string>& trace) : trace_(trace) {}

   protected:
    void TemplateSaving(GameObject& objectTemplate) override {
      trace_.push_back("hook saving " + objectTemplate.GetName());
    }
    void TemplateSaved(GameObject& objectTemplate) override {
      trace_.push_back("hook saved " + objectTemplate.GetName());
    }

   private:
    std::vector<std::string>& trace_;
  };
  auto holder = GameObject::Create("Editor");
  auto checker = holder->AddComponent<Checker>(trace);
  checker->OnTemplateSaving.Subscribe([&](GameObject& t) { trace.push_back("event saving " + t.GetName()); });
  checker->OnTemplateSaved.Subscribe([&](GameObject& t) { trace.push_back("event saved " + t.GetName()); });
  auto objectTemplate = GameObject::CreateDetached("Turret");
  checker->NotifyTemplateSaving(*objectTemplate);
  checker->NotifyTemplateSaved(*objectTemplate);
  EXPECT_EQ(trace, (std::vector<std::string>{"hook saving Turret", "event saving Turret", "hook saved Turret",
                                             "event saved Turret"}));
}

// Follows fields, references and wired events from JSON through a template to an instantiated
// copy. References must lead to the copy's own objects.
TEST_F(SceneComponentsTest, RegisteredComponentsLoadFromTemplatesAndWorkOnCopies) {
  const auto json = nlohmann::json::parse(R"({
    "name": "Root",
    "components": [
      {"type": "InfiniteRotator", "fields": {"rotationVector": [0, 0, 180], "stepDuration": 2}},
      {"type": "ScaleAnimationBehaviour",
       "fields": {"transform": {"ref": ""}, "time": 0.5, "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}},
      {"type": "RandomRotationBehaviour", "fields": {"transform": {"ref": "Child"}}},
      {"type": "UniversalActivator",
       "fields": {"onActivated": [{"target": {"ref": "Child", "component": "UniversalActivator"}, "operation": "Activate"}]}},
      {"type": "AnimatorInitializationReporter",
       "fields": {"animator": {"ref": "Child", "component": "TestAnimator"}, "shouldResetOnEnable": false}},
      {"type": "TemplateSaveChecker"}
    ],
    "children": [{"name": "Child", "components": [{"type": "UniversalActivator"}, {"type": "TestAnimator"}]}]
  })");
  quillmoor::testing::LogCapture log;
  auto objectTemplate = engine::DeserializeObject(json, "test template");
  auto copy = engine::Instantiate(*objectTemplate);
  auto& child = copy->GetChild(0);

  auto rotator = copy->GetComponent<InfiniteRotator>();
  EXPECT_EQ(rotator->GetRotationVector(), Vector3(0, 0, 180));
  EXPECT_FLOAT_EQ(rotator->GetStepDuration(), 2);
  auto pop = copy->GetComponent<ScaleAnimationBehaviour>();
  EXPECT_EQ(pop->GetTarget(), &copy->GetTransform());
  EXPECT_FLOAT_EQ(pop->GetTime(), 0.5f);
  // Tangents left out of the JSON read as zero.
  EXPECT_EQ(pop->GetCurve().Keys(), (std::vector<Keyframe>{{0, 0, 0, 0}, {1, 1, 0, 0}}));
  EXPECT_EQ(copy->GetComponent<RandomRotationBehaviour>()->GetTarget(), &child.GetTransform());
  auto reporter = copy->GetComponent<AnimatorInitializationReporter>();
  EXPECT_FALSE(reporter->GetShouldResetOnEnable());
  EXPECT_TRUE(copy->GetComponent<TemplateSaveChecker>());

  int childActivations = 0;
  // Listens on the copy's child, so the count rises only if the wired target was carried over to
  // the copy.
  child.GetComponent<UniversalActivator>()->OnActivated().AddListener([&] { ++childActivations; });
  copy->GetComponent<UniversalActivator>()->Activate();
  EXPECT_EQ(childActivations, 1);

  // The reporter watches the copy's animator, not the template's.
  int raised = 0;
  reporter->OnInitialized.Subscribe([&] { ++raised; });
  child.GetComponent<TestAnimator>()->ready = true;
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(log.Contains("Animator is not set"));
}

}  // namespace
}  // namespace quillmoor::foundation
