#include "battle/terrain/terrain_spline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/same_bits.h"

namespace quillmoor::terrain {
namespace {

using engine::Vector2;
using engine::Vector3;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// 0 when both ends are equal.
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : (value - a) / (b - a); }

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Normalized(Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-12f ? v / length : Vector2{};
}

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

std::uint64_t g_last_revision = 0;

// The slot of a key among `slots` (a power of two): the top bits of its multiplicative hash.
constexpr std::size_t SlotOf(std::uint64_t key, std::size_t slots) noexcept {
  return static_cast<std::size_t>(key * 0x9E3779B97F4A7C15ull >> (64 - std::countr_zero(slots)));
}

std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What one thread has looked at, per zone, of whether X rise, for one ground revision: used when
// samples were taken for writing since the last refresh, so its measurements may be stale. Each
// sample is looked at once per revision however many look-ups and bodies probe the ground.
struct ZoneRecord {
  signed char rises = -1;  // the whole zone: 1 rises, 0 falls somewhere, -1 not looked at
  bool falls = false;      // the walk of OrderedReach met a fall
  int reach = -1;          // the last sample that walk checked; -1: none
};

struct ZoneRecords {
  std::uint64_t revision = 0;
  std::array<ZoneRecord, TerrainSpline::SplineZonesCount + 1> zones{};
};

ZoneRecord& RecordOf(std::uint64_t revision, int zone) {
  thread_local ZoneRecords records;
  if (records.revision != revision) {
    records.revision = revision;
    records.zones.fill(ZoneRecord{});
  }
  return records.zones[static_cast<std::size_t>(zone)];
}

// The first i in [low, high] with past(i), or high + 1 for none, for a `past` that turns true once
// and stays so: galloping out from `guess` to a bracket, then halving it. The same index a halving
// of the whole range finds, in a few steps when the guess is close.
template <class Past>
int FirstPast(int low, int high, int guess, Past past) {
  guess = std::clamp(guess, low, high);
  int below = low - 1;   // past is false here, or the range starts after it
  int above = high + 1;  // past is true here, or the range ends before it
  if (past(guess)) {
    above = guess;
    for (int step = 1; above - step >= low; step *= 2) {
      const int probe = above - step;
      if (!past(probe)) {
        below = probe;
        break;
      }
      above = probe;
    }
  } else {
    below = guess;
    for (int step = 1; below + step <= high; step *= 2) {
      const int probe = below + step;
      if (past(probe)) {
        above = probe;
        break;
      }
      below = probe;
    }
  }
  while (above - below > 1) {
    const int middle = below + (above - below) / 2;
    if (past(middle))
      above = middle;
    else
      below = middle;
  }
  return above;
}

// The nearest of the samples at `index * stride` for index in [lo, hi], walked outward from
// `split`: a squared X gap never exceeds its squared distance and only grows away from the
// position, so each side stops at the first gap beyond the best distance. A distance a full scan
// would not take (NaN, or none below infinity) is not taken, and equal ones go to the lower index.
// `right` and `left` are where the walks stopped (hi + 1 and lo - 1 when they ran through).
struct OutwardNearest {
  int nearest = -1;
  int right = 0;
  int left = 0;
};

[[gnu::always_inline]] inline OutwardNearest WalkOutward(const SplinePoint* samples, int stride, int lo, int hi,
                                                        int split, float px, float py) {
  OutwardNearest walk;
  float nearestDistance = std::numeric_limits<float>::infinity();
  // A sample's squared X gap, and its squared distance once the gap leaves it in reach.
  const auto gapAt = [&](int k) {
    const float dx = samples[k * stride].Position.x - px;
    return dx * dx;
  };
  const auto distanceAt = [&](int k, float gap) {
    const float dy = samples[k * stride].Position.y - py;
    return gap + dy * dy;
  };
  int k = split;
  for (; k <= hi; ++k) {
    const float gap = gapAt(k);
    if (gap > nearestDistance) break;
    const float d = distanceAt(k, gap);
    if (d < nearestDistance) {
      nearestDistance = d;
      walk.nearest = k;
    }
  }
  walk.right = k;
  // Taken from here on: at or below the best, or below infinity while none is (the largest float,
  // so that an equal distance is taken with a single test).
  float taken = walk.nearest >= 0 ? nearestDistance : std::numeric_limits<float>::max();
  for (k = split - 1; k >= lo; --k) {
    const float gap = gapAt(k);
    if (gap > nearestDistance) break;
    const float d = distanceAt(k, gap);
    if (d <= taken) {
      nearestDistance = d;
      taken = d;
      walk.nearest = k;
    }
  }
  walk.left = k;
  return walk;
}

// The first b in [1, n − 1] with x ≤ X(b), or n for none, over samples whose X rise strictly and
// are numbers, for an x that is one: looked for from where x falls on an even grid of the segment
// width (the samples are laid on one, and only craters that push them sideways move them off it).
// Inline: the nearest search and the X look-ups run it on every miss of their kept answers.
inline int FirstNotLeftOf(const std::vector<SplinePoint>& points, float x, float segmentWidth) {
  const int n = static_cast<int>(points.size());
  const SplinePoint* const samples = points.data();
  const float f = (x - samples[0].Position.x) / segmentWidth;
  int guess = 1;
  if (f > 1.0f) guess = f < static_cast<float>(n - 1) ? static_cast<int>(f) : n - 1;
  // Mostly x lies between the guess and the next sample: FirstPast's first two tests, without its
  // bookkeeping.
  if (guess < n - 1 && !(x <= samples[guess].Position.x) && x <= samples[guess + 1].Position.x) return guess + 1;
  return FirstPast(1, n - 1, guess,
                   [&points, x](int i) { return x <= points[static_cast<std::size_t>(i)].Position.x; });
}

// FirstNotLeftOf with the last answers per thread by exact x: resting bodies and the motion borders
// ask the same X after every refresh. Over rising X, b is the answer exactly when X(b − 1) < x ≤ X(b)
// (no left bound for b = 1, no right one for n), so a kept b is checked against the samples, on any
// ground, and needs no revision.
int FirstNotLeftOfKept(const std::vector<SplinePoint>& points, float x, float segmentWidth) {
  struct Answer {
    std::uint32_t x = 0;
    int b = 0;  // 0: empty (never an answer)
  };
  constexpr std::size_t kAnswers = 64;
  thread_local std::array<Answer, kAnswers> answers{};
  const std::uint32_t bits = Bits(x);
  Answer& slot = answers[SlotOf(bits, kAnswers)];
  const int n = static_cast<int>(points.size());
  const auto X = [&points](int i) { return points[static_cast<std::size_t>(i)].Position.x; };
  if (const int b = slot.b; slot.x == bits && b >= 1 && b <= n && (b == n || x <= X(b)) && (b == 1 || X(b - 1) < x))
    return b;
  const int b = FirstNotLeftOf(points, x, segmentWidth);
  slot = {bits, b};
  return b;
}

#if defined(__SSE2__)
// The run walk of Refresh for segments k..k + 3 at once, while they lie within `to`: each lane does
// the scalar walk's operations in its order (SSE rounds every lane as the scalar operation does, and
// the square root of a NaN or of a negative is the same NaN either way), so the lengths, falls and
// normals come out with the same bits. Returns the first segment it left to the scalar walk.
template <class NoteFall>
int MeasureRunByFours(const SplinePoint* samples, SplinePoint* writable, float* lengths, const char* falls, int k,
                      int to, const NoteFall& noteFall) {
  static_assert(sizeof(Vector2) == sizeof(__m64));
  const auto load = [](const Vector2& v) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v));  // {x, y, 0, 0}
  };
  // Per mask of rising lanes, the four falls as bytes in memory order.
  static constexpr auto kFalls = [] {
    std::array<std::uint32_t, 16> table{};
    for (std::uint32_t mask = 0; mask < 16; ++mask)
      for (std::uint32_t lane = 0; lane < 4; ++lane)
        if ((mask >> lane & 1u) == 0) table[mask] |= 1u << (8 * lane);
    return table;
  }();
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 least = _mm_set1_ps(1e-12f);
  for (; k + 3 <= to; k += 4) {
    const __m128 p0 = load(samples[k - 1].Position), p1 = load(samples[k].Position);
    const __m128 p2 = load(samples[k + 1].Position), p3 = load(samples[k + 2].Position);
    const __m128 p4 = load(samples[k + 3].Position);
    const __m128 a01 = _mm_unpacklo_ps(p0, p1);  // {x0, x1, y0, y1}
    const __m128 a12 = _mm_unpacklo_ps(p1, p2);
    const __m128 a23 = _mm_unpacklo_ps(p2, p3);
    const __m128 a34 = _mm_unpacklo_ps(p3, p4);
    const __m128 previousX = _mm_movelh_ps(a01, a23);  // {x0, x1, x2, x3}
    const __m128 previousY = _mm_movehl_ps(a23, a01);
    const __m128 pointX = _mm_movelh_ps(a12, a34);  // {x1, x2, x3, x4}
    const __m128 pointY = _mm_movehl_ps(a34, a12);
    const __m128 dx = _mm_sub_ps(pointX, previousX);
    const __m128 dy = _mm_sub_ps(pointY, previousY);
    const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    _mm_storeu_ps(lengths + k, length);
    const int rising = _mm_movemask_ps(_mm_cmpgt_ps(pointX, previousX));
    std::uint32_t held = 0;
    std::memcpy(&held, falls + k, sizeof held);
    if (held != kFalls[static_cast<std::size_t>(rising)])
      for (int lane = 0; lane < 4; ++lane) noteFall(k + lane, static_cast<char>((rising >> lane & 1) ^ 1));
    // The normal of sample k − 1 + lane: {−dy, dx} / length, or 0 for a length not above 1e-12.
    const __m128 kept = _mm_cmpgt_ps(length, least);
    const __m128 nx = _mm_and_ps(kept, _mm_div_ps(_mm_xor_ps(dy, sign), length));
    const __m128 ny = _mm_and_ps(kept, _mm_div_ps(dx, length));
    const __m128 low = _mm_unpacklo_ps(nx, ny);
    const __m128 high = _mm_unpackhi_ps(nx, ny);
    _mm_storel_pi(reinterpret_cast<__m64*>(&writable[k - 1].Normal), low);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&writable[k].Normal), low);
    _mm_storel_pi(reinterpret_cast<__m64*>(&writable[k + 1].Normal), high);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&writable[k + 2].Normal), high);
  }
  return k;
}
#endif

