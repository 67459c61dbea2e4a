/*
 * Drives an Animator frame by frame and checks which state it is in and which enter and exit calls
 * its listeners get. The tests set parameters, step the frame loop in fixed amounts and then read
 * the state or the log the listeners share. Most of the first test runs on a controller from the
 * content folder; the others use small inline ones to pin conditions, validation and disabling.
 * Scene, clock and controller cache are shared by the process, so the fixture resets them around
 * the tests.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

// Logs enter / exit of the states it hears.
class StateLog : public Component, public IAnimatorStateBehaviour {
 public:
  // With an empty name the component hears each state; with a name it hears just the states that
  // list that behaviour.
  std::string name;
  // Points to the fixture's list and does not own it. It has to be set before the first frame,
  // since the callbacks use it without a check.
  std::vector<std::string>* log = nullptr;
  std::string_view GetStateBehaviourName() const override { return name; }
  void OnStateEnter(Animator&, const AnimatorStateInfo& state) override {
    log->push_back(prefix() + "enter:" + state.name);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& state) override {
    log->push_back(prefix() + "exit:" + state.name);
  }

 private:
  std::string prefix() const { return name.empty() ? "" : name + ":"; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    SetContentRoot(QM_CONTENT_DIR);
    AnimatorController::ClearCache();
    // Needed by the test that builds an Animator from its type name in JSON.
    RegisterAnimatorComponents();
    object_ = GameObject::Create("Item");
    animator_ = object_->AddComponent<Animator>();
    animator_->SetController(AnimatorController::Load("ui_item"));
    // Two listeners write to one list, so the tests can also check the order between them: the
    // unnamed one is added first and is heard first.
    auto all = object_->AddComponent<StateLog>();
    all->log = &log_;
    auto show = object_->AddComponent<StateLog>();
    show->name = "show";
    show->log = &log_;
  }
  void TearDown() override {
    SceneManager::Reset();
    AnimatorController::ClearCache();
  }
  static void Frames(int count) {
    // The step is fixed at 0.05 s, so the times in the tests are multiples of it: 5 frames are
    // 0.25 s.
    for (int i = 0; i < count; ++i) FrameLoop::Step(0.05);
  }
  std::string State() const { return animator_->GetCurrentStateInfo().name; }

  std::shared_ptr<GameObject> object_;
  std::shared_ptr<Animator> animator_;
  std::vector<std::string> log_;
};

TEST_F(AnimatorTest, InitializesInTheFirstFrameAndFollowsTriggersAndExitTimes) {
  // Setting a controller does not enter a state yet. That happens in the first frame, so the tests
  // step once before they read one.
  EXPECT_FALSE(animator_->IsInitialized());
  Frames(1);
  EXPECT_TRUE(animator_->IsInitialized());
  EXPECT_EQ(State(), "Hidden");
  EXPECT_EQ(log_, (std::vector<std::string>{"enter:Hidden"}));
  log_.clear();

  animator_->SetTrigger("show");
  Frames(1);
  EXPECT_EQ(State(), "Showing");
  // The frame that makes the transition does not count towards the new state, which starts at 0.
  // The next two frames give 0.1 / 0.25 = 0.4, and three more reach the end, where the state moves
  // on without a trigger.
  EXPECT_FLOAT_EQ(animator_->GetCurrentStateInfo().normalized_time, 0.0f);
  Frames(2);  // 0.1 s of 0.25
  EXPECT_NEAR(animator_->GetCurrentStateInfo().normalized_time, 0.4f, 1e-4f);
  EXPECT_EQ(State(), "Showing");
  Frames(3);
  EXPECT_EQ(State(), "Shown");
  // The named behaviour hears only the state that lists it.
  EXPECT_EQ(log_, (std::vector<std::string>{"exit:Hidden", "enter:Showing", "show:enter:Showing", "exit:Showing",
                                            "show:exit:Showing", "enter:Shown"}));
  // A looping state keeps counting; the fired trigger was consumed.
  Frames(30);
  EXPECT_EQ(State(), "Shown");
  EXPECT_GT(animator_->GetCurrentStateInfo().normalized_time, 1.0f);
  // A trigger can be read like a bool: false here means that it is no longer pending.
  EXPECT_FALSE(animator_->GetBool("show"));

  animator_->SetTrigger("hide");
  Frames(7);
  EXPECT_EQ(State(), "Hidden");
  // Unknown names are refused without changing anything.
  animator_->SetTrigger("missing");
  EXPECT_FALSE(animator_->Play("Nowhere"));
  // The second argument is the share of the state's length to start from, and it applies at once,
  // without a frame.
  EXPECT_TRUE(animator_->Play("Shown", 0.5f));
  EXPECT_FLOAT_EQ(animator_->GetCurrentStateInfo().normalized_time, 0.5f);
}

TEST_F(AnimatorTest, BoolAndIntConditionsAndStateOnDisable) {
  // There is no defaultState here, so the animator starts in the first state listed, Off.
  auto controller = AnimatorController::FromJson("test", nlohmann::json::parse(R"({
    "parameters": {"enabled": "bool", "count": "int", "go": "trigger"},
    "states": [{"name": "Off"}, {"name": "On", "duration": 1}, {"name": "Many", "duration": 1}],
    "transitions": [
      {"from": "Off", "to": "On", "conditions": [{"parameter": "enabled", "equals": true}]},
      {"from": "On", "to": "Off", "conditions": [{"parameter": "enabled", "equals": false}]},
      {"from": "On", "to": "Many", "trigger": "go", "conditions": [{"parameter": "count", "greater": 2}]}
    ]})"));
  animator_->SetController(controller);
  Frames(1);
  EXPECT_EQ(State(), "Off");
  animator_->SetBool("enabled", true);
  Frames(1);
  EXPECT_EQ(State(), "On");
  // The trigger waits for its condition.
  animator_->SetTrigger("go");
  // "greater" is strict: 2 does not pass and 3 does. A trigger whose other condition fails stays
  // pending, so it need not be set again.
  animator_->SetInteger("count", 2);
  Frames(1);
  EXPECT_EQ(State(), "On");
  animator_->SetInteger("count", 3);
  Frames(1);
  EXPECT_EQ(State(), "Many");

  // Without keepStateOnDisable an enable starts over; with it the state stays.
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_FALSE(animator_->IsInitialized());
  Frames(1);
  EXPECT_EQ(State(), "Off");
  animator_->SetKeepStateOnDisable(true);
  animator_->SetBool("enabled", true);
  Frames(1);
  object_->SetActive(false);
  object_->SetActive(true);
  // Checked before another frame is stepped: the animator is still initialized and does not enter
  // its first state again.
  EXPECT_TRUE(animator_->IsInitialized());
  EXPECT_EQ(State(), "On");
}

TEST_F(AnimatorTest, ControllerFilesAreValidatedAndLoadedByTheComponent) {
  EXPECT_THROW(AnimatorController::Load("missing_animator"), std::runtime_error);
  EXPECT_THROW(AnimatorController::Load("../ui/sample_popup"), std::exception);
  // One fault per row: no states, a negative duration, a target state that does not exist, a
  // trigger that is not declared, and a parameter type that is not supported.
  const char* bad[] = {
      R"({"states": []})",
      R"({"states": [{"name": "A", "duration": -1}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "trigger": "nope"}]})",
      R"({"parameters": {"x": "float"}, "states": [{"name": "A"}]})",
  };
  for (const char* text : bad)
    EXPECT_THROW(AnimatorController::FromJson("bad", nlohmann::json::parse(text)), std::runtime_error) << text;

  auto from_file = DeserializeObject(nlohmann::json::parse(R"({"name": "Loaded",
      "components": [{"type": "Animator", "fields": {"controller": "ui_item"}}]})"),
                                     "test");
  auto copy = Instantiate(*from_file);
  auto animator = copy->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->HasController());
  // Both sides must be the same object and not merely equal content: the controller is cached by
  // name and survives both loading and copying.
  EXPECT_EQ(animator->GetController(), AnimatorController::Load("ui_item"));
  Frames(1);
  EXPECT_TRUE(animator->IsInitialized());
  // The second text is put together at run time, so the hashes agree only if they depend on the
  // characters and not on the address.
  EXPECT_EQ(Animator::StringToHash("show"), Animator::StringToHash(std::string("sh") + "ow"));
}

}  // namespace
}  // namespace quillmoor::engine
