#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_internal.h"
#include "scene_fixture.h"
#include "support/log_capture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneLifeCycleTest : public SceneTest {};

TEST_F(SceneLifeCycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdateThenPhasesInOrder) {
  auto object = GameObject::Create("A");
  object->AddComponent<Recorder>();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable"));

  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "A.Update", "A.FixedUpdate", "A.LateUpdate"));
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "A.FixedUpdate", "A.LateUpdate"));
}

TEST_F(SceneLifeCycleTest, DisableAndEnableCallOnceEachAndStartNeverRepeats) {
  auto object = GameObject::Create("A");
  auto recorder = object->AddComponent<Recorder>();
  Frame();
  TakeJournal();

  recorder->SetEnabled(false);
  recorder->SetEnabled(false);
  EXPECT_FALSE(recorder->IsActiveAndEnabled());
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable"));

  recorder->SetEnabled(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.Update", "A.FixedUpdate", "A.LateUpdate"));
}

TEST_F(SceneLifeCycleTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
  auto object = GameObject::Create("A");
  auto recorder = std::make_shared<Recorder>();
  recorder->SetEnabled(false);
  object->AttachComponent(recorder);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake"));

  recorder->SetEnabled(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.FixedUpdate", "A.LateUpdate"));
}

TEST_F(SceneLifeCycleTest, InactiveObjectIsAwokenOnFirstActivation) {
  auto parent = GameObject::Create("P");
  parent->SetActive(false);
  auto child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  Frame();
  EXPECT_THAT(TakeJournal(), IsEmpty());

  parent->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("C.Awake", "C.OnEnable"));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDisable", "C.OnEnable"));
}

TEST_F(SceneLifeCycleTest, DestroyIsDeferredToEndOfFrameAndRunsDisableThenDestroyOverTheTree) {
  auto parent = GameObject::Create("P");
  parent->AddComponent<Recorder>();
  auto child = GameObject::Create("C", &parent->GetTransform());
  auto childRecorder = child->AddComponent<Recorder>();
  Frame();
  TakeJournal();
  Handle<GameObject> handle(child);
  Handle<Recorder> componentHandle(childRecorder);

  Destroy(*parent);
  EXPECT_TRUE(IsAlive(parent));
  EXPECT_THAT(TakeJournal(), IsEmpty());

  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("P.Update", "C.Update", "P.FixedUpdate", "C.FixedUpdate", "P.LateUpdate",
                                         "C.LateUpdate", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));
  EXPECT_FALSE(IsAlive(parent));
  EXPECT_FALSE(IsAlive(child));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 0);

  Frame();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(SceneLifeCycleTest, DestroyOfInactiveObjectSkipsDisableAndNeverAwokenSkipsDestroy) {
  auto awoken = GameObject::Create("Awoken");
  awoken->AddComponent<Recorder>();
  awoken->SetActive(false);
  auto template_object = GameObject::CreateDetached("Template");
  template_object->AddComponent<Recorder>();
  TakeJournal();

  DestroyImmediate(*awoken);
  DestroyImmediate(*template_object);
  EXPECT_THAT(TakeJournal(), ElementsAre("Awoken.OnDestroy"));
  EXPECT_FALSE(IsAlive(template_object));
}

TEST_F(SceneLifeCycleTest, DestroyDuringUpdateKeepsTheFrameGoing) {
  auto first = GameObject::Create("First");
  auto second = GameObject::Create("Second");
  auto third = GameObject::Create("Third");
  auto firstRecorder = first->AddComponent<Recorder>();
  second->AddComponent<Recorder>();
  third->AddComponent<Recorder>();
  Frame();
  TakeJournal();

  // Deferred destroy of itself, and an immediate destroy of an object later in the pass.
  firstRecorder->on_update = [&](Recorder& self) {
    Destroy(self.GetGameObject());
    DestroyImmediate(*third);
  };
  FrameLoop::RunPhase(FramePhase::Update);
  EXPECT_THAT(TakeJournal(), ElementsAre("First.Update", "Third.OnDisable", "Third.OnDestroy", "Second.Update"));
  EXPECT_TRUE(IsAlive(first));
  FrameLoop::RunPhase(FramePhase::EndOfFrame);
  EXPECT_THAT(TakeJournal(), ElementsAre("First.OnDisable", "First.OnDestroy"));

  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("Second.Update", "Second.FixedUpdate", "Second.LateUpdate"));
}

