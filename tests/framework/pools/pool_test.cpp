/*
 * Checks that a pool hands out copies of a template, takes them back for reuse and copes with
 * copies destroyed behind its back. A pool keeps a group per template with a work and an idle
 * list; taking a scene copy puts it under the manager's Work anchor, and restoring it moves it
 * under the inactive Idle anchor. The created count goes down when copies are destroyed, so it is
 * not a running total. The scene, the time and the PoolManager are process-wide, which is why the
 * fixture resets them around each test.
 */
#include "framework/pools/pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "framework/pools/pool_contracts.h"
#include "framework/pools/pool_manager.h"
#include "framework/pools/pool_unit.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

using engine::GameObject;
using engine::Vector3;

// Counts its Restore calls, which tells the tests whether and how often the pool reset a copy.
class Resettable : public engine::Component, public IPoolRestorable {
 public:
  void Restore() override { ++restores; }
  // Makes a new component instead of copying this one, so a copy starts at 0 restores whatever the
  // template has counted.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Resettable>(); }
  int restores = 0;
};

// A plain type with no engine base, for the pool's path that needs no template object.
struct Bullet {
  int shots = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    // Must come before MakePool, or pool_ would belong to the manager being dropped.
    PoolManager::ResetInstance();
    template_ = GameObject::CreateDetached("Shell");
    template_->AddComponent<Resettable>();
    // A position away from the origin, so that a copy which failed to take over the transform
    // would be noticed.
    template_->GetTransform().SetLocalPosition({3, 4, 0});
    pool_ = PoolManager::Instance().MakePool("TestPool");
  }
  void TearDown() override {
    PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }
  // Steps the engine one frame. Clear need not destroy scene copies on the spot, so tests step
  // once before asking whether they are alive; DestroyImmediate needs no step.
  static void EndFrame() { engine::FrameLoop::StepFrames(1); }

  // Groups are looked up by this object's address, so the fixture keeps it alive for the whole
  // test.
  std::shared_ptr<GameObject> template_;
  std::shared_ptr<Pool> pool_;
};

TEST_F(PoolTest, ManagerMakesWorkAndIdleAnchors) {
  auto& manager = PoolManager::Instance();
  auto root = GameObject::Find("PoolManager");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(&manager.GetRootObject(), root.get());
  EXPECT_EQ(manager.GetWorkAnchor().GetParent(), &root->GetTransform());
  EXPECT_EQ(manager.GetWorkAnchor().GetGameObject().GetName(), "Work");
  EXPECT_EQ(manager.GetIdleAnchor().GetGameObject().GetName(), "Idle");
  EXPECT_TRUE(manager.GetWorkAnchor().GetGameObject().IsActiveSelf());
  // The anchor itself is inactive, which makes a copy parented under it inactive in the hierarchy.
  EXPECT_FALSE(manager.GetIdleAnchor().GetGameObject().IsActiveSelf());
  EXPECT_EQ(manager.GetDefaultPool()->GetName(), "Pool");
  EXPECT_EQ(manager.GetDefaultPool(), manager.GetPool("Pool"));
  // Asking to make a pool under a name in use returns the existing pool, while GetPool on an
  // unknown name gives null and makes nothing.
  EXPECT_EQ(manager.MakePool("TestPool"), pool_);
  EXPECT_EQ(manager.GetPool("Missing"), nullptr);
}

TEST_F(PoolTest, ReusesReturnedCopiesFirstInFirstOut) {
  auto first = pool_->TakeSceneObject(template_);
  auto second = pool_->TakeSceneObject(template_);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(pool_->GetCreatedCount(), 2);
  EXPECT_EQ(first->GetTransform().GetParent(), &PoolManager::Instance().GetWorkAnchor());
  // The world position equals the template's local one, so the Work anchor adds no offset.
  EXPECT_EQ(first->GetTransform().GetPosition(), Vector3(3, 4, 0));

  EXPECT_TRUE(pool_->Restore(first));
  EXPECT_EQ(first->GetTransform().GetParent(), &PoolManager::Instance().GetIdleAnchor());
  EXPECT_FALSE(first->IsActiveInHierarchy());
  EXPECT_TRUE(pool_->Restore(second));

  // The idle list is [first, second] here, and takes come from the front; a stack would hand out
  // second first.
  EXPECT_EQ(pool_->TakeSceneObject(template_), first);
  EXPECT_EQ(pool_->TakeSceneObject(template_), second);
  EXPECT_TRUE(first->IsActiveInHierarchy());
  EXPECT_EQ(pool_->GetCreatedCount(), 2);
}