// Distances k..to − 1 after distance k − 1 changed, the old ones still in place. The sums are a chain
// of additions, which was the refresh's cost; past a change they mostly shift by one amount (until a
// power of two or a rounding tie), so each is guessed as old + shift and four guesses are checked at
// once against the addition each must be. A passing block holds the chain's bits; a failing one is
// summed in order and gives a new shift.
void SumShiftedDistances(SplinePoint* points, const float* lengths, int k, int to) {
  if (k >= to) return;
  float distance = points[k - 1].Distance;
  float old = points[k].Distance;
  distance += lengths[k];
  points[k].Distance = distance;
  float shift = distance - old;
  ++k;
#if defined(__SSE2__)
  for (; k + 4 <= to; k += 4) {
    SplinePoint* const at = points + k;
    const __m128 d0 = _mm_load_ss(&at[0].Distance), d1 = _mm_load_ss(&at[1].Distance);
    const __m128 d2 = _mm_load_ss(&at[2].Distance), d3 = _mm_load_ss(&at[3].Distance);
    const __m128 olds = _mm_movelh_ps(_mm_unpacklo_ps(d0, d1), _mm_unpacklo_ps(d2, d3));
    const __m128 guesses = _mm_add_ps(olds, _mm_set1_ps(shift));
    // Each lane's sum before it: {distance, guess 0, guess 1, guess 2}.
    const __m128 before =
        _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(guesses), 4)), _mm_set_ss(distance));
    const __m128 sums = _mm_add_ps(before, _mm_loadu_ps(lengths + k));
    const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(sums), _mm_castps_si128(guesses));
    if (_mm_movemask_epi8(same) == 0xFFFF) [[likely]] {
      _mm_store_ss(&at[0].Distance, guesses);
      _mm_store_ss(&at[1].Distance, _mm_shuffle_ps(guesses, guesses, _MM_SHUFFLE(1, 1, 1, 1)));
      _mm_store_ss(&at[2].Distance, _mm_shuffle_ps(guesses, guesses, _MM_SHUFFLE(2, 2, 2, 2)));
      const __m128 last = _mm_shuffle_ps(guesses, guesses, _MM_SHUFFLE(3, 3, 3, 3));
      _mm_store_ss(&at[3].Distance, last);
      distance = _mm_cvtss_f32(last);
      continue;
    }
    old = _mm_cvtss_f32(d3);
    for (int lane = 0; lane < 4; ++lane) {
      distance += lengths[k + lane];
      at[lane].Distance = distance;
    }
    shift = distance - old;
  }
#else
  static_cast<void>(shift);
#endif
  for (; k < to; ++k) {
    distance += lengths[k];
    points[k].Distance = distance;
  }
}

}  // namespace

void TerrainSpline::Touch() noexcept { revision_ = ++g_last_revision; }

