#pragma once
// Base of every JSON settings container: the authors' optional "version".

#include <optional>
#include <string>
#include <string_view>

#include <map>
#include <optional>
#include <string>

#include "settings/conventions/settings_reader.h"

namespace quillmoor::settings {

class BaseExternalSettingsContainer {
 public:
  virtual ~BaseExternalSettingsContainer() = default;

  // The container's class name without namespace ("WeaponSettingsContainer"); names it in logs.
  virtual std::string_view TypeName() const = 0;

  // JSON "version", as written by the settings' authors; optional.
  const std::optional<std::string>& VersionJson() const { return versionJson_; }
  void SetVersionJson(std::optional<std::string> version) { versionJson_ = std::move(version); }
  void OverrideVersion(std::string newVersion) { versionJson_ = std::move(newVersion); }

  // Short type name, " : " and the version (or "N/A"), for load logs: "weapon_settings : 7".
  std::string Version() const;
  // The short type name alone: TypeName with every "Container" removed, in snake case.
  std::string ShortTypeName() const;

  // Derived containers read their own members after calling this.
  virtual void ReadJson(const SettingsReader& reader) { reader.Member("version", versionJson_); }

 private:
  std::optional<std::string> versionJson_;
};

// A container whose one member "Configs" maps ids to records. Read as it is, without a check;
// the settings service sets the ids of the records it hands out.
template <class TRecord>
class ConfigsByIdContainer : public BaseExternalSettingsContainer {
 public:
  using Record = TRecord;
  using Map = std::map<std::string, TRecord>;

  std::optional<Map> ConfigsJson;  // "Configs"

  const std::optional<Map>& Configs() const { return ConfigsJson; }
  std::optional<Map>& Configs() { return ConfigsJson; }

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
  }
};

}  // namespace quillmoor::settings
