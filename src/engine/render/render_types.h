#pragma once
// Value types shared by the renderers and the particle systems, with their file forms.
//
// File forms:
// - Color: [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
// - MinMax: a number (constant) or [min, max] (a random value between, both ends possible).
// - Gradient: [{"time": 0, "color": …}, …]; keys are kept sorted by time.
// - Vector4: [x, y, z, w].

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace quillmoor::engine {

void to_json(nlohmann::json& json, const Color& color);
void from_json(const nlohmann::json& json, Color& color);
void to_json(nlohmann::json& json, const Vector4& value);
void from_json(const nlohmann::json& json, Vector4& value);

// Linear interpolation per channel; t is not clamped.
constexpr Color Lerp(Color a, Color b, float t) noexcept {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color operator*(Color a, Color b) noexcept { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A value that is either a constant (min == max) or random between two constants.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;

  constexpr MinMax() noexcept = default;
  constexpr MinMax(float constant) noexcept : min(constant), max(constant) {}
  constexpr MinMax(float min_, float max_) noexcept : min(min_), max(max_) {}
  constexpr bool IsConstant() const noexcept { return min == max; }
  // `t` in [0, 1] picks the value between the bounds.
  constexpr float Evaluate(float t) const noexcept { return min + (max - min) * t; }
  constexpr bool operator==(const MinMax&) const noexcept = default;
};
void to_json(nlohmann::json& json, const MinMax& value);
void from_json(const nlohmann::json& json, MinMax& value);

struct GradientKey {
  float time = 0.0f;
  Color color = Color::White();
  bool operator==(const GradientKey&) const = default;
};

// Colour over a 0..1 range, linear between keys; constant before the first key and after the
// last. No keys: white.
class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(std::vector<GradientKey> keys) { SetKeys(std::move(keys)); }

  void SetKeys(std::vector<GradientKey> keys);
  const std::vector<GradientKey>& GetKeys() const noexcept { return keys_; }
  Color Evaluate(float time) const noexcept;
  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientKey> keys_;
};
void to_json(nlohmann::json& json, const Gradient& gradient);
void from_json(const nlohmann::json& json, Gradient& gradient);

}  // namespace quillmoor::engine