TerrainSpline::TerrainSpline(const engine::BezierCurve& curve, float segmentWidth) : segment_width_(segmentWidth) {
  if (!(segmentWidth > 0.0f)) throw TerrainSplineException("Segment width must be above 0.");
  const auto& approximation = curve.ApproximationPoints();
  // The array grows with the samples actually taken: float drift in x, or a polyline narrower than
  // its bounds, must never write past a slot count guessed from the bounds.
  const float width = curve.Bounds().Size().x;
  if (width > 0.0f && std::isfinite(width))
    points_.reserve(static_cast<std::size_t>(std::ceil(width / segmentWidth)) + 1);
  const std::size_t m = approximation.size();
  if (m > 0) {
    const float endX = approximation[m - 1].x;
    // One forward walk: every segment skipped for a sample lies left of the next sample too.
    std::size_t j = 1;
    for (float x = approximation[0].x; x < endX; x += segmentWidth) {
      while (j < m - 1 && !(x < approximation[j].x)) ++j;
      const Vector3& a = approximation[j - 1];
      const Vector3& b = approximation[j];
      const float t = Clamp01(InverseLerp(a.x, b.x, x));
      SplinePoint point;
      point.Position = Lerp(a.XY(), b.XY(), t);
      points_.push_back(point);
    }
  }

  // At most SplineZonesCount + 1 zones, whatever the sample count: a short ground gets wider zones
  // instead of more zone slots, and a zone is never zero samples wide.
  const int count = SplinePointsCount();
  zone_size_ = std::max({count / SplineZonesCount, (count + SplineZonesCount) / (SplineZonesCount + 1), 1});
  for (int i = 0; i < count; ++i) {
    if (i % zone_size_ != 0) continue;
    if (!zones_.empty()) zones_.back().EndIndex = i;
    zones_.push_back({nullptr, i, nullptr, i});
  }
  if (!zones_.empty()) zones_.back().EndIndex = count - 1;
  for (auto& zone : zones_) {
    zone.StartSplinePoint = &points_[static_cast<std::size_t>(zone.StartIndex)];
    zone.EndSplinePoint = &points_[static_cast<std::size_t>(zone.EndIndex)];
  }

  std::vector<int> all(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
  Refresh(all);
}

void TerrainSpline::Refresh(const std::vector<int>& indices, bool listIsRun) {
  if (points_.empty()) throw TerrainSplineException("Empty terrain spline!");
  if (indices.empty()) return;
  Touch();
  const int count = SplinePointsCount();
  const int* const list = indices.data();
  const int listed = static_cast<int>(indices.size());
  // A smoothing pass lists one run of samples left to right: its ends are the least and the
  // greatest index, and its segments and normals are taken in one walk. The test has no branch per
  // index (unsigned: no overflow), and a list the caller vouches for is not walked for it.
  bool run = list[0] >= 0 && list[0] < count && listed <= count - list[0];
  if (run && !listIsRun) {
    unsigned stray = 0;
    for (int i = 0; i < listed; ++i)
      stray |= static_cast<unsigned>(list[i]) ^ (static_cast<unsigned>(list[0]) + static_cast<unsigned>(i));
    run = stray == 0;
  }
  int smallest = count;
  int largest = -1;
  if (run) {
    smallest = list[0];
    largest = list[0] + listed - 1;
  } else {
    // Every index is inside the ground exactly when the least and the greatest are.
    for (int index : indices) {
      smallest = std::min(smallest, index);
      largest = std::max(largest, index);
    }
  }
  if (smallest < 0 || largest >= count) throw std::out_of_range("Terrain spline index out of range");
  // Past the last measured segment the lengths are the old ones, so when the first sum there comes
  // out as it was, so does every later one (nothing moved, or too little to show).
  int settledFrom = largest + 2;
  // A segment k belongs to the zone holding k − 1 and k (zones start every zone_size_ samples).
  const int lastZone = static_cast<int>(zones_.size()) - 1;
  const bool unmeasured = segment_lengths_.size() != points_.size();
  if (unmeasured) {
    segment_lengths_.assign(points_.size(), 0.0f);
    falls_.assign(points_.size(), 0);
    falls_count_ = 0;
    zone_falls_.assign(zones_.size(), 0);
  }
  // Read through the data pointers, and each sample once: for the compiler a store of a length could
  // be a sample's, and one of a fall anything, so the vectors and the sample would be read again.
  const SplinePoint* const samples = points_.data();
  float* const lengths = segment_lengths_.data();
  char* const falls = falls_.data();
  // Smoothing moves heights only: the zone (a division) is looked up only when the order changed.
  const auto noteFall = [&](int k, char fell) {
    if (fell != falls[k]) {
      const int change = fell - falls[k];
      falls_count_ += change;
      zone_falls_[static_cast<std::size_t>(std::min((k - 1) / zone_size_, lastZone))] += change;
      falls[k] = fell;
    }
  };
  // The segments on either side of a listed sample; the others have not moved. Gives the segment.
  const auto measureInside = [&](int k) {
    const Vector2 point = samples[k].Position;
    const Vector2 previous = samples[k - 1].Position;
    const Vector2 segment = point - previous;
    lengths[k] = segment.Magnitude();
    noteFall(k, point.x > previous.x ? 0 : 1);
    return segment;
  };
  // GetNormal of sample k − 1 from segment k (measured in this refresh): the normal's length is the
  // segment's, as both square and add the same two numbers, so its square root is not taken again.
  SplinePoint* const writable = points_.data();
  const auto normalOf = [lengths](Vector2 segment, int k) {
    const Vector2 across{-segment.y, segment.x};
    const float length = lengths[k];
    return length > 1e-12f ? across / length : Vector2{};
  };
  const auto measure = [&](int k) {
    if (k >= 1 && k < count) measureInside(k);
  };
  // Whether the normals were written with the segments.
  bool normalsDone = false;
  if (unmeasured) {
    for (int k = 1; k < count; ++k) measureInside(k);
    settledFrom = count;  // no sums yet to compare with
  } else if (run) {
    // Segment k gives sample k − 1 its normal, for the listed samples k − 1 ≥ smallest only.
    int k = std::max(smallest, 1);
    const int to = std::min(largest + 1, count - 1);
    if (k <= to && k == smallest) measureInside(k++);
#if defined(__SSE2__)
    k = MeasureRunByFours(samples, writable, lengths, falls, k, to, noteFall);
#endif
    for (; k <= to; ++k) writable[k - 1].Normal = normalOf(measureInside(k), k);
    if (largest == count - 1) writable[count - 1].Normal = Vector2{0.0f, 1.0f};
    normalsDone = true;
  } else if (largest - smallest < 2 * static_cast<int>(indices.size())) {
    // A list that nearly fills its range (a smoothing pass, a crater): each segment of the range
    // once, not twice from both its ends. A segment between unlisted samples has not moved and
    // measures as it did. Only the segments inside the ground count: k in [1, count − 1].
    for (int k = std::max(smallest, 1), to = std::min(largest + 1, count - 1); k <= to; ++k) measureInside(k);
  } else {
    for (int index : indices) {
      measure(index);
      measure(index + 1);
    }
  }
  points_[0].Distance = 0.0f;
  // Every change past the first moved sample runs this to the ground's end: the running sum stays
  // in a register (the lengths and the samples could alias for the compiler) and the loop is
  // unrolled; each sum is the same addition as before.
  const auto sumUpTo = [&](int from, int to) {
    if (from >= to) return;
    SplinePoint* point = points_.data() + from;
    const float* length = segment_lengths_.data() + from;
    float distance = point[-1].Distance;
#pragma GCC unroll 16
    for (int k = from; k < to; ++k) {
      distance += *length++;
      (point++)->Distance = distance;
    }
  };
  const int first = std::max(smallest, 1);
  if (settledFrom < count) {
    sumUpTo(first, settledFrom);
    const auto k = static_cast<std::size_t>(settledFrom);
    if (Bits(points_[k - 1].Distance + segment_lengths_[k]) != Bits(points_[k].Distance))
      SumShiftedDistances(points_.data(), segment_lengths_.data(), settledFrom, count);
  } else {
    sumUpTo(first, count);
  }
  total_distance_ = points_.back().Distance;
  if (!normalsDone) {
    // Every listed sample's next segment was measured above, from the samples as they are.
    for (int k : indices) {
      SplinePoint& point = writable[k];
      point.Normal = k == count - 1 ? Vector2{0.0f, 1.0f} : normalOf(writable[k + 1].Position - point.Position, k + 1);
    }
  }
  measured_revision_ = revision_;
  rising_revision_ = falls_count_ == 0 && count >= 2 && segment_lengths_.size() == points_.size() ? revision_ : 0;
  // A NaN length spreads to every later sum, so the last one tells.
  rising_distances_revision_ = count >= 2 && !std::isnan(total_distance_) ? revision_ : 0;
}

void TerrainSpline::SampleIndicesInX(float left, float right, std::vector<int>& indices) const {
  indices.clear();
  const int count = SplinePointsCount();
  if (falls_count_ == 0 && segment_lengths_.size() == points_.size() && !std::isnan(left) && !std::isnan(right)) {
    const auto first = std::lower_bound(points_.begin(), points_.end(), left,
                                        [](const SplinePoint& point, float x) { return point.Position.x < x; });
    for (auto it = first; it != points_.end() && !(it->Position.x > right); ++it)
      indices.push_back(static_cast<int>(it - points_.begin()));
    return;
  }
  for (int i = 0; i < count; ++i) {
    const float x = points_[static_cast<std::size_t>(i)].Position.x;
    if (!(x < left || x > right)) indices.push_back(i);
  }
}

int TerrainSpline::GetZoneIndexFromX(float x) const {
  for (std::size_t z = 0; z < zones_.size(); ++z) {
    if (zones_[z].EndSplinePoint->Position.x >= x) return static_cast<int>(z);
  }
  return static_cast<int>(zones_.size()) - 1;
}

int TerrainSpline::GetNearestZoneIndexFromPosition(Vector2 position) const {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t z = 0; z < zones_.size(); ++z) {
    const float d = (zones_[z].StartSplinePoint->Position - position).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(z);
    }
  }
  return best;
}

