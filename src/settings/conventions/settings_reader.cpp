/*
 * Parses settings texts and finds the properties that records ask for, reporting what does not
 * fit. ParseSettingsText produces the JSON tree, and a SettingsReader then wraps one object of it
 * at a time, extending the path as records nest. Failures found here leave as
 * SettingsJsonException, with the path when a value or key is at fault.
 */
#include "settings/conventions/settings_reader.h"

#include <algorithm>

#include "engine/core/content.h"

namespace quillmoor::settings {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

// The reader keeps a reference to the object, so the JSON must outlive it.
SettingsReader::SettingsReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) ThrowSettingsValueMismatch(path_, "an object", object_);
}

const nlohmann::json* SettingsReader::Find(std::string_view property) const {
  const auto exact = object_.find(property);
  if (exact != object_.end()) return &*exact;
  // Reached only without an exact match; if several names differ just in case, the first in
  // iteration order wins.
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), property)) return &*it;
  }
  return nullptr;
}

std::string SettingsReader::ChildPath(std::string_view property) const {
  return path_.empty() ? std::string(property) : path_ + "." + std::string(property);
}

void detail::CheckRange(double value, const engine::ValueRange& range, const std::string& path) {
  const std::string problem = engine::RangeProblem(value, range);
  if (!problem.empty()) throw SettingsJsonException("Settings value at '" + path + "' " + problem + ".");
}

void detail::CheckKeyRange(double key, const engine::ValueRange& range, const std::string& path) {
  const std::string problem = engine::RangeProblem(key, range);
  if (!problem.empty()) throw SettingsJsonException("Settings key at '" + path + "' " + problem + ".");
}

void detail::CheckOrder(double low, const std::string& lowPath, double high, const std::string& highPath) {
  // The upper bound becomes a range ending at high, so a low of 10 with a high of 5 is reported
  // like any range problem.
  const std::string problem = engine::RangeProblem(low, engine::Between(-engine::kUnbounded, high));
  if (!problem.empty()) {
    throw SettingsJsonException("Settings value at '" + lowPath + "' " + problem + " (the value at '" + highPath +
                                "').");
  }
}

void ThrowSettingsValueMismatch(const std::string& path, std::string_view expected, const nlohmann::json& value) {
  throw SettingsJsonException("Cannot read settings value at '" + (path.empty() ? std::string("$") : path) +
                              "': expected " + std::string(expected) + ", found " + value.type_name() + ".");
}

nlohmann::json ParseSettingsText(std::string_view text) {
  // An empty text is blank too, since all_of holds for no characters; the nullptr becomes JSON
  // null.
  if (IsBlank(text)) return nullptr;
  try {
    return engine::ParseContentJson(text, "settings text");
  } catch (const engine::ContentError& error) {
    // Translated so that callers who fall back on SettingsJsonException also catch syntax errors.
    throw SettingsJsonException("Invalid settings JSON: " + error.GetMessage());
  }
}

}  // namespace quillmoor::settings
