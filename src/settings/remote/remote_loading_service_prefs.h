#pragma once
// The saved copies of the last versions list and of each bundle's last manifest:
// "quillmoor_2_remote_loading_versions" (the versions JSON) and
// "quillmoor_2_remote_loading_manifests" (a JSON object of bundle name to manifest JSON text).
// Writes do not flush; Clear deletes both keys (each deletion flushes).

#include <map>
#include <string>

#include "foundation/utils/custom_logger.h"
#include "settings/remote/remote_loading_types.h"

namespace quillmoor::settings {

using ManifestsJsonData = std::map<std::string, std::string>;

class IRemoteLoadingServicePrefs {
 public:
  virtual ~IRemoteLoadingServicePrefs() = default;
  virtual VersionsContainer ReadVersions(foundation::ICustomLogger& logger) = 0;
  virtual CustomAssetBundleManifest ReadManifest(const std::string& bundleName, foundation::ICustomLogger& logger) = 0;
  virtual void WriteVersions(const VersionsContainer& versions) = 0;
  virtual void WriteManifest(const std::string& bundleName, const CustomAssetBundleManifest& manifest) = 0;
  virtual void Clear() = 0;
};

class RemoteLoadingServicePrefs : public IRemoteLoadingServicePrefs {
 public:
  static constexpr const char* kVersionsRoot = "remote_loading_versions";
  static constexpr const char* kManifestsRoot = "remote_loading_manifests";
  static std::string VersionsKey();
  static std::string ManifestsKey();

  // Throw ExternalSettingsException when nothing usable is saved.
  VersionsContainer ReadVersions(foundation::ICustomLogger& logger) override;
  CustomAssetBundleManifest ReadManifest(const std::string& bundleName, foundation::ICustomLogger& logger) override;
  void WriteVersions(const VersionsContainer& versions) override;
  void WriteManifest(const std::string& bundleName, const CustomAssetBundleManifest& manifest) override;
  void Clear() override;
};

}  // namespace quillmoor::settings