std::pair<int, int> TerrainSpline::LastPairOf(const SplineZone& zone) const {
  return {std::max(zone.EndIndex - 1, 0), zone.EndIndex};
}

namespace {

// The last pairs found by distance per thread, by exact distance and the ground revision they were
// found at: bodies at rest ask for the pair under the same distance every frame (their position,
// then their tilt), and a change elsewhere on the ground moves no distance left of it.
struct DistanceAnswer {
  std::uint64_t revision = 0;  // 0: empty (a ground's revision never is)
  std::uint32_t distance = 0;
  int first = 0, second = 0;
};
constexpr std::size_t kDistanceAnswers = 64;

DistanceAnswer& DistanceSlot(std::uint32_t distance) {
  thread_local std::array<DistanceAnswer, kDistanceAnswers> answers{};
  return answers[SlotOf(distance, kDistanceAnswers)];
}

// The second sample of the last pair found per thread for distances close to one (by their top
// bits, a segment or two wide along most grounds): a guess only, tested before it is given.
int& NearHint(std::uint32_t distance) {
  constexpr std::size_t kHints = 64;
  thread_local std::array<int, kHints> hints{};
  return hints[SlotOf(distance >> 15, kHints)];
}

// GetPointIndicesFromDistance's search, out of line: its caller mostly answers from a kept pair.
// `rise`: the distances never fall and none is NaN.
[[gnu::noinline]] std::pair<int, int> PairAroundDistance(const std::vector<SplinePoint>& points,
                                                         const std::vector<SplineZone>& zones, bool rise,
                                                         float distance) {
  const auto D = [&points](int i) { return points[static_cast<std::size_t>(i)].Distance; };
  const int last = static_cast<int>(zones.size()) - 1;
  const auto reaches = [&zones, distance](int k) {
    return zones[static_cast<std::size_t>(k)].EndSplinePoint->Distance >= distance;
  };
  // The first zone whose end is not short of the distance, or the last zone.
  int z = 0;
  if (rise) {
    // The zones' ends then rise too: walked to from where the distance falls on the whole ground.
    const float f = distance / points.back().Distance * static_cast<float>(last);
    z = f > 0.0f ? (f < static_cast<float>(last) ? static_cast<int>(f) : last) : 0;
    if (reaches(z)) {
      while (z > 0 && reaches(z - 1)) --z;
    } else {
      while (z < last && !reaches(z)) ++z;
    }
  } else {
    while (z < last && !reaches(z)) ++z;
  }
  const SplineZone& zone = zones[static_cast<std::size_t>(z)];
  const std::pair<int, int> lastPair{std::max(zone.EndIndex - 1, 0), zone.EndIndex};
  // Distances are running sums of lengths, so they never fall: the first sample past `distance`
  // is found by halving, the same one the walk below finds. A NaN sample spreads to the zone's
  // end (every later sum takes it), and there the order is lost: walk instead.
  // The search starts where the distance falls on the zone as if its samples were evenly spaced.
  if (zone.StartIndex < zone.EndIndex && !std::isnan(D(zone.EndIndex))) {
    const float from = D(zone.StartIndex);
    const float to = D(zone.EndIndex);
    const int width = zone.EndIndex - zone.StartIndex;
    int guess = zone.StartIndex + 1;
    if (to > from) {
      const float f = (distance - from) / (to - from) * static_cast<float>(width);
      if (f > 0.0f) guess = f < static_cast<float>(width) ? zone.StartIndex + 1 + static_cast<int>(f) : zone.EndIndex;
    }
    const int b =
        FirstPast(zone.StartIndex + 1, zone.EndIndex, guess, [&D, distance](int i) { return distance < D(i); });
    if (b > zone.EndIndex) return lastPair;
    return {b - 1, b};
  }
  for (int a = zone.StartIndex; a + 1 <= zone.EndIndex; ++a) {
    if (distance < D(a + 1)) return {a, a + 1};
  }
  return lastPair;
}

}  // namespace

std::pair<int, int> TerrainSpline::GetPointIndicesFromDistance(float distance) const {
  const std::uint32_t bits = Bits(distance);
  DistanceAnswer& slot = DistanceSlot(bits);
  // While the distances rise, a pair (b − 1, b) with D(b − 1) < distance < D(b) (b = 1: the second
  // test alone) is the answer on any ground: every zone ending before b ends short of the
  // distance and the first ending at b or later beyond it, so its halving stops at b. Every pair
  // kept is (b − 1, b), or (0, 0), which the test never takes.
  const SplinePoint* const samples = points_.data();
  const int count = SplinePointsCount();
  const auto brackets = [samples, count, distance](int b) {
    return b >= 1 && b < count && (b == 1 || samples[b - 1].Distance < distance) && distance < samples[b].Distance;
  };
  if (slot.distance == bits) {
    if (revision_ != 0 && slot.revision == revision_) return {slot.first, slot.second};
    // Another ground's answer is checked the same way.
    if (DistancesRise() && brackets(slot.second)) {
      slot.revision = revision_;
      return {slot.second - 1, slot.second};
    }
  }
  // A moving body asks a new distance every frame, mostly on the pair it asked last or the next
  // one: the last pair found near the distance is tested first.
  int& near = NearHint(bits);
  if (DistancesRise()) {
    int b = near;
    if (!brackets(b)) b = b >= 1 && b < count && !(distance < samples[b].Distance) ? b + 1 : b - 1;
    if (brackets(b)) {
      near = b;
      slot = {revision_, bits, b - 1, b};
      return {b - 1, b};
    }
  }
  const std::pair<int, int> found = PairAroundDistance(points_, zones_, DistancesRise(), distance);
  slot = {revision_, bits, found.first, found.second};
  near = found.second;
  return found;
}

