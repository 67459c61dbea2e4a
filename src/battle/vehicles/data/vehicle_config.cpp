/*
 * Builds tank configs from JSON and answers questions about their weapons, inventory type and
 * external settings. Loading stores the authored inventory type without judging it; the check
 * waits until InventoryType is called, where the number of default weapons and a developer
 * override also count. Numbers from the game settings take another path: ExternalTankConfig
 * fetches the record on first use and keeps its address, so SetSettingsService must come before
 * the getters that read it.
 */
#include "battle/vehicles/data/vehicle_config.h"

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/sound/vehicle_sound.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::vehicles {

namespace {

// A missing key, a value of another kind (1.5, say) and an unknown name all end as None, so
// loading goes on and the config throws only when its inventory type is asked for.
InventoryType ReadInventoryType(const nlohmann::json& json) {
  const auto found = json.find("inventoryType");
  if (found == json.end()) return InventoryType::None;
  if (found->is_number_integer()) return static_cast<InventoryType>(found->get<std::int32_t>());
  if (found->is_string()) {
    // An unknown name reads as None, which the inventory-type rule refuses on use.
    return engine::EnumTryParse<InventoryType>(found->get<std::string>(), true).value_or(InventoryType::None);
  }
  return InventoryType::None;
}

}  // namespace

// The fallbacks in json.value cover missing keys only; a key that is present with the wrong type
// throws a JSON exception. A null soundConfig counts as missing, while a null weaponsInfo or
// slotsInfo throws.
VehicleConfigFields VehicleConfigFields::FromJson(const nlohmann::json& json) {
  VehicleConfigFields fields;
  fields.id = json.value("id", std::string{});
  fields.nameLocalizationKey = json.value("nameLocalizationKey", std::string{});
  fields.availableSkinIds = json.value("availableSkinIds", std::vector<std::string>{});
  if (json.contains("weaponsInfo")) fields.weaponsInfo = json.at("weaponsInfo").get<std::vector<TankWeaponInfo>>();
  if (json.contains("slotsInfo")) fields.slotsInfo = json.at("slotsInfo").get<std::vector<TankWeaponSlotInfo>>();
  fields.useDevSettings = json.value("useDevSettings", false);
  // A vehicle sound config by name (content/sounds/vehicles/<name>.json); the config is shared.
  if (const auto sound = json.find("soundConfig"); sound != json.end() && !sound->is_null())
    fields.soundConfig = std::make_shared<VehicleSoundConfig>(*VehicleSoundConfig::Load(sound->get<std::string>()));
  return fields;
}

// The limit is inclusive: exactly CooldownInventoryDefaultCount default weapons pass for Cooldown,
// and one more makes it wrong. Types other than None and Cooldown pass with any count.
bool IsWrongInventoryTypeFor(InventoryType type, std::size_t defaultWeaponCount) {
  if (type == InventoryType::None) return true;
  return type == InventoryType::Cooldown &&
         defaultWeaponCount > static_cast<std::size_t>(InventoryConstants::CooldownInventoryDefaultCount);
}

InventoryType ResolveInventoryType(InventoryType authored, std::size_t defaultWeaponCount) {
  // The authored type is checked before the override is read, so a valid override cannot rescue a
  // wrong authored type.
  if (IsWrongInventoryTypeFor(authored, defaultWeaponCount)) throw VehicleDataException("Wrong inventory type was set");
  const InventoryType developerOverride = foundation::OverrideDevContentProperties::CurrentInventoryType();
  // An override of None, or of Cooldown with too many default weapons, falls back to the authored
  // type instead of throwing.
  return IsWrongInventoryTypeFor(developerOverride, defaultWeaponCount) ? authored : developerOverride;
}

std::shared_ptr<IAiBehaviour> TankConfig::GetAiBehaviour(const AiBehaviourParameters& parameters) const {
  return std::make_shared<TankAiBehaviour>(parameters);
}

std::vector<std::string> VehicleConfig::AllWeaponIds() const {
  std::vector<std::string> ids;
  ids.reserve(fields_.weaponsInfo.size());
  for (const auto& info : fields_.weaponsInfo) ids.push_back(info.Id());
  return ids;
}

std::vector<std::string> VehicleConfig::DefaultWeaponIds() const {
  std::vector<std::string> ids;
  for (const auto& info : fields_.weaponsInfo) {
    if (info.IsDefaultInstalled()) ids.push_back(info.Id());
  }
  return ids;
}

// The result points into this config's own list, so it must not be used after the config is gone.
const TankWeaponInfo* VehicleConfig::GetWeaponInfoById(const std::string& weaponId) const {
  for (const auto& info : fields_.weaponsInfo) {
    if (info.Id() == weaponId) return &info;
  }
  return nullptr;
}

TankConfig::TankConfig(VehicleConfigFields fields, const TankConfigAssets& assets,
                       vehicles::InventoryType inventoryType)
    : VehicleConfig(std::move(fields)),
      tank_card_asset_link_(assets.tankCardAssetLink),
      tank_upgrade_asset_link_(assets.tankUpgradeAssetLink),
      tank_grave_asset_link_(assets.tankGraveAssetLink),
      tank_locked_asset_link_(assets.tankLockedAssetLink),
      inventory_type_(inventoryType) {}

std::shared_ptr<TankConfig> TankConfig::FromJson(const nlohmann::json& json) {
  TankConfigAssets assets{
      json.value("tankCardAssetLink", std::string{}), json.value("tankUpgradeAssetLink", std::string{}),
      json.value("tankGraveAssetLink", std::string{}), json.value("tankLockedAssetLink", std::string{})};
  return std::make_shared<TankConfig>(VehicleConfigFields::FromJson(json), assets, ReadInventoryType(json));
}

const settings::ExternalTankConfig& TankConfig::ExternalTankConfig() const {
  if (external_tank_config_ == nullptr) {
    if (settings_service_ == nullptr) throw VehicleDataException("Settings service is not set for tank " + Id());
    // Only the address is kept, so the record must stay in place until SetSettingsService clears
    // the pointer. If the lookup throws, the pointer stays null and the next call tries again.
    external_tank_config_ = &settings_service_->GetTankConfig(Id(), UseDevSettings());
  }
  return *external_tank_config_;
}

// Worked out anew on each call, so a changed developer override shows at once. The count is of
// entries, so an id listed twice as default counts twice.
vehicles::InventoryType TankConfig::InventoryType() const {
  return ResolveInventoryType(inventory_type_, DefaultWeaponIds().size());
}

bool TankConfig::IsWrongInventoryType(vehicles::InventoryType type) const {
  return IsWrongInventoryTypeFor(type, DefaultWeaponIds().size());
}

}  // namespace quillmoor::vehicles
