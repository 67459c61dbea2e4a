// The frame's passes visit only the components with a step of their own: one without an Update
// is never called for it, while its Start and its other steps go on as before, in order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/scene_internal.h"
#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;

// Component's protected steps, named through a derived class.
struct Steps : Component {
  static constexpr void (Component::*update)() = &Steps::Update;
  static constexpr void (Component::*fixedUpdate)() = &Steps::FixedUpdate;
  static constexpr void (Component::*lateUpdate)() = &Steps::LateUpdate;
};

// A Start and a LateUpdate only.
class LateOnly : public Component {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<LateOnly>(*this); }

 protected:
  void Start() override { Journal().push_back(GetGameObject().GetName() + ".Start"); }
  void LateUpdate() override { Journal().push_back(GetGameObject().GetName() + ".LateUpdate"); }
};
// Inherits its Update from a class between it and Component.
class Inherited : public Recorder {};
// Component as its second base.
struct Interface {
  virtual ~Interface() = default;
  virtual int Value() const { return 1; }
};
class SecondBase : public Interface, public Component {
 protected:
  void FixedUpdate() override {}
};

TEST(StepPassesTest, TellsWhichStepsATypeKeepsFromComponent) {
  struct Case {
    const char* name;
    std::shared_ptr<Component> component;
    bool update, fixedUpdate, lateUpdate;  // default steps
  };
  const Case cases[] = {
      {"plain", std::make_shared<Component>(), true, true, true},
      {"recorder", std::make_shared<Recorder>(), false, false, false},
      {"late only", std::make_shared<LateOnly>(), true, true, false},
      {"inherited", std::make_shared<Inherited>(), false, false, false},
      {"second base", std::make_shared<SecondBase>(), true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SceneAccess::IsDefaultStep(*c.component, Steps::update), c.update);
    EXPECT_EQ(SceneAccess::IsDefaultStep(*c.component, Steps::fixedUpdate), c.fixedUpdate);
    EXPECT_EQ(SceneAccess::IsDefaultStep(*c.component, Steps::lateUpdate), c.lateUpdate);
  }
}

class StepPassesSceneTest : public SceneTest {};

TEST_F(StepPassesSceneTest, AComponentWithoutAStepIsNotVisitedForItButKeepsItsStartAndOtherSteps) {
  auto first = GameObject::Create("L");
  auto late = first->AddComponent<LateOnly>();
  auto second = GameObject::Create("R");
  second->AddComponent<Recorder>();
  TakeJournal();
  Frame();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("L.Start", "R.Start", "R.Update", "R.FixedUpdate", "L.LateUpdate", "R.LateUpdate"));
  const auto& passes = SceneAccess::State().passes;
  EXPECT_EQ(passes[0].slots.size(), 1u) << "the Update pass holds the recorder only";
  EXPECT_EQ(passes[2].slots.size(), 2u);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("R.Update", "R.FixedUpdate", "L.LateUpdate", "R.LateUpdate"));
  // Enabled again it comes last in the passes, as any re-enabled component.
  late->SetEnabled(false);
  late->SetEnabled(true);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("R.Update", "R.FixedUpdate", "R.LateUpdate", "L.LateUpdate"));
  first->SetActive(false);
  Frame();
  EXPECT_THAT(TakeJournal(), ElementsAre("R.Update", "R.FixedUpdate", "R.LateUpdate"));
  first->SetActive(true);
  auto copy = Instantiate(*first);
  copy->SetName("C");
  Frame();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("C.Start", "R.Update", "R.FixedUpdate", "R.LateUpdate", "L.LateUpdate", "C.LateUpdate"));
  EXPECT_EQ(passes[0].slots.size(), 1u);
}

}  // namespace
}  // namespace quillmoor::engine::testing
