/*
 * Checks the records that collect which ground samples changed, from what position to what
 * position, and the static pool that lends those records out. A test takes a record through a
 * handle, adds, updates or merges samples, reads the ranges, the box and the kept-X answer, then
 * builds the index list once at the end. Samples are keyed by index but stay in the order they
 * were added, so many checks look entries up by order rather than by index. The pool is state
 * shared by all the tests; destroying or releasing a handle is what returns a record to it.
 * Several tests compare a fast path against a plain recomputation from the entries, bit for bit
 * where NaN or signed zeros matter.
 */
#include "battle/terrain/terrain_refresh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "battle/terrain/terrain_exceptions.h"

namespace quillmoor::terrain {
namespace {

using Source = TerrainRefreshData::SourceType;

// The pool is static and outlives a single test, so it is reset on both sides of each one. A test
// that ends early while holding records can't change the free count or the record order that the
// next test sees.
class TerrainRefreshDataTest : public ::testing::Test {
 protected:
  void SetUp() override { TerrainRefreshDataPool::Reset(); }
  void TearDown() override { TerrainRefreshDataPool::Reset(); }
};

// Runs the callable and turns its outcome into text, so one EXPECT_EQ covers both that it threw
// and what it said. Only exceptions derived from std::exception are turned into text; anything
// else passes through and fails the test.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // The return type is std::string, so the text is copied before the exception that owns it goes
    // away.
    return e.what();
  }
  // A marker instead of an empty string: a call that fails to throw shows up as a readable
  // mismatch.
  return "<no exception>";
}

TEST_F(TerrainRefreshDataTest, CraterRangeIsExtendedByOneSampleEachSide) {
  auto record = TerrainRefreshDataPool::Take(100, Source::Indent);
  // An empty record holds an inverted range, the last index of the ground as first and 0 as last.
  // Any sample on the ground then narrows it by plain min and max, with no special case for the
  // first one.
  EXPECT_EQ(record->FirstAffectedPointIndex(), 99);
  EXPECT_EQ(record->LastAffectedPointIndex(), 0);
  // The upper half goes in before the lower one, so the order of entries (15 to 20, then 10 to 14)
  // differs from the order of indices and the checks below can tell the two apart.
  for (int i = 15; i <= 20; ++i) record->AddControlPoint(i, {float(i), 0}, {float(i), -1});
  for (int i = 10; i < 15; ++i) record->AddControlPoint(i, {float(i), 0}, {float(i), -1});
  EXPECT_EQ(record->FirstAffectedPointIndex(), 10);
  EXPECT_EQ(record->LastAffectedPointIndex(), 20);
  EXPECT_EQ(record->ExtendedFirstAffectedPointIndex(), 9);
  EXPECT_EQ(record->ExtendedLastAffectedPointIndex(), 21);
  record->Build();
  const auto& list = record->ExtendedAffectedPointIndices();
  // Eleven entries plus one neighbour at each end: 9, then the entries, then 21.
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list.front(), 9);
  EXPECT_EQ(list[1], 15);  // insertion order, not sorted
  EXPECT_EQ(list.back(), 21);
  // Order indices count the entries alone, without the extended ends. Entry 0 is sample 15, while
  // in the built list the same sample sits at position 1.
  EXPECT_EQ(record->GetControlPointData(0).Index, 15);
  EXPECT_EQ(record->GetControlPointData(10).Index, 14);
  EXPECT_EQ(MessageOf([&] { record->GetControlPointData(11); }), "Order index 11 is out of range. Count: 11");
  // Building is a one-time step: a second call throws instead of appending the ends again.
  EXPECT_EQ(MessageOf([&] { record->Build(); }), "Refresh data was already built");
}

TEST_F(TerrainRefreshDataTest, ChangesAtTheGroundEndsDoNotRepeatIndices) {
  auto record = TerrainRefreshDataPool::Take(100, Source::Indent);
  record->AddControlPoint(0, {0, 0}, {0, -1});
  record->AddControlPoint(1, {1, 0}, {1, -1});
  // Sample 0 has no neighbour below it, so the extended first index is held at 0 instead of
  // becoming -1. The same happens at the top, where 99 is the last index of a ground of 100.
  EXPECT_EQ(record->ExtendedFirstAffectedPointIndex(), 0);
  record->AddControlPoint(99, {99, 0}, {99, -1});
  EXPECT_EQ(record->ExtendedLastAffectedPointIndex(), 99);
  record->Build();
  // Both extended ends equal the real ends here, so the list gets no extra entries. Adding them
  // regardless would give 0, 0, 1, 99, 99.
  EXPECT_EQ(record->ExtendedAffectedPointIndices(), (std::vector<int>{0, 1, 99}));
  EXPECT_EQ(record->GetControlPointData(0).Index, 0);
}

