#include "battle/terrain/terrain_smoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/terrain/motion/motion_test_support.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::FlatCurve;

class TerrainSmootherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TerrainRefreshDataPool::Reset();
    curve_ = FlatCurve(40.0f);
    spline_ = std::make_unique<TerrainSpline>(curve_, 0.25f);
    smoother_.Initialize(events_, *spline_, [this](TerrainRefreshDataHandle record) {
      ++refreshes_;
      last_source_ = record->Source();
      last_count_ = record->AffectedPointsCount();
      last_entries_ = record->ControlPoints();
      // The terrain's refresh: apply and release.
      record->Build();
      spline_->Refresh(record->ExtendedAffectedPointIndices());
    });
  }

  float Y(int i) const { return spline_->SplinePoints()[static_cast<std::size_t>(i)].Position.y; }
  void SetY(int i, float y) { spline_->SplinePoints()[static_cast<std::size_t>(i)].Position.y = y; }
  float X(int i) const { return spline_->SplinePoints()[static_cast<std::size_t>(i)].Position.x; }

  engine::BezierCurve curve_;
  std::unique_ptr<TerrainSpline> spline_;
  TerrainEvents events_;
  TerrainSmoother smoother_;
  int refreshes_ = 0;
  int last_count_ = 0;
  std::vector<ControlPointData> last_entries_;
  TerrainRefreshData::SourceType last_source_ = TerrainRefreshData::SourceType::None;
};

