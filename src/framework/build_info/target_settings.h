/*
 * Holds the application's identity for each store and exposes the one in force through static
 * getters. ScriptableSingleton supplies the instance, FromJson fills its blocks, and the getters
 * copy single values out of it. The common identity getters go through Settings(), so that one
 * method decides which platform block they see; the store identifier and the internal settings sit
 * outside the platform blocks and are read directly.
 */
#pragma once
// The per-store identity of the application (content/resources/TargetSettings.json). The game
// runs as an Android build only, so the class-wide getters read the Android block.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/type_id.h"
#include "framework/singletons/scriptable_singleton.h"

namespace quillmoor::framework {

struct PlatformSettings {
  std::string applicationIdentifier;
  std::string applicationName;
  std::string applicationCompany;
  std::string engineProjectId;
  std::string versionName;
};

struct InternalPlatformSettings {
  bool shouldUseInternalSettingsForLocalBuild = false;
  std::string applicationIdentifier;
  std::string additionalDefineSymbols;
};

// Members are optional; a missing one keeps its default.
void from_json(const nlohmann::json& json, PlatformSettings& value);
void from_json(const nlohmann::json& json, InternalPlatformSettings& value);

class TargetSettings : public ScriptableSingleton<TargetSettings> {
 public:
  std::string applicationStoreIdentifier;
  InternalPlatformSettings internalSettings;
  PlatformSettings iosSettings;
  PlatformSettings androidSettings;
  PlatformSettings amazonSettings;
  PlatformSettings huaweiSettings;
  PlatformSettings webGlSettings;

  void FromJson(const nlohmann::json& data) override;
  // Gives a reference into this object, so it is valid only while the instance lives.
  const PlatformSettings& Settings() const noexcept { return androidSettings; }

  // The static getters return copies, so a caller's string is unaffected by a later FromJson. They
  // dereference Instance() directly and so need it to yield an object.
  static std::string ApplicationStoreIdentifier() { return Instance()->applicationStoreIdentifier; }
  static std::string ApplicationIdentifier() { return Instance()->Settings().applicationIdentifier; }
  static std::string ApplicationName() { return Instance()->Settings().applicationName; }
  static std::string ApplicationCompany() { return Instance()->Settings().applicationCompany; }
  static std::string EngineProjectId() { return Instance()->Settings().engineProjectId; }
  static std::string VersionName() { return Instance()->Settings().versionName; }
  static InternalPlatformSettings InternalSettings() { return Instance()->internalSettings; }
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::TargetSettings, "Quillmoor.Framework", "TargetSettings");
