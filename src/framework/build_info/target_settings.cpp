/*
 * Fills the target settings from JSON: FromJson reads the top-level store identifier and hands
 * each nested block to the from_json overload for its type, which the JSON library finds by
 * argument-dependent lookup.
 */
#include "framework/build_info/target_settings.h"

namespace quillmoor::framework {

// The current value doubles as the fallback, so a missing key leaves the field as it was; a value
// of the wrong type makes value() throw.
void from_json(const nlohmann::json& json, PlatformSettings& value) {
  value.applicationIdentifier = json.value("applicationIdentifier", value.applicationIdentifier);
  value.applicationName = json.value("applicationName", value.applicationName);
  value.applicationCompany = json.value("applicationCompany", value.applicationCompany);
  value.engineProjectId = json.value("engineProjectId", value.engineProjectId);
  value.versionName = json.value("versionName", value.versionName);
}

void from_json(const nlohmann::json& json, InternalPlatformSettings& value) {
  value.shouldUseInternalSettingsForLocalBuild =
      json.value("shouldUseInternalSettingsForLocalBuild", value.shouldUseInternalSettingsForLocalBuild);
  value.applicationIdentifier = json.value("applicationIdentifier", value.applicationIdentifier);
  value.additionalDefineSymbols = json.value("additionalDefineSymbols", value.additionalDefineSymbols);
}

void TargetSettings::FromJson(const nlohmann::json& data) {
  applicationStoreIdentifier = data.value("applicationStoreIdentifier", applicationStoreIdentifier);
  auto read = [&](const char* name, auto& block) {
    // A block absent from the data is left alone, whereas at() would throw for it.
    if (data.contains(name)) data.at(name).get_to(block);
  };
  read("internalSettings", internalSettings);
  read("iosSettings", iosSettings);
  read("androidSettings", androidSettings);
  read("amazonSettings", amazonSettings);
  read("huaweiSettings", huaweiSettings);
  read("webGlSettings", webGlSettings);
}

}  // namespace quillmoor::framework
