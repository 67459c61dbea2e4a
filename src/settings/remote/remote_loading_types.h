#pragma once
// The records of remote settings bundles: load results, the versions list, a bundle's manifest
// and the failure of remote loading.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

class AssetBundle;

// A failed remote request, an unreadable answer or a bundle that cannot be served.
class RemoteLoadingException : public std::runtime_error {
 public:
  explicit RemoteLoadingException(const std::string& message) : std::runtime_error(message) {}
};

enum class LoadSourceType { None = 0, AlreadyLoaded = 1, CdnDownload = 2, CacheLoad = 3 };
QM_ENUM_NAMES(LoadSourceType, None, AlreadyLoaded, CdnDownload, CacheLoad);

// Where a settings group's texts came from; the settings service logs ToString().
class ILoadResult {
 public:
  virtual ~ILoadResult() = default;
  virtual std::string ToString() const = 0;
};

class RemoteLoadResult : public ILoadResult {
 public:
  RemoteLoadResult() = default;
  RemoteLoadResult(std::shared_ptr<AssetBundle> bundle, std::string name, std::uint32_t version, LoadSourceType source)
      : Bundle(std::move(bundle)), Name(std::move(name)), Version(version), Source(source) {}

  std::shared_ptr<AssetBundle> Bundle;
  std::string Name;
  std::uint32_t Version = 0;
  LoadSourceType Source = LoadSourceType::None;

  // "<name>-<version>: [<source>]"
  std::string ToString() const override;
};

class BuiltInLoadResult : public ILoadResult {
 public:
  explicit BuiltInLoadResult(std::string bundleName) : bundleName(std::move(bundleName)) {}
  std::string bundleName;
  // "<name>-?: [Built-in]"
  std::string ToString() const override { return bundleName + "-?: [Built-in]"; }
};

// Bundle name to bundle version, for one application version.
using VersionData = std::map<std::string, std::uint32_t>;

// The endpoint's versions list: {"versions": {"<app version>": {"<bundle>": <version>}}}.
class VersionsContainer {
 public:
  std::optional<std::map<std::string, VersionData>> VersionsJson;

  // Throws RemoteLoadingException "Couldn't get version for <app>/<bundle>: <reason>".
  std::uint32_t GetBundleVersion(const std::string& appVersion, const std::string& bundleName) const;

  // Throws nlohmann::json errors for a text that is not JSON or does not fit; an answer that is
  // not an object (null included) gives nothing.
  static std::optional<VersionsContainer> Parse(const std::string& text);
  std::string ToJsonText() const;
};

// {"crc": <unsigned CRC32 of the bundle bytes>, "hash": "<32 hex digits>"}; an absent "crc" or
// "hash" stays unset.
class CustomAssetBundleManifest {
 public:
  CustomAssetBundleManifest() = default;
  CustomAssetBundleManifest(std::optional<std::uint32_t> crc, std::optional<std::string> hash)
      : CrcJson(crc), HashJson(std::move(hash)) {}

  std::optional<std::uint32_t> CrcJson;
  std::optional<std::string> HashJson;

  // Throw RemoteLoadingException "Member 'Crc'/'Hash' was not set for CustomAssetBundleManifest".
  std::uint32_t Crc() const;
  const std::string& Hash() const;

  // As VersionsContainer::Parse.
  static std::optional<CustomAssetBundleManifest> Parse(const std::string& text);
  std::string ToJsonText() const;
};

}  // namespace quillmoor::settings