TEST_F(PoolTest, RestoreRefusesWhatThePoolDidNotMake) {
  auto other = PoolManager::Instance().MakePool("Other");
  // Made from the same template but by another pool, so the refusal has to rest on who made the
  // copy, not on its template.
  auto foreign = other->TakeSceneObject(template_);
  auto loose = GameObject::Create("Loose");
  EXPECT_FALSE(pool_->Restore(foreign));
  EXPECT_FALSE(pool_->Restore(template_));
  EXPECT_FALSE(pool_->Restore(loose));
  // The cast gives the null pointer a type, which a bare nullptr lacks.
  EXPECT_FALSE(pool_->Restore(static_cast<const GameObject*>(nullptr)));
  EXPECT_EQ(foreign->GetTransform().GetParent(), &PoolManager::Instance().GetWorkAnchor());
}

TEST_F(PoolTest, DoubleReturnIsRefused) {
  auto copy = pool_->TakeSceneObject(template_);
  auto& group = pool_->GetUnitGroup<GameObject>(template_.get());
  EXPECT_TRUE(pool_->Restore(copy));
  // The second return also answers true but changes nothing: one idle entry remains and Restore
  // has run once.
  EXPECT_TRUE(pool_->Restore(copy));
  ASSERT_EQ(group.GetIdleList().size(), 1u);
  EXPECT_TRUE(group.GetWorkList().empty());
  EXPECT_EQ(copy->GetComponent<Resettable>()->restores, 1);

  // Listed once, so two takes give two different copies.
  auto again = pool_->TakeSceneObject(template_);
  auto fresh = pool_->TakeSceneObject(template_);
  EXPECT_EQ(again, copy);
  EXPECT_NE(fresh, copy);
}

TEST_F(PoolTest, CopyDestroyedFromOutsideIsNeverHandedOut) {
  auto doomed = pool_->TakeSceneObject(template_);
  auto kept = pool_->TakeSceneObject(template_);
  pool_->Restore(doomed);
  pool_->Restore(kept);
  // doomed was returned first, so it sits at the front of the idle list and the next take has to
  // pass over it to reach kept.
  engine::DestroyImmediate(*doomed);

  auto taken = pool_->TakeSceneObject(template_);
  EXPECT_EQ(taken, kept);
  auto next = pool_->TakeSceneObject(template_);
  ASSERT_NE(next, nullptr);
  // A shared_ptr stays non-null after the engine destroys its object, so life has to be asked for
  // separately.
  EXPECT_TRUE(engine::IsAlive(next));
  EXPECT_NE(next, doomed);
  // The dead copy was dropped and counted as destroyed; one new copy was made.
  EXPECT_EQ(pool_->GetCreatedCount(), 2);
  EXPECT_EQ(pool_->GetUnitGroup<GameObject>(template_.get()).GetWorkList().size(), 2u);
}

TEST_F(PoolTest, CopiesDyingWithTheirSceneAreDroppedAndAnchorsComeBack) {
  auto copy = pool_->TakeSceneObject(template_);
  pool_->Restore(copy);
  // A scene change that takes the pool objects with it.
  engine::DestroyImmediate(PoolManager::Instance().GetRootObject());

  auto taken = pool_->TakeSceneObject(template_);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, copy);
  EXPECT_TRUE(engine::IsAlive(taken));
  // One made, one dropped as dead, one made again: 1.
  EXPECT_EQ(pool_->GetCreatedCount(), 1);
  // The anchor is fetched again from the manager, since the earlier one went with the root.
  EXPECT_EQ(taken->GetTransform().GetParent(), &PoolManager::Instance().GetWorkAnchor());
  pool_->Restore(taken);
  EXPECT_FALSE(taken->IsActiveInHierarchy());
}

TEST_F(PoolTest, RestoreOfADestroyedWorkingCopyIsRefused) {
  auto copy = pool_->TakeSceneObject(template_);
  engine::DestroyImmediate(*copy);
  EXPECT_FALSE(pool_->Restore(copy));
  EXPECT_EQ(pool_->GetCreatedCount(), 0);
  // Clear(false) answers true when no group is still in use, so the dead copy no longer counts as
  // working.
  EXPECT_TRUE(pool_->Clear(false));
}

