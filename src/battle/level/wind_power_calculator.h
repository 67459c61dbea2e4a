#pragma once
// The battle's wind as a force along X. Battles without wind blow nothing.

#include "engine/core/math.h"

namespace quillmoor::level {

class WindPowerCalculator {
 public:
  void SetWind(bool hasWind, float value) noexcept {
    hasWind_ = hasWind;
    value_ = value;
  }
  bool HasWind() const noexcept { return hasWind_; }
  float WindValue() const noexcept { return value_; }
  engine::Vector2 GetWindPowerVector() const noexcept {
    return hasWind_ ? engine::Vector2{value_, 0.0f} : engine::Vector2{0.0f, 0.0f};
  }

 private:
  bool hasWind_ = false;
  float value_ = 0.0f;
};

}  // namespace quillmoor::level
