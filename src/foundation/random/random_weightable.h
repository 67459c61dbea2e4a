#pragma once
// Items that can be picked at random by weight.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/format.h"

namespace quillmoor::foundation {

class RandomWeightable {
 public:
  RandomWeightable() = default;
  explicit RandomWeightable(float weight) { SetWeight(weight); }
  virtual ~RandomWeightable() = default;
  RandomWeightable(const RandomWeightable&) = default;
  RandomWeightable& operator=(const RandomWeightable&) = default;
  RandomWeightable(RandomWeightable&&) = default;
  RandomWeightable& operator=(RandomWeightable&&) = default;

  float Weight() const noexcept { return weight; }
  // A negative weight is stored as 0, so a running sum never decreases.
  void SetWeight(float value) noexcept { weight = std::max(value, 0.0f); }

 protected:
  float weight = 0.0f;
};

template <class T>
class Weightable : public RandomWeightable {
 public:
  Weightable() = default;
  Weightable(T value_, float weight_) : RandomWeightable(weight_), value(std::move(value_)) {}

  const T& Value() const noexcept { return value; }
  void SetValue(T newValue) { value = std::move(newValue); }

  std::string ToString() const { return engine::Format("{0}({1})", value, weight); }

 protected:
  T value{};
};

}  // namespace quillmoor::foundation