Vector2 TerrainSpline::GetPositionFromDistance(float distance) const {
  const auto [a, b] = GetPointIndicesFromDistance(distance);
  const auto& pa = points_[static_cast<std::size_t>(a)];
  const auto& pb = points_[static_cast<std::size_t>(b)];
  return Lerp(pa.Position, pb.Position, Clamp01(InverseLerp(pa.Distance, pb.Distance, distance)));
}

Vector2 TerrainSpline::GetNormalFromDistance(float distance) const {
  return points_[static_cast<std::size_t>(GetPointIndicesFromDistance(distance).first)].Normal;
}

// Asked only for a zone the last refresh did not find rising: its caller answers those without a look.
int TerrainSpline::OrderedReach(int zone, float x) const {
  const SplineZone& z = zones_[static_cast<std::size_t>(zone)];
  ZoneRecord& record = RecordOf(revision_, zone);
  if (record.rises == 1) return z.EndIndex;
  if (record.falls) return -1;
  const auto X = [&](int i) { return points_[static_cast<std::size_t>(i)].Position.x; };
  int& reach = record.reach;
  if (reach < 0) {
    if (std::isnan(X(z.StartIndex + 1))) {
      record.falls = true;
      return -1;
    }
    reach = z.StartIndex + 1;
  }
  while (reach < z.EndIndex && X(reach) < x) {
    if (!(X(reach + 1) >= X(reach))) {
      record.falls = true;
      return -1;
    }
    ++reach;
  }
  return reach;
}

// Inline: every X look-up runs it, and on rising ground it is only the kept answer's check.
inline std::pair<int, int> TerrainSpline::PointIndicesFromX(float x) const {
  // While the last refresh found X rising strictly over the whole ground and nothing moved since,
  // the zone's pair below is (b − 1, b) for the first b ≥ 1 of the whole ground with x ≤ X(b) (the
  // zone before ends left of x), or the last pair when there is none.
  if (RoseEverywhere() && !std::isnan(x)) {
    const int count = SplinePointsCount();
    const int b = FirstNotLeftOfKept(points_, x, segment_width_);
    return b < count ? std::pair<int, int>{b - 1, b} : std::pair<int, int>{count - 2, count - 1};
  }
  return PointIndicesFromXInZones(x);
}

std::pair<int, int> TerrainSpline::GetPointIndicesFromPositionX(float x) const { return PointIndicesFromX(x); }

std::pair<int, int> TerrainSpline::PointIndicesFromXInZones(float x) const {
  const int z = GetZoneIndexFromX(x);
  const SplineZone& zone = zones_[static_cast<std::size_t>(z)];
  // While X never fall over the zone, "x <= X" turns true once and stays so: the first sample
  // past x is found by halving, the same one the walk below finds. A NaN x matches no sample.
  if (zone.StartIndex < zone.EndIndex && !std::isnan(x)) {
    if (const int reach = RoseAtRefresh(z) ? zone.EndIndex : OrderedReach(z, x); reach >= 0) {
      const auto first = points_.begin() + zone.StartIndex + 1;
      const auto last = points_.begin() + reach + 1;
      const auto past = std::lower_bound(first, last, x,
                                         [](const SplinePoint& point, float value) { return point.Position.x < value; });
      if (past == last) return LastPairOf(zone);
      const int b = static_cast<int>(past - points_.begin());
      return {b - 1, b};
    }
  }
  for (int a = zone.StartIndex; a + 1 <= zone.EndIndex; ++a) {
    if (x <= points_[static_cast<std::size_t>(a) + 1].Position.x) return {a, a + 1};
  }
  return LastPairOf(zone);
}

TerrainSpline::PointPair TerrainSpline::GetPointsFromPositionX(float x) {
  const auto [a, b] = PointIndicesFromX(x);
  return {&points_[static_cast<std::size_t>(a)], &points_[static_cast<std::size_t>(b)]};
}

float TerrainSpline::GetDistanceFromPositionX(float x) const {
  const auto [a, b] = PointIndicesFromX(x);
  return DistanceOnPair(points_[static_cast<std::size_t>(a)], points_[static_cast<std::size_t>(b)], x);
}

Vector2 TerrainSpline::GetPositionOnSplineFromPositionX(float x) const {
  const auto [a, b] = PointIndicesFromX(x);
  const auto& pa = points_[static_cast<std::size_t>(a)];
  const auto& pb = points_[static_cast<std::size_t>(b)];
  return Lerp(pa.Position, pb.Position, Clamp01(InverseLerp(pa.Position.x, pb.Position.x, x)));
}

Vector2 TerrainSpline::GetNormalOnSplineFromPositionX(float x) const {
  const auto [a, b] = PointIndicesFromX(x);
  const auto& pa = points_[static_cast<std::size_t>(a)];
  const auto& pb = points_[static_cast<std::size_t>(b)];
  return Lerp(pa.Normal, pb.Normal, Clamp01(InverseLerp(pa.Position.x, pb.Position.x, x)));
}

namespace {

// The last answers of the nearest-pair search per thread, by ground revision and exact position:
// resting tanks ask the same every frame, and the search scans a quarter of the ground.
struct NearestAnswer {
  std::uint64_t revision = 0;  // 0: empty (a ground's revision never is)
  std::uint32_t x = 0, y = 0;
  TerrainSpline::NearestFound found;
};
constexpr std::size_t kNearestAnswers = 32;

// Not by revision: a slot of an older revision never answers again.
NearestAnswer& NearestSlot(std::uint32_t x, std::uint32_t y) {
  thread_local std::array<NearestAnswer, kNearestAnswers> answers{};
  return answers[SlotOf(static_cast<std::uint64_t>(x) << 32 | y, kNearestAnswers)];
}

}  // namespace

// A crater or the smoothing may move samples past each other until the next refresh, so after a
// writing access the order is looked at, not assumed. A NaN counts as a fall.
bool TerrainSpline::ZonesRise(int firstZone, int lastZone) const {
  for (int zone = firstZone; zone <= lastZone; ++zone) {
    if (RoseAtRefresh(zone)) continue;
    ZoneRecord& record = RecordOf(revision_, zone);
    if (record.rises < 0) {
      const SplineZone& z = zones_[static_cast<std::size_t>(zone)];
      bool rises = true;
      for (int i = z.StartIndex + 1; i <= z.EndIndex && rises; ++i)
        rises = points_[static_cast<std::size_t>(i)].Position.x >= points_[static_cast<std::size_t>(i) - 1].Position.x;
      record.rises = rises ? 1 : 0;
    }
    if (record.rises == 0) return false;
  }
  return true;
}

