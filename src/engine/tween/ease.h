#pragma once
// Easing functions over normalized time: Evaluate maps t in [0, 1] to the eased fraction,
// 0 at t = 0 and 1 at t = 1 for every kind (Back and Elastic overshoot in between).

#include <functional>
#include <optional>
#include <string_view>

namespace quillmoor::engine {

// Numbered as content files store them; Unset means the default (OutQuad).
enum class Ease {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  // Evaluated by a caller-given function (an animation curve).
  Custom = 37,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back's overshoot and Elastic's amplitude; a period of 0 means 0.3 for Elastic.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

using EaseFunction = std::function<float(float)>;

// Custom (without a function) evaluates as Linear.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);

std::string_view EaseName(Ease ease);
// By exact name ("OutQuad"), as written in content files.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace quillmoor::engine