TEST_F(TerrainSmootherTest, DisabledSmoothingTouchesNothingAndTakesNoRecord) {
  SetY(80, 1.0f);
  TerrainSmoothSettings settings;
  settings.enableSmoothing = false;
  events_.ProcessObjectLanding({20.0f, 0.0f, 0.0f}, settings);
  events_.ProcessObjectMovement({20.0f, 0.0f, 0.0f}, 0.1f, settings);
  EXPECT_EQ(refreshes_, 0);
  EXPECT_EQ(Y(80), 1.0f);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(TerrainSmootherTest, LandingPullsTheBumpTowardTheAverageAndSparesTheRangeEdge) {
  // A gentle bump (no steep sides) under the body at x = 20.
  for (int i = 76; i <= 84; ++i) SetY(i, 0.5f - 0.125f * std::abs(i - 80));
  SetY(72, 0.3f);  // exactly smoothRange (2 units) from the body: weight 0
  TerrainSmoothSettings settings;
  events_.ProcessObjectLanding({20.0f, 0.5f, 0.0f}, settings);
  ASSERT_EQ(refreshes_, 1);
  EXPECT_EQ(last_source_, TerrainRefreshData::SourceType::TerrainSmoother);
  EXPECT_GT(last_count_, 16);
  EXPECT_LT(Y(80), 0.5f);
  EXPECT_GT(Y(80), 0.0f);
  EXPECT_FLOAT_EQ(Y(72), 0.3f);
  EXPECT_FLOAT_EQ(X(80), 20.0f);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

// A small bump (too gentle to count as a spike) at the body; one-sample half windows. Samples are
// updated left to right in place, so sample 79 sees unchanged neighbours and 80 sees 79's new height.
TEST_F(TerrainSmootherTest, FullStrengthMovesTheBodySampleToItsLocalAverage) {
  const float h = 0.2f;
  SetY(80, h);
  TerrainSmoothSettings settings;
  settings.smoothSteps = 1;
  events_.ProcessObjectLanding({20.0f, h, 0.0f}, settings);
  const float w79 = 1.0f - 0.25f / 2.0f;
  const float y79 = h / 3.0f * w79;
  EXPECT_NEAR(Y(79), y79, 1e-6f);
  EXPECT_NEAR(Y(80), (y79 + h + 0.0f) / 3.0f, 1e-6f);
}

TEST_F(TerrainSmootherTest, DrivingUsesDeltaTimeTimesFactor) {
  const float h = 0.2f;
  SetY(80, h);
  TerrainSmoothSettings settings;
  settings.smoothSteps = 1;
  events_.ProcessObjectMovement({20.0f, h, 0.0f}, 1.0f / 70.0f, settings);  // k = 0.1
  const float y79 = h / 3.0f * (1.0f - 0.125f) * 0.1f;
  EXPECT_NEAR(Y(79), y79, 1e-6f);
  EXPECT_NEAR(Y(80), h + ((y79 + h) / 3.0f - h) * 0.1f, 1e-6f);
}

// Each half window, at both ends of the ground and in its middle, gives bit for bit what smoothing
// from scratch gives: every sample of the range in turn, left to right, moves toward the mean height
// of the samples within the half window (the ones already moved included) by the curve's weight.
// Flat grounds of signed zeros and one with a NaN check the bits a sum of zeros or a NaN comes to.
TEST_F(TerrainSmootherTest, SmoothingMatchesTheWindowMeanFromScratch) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const int count = spline_->SplinePointsCount();
  std::vector<int> all;
  for (int i = 0; i < count; ++i) all.push_back(i);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // No ground has a spike to cut.
  const std::vector<std::pair<const char*, std::function<float(int)>>> grounds = {
      {"rolling", [](int i) { return 0.1f * std::sin(0.7f * static_cast<float>(i)); }},
      {"all -0", [](int) { return -0.0f; }},
      {"-0 and +0 in turn", [](int i) { return i % 2 == 0 ? -0.0f : 0.0f; }},
      {"-0 with a NaN", [nan](int i) { return i % 37 == 5 ? nan : -0.0f; }},
  };
  for (const auto& [ground, height] : grounds) {
    // The range changes between passes of one smoother, and comes back, so a range it kept is asked again.
    for (const float x : {0.5f, 20.0f, 39.5f}) {
      for (int halfWindow = 0; halfWindow <= 8; ++halfWindow) {
        const float range = halfWindow % 3 == 1 ? 1.3f : 2.0f;
        SCOPED_TRACE(::testing::Message()
                     << ground << ", x " << x << ", half window " << halfWindow << ", range " << range);
        for (int i : all) SetY(i, height(i));
        spline_->Refresh(all);
        TerrainSmoothSettings settings;
        settings.smoothSteps = halfWindow;
        settings.smoothRange = range;
        const engine::Vector3 body{x, 0.0f, 0.0f};
        const auto [start, end] = smoother_.GetAffectedRangeIndices(body, settings.smoothRange);
        std::vector<float> expected(static_cast<std::size_t>(count));
        for (int i : all) expected[static_cast<std::size_t>(i)] = Y(i);
        const float k = std::clamp(settings.terrainSmoothFactor * 0.05f, 0.0f, 1.0f);
        for (int i = start; i <= end; ++i) {
          const int from = std::max(0, i - halfWindow);
          const int to = std::min(count - 1, i + halfWindow);
          float sum = 0.0f;
          for (int j = from; j <= to; ++j) sum += expected[static_cast<std::size_t>(j)];
          const engine::Vector2 old{X(i), expected[static_cast<std::size_t>(i)]};
          const engine::Vector2 average{old.x, sum / static_cast<float>(to - from + 1)};
          const float weight =
              settings.smoothWeights.Evaluate(TerrainSmoother::GetXDistanceFactor(old, body, settings.smoothRange));
          const engine::Vector2 target = old + (average - old) * weight;
          expected[static_cast<std::size_t>(i)] = (old + (target - old) * k).y;
        }
        events_.ProcessObjectMovement(body, 0.05f, settings);
        // The range's two end samples and their outer neighbours may take a peak fix afterwards.
        for (int i = start + 1; i < end; ++i) ASSERT_EQ(bits(Y(i)), bits(expected[static_cast<std::size_t>(i)])) << i;
        // The record lists the range's samples first, in order, each with its new height.
        ASSERT_GE(last_entries_.size(), static_cast<std::size_t>(end - start + 1));
        for (int i = start; i <= end; ++i) {
          const ControlPointData& entry = last_entries_[static_cast<std::size_t>(i - start)];
          ASSERT_EQ(entry.Index, i);
          if (i > start && i < end)
            EXPECT_EQ(bits(entry.NewPosition.y), bits(expected[static_cast<std::size_t>(i)])) << i;
        }
      }
    }
  }
}

class SpikeTest : public TerrainSmootherTest {
 protected:
  void SetUp() override {
    TerrainSmootherTest::SetUp();
    smoother_.smoothAfterCut = false;
    settings_.terrainSmoothFactor = 0.0f;  // no smoothing: only the cut changes the ground
  }
  void RaiseSpike(int from, int to, float height) {
    for (int i = from; i <= to; ++i) SetY(i, height);
  }
  float MaxY(int from, int to) const {
    float top = -1e9f;
    for (int i = from; i <= to; ++i) top = std::max(top, Y(i));
    return top;
  }
  TerrainSmoothSettings settings_;
};

TEST_F(SpikeTest, NarrowSpikeIsCutToTheAllowedHeightAboveItsBase) {
  RaiseSpike(79, 82, 10.0f);
  events_.ProcessObjectLanding({20.0f, 0.0f, 0.0f}, settings_);
  EXPECT_LE(MaxY(70, 90), smoother_.spikeAddHeight + 1e-5f);
  EXPECT_FLOAT_EQ(Y(80), 2.0f);
}

TEST_F(SpikeTest, SpikeWiderThanSpikeWidthStays) {
  RaiseSpike(70, 90, 10.0f);  // 21 samples, wider than 3 units
  events_.ProcessObjectLanding({20.0f, 10.0f, 0.0f}, settings_);
  EXPECT_FLOAT_EQ(Y(80), 10.0f);
}

TEST_F(SpikeTest, SpikeOverABodyBelowItsBaseStays) {
  for (int i = 60; i <= 100; ++i) SetY(i, 5.0f);  // a shelf
  RaiseSpike(79, 82, 15.0f);
  events_.ProcessObjectLanding({20.0f, 1.0f, 0.0f}, settings_);
  EXPECT_FLOAT_EQ(Y(80), 15.0f);
}

TEST_F(SpikeTest, SmoothingAfterTheCutLowersItFurther) {
  smoother_.smoothAfterCut = true;
  RaiseSpike(79, 82, 10.0f);
  events_.ProcessObjectLanding({20.0f, 0.0f, 0.0f}, settings_);
  EXPECT_LT(Y(80), 2.0f);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

// A landing at x = 20 looks at the segments of samples 61..98 (the cut range and a spike width
// either side): a spike is cut when its rise and its fall both lie among them, and two spikes in a
// row are both cut in one pass.
TEST_F(SpikeTest, SpikesAreCutExactlyWhereThePassLooks) {
  struct Spike {
    int from, to;
  };
  struct Case {
    const char* name;
    std::vector<Spike> spikes;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"two spikes a sample apart", {{77, 78}, {81, 82}}, true},
      {"the first rise the pass looks at", {{63, 64}}, true},
      {"a rise just left of the pass", {{62, 63}}, false},
      {"the last fall the pass looks at", {{95, 96}}, true},
      {"a fall just right of the pass", {{96, 97}}, false},
  };
  std::vector<int> all;
  for (int i = 0; i < spline_->SplinePointsCount(); ++i) all.push_back(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i : all) SetY(i, 0.0f);
    spline_->Refresh(all);
    for (const Spike& spike : c.spikes) RaiseSpike(spike.from, spike.to, 10.0f);
    events_.ProcessObjectLanding({20.0f, 0.0f, 0.0f}, settings_);
    for (const Spike& spike : c.spikes)
      for (int i = spike.from; i <= spike.to; ++i) EXPECT_EQ(Y(i), c.cut ? smoother_.spikeAddHeight : 10.0f) << i;
    for (int i : all) {
      const bool raised = std::any_of(c.spikes.begin(), c.spikes.end(),
                                      [i](const Spike& spike) { return i >= spike.from && i <= spike.to; });
      if (!raised) {
        ASSERT_EQ(Y(i), 0.0f) << i;
      }
    }
  }
}

