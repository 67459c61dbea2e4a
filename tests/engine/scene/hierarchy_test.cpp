/*
 * Checks how a tree of game objects answers questions about activity, components and names. The
 * fixture rebuilds the same five objects for each test, with one branch switched off, so many
 * expectations come in pairs: what is seen by default, and what is seen when inactive objects
 * count too. Component look-ups go by class or by an interface that is no component itself, and
 * enable and disable calls are read back from the journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual int Health() const = 0;
};

// The health number tells instances apart, so a list such as 5, 6, 7 shows both which components
// were found and in what order.
class Armor : public Component, public IDamageable {
 public:
  explicit Armor(int health = 1) : health_(health) {}
  int Health() const override { return health_; }

 private:
  int health_;
};

class Marker : public Component {};

class SceneHierarchyTest : public SceneTest {
 protected:
  // Root ─┬─ A ── A1
  //       └─ B (inactive) ── B1
  void SetUp() override {
    SceneTest::SetUp();
    root_ = GameObject::Create("Root");
    a_ = GameObject::Create("A", &root_->GetTransform());
    a1_ = GameObject::Create("A1", &a_->GetTransform());
    b_ = GameObject::Create("B", &root_->GetTransform());
    b1_ = GameObject::Create("B1", &b_->GetTransform());
    // B1 keeps its own flag on and is inactive only through B.
    b_->SetActive(false);
  }
  std::shared_ptr<GameObject> root_, a_, a1_, b_, b1_;
};

TEST_F(SceneHierarchyTest, ActiveInHierarchyFollowsEveryAncestor) {
  EXPECT_TRUE(a1_->IsActiveInHierarchy());
  EXPECT_TRUE(b1_->IsActiveSelf());
  EXPECT_FALSE(b1_->IsActiveInHierarchy());
  root_->SetActive(false);
  EXPECT_FALSE(a1_->IsActiveInHierarchy());
  // B's own flag is on again, but Root is still off, so B1 stays inactive until Root returns too.
  b_->SetActive(true);
  EXPECT_FALSE(b1_->IsActiveInHierarchy());
  root_->SetActive(true);
  EXPECT_TRUE(b1_->IsActiveInHierarchy());
}

TEST_F(SceneHierarchyTest, ReparentingUnderAnInactiveParentDisablesComponents) {
  a1_->AddComponent<Recorder>();
  // Drops the calls made by adding the component, so the next check sees only the move.
  TakeJournal();
  a1_->GetTransform().SetParent(&b_->GetTransform());
  EXPECT_FALSE(a1_->IsActiveInHierarchy());
  EXPECT_THAT(TakeJournal(), ElementsAre("A1.OnDisable"));
  a1_->GetTransform().SetParent(&root_->GetTransform());
  EXPECT_THAT(TakeJournal(), ElementsAre("A1.OnEnable"));
}

TEST_F(SceneHierarchyTest, LookupByTypeAndByInterface) {
  root_->AddComponent<Marker>();
  auto armor = a_->AddComponent<Armor>(5);
  a1_->AddComponent<Armor>(6);
  b1_->AddComponent<Armor>(7);

  auto damageable = a_->GetComponent<IDamageable>();
  ASSERT_NE(damageable, nullptr);
  EXPECT_EQ(damageable->Health(), 5);
  EXPECT_EQ(a_->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(armor->GetComponent<Transform>().get(), &a_->GetTransform());

  // Root has no Armor, so the search goes down and meets A (5) before A1 (6).
  EXPECT_EQ(root_->GetComponentInChildren<IDamageable>()->Health(), 5);
  EXPECT_EQ(b_->GetComponentInChildren<IDamageable>(), nullptr);
  EXPECT_EQ(b_->GetComponentInChildren<IDamageable>(true)->Health(), 7);

  auto health = [](const std::vector<std::shared_ptr<IDamageable>>& list) {
    std::vector<int> values;
    for (const auto& entry : list) values.push_back(entry->Health());
    return values;
  };
  EXPECT_THAT(health(root_->GetComponentsInChildren<IDamageable>()), ElementsAre(5, 6));
  EXPECT_THAT(health(root_->GetComponentsInChildren<IDamageable>(true)), ElementsAre(5, 6, 7));
  // Starts with a stale null entry: a size of 3, not 4, shows that the call replaces the contents
  // instead of appending.
  std::vector<std::shared_ptr<IDamageable>> reused{nullptr};
  root_->GetComponentsInChildren(true, reused);
  EXPECT_EQ(reused.size(), 3u);

  EXPECT_NE(a1_->GetComponentInParent<Marker>(), nullptr);
  // The search starts at the object itself, so A1's own 6 wins over A's 5.
  EXPECT_EQ(a1_->GetComponentInParent<IDamageable>()->Health(), 6);
  // Inactive objects are skipped, active ancestors above them still count.
  EXPECT_NE(b1_->GetComponentInParent<Marker>(), nullptr);
  // B1's own Armor is skipped because B1 is inactive, and neither B nor Root has one.
  EXPECT_EQ(b1_->GetComponentInParent<IDamageable>(), nullptr);
  EXPECT_EQ(b1_->GetComponentInParent<IDamageable>(true)->Health(), 7);
  EXPECT_EQ(a1_->GetComponentsInParent<IDamageable>().size(), 2u);
}

TEST_F(SceneHierarchyTest, FindSeesActiveObjectsOfEveryLoadedScene) {
  EXPECT_EQ(GameObject::Find("A1"), a1_);
  EXPECT_EQ(GameObject::Find("B1"), nullptr);
  EXPECT_EQ(GameObject::Find("Root/A/A1"), a1_);
  EXPECT_EQ(GameObject::Find("/Root/A"), a_);
  EXPECT_EQ(GameObject::Find("Root/B/B1"), nullptr);
  EXPECT_EQ(GameObject::Find("Missing"), nullptr);

  auto kept = GameObject::Create("Kept");
  kept->SetTag("Player");
  DontDestroyOnLoad(*kept);
  EXPECT_EQ(GameObject::Find("Kept"), kept);
  EXPECT_EQ(GameObject::FindWithTag("Player"), kept);
  // Templates are in no scene.
  auto detached = GameObject::CreateDetached("Detached");
  EXPECT_EQ(GameObject::Find("Detached"), nullptr);
}

TEST_F(SceneHierarchyTest, DestroyedObjectsLeaveTheSearchAndReadAsNull) {
  Handle<GameObject> handle(a_);
  DestroyImmediate(*a_);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(IsAlive(a1_));
  // A1 went with its parent, so B is the one child left.
  EXPECT_EQ(root_->GetChildCount(), 1);
  EXPECT_EQ(GameObject::Find("A1"), nullptr);
  // a_ still owns the memory, so the call is possible, but a destroyed object refuses new
  // components.
  EXPECT_THROW(a_->AddComponent<Marker>(), std::logic_error);
}

}  // namespace
}  // namespace quillmoor::engine::testing
