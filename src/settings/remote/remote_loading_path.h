#pragma once
// The endpoint addresses of settings bundles:
//   <base>/release/android/versions.json
//   <base>/release/android/<app version>/<bundle>-<version>
//   <base>/release/android/<app version>/<bundle>-<version>_custom_manifest.json

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmoor::settings {

class RemoteLoadingPath {
 public:
  static std::string GetUrlForVersions(std::string_view baseUrl);
  static std::string GetUrlForBundle(std::string_view baseUrl, std::string_view bundleName, std::uint32_t version);
  static std::string GetUrlForManifest(std::string_view baseUrl, std::string_view bundleName, std::uint32_t version);
  static std::string GetVersionedBundleName(std::string_view bundleName, std::uint32_t version);
  static std::string GetVersionedManifestName(std::string_view bundleName, std::uint32_t version);
  static std::string GetManifestName(std::string_view name);

  // The running application's version text, set by the start-up (engine::Application::Version).
  static const std::string& GetAppVersion();
  static void SetAppVersion(std::string version);
  static std::string GetBuildType() { return "release"; }
  static std::string GetPlatform() { return "android"; }
};

}  // namespace quillmoor::settings
