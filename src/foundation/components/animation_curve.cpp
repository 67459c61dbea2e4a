#include "foundation/components/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace quillmoor::foundation {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe{timeStart, valueStart, 0, slope}, Keyframe{timeEnd, valueEnd, slope, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Between the ends of a two-key curve (the usual weights) the second key is the one the search
  // finds: the time lies after the first key and before the last.
  auto next = keys_.size() == 2 ? keys_.begin() + 1
                                : std::upper_bound(keys_.begin(), keys_.end(), time,
                                                   [](float t, const Keyframe& key) { return t < key.time; });
  return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // An infinite tangent marks a step: hold the earlier key's value.
  if (!std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

engine::EaseFunction AnimationCurve::AsEase() const {
  auto curve = std::make_shared<const AnimationCurve>(*this);
  const float length = keys_.empty() ? 0.0f : keys_.back().time;
  return [curve, length](float t) { return curve->Evaluate(t * length); };
}

void to_json(nlohmann::json& json, const AnimationCurve& curve) {
  json = nlohmann::json::array();
  for (const auto& key : curve.Keys())
    json.push_back(
        {{"time", key.time}, {"value", key.value}, {"inTangent", key.in_tangent}, {"outTangent", key.out_tangent}});
}

namespace {

float ReadNumber(const nlohmann::json& key, const char* name, bool required, std::size_t index) {
  const auto found = key.find(name);
  if (found == key.end()) {
    if (required) throw std::invalid_argument("curve key " + std::to_string(index) + ": '" + name + "' is missing");
    return 0;
  }
  if (!found->is_number())
    throw std::invalid_argument("curve key " + std::to_string(index) + ": '" + name + "' is not a number");
  return found->get<float>();
}

}  // namespace

void from_json(const nlohmann::json& json, AnimationCurve& curve) {
  if (json.is_null()) {
    curve = AnimationCurve();
    return;
  }
  if (!json.is_array()) throw std::invalid_argument("a curve is an array of keys");
  std::vector<Keyframe> keys;
  keys.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto& key = json[i];
    if (!key.is_object()) throw std::invalid_argument("curve key " + std::to_string(i) + " is not an object");
    keys.push_back(Keyframe{ReadNumber(key, "time", true, i), ReadNumber(key, "value", true, i),
                            ReadNumber(key, "inTangent", false, i), ReadNumber(key, "outTangent", false, i)});
  }
  curve = AnimationCurve(std::move(keys));
}

}  // namespace quillmoor::foundation
