/*
 * Parses two JSON texts into containers at construction and answers look-ups by weapon id from
 * them. Both look-ups go through one helper, which finds the entry, gives it its map key as id,
 * validates it and returns a reference into the container. Failures in loading or finding leave as
 * the settings exception type.
 */
#include "battle/weapons/shots/content_weapon_settings.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/content.h"
#include "settings/conventions/settings_exception.h"
#include "settings/conventions/settings_reader.h"

namespace quillmoor::weapons {

namespace {

template <class Container>
std::shared_ptr<Container> ReadContainer(const std::filesystem::path& file) {
  std::shared_ptr<Container> container;
  try {
    container = settings::DeserializeSettings<Container>(engine::ReadContentText(file));
  } catch (const std::exception& error) {
    // Read and parse errors alike are rethrown as one type, with the file path in front of the
    // original message.
    throw settings::ExternalSettingsException(file.string() + ": " + error.what());
  }
  // Refusing a null container or a missing map here lets Find dereference both without a check.
  if (!container || !container->Configs())
    throw settings::ExternalSettingsException("Empty settings text " + file.string());
  return container;
}

template <class Container>
auto& Find(const std::shared_ptr<Container>& container, const std::string& id, std::string_view kind) {
  auto found = container->Configs()->find(id);
  // The message is made only for a miss: a shot looks up each of its weapons' entries.
  if (found == container->Configs()->end())
    throw settings::ExternalSettingsException(std::string(kind) + " for weapon '" + id + "' not found.");
  // The key is stored on the first lookup; later ones find it there already.
  if (const auto& kept = found->second.IdField(); !kept || *kept != found->first) found->second.SetId(found->first);
  // Runs after the key is stored, so an entry whose text carries no id of its own is validated
  // with one.
  found->second.ValidateId();
  return found->second;
}

}  // namespace

ContentWeaponSettings::ContentWeaponSettings(const std::filesystem::path& contentRoot)
    : settings::ExternalGameSettingsService(contentRoot),
      settings_(ReadContainer<settings::WeaponSettingsContainer>(contentRoot / "settings/Balance/WeaponSettings.json")),
      configs_(ReadContainer<settings::WeaponConfigsContainer>(contentRoot / "settings/Balance/WeaponConfigs.json")) {}

const settings::ExternalWeaponSettings& ContentWeaponSettings::GetWeaponSettings(const std::string& weaponId, bool) {
  return Find(settings_, weaponId, "Settings");
}

const settings::ExternalWeaponConfig& ContentWeaponSettings::GetWeaponConfig(const std::string& weaponId, bool) {
  return Find(configs_, weaponId, "Config");
}

}  // namespace quillmoor::weapons