// The general path of FindNearest: NearestIndices is its one caller, once per probe that misses
// its kept answers.
int TerrainSpline::NearestSampleIn(int firstZone, int lastZone, Vector2 position, int& low, int& high) const {
  const int start = zones_[static_cast<std::size_t>(firstZone)].StartIndex;
  const int end = zones_[static_cast<std::size_t>(lastZone)].EndIndex;
  const auto distance = [&](int i) { return (points_[static_cast<std::size_t>(i)].Position - position).SqrMagnitude(); };
  // No fall anywhere at the last refresh and nothing moved since: every zone rises.
  const bool roseEverywhere = falls_count_ == 0 && measured_revision_ == revision_;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !(roseEverywhere || ZonesRise(firstZone, lastZone))) {
    // The first sample of the least distance.
    low = start;
    high = end;
    int best = start;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = start; i <= end; ++i) {
      const float d = distance(i);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  }
  // X in order: the same sample, found outward from the position's X, as FindNearest's walk does
  // from the first sample of the window not left of it.
  const int split = static_cast<int>(
      std::lower_bound(points_.begin() + start, points_.begin() + end + 1, position.x,
                       [](const SplinePoint& point, float x) { return point.Position.x < x; }) -
      points_.begin());
  const auto gap = [&](int i) {
    const float dx = points_[static_cast<std::size_t>(i)].Position.x - position.x;
    return dx * dx;
  };
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  int i = split;
  for (; i <= end && !(gap(i) > bestDistance); ++i) {
    const float d = distance(i);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  high = std::min(i, end);
  for (i = split - 1; i >= start && !(gap(i) > bestDistance); --i) {
    const float d = distance(i);
    if (d < bestDistance || (best >= 0 && d == bestDistance)) {
      bestDistance = d;
      best = i;
    }
  }
  low = std::max(i, start);
  return best < 0 ? start : best;
}

namespace {

// NearestPointOnSegment with the segment's squared length, which GetLerpValue's length is the
// square root of: (from − to) and (to − from) square to the same bits.
struct OnSegment {
  Vector2 point;
  float squaredLength = 0.0f;
};

OnSegment ProjectOnSegment(Vector2 from, Vector2 to, Vector2 point) {
  const Vector2 direction = to - from;
  const float length = direction.SqrMagnitude();
  if (!(length > 0.0f)) return {from, length};
  return {from + direction * Clamp01(Dot(point - from, direction) / length), length};
}

// GetLerpValue(on.point, from, to).
float LerpOnSegment(const OnSegment& on, Vector2 from) {
  const float length = std::sqrt(on.squaredLength);
  return length > 0.0f ? (from - on.point).Magnitude() / length : 0.0f;
}

// Of the segments (a, b) and (b, c), the one nearer to `point` after ProjectOnSegment on each (the
// second on a tie), and LerpOnSegment on it: true for the first.
#if defined(__SSE2__)
// Both segments at once, one per lane, each lane doing the scalar operations in their order: the
// same bits, as SSE rounds every lane as its scalar operation does.
[[gnu::always_inline]] inline bool NearerSegment(Vector2 a, Vector2 b, Vector2 c, Vector2 point, float& lerp) {
  static_assert(sizeof(Vector2) == sizeof(__m64));
  const auto load = [](const Vector2& v) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v));  // {x, y, 0, 0}
  };
  const __m128 pa = load(a), pb = load(b), pc = load(c);
  // Both segments' ends as {first x, second x, first y, second y}.
  const __m128 from = _mm_unpacklo_ps(pa, pb);
  const __m128 to = _mm_unpacklo_ps(pb, pc);
  const __m128 pxy = _mm_setr_ps(point.x, point.x, point.y, point.y);
  // x lanes plus y lanes: a.x * b.x + a.y * b.y in lanes 0 and 1.
  const auto sum = [](__m128 v) { return _mm_add_ps(v, _mm_movehl_ps(v, v)); };
  const __m128 direction = _mm_sub_ps(to, from);
  const __m128 length = sum(_mm_mul_ps(direction, direction));
  const __m128 dot = sum(_mm_mul_ps(_mm_sub_ps(pxy, from), direction));
  // Clamp01: the bound when below 0 or above 1, else the value (NaN included).
  const __m128 t = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_div_ps(dot, length)));
  const __m128 kept = _mm_cmpgt_ps(length, _mm_setzero_ps());
  const __m128 keptBoth = _mm_movelh_ps(kept, kept);
  const __m128 projected = _mm_add_ps(from, _mm_mul_ps(direction, _mm_movelh_ps(t, t)));
  // A segment of no length projects to its start.
  const __m128 on = _mm_or_ps(_mm_and_ps(keptBoth, projected), _mm_andnot_ps(keptBoth, from));
  const __m128 gap = _mm_sub_ps(pxy, on);
  const __m128 distance = sum(_mm_mul_ps(gap, gap));
  const __m128 back = _mm_sub_ps(from, on);
  const __m128 span = _mm_sqrt_ps(length);
  const __m128 lerps = _mm_and_ps(_mm_cmpgt_ps(span, _mm_setzero_ps()),
                                  _mm_div_ps(_mm_sqrt_ps(sum(_mm_mul_ps(back, back))), span));
  const bool first = _mm_cvtss_f32(distance) < _mm_cvtss_f32(_mm_shuffle_ps(distance, distance, _MM_SHUFFLE(1, 1, 1, 1)));
  lerp = _mm_cvtss_f32(first ? lerps : _mm_shuffle_ps(lerps, lerps, _MM_SHUFFLE(1, 1, 1, 1)));
  return first;
}
#else
[[gnu::always_inline]] inline bool NearerSegment(Vector2 a, Vector2 b, Vector2 c, Vector2 point, float& lerp) {
  const OnSegment onLeft = ProjectOnSegment(a, b, point);
  const OnSegment onRight = ProjectOnSegment(b, c, point);
  const bool first = (point - onLeft.point).SqrMagnitude() < (point - onRight.point).SqrMagnitude();
  lerp = first ? LerpOnSegment(onLeft, a) : LerpOnSegment(onRight, b);
  return first;
}
#endif

}  // namespace

