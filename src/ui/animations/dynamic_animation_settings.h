#pragma once
// Settings assets of the reusable UI animations: a fly-in of an element (position, scale and
// colour, each with its own curves, delay and duration) and the short bounce of a counter.
//
// JSON forms (every key optional):
//   fly-in: {"positionSettings": {"curveX": […keys…], "curveY": […], "isUniform": true, "isLocal": true,
//            "start": [x, y, z], "target": [x, y, z], "delay": 0, "time": 0.5},
//            "scalingSettings": {…the same without "isLocal"…},
//            "colorSettings": {"curve": […], "startColor": [r, g, b, a], "targetColor": […], "delay": 0, "time": 0}}
//   bounce: {"bouncedDownScale": 0.9, "bouncedUpScale": 1.1, "timeToBounce": 0.1, "bounceDown": false,
//            "easingFunctionType": "OutQuad"}
// Delays and times are clamped to 0..100 seconds as the authoring tool limits them.

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "foundation/components/animation_curve.h"

namespace quillmoor::ui {

struct DynamicAnimationPositionSettings {
  foundation::AnimationCurve CurveX;
  foundation::AnimationCurve CurveY;
  bool IsUniform = false;
  bool IsLocal = false;
  engine::Vector3 Start;
  engine::Vector3 Target;
  float Delay = 0;
  float Time = 0;
};

struct DynamicAnimationScalingSettings {
  foundation::AnimationCurve CurveX;
  foundation::AnimationCurve CurveY;
  bool IsUniform = false;
  engine::Vector3 Start;
  engine::Vector3 Target;
  float Delay = 0;
  float Time = 0;
};

struct DynamicAnimationColorSettings {
  foundation::AnimationCurve Curve;
  engine::Color StartColor = engine::Color::White();
  engine::Color TargetColor = engine::Color::White();
  float Delay = 0;
  float Time = 0;
};

struct DynamicAnimationSettings {
  DynamicAnimationPositionSettings PositionSettings;
  DynamicAnimationScalingSettings ScalingSettings;
  DynamicAnimationColorSettings ColorSettings;
};

struct BounceAnimationSettings {
  float BouncedDownScale = 0.9f;
  float BouncedUpScale = 1.1f;
  float TimeToBounce = 0.1f;
  bool BounceDown = false;
  engine::Ease EasingFunctionType = engine::kDefaultEase;
};

// Each throws std::invalid_argument (or nlohmann's type error) for a malformed asset.
void from_json(const nlohmann::json& json, DynamicAnimationPositionSettings& settings);
void from_json(const nlohmann::json& json, DynamicAnimationScalingSettings& settings);
void from_json(const nlohmann::json& json, DynamicAnimationColorSettings& settings);
void from_json(const nlohmann::json& json, DynamicAnimationSettings& settings);
void from_json(const nlohmann::json& json, BounceAnimationSettings& settings);
void to_json(nlohmann::json& json, const BounceAnimationSettings& settings);

}  // namespace quillmoor::ui