TEST_F(TerrainRefreshDataTest, AddKeepsFirstOldPositionMergeReplacesWhole) {
  auto record = TerrainRefreshDataPool::Take(50, Source::Indent);
  record->AddControlPoint(5, {5, 0}, {5, -1});
  // The second add of sample 5 finds the entry already there: its old position (5, -1) is dropped
  // and only the new one is taken. The entry then spans the whole change, from (5, 0) to (5, -2),
  // however many steps led there.
  record->AddControlPoint(5, {5, -1}, {5, -2});
  ASSERT_EQ(record->AffectedPointsCount(), 1);
  EXPECT_EQ(record->GetControlPointData(0).OldPosition, engine::Vector2(5, 0));
  EXPECT_EQ(record->GetControlPointData(0).NewPosition, engine::Vector2(5, -2));

  record->UpdateControlPoint(5, {5, -3});
  EXPECT_EQ(record->GetControlPointData(0).OldPosition, engine::Vector2(5, 0));
  EXPECT_EQ(record->GetControlPointData(0).NewPosition, engine::Vector2(5, -3));
  // Updating never inserts. An index that was not added before throws.
  EXPECT_EQ(MessageOf([&] { record->UpdateControlPoint(6, {}); }), "Index 6 out of range!");

  auto fixes = TerrainRefreshDataPool::Take(50, Source::Indent);
  fixes->AddControlPoint(5, {5, -7}, {5, -8});
  fixes->AddControlPoint(30, {30, 1}, {30, 0});
  // Sample 5 is held, so merging overwrites its old and new positions in place and it stays entry
  // 0. Sample 30 is new, so it is appended as entry 1 and widens the range to 30, extended to 31.
  record->Merge(*fixes);
  ASSERT_EQ(record->AffectedPointsCount(), 2);
  EXPECT_EQ(record->GetControlPointData(0).OldPosition, engine::Vector2(5, -7));
  EXPECT_EQ(record->GetControlPointData(1).Index, 30);
  EXPECT_EQ(record->LastAffectedPointIndex(), 30);
  EXPECT_EQ(record->ExtendedLastAffectedPointIndex(), 31);
}

// Samples are found again whether they lie on the ground the record was taken for or not, and a
// record given back and taken again (for another ground size too) knows none of its old samples.
TEST_F(TerrainRefreshDataTest, SamplesOnAndOffTheGroundAreFoundAgainAndForgottenOnReturn) {
  {
    auto record = TerrainRefreshDataPool::Take(20, Source::TerrainSmoother);
    // On a ground of 20, samples -2 and 25 lie outside while 0 and 19 are its two ends, so lookups
    // both inside and beyond the ground's own range are exercised.
    for (int index : {3, -2, 25, 19, 0}) record->AddControlPoint(index, {float(index), 0}, {float(index), -1});
    // The same indices again must hit the existing entries. If one lookup missed, the count would
    // pass 5 and an entry would keep -1 as its new height instead of -2.
    for (int index : {3, -2, 25, 19, 0}) record->AddControlPoint(index, {float(index), -1}, {float(index), -2});
    ASSERT_EQ(record->AffectedPointsCount(), 5);
    for (int order = 0; order < 5; ++order) {
      const ControlPointData& entry = record->GetControlPointData(order);
      EXPECT_EQ(entry.OldPosition, engine::Vector2(float(entry.Index), 0)) << entry.Index;
      EXPECT_EQ(entry.NewPosition, engine::Vector2(float(entry.Index), -2)) << entry.Index;
    }
    for (int index : {3, -2, 25, 19, 0}) EXPECT_TRUE(record->Contains(index)) << index;
    // Indices next to held ones, on the ground and off it, so a lookup that clamps or is off by
    // one would be caught.
    for (int index : {4, -1, 20, 24}) EXPECT_FALSE(record->Contains(index)) << index;
    record->UpdateControlPoint(25, {25, -5});
    // Order 2 is sample 25, the third one added, which shows that an update reaches entries beyond
    // the ground too.
    EXPECT_EQ(record->GetControlPointData(2).NewPosition, engine::Vector2(25, -5));
    EXPECT_EQ(MessageOf([&] { record->UpdateControlPoint(26, {}); }), "Index 26 out of range!");

    auto fixes = TerrainRefreshDataPool::Take(20, Source::TerrainSmoother);
    fixes->AddControlPoint(-2, {-2, 7}, {-2, 8});
    fixes->AddControlPoint(7, {7, 1}, {7, 2});
    record->Merge(*fixes);
    ASSERT_EQ(record->AffectedPointsCount(), 6);
    // Sample -2 was the second one added and stays at order 1, now with the old position from the
    // merged record. Sample 7 was not held and goes to the end as order 5.
    EXPECT_EQ(record->GetControlPointData(1).OldPosition, engine::Vector2(-2, 7));
    EXPECT_EQ(record->GetControlPointData(5).Index, 7);
    EXPECT_TRUE(record->Contains(7));
  }
  // The sizes repeat, shrink and grow between rounds. Sample 19 is on a ground of 20 or 40 but off
  // a ground of 10, so traces left by one size would surface under another.
  for (int size : {20, 20, 10, 40}) {
    SCOPED_TRACE(size);
    std::vector<TerrainRefreshDataHandle> taken;
    // Emptying the pool makes sure that the record used above is among those checked, whichever
    // order the pool hands them out in.
    for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i) {
      taken.push_back(TerrainRefreshDataPool::Take(size, Source::Other));
      for (int index : {3, -2, 25, 19, 0, 7}) EXPECT_FALSE(taken.back()->Contains(index)) << index;
      taken.back()->AddControlPoint(3, {3, 9}, {3, 8});
      EXPECT_EQ(taken.back()->AffectedPointsCount(), 1);
      EXPECT_EQ(taken.back()->GetControlPointData(0).OldPosition, engine::Vector2(3, 9));
      // Leaves a second sample behind, so the next round has something to find if a record was not
      // cleared.
      taken.back()->AddControlPoint(19, {19, 9}, {19, 8});
    }
    // Half go back one by one, the rest with the battle's reset.
    taken.resize(taken.size() / 2);
    // The remaining handles are still alive when the pool is reset and are destroyed just after
    // it, at the end of the round. They must not give their records back a second time.
    TerrainRefreshDataPool::Reset();
  }
}