TEST_F(PoolTest, ClearWithWorkListDestroysEverything) {
  auto a = pool_->TakeSceneObject(template_);
  auto b = pool_->TakeSceneObject(template_);
  // A plain object kept under the same template as the scene copies. With a idle and b and this
  // one working, both lists and both kinds are covered.
  auto plain = pool_->TakeObject<Bullet>(template_);
  pool_->Restore(a);
  EXPECT_TRUE(pool_->Clear(true));
  EXPECT_EQ(pool_->GetCreatedCount(), 0);
  EXPECT_EQ(pool_->GetGroupCount(), 0);
  EndFrame();
  EXPECT_FALSE(engine::IsAlive(a));
  EXPECT_FALSE(engine::IsAlive(b));
  // Once cleared, the pool no longer knows the copy and refuses it like a foreign one.
  EXPECT_FALSE(pool_->Restore(b));
}

TEST_F(PoolTest, ClearWithoutWorkListKeepsGroupsInUse) {
  auto other = GameObject::CreateDetached("Other");
  auto working = pool_->TakeSceneObject(template_);
  auto idle = pool_->TakeSceneObject(other);
  pool_->Restore(idle);

  // False reports that a group with a working copy was left. The idle-only group is removed, which
  // takes the created count from 2 to 1.
  EXPECT_FALSE(pool_->Clear(false));
  EXPECT_EQ(pool_->GetGroupCount(), 1);
  EXPECT_NE(pool_->FindUnitGroup(template_.get()), nullptr);
  EXPECT_EQ(pool_->FindUnitGroup(other.get()), nullptr);
  EXPECT_EQ(pool_->GetCreatedCount(), 1);
  EndFrame();
  EXPECT_TRUE(engine::IsAlive(working));
  EXPECT_FALSE(engine::IsAlive(idle));
}

TEST_F(PoolTest, ManagerClearsPoolsAndGroupsByName) {
  auto& manager = PoolManager::Instance();
  auto copy = pool_->TakeSceneObject(template_);
  // Unknown pool names are ignored by both calls.
  manager.ClearPool("NotRegistered");
  manager.ClearPoolGroup("NotRegistered", template_.get());

  // Without the flag for working copies, neither this call nor the plain ClearPool below removes
  // anything while copy is in use.
  manager.ClearPoolGroup("TestPool", template_.get());
  EXPECT_EQ(pool_->GetGroupCount(), 1);
  manager.ClearPool("TestPool");
  EXPECT_EQ(manager.GetPool("TestPool"), pool_);
  // With the flag the pool is emptied and unregistered. The fixture's own pointer keeps the Pool
  // object alive, so its count can still be read.
  manager.ClearPool("TestPool", true);
  EXPECT_EQ(manager.GetPool("TestPool"), nullptr);
  EXPECT_EQ(pool_->GetCreatedCount(), 0);
}

TEST_F(PoolTest, RestoreComponentsFollowsTheGroupFlag) {
  // Added before the first take, so that the copy has the child too.
  auto child = GameObject::Create("Child", &template_->GetTransform());
  auto childResettable = child->AddComponent<Resettable>();

  auto copy = pool_->TakeSceneObject(template_);
  pool_->Restore(copy);
  EXPECT_EQ(copy->GetComponent<Resettable>()->restores, 1);
  // Restore reaches components on the copy itself, not those on its children.
  EXPECT_EQ(copy->GetTransform().GetChild(0).GetGameObject().GetComponent<Resettable>()->restores, 0);

  pool_->SetRestoreComponentsForObject<GameObject>(template_.get(), false);
  // The only idle copy is taken and returned again, so its count would reach 2 if the flag were
  // ignored.
  pool_->Restore(pool_->TakeSceneObject(template_));
  EXPECT_EQ(copy->GetComponent<Resettable>()->restores, 1);

  // The default reaches existing groups only when asked.
  auto other = GameObject::CreateDetached("Other");
  other->AddComponent<Resettable>();
  // GetUnitGroup makes a missing group, whereas FindUnitGroup only looks. The group therefore
  // exists before the default changes.
  pool_->GetUnitGroup<GameObject>(other.get());
  pool_->SetRestoreComponentsByDefault(false, false);
  EXPECT_TRUE(pool_->FindUnitGroup(other.get())->GetRestoreComponents());
  // With one argument the new default is applied to existing groups as well, which turns the
  // template's flag back on.
  pool_->SetRestoreComponentsByDefault(true);
  EXPECT_TRUE(pool_->FindUnitGroup(template_.get())->GetRestoreComponents());
  auto third = GameObject::CreateDetached("Third");
  pool_->SetRestoreComponentsByDefault(false, false);
  EXPECT_FALSE(pool_->GetUnitGroup<GameObject>(third.get()).GetRestoreComponents());
}

