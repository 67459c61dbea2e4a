#include "battle/vehicles/aiming/dotty_trajectory.h"

#include <xmmintrin.h>

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/same_bits.h"
#include "engine/render/render_types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {
namespace {

// The ranges the dots are authored in: seconds between dots, and a dot's scale. The bound is the
// float 0.2, so that an authored 0.2 (read into a float) lies inside.
constexpr engine::ValueRange kDotInterval = engine::Between(0, 0.2f);
constexpr engine::ValueRange kDotScale = engine::Between(0, 5);

}  // namespace

void DottyTrajectory::Describe(engine::ComponentType<DottyTrajectory>& type) {
  DescribeTrajectory(type);
  type.Field("dots", &DottyTrajectory::dots_)
      .Field("minDotTimeInterval", &DottyTrajectory::min_dot_time_interval_, kDotInterval)
      .Field("maxDotTimeInterval", &DottyTrajectory::max_dot_time_interval_, kDotInterval)
      .Field("minVisualStrength", &DottyTrajectory::min_visual_strength_, engine::kUnitInterval)
      .Field("maxVisualStrength", &DottyTrajectory::max_visual_strength_, engine::kUnitInterval)
      .Field("minDotScale", &DottyTrajectory::min_dot_scale_, kDotScale)
      .Field("maxDotScale", &DottyTrajectory::max_dot_scale_, kDotScale)
      .Field("dotsSpeedMultiplier", &DottyTrajectory::dots_speed_multiplier_, engine::kNonNegative)
      .Field("dotsAtMinimumStrength", &DottyTrajectory::dots_at_minimum_strength_, engine::kNonNegative)
      .Field("startColor", &DottyTrajectory::start_color_)
      .Field("endColor", &DottyTrajectory::end_color_);
}

void DottyTrajectory::Initialize(const weapons::ITrajectoryPredictable* weapon, IAimSource* aimSource, bool isVisible) {
  current_start_color_ = start_color_;
  current_end_color_ = end_color_;
  BaseAimTrajectory::Initialize(weapon, aimSource, isVisible);
}

float DottyTrajectory::StrengthFraction(float aimLength) const {
  const float range = max_visual_strength_ - min_visual_strength_;
  // An authored empty range would divide by zero: every aim at or above it shows everything.
  if (range <= 0.0f) return aimLength >= max_visual_strength_ ? 1.0f : 0.0f;
  const float strength = std::clamp(aimLength, min_visual_strength_, max_visual_strength_);
  return (strength - min_visual_strength_) / range;
}

int DottyTrajectory::VisibleDotCount(float aimLength) const {
  const float t = StrengthFraction(aimLength);
  const int total = static_cast<int>(dots_.size());
  return engine::RoundToInt(t * static_cast<float>(total - dots_at_minimum_strength_) +
                            static_cast<float>(dots_at_minimum_strength_));
}

float DottyTrajectory::DotTimeInterval(float aimLength) const {
  const float t = StrengthFraction(aimLength);
  return max_dot_time_interval_ - t * (max_dot_time_interval_ - min_dot_time_interval_);
}

void DottyTrajectory::UpdateTrajectory(float deltaTime) {
  index_offset_ += dots_speed_multiplier_ * deltaTime;
  if (index_offset_ >= HalfIndex) index_offset_ = -HalfIndex;
  // The side's other previews wait hidden all turn: their dots stay as the hide left them
  // (transparent) until the preview shows, and the crawl goes on. Placed now, they would come out
  // transparent all the same.
  if (dots_hidden_ && IsHiddenByAnchorKept()) return;
  dots_hidden_ = false;
  PlaceDots();
}

void DottyTrajectory::StepFrame(BaseAimTrajectory& self, float deltaTime) {
  static_cast<DottyTrajectory&>(self).DottyTrajectory::UpdateTrajectory(deltaTime);
}

