#include "battle/weapons/motion/ground_profile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <utility>

#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/motion/arc_trajectory.h"

namespace quillmoor::weapons {

using engine::Vector2;

struct GroundProfile::Arc {
  Vector2 velocity;
  Vector2 gravity;
  Vector2 start;
};

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Margin(float distanceFromStart) {
  const float along = std::clamp(distanceFromStart / ArcTrajectory::ProjectileSizeCorrectionLength, 0.0f, 1.0f);
  return ArcTrajectory::MinProjectileSizeBias +
         (ArcTrajectory::MaxProjectileSizeBias - ArcTrajectory::MinProjectileSizeBias) * along;
}

}  // namespace

const GroundProfile& GroundProfile::Of(const terrain::TerrainSpline& spline) {
  // Main thread only; one ground is live at a time, so one profile serves every solve.
  static GroundProfile profile;
  if (profile.spline_ != &spline || profile.revision_ != spline.Revision()) profile.Build(spline);
  return profile;
}

namespace {

// A segment's length, the same expression wherever a length is taken.
float SegmentLength(Vector2 from, Vector2 to) { return (to - from).Magnitude(); }

// The doubled run length: a window is two overlapping runs.
constexpr int kRun = [] {
  int run = 1;
  while (run * 2 <= 2 * ArcTrajectory::SplinePointsToCheck) run *= 2;
  return run;
}();

}  // namespace

void GroundProfile::Build(const terrain::TerrainSpline& spline) {
  const auto& points = spline.SplinePoints();
  spline_ = &spline;
  revision_ = spline.Revision();
  const int n = static_cast<int>(points.size());
  constexpr int reach = ArcTrajectory::SplinePointsToCheck;
  // A ground change moves a few samples: found by their bits against the copy, only what rests on
  // them is made again, with the same operations a whole build takes there.
  if (n == count_ && ordered_ && reach < n - reach) {
    const auto same = [&](int i) {
      const Vector2 p = points[static_cast<std::size_t>(i)].Position;
      return std::bit_cast<std::uint32_t>(p.x) == std::bit_cast<std::uint32_t>(x_[static_cast<std::size_t>(i)]) &&
             std::bit_cast<std::uint32_t>(p.y) == std::bit_cast<std::uint32_t>(y_[static_cast<std::size_t>(i)]);
    };
    int low = 0;
    while (low < n && same(low)) ++low;
    if (low == n) return;
    int high = n - 1;
    while (same(high)) --high;
    bool number = true;
    for (int i = low; i <= high; ++i) number = number && !std::isnan(points[static_cast<std::size_t>(i)].Position.y);
    if (number) {
      Refit(points, low, high);
      return;
    }
  }
  count_ = n;
  x_.resize(static_cast<std::size_t>(count_));
  y_.resize(static_cast<std::size_t>(count_));
  lengths_.resize(static_cast<std::size_t>(count_));
  ground_.resize(static_cast<std::size_t>(count_));
  distance_.resize(static_cast<std::size_t>(count_));
  double walked = 0.0;
  static_assert(reach >= 1);
  spans_.resize(static_cast<std::size_t>(count_));
  bool ordered = true;  // no NaN height: every max below then answers the highest value
  for (int i = 0; i < count_; ++i) {
    const Vector2 p = points[static_cast<std::size_t>(i)].Position;
    x_[static_cast<std::size_t>(i)] = p.x;
    y_[static_cast<std::size_t>(i)] = p.y;
    spans_[static_cast<std::size_t>(i)] = p.y;
    ordered = ordered && !std::isnan(p.y);
    const float length = i > 0 ? SegmentLength(points[static_cast<std::size_t>(i) - 1].Position, p) : 0.0f;
    lengths_[static_cast<std::size_t>(i)] = length;
    if (i > 0) walked += length;
    distance_[static_cast<std::size_t>(i)] = walked;
  }
  ordered_ = ordered;
  // A whole window is two overlapping runs of `run` samples, each run's maximum made by doubling
  // (runs of 2, 4, 8 …): a few comparisons a sample instead of one per sample of the window. The
  // same highest value, as the order of the maxima only tells equal values apart (a zero's sign,
  // which no test of the arc sees); with a NaN height the order matters, and the plain walk runs.
  const int first = reach, last = count_ - reach;  // the samples whose window lies wholly inside
  if (!ordered || first >= last) {
    for (int i = 0; i < count_; ++i) ground_[static_cast<std::size_t>(i)] = PlainHeight(points, i);
  } else {
    const int run = kRun;
    for (int length = 1; length < run; length *= 2)
      for (int i = 0; i + 2 * length <= count_; ++i)
        spans_[static_cast<std::size_t>(i)] =
            std::max(spans_[static_cast<std::size_t>(i)], spans_[static_cast<std::size_t>(i + length)]);
    for (int i = 0; i < count_; ++i) ground_[static_cast<std::size_t>(i)] = LocalHeightAt(points, i);
  }
  leaves_ = 1;
  while (leaves_ < count_) leaves_ *= 2;
  // Per node: the highest local height, and the X range (samples need not be sorted in X).
  max_.assign(static_cast<std::size_t>(leaves_) * 6, -kInfinity);
  for (int i = 0; i < leaves_; ++i) {
    if (i < count_) {
      SetLeaf(i);
    } else {
      max_[static_cast<std::size_t>(leaves_ + i) * 3 + 1] = kInfinity;
    }
  }
  for (int node = leaves_ - 1; node >= 1; --node) Join(node);
}

