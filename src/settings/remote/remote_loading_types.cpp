/*
 * Converts the versions list and bundle manifests between JSON text and records, and looks up
 * bundle versions. Parsing accepts missing members and leaves them unset; the failure comes when
 * GetBundleVersion, Crc or Hash needs the value. Writing and parsing are a matched pair, so what
 * is saved reads back the same.
 */
#include "settings/remote/remote_loading_types.h"

#include <nlohmann/json.hpp>

#include "settings/remote/asset_bundle.h"

namespace quillmoor::settings {

std::string RemoteLoadResult::ToString() const {
  return Name + "-" + std::to_string(Version) + ": [" + engine::EnumToString(Source) + "]";
}

std::uint32_t VersionsContainer::GetBundleVersion(const std::string& appVersion, const std::string& bundleName) const {
  // Built up front so that each failure below names the app version and bundle.
  const std::string prefix = "Couldn't get version for " + appVersion + "/" + bundleName;
  if (!VersionsJson) throw RemoteLoadingException(prefix + ": VersionsJson is null");
  // Keys match as exact text: an entry for "1.2" does not serve app version "1.2.0".
  const auto app = VersionsJson->find(appVersion);
  if (app == VersionsJson->end()) throw RemoteLoadingException(prefix + ": no matching app version");
  const auto bundle = app->second.find(bundleName);
  if (bundle == app->second.end()) throw RemoteLoadingException(prefix + ": no matching bundle name");
  return bundle->second;
}

std::optional<VersionsContainer> VersionsContainer::Parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  if (!json.is_object()) return std::nullopt;
  VersionsContainer container;
  const auto versions = json.find("versions");
  // A null member counts as absent, which lets the null written by ToJsonText read back as unset.
  // A member of the wrong shape throws from get.
  if (versions != json.end() && !versions->is_null()) {
    container.VersionsJson = versions->get<std::map<std::string, VersionData>>();
  }
  return container;
}

std::string VersionsContainer::ToJsonText() const {
  nlohmann::json json = nlohmann::json::object();
  // An unset list is written as null and an empty one as {}, so the two stay distinct after a
  // round trip.
  json["versions"] = VersionsJson ? nlohmann::json(*VersionsJson) : nlohmann::json();
  return json.dump();
}

std::uint32_t CustomAssetBundleManifest::Crc() const {
  if (!CrcJson) throw RemoteLoadingException("Member 'Crc' was not set for CustomAssetBundleManifest");
  return *CrcJson;
}

// The reference points into this manifest, so it must not outlive it.
const std::string& CustomAssetBundleManifest::Hash() const {
  if (!HashJson) throw RemoteLoadingException("Member 'Hash' was not set for CustomAssetBundleManifest");
  return *HashJson;
}

std::optional<CustomAssetBundleManifest> CustomAssetBundleManifest::Parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  if (!json.is_object()) return std::nullopt;
  // An absent crc stays unset: a bundle without one cannot be checked and is refused.
  std::optional<std::uint32_t> crc;
  std::optional<std::string> hash;
  // Null is treated as absent, but a value of the wrong type, such as a "crc" given as a string,
  // throws a type error that the callers catch with the parse errors.
  if (const auto it = json.find("crc"); it != json.end() && !it->is_null()) crc = it->get<std::uint32_t>();
  if (const auto it = json.find("hash"); it != json.end() && !it->is_null()) hash = it->get<std::string>();
  return CustomAssetBundleManifest(crc, hash);
}

std::string CustomAssetBundleManifest::ToJsonText() const {
  nlohmann::json json = nlohmann::json::object();
  json["crc"] = CrcJson ? nlohmann::json(*CrcJson) : nlohmann::json();
  json["hash"] = HashJson ? nlohmann::json(*HashJson) : nlohmann::json();
  return json.dump();
}

}  // namespace quillmoor::settings
