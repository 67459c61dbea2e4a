/*
 * Builds the weapon and equipment catalogues from JSON, hands out their configs with the settings
 * service attached when there is one, and answers price, level and upgrade questions from the
 * settings and the player's saved state. Both catalogues are read in the constructors; a failure
 * there is kept as text and thrown by InitializeService. Collaborators are reached through each
 * service's own GarageLinks, which InitializeService resolves afresh. A commander upgrade is one
 * chain: the current level picks a price entry, the price is compared with cards and coins, and
 * both are taken before the level rises.
 */
#include "teams/garage/catalogue_services.h"

#include <algorithm>
#include <climits>

#include "battle/weapons/core/weapon_records.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::teams {

nlohmann::json ReadGarageContent(const std::string& name) {
  return engine::ReadContentJson(engine::ResolveContentFile("garage", name));
}

// --- Weapons ---

WeaponsStorage WeaponsStorage::FromJson(const nlohmann::json& json, const std::string& sourceName) {
  WeaponsStorage storage;
  try {
    for (const auto& entry : json.at("configs")) {
      // The id is required, since at() throws when the key is missing. value() gives an empty
      // string instead, so a weapon without a template still loads here and is only refused later,
      // by LoadWeaponAssets.
      auto config = std::make_shared<weapons::WeaponConfig>(entry.at("id").get<std::string>(),
                                                            entry.value("nameLocalizationKey", std::string{}), "", "");
      // Caught by the second handler below, which puts the source name in front of the message.
      if (config->IsIdInvalid()) throw TanksServiceException("invalid weapon id '" + config->Id() + "'");
      storage.Add(std::move(config), entry.value("gameplayTemplate", std::string{}));
    }
  } catch (const nlohmann::json::exception& error) {
    // An exception thrown from a handler is not caught by the handler next to it, so the source
    // name is added once.
    throw TanksServiceException("Invalid weapons storage " + sourceName + ": " + error.what());
  } catch (const TanksServiceException& error) {
    throw TanksServiceException("Invalid weapons storage " + sourceName + ": " + error.what());
  }
  return storage;
}

// An id added twice is listed twice in configs_, where Find returns the earlier config, while
// templates_ keeps the later template.
void WeaponsStorage::Add(std::shared_ptr<weapons::WeaponConfig> config, std::string gameplayTemplate) {
  // The id is read before the next line moves the config away; in the other order config would be
  // null here.
  templates_[config->Id()] = std::move(gameplayTemplate);
  configs_.push_back(std::move(config));
}

std::shared_ptr<weapons::WeaponConfig> WeaponsStorage::Find(const std::string& id) const {
  for (const auto& config : configs_) {
    if (config->Id() == id) return config;
  }
  return nullptr;
}

// Null means an unknown id, and an empty string means a known weapon without a template. The
// pointer leads into templates_, so it lives no longer than this storage and shows a later Add of
// the same id.
const std::string* WeaponsStorage::GameplayTemplate(const std::string& id) const {
  const auto found = templates_.find(id);
  return found == templates_.end() ? nullptr : &found->second;
}

WeaponsService::WeaponsService() : engine::Object("WeaponsService") {
  // A faulty catalogue is reported when the service starts, through the start-up queue.
  try {
    storage_ = WeaponsStorage::FromJson(ReadGarageContent(WeaponsStorage::kContentName),
                                        std::string("garage/") + WeaponsStorage::kContentName);
  } catch (const std::exception& error) {
    // Kept instead of thrown, so the object can still be constructed, with an empty storage_. A
    // non-empty text is the only sign of the failure.
    content_error_ = error.what();
  }
}

void WeaponsService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  links_.ResolveAfresh();
  // Thrown before onComplete, so a service with a faulty catalogue never reports itself as
  // started.
  if (!content_error_.empty()) throw WeaponsServiceException(content_error_);
  onComplete();
}

// Takes a ready catalogue and reads no content file, so content_error_ stays empty and the start
// cannot fail on it.
WeaponsService::WeaponsService(WeaponsStorage storage)
    : engine::Object("WeaponsService"), storage_(std::move(storage)) {}

// The links are resolved on each call, so a config fetched before the settings service exists goes
// out without it and receives it on a later GetConfig.
void WeaponsService::Attach(weapons::WeaponConfig& config) {
  links_.Resolve();
  if (links_.settings != nullptr) config.SetSettingsService(links_.settings);
}

// Returns null for an unknown id. The config is the catalogue's own shared object, so a change
// made through it is seen by every other holder.
std::shared_ptr<weapons::WeaponConfig> WeaponsService::GetConfig(const std::string& weaponId) {
  auto config = storage_.Find(weaponId);
  if (config) Attach(*config);
  return config;
}