// More samples than the record first has room for, each added twice in a scattered order: every
// one is found again past the growth, keeps its first old position and takes its last new one, and
// the range and the box cover them all.
TEST_F(TerrainRefreshDataTest, ARecordGrownPastItsFirstRoomFindsEverySample) {
  constexpr int ground = 400;
  const int added = 3 * TerrainRefreshData::AffectedPointsCapacity;
  auto record = TerrainRefreshDataPool::Take(ground, Source::TerrainSmoother);
  std::vector<int> order;
  // 37 shares no factor with 400, so the indices don't repeat for up to 400 values of k: 11, 48,
  // 85 and so on, wrapping to 18 at k = 11. The number of samples must stay within the ground's
  // 400, or repeats would break the count check below.
  for (int k = 0; k < added; ++k) order.push_back((k * 37 + 11) % ground);
  // Heights drop by one each round. Sample 11 goes from 4 to 3 in round 0 and from 3 to 2 in round
  // 1, so its entry must end up with old height 4 and new height 2.
  const auto y = [](int index, int round) { return float(index % 7) - float(round); };
  for (int round = 0; round < 2; ++round)
    for (int index : order) record->AddControlPoint(index, {float(index), y(index, round)}, {float(index), y(index, round + 1)});
  // One sample off the ground joins after the record has grown. Its heights of 40 and -40 lie
  // outside the others, which stay between -2 and 6, so it alone sets the box's vertical limits.
  record->AddControlPoint(-3, {-3, 40}, {-3, -40});
  ASSERT_EQ(record->AffectedPointsCount(), added + 1);
  for (int k = 0; k < added; ++k) {
    const ControlPointData& entry = record->GetControlPointData(k);
    ASSERT_EQ(entry.Index, order[static_cast<std::size_t>(k)]);
    EXPECT_EQ(entry.OldPosition, engine::Vector2(float(entry.Index), y(entry.Index, 0))) << entry.Index;
    EXPECT_EQ(entry.NewPosition, engine::Vector2(float(entry.Index), y(entry.Index, 2))) << entry.Index;
  }
  EXPECT_EQ(record->GetControlPointData(added).Index, -3);
  const auto [low, high] = std::minmax_element(order.begin(), order.end());
  EXPECT_EQ(record->FirstAffectedPointIndex(), -3);
  EXPECT_EQ(record->LastAffectedPointIndex(), *high);
  // The real first index may be -3, but the extended one is held on the ground, so it is 0 rather
  // than -4. The upper end is limited to 399 in the same way.
  EXPECT_EQ(record->ExtendedFirstAffectedPointIndex(), 0);
  EXPECT_EQ(record->ExtendedLastAffectedPointIndex(), std::min(*high + 1, ground - 1));
  // Confirms that the scattered samples are all on the ground, so the first index of -3 can only
  // come from the one added last.
  EXPECT_GE(*low, 0);
  const foundation::Bounds box = record->GetDeltaBounds();
  EXPECT_EQ(box.min.x, -3.0f);
  EXPECT_EQ(box.max.x, float(*high));
  EXPECT_EQ(box.min.y, -40.0f);
  EXPECT_EQ(box.max.y, 40.0f);
}

