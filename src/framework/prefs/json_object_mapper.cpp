/*
 * Non-template helpers of the mapper: one matches member names when the exact lookup fails, the
 * other words its errors.
 */
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::framework::json_detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Describe("an integer", "id") gives "Expected an integer for 'id'"; an empty name, as at the top
// level, drops the ending.
std::string Describe(const char* expected, std::string_view name) {
  std::string text = "Expected ";
  text += expected;
  if (!name.empty()) {
    text += " for '";
    text += name;
    text += "'";
  }
  return text;
}

}  // namespace quillmoor::framework::json_detail
