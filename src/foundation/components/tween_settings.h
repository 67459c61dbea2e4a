#pragma once
// A tween settings asset: a delay, a duration and an easing (a library ease kind, or an
// authored curve when the kind is Ease::Custom). Callers pass Duration() to the tween they make
// and apply Parameters() to it with Tween::SetAs.
//
// JSON form (content/tweens/<name>.json, or inline as a component field):
//   {"delay": 0.1, "duration": 0.35, "ease": "OutBack", "curve": [ …keys… ]}
// "ease" is an ease name or its number; every key is optional (delay 0, duration 0, the
// library's default ease, no curve). Unknown keys are ignored.

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "foundation/components/animation_curve.h"

namespace quillmoor::foundation {

class TweenSettings {
 public:
  TweenSettings() = default;
  TweenSettings(float delay, float duration, engine::Ease ease, AnimationCurve curve = {})
      : delay_(delay), duration_(duration), ease_(ease), curve_(std::move(curve)) {}

  float Delay() const noexcept { return delay_; }
  float Duration() const noexcept { return duration_; }
  engine::Ease GetEase() const noexcept { return ease_; }
  const AnimationCurve& Curve() const noexcept { return curve_; }

  // A new parameter set: the delay, and the curve when the ease is Ease::Custom, else the ease
  // with the library's default overshoot and period.
  engine::TweenParams Parameters() const;

  // Throws std::invalid_argument for a malformed asset.
  static TweenSettings FromJson(const nlohmann::json& json);
  // Throws std::runtime_error (file unreadable, not JSON) or std::invalid_argument, naming the file.
  static TweenSettings LoadFromFile(const std::filesystem::path& file);
  // content/tweens/<name>.json under the content root; throws as LoadFromFile, and
  // engine::SceneFileError for a name that is not a plain content name.
  static TweenSettings Load(std::string_view name);

  friend bool operator==(const TweenSettings&, const TweenSettings&) = default;

 private:
  float delay_ = 0;
  float duration_ = 0;
  engine::Ease ease_ = engine::kDefaultEase;
  AnimationCurve curve_;
};

void to_json(nlohmann::json& json, const TweenSettings& settings);
void from_json(const nlohmann::json& json, TweenSettings& settings);

}  // namespace quillmoor::foundation
