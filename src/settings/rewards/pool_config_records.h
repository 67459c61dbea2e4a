/*
 * Pairs raw optional fields, filled by ReadJson, with accessors that insist on a value when it is
 * asked for. The two containers hold pool records by text key and a plain list of item ids.
 */
#pragma once
// Chest pool records kept for the settings texts' shape; the game reads none of them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class ExternalPoolConfig : public IdSettingsRecord {
 public:
  std::optional<std::string> SkinIdJson;  // "SkinId"
  std::optional<std::string> ListIdJson;  // "ListId"

  // An empty text counts as missing.
  const std::string& SkinId() const { return RequireText(SkinIdJson, "SkinId"); }
  // Returns a reference into this record, so the record must outlive its use.
  const std::string& ListId() const { return RequireText(ListIdJson, "ListId"); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("SkinId", SkinIdJson);
    reader.Member("ListId", ListIdJson);
  }

 private:
  // Presence is tested before the text is looked at, since an empty optional must not be
  // dereferenced. The failure carries the record's id and the member's name.
  const std::string& RequireText(const std::optional<std::string>& field, std::string_view name) const {
    if (!field || field->empty()) throw ExternalSettingsException(Id(), name);
    return *field;
  }
};

class PoolConfigContainer {
 public:
  // Optional, so that an absent member stays distinct from a map that is present but empty.
  std::optional<std::map<std::string, ExternalPoolConfig>> ChestsJson;  // "Chests"

  const std::map<std::string, ExternalPoolConfig>& Chests() const {
    return RequireMember(ChestsJson, "ChestsJson", "PoolConfigContainer");
  }

  void ReadJson(const SettingsReader& reader) { reader.Member("Chests", ChestsJson); }
};

class ItemIdsContainer {
 public:
  std::optional<std::vector<std::string>> ItemsJson;  // "Items"

  const std::vector<std::string>& Items() const { return RequireMember(ItemsJson, "ItemsJson", "ItemIdsContainer"); }

  void ReadJson(const SettingsReader& reader) { reader.Member("Items", ItemsJson); }
};

}  // namespace quillmoor::settings