TEST_F(SceneLifeCycleTest, ImmediateDestroyOfOwnObjectInsideUpdateIsSafe) {
  auto object = GameObject::Create("Self");
  auto recorder = object->AddComponent<Recorder>();
  Frame();
  recorder->on_update = [](Recorder& self) { DestroyImmediate(self.GetGameObject()); };
  Handle<Recorder> handle(recorder);
  object.reset();
  recorder.reset();
  TakeJournal();
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("Self.Update", "Self.OnDisable", "Self.OnDestroy"));
  EXPECT_FALSE(handle);
}

// What a step destroys at once stays in memory until the outermost step running ends, then goes:
// the step that destroyed its own object still reads it, and so does an outer step whose object a
// nested pass destroyed.
TEST_F(SceneLifeCycleTest, ObjectsDestroyedAtOnceInAStepLiveUntilTheOutermostStepEnds) {
  auto outer = GameObject::Create("Outer")->AddComponent<Recorder>();
  auto inner = GameObject::Create("Inner")->AddComponent<Recorder>();
  Frame();
  TakeJournal();
  std::weak_ptr<GameObject> outerObject = outer->GetGameObjectPtr(), innerObject = inner->GetGameObjectPtr();
  std::weak_ptr<Component> outerComponent = outer, innerComponent = inner;
  std::vector<std::string> seen;
  inner->on_late_update = [&](Recorder& self) {
    DestroyImmediate(self.GetGameObject());
    DestroyImmediate(*outerObject.lock());
    // Both still here for the rest of this step.
    seen.push_back(self.GetGameObject().GetName() + " " + std::to_string(self.GetGameObject().GetComponentCount()));
  };
  outer->on_update = [&](Recorder& self) {
    FrameLoop::RunPhase(FramePhase::LateUpdate);  // a nested pass: Inner's step destroys this object
    seen.push_back(self.GetGameObject().GetName() + (IsAlive(&self.GetGameObject()) ? " alive" : " destroyed"));
    seen.push_back(std::string(innerObject.expired() ? "inner gone" : "inner kept"));
  };
  outer.reset();
  inner.reset();
  FrameLoop::RunPhase(FramePhase::Update);
  EXPECT_THAT(seen, ElementsAre("Inner 2", "Outer destroyed", "inner kept"));
  EXPECT_TRUE(outerObject.expired());
  EXPECT_TRUE(innerObject.expired());
  EXPECT_TRUE(outerComponent.expired());
  EXPECT_TRUE(innerComponent.expired());

  // Outside any step a destroy lets go at once.
  auto loose = GameObject::Create("Loose");
  std::weak_ptr<GameObject> looseObject = loose;
  loose.reset();
  DestroyImmediate(*looseObject.lock());
  EXPECT_TRUE(looseObject.expired());
}

TEST_F(SceneLifeCycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
  auto spawner = GameObject::Create("Spawner");
  auto recorder = spawner->AddComponent<Recorder>();
  Frame();
  recorder->on_update = [](Recorder& self) {
    auto spawned = GameObject::Create("Spawned");
    spawned->AddComponent<Recorder>();
    self.on_update = nullptr;
  };
  TakeJournal();
  FrameLoop::RunPhase(FramePhase::Update);
  EXPECT_THAT(TakeJournal(), ElementsAre("Spawner.Update", "Spawned.Awake", "Spawned.OnEnable"));
  FrameLoop::RunPhase(FramePhase::LateUpdate);
  EXPECT_THAT(TakeJournal(), ElementsAre("Spawned.Start", "Spawner.LateUpdate", "Spawned.LateUpdate"));
  FrameLoop::RunPhase(FramePhase::Update);
  EXPECT_THAT(TakeJournal(), ElementsAre("Spawner.Update", "Spawned.Update"));
}

TEST_F(SceneLifeCycleTest, DestroyingAComponentLeavesTheObject) {
  auto object = GameObject::Create("A");
  auto recorder = object->AddComponent<Recorder>();
  Frame();
  TakeJournal();
  Destroy(*recorder);
  EXPECT_NE(object->GetComponent<Recorder>(), nullptr);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "A.FixedUpdate", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(IsAlive(object));
  EXPECT_FALSE(IsAlive(recorder));
  EXPECT_EQ(recorder->TryGetGameObject(), nullptr);
}

