#include "battle/terrain/refresh_listener_group.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/terrain_refresh_data.h"

namespace quillmoor::terrain {

namespace {

std::vector<std::string>* g_calls = nullptr;

struct Listener {
  using Group = RefreshListenerGroup<Listener>;
  std::string name;
  Group* group = nullptr;
  // Called inside a refresh, before this listener's own entry is written down.
  std::function<void()> during;

  static void RefreshMembers(const std::vector<Listener*>& members, TerrainRefreshData&) {
    for (Listener* member : members) {
      if (member->during) member->during();
      g_calls->push_back(member->name);
    }
  }
  void Join(IReadOnlyTerrainEvents& hub) { group = Group::Join(hub, *this); }
  void Leave() {
    if (group != nullptr) group->Leave(*this);
    group = nullptr;
  }
};

class RefreshListenerGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override {
    for (Listener* listener : {&a, &b, &c}) listener->Leave();
    g_calls = nullptr;
  }
  std::vector<std::string> Raise() {
    calls.clear();
    auto record = TerrainRefreshDataPool::Take(8, TerrainRefreshData::SourceType::Other);
    events.CompleteTerrainRefresh(*record);
    return calls;
  }
  int Plain(const std::string& name) {
    return events.SubscribeOnTerrainRefreshed([this, name](TerrainRefreshData&) { calls.push_back(name); });
  }

  TerrainEvents events;
  std::vector<std::string> calls;
  Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(RefreshListenerGroupTest, MembersKeepTheHubOrderThatSeparateEntriesWouldHave) {
  struct Case {
    const char* name;
    // In subscription order: a member's name joins it, "x" or "y" subscribes a plain listener.
    std::vector<std::string> subscriptions;
    std::size_t entries;
  };
  const std::vector<Case> cases = {
      {"back to back", {"a", "b", "c"}, 1},
      {"a plain one between", {"a", "b", "x", "c"}, 3},
      {"plain ones around", {"x", "a", "b", "y"}, 3},
      {"each apart", {"a", "x", "b", "y", "c"}, 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<int> plain;
    for (const std::string& name : test.subscriptions) {
      if (name == "a") a.Join(events);
      if (name == "b") b.Join(events);
      if (name == "c") c.Join(events);
      if (name == "x" || name == "y") plain.push_back(Plain(name));
    }
    EXPECT_EQ(Raise(), test.subscriptions);
    EXPECT_EQ(events.OnTerrainRefreshedCount(), test.entries);
    for (Listener* listener : {&a, &b, &c}) listener->Leave();
    for (int token : plain) events.UnsubscribeOnTerrainRefreshed(token);
    EXPECT_EQ(events.OnTerrainRefreshedCount(), 0u);
  }
}

TEST_F(RefreshListenerGroupTest, LeavingAndJoiningAgainMoveToTheEndAsResubscribingWould) {
  a.Join(events);
  b.Join(events);
  const int x = Plain("x");
  b.Leave();
  EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "x"}));
  // The hub's newest entry is x's: b comes after it, not back into a's group.
  b.Join(events);
  c.Join(events);
  EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "x", "b", "c"}));
  EXPECT_EQ(events.OnTerrainRefreshedCount(), 3u);
  a.Leave();
  events.UnsubscribeOnTerrainRefreshed(x);
  EXPECT_EQ(Raise(), (std::vector<std::string>{"b", "c"}));
  b.Leave();
  c.Leave();
  EXPECT_EQ(events.OnTerrainRefreshedCount(), 0u);
  EXPECT_TRUE(Raise().empty());
}

TEST_F(RefreshListenerGroupTest, ARaiseCallsTheMembersItStartedWith) {
  a.Join(events);
  b.Join(events);
  // a lets b go and brings c in during the raise: b is still called, c only from the next raise on.
  a.during = [this] {
    if (b.group == nullptr) return;
    b.Leave();
    c.Join(events);
  };
  EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "b"}));
  a.during = nullptr;
  EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "c"}));
  // The last member leaving inside the raise closes the group under it.
  c.Leave();
  a.during = [this] { a.Leave(); };
  EXPECT_EQ(Raise(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(events.OnTerrainRefreshedCount(), 0u);
}

TEST_F(RefreshListenerGroupTest, AJoinOrLeaveBeforeTheGroupsTurnWaitsForTheNextRaiseAsWithSeparateEntries) {
  // A plain listener ahead of the group changes its members during the raise: the raise still calls
  // the members the hub had as it began, the next one the new members.
  std::function<void()> during;
  const int x = events.SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) {
    calls.push_back("x");
    if (during) std::exchange(during, nullptr)();
  });
  a.Join(events);
  b.Join(events);
  during = [this] {
    b.Leave();
    c.Join(events);
  };
  EXPECT_EQ(Raise(), (std::vector<std::string>{"x", "a", "b"}));
  EXPECT_EQ(Raise(), (std::vector<std::string>{"x", "a", "c"}));
  EXPECT_EQ(events.OnTerrainRefreshedCount(), 2u) << "c went into a's group";
  // Even the group closing before its turn.
  during = [this] {
    a.Leave();
    c.Leave();
  };
  EXPECT_EQ(Raise(), (std::vector<std::string>{"x", "a", "c"}));
  EXPECT_EQ(Raise(), (std::vector<std::string>{"x"}));
  events.UnsubscribeOnTerrainRefreshed(x);
}

TEST_F(RefreshListenerGroupTest, AGroupLeftOnAHubThatWentIsNotJoinedOnAnotherHub) {
  std::vector<std::unique_ptr<TerrainEvents>> hubs;
  // a stays in its group while its hub goes; hubs are made until one comes to the old address.
  auto gone = std::make_unique<TerrainEvents>();
  const TerrainEvents* address = gone.get();
  a.Join(*gone);
  gone.reset();
  std::unique_ptr<TerrainEvents> next;
  for (int i = 0; i < 64 && next.get() != address; ++i) {
    if (next) hubs.push_back(std::move(next));
    next = std::make_unique<TerrainEvents>();
  }
  if (next.get() != address) GTEST_SKIP() << "no hub came to the old address";
  // The new hub numbers its tokens from the start again: three more bring b's probe to the number
  // that would follow a's group's last probe. b must still get an entry of its own.
  for (int i = 0; i < 3; ++i) next->UnsubscribeOnTerrainRefreshed(next->SubscribeOnTerrainRefreshed([](TerrainRefreshData&) {}));
  b.Join(*next);
  calls.clear();
  auto record = TerrainRefreshDataPool::Take(8, TerrainRefreshData::SourceType::Other);
  next->CompleteTerrainRefresh(*record);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(next->OnTerrainRefreshedCount(), 1u);
  b.Leave();
  // a's group stays as it was left; it never reaches a hub again.
  a.group = nullptr;
}

}  // namespace

}  // namespace quillmoor::terrain
