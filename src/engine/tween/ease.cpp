/*
 * Turns a linear time fraction into an eased one with closed formulas, and converts between easing
 * kinds and their names through one table. EvaluateEase settles both ends first and then picks a
 * formula; the bounce kinds mirror and scale one shared curve, and the elastic kinds share the
 * computation of their phase. There is no mutable state, so calls don't affect each other.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace quillmoor::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas that meet at height 1. As n is d squared, the bounds work out evenly: at t = 2 /
// d the second arc gives n * (0.5 / d)^2 + 0.75 = 0.25 + 0.75 = 1. Changing one constant alone
// breaks the joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The phase shift of an elastic wave of the given amplitude and period.
float ElasticShift(float& amplitude, float period) {
  // asin(1 / amplitude) has no answer below 1, so the amplitude is raised through the reference
  // and the caller's formula uses the raised value too. The shift is then a quarter period: 0.075
  // for a period of 0.3.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  // The shift at which amplitude * sin(shift * 2 pi / period) is 1, so that OutElastic begins at
  // -1 + 1 = 0.
  return period / kTwoPi * std::asin(1 / amplitude);
}

// The count must match the entries: one too large leaves a trailing pair of Unset and an empty
// name, which ParseEase would find for empty text.
constexpr std::array<std::pair<Ease, std::string_view>, 33> kNames{{
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Custom, "Custom"},
}};

}  // namespace

// Time outside 0 to 1 gives the nearer end. `s` matters to the Back and Elastic kinds only, and
// `period` to Elastic only.
float EvaluateEase(Ease ease, float t, float s, float period) {
  // Exact ends for every kind, whatever rounding the formulas have.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
    case Ease::Custom: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    // Shares OutQuad's formula, so it has to change together with kDefaultEase.
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // Maps the second half to -1 up to 0: t = 0.75 gives u = -0.5 and 0.5 * -0.125 + 1 = 0.9375.
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1;
      // u is negative and an even power loses the sign, so this subtracts where the cubic and
      // quintic forms add.
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      const float u = 2 * t - 2;
      return 1 - 0.5f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    // Near t = 0 this tends to 2^-10, about 0.001, not to 0; the early return supplies the exact
    // end.
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      const float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic: {
      float amplitude = s;
      const float p = period > 0 ? period : 0.3f;
      const float shift = ElasticShift(amplitude, p);
      const float u = t - 1;
      return -(amplitude * std::pow(2.0f, 10 * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      float amplitude = s;
      const float p = period > 0 ? period : 0.3f;
      const float shift = ElasticShift(amplitude, p);
      return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - shift) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      float amplitude = s;
      const float p = period > 0 ? period : 0.45f;
      const float shift = ElasticShift(amplitude, p);
      // Runs from -1 to 1, and both halves give 0.5 at u = 0 because of the shift.
      const float u = 2 * t - 1;
      if (u < 0) return -0.5f * amplitude * std::pow(2.0f, 10 * u) * std::sin((u - shift) * kTwoPi / p);
      return 0.5f * amplitude * std::pow(2.0f, -10 * u) * std::sin((u - shift) * kTwoPi / p) + 1;
    }
    // Below 0 while t < s / (s + 1), about 0.63 for the default overshoot.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Both halves must use the same k; each then gives 0.5 at the middle.
      const float k = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return 0.5f * u * u * ((k + 1) * u - k);
      }
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // t = 0.25 gives 0.5 * (1 - OutBounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  // Reached for a number without an enumerator, such as 35, which eases linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [value, name] : kNames)
    if (value == ease) return name;
  // The names are string literals, so a returned view stays valid; a number without an entry gives
  // an empty one.
  return {};
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace quillmoor::engine
