#include "battle/vehicles/aiming/dotty_trajectory.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/same_bits.h"
#include "engine/render/render_types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {
namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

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
  // The dots share a parent: its world-to-local mapping is taken once a frame, not once a dot.
  const engine::Transform* parent = nullptr;
  engine::Vector3 origin, axisX, axisY, axisZ;
  // WithAnchorZ keeps a point's own depth or gives every point the anchor's: two probes at the
  // first dot placed tell which (and the depth) for all the dots.
  bool depthKnown = false, anchorDepth = false;
  float depth = 0.0f;
  // The settings, once for all the dots: the dots' stores could reach these fields for the
  // compiler, which then read them again, and took the colours' and scales' spans again, per dot.
  const float offset = index_offset_;
  const int fixedDots = dots_at_minimum_strength_;
  const float largest = max_dot_scale_;
  const float scaleSpan = max_dot_scale_ - min_dot_scale_;
  const float scaleSlots = static_cast<float>(count + 1);
  const float colorSlots = static_cast<float>(count);
  const float alpha = AlphaMultiplier();
  // engine::Lerp's terms, its differences taken once.
  const engine::Color from = current_start_color_;
  const engine::Color span{current_end_color_.r - from.r, current_end_color_.g - from.g, current_end_color_.b - from.b,
                           current_end_color_.a - from.a};

  // The dots' changes mark the chain above them once. A dot's activity change runs its life-cycle
  // calls, so the changes before it are marked first.
  engine::Transform::SiblingChanges changes;
  // Nothing the dots run changes the list or a dot's object.
  const std::shared_ptr<engine::SpriteRenderer>* const dots = dots_.data();
  const int total = static_cast<int>(dots_.size());
  for (int i = 0; i < total; ++i) {
    engine::SpriteRenderer* const dot = dots[i].get();
    if (dot == nullptr) continue;
    engine::GameObject* owner = dot->TryGetGameObject();
    engine::GameObject& object = owner != nullptr ? *owner : dot->GetGameObject();
    if (i >= count) {
      if (i >= fixedDots && object.IsActiveSelf()) {
        changes.Flush();
        object.SetActive(false);
      }
      continue;
    }
    if (i >= fixedDots && !object.IsActiveSelf()) {
      changes.Flush();
      object.SetActive(true);
    }
    const float b = static_cast<float>(i) + HalfIndex + offset;
    engine::Vector3 position = start;
    if (weapon != nullptr)
      position += predictor != nullptr ? predictor->PredictTrajectoryAtTime(interval * b, aim, engine::Vector2::Zero())
                                       : engine::Vector3{};
    engine::Transform& transform = object.GetTransform();
    if (!depthKnown) {
      depth = WithAnchorZ(engine::Vector3::Zero()).z;
      anchorDepth = engine::SameBits(WithAnchorZ({0.0f, 0.0f, 1.0f}).z, depth);
      depthKnown = true;
    }
    const engine::Vector3 placed{position.x, position.y, anchorDepth ? depth : position.z};
    engine::Vector3 local;
    if (const engine::Transform* own = transform.GetParent()) {
      if (own != parent) {
        parent = own;
        origin = own->InverseTransformPoint(engine::Vector3::Zero());
        axisX = own->InverseTransformVector({1.0f, 0.0f, 0.0f});
        axisY = own->InverseTransformVector({0.0f, 1.0f, 0.0f});
        axisZ = own->InverseTransformVector({0.0f, 0.0f, 1.0f});
      }
      local = origin + axisX * placed.x + axisY * placed.y + axisZ * placed.z;
    } else {
      local = placed;
    }
    const float scale = largest - scaleSpan * Clamp01(b / scaleSlots);
    // Placed and scaled as one change of the dot.
    changes.SetLocalPositionAndScale(transform, local, {scale, scale, transform.GetLocalScale().z});
    const float t = Clamp01(b / colorSlots);
    dot->SetColor({from.r + span.r * t, from.g + span.g * t, from.b + span.b * t, (from.a + span.a * t) * alpha});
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
