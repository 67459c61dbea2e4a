#include "battle/terrain/terrain_smoother.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmoor::terrain {
namespace {

float Cross(engine::Vector2 u, engine::Vector2 d) { return u.x * d.y - u.y * d.x; }

// The first segment s in [c, last] (from sample s to s + 1) whose steepness against `up`, Cross > 0,
// is `steep`; last + 1 for none. Four segments at a time, each lane doing the scalar operations in
// their order: SSE rounds every lane as its scalar operation does, so each answer is the scalar one.
int FirstOfSteepness(const SplinePoint* samples, int c, int last, engine::Vector2 up, bool steep) {
  const auto steepAt = [samples, up](int s) {
    return Cross(up, samples[s + 1].Position - samples[s].Position) > 0.0f;
  };
#if defined(__SSE2__)
  static_assert(sizeof(engine::Vector2) == sizeof(__m64));
  const auto load = [samples](int i) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&samples[i].Position));  // {x, y, 0, 0}
  };
  const __m128 ux = _mm_set1_ps(up.x);
  const __m128 uy = _mm_set1_ps(up.y);
  // The lanes that differ from `steep` are cleared.
  const int flip = steep ? 0 : 0xF;
  // Steepness of the four segments from sample i on, one bit each (lane k: segment i + k).
  const auto steepness4 = [&](int i) {
    const __m128 p0 = load(i), p1 = load(i + 1), p2 = load(i + 2), p3 = load(i + 3), p4 = load(i + 4);
    // {x, x, y, y} of two samples each.
    const __m128 s01 = _mm_unpacklo_ps(p0, p1), s23 = _mm_unpacklo_ps(p2, p3);
    const __m128 s12 = _mm_unpacklo_ps(p1, p2), s34 = _mm_unpacklo_ps(p3, p4);
    const __m128 dx = _mm_sub_ps(_mm_movelh_ps(s12, s34), _mm_movelh_ps(s01, s23));
    const __m128 dy = _mm_sub_ps(_mm_movehl_ps(s34, s12), _mm_movehl_ps(s23, s01));
    const __m128 cross = _mm_sub_ps(_mm_mul_ps(ux, dy), _mm_mul_ps(uy, dx));
    return _mm_cmpgt_ps(cross, _mm_setzero_ps());
  };
  // Eight at a time, with one test for both fours, while the ground is as in most frames: no answer
  // among them.
  if (steep) {
    for (; c + 7 <= last; c += 8) {
      const __m128 low = steepness4(c), high = steepness4(c + 4);
      if (_mm_movemask_ps(_mm_or_ps(low, high)) != 0) break;
    }
  } else {
    for (; c + 7 <= last; c += 8) {
      const __m128 low = steepness4(c), high = steepness4(c + 4);
      if (_mm_movemask_ps(_mm_and_ps(low, high)) != 0xF) break;
    }
  }
  for (; c + 3 <= last; c += 4) {
    if (const int found = _mm_movemask_ps(steepness4(c)) ^ flip; found != 0)
      return c + std::countr_zero(static_cast<unsigned>(found));
  }
#endif
  while (c <= last && steepAt(c) != steep) ++c;
  return c;
}

// The pair of samples around the position's X.
std::pair<int, int> PairAround(const TerrainSpline& spline, const engine::Vector3& position) {
  return spline.GetPointIndicesFromDistance(spline.GetDistanceFromPositionX(position.x));
}

// The samples a width spans: whole segments, rounded up.
int SegmentsIn(float width, float segmentWidth) {
  return static_cast<int>(std::ceil(std::max(width, 0.0f) / segmentWidth));
}

// The pair widened by `n` samples either side, within the ground.
std::pair<int, int> Widen(const TerrainSpline& spline, std::pair<int, int> around, int n) {
  const auto [a, b] = around;
  return {std::max(a - n, 0), std::min(b + n, spline.SplinePointsCount() - 1)};
}

