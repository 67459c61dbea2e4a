#include "battle/terrain/terrain_colliders_generator.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "battle/terrain/terrain_exceptions.h"
#include "foundation/creation/object_creator.h"

namespace quillmoor::terrain {

namespace {

// The chunk's samples (its outline but the two bottom corners) rise strictly in X.
bool SamplesRise(const std::vector<engine::Vector2>& outline) {
  for (std::size_t i = 1; i + 2 < outline.size(); ++i)
    if (!(outline[i - 1].x < outline[i].x)) return false;
  return true;
}

// Two samples' positions side by side: {x0, y0, x1, y1}.
inline __m128 LoadPair(const SplinePoint* samples) {
  const __m128 low = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&samples[0].Position)));
  return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(&samples[1].Position));
}

// Lanes of a pair kept as held: a sample is kept only when both its coordinates compare equal.
inline __m128 KeptSamples(__m128 equal) {
  return _mm_and_ps(equal, _mm_shuffle_ps(equal, equal, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Held where kept, the sample's bits elsewhere: an equal sample keeps its held bits (-0 against +0).
inline __m128 Blend(__m128 kept, __m128 held, __m128 sample) {
  return _mm_or_ps(_mm_and_ps(kept, held), _mm_andnot_ps(kept, sample));
}

// TakeMovedSamples for the 2 * Pairs samples from `at`, widening [found, end] (found < 0: none yet).
template <int Pairs>
inline void TakeGroup(const SplinePoint* samples, engine::Vector2* held, int at, int& found, int& end) {
  float* const to = &held[at].x;
  __m128 h[Pairs], p[Pairs], e[Pairs];
  // Lane bits of the coordinates that compare equal, two per sample.
  unsigned equal = 0;
  for (int k = 0; k < Pairs; ++k) {
    h[k] = _mm_loadu_ps(to + 4 * k);
    p[k] = LoadPair(samples + at + 2 * k);
    e[k] = _mm_cmpeq_ps(h[k], p[k]);
    equal |= static_cast<unsigned>(_mm_movemask_ps(e[k])) << (4 * k);
  }
  constexpr unsigned all = (1u << (4 * Pairs)) - 1;
  // A smoothing pass moves whole runs: with no sample equal in both coordinates all are taken as is.
  if ((equal & (equal >> 1) & 0x55555555u & all) == 0) {
    for (int k = 0; k < Pairs; ++k) _mm_storeu_ps(to + 4 * k, p[k]);
    if (found < 0) found = at;
    end = at + 2 * Pairs - 1;
    return;
  }
  if (equal == all) return;
  for (int k = 0; k < Pairs; ++k) _mm_storeu_ps(to + 4 * k, Blend(KeptSamples(e[k]), h[k], p[k]));
  const unsigned moved = ~equal & all;
  if (found < 0) found = at + (std::countr_zero(moved) >> 1);
  end = at + ((31 - std::countl_zero(moved)) >> 1);
}

// TakeMovedSamples, inline in the chunks' rewrite: it runs for every chunk of a refresh.
[[gnu::always_inline]] inline bool TakeMoved(const SplinePoint* samples, engine::Vector2* held, int count, int& first,
                                             int& last) {
  static_assert(sizeof(engine::Vector2) == 2 * sizeof(float));
  int found = -1;
  int end = -1;
  int i = 0;
  for (; i + 8 <= count; i += 8) TakeGroup<4>(samples, held, i, found, end);
  if (i + 4 <= count) {
    TakeGroup<2>(samples, held, i, found, end);
    i += 4;
  }
  if (i + 2 <= count) {
    TakeGroup<1>(samples, held, i, found, end);
    i += 2;
  }
  if (i < count && !(held[i] == samples[i].Position)) {
    held[i] = samples[i].Position;
    if (found < 0) found = i;
    end = i;
  }
  first = found;
  last = end;
  return found >= 0;
}

}  // namespace

bool TakeMovedSamples(const SplinePoint* samples, engine::Vector2* held, int count, int& first, int& last) {
  return TakeMoved(samples, held, count, first, last);
}

TerrainCollidersGenerator::TerrainCollidersGenerator(const std::shared_ptr<engine::GameObject>& colliderTemplate,
                                                     const TerrainSpline& terrainSpline, float meshHeight,
                                                     float colliderDesiredWidth, engine::Transform* collidersParent)
    : spline_(terrainSpline) {
  if (!colliderTemplate || !colliderTemplate->GetComponent<engine::PolygonCollider2D>())
    throw TerrainException("Terrain collider template has no PolygonCollider2D");
  if (!(colliderDesiredWidth > 0.0f)) throw TerrainException("Terrain collider width must be above 0");
  const auto& points = spline_.SplinePoints();
  min_height_ = (points.empty() ? 0.0f : points.front().Position.y) - meshHeight;
  points_in_collider_ = std::max(1, static_cast<int>(std::ceil(colliderDesiredWidth / spline_.SegmentWidth() - 1e-4f)));
  const int count = spline_.SplinePointsCount();
  const int chunks = (count + points_in_collider_ - 1) / points_in_collider_;
  colliders_.reserve(chunks);
  data_.resize(static_cast<std::size_t>(chunks));
  built_.assign(static_cast<std::size_t>(chunks), 0);
  rising_.assign(static_cast<std::size_t>(chunks), 0);
  for (int k = 0; k < chunks; ++k) {
    auto collider =
        foundation::ObjectCreator::CreateObject<engine::PolygonCollider2D>(colliderTemplate, collidersParent);
    if (!collider) throw TerrainException("Terrain collider could not be created");
    colliders_.push_back(collider);
  }
}

void TerrainCollidersGenerator::InitializeAllColliders() {
  for (int k = 0; k < static_cast<int>(colliders_.size()); ++k) BuildChunk(k);
}

void TerrainCollidersGenerator::BuildChunk(int chunk) {
  const auto& points = spline_.SplinePoints();
  const int count = spline_.SplinePointsCount();
  const int first = points_in_collider_ * chunk;
  const int last = std::min(points_in_collider_ * (chunk + 1), count - 1);
  SplineColliderData& data = data_[static_cast<std::size_t>(chunk)];
  built_[static_cast<std::size_t>(chunk)] = 1;
  data.firstSplinePointIndex = first;
  data.lastSplinePointIndex = last;
  data.colliderPoints.clear();
  for (int i = first; i <= last; ++i) data.colliderPoints.push_back(points[i].Position);
  data.colliderPoints.push_back({points[last].Position.x, min_height_});
  data.colliderPoints.push_back({points[first].Position.x, min_height_});
  rising_[static_cast<std::size_t>(chunk)] = SamplesRise(data.colliderPoints) ? 1 : 0;
  // A lone last sample gives a zero-area outline, which the physics turns into no shape at all.
  colliders_[chunk]->SetPath(0, data.colliderPoints);
}

// Inline in the refreshes: most rewrite one chunk or two, and the call was a share of their cost.
[[gnu::always_inline]] inline bool TerrainCollidersGenerator::RewriteChunk(int chunk, int first, int last) {
  const auto& points = spline_.SplinePoints();
  SplineColliderData& data = data_[static_cast<std::size_t>(chunk)];
  const int base = data.firstSplinePointIndex;
  const int from = std::max(first, base);
  const int to = std::min(last, data.lastSplinePointIndex);
  // The collider holds these points as they were: it is told the span that changed.
  int firstChanged = 0;
  int lastChanged = 0;
  if (from > to || !TakeMoved(points.data() + from, data.colliderPoints.data() + (from - base), to - from + 1,
                              firstChanged, lastChanged))
    return false;
  firstChanged += from;
  lastChanged += from;
  // A lone last sample has no shape to rebuild.
  if (base == data.lastSplinePointIndex) return false;
  colliders_[chunk]->SetPoints(data.colliderPoints, static_cast<std::size_t>(firstChanged - base),
                               static_cast<std::size_t>(lastChanged - base),
                               rising_[static_cast<std::size_t>(chunk)] != 0);
  return true;
}

void TerrainCollidersGenerator::RefreshRun(int first, int last) {
  affected_.clear();
  const int size = points_in_collider_;
  // Chunk c holds samples [c * size, (c + 1) * size]: a run starting on a boundary names the
  // earlier chunk first, as its listed first sample would.
  int chunk = first / size;
  if (first % size == 0 && chunk > 0) --chunk;
  for (; chunk * size <= last; ++chunk) {
    if (built_[static_cast<std::size_t>(chunk)] == 0) {
      BuildChunk(chunk);
      affected_.push_back(chunk);
    } else if (RewriteChunk(chunk, std::max(first, chunk * size), std::min(last, (chunk + 1) * size))) {
      affected_.push_back(chunk);
    }
  }
}

void TerrainCollidersGenerator::RefreshColliders(const std::vector<int>& affectedPointsIndices, bool listIsRun) {
  const int count = spline_.SplinePointsCount();
  // A smoothing pass lists one run of samples left to right: its chunks and their least and greatest
  // listed samples follow from the run's ends, in the order the list would name them.
  if (const std::size_t listed = affectedPointsIndices.size(); listed != 0) {
    const int* const indices = affectedPointsIndices.data();
    const int first = indices[0];
    if (first >= 0 && first < count && static_cast<std::size_t>(count - first) >= listed) {
      // No branch per index: most lists are runs, read to their end anyway.
      unsigned stray = 0;
      if (!listIsRun)
        for (std::size_t i = 1; i < listed; ++i)
          stray |= static_cast<unsigned>(indices[i]) ^ static_cast<unsigned>(first + static_cast<int>(i));
      if (stray == 0) {
        RefreshRun(first, first + static_cast<int>(listed) - 1);
        return;
      }
    }
  }
  std::vector<Candidate>& candidates = candidates_;
  candidates.clear();
  // A listed run of samples mostly stays in the chunk of the sample before: that one is tried first.
  std::size_t recent = 0;
  const auto note = [&candidates, &recent](int chunk, int index) {
    std::size_t at = recent;
    if (at >= candidates.size() || candidates[at].chunk != chunk) {
      at = 0;
      while (at < candidates.size() && candidates[at].chunk != chunk) ++at;
      if (at == candidates.size()) {
        candidates.push_back({chunk, index, index});
        recent = at;
        return;
      }
    }
    Candidate& candidate = candidates[at];
    candidate.first = std::min(candidate.first, index);
    candidate.last = std::max(candidate.last, index);
    recent = at;
  };
  // The samples strictly inside the recent chunk, (low, high): such a sample is noted in that chunk
  // alone, without the division, the boundary test or the search. Empty until a chunk is noted.
  // Its least and greatest listed samples are kept here meanwhile and written back before any other
  // chunk is noted.
  int low = 0;
  int high = 0;
  int runFirst = 0;
  int runLast = 0;
  for (int index : affectedPointsIndices) {
    if (index > low && index < high) {
      runFirst = std::min(runFirst, index);
      runLast = std::max(runLast, index);
      continue;
    }
    if (low < high) {
      candidates[recent].first = runFirst;
      candidates[recent].last = runLast;
    }
    if (index < 0 || index >= count) throw std::out_of_range("Terrain collider refresh index outside the ground");
    const int chunk = index / points_in_collider_;
    // The earlier chunk shares a boundary sample; the caller need not list the sample before it.
    if (index % points_in_collider_ == 0 && chunk > 0) note(chunk - 1, index);
    note(chunk, index);
    const Candidate& noted = candidates[recent];
    low = noted.chunk * points_in_collider_;
    high = std::min(low + points_in_collider_, count);
    runFirst = noted.first;
    runLast = noted.last;
  }
  if (low < high) {
    candidates[recent].first = runFirst;
    candidates[recent].last = runLast;
  }
  // Each chunk is a candidate once, so each is listed once.
  affected_.clear();
  for (const Candidate& candidate : candidates) {
    if (built_[static_cast<std::size_t>(candidate.chunk)] == 0) {
      BuildChunk(candidate.chunk);
      affected_.push_back(candidate.chunk);
    } else if (RewriteChunk(candidate.chunk, candidate.first, candidate.last)) {
      affected_.push_back(candidate.chunk);
    }
  }
}

const SplineColliderData& TerrainCollidersGenerator::GetColliderData(const engine::PolygonCollider2D& collider) const {
  for (std::size_t k = 0; k < colliders_.size(); ++k)
    if (colliders_[k].get() == &collider && built_[k] != 0) return data_[k];
  throw TerrainException("Collider is not a built terrain chunk");
}

}  // namespace quillmoor::terrain
