#pragma once
// The two failures of settings texts and records.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmoor::settings {

// A settings value that is missing or invalid when it is read, or a failed lookup.
class ExternalSettingsException : public std::runtime_error {
 public:
  explicit ExternalSettingsException(const std::string& message);
  // "Parameter '<parameterName>' not set to '<id>'": the message of the id records.
  ExternalSettingsException(std::string_view id, std::string_view parameterName);
};

// A settings text that is not valid JSON, or whose values do not fit the member types. The whole
// text fails; readers that may fall back (the A/B override texts) catch exactly this type.
class SettingsJsonException : public std::runtime_error {
 public:
  explicit SettingsJsonException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::settings