// The spike cut as a plain walk over copies of the heights: at each sample both segments are worked
// out afresh from the heights as the cuts so far left them. Returns the samples it cut.
std::vector<int> CutByWalk(std::vector<engine::Vector2>& points, const TerrainSmoother& smoother, float segmentWidth,
                           int start, int end, const engine::Vector3& body) {
  const int count = static_cast<int>(points.size());
  const int m = static_cast<int>(std::ceil(smoother.spikeWidth / segmentWidth));
  const float angle = smoother.spikeAngle * std::numbers::pi_v<float> / 180.0f;
  const engine::Vector2 up{std::cos(angle), std::sin(angle)};
  const engine::Vector2 down{std::cos(angle), -std::sin(angle)};
  const auto cross = [](engine::Vector2 u, engine::Vector2 d) { return u.x * d.y - u.y * d.x; };
  const auto mean = [&](int i, int half) {
    const int from = std::max(0, i - half);
    const int to = std::min(count - 1, i + half);
    float sum = 0.0f;
    for (int j = from; j <= to; ++j) sum += points[static_cast<std::size_t>(j)].y;
    return sum / static_cast<float>(to - from + 1);
  };
  std::vector<int> cutSamples;
  const int first = std::max(start - m, 1);
  const int last = std::min(end + m, count - 2);
  for (int pass = 0; pass < smoother.cutSpikeIterations && first <= last; ++pass) {
    bool inSpike = false;
    bool cut = false;
    int spikeStart = 0;
    for (int c = first; c <= last; ++c) {
      const engine::Vector2 d1 = points[static_cast<std::size_t>(c)] - points[static_cast<std::size_t>(c) - 1];
      const engine::Vector2 d2 = points[static_cast<std::size_t>(c) + 1] - points[static_cast<std::size_t>(c)];
      if (!(cross(up, d1) > 0.0f) && cross(up, d2) > 0.0f) {
        inSpike = true;
        spikeStart = c + 1;
      } else if (inSpike && cross(down, d1) < 0.0f && !(cross(down, d2) < 0.0f)) {
        const float base =
            std::max(points[static_cast<std::size_t>(spikeStart) - 1].y, points[static_cast<std::size_t>(c) + 1].y);
        if (c - spikeStart < m && !(body.y < base)) {
          for (int i = spikeStart; i <= c; ++i) {
            auto& y = points[static_cast<std::size_t>(i)].y;
            y = std::min(y, base + smoother.spikeAddHeight);
            cutSamples.push_back(i);
          }
          if (smoother.smoothAfterCut) {
            for (int round = 1; round < smoother.cutSmoothIterations; ++round) {
              std::vector<float> smoothed;
              for (int i = spikeStart; i < c; ++i) smoothed.push_back(mean(i, smoother.spikeSmoothSteps));
              for (int i = spikeStart; i < c; ++i)
                points[static_cast<std::size_t>(i)].y = smoothed[static_cast<std::size_t>(i - spikeStart)];
            }
          }
          cut = true;
        }
        inSpike = false;
      }
    }
    if (!cut) break;
  }
  return cutSamples;
}

