#pragma once
// Lower/upper bound pairs used by battle and meta-game features. A range never draws a random value
// itself: callers pass the bounds to the engine's random range (whose integer form excludes the top).
//
// Header-only on purpose: the saved-state layer holds MinMaxInt values without linking the foundation.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "foundation/utils/comparable_extensions.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::foundation {

template <class T>
class MinMaxValue {
 public:
  MinMaxValue() = default;
  MinMaxValue(T minValue_, T maxValue_) : minValue(minValue_), maxValue(maxValue_) {}
  MinMaxValue(const MinMaxValue& other) = default;
  MinMaxValue& operator=(const MinMaxValue& other) = default;
  virtual ~MinMaxValue() = default;

  const T& MinValue() const noexcept { return minValue; }
  const T& MaxValue() const noexcept { return maxValue; }

  void ResetValues() {
    minValue = T{};
    maxValue = T{};
  }

  // Authored fields of settings assets and templates, under these exact names.
  T minValue{};
  T maxValue{};
};

template <class T>
class MinMaxComparableValue : public MinMaxValue<T> {
 public:
  MinMaxComparableValue() = default;
  // A reversed pair is logged and zeroed; the object stays usable.
  MinMaxComparableValue(T minValue_, T maxValue_) : MinMaxValue<T>(minValue_, maxValue_) {
    if (ComparableExtensions::IsGreater(minValue_, maxValue_)) {
      this->ResetValues();
      engine::LogError(engine::Format("Invalid range : ({0} ; {1})", minValue_, maxValue_));
    }
  }
  // Copies without a check.
  MinMaxComparableValue(const MinMaxComparableValue& other) = default;
  MinMaxComparableValue& operator=(const MinMaxComparableValue& other) = default;

  virtual std::string ToString() const { return engine::Format("({0} ; {1})", this->minValue, this->maxValue); }

  virtual bool ContainsInclusively(const T& value) const {
    return ComparableExtensions::IsGEqual(value, this->MinValue()) &&
           ComparableExtensions::IsLEqual(value, this->MaxValue());
  }

  virtual bool ContainsExclusively(const T& value) const {
    return ComparableExtensions::IsGreater(value, this->MinValue()) &&
           ComparableExtensions::IsLess(value, this->MaxValue());
  }

  // Touching ranges intersect.
  virtual bool IsIntersect(const MinMaxComparableValue& range) const {
    return ContainsInclusively(range.MinValue()) || ContainsInclusively(range.MaxValue()) ||
           range.ContainsInclusively(this->MinValue()) || range.ContainsInclusively(this->MaxValue());
  }
};

class MinMaxFloat : public MinMaxComparableValue<float> {
 public:
  using MinMaxComparableValue<float>::MinMaxComparableValue;
  MinMaxFloat() = default;
  MinMaxFloat(const MinMaxFloat& other) = default;
  MinMaxFloat& operator=(const MinMaxFloat& other) = default;

  float Length() const noexcept { return maxValue - minValue; }

  // A range only when min is absolutely less than max (a degenerate or reversed pair gives null).
  static std::shared_ptr<MinMaxFloat> Create(float min, float max) {
    if (!FloatExtensions::IsAbsolutelyLess(min, max)) return nullptr;
    return std::make_shared<MinMaxFloat>(min, max);
  }
  static bool TryCreate(float min, float max, std::shared_ptr<MinMaxFloat>& range) {
    range = Create(min, max);
    return range != nullptr;
  }
};

class MinMaxInt : public MinMaxComparableValue<int> {
 public:
  using MinMaxComparableValue<int>::MinMaxComparableValue;
  MinMaxInt() = default;
  MinMaxInt(const MinMaxInt& other) = default;
  MinMaxInt& operator=(const MinMaxInt& other) = default;

  // Wraps like 32-bit arithmetic for extreme bounds instead of overflowing.
  int Length() const noexcept {
    return static_cast<int>(static_cast<std::int64_t>(maxValue) - static_cast<std::int64_t>(minValue));
  }
};

class MinMaxVector2 : public MinMaxValue<engine::Vector2> {
 public:
  using MinMaxValue<engine::Vector2>::MinMaxValue;
  MinMaxVector2() = default;
  MinMaxVector2(const MinMaxVector2& other) = default;
  MinMaxVector2& operator=(const MinMaxVector2& other) = default;
};

class MinMaxVector3 : public MinMaxValue<engine::Vector3> {
 public:
  using MinMaxValue<engine::Vector3>::MinMaxValue;
  MinMaxVector3() = default;
  MinMaxVector3(const MinMaxVector3& other) = default;
  MinMaxVector3& operator=(const MinMaxVector3& other) = default;
};

// Numeric ranges read from authored JSON as {"minValue": …, "maxValue": …} (no reversal check on read).
inline auto QmJsonFields(const MinMaxFloat*) {
  return std::make_tuple(framework::JsonField("minValue", &MinMaxFloat::minValue),
                         framework::JsonField("maxValue", &MinMaxFloat::maxValue), framework::JsonFieldsEnd{});
}
inline auto QmJsonFields(const MinMaxInt*) {
  return std::make_tuple(framework::JsonField("minValue", &MinMaxInt::minValue),
                         framework::JsonField("maxValue", &MinMaxInt::maxValue), framework::JsonFieldsEnd{});
}

}  // namespace quillmoor::foundation
