#include "foundation/components/animation_curve.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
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

namespace {

// The four Hermite basis weights at the segment's fraction `s`, for a float or, lane by lane with the
// same operations, for a vector of floats.
template <class T>
struct HermiteBasis {
  T h00, h10, h01, h11;
};
template <class T>
HermiteBasis<T> BasisAt(T s) {
  const T s2 = s * s;
  const T s3 = s2 * s;
  return {2 * s3 - 3 * s2 + 1, s3 - 2 * s2 + s, -2 * s3 + 3 * s2, s3 - s2};
}

// The cubic Hermite value of a segment whose span is `span` and whose tangents are finite.
template <class T>
T HermiteSum(const Keyframe& a, const Keyframe& b, float span, T time) {
  const auto [h00, h10, h01, h11] = BasisAt<T>((time - a.time) / span);
  return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

// HermiteSum of the straight line from (0, a.value) to (1, 1) with unit tangents, as Linear(0, 0, 1, 1)
// makes it, without its exact steps: the time less +0, the division by the unit span and the products
// by the unit span, tangents and end value give back what they are given, bit for bit.
template <class T>
T UnitHermiteSum(const Keyframe& a, T s) {
  const auto [h00, h10, h01, h11] = BasisAt<T>(s);
  return h00 * a.value + h10 + h01 + h11;
}

// Whether HermiteSum(a, b, span, time) is UnitHermiteSum(a, time): a at time +0 with out tangent 1, b
// at time 1 with value 1 and in tangent 1.
inline bool IsUnitLine(const Keyframe& a, const Keyframe& b) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  return bits(a.time) == 0 && bits(a.out_tangent) == bits(1.0f) && bits(b.time) == bits(1.0f) &&
         bits(b.value) == bits(1.0f) && bits(b.in_tangent) == bits(1.0f);
}

// An infinite tangent marks a step: the segment holds the earlier key's value.
inline bool IsStep(const Keyframe& a, const Keyframe& b) {
  return !std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent);
}

// Evaluate on a curve of the two keys a and b whose segment is a Hermite one.
inline float EvaluateTwoKeys(const Keyframe& a, const Keyframe& b, float span, float time) {
  if (std::isnan(time) || time <= a.time) return a.value;
  if (time >= b.time) return b.value;
  return HermiteSum(a, b, span, time);
}

#if defined(__GNUC__)
// Four floats in one register: every operation is the float one in each lane, so the bits match.
using Floats4 = float __attribute__((vector_size(16)));

// EvaluateTwoKeys for four times in `times`. Every lane's sum is worked out, then the ends chosen.
template <bool Unit>
inline void EvaluateTwoKeys4(const Keyframe& a, const Keyframe& b, float span, float* times) {
  Floats4 time;
  std::memcpy(&time, times, sizeof time);
  Floats4 sum;
  if constexpr (Unit) {
    sum = UnitHermiteSum(a, time);
  } else {
    sum = HermiteSum(a, b, span, time);
  }
  const Floats4 first = {a.value, a.value, a.value, a.value};
  const Floats4 last = {b.value, b.value, b.value, b.value};
  const Floats4 value = (time != time) | (time <= a.time) ? first : time >= b.time ? last : sum;
  std::memcpy(times, &value, sizeof value);
}
#endif

}  // namespace

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  if (IsStep(a, b)) return a.value;
  return HermiteSum(a, b, span, time);
}

void AnimationCurve::EvaluateInPlace(std::span<float> times) const {
  if (keys_.size() != 2) {
    for (float& time : times) time = Evaluate(time);
    return;
  }
  // Copied: a store through `times` could be a key's for the compiler, which would read the keys again.
  const Keyframe a = keys_[0];
  const Keyframe b = keys_[1];
  const float span = b.time - a.time;
  // The segment's own tests, made once.
  if (span <= 0 || IsStep(a, b)) {
    const float held = span <= 0 ? b.value : a.value;
    for (float& time : times) time = std::isnan(time) || time <= a.time ? a.value : time >= b.time ? b.value : held;
    return;
  }
  std::size_t i = 0;
#if defined(__GNUC__)
  if (IsUnitLine(a, b)) {
    for (; i + 4 <= times.size(); i += 4) EvaluateTwoKeys4<true>(a, b, span, &times[i]);
  } else {
    for (; i + 4 <= times.size(); i += 4) EvaluateTwoKeys4<false>(a, b, span, &times[i]);
  }
#endif
  for (; i < times.size(); ++i) times[i] = EvaluateTwoKeys(a, b, span, times[i]);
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