float GroundProfile::PlainHeight(const std::vector<terrain::SplinePoint>& points, int i) const {
  // The highest sample of [i - reach, i + reach) within the ground.
  constexpr int reach = ArcTrajectory::SplinePointsToCheck;
  float ground = points[static_cast<std::size_t>(i)].Position.y;
  const int to = std::min(i + reach, count_);
  for (int j = std::max(i - reach, 0); j < to; ++j) ground = std::max(ground, points[static_cast<std::size_t>(j)].Position.y);
  return ground;
}

float GroundProfile::LocalHeightAt(const std::vector<terrain::SplinePoint>& points, int i) const {
  constexpr int reach = ArcTrajectory::SplinePointsToCheck;
  if (i < reach || i >= count_ - reach) return PlainHeight(points, i);
  const int from = i - reach;
  return std::max(spans_[static_cast<std::size_t>(from)], spans_[static_cast<std::size_t>(from + 2 * reach - kRun)]);
}

void GroundProfile::SetLeaf(int i) {
  float* node = &max_[static_cast<std::size_t>(leaves_ + i) * 3];
  node[0] = ground_[static_cast<std::size_t>(i)];
  node[1] = x_[static_cast<std::size_t>(i)];
  node[2] = x_[static_cast<std::size_t>(i)];
}

void GroundProfile::Join(int n) {
  float* node = &max_[static_cast<std::size_t>(n) * 3];
  const float* left = &max_[static_cast<std::size_t>(2 * n) * 3];
  const float* right = &max_[static_cast<std::size_t>(2 * n + 1) * 3];
  node[0] = std::max(left[0], right[0]);
  node[1] = std::min(left[1], right[1]);
  node[2] = std::max(left[2], right[2]);
}

void GroundProfile::Refit(const std::vector<terrain::SplinePoint>& points, int low, int high) {
  constexpr int reach = ArcTrajectory::SplinePointsToCheck;
  const int n = count_;
  for (int i = low; i <= high; ++i) {
    const Vector2 p = points[static_cast<std::size_t>(i)].Position;
    x_[static_cast<std::size_t>(i)] = p.x;
    y_[static_cast<std::size_t>(i)] = p.y;
  }
  // The segments either side of a moved sample; the running sum from the first of them on, each
  // addition as the whole build makes it.
  for (int i = std::max(low, 1), to = std::min(high + 1, n - 1); i <= to; ++i)
    lengths_[static_cast<std::size_t>(i)] =
        SegmentLength(points[static_cast<std::size_t>(i) - 1].Position, points[static_cast<std::size_t>(i)].Position);
  double walked = low > 0 ? distance_[static_cast<std::size_t>(low) - 1] : 0.0;
  if (low == 0) distance_[0] = walked;
  for (int i = std::max(low, 1); i < n; ++i) {
    walked += lengths_[static_cast<std::size_t>(i)];
    distance_[static_cast<std::size_t>(i)] = walked;
  }
  // The run maxima that hold a moved sample, doubled over a copy of the heights they rest on: each
  // level updates the same indices the whole build's pass does, from the same values.
  const int run = kRun;
  const int spanLow = std::max(low - run + 1, 0);
  const int spanEnd = std::min(high + run - 1, n - 1);
  const int m = spanEnd - spanLow + 1;
  scratch_.assign(y_.begin() + spanLow, y_.begin() + spanEnd + 1);
  float* const t = scratch_.data();
  for (int length = 1; length < run; length *= 2)
    for (int k = 0; k + length < m && spanLow + k + 2 * length <= n; ++k) t[k] = std::max(t[k], t[k + length]);
  for (int j = spanLow; j <= high; ++j) spans_[static_cast<std::size_t>(j)] = t[j - spanLow];
  // The local heights whose window holds a moved sample, and their nodes up to the root.
  const int groundLow = std::max(low - reach + 1, 0);
  const int groundHigh = std::min(high + reach, n - 1);
  for (int i = groundLow; i <= groundHigh; ++i) {
    ground_[static_cast<std::size_t>(i)] = LocalHeightAt(points, i);
    SetLeaf(i);
  }
  for (int a = (leaves_ + groundLow) / 2, b = (leaves_ + groundHigh) / 2; a >= 1; a /= 2, b /= 2)
    for (int node = a; node <= b; ++node) Join(node);
}

