/*
 * Checks that Instantiate copies a whole object tree, using a template that belongs to no scene.
 * The fixture fills the template with references to objects inside the tree and to one outside it,
 * and the tests compare the copy with the original: inner references must lead to the copied
 * objects, outer ones must stay as they were. Components reach the copy by two routes, a
 * registered field table or their own Clone, and one with neither makes the copy fail. Placement,
 * life-cycle calls and the component overload are covered as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;

// Registered: cloned through its field table.
class Launcher : public Recorder {
 public:
  // A field missing from this table is not cloned: not_registered starts at its default in the
  // copy. The operation name is the string by which a wired listener finds AddPower.
  static void Describe(ComponentType<Launcher>& type) {
    type.Field("power", &Launcher::power)
        .Field("muzzle", &Launcher::muzzle)
        .Field("partner", &Launcher::partner)
        .Field("outside", &Launcher::outside)
        .Field("onFire", &Launcher::on_fire)
        .Field("sights", &Launcher::sights)
        .Field("ranges", &Launcher::ranges)
        .Operation("AddPower", &Launcher::AddPower);
  }
  void AddPower(int amount) { power += amount; }

  int power = 1;
  int not_registered = 0;
  Handle<GameObject> muzzle;
  std::shared_ptr<Launcher> partner;
  Handle<GameObject> outside;
  WiredEvent on_fire;
  std::vector<Handle<GameObject>> sights;
  std::vector<int> ranges;
};

// Not registered, but clones itself with the copy constructor.
class Copyable : public Component {
 public:
  Copyable() = default;
  Copyable(const Copyable&) = default;
  std::shared_ptr<Component> Clone() const override { return std::make_shared<Copyable>(*this); }
  std::string text = "x";
};

class Unclonable : public Component {};

class SceneInstantiateTest : public SceneTest {
 protected:
  // The registry is shared by the whole program, so the type is registered once for the suite and
  // removed after it.
  static void SetUpTestSuite() { ComponentRegistry::Register<Launcher>("TestLauncher"); }
  static void TearDownTestSuite() { ComponentRegistry::Unregister("TestLauncher"); }

  // Template "Tank" ─ "Barrel" ─ "Muzzle", in no scene.
  void SetUp() override {
    SceneTest::SetUp();
    template_ = GameObject::CreateDetached("Tank");
    template_->SetLayer(4);
    template_->SetTag("Enemy");
    template_->GetTransform().SetLocalPosition({3, 4, 1});
    barrel_ = GameObject::Create("Barrel", &template_->GetTransform());
    muzzle_ = GameObject::Create("Muzzle", &barrel_->GetTransform());
    // An inactive object here and a disabled component on Barrel below give the copy two different
    // states to carry over.
    muzzle_->SetActive(false);
    outside_ = GameObject::Create("Outside");
    launcher_ = template_->AddComponent<Launcher>();
    auto barrelLauncher = barrel_->AddComponent<Launcher>();
    barrelLauncher->SetEnabled(false);
    launcher_->power = 7;
    launcher_->not_registered = 9;
    launcher_->muzzle = Handle<GameObject>(muzzle_);
    launcher_->partner = barrelLauncher;
    launcher_->outside = Handle<GameObject>(outside_);
    // One handle into the tree and one out of it, so redirecting has to be decided for each
    // element.
    launcher_->sights = {Handle<GameObject>(barrel_), Handle<GameObject>(outside_)};
    launcher_->ranges = {5, 8};
    // Firing the event adds 2 to the power of Barrel's launcher, not to the launcher that owns the
    // event.
    launcher_->on_fire.AddWiredListener(barrelLauncher, "AddPower", nlohmann::json(2));
    auto copyable = muzzle_->AddComponent<Copyable>();
    copyable->text = "copied";
    TakeJournal();
  }

  std::shared_ptr<GameObject> template_, barrel_, muzzle_, outside_;
  std::shared_ptr<Launcher> launcher_;
};

TEST_F(SceneInstantiateTest, TemplatesInNoSceneGetNoLifeCycle) {
  EXPECT_EQ(template_->GetScene(), nullptr);
  EXPECT_TRUE(TakeJournal().empty());
  // The launcher is enabled on an active object, yet a frame does not update it, because the
  // template is in no scene.
  Frame();
  EXPECT_EQ(launcher_->updates, 0);
}

TEST_F(SceneInstantiateTest, CopyIsDeepWithReferencesInsideTheTreeRedirected) {
  auto copy = Instantiate(*template_);
  EXPECT_EQ(copy->GetName(), "Tank(Clone)");
  EXPECT_EQ(copy->GetScene(), &SceneManager::GetActiveScene());
  EXPECT_EQ(copy->GetLayer(), 4);
  EXPECT_EQ(copy->GetTag(), "Enemy");
  ASSERT_EQ(copy->GetChildCount(), 1);
  GameObject& barrel = copy->GetChild(0);
  // Only the root of the copy gets the "(Clone)" suffix.
  EXPECT_EQ(barrel.GetName(), "Barrel");
  GameObject& muzzle = barrel.GetChild(0);
  EXPECT_FALSE(muzzle.IsActiveSelf());
  EXPECT_EQ(muzzle.GetComponent<Copyable>()->text, "copied");

  auto launcher = copy->GetComponent<Launcher>();
  ASSERT_NE(launcher, launcher_);
  EXPECT_EQ(launcher->power, 7);
  EXPECT_EQ(launcher->not_registered, 0);  // only registered fields are copied
  EXPECT_EQ(launcher->muzzle.Get(), &muzzle);
  EXPECT_EQ(launcher->partner, barrel.GetComponent<Launcher>());
  EXPECT_FALSE(launcher->partner->IsEnabled());
  EXPECT_EQ(launcher->outside.Get(), outside_.get());
  ASSERT_EQ(launcher->sights.size(), 2u);
  EXPECT_EQ(launcher->sights[0].Get(), &barrel);
  EXPECT_EQ(launcher->sights[1].Get(), outside_.get());
  EXPECT_THAT(launcher->ranges, ElementsAre(5, 8));

  launcher->on_fire.Invoke();
  // The copied listener calls the copied Barrel: 1 + 2 = 3, while the original partner stays at 1.
  // It runs although that launcher is disabled.
  EXPECT_EQ(barrel.GetComponent<Launcher>()->power, 3);
  EXPECT_EQ(launcher_->partner->power, 1);

  // The template itself is untouched.
  EXPECT_EQ(launcher_->muzzle.Get(), muzzle_.get());
  EXPECT_EQ(template_->GetScene(), nullptr);
}

TEST_F(SceneInstantiateTest, CopyRunsItsLifeCycleForActiveEnabledParts) {
  auto copy = Instantiate(*template_);
  // The new name is already set when Awake runs. Barrel's launcher is disabled, so it is awoken
  // but gets no OnEnable.
  EXPECT_THAT(TakeJournal(), ElementsAre("Tank(Clone).Awake", "Tank(Clone).OnEnable", "Barrel.Awake"));
  Frame();
  EXPECT_EQ(copy->GetComponent<Launcher>()->updates, 1);
}

TEST_F(SceneInstantiateTest, PlacementWithAndWithoutParent) {
  auto holder = GameObject::Create("Holder");
  holder->GetTransform().SetLocalPosition({100, 0, 0});
  auto underParent = Instantiate(*template_, &holder->GetTransform());
  // The template's local position is kept as it is under the new parent, not converted from a
  // world position.
  EXPECT_EQ(underParent->GetTransform().GetLocalPosition(), Vector3(3, 4, 1));
  EXPECT_EQ(underParent->GetParent(), holder.get());

  // Muzzle is copied out of the middle of the tree. Its copy becomes a root, yet keeps the world
  // position that Muzzle had through its ancestors.
  auto root = Instantiate(barrel_->GetTransform().GetChild(0).GetGameObject());
  EXPECT_EQ(root->GetTransform().GetPosition(), muzzle_->GetTransform().GetPosition());
  EXPECT_EQ(root->GetParent(), nullptr);

  // The position and rotation given are world values: the holder's offset of 100 does not shift
  // the result.
  auto placed = Instantiate(*template_, Vector3(1, 2, 3), 90, &holder->GetTransform());
  EXPECT_EQ(placed->GetTransform().GetPosition(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(placed->GetTransform().GetRotation(), 90);
}

TEST_F(SceneInstantiateTest, CopyOfAComponentReturnsTheMatchingCopy) {
  // Passing a component copies its whole object and returns the counterpart of that component in
  // the copy.
  auto copy = Instantiate(*launcher_);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, launcher_);
  EXPECT_EQ(copy->power, 7);
  EXPECT_EQ(copy->GetGameObject().GetName(), "Tank(Clone)");
}

TEST_F(SceneInstantiateTest, UnclonableComponentsAndDestroyedOriginalsThrow) {
  // Sits on the deepest object of the tree. After the throw, no partial copy is left among the
  // roots of the active scene.
  muzzle_->AddComponent<Unclonable>();
  EXPECT_THROW(Instantiate(*template_), std::logic_error);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 1);  // only "Outside"
  DestroyImmediate(*outside_);
  // outside_ still holds the memory, so the destroyed object can be passed in and is refused by
  // its state.
  EXPECT_THROW(Instantiate(*outside_), std::invalid_argument);
}

}  // namespace
}  // namespace quillmoor::engine::testing
