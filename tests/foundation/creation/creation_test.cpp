/*
 * Checks how objects are made and given back, with and without a pool, how shared pools are found
 * by id, and how the small item pool reuses its items. A pooled object moves between a caller's
 * parent and the manager's idle anchor, while an object no pool made is destroyed. Scenes, the
 * pool manager and the pool holder keep static state, so the fixture resets them around each of
 * its tests. The item pool needs no engine state and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene.h"
#include "foundation/creation/memory_pool.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/creation/pool_ids.h"
#include "foundation/creation/pool_manager_extensions.h"
#include "foundation/creation/pool_selector.h"
#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;
using engine::Vector3;

// Clone makes a fresh Payload, so a copy of the template carries one and can be asked for by
// component type.
class Payload : public engine::Component {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Payload>(); }
};

class CreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    framework::PoolManager::ResetInstance();
    PoolHolder::Reset();
    // Detached, so the template is no part of a scene. Its position, rotation and scale all differ
    // from the defaults, which makes a reset copy and an untouched one easy to tell apart.
    template_ = GameObject::CreateDetached("Effect");
    template_->AddComponent<Payload>();
    auto& transform = template_->GetTransform();
    transform.SetLocalPosition({5, 6, 1});
    transform.SetLocalRotation(45);
    transform.SetLocalScale({2, 2, 2});
    anchor_ = GameObject::Create("Anchor");
    // Away from the origin, so a local position of zero under the anchor cannot be mistaken for a
    // world position of zero.
    anchor_->GetTransform().SetPosition({100, 0, 0});
  }
  void TearDown() override {
    // The holder lets go of its pools before the manager is reset, and the scenes that hold the
    // anchors go last.
    PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  std::shared_ptr<GameObject> template_;
  std::shared_ptr<GameObject> anchor_;
};

TEST_F(CreationTest, CreateWithoutPoolInstantiatesAndResets) {
  // With the last argument left out, the copy's local transform is reset to zero position, no
  // rotation and unit scale; passing false below keeps the template's values.
  auto reset = ObjectCreator::CreateObject(template_, &anchor_->GetTransform());
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->GetTransform().GetParent(), &anchor_->GetTransform());
  EXPECT_EQ(reset->GetTransform().GetLocalPosition(), Vector3::Zero());
  EXPECT_EQ(reset->GetTransform().GetLocalScale(), Vector3::One());
  EXPECT_FLOAT_EQ(reset->GetTransform().GetLocalRotation(), 0);

  auto kept = ObjectCreator::CreateObject(template_, &anchor_->GetTransform(), nullptr, false);
  EXPECT_EQ(kept->GetTransform().GetLocalPosition(), Vector3(5, 6, 1));
  EXPECT_FLOAT_EQ(kept->GetTransform().GetLocalRotation(), 45);
  EXPECT_EQ(kept->GetTransform().GetLocalScale(), Vector3(2, 2, 2));

  // Asked for by component type, creation returns that component of the new copy. A null template
  // gives null.
  EXPECT_NE(ObjectCreator::CreateObject<Payload>(template_), nullptr);
  EXPECT_EQ(ObjectCreator::CreateObject<GameObject>(nullptr), nullptr);
}

TEST_F(CreationTest, CreateFromPoolMovesUnderTheAnchorAndReturnsToThePool) {
  auto pool = PoolHolder::GameplayPool();
  auto object = ObjectCreator::CreateObject(template_, &anchor_->GetTransform(), pool);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetTransform().GetParent(), &anchor_->GetTransform());
  EXPECT_EQ(object->GetTransform().GetLocalPosition(), Vector3::Zero());

  ObjectCreator::DestroyObject(object, pool);
  // Giving the object back does not destroy it: it waits under the idle anchor, and the next
  // request for the same template gets the same object.
  EXPECT_EQ(object->GetTransform().GetParent(), &PoolHolder::PoolManager().GetIdleAnchor());
  auto again = ObjectCreator::CreateObject(template_, nullptr, pool);
  EXPECT_EQ(again, object);
  // A null parent must take the object out from under the idle anchor, not leave it there.
  EXPECT_EQ(again->GetTransform().GetParent(), nullptr);
  EXPECT_TRUE(again->IsActiveInHierarchy());
}

// Gives its pooled object back from its own teardown, as a level's managers do at a scene's end.
class ReturnsOnDestroy : public engine::Component {
 public:
  std::shared_ptr<GameObject> pooled;
  std::shared_ptr<framework::Pool> pool;

 protected:
  void OnDestroy() override { ObjectCreator::DestroyObject(pooled, pool); }
};

// Destroying the level also destroys the pooled object below it, and during that teardown the
// returner asks the pool to take the object back. The pool must neither move the dying object to
// its idle anchor nor hand it out later.
TEST_F(CreationTest, AnObjectGoingDownWithItsParentIsNotTakenBackByThePool) {
  auto pool = PoolHolder::GameplayPool();
  auto level = GameObject::Create("Level");
  auto object = ObjectCreator::CreateObject(template_, &level->GetTransform(), pool);
  auto returner = level->AddComponent<ReturnsOnDestroy>();
  returner->pooled = object;
  returner->pool = pool;
  const quillmoor::testing::LogCapture log;
  engine::Destroy(*level);
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(log.Contains("SetParent on a destroyed object")) << "no false error at a scene's end";
  EXPECT_FALSE(engine::IsAlive(object));
  // Had the dying object been put on the idle list, this request would return it; a new copy shows
  // that it was not.
  auto fresh = ObjectCreator::CreateObject(template_, nullptr, pool);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, object);
  EXPECT_TRUE(engine::IsAlive(fresh));
}

// A pool passed along does not by itself mean the object belongs to it. An object made without a
// pool is destroyed even when one is given, and a null object is ignored.
TEST_F(CreationTest, DestroyWithAPoolThatDidNotMakeTheObjectDestroysIt) {
  auto pool = PoolHolder::GameplayPool();
  auto loose = ObjectCreator::CreateObject(template_);
  auto alone = ObjectCreator::CreateObject(template_);
  ObjectCreator::DestroyObject(loose, pool);
  ObjectCreator::DestroyObject(alone);
  ObjectCreator::DestroyObject(nullptr, pool);
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(loose));
  EXPECT_FALSE(engine::IsAlive(alone));
}

TEST_F(CreationTest, SharedPoolsAreMadeOnceAndFoundByTheirIds) {
  std::shared_ptr<framework::Pool> found;
  // Looking a pool up does not create it. The first call of SoundsPool does, and later calls
  // return the same one.
  EXPECT_FALSE(PoolHolder::TryGetPool(PoolIds::SoundsPool, found));
  auto sounds = PoolHolder::SoundsPool();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->GetName(), "SoundsPool");
  EXPECT_EQ(PoolHolder::SoundsPool(), sounds);
  EXPECT_TRUE(PoolHolder::TryGetPool("SoundsPool", found));
  EXPECT_EQ(found, sounds);
  EXPECT_EQ(PoolHolder::PoolManager().GetPool("SoundsPool"), sounds);

  EXPECT_FALSE(PoolHolder::TryGetPool("Custom", found));
  auto custom = PoolHolder::CreatePool("Custom");
  EXPECT_TRUE(PoolHolder::TryGetPool("Custom", found));
  EXPECT_EQ(found, custom);

  EXPECT_NE(PoolHolder::GameplayPool(), PoolHolder::MainMenuPool());
  EXPECT_EQ(PoolIds::AllConstantValues(),
            (std::vector<std::string_view>{"MainMenuPool", "GameplayPool", "SoundsPool"}));
}

// The game clears the gameplay pool by name after every battle; the manager then forgets the
// emptied pool, and the copies the next battle makes must still be within the next clear's reach.
TEST_F(CreationTest, ThePoolClearedByNameAfterEachBattleStillReachesTheNextBattlesCopies) {
  auto& manager = PoolHolder::PoolManager();
  for (int battle = 0; battle < 3; ++battle) {
    SCOPED_TRACE("battle " + std::to_string(battle));
    auto pool = PoolHolder::GameplayPool();
    // The last pass ended with a clear that made the manager forget the pool, so asking the holder
    // must list it again. Otherwise this battle's copies would be out of reach of the next clear
    // by name.
    EXPECT_EQ(manager.GetPool(PoolIds::GameplayPool), pool);
    auto kept = ObjectCreator::CreateObject(template_, nullptr, pool);
    auto handedBack = ObjectCreator::CreateObject(template_, nullptr, pool);
    ObjectCreator::DestroyObject(handedBack, pool);
    // The one idle child is the copy handed back; the other is still in use.
    EXPECT_EQ(manager.GetIdleAnchor().GetChildCount(), 1);
    manager.ClearPool(PoolIds::GameplayPool, true);
    engine::FrameLoop::StepFrames(1);
    // The clear also destroys the copy that was never given back, not just the idle one.
    EXPECT_FALSE(engine::IsAlive(kept));
    EXPECT_FALSE(engine::IsAlive(handedBack));
    EXPECT_EQ(manager.GetIdleAnchor().GetChildCount(), 0);
    EXPECT_EQ(manager.GetWorkAnchor().GetChildCount(), 0);
  }
  // Asked again, the holder hands out the pool the manager lists under the name.
  std::shared_ptr<framework::Pool> found;
  auto again = PoolHolder::GameplayPool();
  EXPECT_TRUE(PoolHolder::TryGetPool(PoolIds::GameplayPool, found));
  EXPECT_EQ(found, again);
  EXPECT_EQ(PoolHolder::GameplayPool(), again);
}

TEST_F(CreationTest, SelectorPicksOnlyTheSharedPools) {
  struct Case {
    std::string id;
    // A function instead of a pool, so that building the table creates no pools; null marks an id
    // the selector must refuse.
    std::shared_ptr<framework::Pool> (*expected)();
  };
  const std::vector<Case> cases{{"SoundsPool", &PoolHolder::SoundsPool},
                                {"GameplayPool", &PoolHolder::GameplayPool},
                                {"MainMenuPool", &PoolHolder::MainMenuPool},
                                {"Custom", nullptr},
                                {"", nullptr},
                                {"soundspool", nullptr}};
  for (const auto& c : cases) {
    PoolSelector selector;
    selector.poolId = c.id;
    // A pool made under another name is not selectable, and ids must match in case: "soundspool"
    // finds nothing.
    EXPECT_EQ(selector.GetPool(), c.expected ? c.expected() : nullptr) << c.id;
  }
  EXPECT_EQ(PoolSelector{}.poolId, "GameplayPool");
  auto read = nlohmann::json::parse(R"({"poolId": "SoundsPool"})").get<PoolSelector>();
  EXPECT_EQ(read.GetPool(), PoolHolder::SoundsPool());
  // A missing poolId in the JSON keeps the default instead of failing.
  EXPECT_EQ(nlohmann::json::object().get<PoolSelector>().poolId, "GameplayPool");
  EXPECT_EQ(PoolSelector::AllPoolIds().size(), 3u);
}

// Prewarming makes the copies up front and leaves them idle: three created, three under the idle
// anchor and none in work.
TEST_F(CreationTest, PrewarmLeavesIdleCopiesReadyInCreationOrder) {
  auto& manager = PoolHolder::PoolManager();
  auto pool = PoolManagerExtensions::MakePool(manager, "Prewarmed", template_, 3);
  EXPECT_EQ(manager.GetPool("Prewarmed"), pool);
  EXPECT_EQ(pool->GetCreatedCount(), 3);
  auto* group = pool->FindUnitGroup(template_.get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetIdleList().size(), 3u);
  EXPECT_TRUE(group->GetWorkList().empty());
  EXPECT_EQ(manager.GetIdleAnchor().GetChildCount(), 3);

  // The oldest idle copy is handed out first, and the created count stays at 3 because no new copy
  // is needed.
  auto first = group->GetIdleList().front()->GetTarget<GameObject>();
  EXPECT_EQ(ObjectCreator::CreateObject(template_, nullptr, pool), first);
  EXPECT_EQ(pool->GetCreatedCount(), 3);

  // Asking again for the same name with a count of zero adds no copies to the existing pool.
  PoolManagerExtensions::MakePool(manager, "Prewarmed", template_, 0);
  EXPECT_EQ(pool->GetCreatedCount(), 3);
}

// The number tells items apart in the recorded calls.
struct Particle {
  int life = 0;
};

// Free items form a stack: b goes back first and a second, so a comes out first and b after it.
TEST(MemoryPoolTest, SpawnReusesTheLastDespawnedItem) {
  std::vector<std::string> calls;
  MemoryPool<Particle> pool([&](Particle& p) { calls.push_back("spawn" + std::to_string(p.life)); },
                            [&](Particle& p) { calls.push_back("despawn" + std::to_string(p.life)); });
  auto a = pool.Spawn();
  auto b = pool.Spawn();
  EXPECT_NE(a, b);
  a->life = 1;
  b->life = 2;
  EXPECT_TRUE(pool.Despawn(b));
  EXPECT_TRUE(pool.Despawn(a));
  EXPECT_EQ(pool.Spawn(), a);
  EXPECT_EQ(pool.Spawn(), b);
  // The callbacks run for new and reused items alike. A reused item keeps its contents, which is
  // why the last two calls show 1 and 2 and not 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"spawn0", "spawn0", "despawn2", "despawn1", "spawn1", "spawn2"}));
}

TEST(MemoryPoolTest, DoubleDespawnIsRefused) {
  int despawns = 0;
  // The spawn callback may be left empty.
  MemoryPool<Particle> pool({}, [&](Particle&) { ++despawns; });
  auto a = pool.Spawn();
  EXPECT_TRUE(pool.Despawn(a));
  // A refused item returns false, does not reach the callback and is not added to the free list.
  // If it were added twice, the two spawns below would hand the same item to two owners.
  EXPECT_FALSE(pool.Despawn(a));
  EXPECT_FALSE(pool.Despawn(nullptr));
  EXPECT_EQ(despawns, 1);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  // Handed out once only.
  auto first = pool.Spawn();
  auto second = pool.Spawn();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  // Free again once spawned.
  EXPECT_TRUE(pool.Despawn(first));
}

TEST(MemoryPoolTest, ParameterisedSpawnPassesItsArgument) {
  MemoryPool<Particle, int> pool([](Particle& p, const int& life) { p.life = life; });
  auto item = pool.Spawn(7);
  EXPECT_EQ(item->life, 7);
  pool.Despawn(item);
  // The callback runs again on the reused item, so the new argument 3 replaces the 7 left from
  // before.
  EXPECT_EQ(pool.Spawn(3), item);
  EXPECT_EQ(item->life, 3);
  MemoryPool<Particle> bare;
  EXPECT_NE(bare.Spawn(), nullptr);
}

}  // namespace
}  // namespace quillmoor::foundation
