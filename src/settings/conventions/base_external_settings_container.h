#pragma once
// Base of every JSON settings container: the authors' optional "version".

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace quillmoor::settings
