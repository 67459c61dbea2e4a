#pragma once
// An optional float as stored in settings data ({"hasValue": …, "value": …}).

#include <optional>

#include <nlohmann/json.hpp>

namespace quillmoor::foundation {

struct NullableFloat {
  bool hasValue = false;
  float value = 0.0f;

  bool HasValue() const noexcept { return hasValue; }
  float Value() const noexcept { return value; }
  std::optional<float> ToOptional() const noexcept { return hasValue ? std::optional<float>(value) : std::nullopt; }

  bool operator==(const NullableFloat&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NullableFloat, hasValue, value)

}  // namespace quillmoor::foundation
