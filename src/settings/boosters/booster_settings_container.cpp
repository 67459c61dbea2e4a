/*
 * Reads what boosters do and what they cost, and finds the records by booster id. Both containers
 * work alike: ReadJson fills a map keyed by id, and a lookup checks that the map is set, then has
 * FindById write the key into the record.
 */
#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::settings {

namespace {

template <class Record>
Record& FindById(std::map<std::string, Record>& records, const std::string& id, std::string_view missingMessage) {
  const auto found = records.find(id);
  if (found == records.end()) throw ExternalSettingsException(std::string(missingMessage) + id);
  // The map key is the source of the id, so the record must receive it before it is validated. The
  // returned reference points into the container's map, so changes made through it change the
  // settings themselves.
  found->second.SetId(id);
  found->second.ValidateId();
  return found->second;
}

}  // namespace

void ExternalBoosterSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("Multiplier", MultiplierJson, engine::kNonNegative);
  reader.Member("RoundsCount", RoundsCountJson, engine::kNonNegative);
}

void ExternalBoosterPriceSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("Price", PriceJson, engine::kNonNegative);
  reader.Member("Count", CountJson, engine::kNonNegative);
}

void BoosterSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Settings", SettingsJson);
}

ExternalBoosterSettings& BoosterSettingsContainer::GetSettingsById(const std::string& boosterId) {
  Settings();  // an unset "Settings" fails with its member message
  return FindById(*SettingsJson, boosterId, "Settings not found for id ");
}

void BoosterPriceSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Settings", SettingsJson);
}

ExternalBoosterPriceSettings& BoosterPriceSettingsContainer::GetPriceSettingsById(const std::string& boosterId) {
  // Called only for its check, because dereferencing an unset optional on the next line would be
  // undefined behaviour.
  Settings();
  return FindById(*SettingsJson, boosterId, "Price settings not found by id ");
}

}  // namespace quillmoor::settings