TEST_F(SceneLifeCycleTest, DelayedDestroyWaitsForScaledTime) {
  auto object = GameObject::Create("A");
  Destroy(*object, 0.05);
  Frame();
  Frame();
  EXPECT_TRUE(IsAlive(object));
  Frame();
  Frame();
  EXPECT_FALSE(IsAlive(object));
}

TEST_F(SceneLifeCycleTest, TransformCannotBeDestroyedOrAdded) {
  ::quillmoor::testing::LogCapture log;
  auto object = GameObject::Create("A");
  DestroyImmediate(object->GetTransform());
  Destroy(object->GetTransform());
  Frame();
  EXPECT_TRUE(IsAlive(&object->GetTransform()));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_THROW(object->AddComponent<Transform>(), std::logic_error);
}

TEST_F(SceneLifeCycleTest, ExceptionInOneComponentIsLoggedAndOthersRun) {
  ::quillmoor::testing::LogCapture log;
  auto bad = GameObject::Create("Bad");
  auto good = GameObject::Create("Good");
  bad->AddComponent<Recorder>()->on_update = [](Recorder&) { throw std::runtime_error("boom"); };
  good->AddComponent<Recorder>();
  Frame();
  Frame();
  EXPECT_EQ(good->GetComponent<Recorder>()->updates, 2);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(log.Contains("Update of a component on 'Bad'"));
}

TEST_F(SceneLifeCycleTest, ComponentAddedInAwakeIsAwokenToo) {
  auto object = GameObject::Create("A");
  auto recorder = std::make_shared<Recorder>();
  recorder->on_awake = [](Recorder& self) {
    if (self.GetGameObject().GetComponents<Recorder>().size() == 1) self.GetGameObject().AddComponent<Recorder>();
  };
  object->AttachComponent(recorder);
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.Awake", "A.OnEnable", "A.OnEnable"));
}

TEST_F(SceneLifeCycleTest, OnlyComponentsOfActiveObjectsAreTicked) {
  std::vector<std::shared_ptr<GameObject>> objects;
  for (int i = 0; i < 20; ++i) objects.emplace_back(GameObject::Create("O"))->AddComponent<Recorder>();
  for (int i = 0; i < 10; ++i) objects[i]->SetActive(false);
  Frame();
  Journal().clear();
  Frame();
  EXPECT_EQ(Journal().size(), 30u);  // ten live objects, three phases
}


// Components that override only some frame steps: each must still get exactly those, however the
// override is declared and however the component was made.
class OnlyFixed : public Component {
 protected:
  void FixedUpdate() override { Journal().push_back(GetGameObject().GetName() + ".FixedUpdate"); }
};
class PublicLate : public Component {
 public:
  void LateUpdate() override { Journal().push_back(GetGameObject().GetName() + ".LateUpdate"); }
};
class PrivateUpdate : public Component {
 private:
  void Update() override { Journal().push_back(GetGameObject().GetName() + ".Update"); }
};
class InheritsFixed : public OnlyFixed {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<InheritsFixed>(*this); }
};
class NoSteps : public Component {
 protected:
  void Start() override { Journal().push_back(GetGameObject().GetName() + ".Start"); }
};

TEST_F(SceneLifeCycleTest, EachTypeGetsTheStepsItOverridesWhereverItWasMade) {
  ComponentRegistry::Register<PublicLate>("TestPublicLate");
  GameObject::Create("F")->AddComponent<OnlyFixed>();
  GameObject::Create("P")->AddComponent<PrivateUpdate>();
  GameObject::Create("I")->AddComponent<InheritsFixed>();
  GameObject::Create("N")->AddComponent<NoSteps>();
  GameObject::Create("R")->AttachComponent(ComponentRegistry::Create("TestPublicLate"));
  auto original = GameObject::Create("Template");
  original->AddComponent<InheritsFixed>();
  original->SetActive(false);
  auto copy = Instantiate(*original);
  copy->SetName("C");
  copy->SetActive(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ::testing::UnorderedElementsAre("F.FixedUpdate", "P.Update", "I.FixedUpdate", "N.Start",
                                                             "R.LateUpdate", "C.FixedUpdate"));
  ComponentRegistry::Unregister("TestPublicLate");
}

