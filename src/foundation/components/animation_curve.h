#pragma once
// An authored curve: keys of (time, value, in tangent, out tangent) joined by cubic Hermite
// segments, held flat before the first key and after the last. Used as an easing by tweens.
//
// JSON form (settings assets and component fields): an array of keys,
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, {"time": 1, "value": 1}]
// where the tangents are optional (0). Keys are kept sorted by time.

#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tween/ease.h"

namespace quillmoor::foundation {

struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  const std::vector<Keyframe>& Keys() const noexcept { return keys_; }
  bool Empty() const noexcept { return keys_.empty(); }
  // 0 for an empty curve; a single key's value everywhere.
  float Evaluate(float time) const;
  // The value at `time` on the segment from key `a` to key `b` (a before b): what Evaluate gives once
  // it has found the segment.
  static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);
  // Evaluate of each time in turn, written over it, bit for bit: a two-key curve (the smoothing
  // weights, a run of samples every frame) sets its segment up once for the whole run and takes its
  // times four at a time, then one by one past the last four.
  void EvaluateInPlace(std::span<float> times) const;

  // Easing over the curve: normalized tween time t is read at t × the last key's time.
  engine::EaseFunction AsEase() const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

void to_json(nlohmann::json& json, const AnimationCurve& curve);
// Throws std::invalid_argument for a malformed key.
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace quillmoor::foundation