void DottyTrajectory::PlaceDots() {
  IAimSource* source = AimSource();
  const engine::Vector2 aim = source->AimVector();
  const float aimLength = aim.Magnitude();
  const int count = VisibleDotCount(aimLength);
  const float interval = DotTimeInterval(aimLength);
  const engine::Vector3 start = source->AimStartPoint();
  const weapons::ITrajectoryPredictable* weapon = SelectedWeapon();
  // Resolved once for all the dots (a weapon template would look its motion up again per dot).
  const weapons::ITrajectoryPredictable* predictor = weapon != nullptr ? weapon->Predictor() : nullptr;
  // The dots share a parent: its world-to-local mapping is taken once a frame, not once a dot, as
  // four lanes of its origin and axes.
  const engine::Transform* parent = nullptr;
  __m128 origin = _mm_setzero_ps(), axisX = origin, axisY = origin, axisZ = origin;
  // WithAnchorZ keeps a point's own depth or gives every point the anchor's: two probes before the
  // first dot placed tell which (and the depth) for all the dots.
  bool depthKnown = false, anchorDepth = false;
  float depth = 0.0f;
  // The settings, once for all the dots: the dots' stores could reach these fields for the
  // compiler, which then read them again, and took the colours' and scales' spans again, per dot.
  const float offset = index_offset_;
  const int fixedDots = dots_at_minimum_strength_;
  const float largest = max_dot_scale_;
  const float scaleSpan = max_dot_scale_ - min_dot_scale_;
  // A dot's scale and colour fractions, divided in one go.
  const __m128 slots = _mm_setr_ps(static_cast<float>(count + 1), static_cast<float>(count), 1.0f, 1.0f);
  // engine::Lerp's terms, its differences taken once, a channel a lane; the alpha multiplies the
  // fourth lane, and a one the others, which leaves their bits as they are.
  const engine::Color from = current_start_color_;
  const __m128 fromLanes = _mm_setr_ps(from.r, from.g, from.b, from.a);
  const __m128 spanLanes = _mm_setr_ps(current_end_color_.r - from.r, current_end_color_.g - from.g,
                                       current_end_color_.b - from.b, current_end_color_.a - from.a);
  const __m128 alphaLane = _mm_setr_ps(1.0f, 1.0f, 1.0f, AlphaMultiplier());

  // The dots' changes mark the chain above them once. A dot's activity change runs its life-cycle
  // calls, so the changes before it are marked first.
  engine::Transform::SiblingChanges changes;
  // Nothing the dots run changes the list or a dot's object.
  const std::shared_ptr<engine::SpriteRenderer>* const dots = dots_.data();
  const int total = static_cast<int>(dots_.size());
  const int shown = std::clamp(count, 0, total);
  // A run of dots takes its points in one call and is placed after it: a call inside the placing
  // would send every value the placing keeps in a vector register to the stack and back.
  constexpr int kRun = 16;
  int runDots[kRun];
  float runTimes[kRun];
  union Points {
    Points() {}  // left unset: a run reads only the points it was given
    engine::Vector3 at[kRun];
  } points;
  for (int first = 0; first < shown; first += kRun) {
    const int last = std::min(shown, first + kRun);
    int placing = 0;
    for (int i = first; i < last; ++i) {
      if (dots[i] == nullptr) continue;
      runDots[placing] = i;
      runTimes[placing] = interval * (static_cast<float>(i) + HalfIndex + offset);
      ++placing;
    }
    if (placing == 0) continue;
    if (weapon != nullptr && predictor != nullptr)
      predictor->PredictTrajectoryAtTimes({runTimes, static_cast<std::size_t>(placing)}, aim, engine::Vector2::Zero(),
                                          points.at);
    if (!depthKnown) {
      depth = WithAnchorZ(engine::Vector3::Zero()).z;
      anchorDepth = engine::SameBits(WithAnchorZ({0.0f, 0.0f, 1.0f}).z, depth);
      depthKnown = true;
    }
    for (int k = 0; k < placing; ++k) {
      const int i = runDots[k];
      engine::SpriteRenderer* const dot = dots[i].get();
      engine::GameObject* owner = dot->TryGetGameObject();
      engine::GameObject& object = owner != nullptr ? *owner : dot->GetGameObject();
      if (i >= fixedDots && !object.IsActiveSelf()) [[unlikely]] {
        changes.Flush();
        object.SetActive(true);
      }
      engine::Vector3 position = start;
      if (weapon != nullptr) position += predictor != nullptr ? points.at[k] : engine::Vector3{};
      const float z = anchorDepth ? depth : position.z;
      // The dot's own copy of its object's transform: read beside its owner, so it need not wait on
      // the object's line.
      engine::Transform& transform = dot->GetTransform();
      engine::Vector3 local;
      if (const engine::Transform* own = transform.GetParent()) {
        if (own != parent) [[unlikely]] {
          parent = own;
          const engine::Vector3 o = own->InverseTransformPoint(engine::Vector3::Zero());
          const engine::Vector3 x = own->InverseTransformVector({1.0f, 0.0f, 0.0f});
          const engine::Vector3 y = own->InverseTransformVector({0.0f, 1.0f, 0.0f});
          const engine::Vector3 w = own->InverseTransformVector({0.0f, 0.0f, 1.0f});
          origin = _mm_setr_ps(o.x, o.y, o.z, 0.0f);
          axisX = _mm_setr_ps(x.x, x.y, x.z, 0.0f);
          axisY = _mm_setr_ps(y.x, y.y, y.z, 0.0f);
          axisZ = _mm_setr_ps(w.x, w.y, w.z, 0.0f);
        }
        // origin + axisX * x + axisY * y + axisZ * z, each lane in that order.
        __m128 sum = _mm_add_ps(origin, _mm_mul_ps(axisX, _mm_set1_ps(position.x)));
        sum = _mm_add_ps(sum, _mm_mul_ps(axisY, _mm_set1_ps(position.y)));
        sum = _mm_add_ps(sum, _mm_mul_ps(axisZ, _mm_set1_ps(z)));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, sum);
        local = {lanes[0], lanes[1], lanes[2]};
      } else {
        local = {position.x, position.y, z};
      }
      // Clamp01 of both fractions: max(0, v) keeps v unless v < 0 and min(1, v) keeps v unless
      // 1 < v, as std::clamp does (a NaN and a negative zero stay).
      const float b = static_cast<float>(i) + HalfIndex + offset;
      const __m128 fractions =
          _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_div_ps(_mm_set1_ps(b), slots)));
      const float scale = largest - scaleSpan * _mm_cvtss_f32(fractions);
      // Placed and scaled as one change of the dot.
      changes.SetLocalPositionAndScale(transform, local, {scale, scale, transform.GetLocalScale().z});
      const __m128 t = _mm_shuffle_ps(fractions, fractions, _MM_SHUFFLE(1, 1, 1, 1));
      alignas(16) engine::Color color;
      _mm_store_ps(&color.r, _mm_mul_ps(_mm_add_ps(fromLanes, _mm_mul_ps(spanLanes, t)), alphaLane));
      dot->SetColor(color);
    }
  }
  for (int i = shown; i < total; ++i) {
    engine::SpriteRenderer* const dot = dots[i].get();
    if (dot == nullptr) continue;
    engine::GameObject* owner = dot->TryGetGameObject();
    engine::GameObject& object = owner != nullptr ? *owner : dot->GetGameObject();
    if (i >= fixedDots && object.IsActiveSelf()) {
      changes.Flush();
      object.SetActive(false);
    }
  }
}

void DottyTrajectory::HideCompletely() {
  for (const auto& dot : dots_) {
    if (!dot) continue;
    engine::Color color = dot->GetColor();
    color.a = AlphaMultiplier();
    dot->SetColor(color);
  }
  dots_hidden_ = AlphaMultiplier() == 0.0f;
}

}  // namespace quillmoor::vehicles
