/*
 * Builds endpoint addresses by joining text: a shared root of base address, build type and
 * platform, followed by either the versions list or an app version folder holding a versioned
 * name. The app version is process-wide state, so it has to be set before a bundle or manifest
 * address is built.
 */
#include "settings/remote/remote_loading_path.h"

namespace quillmoor::settings {

namespace {
// Empty until SetAppVersion is called.
std::string& AppVersion() {
  static std::string version;
  return version;
}
// No slash is trimmed here, so the base must come without a trailing one.
std::string Root(std::string_view baseUrl) {
  return std::string(baseUrl) + "/" + RemoteLoadingPath::GetBuildType() + "/" + RemoteLoadingPath::GetPlatform();
}
}  // namespace

std::string RemoteLoadingPath::GetUrlForVersions(std::string_view baseUrl) { return Root(baseUrl) + "/versions.json"; }

std::string RemoteLoadingPath::GetUrlForBundle(std::string_view baseUrl, std::string_view bundleName,
                                               std::uint32_t version) {
  // With app version 1.2.0, bundle "tanks" and version 7 the address ends in
  // /release/android/1.2.0/tanks-7.
  return Root(baseUrl) + "/" + GetAppVersion() + "/" + GetVersionedBundleName(bundleName, version);
}

std::string RemoteLoadingPath::GetUrlForManifest(std::string_view baseUrl, std::string_view bundleName,
                                                 std::uint32_t version) {
  return Root(baseUrl) + "/" + GetAppVersion() + "/" + GetVersionedManifestName(bundleName, version);
}

std::string RemoteLoadingPath::GetVersionedBundleName(std::string_view bundleName, std::uint32_t version) {
  return std::string(bundleName) + "-" + std::to_string(version);
}

std::string RemoteLoadingPath::GetVersionedManifestName(std::string_view bundleName, std::uint32_t version) {
  return GetManifestName(GetVersionedBundleName(bundleName, version));
}

std::string RemoteLoadingPath::GetManifestName(std::string_view name) {
  return std::string(name) + "_custom_manifest.json";
}

const std::string& RemoteLoadingPath::GetAppVersion() { return AppVersion(); }
void RemoteLoadingPath::SetAppVersion(std::string version) { AppVersion() = std::move(version); }

}  // namespace quillmoor::settings