// Every height the cut leaves is the walk's, bit for bit, on grounds with spikes of several widths
// and slopes, spikes side by side, saw teeth and rolling hills, with and without the smoothing after
// the cut, for bodies above and below the spikes, and after the spike angle changed between cuts
// (the sloped spike is steeper than 60 degrees, not than 85). The smoothing is held still, and the
// samples the peak fix may level at the record's ends are left out.
TEST_F(SpikeTest, EveryCutHeightIsTheWalks) {
  struct Case {
    const char* name;
    float (*height)(int);
  };
  const Case cases[] = {
      {"one narrow spike", [](int i) { return i >= 79 && i <= 82 ? 10.0f : 0.0f; }},
      {"spikes side by side", [](int i) { return (i >= 70 && i <= 71) || (i >= 74 && i <= 76) ? 6.0f : 0.0f; }},
      {"a sloped spike",
       [](int i) { return i >= 76 && i <= 84 ? 8.0f - 2.0f * static_cast<float>(std::abs(i - 80)) : 0.0f; }},
      {"a spike on a shelf", [](int i) { return (i >= 60 && i <= 100 ? 1.5f : 0.0f) + (i == 85 ? 5.0f : 0.0f); }},
      {"saw teeth", [](int i) { return i % 3 == 0 ? 3.0f : 0.25f * static_cast<float>(i % 2); }},
      {"rolling hills with spikes",
       [](int i) { return 2.0f * std::sin(0.3f * static_cast<float>(i)) + (i % 17 == 0 ? 4.0f : 0.0f); }},
      // The pass at x = 20 begins on its second steep segment: no spike starts until a gentle one.
      {"a steep rise across the pass's first segment",
       [](int i) { return i < 60 ? -3.0f : i <= 66 ? static_cast<float>(i - 63) : i <= 70 ? 3.0f : 0.0f; }},
      {"a spike rising out of a pit below a shelf",
       [](int i) { return i <= 78 ? 10.0f : i == 80 || i == 81 ? 3.0f : 0.0f; }},
      // The segments are searched four at a time from the pass's first one (61): these spikes start
      // in every place of a four, and so do the ends of their rises.
      {"spikes starting in every place of a four",
       [](int i) { return i == 64 || i == 69 || i == 74 || i == 79 || i == 84 || i == 89 ? 5.0f : 0.0f; }},
      // Past more than four steep segments from the pass's first one, a spike starts only after a
      // gentle one: none here, though the plateau would be cut as one.
      {"a long steep rise across the pass's first segment to a plateau",
       [](int i) { return i < 58 || i > 70 ? 0.0f : i <= 67 ? 1.5f * static_cast<float>(i - 58) : 13.5f; }},
      {"rises of one to five steep segments",
       [](int i) {
         constexpr int starts[] = {62, 67, 73, 80, 88};
         for (int r = 0; r < 5; ++r)
           if (i > starts[r] && i <= starts[r] + r + 1) return 3.0f * static_cast<float>(i - starts[r]);
         return 0.0f;
       }},
  };
  // The spike width and the cut's range change between landings on one smoother, and come back.
  const struct {
    float spikeAngle, spikeWidth, cutSpikeRange;
  } shapes[] = {{60.0f, 3.0f, 1.2f}, {85.0f, 3.0f, 1.2f}, {60.0f, 1.6f, 2.1f}, {60.0f, 3.0f, 1.2f}};
  for (const auto [spikeAngle, spikeWidth, cutSpikeRange] : shapes) {
    for (const Case& c : cases) {
      for (const bool smoothAfterCut : {false, true}) {
        for (const engine::Vector3 body : {engine::Vector3{20.0f, 0.0f, 0.0f}, engine::Vector3{19.1f, 12.0f, 0.0f},
                                           engine::Vector3{21.3f, -3.0f, 0.0f}}) {
          SCOPED_TRACE(::testing::Message() << c.name << (smoothAfterCut ? ", smoothed after" : "") << ", body at "
                                            << body.x << ", " << body.y << ", spike angle " << spikeAngle
                                            << ", width " << spikeWidth << ", cut range " << cutSpikeRange);
          smoother_.spikeAngle = spikeAngle;
          smoother_.spikeWidth = spikeWidth;
          smoother_.cutSpikeRange = cutSpikeRange;
          smoother_.smoothAfterCut = smoothAfterCut;
          const int count = spline_->SplinePointsCount();
          std::vector<int> all;
          for (int i = 0; i < count; ++i) {
            SetY(i, c.height(i));
            all.push_back(i);
          }
          spline_->Refresh(all);
          const auto [cutStart, cutEnd] = smoother_.GetAffectedRangeIndices(body, smoother_.cutSpikeRange);
          const auto [smoothStart, smoothEnd] = smoother_.GetAffectedRangeIndices(body, settings_.smoothRange);
          std::vector<engine::Vector2> expected;
          for (int i = 0; i < count; ++i)
            expected.push_back(spline_->SplinePoints()[static_cast<std::size_t>(i)].Position);
          const std::vector<int> cutSamples =
              CutByWalk(expected, smoother_, spline_->SegmentWidth(), cutStart, cutEnd, body);
          int first = smoothStart;
          int last = smoothEnd;
          for (const int i : cutSamples) {
            first = std::min(first, i);
            last = std::max(last, i);
          }
          events_.ProcessObjectLanding(body, settings_);
          for (int i = 0; i < count; ++i) {
            if (i == first - 1 || i == first || i == last || i == last + 1) continue;
            ASSERT_EQ(Y(i), expected[static_cast<std::size_t>(i)].y) << i;
          }
        }
      }
    }
  }
}

