/*
 * Pins down DataState, a tree of typed values addressed by dotted paths. The last segment of a
 * path names a value and the segments before it name the nodes leading there, so a value and a
 * node can share a name without clashing. The tests cover path splitting, removal, strict typing,
 * and listeners, which are bound to one exact path and belong to a group that can be stopped as a
 * whole.
 */
#include "framework/datastate/data_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quillmoor::framework {
namespace {

TEST(DataStateTest, PathsNameNodesAndAValue) {
  DataState state;
  state.Set("a.b", 1);
  int value = 0;
  EXPECT_TRUE(state.TryGet("a.b", value));
  EXPECT_EQ(value, 1);
  // The node a exists, but holds no value a.
  value = 5;
  EXPECT_FALSE(state.TryGet("a", value));
  // A failed TryGet resets the output: the 5 stored above becomes 0, so callers cannot keep a
  // fallback in it.
  EXPECT_EQ(value, 0);
  // Every segment counts, empty ones included.
  state.Set("a..b", 2);
  EXPECT_EQ(state.Get<int>("a..b"), 2);
  EXPECT_EQ(state.Get<int>("a.b"), 1);
  EXPECT_EQ(state.Leaf().Leaves().at("a")->Leaves().count(""), 1u);
  // One dot gives two empty segments, a value with an empty name inside a node with an empty name.
  // The empty path names a value in the root instead, so it is still unset and reads as 0.
  state.Set(".", 3);
  EXPECT_EQ(state.Get<int>("."), 3);
  EXPECT_EQ(state.Get<int>(""), 0);
  // Names are case-sensitive and untrimmed.
  EXPECT_FALSE(state.TryGet("A.b", value));
  EXPECT_FALSE(state.TryGet("a.b ", value));
}

TEST(DataStateTest, ValuesAndNodesOfOneNameCoexistAndRemoveTogether) {
  DataState state;
  state.Set("a", 1);
  state.Set("a.b", 2);
  state.Set("a.b.c", 3);
  EXPECT_EQ(state.Get<int>("a"), 1);
  EXPECT_EQ(state.Get<int>("a.b"), 2);
  // There is a value a, so the node a goes with it, taking a.b and a.b.c.
  state.Remove("a");
  int value = 0;
  EXPECT_FALSE(state.TryGet("a", value));
  EXPECT_FALSE(state.TryGet("a.b", value));
  EXPECT_FALSE(state.TryGet("a.b.c", value));
  EXPECT_TRUE(state.Leaf().Leaves().empty());

  // Without a value at a.b, removing a.b keeps the node and what is below it.
  state.Set("a.b.c", 3);
  state.Remove("a.b");
  EXPECT_EQ(state.Get<int>("a.b.c"), 3);
  state.Remove("x.y.z");  // a missing node is no error
}

TEST(DataStateTest, KindsAreKeptAndMismatchesThrow) {
  DataState state;
  state.Set("i", 3);
  // The literal is kept as a std::string and is read back as one.
  state.Set("s", "text");
  state.Set("f", 1.5f);
  state.Set("p", std::shared_ptr<std::vector<int>>());
  EXPECT_EQ(state.Get<std::string>("s"), "text");
  EXPECT_EQ(state.Get<float>("f"), 1.5f);
  EXPECT_THROW(state.Get<bool>("i"), InvalidCastError);
  // Kinds must match exactly; even the harmless widening from float to double is refused.
  EXPECT_THROW(state.Get<double>("f"), InvalidCastError);
  // A null object reads as any object kind.
  EXPECT_EQ(state.Get<std::shared_ptr<std::string>>("p"), nullptr);
  // A set of another kind fails and keeps the old value.
  EXPECT_THROW(state.Set("i", true), InvalidCastError);
  EXPECT_EQ(state.Get<int>("i"), 3);
}

TEST(DataStateTest, ListenersOfExactlyThePathSeeEverySet) {
  DataState state;
  std::vector<std::pair<int, int>> calls;
  int parentCalls = 0;
  state.AddListener("a.b", [&](const std::any& oldValue, const std::any& newValue) {
    calls.emplace_back(std::any_cast<int>(oldValue), std::any_cast<int>(newValue));
  });
  state.AddListener("a", [&](const std::any&, const std::any&) { ++parentCalls; });
  state.AddListener("a.b.c", [&](const std::any&, const std::any&) { ++parentCalls; });
  state.Set("a.b", 7);
  state.Set("a.b", 7);
  // The first set reports the int zero as the old value, and setting 7 over 7 still notifies.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 7}, {7, 7}}));
  EXPECT_EQ(parentCalls, 0);
}

TEST(DataStateTest, ListenerRemovalByPathAndByGroup) {
  DataState state;
  std::vector<std::string> order;
  const auto record = [&](std::string name) {
    return [&order, name](const std::any&, const std::any&) { order.push_back(name); };
  };
  state.AddListener("x", record("default-1"));
  // Selects the group that later AddListener calls join, whatever their path.
  state.Listen("hud");
  state.AddListener("x", record("hud-1"));
  state.AddListener("x", record("hud-2"));
  state.Listen("default");
  state.AddListener("x", record("default-2"));
  EXPECT_EQ(state.GetListeners("x").size(), 4u);
  EXPECT_EQ(state.GetListeners("x")[1].GroupName(), "hud");
  EXPECT_EQ(state.GetListeners("x")[1].ListenValue(), "x");

  state.Stop("hud");
  state.Set("x", 1);
  EXPECT_EQ(order, (std::vector<std::string>{"default-1", "default-2"}));

  // RemoveListener takes only the earliest of the path.
  state.RemoveListener("x");
  order.clear();
  state.Set("x", 2);
  EXPECT_EQ(order, std::vector<std::string>{"default-2"});
  state.RemoveListener("x");
  // The call before this one took default-2, so nothing is left; removing from an empty path does
  // nothing.
  state.RemoveListener("x");
  EXPECT_TRUE(state.GetListeners("x").empty());
}

TEST(DataStateTest, CallbacksMayChangeTheListenersDuringASet) {
  DataState state;
  int calls = 0;
  state.AddListener("x", [&](const std::any&, const std::any&) {
    ++calls;
    // Removes the callback that is running, since it is the earliest for x. Its captures are used
    // again on the next line, so the set must run a copy that outlives the removal.
    state.RemoveListener("x");
    state.AddListener("x", [&](const std::any&, const std::any&) { ++calls; });
  });
  state.AddListener("x", [&](const std::any&, const std::any&) { ++calls; });
  state.Set("x", 1);
  EXPECT_EQ(calls, 2);  // the snapshot taken before the callbacks
}

}  // namespace
}  // namespace quillmoor::framework