namespace {

// The nearest search's window on ground whose X rise strictly everywhere, for a finite position:
// the zone whose first sample is nearest, outward from the first zone starting not left of the
// position (zone k starts at sample k * step), then the first sample of the least distance over the
// window, found outward from the first of its samples not left of the position in the same way.
// No zone beyond the walks' stops can start as near, and no sample beyond [low, high] is as near.
struct RisingWindow {
  int z, best, low, high, zoneLow, zoneHigh;
  int start, end;  // the window's samples: zone z - 1's first (zone 0's for z = 0) to zone z's last
};
[[gnu::always_inline]] inline RisingWindow SearchRising(const std::vector<SplinePoint>& points,
                                                        const std::vector<SplineZone>& zoneList, int step,
                                                        float segmentWidth, float px, float py) {
  // Through the data pointer: the samples cannot move during the search.
  const SplinePoint* const samples = points.data();
  const int count = static_cast<int>(points.size());
  const int zones = static_cast<int>(zoneList.size());
  const int notLeft = px <= samples[0].Position.x ? 0 : FirstNotLeftOf(points, px, segmentWidth);
  const int zoneSplit = std::min((notLeft + step - 1) / step, zones);
  const OutwardNearest zone = WalkOutward(samples, step, 0, zones - 1, zoneSplit, px, py);
  const int z = zone.nearest < 0 ? 0 : zone.nearest;
  const int start = zoneList[static_cast<std::size_t>(std::max(z - 1, 0))].StartIndex;
  const int end = zoneList[static_cast<std::size_t>(z)].EndIndex;
  const OutwardNearest sample = WalkOutward(samples, 1, start, end, std::clamp(notLeft, start, end + 1), px, py);
  // Besides, the first sample not left of the position is fixed by it and the one before.
  return {z,
          sample.nearest < 0 ? start : sample.nearest,
          std::min(std::max(sample.left, start), notLeft - 1),
          std::max(std::min(sample.right, end), std::min(notLeft, count - 1)),
          std::max(zone.left, 0),
          std::min(zone.right, zones - 1),
          start,
          end};
}

// FindNearest's search on ground whose X rise strictly everywhere, for a finite position and three
// samples or more: the same steps as its general path takes there, apart from it so that they keep
// their few values in registers (every moving body's tilt runs it twice a frame).
[[gnu::always_inline]] inline void NearestOnRising(const std::vector<SplinePoint>& points,
                                                   const std::vector<SplineZone>& zoneList, int step,
                                                   float segmentWidth, Vector2 position,
                                                   TerrainSpline::NearestFound& found) {
  const SplinePoint* const samples = points.data();
  const int count = static_cast<int>(points.size());
  const RisingWindow window = SearchRising(points, zoneList, step, segmentWidth, position.x, position.y);
  const int start = window.start;
  const int end = window.end;
  int middle = window.best;
  if (window.best == end) middle = window.best - 1;
  if (window.best == 0 || end <= start) middle = 1;
  middle = std::clamp(middle, 1, count - 2);
  float lerp = 0.0f;
  const int first = NearerSegment(samples[middle - 1].Position, samples[middle].Position, samples[middle + 1].Position,
                                  position, lerp)
                        ? middle - 1
                        : middle;
  found = {first,
           first + 1,
           lerp,
           std::max(0, std::min(window.low, first - 1)),
           std::min(count - 1, std::max(window.high, first + 2)),
           window.zoneLow,
           window.zoneHigh};
}

}  // namespace

void TerrainSpline::FindNearest(Vector2 position, NearestFound& found) const {
  if (points_.size() >= 3 && RoseEverywhere() && std::isfinite(position.x) && std::isfinite(position.y)) {
    NearestOnRising(points_, zones_, zone_size_, segment_width_, position, found);
    return;
  }
  FindNearestInZones(position, found);
}

[[gnu::noinline]] void TerrainSpline::FindNearestInZones(Vector2 position, NearestFound& found) const {
  const int count = SplinePointsCount();
  const int zones = static_cast<int>(zones_.size());
  if (count == 1) {
    found = {0, 0, 0.0f, 0, 0, 0, zones - 1};
    return;
  }
  int low = 0;
  int high = count - 1;
  int zoneLow = 0;
  int zoneHigh = zones - 1;
  int z = 0;
  int best = 0;
  if (RoseEverywhere() && std::isfinite(position.x) && std::isfinite(position.y)) {
    const RisingWindow window = SearchRising(points_, zones_, zone_size_, segment_width_, position.x, position.y);
    z = window.z;
    best = window.best;
    low = window.low;
    high = window.high;
    zoneLow = window.zoneLow;
    zoneHigh = window.zoneHigh;
  } else {
    z = GetNearestZoneIndexFromPosition(position);
    best = NearestSampleIn(std::max(z - 1, 0), z, position, low, high);
  }
  const SplinePoint* const samples = points_.data();
  const auto at = [samples](int i) { return samples[i].Position; };
  int first = 0;
  float lerp = 0.0f;
  if (count == 2) {
    lerp = LerpOnSegment(ProjectOnSegment(at(0), at(1), position), at(0));
  } else {
    const int windowStart = zones_[static_cast<std::size_t>(std::max(z - 1, 0))].StartIndex;
    const int windowEnd = zones_[static_cast<std::size_t>(z)].EndIndex;
    int middle = best;
    if (best == windowEnd) middle = best - 1;
    if (best == 0 || windowEnd <= windowStart) middle = 1;
    middle = std::clamp(middle, 1, count - 2);
    // Projections are kept on their segments: on a straight stretch both unbounded projections are the
    // same point, and the tie would pick the right segment even for a position above the left one.
    first = NearerSegment(at(middle - 1), at(middle), at(middle + 1), position, lerp) ? middle - 1 : middle;
  }
  // The pair is picked between the segments either side of a middle sample, one of its two.
  found = {first,
           first + 1,
           lerp,
           std::max(0, std::min(low, first - 1)),
           std::min(count - 1, std::max(high, first + 2)),
           zoneLow,
           zoneHigh};
}

std::pair<int, int> TerrainSpline::NearestIndices(Vector2 position, float& lerpValue) const {
  const std::uint32_t x = Bits(position.x), y = Bits(position.y);
  NearestAnswer& slot = NearestSlot(x, y);
  if (revision_ == 0 || slot.revision != revision_ || slot.x != x || slot.y != y) {
    // Keyed before the search (which neither reads the slot nor throws): across the call only the
    // slot is then held.
    slot.revision = revision_;
    slot.x = x;
    slot.y = y;
    FindNearest(position, slot.found);
  }
  lerpValue = slot.found.lerp;
  return {slot.found.first, slot.found.second};
}

TerrainSpline::PointPair TerrainSpline::GetNearestPointsFromPosition(Vector2 position, float& lerpValue) {
  const auto [a, b] = NearestIndices(position, lerpValue);
  return {&points_[static_cast<std::size_t>(a)], &points_[static_cast<std::size_t>(b)]};
}

float TerrainSpline::GetNearestSplinePointDistance(Vector3 position) const {
  float lerpValue = 0.0f;
  const auto [a, b] = NearestIndices(position.XY(), lerpValue);
  const float da = points_[static_cast<std::size_t>(a)].Distance;
  const float db = points_[static_cast<std::size_t>(b)].Distance;
  return da + Clamp01(lerpValue) * (db - da);
}

Vector3 TerrainSpline::GetNearestSplineWorldPosition(Vector3 position) const {
  float lerpValue = 0.0f;
  const auto [a, b] = NearestIndices(position.XY(), lerpValue);
  const Vector2 p = Lerp(points_[static_cast<std::size_t>(a)].Position, points_[static_cast<std::size_t>(b)].Position,
                         Clamp01(lerpValue));
  return {p.x, p.y, 0.0f};
}

bool TerrainSpline::KeepReads(float x, std::span<const Vector2> probes, KeptReads& kept) const {
  kept.spline = nullptr;
  const int count = SplinePointsCount();
  if (!RoseEverywhere() || count < 3 || std::isnan(x)) return false;
  // Over strictly rising X the pair around x is fixed by its own two samples' X, and it is all the
  // interpolation reads.
  auto [first, last] = PointIndicesFromX(x);
  int zoneLow = static_cast<int>(zones_.size());
  int zoneHigh = -1;
  for (const Vector2 probe : probes) {
    if (!std::isfinite(probe.x) || !std::isfinite(probe.y)) return false;
    // The search on this rising ground also read the zones' first samples and [low, high].
    float lerpValue = 0.0f;
    NearestIndices(probe, lerpValue);
    const NearestFound& answer = NearestSlot(Bits(probe.x), Bits(probe.y)).found;
    first = std::min(first, answer.low);
    last = std::max(last, answer.high);
    zoneLow = std::min(zoneLow, answer.zoneLow);
    zoneHigh = std::max(zoneHigh, answer.zoneHigh);
  }
  // Through the data pointers: the kept run's room stays from one keep to the next.
  const auto n = static_cast<std::size_t>(last - first + 1);
  kept.positions.resize(n);
  engine::Vector2* const out = kept.positions.data();
  const SplinePoint* const in = points_.data() + first;
  for (std::size_t k = 0; k < n; ++k) out[k] = in[k].Position;
  kept.zoneLow = zoneLow;
  kept.zoneHigh = zoneHigh;
  for (int z = zoneLow; z <= zoneHigh; ++z)
    kept.zoneStarts[static_cast<std::size_t>(z)] = zones_[static_cast<std::size_t>(z)].StartSplinePoint->Position;
  kept.spline = this;
  kept.samples = points_.data();
  kept.count = points_.size();
  kept.first = first;
  return true;
}