// A tank driving over the authored rolling hills, frame after frame: every height and every record
// (its entries, ranges, kept X, box and built list, as the refresh's listeners see them) is bit for
// bit what smoothing from scratch gives on a second copy of the ground (each sample of the range in
// turn toward its window's mean by the curve's weight, added to a record one by one, then the peak
// fix and the refresh).
TEST(TerrainSmootherDrivingTest, EveryFrameMatchesSmoothingFromScratch) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  testing::Ground driven(testing::LoadCurve("rolling_hills"), -78.0f, 78.0f);
  testing::Ground scratch(testing::LoadCurve("rolling_hills"), -78.0f, 78.0f);
  std::vector<ControlPointData> entries;
  // What the listeners read of the record besides its entries.
  struct Seen {
    int first, last, extendedFirst, extendedLast;
    bool keptEveryX;
    foundation::Bounds box;
    std::vector<int> built;
  };
  const auto see = [](TerrainRefreshData& record) {
    Seen seen{record.FirstAffectedPointIndex(), record.LastAffectedPointIndex(),
              record.ExtendedFirstAffectedPointIndex(), record.ExtendedLastAffectedPointIndex(),
              record.KeptEveryX(), record.GetDeltaBounds(), {}};
    record.Build();
    seen.built = record.ExtendedAffectedPointIndices();
    return seen;
  };
  Seen drivenSeen{};
  driven.smoother.Initialize(driven.events, *driven.spline, [&](TerrainRefreshDataHandle record) {
    entries = record->ControlPoints();
    drivenSeen = see(*record);
    driven.spline->Refresh(record->ExtendedAffectedPointIndices());
    driven.resolver.Refresh();
  });
  const TerrainSmoothSettings settings;
  const int count = scratch.spline->SplinePointsCount();
  auto& points = scratch.spline->SplinePoints();
  for (int frame = 0; frame < 150; ++frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    const float x = -20.0f + 0.07f * static_cast<float>(frame);
    const engine::Vector3 body{x, driven.HeightAt(x), 0.0f};
    const auto [start, end] = driven.smoother.GetAffectedRangeIndices(body, settings.smoothRange);
    driven.events.ProcessObjectMovement(body, testing::kFrame, settings);

    auto record = TerrainRefreshDataPool::Take(count, TerrainRefreshData::SourceType::TerrainSmoother);
    const float k = std::clamp(settings.terrainSmoothFactor * testing::kFrame, 0.0f, 1.0f);
    for (int i = start; i <= end; ++i) {
      const int from = std::max(0, i - settings.smoothSteps);
      const int to = std::min(count - 1, i + settings.smoothSteps);
      float sum = 0.0f;
      for (int j = from; j <= to; ++j) sum += points[static_cast<std::size_t>(j)].Position.y;
      const engine::Vector2 old = points[static_cast<std::size_t>(i)].Position;
      const engine::Vector2 average{old.x, sum / static_cast<float>(to - from + 1)};
      const float weight =
          settings.smoothWeights.Evaluate(TerrainSmoother::GetXDistanceFactor(old, body, settings.smoothRange));
      const engine::Vector2 target = old + (average - old) * weight;
      points[static_cast<std::size_t>(i)].Position = old + (target - old) * k;
      record->AddControlPoint(i, old, points[static_cast<std::size_t>(i)].Position);
    }
    scratch.spline->FixSplinePeaksInto(*record);
    ASSERT_EQ(entries.size(), record->ControlPoints().size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const ControlPointData& got = entries[e];
      const ControlPointData& want = record->ControlPoints()[e];
      ASSERT_EQ(got.Index, want.Index) << e;
      ASSERT_EQ(bits(got.OldPosition.x), bits(want.OldPosition.x)) << got.Index;
      ASSERT_EQ(bits(got.OldPosition.y), bits(want.OldPosition.y)) << got.Index;
      ASSERT_EQ(bits(got.NewPosition.x), bits(want.NewPosition.x)) << got.Index;
      ASSERT_EQ(bits(got.NewPosition.y), bits(want.NewPosition.y)) << got.Index;
    }
    const Seen want = see(*record);
    EXPECT_EQ(drivenSeen.first, want.first);
    EXPECT_EQ(drivenSeen.last, want.last);
    EXPECT_EQ(drivenSeen.extendedFirst, want.extendedFirst);
    EXPECT_EQ(drivenSeen.extendedLast, want.extendedLast);
    EXPECT_EQ(drivenSeen.keptEveryX, want.keptEveryX);
    EXPECT_EQ(drivenSeen.built, want.built);
    for (const auto& [corner, got, wanted] : {std::tuple{"min", drivenSeen.box.min, want.box.min},
                                              std::tuple{"max", drivenSeen.box.max, want.box.max}}) {
      EXPECT_EQ(bits(got.x), bits(wanted.x)) << corner;
      EXPECT_EQ(bits(got.y), bits(wanted.y)) << corner;
      EXPECT_EQ(bits(got.z), bits(wanted.z)) << corner;
    }
    scratch.spline->Refresh(record->ExtendedAffectedPointIndices());
    scratch.resolver.Refresh();
    for (int i = 0; i < count; ++i) {
      const engine::Vector2 got = driven.spline->SplinePoints()[static_cast<std::size_t>(i)].Position;
      const engine::Vector2 want = points[static_cast<std::size_t>(i)].Position;
      ASSERT_EQ(bits(got.x), bits(want.x)) << i;
      ASSERT_EQ(bits(got.y), bits(want.y)) << i;
    }
  }
}