bool GroundProfile::Blocked(const Arc& arc, int index) const {
  const float x = x_[static_cast<std::size_t>(index)];
  const float margin = Margin(std::fabs(arc.start.x - x));
  const float tp = std::fabs((x - arc.start.x) / arc.velocity.x);
  const float height = arc.start.y + arc.velocity.y * tp + tp * (arc.gravity.y * 0.5f * tp);
  return height < ground_[static_cast<std::size_t>(index)] + margin;
}

int GroundProfile::FirstBlocked(const Arc& arc, int node, int nodeLow, int nodeHigh, int low, int high,
                                bool forward) const {
  if (nodeHigh < low || nodeLow > high || nodeLow >= count_) return -1;
  const float* values = &max_[static_cast<std::size_t>(node) * 3];
  if (nodeLow == nodeHigh) return Blocked(arc, nodeLow) ? nodeLow : -1;
  if (nodeLow >= low && nodeHigh <= high) {
    // The lowest the arc can be over the node's X range against the highest ground plus margin
    // there; a node wholly clear needs no visit. The bound keeps a small slack so that float
    // rounding never skips a sample the walk would stop at.
    const double vx = std::fabs(static_cast<double>(arc.velocity.x));
    const double near = arc.start.x < values[1]   ? values[1] - arc.start.x
                        : arc.start.x > values[2] ? arc.start.x - values[2]
                                                  : 0.0;
    const double far = std::max(std::fabs(arc.start.x - static_cast<double>(values[1])),
                                std::fabs(arc.start.x - static_cast<double>(values[2])));
    const double t0 = near / vx, t1 = far / vx;
    const double vy = arc.velocity.y, g = arc.gravity.y;
    const auto height = [&](double t) { return arc.start.y + vy * t + 0.5 * g * t * t; };
    double lowest = std::min(height(t0), height(t1));
    if (g > 0.0) {
      const double vertex = -vy / g;
      if (vertex > t0 && vertex < t1) lowest = std::min(lowest, height(vertex));
    }
    const double slack =
        1e-4 * (1.0 + std::fabs(arc.start.y) + std::fabs(vy * t1) + std::fabs(0.5 * g * t1 * t1) + std::fabs(values[0]));
    if (lowest - slack >= static_cast<double>(values[0]) + Margin(static_cast<float>(far))) return -1;
  }
  const int middle = nodeLow + (nodeHigh - nodeLow) / 2;
  const int first = forward ? FirstBlocked(arc, 2 * node, nodeLow, middle, low, high, forward)
                            : FirstBlocked(arc, 2 * node + 1, middle + 1, nodeHigh, low, high, forward);
  if (first >= 0) return first;
  return forward ? FirstBlocked(arc, 2 * node + 1, middle + 1, nodeHigh, low, high, forward)
                 : FirstBlocked(arc, 2 * node, nodeLow, middle, low, high, forward);
}

float GroundProfile::Walked(int begin, int index) const {
  return static_cast<float>(std::fabs(distance_[static_cast<std::size_t>(index)] -
                                      distance_[static_cast<std::size_t>(begin)]));
}

bool GroundProfile::Check(int begin, int end, Vector2 velocity, Vector2 gravity, Vector2 start,
                          float& trajectoryLength) const {
  trajectoryLength = 0.0f;
  if (count_ == 0 || begin < 0 || end < 0 || begin >= count_ || end >= count_) return true;
  const Arc arc{velocity, gravity, start};
  const bool forward = begin <= end;
  const int blocked = FirstBlocked(arc, 1, 0, leaves_ - 1, std::min(begin, end), std::max(begin, end), forward);
  trajectoryLength = Walked(begin, blocked >= 0 ? blocked : end);
  return blocked < 0;
}

bool GroundProfile::CheckLinear(int begin, int end, Vector2 velocity, Vector2 gravity, Vector2 start,
                                float& trajectoryLength) const {
  trajectoryLength = 0.0f;
  if (count_ == 0 || begin < 0 || end < 0 || begin >= count_ || end >= count_) return true;
  const Arc arc{velocity, gravity, start};
  const int step = begin <= end ? 1 : -1;
  for (int i = begin;; i += step) {
    if (Blocked(arc, i)) {
      trajectoryLength = Walked(begin, i);
      return false;
    }
    if (i == end) break;
  }
  trajectoryLength = Walked(begin, end);
  return true;
}

}  // namespace quillmoor::weapons