TEST_F(PoolTest, SecondTemplateIsRefusedWithAnError) {
  testing::LogCapture log;
  auto& group = pool_->GetUnitGroup<GameObject>(template_.get());
  auto other = GameObject::CreateDetached("Other");
  // GetUnitGroup already gave the group its template, so this is logged as one error and the first
  // template stays.
  group.SetTemplate(other.get());
  EXPECT_TRUE(log.Contains("You can't reset the template!"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(group.GetTemplate(), template_);
}

TEST_F(PoolTest, ComponentTemplateStoresItsObjectAndHandsOutComponents) {
  auto component = template_->GetComponent<Resettable>();
  // The group is found by the component's address, but what it stores and copies is the whole
  // object that owns the component.
  auto taken = pool_->TakeObject<Resettable>(component);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, component);
  EXPECT_EQ(pool_->FindUnitGroup(component.get())->GetTemplate(), template_);
  EXPECT_EQ(taken->GetGameObject().GetTransform().GetParent(), &PoolManager::Instance().GetWorkAnchor());
  // The unit is named by the component handed out, not by its object.
  EXPECT_FALSE(pool_->Restore(taken->GetGameObjectPtr()));
  EXPECT_TRUE(pool_->Restore(taken));
  EXPECT_EQ(pool_->TakeObject<Resettable>(component), taken);
}

TEST_F(PoolTest, SceneTypesNeedATemplateAndPlainTypesDoNot) {
  EXPECT_EQ(pool_->TakeSceneObject(static_cast<const GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(pool_->GetCreatedCount(), 0);

  // Its address picks the group. An int is no scene object, so the group has no template to show.
  auto key = std::make_shared<int>(7);
  auto first = pool_->TakeObject<Bullet>(key);
  ASSERT_NE(first, nullptr);
  first->shots = 5;
  EXPECT_TRUE(pool_->Restore(first));
  EXPECT_EQ(pool_->TakeObject<Bullet>(key), first);
  // The pool does not reset a plain object: the 5 shots come back with it, and the next user has
  // to clear them.
  EXPECT_EQ(first->shots, 5);
  EXPECT_EQ(pool_->FindUnitGroup(key.get())->GetTemplate(), nullptr);
  // An idle copy of another type is handed out as empty.
  pool_->Restore(first);
  EXPECT_EQ(pool_->TakeObject<std::string>(key), nullptr);
}

// A unit reads its copy's life and object from what the copy was when the unit was made: an object,
// or a component whose object answers for it.
TEST_F(PoolTest, AUnitFollowsItsSceneCopysLifeAndObject) {
  struct Case {
    const char* name;
    bool component;
    bool destroyComponent;
    bool destroyObject;
  };
  const Case cases[] = {
      {"live object", false, false, false},
      {"destroyed object", false, false, true},
      {"live component", true, false, false},
      {"destroyed component", true, true, false},
      {"component of a destroyed object", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = GameObject::Create("Copy");
    auto component = object->AddComponent<Resettable>();
    // The kind is fixed when the unit is made, and it decides which of the GetTarget types below
    // answers.
    const auto unit = c.component ? PoolUnit::ForSceneCopy(component) : PoolUnit::ForSceneCopy(object);
    EXPECT_TRUE(unit->IsSceneCopy());
    if (c.destroyComponent) engine::DestroyImmediate(*component);
    if (c.destroyObject) engine::DestroyImmediate(*object);
    const bool alive = !c.destroyComponent && !c.destroyObject;
    EXPECT_EQ(unit->IsAlive(), alive);
    // For a destroyed component this is null even though its object still lives, because the unit
    // follows the component.
    EXPECT_EQ(unit->GetSceneObject(), alive ? object : nullptr);
    // GetTarget answers only for the kind the unit was made with: a unit for an object gives no
    // Resettable, although the object has one.
    EXPECT_EQ(unit->GetTarget<GameObject>(), alive && !c.component ? object : nullptr);
    EXPECT_EQ(unit->GetTarget<Resettable>(), alive && c.component ? component : nullptr);
  }
}

}  // namespace
}  // namespace quillmoor::framework
