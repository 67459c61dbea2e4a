/*
 * Keeps the last versions list and manifests as JSON text in the player prefs, so bundles can be
 * resolved without the endpoint. The versions list has its own key, while the manifests share one
 * key as a map from bundle name to JSON text. A read turns missing, malformed or non-object text
 * into ExternalSettingsException, so callers see one kind of failure for unusable saved data.
 */
#include "settings/remote/remote_loading_service_prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {

namespace {
// The saved-state key of a root.
std::string FinalKey(std::string_view root) { return "quillmoor_2_" + std::string(root); }

ManifestsJsonData ReadManifests() {
  return framework::CustomPlayerPrefs::GetObjectValue<ManifestsJsonData>(RemoteLoadingServicePrefs::ManifestsKey());
}
}  // namespace

// Reads, writes and Clear all go through these two key methods; changing a root or the prefix
// would leave data saved under the old key unread.
std::string RemoteLoadingServicePrefs::VersionsKey() { return FinalKey(kVersionsRoot); }
std::string RemoteLoadingServicePrefs::ManifestsKey() { return FinalKey(kManifestsRoot); }

VersionsContainer RemoteLoadingServicePrefs::ReadVersions(foundation::ICustomLogger& logger) {
  logger.Log("Started loading versions from prefs");
  const std::string text = framework::CustomPlayerPrefs::GetString(VersionsKey());
  std::optional<VersionsContainer> versions;
  // Empty text leaves versions unset and so ends in the same exception as a saved "null", which
  // Parse turns into nothing.
  if (!text.empty()) {
    try {
      versions = VersionsContainer::Parse(text);
    } catch (const nlohmann::json::exception& error) {
      throw ExternalSettingsException(engine::Format("Versions in prefs parsing error : {0}", error.what()));
    }
  }
  if (!versions) throw ExternalSettingsException("Versions in prefs is null");
  logger.Log("Versions loaded");
  // An object without "versions" passes this point; it fails later, when GetBundleVersion finds no
  // list.
  return *versions;
}

CustomAssetBundleManifest RemoteLoadingServicePrefs::ReadManifest(const std::string& bundleName,
                                                                  foundation::ICustomLogger& logger) {
  const ManifestsJsonData manifests = ReadManifests();
  logger.Log("Started loading manifest for bundle " + bundleName + " from prefs");
  const auto entry = manifests.find(bundleName);
  if (entry == manifests.end()) {
    throw ExternalSettingsException("Manifest for bundle " + bundleName + " is missing in prefs");
  }
  std::optional<CustomAssetBundleManifest> manifest;
  try {
    // The map's value is itself JSON text, so it needs this second parse. Damage inside one
    // bundle's text therefore does not stop another bundle's manifest from being read.
    manifest = CustomAssetBundleManifest::Parse(entry->second);
  } catch (const nlohmann::json::exception& error) {
    throw ExternalSettingsException(
        engine::Format("Manifest in prefs for bundle {0} parsing error : {1}", bundleName, error.what()));
  }
  if (!manifest) throw ExternalSettingsException("Manifest in prefs for bundle " + bundleName + " is null");
  logger.Log("Manifest for bundle " + bundleName + " loaded");
  return *manifest;
}

void RemoteLoadingServicePrefs::WriteVersions(const VersionsContainer& versions) {
  framework::CustomPlayerPrefs::SetString(VersionsKey(), versions.ToJsonText());
}

void RemoteLoadingServicePrefs::WriteManifest(const std::string& bundleName,
                                              const CustomAssetBundleManifest& manifest) {
  // All manifests share one key, so the whole map is read, changed and written back. Writing only
  // the new entry would drop the others: saving "maps" has to keep an existing "tanks".
  ManifestsJsonData manifests = ReadManifests();
  manifests[bundleName] = manifest.ToJsonText();
  framework::CustomPlayerPrefs::SetObjectValue(ManifestsKey(), manifests);
}

void RemoteLoadingServicePrefs::Clear() {
  framework::CustomPlayerPrefs::DeleteKey(VersionsKey());
  framework::CustomPlayerPrefs::DeleteKey(ManifestsKey());
}

}  // namespace quillmoor::settings