// The mean height of the samples within `halfWindow` of `index`, summed left to right.
float WindowAverage(const std::vector<SplinePoint>& points, int index, int halfWindow) {
  const int count = static_cast<int>(points.size());
  const int from = std::max(0, index - halfWindow);
  const int to = std::min(count, index + halfWindow + 1) - 1;
  if (to < from) return points[static_cast<std::size_t>(index)].Position.y;
  float sum = 0.0f;
  // Unrolled for the loop's own count and jump: the sums are the same additions in the same order.
#pragma GCC unroll 4
  for (int i = from; i <= to; ++i) sum += points[static_cast<std::size_t>(i)].Position.y;
  return sum / static_cast<float>(to - from + 1);
}

template <class T>
void ReadIfPresent(const nlohmann::json& json, const char* key, T& field) {
  if (auto it = json.find(key); it != json.end()) it->get_to(field);
}

}  // namespace

void from_json(const nlohmann::json& json, TerrainSmoothSettings& settings) {
  ReadIfPresent(json, "enableSmoothing", settings.enableSmoothing);
  ReadIfPresent(json, "smoothRange", settings.smoothRange);
  ReadIfPresent(json, "smoothWeights", settings.smoothWeights);
  ReadIfPresent(json, "smoothSteps", settings.smoothSteps);
  ReadIfPresent(json, "landingSmoothMultiplier", settings.landingSmoothMultiplier);
  ReadIfPresent(json, "terrainSmoothFactor", settings.terrainSmoothFactor);
}

void to_json(nlohmann::json& json, const TerrainSmoothSettings& settings) {
  json = {{"enableSmoothing", settings.enableSmoothing},
          {"smoothRange", settings.smoothRange},
          {"smoothWeights", settings.smoothWeights},
          {"smoothSteps", settings.smoothSteps},
          {"landingSmoothMultiplier", settings.landingSmoothMultiplier},
          {"terrainSmoothFactor", settings.terrainSmoothFactor}};
}

TerrainSmoother::~TerrainSmoother() { Deinitialize(); }

void TerrainSmoother::Initialize(IReadOnlyTerrainEvents& terrainEvents, TerrainSpline& terrainSpline,
                                 RefreshMethod terrainRefreshMethod) {
  Deinitialize();
  events_ = &terrainEvents;
  spline_ = &terrainSpline;
  refresh_ = std::move(terrainRefreshMethod);
  moved_token_ = events_->SubscribeOnObjectMoved(
      [this](const engine::Vector3& position, float deltaTime, const TerrainSmoothSettings& settings) {
        UpdateTerrain(position, deltaTime, settings);
      });
  landed_token_ =
      events_->SubscribeOnObjectLanded([this](const engine::Vector3& position, const TerrainSmoothSettings& settings) {
        UpdateTerrain(position, settings.landingSmoothMultiplier, settings);
      });
}

void TerrainSmoother::Deinitialize() {
  if (events_ != nullptr) {
    events_->UnsubscribeOnObjectMoved(moved_token_);
    events_->UnsubscribeOnObjectLanded(landed_token_);
  }
  events_ = nullptr;
  moved_token_ = landed_token_ = 0;
}