bool TerrainSpline::ReadsHold(const KeptReads& kept) const noexcept {
  if (kept.spline != this || !RoseEverywhere() || kept.samples != points_.data() || kept.count != points_.size())
    return false;
  for (int z = kept.zoneLow; z <= kept.zoneHigh; ++z)
    if (!engine::SameBits(zones_[static_cast<std::size_t>(z)].StartSplinePoint->Position,
                          kept.zoneStarts[static_cast<std::size_t>(z)]))
      return false;
  // Each position's 8 bytes at once, and one test per four samples: a body at rest runs this every
  // frame over the run its answers rest on, and it mostly holds.
  static_assert(sizeof(Vector2) == sizeof(std::uint64_t));
  const auto differs = [](const Vector2& a, const Vector2& b) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x ^ y;
  };
  const SplinePoint* const samples = points_.data() + kept.first;
  const Vector2* const positions = kept.positions.data();
  const std::size_t n = kept.positions.size();
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    if ((differs(samples[k].Position, positions[k]) | differs(samples[k + 1].Position, positions[k + 1]) |
         differs(samples[k + 2].Position, positions[k + 2]) | differs(samples[k + 3].Position, positions[k + 3])) != 0)
      return false;
  }
  std::uint64_t rest = 0;
  for (; k < n; ++k) rest |= differs(samples[k].Position, positions[k]);
  return rest == 0;
}

UntouchedX TerrainSpline::UntouchedByChange(const TerrainRefreshData& change) const {
  UntouchedX untouched;
  const int count = SplinePointsCount();
  // The rise is known from the last refresh only while no sample moved since.
  if (change.AffectedPointsCount() == 0 || measured_revision_ != revision_ || falls_count_ != 0 ||
      segment_lengths_.size() != points_.size())
    return untouched;
  if (!change.KeptEveryX()) return untouched;
  // Rising X: the pair around x is (b − 1, b) for the first b ≥ 1 with x ≤ X(b), or the last pair.
  const int first = change.FirstAffectedPointIndex();
  const int last = change.LastAffectedPointIndex();
  if (first >= 2 && first - 1 < count) untouched.left = points_[static_cast<std::size_t>(first) - 1].Position.x;
  if (last >= 0 && last + 2 <= count - 1) untouched.right = points_[static_cast<std::size_t>(last) + 1].Position.x;
  return untouched;
}

// Inline: every smoothing pass asks it of up to four samples.
inline bool TerrainSpline::LevelPoint(int left, int centre, int right, Vector2& old, Vector2& moved) {
  const int n = SplinePointsCount();
  if (left < 0 || right >= n || centre < 0 || centre >= n || left >= n || right < 0) return false;
  const float yl = points_[static_cast<std::size_t>(left)].Position.y;
  const float yr = points_[static_cast<std::size_t>(right)].Position.y;
  auto& point = points_[static_cast<std::size_t>(centre)];
  const float yc = point.Position.y;
  float fixed = yc;
  if (yc > yl && yc > yr) {
    fixed = std::max(yl, yr);
  } else if (yc < yl && yc < yr) {
    fixed = std::min(yl, yr);
  } else {
    return false;
  }
  old = point.Position;
  point.Position.y = fixed;
  moved = point.Position;
  return true;
}

TerrainRefreshDataHandle TerrainSpline::FixSplinePeaks(const TerrainRefreshData& refreshData,
                                                       TerrainRefreshData::SourceType source) {
  if (refreshData.AffectedPointsCount() == 0) return {};
  Touch();
  const int n = SplinePointsCount();
  TerrainRefreshDataHandle fixes = TerrainRefreshDataPool::Take(n, source);
  const int first = refreshData.FirstAffectedPointIndex();
  const int last = refreshData.LastAffectedPointIndex();
  if (first > 1) FixPointsHeight(first - 2, first - 1, first, *fixes);
  if (last < n - 2) FixPointsHeight(last, last + 1, last + 2, *fixes);
  if (first > 0) FixPointsHeight(first - 1, first, first + 1, *fixes);
  if (last < n - 1) FixPointsHeight(last - 1, last, last + 1, *fixes);
  return fixes;
}

void TerrainSpline::FixSplinePeaksInto(TerrainRefreshData& record) {
  if (record.AffectedPointsCount() == 0) return;
  Touch();
  const int n = SplinePointsCount();
  const int first = record.FirstAffectedPointIndex();
  const int last = record.LastAffectedPointIndex();
  // Held as a record of their own would hold them: a sample fixed twice keeps its first old position.
  std::array<ControlPointData, 4> fixes;
  std::size_t count = 0;
  const auto fix = [&](int left, int centre, int right) {
    Vector2 old;
    Vector2 moved;
    if (!LevelPoint(left, centre, right, old, moved)) return;
    for (std::size_t i = 0; i < count; ++i) {
      if (fixes[i].Index == centre) {
        fixes[i].NewPosition = moved;
        return;
      }
    }
    fixes[count++] = {centre, old, moved};
  };
  if (first > 1) fix(first - 2, first - 1, first);
  if (last < n - 2) fix(last, last + 1, last + 2);
  if (first > 0) fix(first - 1, first, first + 1);
  if (last < n - 1) fix(last - 1, last, last + 1);
  for (std::size_t i = 0; i < count; ++i) record.MergeControlPoint(fixes[i]);
}

void TerrainSpline::FixPointsHeight(int left, int centre, int right, TerrainRefreshData& record) {
  Vector2 old;
  Vector2 moved;
  if (LevelPoint(left, centre, right, old, moved)) record.AddControlPoint(centre, old, moved);
}

Vector2 TerrainSpline::GetNormal(Vector2 point, Vector2 nextPoint) {
  return Normalized({-(nextPoint.y - point.y), nextPoint.x - point.x});
}

Vector2 TerrainSpline::NearestPointOnLine(Vector2 pointOnLine, Vector2 lineDirection, Vector2 point) {
  const Vector2 direction = Normalized(lineDirection);
  return pointOnLine + direction * Dot(point - pointOnLine, direction);
}

float TerrainSpline::GetLerpValue(Vector2 pointOnLine, Vector2 leftPoint, Vector2 rightPoint) {
  const float length = (leftPoint - rightPoint).Magnitude();
  return length > 0.0f ? (leftPoint - pointOnLine).Magnitude() / length : 0.0f;
}

}  // namespace quillmoor::terrain
