#pragma once
// The dotted preview: a trail of dots along the predicted arc (no wind). A stronger aim shows more
// dots, spaced more closely in flight time; the dots crawl forward one slot per second at speed 1,
// shrinking from maxDotScale near the start towards minDotScale and blending from the start colour
// to the end colour along the trail. The first dotsAtMinimumStrength dots are never switched by the
// preview; only its anchor shows or hides them.
//
// Template type "DottyTrajectory", fields as every preview plus "dots" (sprite renderers in path
// order), "minDotTimeInterval", "maxDotTimeInterval", "minVisualStrength", "maxVisualStrength",
// "minDotScale", "maxDotScale", "dotsSpeedMultiplier", "dotsAtMinimumStrength", "startColor",
// "endColor". Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/vehicles/aiming/aim_trajectory.h"
#include "engine/render/sprite_renderer.h"

namespace quillmoor::vehicles {

class DottyTrajectory final : public BaseAimTrajectory {
 public:
  static constexpr float HalfIndex = 0.5f;

  static void Describe(engine::ComponentType<DottyTrajectory>& type);

  DottyTrajectory() : BaseAimTrajectory(&StepFrame) {}

  void Initialize(const weapons::ITrajectoryPredictable* weapon, IAimSource* aimSource, bool isVisible) override;
  // The tutorial marks a wrong or right aim with other colours until the next Initialize.
  void SetDotColors(engine::Color start, engine::Color end) noexcept {
    current_start_color_ = start;
    current_end_color_ = end;
  }

  // How many dots an aim of that length shows.
  int VisibleDotCount(float aimLength) const;
  // Flight time between neighbouring dots for an aim of that length.
  float DotTimeInterval(float aimLength) const;

  const std::vector<std::shared_ptr<engine::SpriteRenderer>>& Dots() const noexcept { return dots_; }
  void SetDots(std::vector<std::shared_ptr<engine::SpriteRenderer>> dots) {
    dots_ = std::move(dots);
    dots_hidden_ = false;
  }
  float IndexOffset() const noexcept { return index_offset_; }
  void SetDotsSpeedMultiplier(float value) noexcept { dots_speed_multiplier_ = value; }
  void SetDotsAtMinimumStrength(std::int32_t value) noexcept { dots_at_minimum_strength_ = value; }
  void SetDotTimeIntervals(float atFullStrength, float atLowestStrength) noexcept {
    min_dot_time_interval_ = atFullStrength;
    max_dot_time_interval_ = atLowestStrength;
  }
  void SetVisualStrengths(float fewest, float all) noexcept {
    min_visual_strength_ = fewest;
    max_visual_strength_ = all;
  }
  void SetDotScales(float farAlong, float nearStart) noexcept {
    min_dot_scale_ = farAlong;
    max_dot_scale_ = nearStart;
  }
  void SetColors(engine::Color start, engine::Color end) noexcept {
    start_color_ = start;
    end_color_ = end;
  }
  engine::Color CurrentStartColor() const noexcept { return current_start_color_; }
  engine::Color CurrentEndColor() const noexcept { return current_end_color_; }

 protected:
  void UpdateTrajectory(float deltaTime) override;
  void HideCompletely() override;

 private:
  // 0 at the weakest visual strength, 1 at the strongest.
  float StrengthFraction(float aimLength) const;
  // Apart from the update's early return, which most previews take every frame.
  [[gnu::noinline]] void PlaceDots();
  // UpdateTrajectory, for the base's frame.
  static void StepFrame(BaseAimTrajectory& self, float deltaTime);

  // What a hidden preview's frame reads, first: beside the base's fields it reads too.
  float dots_speed_multiplier_ = 1.0f;
  float index_offset_ = -HalfIndex;
  // Every dot was made transparent by the last hide and none placed since.
  bool dots_hidden_ = false;
  std::vector<std::shared_ptr<engine::SpriteRenderer>> dots_;
  float min_dot_time_interval_ = 0.05f;
  float max_dot_time_interval_ = 0.08f;
  float min_visual_strength_ = 0.3f;
  float max_visual_strength_ = 1.0f;
  float min_dot_scale_ = 1.0f;
  float max_dot_scale_ = 2.0f;
  std::int32_t dots_at_minimum_strength_ = 3;
  engine::Color start_color_{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Color end_color_ = engine::Color::White();
  engine::Color current_start_color_{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Color current_end_color_ = engine::Color::White();
};

}  // namespace quillmoor::vehicles