void TerrainSmoother::UpdateTerrain(const engine::Vector3& position, float multiplier,
                                    const TerrainSmoothSettings& settings) {
  if (!settings.enableSmoothing || spline_ == nullptr || spline_->SplinePointsCount() == 0) return;
  TerrainRefreshDataHandle record =
      TerrainRefreshDataPool::Take(spline_->SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
  // The samples around the body are looked up once: the spike cut moves heights only, and the
  // lookup reads X and the distances along the ground.
  const std::pair<int, int> around = PairAround(*spline_, position);
  const float segmentWidth = spline_->SegmentWidth();
  const auto [cutStart, cutEnd] = Widen(*spline_, around, cut_span_.Segments(cutSpikeRange, segmentWidth));
  CutHighSpikes(cutStart, cutEnd, position, *record);
  const auto [smoothStart, smoothEnd] =
      Widen(*spline_, around, smooth_span_.Segments(settings.smoothRange, segmentWidth));
  SmoothTerrain(smoothStart, smoothEnd, position, multiplier, settings, std::move(record));
}

std::pair<int, int> TerrainSmoother::GetAffectedRangeIndices(const engine::Vector3& position, float width) const {
  return Widen(*spline_, PairAround(*spline_, position), SegmentsIn(width, spline_->SegmentWidth()));
}

void TerrainSmoother::CutHighSpikes(int start, int end, const engine::Vector3& position, TerrainRefreshData& record) {
  // Read through the const face: a cut takes the samples for writing itself (ProcessSpikeCut).
  const auto& points = std::as_const(*spline_).SplinePoints();
  const int count = spline_->SplinePointsCount();
  const int m = spike_span_.Segments(spikeWidth, spline_->SegmentWidth());
  // The slopes of the spike angle, worked out again only when the angle changed bit for bit.
  if (!spike_slopes_kept_ || std::bit_cast<std::uint32_t>(spikeAngle) != kept_spike_angle_) {
    const float angle = spikeAngle * std::numbers::pi_v<float> / 180.0f;
    spike_up_ = {std::cos(angle), std::sin(angle)};
    spike_down_ = {std::cos(angle), -std::sin(angle)};
    kept_spike_angle_ = std::bit_cast<std::uint32_t>(spikeAngle);
    spike_slopes_kept_ = true;
  }
  const engine::Vector2 up = spike_up_;
  const engine::Vector2 down = spike_down_;
  const auto steeperThanUp = [&](engine::Vector2 d) { return Cross(up, d) > 0.0f; };
  const auto steeperThanDown = [&](engine::Vector2 d) { return Cross(down, d) < 0.0f; };
  const int first = std::max(start - m, 1);
  const int last = std::min(end + m, count - 2);
  // No segment pair to look at (a ground of one or two samples).
  if (first > last) return;
  // Read through the data pointer: the cut moves heights in place and never resizes the samples.
  const SplinePoint* samples = points.data();
  const auto at = [samples](int c) { return samples[static_cast<std::size_t>(c)].Position; };
  for (int pass = 0; pass < cutSpikeIterations; ++pass) {
    bool inSpike = false;
    bool cut = false;
    int spikeStart = 0;
    // Each segment is the second one at a sample and the first at the next: it and its rise are
    // worked out once, and its right end is read once, unless a cut just moved its samples. The
    // fall is asked only inside a spike.
    engine::Vector2 left = at(first);
    engine::Vector2 d1 = left - at(first - 1);
    bool up1 = steeperThanUp(d1);
    for (int c = first; c <= last; ++c) {
      if (!inSpike) {
        // Outside a spike only a spike's start changes anything: a segment steeper than `up` after
        // one that is not. The segments up to it are walked in two runs that each ask one thing of a
        // segment: past the steep ones that follow a steep one, then up to the next steep one.
        // No spike starts at the first segment that is not steep, and the one after it follows a
        // segment that is not.
        if (up1) c = FirstOfSteepness(samples, c, last, up, false) + 1;
        c = FirstOfSteepness(samples, c, last, up, true);
        if (c > last) continue;
        // As the walk leaves them at a start: the steep segment, its right end, its rise.
        inSpike = true;
        spikeStart = c + 1;
        left = at(c + 1);
        d1 = left - at(c);
        up1 = true;
        continue;
      }
      const engine::Vector2 right = at(c + 1);
      const engine::Vector2 d2 = right - left;
      const bool up2 = steeperThanUp(d2);
      bool cutHere = false;
      if (!up1 && up2) {
        inSpike = true;
        spikeStart = c + 1;
      } else if (inSpike && steeperThanDown(d1) && !steeperThanDown(d2)) {
        if (c - spikeStart < m) {
          cutHere = ProcessSpikeCut(spikeStart, c, position, record);
          cut |= cutHere;
        }
        inSpike = false;
      }
      if (cutHere) {
        // The cut moved samples up to c, never c + 1.
        d1 = right - at(c);
        up1 = steeperThanUp(d1);
      } else {
        d1 = d2;
        up1 = up2;
      }
      left = right;
    }
    // A pass that cut nothing left the samples as they were, so every later pass would repeat it.
    if (!cut) break;
  }
}

bool TerrainSmoother::ProcessSpikeCut(int start, int end, const engine::Vector3& position, TerrainRefreshData& record) {
  auto& points = spline_->SplinePoints();
  const float base = std::max(points[static_cast<std::size_t>(start) - 1].Position.y,
                              points[static_cast<std::size_t>(end) + 1].Position.y);
  if (position.y < base) return false;
  for (int i = start; i <= end; ++i) {
    auto& point = points[static_cast<std::size_t>(i)];
    const engine::Vector2 old = point.Position;
    point.Position.y = std::min(point.Position.y, base + spikeAddHeight);
    record.AddControlPoint(i, old, point.Position);
  }
  if (!smoothAfterCut) return true;
  for (int pass = 1; pass < cutSmoothIterations; ++pass) {
    scratch_.clear();
    for (int i = start; i < end; ++i) scratch_.push_back(SmoothPointPosition(i, spikeSmoothSteps));
    for (int i = start; i < end; ++i)
      points[static_cast<std::size_t>(i)].Position.y = scratch_[static_cast<std::size_t>(i - start)];
  }
  for (int i = start; i < end; ++i) record.UpdateControlPoint(i, points[static_cast<std::size_t>(i)].Position);
  return true;
}

namespace {

// What one smoothing pass reads for every sample.
struct SmoothPass {
  std::vector<SplinePoint>* points;
  // The old and new positions of the samples start, start + 1, ..., for the record once the pass is done.
  std::vector<engine::Vector2>* olds;
  std::vector<engine::Vector2>* news;
  // The curve's weight of each sample, worked out before the pass.
  std::vector<float>* sampleWeights;
  // The record's room for the samples start, start + 1, ... (see BeginRun), or empty for `olds` and
  // `news`.
  TerrainRefreshData::Run* run;
  const foundation::AnimationCurve* weights;
  engine::Vector3 body;
  float range;
  float k;
  int halfWindow;
};

// WindowAverage for a window of 2 * Half + 1 samples wholly inside the ground: the same additions in
// the same order and the same divisor, without working out the window's ends and count per sample.
// The sum starts at the first height instead of 0 + it: that changes only a window of nothing but -0,
// whose mean comes out -0 instead of +0, and the pass takes the centre's own -0 from the mean, which
// gives +0 either way (a NaN first is kept as the next addition keeps it). `before` stands for the
// height of the sample before the centre: the SSE pass hands over the one it has just written there,
// held in a register, where reading it back would wait for its own store.
template <int Half>
float InteriorAverageAfter(const SplinePoint* centre, float before) {
  static_assert(Half > 0);
  const auto height = [centre, before](int j) { return j == -1 ? before : centre[j].Position.y; };
  float sum = height(-Half);
#pragma GCC unroll 16
  for (int j = -Half + 1; j <= Half; ++j) sum += height(j);
  return sum / static_cast<float>(2 * Half + 1);
}

template <int Half>
float InteriorAverage(const SplinePoint* centre) {
  return InteriorAverageAfter<Half>(centre, centre[-1].Position.y);
}

// Half > 0: the pass's half window is Half. Half 0: any half window, read at run time. InPlace: the
// samples go straight into the record's entries.
template <int Half, bool InPlace>
void SmoothSamples(const SmoothPass& pass, int start, int end) {
  // Copied: locals whose address never leaves stay in registers across the curve's call.
  const std::vector<SplinePoint>& points = *pass.points;
  SplinePoint* const samples = pass.points->data();
  const int count = static_cast<int>(points.size());
  const auto runLength = static_cast<std::size_t>(std::max(end - start + 1, 0));
  if constexpr (!InPlace) {
    pass.olds->resize(runLength);
    pass.news->resize(runLength);
  }
  // Filled out to a whole number of fours, which the curve takes at once; the weights past the run
  // are worked out and never read.
  pass.sampleWeights->resize((runLength + 3) / 4 * 4);
  engine::Vector2* const olds = pass.olds->data();
  engine::Vector2* const news = pass.news->data();
  float* const sampleWeights = pass.sampleWeights->data();
  const foundation::AnimationCurve& weights = *pass.weights;
  const engine::Vector3 body = pass.body;
  const float range = pass.range;
  const float k = pass.k;
  const int halfWindow = pass.halfWindow;
  // The weights first, in one run of the curve, so the pass below makes no call: a weight reads only
  // its own sample's X, which the smoothing of the samples before it never moves.
  for (int i = start; i <= end; ++i)
    sampleWeights[i - start] = TerrainSmoother::GetXDistanceFactor(samples[i].Position, body, range);
  weights.EvaluateInPlace({sampleWeights, pass.sampleWeights->size()});
  // Copied after the curve's call, so the run's box and count stay in registers; put back at the end.
  TerrainRefreshData::Run run;
  if constexpr (InPlace) run = *pass.run;
  // Each sample in turn, reading its neighbours as the samples before it left them.
  const auto smooth = [&](int i, const auto& average) {
    SplinePoint& point = samples[i];
    const engine::Vector2 old = point.Position;
    const float y = average(i);
    const engine::Vector2 mean{old.x, y};
    const float weight = sampleWeights[i - start];
    const engine::Vector2 target = old + (mean - old) * weight;
    point.Position = old + (target - old) * k;
    if constexpr (InPlace) {
      run.Put(i - start, i, old, point.Position);
    } else {
      olds[i - start] = old;
      news[i - start] = point.Position;
    }
  };
  const auto nearAnEnd = [&](int i) { return WindowAverage(points, i, halfWindow); };
  if constexpr (Half > 0) {
    // The samples whose whole window lies inside the ground, i in [Half, count − 1 − Half], between
    // those nearer an end, in the same order.
    const int inFrom = std::max(start, Half);
    const int inTo = std::min(end, count - 1 - Half);
    int i = start;
    for (; i <= end && i < inFrom; ++i) smooth(i, nearAnEnd);
    const auto inside = [samples](int j) { return InteriorAverage<Half>(&samples[j]); };
#if defined(__SSE2__) && defined(__GNUC__)
    if constexpr (InPlace) {
      // Both coordinates at once, lanes 0 and 1: each lane does the scalar operations in their order,
      // and SSE rounds every lane as its scalar operation does.
      const __m128 kLanes = _mm_set1_ps(k);
      // Each sample's window reads the height the step before just wrote (i ≥ Half ≥ 1 here): it is
      // carried over in a register rather than read back from the sample.
      float before = i <= inTo ? samples[i - 1].Position.y : 0.0f;
      for (; i <= inTo; ++i) {
        auto* const position = reinterpret_cast<__m128i*>(&samples[i].Position);
        const __m128 old = _mm_castsi128_ps(_mm_loadl_epi64(position));
        // {old.x, average}; lanes 2 and 3 hold old.y and the average, ordinary numbers.
        const __m128 mean = _mm_unpacklo_ps(old, _mm_set1_ps(InteriorAverageAfter<Half>(&samples[i], before)));
        const __m128 target = _mm_add_ps(old, _mm_mul_ps(_mm_sub_ps(mean, old), _mm_set1_ps(sampleWeights[i - start])));
        const __m128 moved = _mm_add_ps(old, _mm_mul_ps(_mm_sub_ps(target, old), kLanes));
        _mm_storel_epi64(position, _mm_castps_si128(moved));
        before = _mm_cvtss_f32(_mm_shuffle_ps(moved, moved, _MM_SHUFFLE(1, 1, 1, 1)));
        run.PutLanes(i - start, i, old, moved);
      }
    }
#endif
    for (; i <= inTo; ++i) smooth(i, inside);
    for (; i <= end; ++i) smooth(i, nearAnEnd);
  } else {
    for (int i = start; i <= end; ++i) smooth(i, nearAnEnd);
  }
  if constexpr (InPlace) *pass.run = run;
}

}  // namespace

void TerrainSmoother::SmoothTerrain(int start, int end, const engine::Vector3& position, float multiplier,
                                    const TerrainSmoothSettings& settings, TerrainRefreshDataHandle record) {
  // Held in locals: the curve's evaluation is a call, after which fields read through the settings,
  // the handle or the vector would be read again for every sample.
  // The record takes the samples after the pass: nothing reads it meanwhile, and its entries are
  // added the same, in the same order.
  // Into the record's entries straight when it holds none yet (no spike was cut) and has room.
  TerrainRefreshData::Run run = record->BeginRun(start, end - start + 1);
  const SmoothPass pass{&spline_->SplinePoints(),
                        &smoothed_old_,
                        &smoothed_new_,
                        &smoothed_weights_,
                        &run,
                        &settings.smoothWeights,
                        position,
                        settings.smoothRange,
                        std::clamp(settings.terrainSmoothFactor * multiplier, 0.0f, 1.0f),
                        settings.smoothSteps};
  const auto smooth = [&]<bool InPlace>() {
    switch (pass.halfWindow) {
      case 1: SmoothSamples<1, InPlace>(pass, start, end); break;
      case 2: SmoothSamples<2, InPlace>(pass, start, end); break;
      case 3: SmoothSamples<3, InPlace>(pass, start, end); break;
      case 4: SmoothSamples<4, InPlace>(pass, start, end); break;
      case 5: SmoothSamples<5, InPlace>(pass, start, end); break;
      case 6: SmoothSamples<6, InPlace>(pass, start, end); break;
      default: SmoothSamples<0, InPlace>(pass, start, end); break;
    }
  };
  if (run) {
    smooth.template operator()<true>();
    record->EndRun(run);
  } else {
    smooth.template operator()<false>();
    record->AddControlPoints(start, smoothed_old_, smoothed_new_);
  }
  spline_->FixSplinePeaksInto(*record);
  if (refresh_) refresh_(std::move(record));
}

int TerrainSmoother::KeptSegments::Segments(float width, float segmentWidth) {
  if (!kept_ || std::bit_cast<std::uint32_t>(width) != width_ ||
      std::bit_cast<std::uint32_t>(segmentWidth) != segment_width_) {
    // The spike width is not clamped at 0: its count is its ceiling as it is.
    segments_ = clamp_ ? SegmentsIn(width, segmentWidth) : static_cast<int>(std::ceil(width / segmentWidth));
    width_ = std::bit_cast<std::uint32_t>(width);
    segment_width_ = std::bit_cast<std::uint32_t>(segmentWidth);
    kept_ = true;
  }
  return segments_;
}

float TerrainSmoother::SmoothPointPosition(int index, int halfWindow) const {
  // Read through the const face: reading the samples is no change of the ground.
  return WindowAverage(std::as_const(*spline_).SplinePoints(), index, halfWindow);
}

float TerrainSmoother::GetXDistanceFactor(engine::Vector2 point, const engine::Vector3& smootherPosition, float range) {
  if (!(range > 0.0f)) return 0.0f;
  return 1.0f - std::fabs(point.x - smootherPosition.x) / range;
}

}  // namespace quillmoor::terrain
