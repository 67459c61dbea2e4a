/*
 * Writes the two flags as a JSON object and reads them back leniently: from_json passes each flag
 * to ReadFlag, which finds the property through FindProperty and overwrites the flag only with a
 * real boolean.
 */
#include "framework/contracts/remote_availability_ab_test_data.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quillmoor::framework {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The size check comes first because std::equal takes b's length on trust.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative char values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Exact name first, then any letter case.
const nlohmann::json* FindProperty(const nlohmann::json& json, std::string_view name) {
  if (auto exact = json.find(name); exact != json.end()) return &*exact;
  for (auto it = json.begin(); it != json.end(); ++it)
    if (SameIgnoringCase(it.key(), name)) return &it.value();
  return nullptr;
}

void ReadFlag(const nlohmann::json& json, std::string_view name, bool& value) {
  const nlohmann::json* property = FindProperty(json, name);
  // A string "false" or a number 0 is not a boolean, so the flag stays as it was.
  if (property != nullptr && property->is_boolean()) value = property->get<bool>();
}

}  // namespace

void to_json(nlohmann::json& json, const RemoteAvailabilityAbTestData& data) {
  json = {{"IsApplicationEnabled", data.IsApplicationEnabled},
          {"IsAppsflyerInitializationEnabled", data.IsAppsflyerInitializationEnabled}};
}

void from_json(const nlohmann::json& json, RemoteAvailabilityAbTestData& data) {
  // Besides keeping the data unchanged for null or an array, this protects FindProperty, where
  // it.key() throws on anything but an object.
  if (!json.is_object()) return;
  ReadFlag(json, "IsApplicationEnabled", data.IsApplicationEnabled);
  ReadFlag(json, "IsAppsflyerInitializationEnabled", data.IsAppsflyerInitializationEnabled);
}

}  // namespace quillmoor::framework
