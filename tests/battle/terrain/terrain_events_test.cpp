/*
 * Exercises the hub that carries terrain notifications from senders to subscribers. The tests
 * subscribe lambdas, raise events on the same TerrainEvents object and compare what the lambdas
 * recorded, so delivery has to be synchronous. Subscribing returns an id, and that id is what
 * removes one subscription later. Refresh events lend a pooled record to the handlers for the
 * length of the call, and a handler that wants it longer must take its own reference.
 */
#include "battle/terrain/terrain_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_smoother.h"

namespace quillmoor::terrain {

// Stand-ins for payloads that other parts of the battlefield define.
class Explosion {
 public:
  // A public member with a default keeps the class an aggregate, so Explosion{7} sets the id
  // directly.
  int id = 0;
};
class DecalData {
 public:
  int id = 0;
};

namespace {

TEST(TerrainEventsTest, RaisingWithoutSubscribersDoesNothing) {
  TerrainEvents events;
  Explosion explosion;
  DecalData decal;
  TerrainSmoothSettings settings;
  // The calls go through the sending interface, while the next test subscribes through the
  // listening one; a single object serves both.
  ITerrainEvents& sender = events;
  EXPECT_NO_THROW(sender.CreateExplosion(explosion));
  EXPECT_NO_THROW(sender.ProcessObjectMovement({1, 2, 0}, 0.1f, settings));
  EXPECT_NO_THROW(sender.CreateDecal(decal));
}

TEST(TerrainEventsTest, SubscribersRunInOrderWithTheArgumentsUnchanged) {
  TerrainEvents events;
  IReadOnlyTerrainEvents& listeners = events;
  std::vector<std::string> calls;
  listeners.SubscribeOnExplosionCreated([&](Explosion& e) { calls.push_back("a" + std::to_string(e.id)); });
  listeners.SubscribeOnExplosionCreated([&](Explosion& e) { calls.push_back("b" + std::to_string(e.id)); });
  listeners.SubscribeOnExplosionExcluded([&](Explosion& e) { calls.push_back("x" + std::to_string(e.id)); });
  const TerrainSmoothSettings* seen = nullptr;
  listeners.SubscribeOnObjectMoved([&](const engine::Vector3& p, float dt, const TerrainSmoothSettings& s) {
    // The time is scaled before it is cut to an integer: 0.5 becomes 5, giving "moved 3 5".
    calls.push_back("moved " + std::to_string(int(p.x)) + " " + std::to_string(int(dt * 10)));
    seen = &s;
  });
  listeners.SubscribeOnObjectLanded([&](const engine::Vector3& p, const TerrainSmoothSettings&) {
    calls.push_back("landed " + std::to_string(int(p.y)));
  });

  Explosion explosion{7};
  TerrainSmoothSettings settings;
  events.CreateExplosion(explosion);
  events.ExcludeExplosion(explosion);
  events.ProcessObjectMovement({3, 0, 0}, 0.5f, settings);
  events.ProcessObjectLanding({0, 4, 0}, settings);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "x7", "moved 3 5", "landed 4"}));
  // Comparing addresses shows that the handler got the caller's own settings object, not a copy.
  EXPECT_EQ(seen, &settings);
}

TEST(TerrainEventsTest, DoubleSubscriptionIsCalledTwiceAndRemovedOneAtATime) {
  TerrainEvents events;
  int calls = 0;
  auto handler = [&](const DecalData&) { ++calls; };
  // The id of the first subscription is kept because the handler itself cannot tell the two apart.
  // Two calls come from the first event and one from the second, hence 3.
  const int first = events.SubscribeOnDecalCreated(handler);
  events.SubscribeOnDecalCreated(handler);
  DecalData decal;
  events.CreateDecal(decal);
  EXPECT_EQ(calls, 2);
  events.UnsubscribeOnDecalCreated(first);
  events.CreateDecal(decal);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(events.OnDecalCreatedCount(), 1u);
}

TEST(TerrainEventsTest, UnsubscribingDuringACallDoesNotDisturbIt) {
  // The pool is shared by the whole program, so each test that takes records starts it afresh.
  TerrainRefreshDataPool::Reset();
  TerrainEvents events;
  std::vector<int> calls;
  // Declared ahead of the first handler, which captures it by reference: the id is known only
  // after the second subscription below.
  int second = 0;
  events.SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) {
    calls.push_back(1);
    // The event being raised still reaches handler 2, and the next one does not: 1, 2, then 1. On
    // that second event the same id is removed again, which must do no harm.
    events.UnsubscribeOnTerrainRefreshed(second);
  });
  second = events.SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) { calls.push_back(2); });
  auto record = TerrainRefreshDataPool::Take(10, TerrainRefreshData::SourceType::Indent);
  events.CompleteTerrainRefresh(*record);
  events.CompleteTerrainRefresh(*record);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(TerrainEventsTest, ListenerKeepsABorrowedRecordThroughAnExtraReference) {
  TerrainRefreshDataPool::Reset();
  TerrainEvents events;
  TerrainRefreshDataHandle kept;
  events.SubscribeOnTerrainRefreshed(
      [&](TerrainRefreshData& data) { kept = TerrainRefreshDataPool::IncreaseReferenceCount(data); });
  {
    // The inner block ends the sender's handle, so the reference taken by the handler is the one
    // left and the count reads 1. Releasing it returns the record and the pool is full again.
    auto record = TerrainRefreshDataPool::Take(10, TerrainRefreshData::SourceType::Indent);
    events.CompleteTerrainRefresh(*record);
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(TerrainRefreshDataPool::ReferenceCount(*kept), 1);
  kept.Release();
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

}  // namespace
}  // namespace quillmoor::terrain