std::shared_ptr<weapons::WeaponAssets> WeaponsService::LoadWeaponAssets(weapons::WeaponConfig& config) {
  const std::string* name = storage_.GameplayTemplate(config.Id());
  if (name == nullptr || name->empty())
    throw WeaponsServiceException("Weapon " + config.Id() + " has no gameplay template");
  return std::make_shared<weapons::WeaponAssets>(engine::LoadTemplate(*name));
}

std::vector<std::string> WeaponsService::AllWeaponIds() const {
  std::vector<std::string> ids;
  for (const auto& config : storage_.Configs()) ids.push_back(config->Id());
  return ids;
}

std::vector<std::shared_ptr<weapons::WeaponData>> WeaponsService::LoadWeaponData(
    const std::vector<std::shared_ptr<weapons::WeaponConfig>>& weaponsConfigs,
    const std::vector<std::shared_ptr<weapons::WeaponAssets>>& weaponsAssets,
    const std::vector<std::shared_ptr<engine::Object>>& weaponsGuiAssets, const CreateWeaponData& create) {
  // Cutting to the shortest list keeps each index valid in all three: sizes 3, 2 and 4 give two
  // entries, and an empty list gives none.
  const std::size_t count = std::min({weaponsConfigs.size(), weaponsAssets.size(), weaponsGuiAssets.size()});
  std::vector<std::shared_ptr<weapons::WeaponData>> data;
  for (std::size_t i = 0; i < count; ++i) data.push_back(create(weaponsConfigs[i], weaponsAssets[i], weaponsGuiAssets[i]));
  return data;
}

void WeaponsService::ValidateWeaponId(const std::string& weaponId) const {
  if (!storage_.Find(weaponId))
    throw WeaponsServiceException("Weapons storage is not contain weapon with id \"" + weaponId + "\"");
}

bool WeaponsService::HasWeaponDroppedOnce(const std::string& weaponId) {
  // The check comes first, so an id outside the catalogue throws before the saved state is
  // touched.
  ValidateWeaponId(weaponId);
  return links_.Require(&GarageLinks::weaponPrefs, "weapon saved state").HasWeaponDroppedOnce(weaponId);
}

void WeaponsService::SetWeaponDroppedOnce(const std::string& weaponId, bool value) {
  ValidateWeaponId(weaponId);
  links_.Require(&GarageLinks::weaponPrefs, "weapon saved state").SetWeaponDroppedOnce(weaponId, value);
}

void WeaponsUpgradeService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                              ErrorCallback) {
  links_.ResolveAfresh();
  // Fetched again at each start, replacing a pointer kept from an earlier one.
  container_ = &links_.Require(&GarageLinks::settings, "settings").WeaponUpgradePricesContainer();
  onComplete();
}

// Works before InitializeService too, by fetching the container on first use. A level without an
// entry gives nullopt, which callers must tell apart from a price of 0.
std::optional<int> WeaponsUpgradeService::GetUpgradePriceForLevel(int level) {
  if (container_ == nullptr)
    container_ = &links_.Require(&GarageLinks::settings, "settings").WeaponUpgradePricesContainer();
  const auto* config = container_->GetConfigByLevel(level);
  if (config == nullptr) return std::nullopt;
  return config->CoinsCount();
}

// --- Equipment ---

const settings::ExternalEquipmentConfig& EquipmentConfig::ExternalConfig() const {
  // The record is looked up once and its address kept, through a mutable member because the method
  // is const. SetSettingsService clears it, so the next call after a new attachment looks it up
  // again. Without a settings service the call throws, unless a record is already held.
  if (external_ == nullptr) {
    if (settings_ == nullptr) throw TanksServiceException("Equipment " + id_ + " has no settings service");
    external_ = &settings_->EquipmentConfigsContainer().GetConfig(id_);
  }
  return *external_;
}

int EquipmentConfig::MaxLevel() const { return ExternalConfig().MaxLevel(); }

EquipmentsStorage EquipmentsStorage::FromJson(const nlohmann::json& json, const std::string& sourceName) {
  EquipmentsStorage storage;
  try {
    for (const auto& entry : json.at("configs")) {
      const std::string typeName = entry.at("equipmentType").get<std::string>();
      const auto type = engine::EnumTryParse<EquipmentType>(typeName, false);
      // None is a valid name of the enum but not of an item, so it is refused in the same way as
      // an unknown name.
      if (!type || *type == EquipmentType::None)
        throw TanksServiceException("unknown equipment type '" + typeName + "'");
      auto config = std::make_shared<EquipmentConfig>(entry.at("id").get<std::string>(),
                                                      entry.value("nameLocalizationKey", std::string{}),
                                                      entry.value("guiAssetsLink", std::string{}), *type);
      if (config->IsIdInvalid()) throw TanksServiceException("invalid equipment id '" + config->Id() + "'");
      storage.configs.push_back(std::move(config));
    }
    // The key may be left out, which means no starting equipment. The ids are not compared with
    // configs here.
    storage.defaultEquipmentIds = json.value("defaultEquipmentIds", std::vector<std::string>{});
  } catch (const nlohmann::json::exception& error) {
    throw TanksServiceException("Invalid equipments storage " + sourceName + ": " + error.what());
  } catch (const TanksServiceException& error) {
    throw TanksServiceException("Invalid equipments storage " + sourceName + ": " + error.what());
  }
  return storage;
}