// Each step's pass walks only the components with work in it, in the order they were enabled;
// what is enabled, disabled or destroyed between or during passes, and passes run from inside a
// step, see the same components in the same order as a walk over every enabled one.
TEST_F(SceneLifeCycleTest, StepPassesKeepTheirOrderThroughEnablesDisablesAndNestedPasses) {
  auto a = GameObject::Create("A")->AddComponent<Recorder>();
  GameObject::Create("F")->AddComponent<OnlyFixed>();
  auto b = GameObject::Create("B")->AddComponent<Recorder>();
  GameObject::Create("L")->AddComponent<PublicLate>();
  Frame();
  TakeJournal();

  // Between passes: A off, C on.
  a->SetEnabled(false);
  auto c = GameObject::Create("C");
  c->AddComponent<Recorder>();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "C.Awake", "C.OnEnable"));
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("C.Start", "B.Update", "C.Update", "F.FixedUpdate", "B.FixedUpdate",
                                         "C.FixedUpdate", "B.LateUpdate", "L.LateUpdate", "C.LateUpdate"));
  // Back on, A comes last.
  a->SetEnabled(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "B.Update", "C.Update", "A.Update", "F.FixedUpdate",
                                         "B.FixedUpdate", "C.FixedUpdate", "A.FixedUpdate", "B.LateUpdate",
                                         "L.LateUpdate", "C.LateUpdate", "A.LateUpdate"));

  // During a pass: C destroyed at once is not called, D enabled waits for the next pass.
  b->on_late_update = [&](Recorder& self) {
    self.on_late_update = nullptr;
    DestroyImmediate(*c);
    GameObject::Create("D")->AddComponent<Recorder>();
  };
  FrameLoop::RunPhase(FramePhase::LateUpdate);
  EXPECT_THAT(TakeJournal(), ElementsAre("B.LateUpdate", "C.OnDisable", "C.OnDestroy", "D.Awake", "D.OnEnable",
                                         "L.LateUpdate", "A.LateUpdate"));

  // A pass run from inside another step's pass, after the list of its step went out of date.
  b->on_update = [](Recorder& self) {
    self.on_update = nullptr;
    FrameLoop::RunPhase(FramePhase::LateUpdate);
  };
  FrameLoop::RunPhase(FramePhase::Update);
  EXPECT_THAT(TakeJournal(), ElementsAre("D.Start", "B.Update", "B.LateUpdate", "L.LateUpdate", "A.LateUpdate",
                                         "D.LateUpdate", "A.Update", "D.Update"));
  // And from inside its own step's pass, with that list current.
  FrameLoop::RunPhase(FramePhase::LateUpdate);
  TakeJournal();
  b->on_late_update = [](Recorder& self) {
    self.on_late_update = nullptr;
    FrameLoop::RunPhase(FramePhase::LateUpdate);
  };
  FrameLoop::RunPhase(FramePhase::LateUpdate);
  EXPECT_THAT(TakeJournal(), ElementsAre("B.LateUpdate", "B.LateUpdate", "L.LateUpdate", "A.LateUpdate",
                                         "D.LateUpdate", "L.LateUpdate", "A.LateUpdate", "D.LateUpdate"));
}

// Works in Update and FixedUpdate while it has work there. With none a step changes nothing, so
// it may rest in it (`rests`); one that never rests is the walk over every component to compare.
class Sleeper : public Component {
 public:
  bool rests = true;
  int work[2] = {0, 0};
  int idle_calls = 0;
  void Give(int step, int amount) {
    work[step] += amount;
    WakeIn(step == 0 ? FrameSteps::kUpdate : FrameSteps::kFixedUpdate);
  }

 protected:
  void Update() override { Step(0, FrameSteps::kUpdate, ".Update"); }
  void FixedUpdate() override { Step(1, FrameSteps::kFixedUpdate, ".FixedUpdate"); }

 private:
  void Step(int step, std::uint8_t bit, const char* call) {
    if (work[step] == 0) {
      ++idle_calls;
      if (rests) RestIn(bit);
      return;
    }
    --work[step];
    Journal().push_back(GetGameObject().GetName() + call);
  }
};

// Notes its steps and runs, once, what the script left it for the step.
class Actor : public Component {
 public:
  std::function<void()> on_update, on_fixed;

 protected:
  void Update() override { Run(on_update, ".Update"); }
  void FixedUpdate() override { Run(on_fixed, ".FixedUpdate"); }