TEST_F(TerrainSmootherTest, DeinitializeStopsListeningAndZeroRangeIsHarmless) {
  TerrainSmoothSettings settings;
  settings.smoothRange = 0.0f;
  SetY(80, 1.0f);
  events_.ProcessObjectLanding({20.0f, 1.0f, 0.0f}, settings);
  EXPECT_EQ(refreshes_, 1);
  for (int i = 0; i < spline_->SplinePointsCount(); ++i) ASSERT_TRUE(std::isfinite(Y(i)));
  smoother_.Deinitialize();
  events_.ProcessObjectLanding({20.0f, 1.0f, 0.0f}, TerrainSmoothSettings{});
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(events_.OnObjectLandedCount(), 0u);
  EXPECT_EQ(events_.OnObjectMovedCount(), 0u);
}

TEST_F(TerrainSmootherTest, SettingsReadFromJsonKeepDefaultsForMissingFields) {
  auto settings =
      nlohmann::json::parse(R"({"smoothRange": 3.5, "enableSmoothing": false})").get<TerrainSmoothSettings>();
  EXPECT_FLOAT_EQ(settings.SmoothRange(), 3.5f);
  EXPECT_FALSE(settings.EnableSmoothing());
  EXPECT_EQ(settings.SmoothSteps(), 4);
  EXPECT_FLOAT_EQ(settings.TerrainSmoothFactor(), 7.0f);
  EXPECT_FLOAT_EQ(settings.SmoothWeights().Evaluate(0.5f), 0.5f);
}

}  // namespace
}  // namespace quillmoor::terrain