EquipmentService::EquipmentService() : engine::Object("EquipmentService") {
  try {
    storage_ = EquipmentsStorage::FromJson(ReadGarageContent(EquipmentsStorage::kContentName),
                                           std::string("garage/") + EquipmentsStorage::kContentName);
  } catch (const std::exception& error) {
    content_error_ = error.what();
  }
}

EquipmentService::EquipmentService(EquipmentsStorage storage)
    : engine::Object("EquipmentService"), storage_(std::move(storage)) {}

void EquipmentService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  links_.ResolveAfresh();
  if (!content_error_.empty()) throw TanksServiceException(content_error_);
  // Needs the links resolved above, and runs before onComplete, so the default items are in the
  // inventory by the time the service reports its start.
  AddDefaultEquipments();
  onComplete();
}

// The saved flag makes this a one-time gift: a default item the player loses later is not given
// again at the next start.
void EquipmentService::AddDefaultEquipments() {
  auto& prefs = links_.Require(&GarageLinks::inventoryPrefs, "inventory saved state");
  if (prefs.IsDefaultEquipmentsAdded()) return;
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  auto& list = inventory.EquipmentsInventory();
  // One record per id: an id the player already holds keeps its record.
  for (const auto& id : storage_.defaultEquipmentIds) {
    if (inventory.GetAllInventoryEquipmentsDataById(id).empty())
      list.push_back(settings::InventoryEquipmentData::CreateNew(id));
  }
  // The flag is set after the inventory is saved. If saving throws, the flag stays unset and the
  // next run tries again, skipping the ids already held.
  inventory.SaveEquipmentsInventory();
  prefs.SetDefaultEquipmentsAdded(true);
}

std::shared_ptr<EquipmentConfig> EquipmentService::GetConfig(const std::string& id) {
  for (const auto& config : storage_.configs) {
    if (config->Id() != id) continue;
    links_.Resolve();
    // Attaching also drops the cached settings record, so each GetConfig makes the next
    // ExternalConfig look it up anew.
    if (links_.settings != nullptr) config->SetSettingsService(links_.settings);
    return config;
  }
  return nullptr;
}

// Keeps the order and length of ids: an unknown id leaves a null at its index, so callers must
// check each element.
std::vector<std::shared_ptr<EquipmentConfig>> EquipmentService::GetConfigs(const std::vector<std::string>& ids) {
  std::vector<std::shared_ptr<EquipmentConfig>> configs;
  for (const auto& id : ids) configs.push_back(GetConfig(id));
  return configs;
}

void EquipmentService::AddAllEquipments(int times) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  // Anything below 2 counts as one: -3, 0 and 1 all add one of each item, and 5 adds five. The
  // inventory is saved once, after the loop.
  const int count = times < 2 ? 1 : times;
  for (const auto& config : storage_.configs) inventory.AddEquipmentCount(config->Id(), count, false);
  inventory.SaveEquipmentsInventory();
}

void EquipmentsUpgradeService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                                 ErrorCallback) {
  links_.ResolveAfresh();
  container_ = &links_.Require(&GarageLinks::settings, "settings").EquipmentUpgradePricesContainer();
  onComplete();
}

// Same scheme as the weapon prices: the container is fetched on demand, and nullopt stands for a
// level without a price.
std::optional<int> EquipmentsUpgradeService::GetUpgradePriceForLevel(int equipmentLevel) {
  if (container_ == nullptr)
    container_ = &links_.Require(&GarageLinks::settings, "settings").EquipmentUpgradePricesContainer();
  const auto* config = container_->GetConfigByLevel(equipmentLevel);
  if (config == nullptr) return std::nullopt;
  return config->CoinsCount();
}

// --- Commanders ---

bool CommandersService::IsCommanderUnlocked(const std::string& tankId) { return GetCommanderLevel(tankId) > 0; }

// With a maximum of 30 the test is level > 29, so 29 is still upgradable, while 30 and any higher
// saved value count as the maximum.
bool CommandersService::IsCommanderMaxLevelReached(const std::string& tankId) {
  return GetCommanderLevel(tankId) > kMaxCommanderLevel - 1;
}