 private:
  void Run(std::function<void()>& hook, const char* call) {
    Journal().push_back(GetGameObject().GetName() + call);
    if (auto once = std::move(hook)) {
      hook = nullptr;
      once();
    }
  }
};

struct RestingRun {
  std::vector<std::string> journal;  // every frame's calls, after a line naming the frame
  int idle_calls = 0;
  std::uint8_t resting_while_idle = 0;
};

// Sleepers woken between frames, earlier and later in a pass, in the other step, after a hole
// renumbered the slots, around a nested pass, while disabled, just before being destroyed, made
// during a pass, and after a started component came back on the list during the pass.
RestingRun RunSleepers(bool rests) {
  RestingRun run;
  auto a = GameObject::Create("A")->AddComponent<Actor>();
  auto s = GameObject::Create("S")->AddComponent<Sleeper>();
  auto t = GameObject::Create("T")->AddComponent<Sleeper>();
  auto b = GameObject::Create("B")->AddComponent<Actor>();
  auto x = GameObject::Create("X")->AddComponent<Actor>();
  std::vector<std::shared_ptr<Sleeper>> sleepers{s, t};
  for (auto& sleeper : sleepers) sleeper->rests = rests;
  auto frame = [&](const char* what) {
    FrameLoop::Step(1.0 / 60.0);
    run.journal.push_back(std::string("-- ") + what);
    for (auto& line : Journal()) run.journal.push_back(line);
    Journal().clear();
  };
  frame("all idle");
  frame("idle again");
  run.resting_while_idle = s->GetRestingSteps();
  s->Give(1, 1);
  frame("woken between frames");
  a->on_fixed = [&] { t->Give(1, 1); };
  frame("woken earlier in the pass");
  b->on_fixed = [&] { s->Give(1, 1); };
  frame("woken later in the pass");
  frame("its next pass");
  a->on_update = [&] {
    s->Give(0, 2);
    t->Give(1, 1);
  };
  frame("woken in Update, in both steps");
  frame("the second Update");
  s->SetEnabled(false);
  s->SetEnabled(true);
  s->Give(1, 1);
  frame("enabled again: last in the order");
  DestroyImmediate(x->GetGameObject());
  b->on_fixed = [&] {
    t->Give(1, 1);
    s->Give(1, 1);
  };
  frame("the slots renumbered past a hole");
  frame("those woken late");
  a->on_fixed = [&] {
    t->Give(1, 2);
    FrameLoop::RunPhase(FramePhase::FixedUpdate);
  };
  frame("a nested pass");
  s->SetEnabled(false);
  s->Give(1, 1);
  frame("woken while disabled");
  s->SetEnabled(true);
  frame("enabled with work");
  a->on_fixed = [&] {
    t->Give(1, 1);
    DestroyImmediate(t->GetGameObject());
  };
  frame("woken, then destroyed");
  b->on_fixed = [&] {
    auto u = GameObject::Create("U")->AddComponent<Sleeper>();
    u->rests = rests;
    u->Give(1, 1);
    sleepers.push_back(u);
    s->Give(1, 1);
  };
  frame("made during the pass");
  frame("its first pass");
  frame("idle once more");  // the resting met leave the lists
  b->on_fixed = [&] {
    a->SetEnabled(false);
    a->SetEnabled(true);
    s->Give(1, 1);
  };
  frame("a started one enabled again in the pass");
  frame("all idle at the end");
  for (auto& sleeper : sleepers) run.idle_calls += sleeper->idle_calls;
  return run;
}

