/*
 * Fills the UI animation settings from JSON through the from_json overloads that nlohmann finds by
 * argument type. The small helpers read one kind of value each and turn an absent key into a
 * neutral default, so an asset needs to list only what differs. The asset-level overload hands its
 * sections to the overloads for position, scaling and colour. A malformed shape throws
 * std::invalid_argument, while a value of the wrong JSON type throws nlohmann's own exception.
 */
#include "ui/animations/dynamic_animation_settings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillmoor::ui {
namespace {

constexpr float kMaxSeconds = 100.0f;

float Seconds(const nlohmann::json& json, const char* key) {
  if (!json.contains(key)) return 0.0f;
  const float value = json.at(key).get<float>();
  // Out-of-range times are pulled in silently, not rejected: -2 becomes 0 and 250 becomes 100.
  return std::clamp(value, 0.0f, kMaxSeconds);
}

engine::Vector3 Vector(const nlohmann::json& json, const char* key) {
  if (!json.contains(key)) return {};
  const auto& value = json.at(key);
  // The size is checked before indexing because operator[] on a const JSON array does no bounds
  // check. Two numbers are enough: [3, 4] gives (3, 4, 0).
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    throw std::invalid_argument(std::string("'") + key + "' must be [x, y] or [x, y, z]");
  return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.0f};
}

engine::Color ColorValue(const nlohmann::json& json, const char* key) {
  // An absent colour is opaque white; a three-number one also gets alpha 1, so [1, 0.5, 0] reads
  // as (1, 0.5, 0, 1). Components are not clamped.
  if (!json.contains(key)) return engine::Color::White();
  const auto& value = json.at(key);
  if (!value.is_array() || value.size() < 3 || value.size() > 4)
    throw std::invalid_argument(std::string("'") + key + "' must be [r, g, b] or [r, g, b, a]");
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
          value.size() == 4 ? value[3].get<float>() : 1.0f};
}

foundation::AnimationCurve Curve(const nlohmann::json& json, const char* key) {
  return json.contains(key) ? json.at(key).get<foundation::AnimationCurve>() : foundation::AnimationCurve{};
}

}  // namespace

void from_json(const nlohmann::json& json, DynamicAnimationPositionSettings& settings) {
  settings.CurveX = Curve(json, "curveX");
  settings.CurveY = Curve(json, "curveY");
  // The fallback covers only an absent key; a present null or non-boolean throws.
  settings.IsUniform = json.value("isUniform", false);
  settings.IsLocal = json.value("isLocal", false);
  settings.Start = Vector(json, "start");
  settings.Target = Vector(json, "target");
  settings.Delay = Seconds(json, "delay");
  settings.Time = Seconds(json, "time");
}

void from_json(const nlohmann::json& json, DynamicAnimationScalingSettings& settings) {
  settings.CurveX = Curve(json, "curveX");
  settings.CurveY = Curve(json, "curveY");
  settings.IsUniform = json.value("isUniform", false);
  settings.Start = Vector(json, "start");
  settings.Target = Vector(json, "target");
  settings.Delay = Seconds(json, "delay");
  settings.Time = Seconds(json, "time");
}

void from_json(const nlohmann::json& json, DynamicAnimationColorSettings& settings) {
  settings.Curve = Curve(json, "curve");
  settings.StartColor = ColorValue(json, "startColor");
  settings.TargetColor = ColorValue(json, "targetColor");
  settings.Delay = Seconds(json, "delay");
  settings.Time = Seconds(json, "time");
}

void from_json(const nlohmann::json& json, DynamicAnimationSettings& settings) {
  if (!json.is_object()) throw std::invalid_argument("a dynamic animation asset must be an object");
  // Resetting first keeps a reused object from carrying over sections that this asset leaves out.
  settings = {};
  // The assignment converts the sub-object implicitly, which runs the matching from_json above.
  if (json.contains("positionSettings")) settings.PositionSettings = json.at("positionSettings");
  if (json.contains("scalingSettings")) settings.ScalingSettings = json.at("scalingSettings");
  if (json.contains("colorSettings")) settings.ColorSettings = json.at("colorSettings");
}

void from_json(const nlohmann::json& json, BounceAnimationSettings& settings) {
  if (!json.is_object()) throw std::invalid_argument("a bounce animation asset must be an object");
  // The reset must precede the reads below, since they use the current field values as fallbacks;
  // after it those are the struct's defaults.
  settings = {};
  settings.BouncedDownScale = json.value("bouncedDownScale", settings.BouncedDownScale);
  settings.BouncedUpScale = json.value("bouncedUpScale", settings.BouncedUpScale);
  // Negative times become 0, but no upper limit applies here, unlike in Seconds.
  settings.TimeToBounce = std::max(json.value("timeToBounce", settings.TimeToBounce), 0.0f);
  settings.BounceDown = json.value("bounceDown", settings.BounceDown);
  if (json.contains("easingFunctionType")) {
    const auto& ease = json.at("easingFunctionType");
    // An ease may be given by name or by its enum number; an unknown name throws.
    if (ease.is_string()) {
      auto parsed = engine::ParseEase(ease.get<std::string>());
      if (!parsed) throw std::invalid_argument("unknown ease '" + ease.get<std::string>() + "'");
      settings.EasingFunctionType = *parsed;
    } else {
      settings.EasingFunctionType = static_cast<engine::Ease>(ease.get<int>());
    }
  }
}

// The ease is written by name, so reading it back takes the string branch and does not depend on
// the enum's numbering.
void to_json(nlohmann::json& json, const BounceAnimationSettings& settings) {
  json = {{"bouncedDownScale", settings.BouncedDownScale},
          {"bouncedUpScale", settings.BouncedUpScale},
          {"timeToBounce", settings.TimeToBounce},
          {"bounceDown", settings.BounceDown},
          {"easingFunctionType", std::string(engine::EaseName(settings.EasingFunctionType))}};
}

}  // namespace quillmoor::ui