// Level 0 means locked, so writing 1 unlocks. The old level is not read first: a commander at
// level 7 would go back to 1.
void CommandersService::UnlockCommander(const std::string& tankId) {
  links_.Require(&GarageLinks::commanderPrefs, "commander saved state").SetCommanderLevel(tankId, 1);
}

int CommandersService::GetCommanderLevel(const std::string& tankId) {
  return links_.Require(&GarageLinks::commanderPrefs, "commander saved state").GetCommanderLevel(tankId);
}

namespace {

// The price of the next level: the entry of the current one; none at the maximum.
const settings::CommanderUpgradeConfig* NextCommanderPrice(GarageLinks& links, const std::string& tankId) {
  auto& commanders = links.Require(&GarageLinks::commanders, "commanders");
  // Checked before the lookup, so an entry stored for the maximum level is never offered as a
  // price. Going from level 4 to 5 uses the entry of level 4.
  if (commanders.IsCommanderMaxLevelReached(tankId)) return nullptr;
  return &links.Require(&GarageLinks::settings, "settings")
              .CommandersUpgradeContainer()
              .GetConfigByCommanderLevel(commanders.GetCommanderLevel(tankId));
}

}  // namespace

bool CommandersUpgradeService::IsCommanderUpgradeAvailable(const std::string& tankId) {
  auto& commanders = links_.Require(&GarageLinks::commanders, "commanders");
  if (!commanders.IsCommanderUnlocked(tankId) || commanders.IsCommanderMaxLevelReached(tankId)) return false;
  // The two amounts are only needed as out arguments. When coins are short, the cards are not
  // looked at.
  int coins = 0;
  int cards = 0;
  return AreEnoughCoinsToUpgrade(tankId, coins) && AreEnoughCardsToUpgrade(tankId, cards);
}

bool CommandersUpgradeService::AreEnoughCoinsToUpgrade(const std::string& tankId, int& coinsCount) {
  const auto price = GetCoinsCountToUpgrade(tankId);
  // Without a price the out value is INT_MAX, an amount that reads as out of reach, and the result
  // is false. Otherwise it is the price, even when the player cannot pay it.
  coinsCount = price.value_or(INT_MAX);
  if (!price) return false;
  return links_.Require(&GarageLinks::softCurrency, "soft currency").IsEnoughCurrency(*price, false);
}

bool CommandersUpgradeService::AreEnoughCardsToUpgrade(const std::string& tankId, int& cardsCount) {
  const auto price = GetCommanderCardsCountToUpgrade(tankId);
  cardsCount = price.value_or(INT_MAX);
  if (!price) return false;
  // The count takes no tank id, so cards spent on one commander are gone for all the others.
  return GetCommanderCardsCount() >= *price;
}

int CommandersUpgradeService::GetCommanderCardsCount() {
  return links_.Require(&GarageLinks::commanderPrefs, "commander saved state").CommanderCardsCount();
}

std::optional<int> CommandersUpgradeService::GetCommanderCardsCountToUpgrade(const std::string& tankId) {
  const auto* price = NextCommanderPrice(links_, tankId);
  if (price == nullptr) return std::nullopt;
  return price->CardsCount();
}

std::optional<int> CommandersUpgradeService::GetCoinsCountToUpgrade(const std::string& tankId) {
  const auto* price = NextCommanderPrice(links_, tankId);
  if (price == nullptr) return std::nullopt;
  return price->CoinsCount();
}

// The checks run in a fixed order and the first failure is the answer: a player short of both
// cards and coins gets NotEnoughCards. Nothing is changed until all four have passed.
CommanderUpgradeResult CommandersUpgradeService::TryUpgradeCommander(const std::string& tankId) {
  auto& commanders = links_.Require(&GarageLinks::commanders, "commanders");
  if (!commanders.IsCommanderUnlocked(tankId)) return CommanderUpgradeResult::CommanderLocked;
  if (commanders.IsCommanderMaxLevelReached(tankId)) return CommanderUpgradeResult::MaxLevelReached;
  int cards = 0;
  if (!AreEnoughCardsToUpgrade(tankId, cards)) return CommanderUpgradeResult::NotEnoughCards;
  int coins = 0;
  if (!AreEnoughCoinsToUpgrade(tankId, coins)) return CommanderUpgradeResult::NotEnoughCoins;
  auto& prefs = links_.Require(&GarageLinks::commanderPrefs, "commander saved state");
  // Both checks wrote their price into cards and coins, so exactly the compared amounts are taken,
  // and the INT_MAX of a missing price cannot get this far. With 50 cards and a price of 20, 30
  // remain.
  links_.Require(&GarageLinks::softCurrency, "soft currency").TakeCurrency(coins);
  prefs.SetCommanderCardsCount(prefs.CommanderCardsCount() - cards);
  prefs.IncreaseCommanderLevel(tankId);
  return CommanderUpgradeResult::Succeed;
}

}  // namespace quillmoor::teams