// A resting component is skipped only while its step would change nothing: every call to every
// component, in every pass, is the same as when none ever rests.
TEST_F(SceneLifeCycleTest, RestingComponentsLeaveThePassesAndComeBackInTheirPlace) {
  const RestingRun awake = RunSleepers(false);
  SceneManager::Reset();
  const RestingRun resting = RunSleepers(true);
  EXPECT_EQ(resting.journal, awake.journal);
  EXPECT_EQ(resting.resting_while_idle, FrameSteps::kUpdate | FrameSteps::kFixedUpdate);
  EXPECT_EQ(awake.resting_while_idle, 0);
  EXPECT_LT(resting.idle_calls, awake.idle_calls / 2);  // the resting were left out
  // The order the comparison rests on, for the passes that woke a sleeper.
  auto from = [&](const char* what) {
    auto at = std::find(awake.journal.begin(), awake.journal.end(), std::string("-- ") + what);
    return std::vector<std::string>(at + 1, std::find_if(at + 1, awake.journal.end(), [](const std::string& line) {
                                      return line.starts_with("-- ");
                                    }));
  };
  EXPECT_THAT(from("woken earlier in the pass"),
              ElementsAre("A.Update", "B.Update", "X.Update", "A.FixedUpdate", "T.FixedUpdate", "B.FixedUpdate",
                          "X.FixedUpdate"));
  EXPECT_THAT(from("its next pass"),
              ElementsAre("A.Update", "B.Update", "X.Update", "A.FixedUpdate", "S.FixedUpdate", "B.FixedUpdate",
                          "X.FixedUpdate"));
  // Back on the list during the pass, A waits for the next one, woken sleeper or not.
  EXPECT_THAT(from("a started one enabled again in the pass"),
              ElementsAre("A.Update", "B.Update", "A.FixedUpdate", "B.FixedUpdate", "S.FixedUpdate"));
  EXPECT_THAT(from("all idle at the end"), ElementsAre("B.Update", "A.Update", "B.FixedUpdate", "A.FixedUpdate"));
  EXPECT_THAT(from("a nested pass"),
              ElementsAre("A.Update", "B.Update", "A.FixedUpdate", "A.FixedUpdate", "T.FixedUpdate", "B.FixedUpdate",
                          "T.FixedUpdate", "B.FixedUpdate"));
}

// Compaction starts at the lowest hole, whatever order the holes came in: the slots after it move
// down with what the passes test of them (a resting sleeper stays resting, and wakes in its place).
TEST_F(SceneLifeCycleTest, CompactionKeepsTheOrderAndTheRestingThroughHolesMadeInAnyOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> changes;  // "-X" disables X, "+X" enables it again (it goes last)
  };
  const Case cases[] = {
      {"one hole after the sleeper", {"-D"}},
      {"one hole before it", {"-B"}},
      {"the first slot", {"-A"}},
      {"the last slot", {"-E"}},
      {"a high hole, then a lower one", {"-E", "-B"}},
      {"a low hole, then a higher one", {"-A", "-D"}},
      {"neighbours", {"-C", "-B"}},
      {"a hole refilled at the end", {"-B", "+B", "-D"}},
      {"the sleeper itself, back last", {"-S", "+S", "-A"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SceneManager::Reset();
    Journal().clear();
    std::vector<std::string> order{"A", "B", "C", "S", "D", "E"};
    std::map<std::string, std::shared_ptr<Component>> made;
    std::shared_ptr<Sleeper> sleeper;
    for (const std::string& name : order) {
      auto object = GameObject::Create(name);
      if (name == "S") {
        sleeper = object->AddComponent<Sleeper>();
        made[name] = sleeper;
      } else {
        made[name] = object->AddComponent<Actor>();
      }
    }
    Frame();  // the sleeper finds nothing to do and rests in both steps
    ASSERT_EQ(sleeper->idle_calls, 2);
    for (const std::string& change : test.changes) {
      const std::string name = change.substr(1);
      made[name]->SetEnabled(change[0] == '+');
      std::erase(order, name);
      if (change[0] == '+') order.push_back(name);
    }
    Journal().clear();
    sleeper->Give(1, 1);
    Frame();
    std::vector<std::string> expected;
    for (const std::string& name : order)
      if (name != "S") expected.push_back(name + ".Update");
    for (const std::string& name : order) expected.push_back(name + ".FixedUpdate");
    EXPECT_EQ(TakeJournal(), expected);
    // No hole is left behind, and each slot's flags are its component's.
    const SceneState& state = SceneAccess::State();
    ASSERT_EQ(state.ticking.size(), order.size());
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
      EXPECT_EQ(state.ticking[slot].component, made[order[slot]].get()) << slot;
      EXPECT_EQ(state.ticking[slot].flags, SceneState::kTickReady | made[order[slot]]->GetRestingSteps()) << slot;
    }
    Frame();
    EXPECT_EQ(sleeper->idle_calls, 3);  // its FixedUpdate found nothing again; its Update still rests
    EXPECT_EQ(sleeper->GetRestingSteps(), FrameSteps::kUpdate | FrameSteps::kFixedUpdate);
  }
}

}  // namespace
}  // namespace quillmoor::engine::testing