// Whether every X was kept follows the entries through every way they change: an X moved and moved
// back counts as kept, -0 and 0 differ, an index off the ground counts as well.
TEST_F(TerrainRefreshDataTest, KeptEveryXFollowsTheEntriesThroughEveryChange) {
  using engine::Vector2;
  enum class Op { Add, Update, Merge };
  struct Step {
    Op op;
    int index;
    Vector2 oldPosition, newPosition;  // the old one is unused by Update
  };
  // A row is a sequence of changes to one record. Where a sample is added twice, the second old
  // position, such as (9, 9), is a decoy that the entry must ignore.
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"heights only", {{Op::Add, 3, {1, 0}, {1, 2}}, {Op::Add, 4, {2, 0}, {2, -1}}}},
      {"one X moved", {{Op::Add, 3, {1, 0}, {1, 2}}, {Op::Add, 4, {2, 0}, {2.5f, 0}}}},
      {"moved and added back", {{Op::Add, 4, {2, 0}, {2.5f, 0}}, {Op::Add, 4, {9, 9}, {2, 1}}}},
      {"moved and updated back", {{Op::Add, 4, {2, 0}, {2.5f, 0}}, {Op::Update, 4, {}, {2, 3}}}},
      {"kept, then updated away", {{Op::Add, 4, {2, 0}, {2, 1}}, {Op::Update, 4, {}, {3, 1}}}},
      {"zero to minus zero", {{Op::Add, 0, {0.0f, 0}, {-0.0f, 0}}}},
      {"a merge replaces a moved entry whole", {{Op::Add, 5, {1, 0}, {4, 0}}, {Op::Merge, 5, {7, 0}, {7, 1}}}},
      {"a merge brings a moved entry", {{Op::Add, 5, {1, 0}, {1, 1}}, {Op::Merge, 6, {7, 0}, {8, 1}}}},
      {"off the ground", {{Op::Add, -2, {1, 0}, {2, 0}}, {Op::Add, 40, {1, 0}, {1, 3}}}},
      {"off the ground and back", {{Op::Add, 40, {1, 0}, {2, 0}}, {Op::Add, 40, {5, 0}, {1, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = TerrainRefreshDataPool::Take(20, Source::Indent);
    // The comparison runs after each step and not only at the end, so an answer that is wrong in
    // between and right again later still fails.
    for (const Step& step : c.steps) {
      if (step.op == Op::Add) {
        record->AddControlPoint(step.index, step.oldPosition, step.newPosition);
      } else if (step.op == Op::Update) {
        record->UpdateControlPoint(step.index, step.newPosition);
      } else {
        // Merging needs a second record, which is taken for this one sample and given back when
        // the block ends.
        auto other = TerrainRefreshDataPool::Take(20, Source::Indent);
        other->AddControlPoint(step.index, step.oldPosition, step.newPosition);
        record->Merge(*other);
      }
      // The expected answer is worked out afresh from the entries. The record's own answer must
      // agree with it, even where a later change undoes an earlier move.
      const bool walked =
          std::all_of(record->ControlPoints().begin(), record->ControlPoints().end(), [](const ControlPointData& e) {
            // Compares bits, not values: 0.0f == -0.0f is true, yet their sign bits differ and the
            // record must count that as a moved X.
            return std::bit_cast<std::uint32_t>(e.OldPosition.x) == std::bit_cast<std::uint32_t>(e.NewPosition.x);
          });
      EXPECT_EQ(record->KeptEveryX(), walked);
    }
    // Released by hand so that the record is back in the pool before the next Take, instead of at
    // the end of the loop body.
    record.Release();
    // A record given back and taken again starts with nothing moved.
    auto again = TerrainRefreshDataPool::Take(20, Source::Indent);
    EXPECT_TRUE(again->KeptEveryX());
  }
}

// A run of samples added at once leaves the record bit for bit as adding them one by one does: the
// entries in order, the ranges, the kept X and the box (a NaN, a -0, zeros of both signs and X moved
// among the points), whatever the record held and whether its box was read before.
TEST_F(TerrainRefreshDataTest, ARunAddedAtOnceMatchesAddingItsSamplesOneByOne) {
  using engine::Vector2;
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  // A sample put into the records before the run is added.
  struct Held {
    int index;
    Vector2 oldPosition, newPosition;
  };
  // One starting state and one run, covering the indices from first to first + count - 1. When
  // boxRead is set, the box is read after the held samples go in and before the run does, which
  // matters because reading the box of an empty record fixes it at the origin.
  struct Case {
    const char* name;
    int ground;
    std::vector<Held> held;
    bool boxRead;
    int first, count;
    // The run's first old position, which the box starts on.
    std::optional<Vector2> firstOld = std::nullopt;
    // Every position is a zero, of either sign: which of two equal corners comes first decides the box.
    bool zeros = false;
  };
  // The rows at room and room + 1 sit on either side of the largest run that can be written in
  // place, so they follow the constant if it changes.
  const int room = TerrainRefreshData::AffectedPointsCapacity;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"a fresh record", 50, {}, false, 10, 12},
      {"a fresh record starting on a -0 and a NaN", 50, {}, false, 10, 12, Vector2{-0.0f, nan}},
      {"a fresh record starting on a NaN and an infinity", 50, {}, false, 10, 12, Vector2{nan, inf}},
      {"a fresh record starting on infinities", 50, {}, false, 10, 12, Vector2{-inf, inf}},
      {"the box read with nothing in it, then a NaN first", 50, {}, true, 10, 12, Vector2{nan, -0.0f}},
      {"the run's first sample already held", 50, {{10, {4, 4}, {4, 5}}}, false, 10, 12},
      {"the run's first and last samples held, the box read before", 50, {{10, {4, 4}, {4, 5}}, {21, {2, 1}, {2, 0}}}, true, 10, 12, Vector2{-0.0f, nan}},
      {"samples of the run already held", 50, {{12, {9, 9}, {9, 8}}, {15, {1, -7}, {1, 7}}}, false, 10, 12},
      {"held samples either side of the run", 50, {{3, {3, 1}, {3, 2}}, {40, {40, 0}, {41, 0}}}, false, 10, 12},
      {"the box read before", 50, {{3, {3, 1}, {3, -20}}}, true, 10, 12},
      {"the box read with nothing in it", 50, {}, true, 10, 5},
      {"past the entries' first room", 400, {{5, {5, 0}, {5, 1}}}, false, 0, 3 * room},
      {"off both ends of the ground", 20, {{5, {5, 2}, {5, 3}}}, false, -3, 26},
      {"an empty run", 20, {{5, {5, 2}, {5, 3}}}, false, 7, 0},
      {"a run up to the ground's last sample", 50, {}, false, 38, 12},
      {"a run of one sample at the ground's start", 50, {}, false, 0, 1},
      {"a run as long as the entries' room", 400, {}, false, 7, room},
      {"a run one longer than the entries' room", 400, {}, false, 7, room + 1},
      {"a run one past the ground's end", 50, {}, false, 39, 12},
      {"zeros of both signs", 50, {}, false, 10, 12, std::nullopt, true},
      {"zeros of both signs, the box read before", 50, {{3, {-0.0f, 0.0f}, {0.0f, -0.0f}}}, true, 10, 12, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector2> olds, news;
    for (int k = 0; k < c.count; ++k) {
      const float x = static_cast<float>(c.first + k);
      // Old heights cycle through -2 to 2 and new ones through 0, 0.75 and 1.5. Each fourth
      // sample, from k = 1 on, also moves its X by half a unit, so runs of two or more samples
      // don't keep every X unless zeros replace them.
      olds.push_back({x, static_cast<float>(k % 5) - 2.0f});
      news.push_back({k % 4 == 1 ? x + 0.5f : x, static_cast<float>(k % 3) * 0.75f});
    }
    // The signs follow different cycles for each coordinate. Sample 0 goes from (0, -0) to (-0, 0)
    // and sample 1 from (-0, 0) to (0, -0), so the order in which equal values are compared
    // decides which sign the box keeps.
    if (c.zeros) {
      const auto zero = [](bool negative) { return negative ? -0.0f : 0.0f; };
      for (int k = 0; k < c.count; ++k) {
        olds[static_cast<std::size_t>(k)] = {zero(k % 2 == 1), zero(k % 3 == 0)};
        news[static_cast<std::size_t>(k)] = {zero(k % 2 == 0), zero(k % 3 == 1)};
      }
    }
    if (c.firstOld) olds[0] = *c.firstOld;
    // The special values go at fixed places up to index 6, so the run needs at least seven
    // samples. Rows of zeros are left out, as a NaN would end the tie between equal values that
    // they are about.
    if (c.count > 6 && !c.zeros) {
      news[3].y = std::numeric_limits<float>::quiet_NaN();
      olds[5].x = -0.0f;
      news[6].y = -0.0f;
    }
    // Both records go through the same held samples and the same box read, so any difference found
    // later comes from how the run was added.
    auto atOnce = TerrainRefreshDataPool::Take(c.ground, Source::TerrainSmoother);
    auto oneByOne = TerrainRefreshDataPool::Take(c.ground, Source::TerrainSmoother);
    for (const Held& h : c.held) {
      atOnce->AddControlPoint(h.index, h.oldPosition, h.newPosition);
      oneByOne->AddControlPoint(h.index, h.oldPosition, h.newPosition);
    }
    if (c.boxRead) {
      atOnce->GetDeltaBounds();
      oneByOne->GetDeltaBounds();
    }
    // Written in place where the record allows it, as the smoothing does, else added at once.
    auto inPlace = TerrainRefreshDataPool::Take(c.ground, Source::TerrainSmoother);
    for (const Held& h : c.held) inPlace->AddControlPoint(h.index, h.oldPosition, h.newPosition);
    if (c.boxRead) inPlace->GetDeltaBounds();
    const TerrainRefreshData::Run run = inPlace->BeginRun(c.first, c.count);
    // Writing in place is offered only to a record without entries, for a run of 1 to room samples
    // wholly on the ground. On a ground of 50, twelve samples from 38 end at 49 and fit, while
    // twelve from 39 would reach 50 and don't. Whether the box was read before plays no part.
    const bool fits = c.held.empty() && c.count >= 1 && c.count <= room && c.first >= 0 && c.first + c.count <= c.ground;
    ASSERT_EQ(static_cast<bool>(run), fits);
    if (run) {
      // The copy is the one that gets filled, and the same copy is handed to EndRun to finish the
      // run.
      TerrainRefreshData::Run filling = run;
      for (int k = 0; k < c.count; ++k)
        filling.Put(k, c.first + k, olds[static_cast<std::size_t>(k)], news[static_cast<std::size_t>(k)]);
      inPlace->EndRun(filling);
    } else {
      // A refused run must leave the record as it was, so the caller can fall back to adding the
      // samples the usual way.
      ASSERT_EQ(inPlace->AffectedPointsCount(), static_cast<int>(c.held.size()));
      inPlace->AddControlPoints(c.first, olds, news);
    }
    atOnce->AddControlPoints(c.first, olds, news);
    for (int k = 0; k < c.count; ++k)
      oneByOne->AddControlPoint(c.first + k, olds[static_cast<std::size_t>(k)], news[static_cast<std::size_t>(k)]);

    // The record filled one by one is the reference, and both faster ways are held against it.
    for (TerrainRefreshData* record : {atOnce.Get(), inPlace.Get()}) {
      SCOPED_TRACE(record == atOnce.Get() ? "added at once" : "written in place");
      ASSERT_EQ(record->AffectedPointsCount(), oneByOne->AffectedPointsCount());
      for (int k = 0; k < record->AffectedPointsCount(); ++k) {
        const ControlPointData& a = record->ControlPoints()[static_cast<std::size_t>(k)];
        const ControlPointData& b = oneByOne->ControlPoints()[static_cast<std::size_t>(k)];
        // Stops here on a wrong index, since comparing the positions of two different samples
        // would only add noise.
        ASSERT_EQ(a.Index, b.Index) << k;
        // Bits are compared because a NaN never equals itself, while -0 and 0 are equal as floats.
        // A value comparison would fail on the first and miss the second.
        EXPECT_EQ(bits(a.OldPosition.x), bits(b.OldPosition.x)) << a.Index;
        EXPECT_EQ(bits(a.OldPosition.y), bits(b.OldPosition.y)) << a.Index;
        EXPECT_EQ(bits(a.NewPosition.x), bits(b.NewPosition.x)) << a.Index;
        EXPECT_EQ(bits(a.NewPosition.y), bits(b.NewPosition.y)) << a.Index;
        EXPECT_TRUE(record->Contains(a.Index)) << a.Index;
      }
      EXPECT_EQ(record->FirstAffectedPointIndex(), oneByOne->FirstAffectedPointIndex());
      EXPECT_EQ(record->LastAffectedPointIndex(), oneByOne->LastAffectedPointIndex());
      EXPECT_EQ(record->ExtendedFirstAffectedPointIndex(), oneByOne->ExtendedFirstAffectedPointIndex());
      EXPECT_EQ(record->ExtendedLastAffectedPointIndex(), oneByOne->ExtendedLastAffectedPointIndex());
      EXPECT_EQ(record->KeptEveryX(), oneByOne->KeptEveryX());
      const foundation::Bounds a = record->GetDeltaBounds();
      const foundation::Bounds b = oneByOne->GetDeltaBounds();
      for (const auto& [corner, recordCorner, oneByOneCorner] :
           {std::tuple{"min", a.min, b.min}, std::tuple{"max", a.max, b.max}}) {
        EXPECT_EQ(bits(recordCorner.x), bits(oneByOneCorner.x)) << corner;
        EXPECT_EQ(bits(recordCorner.y), bits(oneByOneCorner.y)) << corner;
        EXPECT_EQ(bits(recordCorner.z), bits(oneByOneCorner.z)) << corner;
      }
    }
    // The built lists agree too.
    inPlace->Build();
    oneByOne->Build();
    EXPECT_EQ(inPlace->ExtendedAffectedPointIndices(), oneByOne->ExtendedAffectedPointIndices());
  }
}

// However the entries came (runs at once, one by one, merged, off the ground, out of order), the
// built list is the extended first sample, every entry's index in order and the extended last, and
// a record given back and taken again holds none of the ground's samples.
TEST_F(TerrainRefreshDataTest, TheBuiltListAndTheForgottenSamplesFollowTheEntries) {
  using engine::Vector2;
  // One way of changing the record. The count matters only for the two kinds of run; the others
  // use the index alone.
  struct Add {
    // SetExtendedFirst and SetExtendedLast set the extended end to `index` from outside.
    // InPlace: a run written through BeginRun and EndRun, as the smoothing writes one.
    enum Kind { One, Run, InPlace, MergeOne, SetExtendedFirst, SetExtendedLast } kind;
    int index;
    int count = 1;
  };
  struct Case {
    const char* name;
    std::vector<Add> adds;
  };
  const int ground = 40;
  // The rows differ in whether the finished list is consecutive. Runs 14 to 17 and then 10 to 13
  // cover 9 to 18 with their ends, but the list reads 9, 14 to 17, 10 to 13, 18 and is no run.
  // Samples 8 and 9 followed by 10 to 14 give 7 to 15 in order and are one.
  const std::vector<Case> cases = {
      {"one run", {{Add::Run, 10, 12}}},
      {"a run after samples one by one that lead into it", {{Add::One, 8}, {Add::One, 9}, {Add::Run, 10, 5}}},
      {"a run with a gap before it", {{Add::One, 5}, {Add::Run, 10, 5}}},
      {"a run over a sample held in its middle", {{Add::One, 13}, {Add::Run, 10, 8}}},
      {"two runs in a row", {{Add::Run, 10, 4}, {Add::Run, 14, 4}}},
      {"two runs the wrong way round", {{Add::Run, 14, 4}, {Add::Run, 10, 4}}},
      {"a run, then a sample before it", {{Add::Run, 10, 4}, {Add::One, 9}}},
      {"a run, then a sample held again", {{Add::Run, 10, 4}, {Add::One, 11}, {Add::One, 14}}},
      {"a run off the ground's start", {{Add::Run, -3, 6}}},
      {"a run off the ground's end", {{Add::Run, 36, 7}}},
      {"a run, then a merged sample after it", {{Add::Run, 10, 4}, {Add::MergeOne, 14}, {Add::MergeOne, 16}}},
      {"samples off the ground only", {{Add::One, -1}, {Add::One, ground}}},
      {"a run at the ground's start", {{Add::Run, 0, 5}}},
      {"a run at the ground's end", {{Add::Run, 35, 5}}},
      {"a run whose first end was set apart from it", {{Add::Run, 10, 4}, {Add::SetExtendedFirst, 5}}},
      {"a run whose last end was set apart from it", {{Add::Run, 10, 4}, {Add::SetExtendedLast, 20}}},
      {"a run whose first end was set onto its neighbour", {{Add::Run, 0, 4}, {Add::SetExtendedFirst, -1}}},
      {"a run written in place", {{Add::InPlace, 10, 12}}},
      {"a run written in place, then a sample held again and one after it",
       {{Add::InPlace, 10, 4}, {Add::One, 11}, {Add::One, 14}, {Add::One, 13}}},
      {"a run written in place, then merged samples in it and before it",
       {{Add::InPlace, 10, 4}, {Add::MergeOne, 12}, {Add::MergeOne, 8}, {Add::MergeOne, 10}}},
      {"a run written in place, then a run over its end", {{Add::InPlace, 10, 4}, {Add::Run, 12, 4}}},
      {"a run written in place at the ground's end, then a sample off it",
       {{Add::InPlace, 35, 5}, {Add::One, ground}, {Add::One, 39}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the address past the handle's scope, to recognise the same record when the pool hands
    // it out again.
    TerrainRefreshData* taken = nullptr;
    {
      auto record = TerrainRefreshDataPool::Take(ground, Source::TerrainSmoother);
      taken = record.Get();
      for (const Add& add : c.adds) {
        std::vector<Vector2> olds, news;
        for (int k = 0; k < add.count; ++k) {
          const float x = static_cast<float>(add.index + k);
          olds.push_back({x, 1.0f});
          news.push_back({x, 2.0f});
        }
        if (add.kind == Add::SetExtendedFirst) {
          record->SetExtendedFirstAffectedPointIndex(add.index);
        } else if (add.kind == Add::SetExtendedLast) {
          record->SetExtendedLastAffectedPointIndex(add.index);
        } else if (add.kind == Add::Run) {
          record->AddControlPoints(add.index, olds, news);
        } else if (add.kind == Add::InPlace) {
          TerrainRefreshData::Run run = record->BeginRun(add.index, add.count);
          // Each row that writes in place does so first, on an empty record and within the ground,
          // so a refusal here is a failure and not a case for the fallback.
          ASSERT_TRUE(run);
          for (int k = 0; k < add.count; ++k)
            run.Put(k, add.index + k, olds[static_cast<std::size_t>(k)], news[static_cast<std::size_t>(k)]);
          record->EndRun(run);
        } else if (add.kind == Add::One) {
          record->AddControlPoint(add.index, olds[0], news[0]);
        } else {
          record->MergeControlPoint({add.index, olds[0], news[0]});
        }
      }
      // Each sample is held once, and found exactly when it is held.
      std::vector<int> held;
      for (const ControlPointData& entry : record->ControlPoints()) held.push_back(entry.Index);
      // Sorting a copy puts duplicates next to each other for adjacent_find and meets what
      // binary_search needs.
      std::sort(held.begin(), held.end());
      EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end());
      // Starts one below the ground and ends one above it, so lookups just outside are compared as
      // well.
      for (int i = -1; i <= ground; ++i)
        EXPECT_EQ(record->Contains(i), std::binary_search(held.begin(), held.end(), i)) << i;
      std::vector<int> expected;
      // An extended end is listed only when it differs from the real one. For samples 10 to 21 the
      // list starts with 9 and ends with 22; for a run starting at 0 nothing goes in front.
      if (record->ExtendedFirstAffectedPointIndex() != record->FirstAffectedPointIndex())
        expected.push_back(record->ExtendedFirstAffectedPointIndex());
      for (const ControlPointData& entry : record->ControlPoints()) expected.push_back(entry.Index);
      if (record->ExtendedLastAffectedPointIndex() != record->LastAffectedPointIndex())
        expected.push_back(record->ExtendedLastAffectedPointIndex());
      // The answer is no until the list is built, even when the entries are already consecutive.
      EXPECT_FALSE(record->ExtendedIndicesAreRun());
      record->Build();
      EXPECT_EQ(record->ExtendedAffectedPointIndices(), expected);
      // The colliders trust this instead of reading the list: a wrong yes rebuilds the wrong chunks.
      bool consecutive = true;
      // Each index must equal the first plus its position. With the first end set to 5, the list
      // 5, 10, 11, 12, 13, 14 fails at position 1; with it set to -1 before 0 to 3, the list -1 to
      // 4 passes.
      for (std::size_t k = 1; k < expected.size(); ++k)
        consecutive = consecutive && expected[k] == expected[0] + static_cast<int>(k);
      EXPECT_EQ(record->ExtendedIndicesAreRun(), consecutive);
    }
    // The last record given back is the next one taken.
    auto again = TerrainRefreshDataPool::Take(ground, Source::TerrainSmoother);
    // The checks below mean something only on the very record that was just used, so the test
    // stops if the pool hands out another one.
    ASSERT_EQ(again.Get(), taken);
    for (int i = -1; i <= ground; ++i) EXPECT_FALSE(again->Contains(i)) << i;
    // The reused record must work like a new one: sample 3 alone gives 2, 3, 4, with no leftover
    // range or run from the previous row.
    again->AddControlPoint(3, {3, 0}, {3, 1});
    again->Build();
    EXPECT_EQ(again->ExtendedAffectedPointIndices(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(again->ExtendedIndicesAreRun());
  }
}

TEST_F(TerrainRefreshDataTest, DeltaBoundsGrowOverEveryAddedPosition) {
  auto record = TerrainRefreshDataPool::Take(50, Source::Indent);
  // Old and new positions both count: the top of the box comes from the old height 2 and the
  // bottom from the new height -1. The points are flat, so z stays 0.
  record->AddControlPoint(3, {3, 2}, {3, -1});
  auto box = record->GetDeltaBounds();
  EXPECT_EQ(box.min, engine::Vector3(3, -1, 0));
  EXPECT_EQ(box.max, engine::Vector3(3, 2, 0));
  auto second = TerrainRefreshDataPool::Take(50, Source::Indent);
  second->AddControlPoint(4, {4, 0}, {4, 0});
  second->AddControlPoint(8, {8, 5}, {8, 1});
  box = second->GetDeltaBounds();
  EXPECT_EQ(box.min, engine::Vector3(4, 0, 0));
  EXPECT_EQ(box.max, engine::Vector3(8, 5, 0));
  // The box has been read by now, so a later change must still reach it: its lowest height goes
  // from 0 to -4.
  second->UpdateControlPoint(8, {8, -4});
  EXPECT_EQ(second->GetDeltaBounds().min, engine::Vector3(4, -4, 0));

  // A box first asked for with nothing added starts at the origin and keeps it.
  auto empty = TerrainRefreshDataPool::Take(50, Source::Indent);
  // This read changes what follows. Without it the box of the sample below would start at (5, 1);
  // after it, the minimum stays at the origin.
  EXPECT_EQ(empty->GetDeltaBounds(), foundation::Bounds{});
  empty->AddControlPoint(5, {5, 2}, {5, 1});
  EXPECT_EQ(empty->GetDeltaBounds().min, engine::Vector3(0, 0, 0));
  EXPECT_EQ(empty->GetDeltaBounds().max, engine::Vector3(5, 2, 0));
}

TEST_F(TerrainRefreshDataTest, PoolHandsOutSixteenRecordsAndHandlesGiveThemBack) {
  ASSERT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
  {
    std::vector<TerrainRefreshDataHandle> held;
    for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i)
      held.push_back(TerrainRefreshDataPool::Take(10, Source::Other));
    EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), 0);
    // With all records lent out, Take throws rather than making another or reusing one still held.
    EXPECT_EQ(MessageOf([] { TerrainRefreshDataPool::Take(10, Source::Other); }), "Refresh data pool is empty");
  }
  // The handles went away with the block above, and that alone refilled the pool.
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(TerrainRefreshDataTest, AnExceptionWhileHoldingARecordDoesNotLeakIt) {
  // Twice as many rounds as there are records: losing one per round would leave the pool empty
  // halfway through, and the count at the end would show it.
  for (int i = 0; i < 2 * TerrainRefreshDataPool::PoolCapacity; ++i) {
    try {
      auto record = TerrainRefreshDataPool::Take(10, Source::Indent);
      record->AddControlPoint(1, {}, {});
      throw std::runtime_error("listener failed");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(TerrainRefreshDataTest, ExtraReferenceKeepsTheRecordUntilReleased) {
  auto record = TerrainRefreshDataPool::Take(10, Source::Indent);
  record->AddControlPoint(2, {2, 0}, {2, -1});
  TerrainRefreshData* raw = record.Get();
  // The count goes to 2 and belongs to two separate handles, so the record returns to the pool
  // only after both have let go.
  TerrainRefreshDataHandle kept = TerrainRefreshDataPool::IncreaseReferenceCount(*raw);
  EXPECT_EQ(TerrainRefreshDataPool::ReferenceCount(*raw), 2);
  record.Release();
  record.Release();  // a released handle does nothing
  // Had the second Release counted, this would be 0 and the record would be free while the other
  // handle still uses it.
  EXPECT_EQ(TerrainRefreshDataPool::ReferenceCount(*raw), 1);
  // Giving up one of two references must not clear the entries.
  EXPECT_EQ(kept->AffectedPointsCount(), 1);
  kept.Release();
  // The raw pointer can still be used after the last handle is gone, because the pool keeps its
  // record objects and only marks them free.
  EXPECT_EQ(TerrainRefreshDataPool::ReferenceCount(*raw), 0);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);

  // Both calls refuse a record that is in the pool: lowering its count would return it twice, and
  // raising it would bring it back without a Take.
  EXPECT_EQ(MessageOf([&] { TerrainRefreshDataPool::DecreaseReferenceCount(*raw); }),
            "Refresh data is not in use, can't return it");
  EXPECT_EQ(MessageOf([&] { TerrainRefreshDataPool::IncreaseReferenceCount(*raw); }), "Refresh data is not used");

  // A record comes back cleared.
  auto again = TerrainRefreshDataPool::Take(10, Source::Other);
  EXPECT_EQ(again->AffectedPointsCount(), 0);
  EXPECT_FALSE(again->IsBuilt());
  EXPECT_EQ(again->Source(), Source::Other);
}

TEST_F(TerrainRefreshDataTest, ResetPerBattleRecoversLeakedRecordsAndOldHandlesStayInert) {
  TerrainRefreshDataHandle stale = TerrainRefreshDataPool::Take(10, Source::Indent);
  TerrainRefreshData* raw = stale.Get();
  TerrainRefreshDataPool::IncreaseReferenceCount(*raw).Get();  // dropped at once: back to one reference
  std::vector<TerrainRefreshDataHandle> leaked;
  // Starts at 1 because the first handle already holds a record; together they drain the pool.
  for (int i = 1; i < TerrainRefreshDataPool::PoolCapacity; ++i)
    leaked.push_back(TerrainRefreshDataPool::Take(10, Source::Indent));
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), 0);

  // All these records are still referenced, so this reset takes them back by force, without
  // waiting for their handles.
  TerrainRefreshDataPool::Reset();
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);

  // The next battle takes records again, possibly the same objects; old handles must not free them.
  std::vector<TerrainRefreshDataHandle> fresh;
  // Takes the full capacity again, so a record wrongly freed by an old handle would show up as a
  // free count above 0.
  for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i)
    fresh.push_back(TerrainRefreshDataPool::Take(20, Source::Other));
  // These handles date from before the reset, so letting go of them must touch neither the free
  // count nor the counts of the new holders.
  stale.Release();
  leaked.clear();
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), 0);
  // Checks each count as well, since a stale handle that lowered one would let the new holder's
  // record slip back into the pool too early.
  for (const auto& handle : fresh) EXPECT_EQ(TerrainRefreshDataPool::ReferenceCount(*handle), 1);
}

}  // namespace
}  // namespace quillmoor::terrain
