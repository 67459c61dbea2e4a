/*
 * Loads the garage content and answers questions about tanks, their levels, skins, weapons and
 * equipment, joining fixed configs with the player's saved state. The storage holds the configs,
 * while levels and selections are read from the saved preferences on each call. Construction only
 * reads content and keeps any error text; InitializeService throws that text or runs Start, which
 * resolves the links, corrects the selected tank, makes the modules and repairs the inventories.
 * The modules share the service's storage and links, so they must not outlive it. Unlocking a tank
 * passes through saved level, commander, default weapons and selection before listeners are told.
 */
#include "teams/garage/tanks_service.h"

#include <algorithm>

#include "battle/vehicles/data/tank_configs_storage.h"
#include "contracts/meta/service_interfaces.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/saved/garage/tank_prefs.h"
#include "teams/garage/tanks_inventory_validator.h"

namespace quillmoor::teams {

namespace {

// The order of the entries matters, because a slot is later addressed by its index in this list.
// The type is required; a missing default flag reads as false and a missing promotion as 0.
std::vector<TankEquipmentSlotInfo> ReadEquipmentSlots(const nlohmann::json& json, const std::string& source) {
  std::vector<TankEquipmentSlotInfo> slots;
  try {
    for (const auto& entry : json.at("equipmentSlotInfos")) {
      TankEquipmentSlotInfo info;
      const std::string type = entry.at("equipmentType").get<std::string>();
      const auto parsed = engine::EnumTryParse<EquipmentType>(type, false);
      // This is not a json exception, so it passes the handler below and leaves with this text,
      // without the source name.
      if (!parsed) throw TanksServiceException("unknown equipment type '" + type + "'");
      info.equipmentType = *parsed;
      info.isAvailableByDefault = entry.value("isAvailableByDefault", false);
      info.promotionToUnlock = entry.value("promotionToUnlock", 0);
      slots.push_back(info);
    }
  } catch (const nlohmann::json::exception& error) {
    throw TanksServiceException("Invalid equipment slots " + source + ": " + error.what());
  }
  return slots;
}

// A missing member gives an empty map. A name that is not a string throws a json exception, which
// the service's constructor catches.
std::map<std::string, std::string> ReadSkins(const nlohmann::json& json, const char* member) {
  std::map<std::string, std::string> skins;
  if (const auto found = json.find(member); found != json.end()) {
    for (const auto& [id, name] : found->items()) skins[id] = name.get<std::string>();
  }
  return skins;
}

}  // namespace

// --- TanksStorage ---

TanksStorage::TanksStorage(std::string defaultSelectedTankId, std::vector<std::string> debugTankIds,
                           std::vector<std::shared_ptr<vehicles::TankConfig>> configs,
                           std::vector<std::shared_ptr<vehicles::TankConfig>> comingSoonTankConfigs)
    : default_selected_tank_id_(std::move(defaultSelectedTankId)),
      debug_tank_ids_(std::move(debugTankIds)),
      configs_(std::move(configs)),
      coming_soon_(std::move(comingSoonTankConfigs)) {}

TanksStorage TanksStorage::FromJson(const nlohmann::json& json, const std::string& sourceName) {
  try {
    std::vector<std::shared_ptr<vehicles::TankConfig>> configs;
    // The catalogue is optional and its configs come first. Find returns the first match, so an
    // extra config that repeats a catalogue id does not replace the catalogue's one.
    if (const auto catalogue = json.find("catalogue"); catalogue != json.end()) {
      const auto file = engine::ResolveContentFile("vehicles", catalogue->get<std::string>());
      configs = vehicles::TankConfigsStorage::FromFile(file).Configs();
    }
    for (const auto& entry : json.value("extraConfigs", nlohmann::json::array()))
      configs.push_back(vehicles::TankConfig::FromJson(entry));
    std::vector<std::shared_ptr<vehicles::TankConfig>> comingSoon;
    for (const auto& entry : json.value("comingSoonTankConfigs", nlohmann::json::array()))
      comingSoon.push_back(vehicles::TankConfig::FromJson(entry));
    TanksStorage storage(json.at("defaultSelectedTankId").get<std::string>(),
                         json.value("debugTankIds", std::vector<std::string>{}), std::move(configs),
                         std::move(comingSoon));
    // Start falls back to the default tank when the saved one has no config, and selecting a tank
    // without a config throws. Checking here reports a bad default while the content is being
    // read.
    if (!storage.Find(storage.DefaultSelectedTankId()))
      throw TanksServiceException("defaultSelectedTankId '" + storage.DefaultSelectedTankId() + "' has no config");
    return storage;
  } catch (const nlohmann::json::exception& error) {
    throw TanksServiceException("Invalid tanks storage " + sourceName + ": " + error.what());
  } catch (const std::exception& error) {
    throw TanksServiceException("Invalid tanks storage " + sourceName + ": " + error.what());
  }
}

// The result shares the config objects with the storage, so settings handed to the configs later
// reach this list too.
std::vector<std::shared_ptr<vehicles::TankConfig>> TanksStorage::TankConfigsExceptDebug() const {
  std::vector<std::shared_ptr<vehicles::TankConfig>> configs;
  for (const auto& config : configs_) {
    if (!IsDebug(config->Id())) configs.push_back(config);
  }
  return configs;
}

bool TanksStorage::IsDebug(const std::string& tankId) const {
  return std::find(debug_tank_ids_.begin(), debug_tank_ids_.end(), tankId) != debug_tank_ids_.end();
}

// Searches only the regular configs, debug ones included. A tank listed solely as coming soon
// gives null and therefore counts as invalid in the service's checks.
std::shared_ptr<vehicles::TankConfig> TanksStorage::Find(const std::string& tankId) const {
  for (const auto& config : configs_) {
    if (config->Id() == tankId) return config;
  }
  return nullptr;
}

// Can be const because it changes the shared config objects, not the storage's own lists.
void TanksStorage::SetSettingsService(settings::IExternalGameSettingsService* service) const {
  for (const auto& config : configs_) config->SetSettingsService(service);
  for (const auto& config : coming_soon_) config->SetSettingsService(service);
}

// --- Modules ---

void ProgressionTanksModule::Build() {
  // The tanks the track's level rewards unlock, by the level giving each. Until the progression
  // and content services have started (they start after the garage) nothing is kept, so the next
  // use asks again.
  auto progression = foundation::CachedServices::ProgressionService();
  auto content = foundation::CachedServices::Content();
  std::map<std::string, int> all;
  if (progression && content) {
    // Levels run from 0 to the maximum inclusive, and emplace keeps the first entry for a tank. A
    // tank rewarded at levels 3 and 7 is therefore stored with level 3. Rewards that are not tank
    // unlocks, and missing items, fail the cast and are skipped.
    for (int level = 0; level <= progression->MaxLevel(); ++level) {
      const auto& config = progression->GetProgressConfig(level);
      const auto item = content->GetContentItem(config.RewardId());
      if (const auto* unlock = dynamic_cast<const meta::ITankUnlockItem*>(item.get())) all.emplace(unlock->TankId(), level);
    }
  }
  std::map<std::string, int> exceptDebug;
  for (const auto& [id, level] : all) {
    if (!storage_.IsDebug(id)) exceptDebug.emplace(id, level);
  }
  // The scratch maps give callers something to refer to while the kept maps stay unset. They are
  // empty in this case, since the loop above needs both services.
  if (!progression || !content) {
    scratch_all_ = std::move(all);
    scratch_except_debug_ = std::move(exceptDebug);
    return;
  }
  // Both maps are set together, so finding one set means the other is set as well.
  all_ = std::move(all);
  except_debug_ = std::move(exceptDebug);
}

// Tries to build on each call until both services are there, then keeps the result. A reference
// returned before that points to a scratch map, which the next attempt overwrites, so it should
// not be held across calls.
const std::map<std::string, int>& ProgressionTanksModule::GetAllProgressionTankLevels(bool exceptDebug) {
  if (!all_ || !except_debug_) Build();
  if (!all_ || !except_debug_) return exceptDebug ? scratch_except_debug_ : scratch_all_;
  return exceptDebug ? *except_debug_ : *all_;
}

bool ProgressionTanksModule::IsProgressionTank(const std::string& tankId) {
  if (!all_) Build();
  return (all_ ? *all_ : scratch_all_).contains(tankId);
}

// Level 0 is a real unlock level, so a tank outside the track gives no value instead of 0.
std::optional<int> ProgressionTanksModule::GetProgressionTankLevel(bool exceptDebug, const std::string& tankId) {
  const auto& levels = GetAllProgressionTankLevels(exceptDebug);
  const auto found = levels.find(tankId);
  if (found == levels.end()) return std::nullopt;
  return found->second;
}

// Returns copies in the order of the config's weapons. Each weapon needs a record: the start-up
// repair adds them for unlocked tanks outside the debug list, so asking for a locked tank can
// throw.
InventoryWeapons TanksInventoryModule::GetTankWeaponsInventory(const std::string& tankId) {
  const auto config = storage_.Find(tankId);
  if (!config) throw TanksServiceException("Tank config for " + tankId + " not found");
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  InventoryWeapons records;
  for (const auto& info : config->Weapons()) {
    const auto* record = inventory.GetInventoryWeaponDataById(info.Id());
    if (record == nullptr) throw TanksServiceException("Inventory weapon data for " + info.Id() + " not found");
    records.push_back(*record);
  }
  return records;
}

// Returns a copy, so changing the result does not change the saved list.
InventoryEquipments TanksInventoryModule::GetEquipmentsInventory() {
  return links_.Require(&GarageLinks::inventory, "inventory").EquipmentsInventory();
}

// --- TanksService ---

TanksService::TanksService() : engine::Object("TanksService") {
  // A faulty catalogue is reported when the service starts, through the start-up queue.
  try {
    storage_ = TanksStorage::FromJson(ReadGarageContent(TanksStorage::kContentName),
                                      std::string("garage/") + TanksStorage::kContentName);
    const auto skins = ReadGarageContent("tank_skins_storage");
    skins_ = ReadSkins(skins, "battle");
    ui_skins_ = ReadSkins(skins, "ui");
    equipment_slot_infos_ = ReadEquipmentSlots(ReadGarageContent("equipment_slots"), "garage/equipment_slots");
    // Kept as a list of its own so that GetAllTankConfigs can return a reference for either
    // choice. It is filled last, so it stays empty if any content above fails to load.
    configs_except_debug_ = storage_.TankConfigsExceptDebug();
  } catch (const std::exception& error) {
    content_error_ = error.what();
  }
}

// Takes content that is already loaded, so no error text is stored and the UI skins stay empty.
// The filtered list is built from storage_, which must therefore be declared before it in the
// class.
TanksService::TanksService(TanksStorage storage, std::map<std::string, std::string> tankSkinsStorage,
                           std::vector<TankEquipmentSlotInfo> equipmentSlotInfos)
    : engine::Object("TanksService"),
      storage_(std::move(storage)),
      skins_(std::move(tankSkinsStorage)),
      equipment_slot_infos_(std::move(equipmentSlotInfos)),
      configs_except_debug_(storage_.TankConfigsExceptDebug()) {}

TanksService::~TanksService() = default;

settings::ITankPrefs& TanksService::Prefs() { return links_.Require(&GarageLinks::tankPrefs, "tank saved state"); }

// Failures leave as exceptions and not through the error callback. Completion is reported only
// after Start has returned, so the inventories are already repaired by then.
void TanksService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  if (!content_error_.empty()) throw TanksServiceException(content_error_);
  Start();
  // The default tank comes with the content service's "DefaultContent".
  onComplete();
}

// The links come first, since the saved state, the modules and the repair all go through them. The
// configs are then given the newly resolved settings service in place of any earlier one.
void TanksService::Start() {
  links_.ResolveAfresh();
  storage_.SetSettingsService(links_.settings);
  // A saved tank may have lost its config since the last run. It is replaced by the default before
  // anything else uses the selection.
  if (!IsTankValid(CurrentPlayerVehicleId())) SetCurrentPlayerVehicleId(DefaultId());
  MakeModules();
  validator_->ValidateWeaponsDuplicateData();
  validator_->ValidateEquipmentsDuplicateData();
  validator_->ValidateDefaultWeaponsInventories();
}

// The validator is made last because it refers to both slot modules, and its presence marks the
// whole set as done. If a step throws before that, the next call makes all of them again. The
// equipment module gets its own copy of the slot list, and the validator's callback asks this
// service for the unlocked tanks at each use.
void TanksService::MakeModules() {
  if (validator_) return;
  progression_ = std::make_unique<teams::ProgressionTanksModule>(storage_);
  weapon_slots_ = std::make_unique<TankWeaponSlotsModule>(storage_, links_);
  inventory_module_ = std::make_unique<teams::TanksInventoryModule>(storage_, links_);
  equipment_slots_ = std::make_unique<TankEquipmentSlotsModule>(equipment_slot_infos_, links_);
  validator_ = std::make_unique<TanksInventoryValidator>(
      storage_, *weapon_slots_, *equipment_slots_, [this] { return GetAllUnlockedTankIds(true); }, links_);
}

// This getter and the three after it make the modules on first use, so they also work before
// Start. Once made, the modules are not replaced, so the references stay valid as long as the
// service lives.
IProgressionTanksModule& TanksService::ProgressionTanksModule() {
  MakeModules();
  return *progression_;
}
ITankWeaponSlotsModule& TanksService::WeaponSlotsModule() {
  MakeModules();
  return *weapon_slots_;
}
ITankEquipmentSlotsModule& TanksService::EquipmentSlotsModule() {
  MakeModules();
  return *equipment_slots_;
}
ITanksInventoryModule& TanksService::TanksInventoryModule() {
  MakeModules();
  return *inventory_module_;
}

// Gives null for an unknown id, where RequireConfig would throw.
std::shared_ptr<vehicles::IVehicleConfig> TanksService::GetConfig(const std::string& vehicleId) {
  return GetTankConfig(vehicleId);
}

std::shared_ptr<engine::GameObject> TanksService::GetSkinTemplate(const std::string& skinId) {
  const auto found = skins_.find(skinId);
  if (found == skins_.end()) throw TanksServiceException("Tank skin " + skinId + " has no template");
  return engine::LoadTemplate(found->second);
}

// Builds a new list because a vector of tank configs cannot be viewed as a vector of vehicle
// configs; the config objects themselves are shared.
std::vector<std::shared_ptr<vehicles::IVehicleConfig>> TanksService::GetAllConfigs(bool exceptDebug) {
  const auto& configs = GetAllTankConfigs(exceptDebug);
  return {configs.begin(), configs.end()};
}

std::vector<std::string> TanksService::GetAllVehicleIds(bool exceptDebug) {
  std::vector<std::string> ids;
  for (const auto& config : GetAllTankConfigs(exceptDebug)) ids.push_back(config->Id());
  return ids;
}

int TanksService::AddOnNewTankUnlocked(UnlockedHandler handler) { return on_new_tank_unlocked_.Add(std::move(handler)); }
void TanksService::RemoveOnNewTankUnlocked(int id) { on_new_tank_unlocked_.Remove(id); }

int TanksService::GetLevel(const std::string& vehicleId) { return Prefs().GetTankLevel(vehicleId); }

// The saved id is not checked here; Start replaces one that has no config.
std::string TanksService::CurrentPlayerVehicleId() { return Prefs().GetCurrentTankId(DefaultId()); }

// The check comes before the write, so an unknown id throws and the previous selection stays.
// Whether the tank is unlocked is not checked.
void TanksService::SetCurrentPlayerVehicleId(const std::string& tankId) {
  ValidateTankId(tankId);
  Prefs().SetCurrentTankId(tankId);
}

std::shared_ptr<vehicles::TankConfig> TanksService::GetTankConfig(const std::string& tankId) {
  return storage_.Find(tankId);
}

// For callers that cannot go on without a config. The reference outlives the local pointer because
// the storage owns the config too.
const vehicles::TankConfig& TanksService::RequireConfig(const std::string& tankId) {
  const auto config = storage_.Find(tankId);
  if (!config) throw TanksServiceException("Tank config for " + tankId + " not found");
  return *config;
}

const std::vector<std::shared_ptr<vehicles::TankConfig>>& TanksService::GetAllTankConfigs(bool exceptDebug) {
  return exceptDebug ? configs_except_debug_ : storage_.Configs();
}

// Keeps the order of the configs. The validator's callback uses this with debug tanks left out, so
// the repair passes look only at the slots and weapons of these tanks.
std::vector<std::string> TanksService::GetAllUnlockedTankIds(bool exceptDebug) {
  std::vector<std::string> ids;
  for (const auto& config : GetAllTankConfigs(exceptDebug)) {
    if (IsTankUnlocked(config->Id())) ids.push_back(config->Id());
  }
  return ids;
}

std::vector<std::shared_ptr<vehicles::TankConfig>> TanksService::GetAllUnlockedTankConfigs(bool exceptDebug) {
  std::vector<std::shared_ptr<vehicles::TankConfig>> configs;
  for (const auto& config : GetAllTankConfigs(exceptDebug)) {
    if (IsTankUnlocked(config->Id())) configs.push_back(config);
  }
  return configs;
}

// Covers only the regular configs; tanks listed solely as coming soon have their own list below.
std::vector<std::shared_ptr<vehicles::TankConfig>> TanksService::GetAllLockedTankConfigs(bool exceptDebug) {
  std::vector<std::shared_ptr<vehicles::TankConfig>> configs;
  for (const auto& config : GetAllTankConfigs(exceptDebug)) {
    if (!IsTankUnlocked(config->Id())) configs.push_back(config);
  }
  return configs;
}

const std::vector<std::shared_ptr<vehicles::TankConfig>>& TanksService::GetComingSoonTankConfigs() {
  return storage_.ComingSoonTankConfigs();
}

// An unknown tank and a tank without weapons both end in the same exception, so a returned list
// has at least one id.
std::vector<std::string> TanksService::GetAllWeaponsIds(const std::string& tankId) {
  const auto config = storage_.Find(tankId);
  auto ids = config ? config->AllWeaponIds() : std::vector<std::string>{};
  if (ids.empty()) throw TanksServiceException("Can not load installed weapons for tank (id: " + tankId + ")");
  return ids;
}

// Works in two steps, from the slots' guids to their records, and a guid without a record throws.
// This is why the start-up repair keeps the record that a slot holds.
InventoryWeapons TanksService::GetInstalledWeapons(const std::string& tankId) {
  auto& slots = WeaponSlotsModule();
  return slots.GetInventoryWeaponDataCollection(slots.GetInstalledInventoryWeaponGuids(tankId));
}

InventoryEquipments TanksService::GetInstalledEquipments(const std::string& tankId) {
  auto& slots = EquipmentSlotsModule();
  return slots.GetInventoryEquipmentDataCollection(slots.GetInstalledInventoryEquipmentGuids(tankId));
}

// Coming-soon tanks are answered first, because the id check would throw for those that have no
// regular config. For the rest the saved level decides: 0 is locked, 1 or more is unlocked.
bool TanksService::IsTankUnlocked(const std::string& tankId) {
  if (IsTankComingSoon(tankId)) return false;
  ValidateTankId(tankId);
  return GetLevel(tankId) > 0;
}

bool TanksService::IsTankComingSoon(const std::string& tankId) {
  const auto& comingSoon = storage_.ComingSoonTankConfigs();
  return std::any_of(comingSoon.begin(), comingSoon.end(),
                     [&](const auto& config) { return config->Id() == tankId; });
}

bool TanksService::TryUnlockTank(const std::string& tankId, bool) {
  if (IsTankUnlocked(tankId)) return false;
  // IsTankUnlocked returns false for a coming-soon tank without checking its id, so this line
  // stops one that has no regular config before anything is saved.
  ValidateTankId(tankId);
  // Level 1 is what makes IsTankUnlocked answer true. It is saved first, so if a later step throws
  // the tank stays unlocked and another call returns false.
  Prefs().SetTankLevel(tankId, 1);
  links_.Require(&GarageLinks::commanders, "commanders").UnlockCommander(tankId);
  WeaponSlotsModule().SetDefaultTankInventory(tankId);
  // Every unlock selects the tank; no caller asks otherwise.
  SetCurrentPlayerVehicleId(tankId);
  // Listeners are told last, so they find the level, commander, default weapons and selection
  // already set.
  on_new_tank_unlocked_.Invoke(tankId);
  return true;
}

// Includes debug tanks. A tank that is already unlocked is logged and the loop goes on, while an
// exception ends it. As each unlock selects its tank, the last one newly unlocked ends up
// selected.
void TanksService::UnlockAllTanks() {
  for (const auto& config : storage_.Configs()) {
    if (!TryUnlockTank(config->Id(), false)) engine::LogError("Can not unlock tank (id: " + config->Id() + ")");
  }
}

bool TanksService::IsTankValid(const std::string& tankId) { return storage_.Find(tankId) != nullptr; }

void TanksService::ValidateTankId(const std::string& tankId) {
  if (!IsTankValid(tankId)) throw TanksServiceException("Tanks storage is not contain tank " + tankId + ".");
}

void TanksService::ValidateTankWeapon(const std::string& tankId, const std::string& weaponId) {
  const auto ids = RequireConfig(tankId).AllWeaponIds();
  if (std::find(ids.begin(), ids.end(), weaponId) == ids.end())
    throw TanksServiceException("Tank " + tankId + " doesn't contain weapon " + weaponId + ".");
}

// The id check runs first, so an unknown tank is reported with that message and not as a missing
// config.
void TanksService::ValidateTankSkin(const std::string& tankId, const std::string& skinId) {
  ValidateTankId(tankId);
  const auto& skins = RequireConfig(tankId).AllSkinIds();
  if (std::find(skins.begin(), skins.end(), skinId) == skins.end())
    throw TanksServiceException("Tank " + tankId + " doesn't contain skin " + skinId + ".");
}

int TanksService::GetAllUnlockedTankCount(bool exceptDebug) {
  return static_cast<int>(GetAllUnlockedTankIds(exceptDebug).size());
}

void TanksService::AddAllWeaponCardsForTank(const std::string& tankId, int times) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  // Anything below 2 counts as one: -3, 0 and 1 each add 1, while 5 adds 5.
  const int count = times < 2 ? 1 : times;
  for (const auto& info : RequireConfig(tankId).Weapons()) inventory.AddWeaponCount(info.Id(), count, false);
  inventory.SaveWeaponsInventory();
}

// Returns a skin that the config lists, and may write while reading. The saved choice holds only
// if it is both listed and unlocked; otherwise the default skin is returned. Membership is tested
// before IsSkinUnlocked, which throws for an unlisted skin.
std::string TanksService::GetCurrentSkinId(const std::string& tankId) {
  ValidateTankId(tankId);
  std::string selected;
  if (Prefs().TryGetSelectedSkin(tankId, selected) && !selected.empty()) {
    const auto& skins = RequireConfig(tankId).AllSkinIds();
    // A skin the config no longer lists falls back to the default below instead of failing.
    if (std::find(skins.begin(), skins.end(), selected) != skins.end()) {
      if (IsSkinUnlocked(tankId, selected)) return selected;
    } else {
      engine::LogWarning("Tank " + tankId + " had the unknown skin " + selected + " selected; using its default skin");
    }
  }
  const std::string fallback = GetDefaultSkinId(tankId);
  // The correction is saved only for an unlocked tank, so looking at a locked one leaves no
  // selection behind.
  if (IsTankUnlocked(tankId)) Prefs().SetSkinSelected(tankId, fallback);
  return fallback;
}

// The first skin in the config is the default, so reordering the config's skins changes it.
std::string TanksService::GetDefaultSkinId(const std::string& tankId) {
  ValidateTankId(tankId);
  const auto& skins = RequireConfig(tankId).AllSkinIds();
  if (skins.empty()) throw TanksServiceException("Tank " + tankId + " has no skins");
  return skins.front();
}

// An unlisted skin throws instead of giving false. The default skin counts as unlocked even when
// it is not in the saved list, also for a locked tank.
bool TanksService::IsSkinUnlocked(const std::string& tankId, const std::string& skinId) {
  ValidateTankSkin(tankId, skinId);
  std::vector<std::string> available;
  if (Prefs().TryGetAvailableSkins(tankId, available) &&
      std::find(available.begin(), available.end(), skinId) != available.end())
    return true;
  if (skinId != GetDefaultSkinId(tankId)) return false;
  // Only an unlocked tank gets its default skin written to the saved list; the answer is true
  // either way.
  if (IsTankUnlocked(tankId)) Prefs().AddAvailableSkin(tankId, skinId);
  return true;
}

int TanksService::GetSelectedSkinIndex(const std::string& tankId) {
  return GetSkinIndexById(tankId, GetCurrentSkinId(tankId));
}

// Goes from id to index and back, which gives the same id as GetCurrentSkinId.
std::string TanksService::GetSelectedSkinId(const std::string& tankId) {
  return GetSkinIdByIndex(tankId, GetSelectedSkinIndex(tankId));
}

int TanksService::GetTotalSkinsCount(const std::string& tankId) {
  return static_cast<int>(RequireConfig(tankId).AllSkinIds().size());
}

std::string TanksService::GetSkinIdByIndex(const std::string& tankId, int skinIndex) {
  const auto& skins = RequireConfig(tankId).AllSkinIds();
  // With three skins the indexes 0 to 2 pass, while -1 and 3 throw. The lower bound must be
  // checked before the cast, which would turn a negative index into a huge one.
  if (skinIndex < 0 || skinIndex >= static_cast<int>(skins.size()))
    throw TanksServiceException(engine::Format("Incorrect skin index '{0}' for tank '{1}'", skinIndex, tankId));
  return skins[static_cast<std::size_t>(skinIndex)];
}

// A missing skin throws; the -1 appears only in the message and is not returned to callers.
int TanksService::GetSkinIndexById(const std::string& tankId, const std::string& skinId) {
  const auto& skins = RequireConfig(tankId).AllSkinIds();
  const auto found = std::find(skins.begin(), skins.end(), skinId);
  if (found == skins.end()) {
    throw TanksServiceException(engine::Format(
        "Cannot find index of skin (tankId - '{0}', skinId - '{1}', index - '{2}')", tankId, skinId, -1));
  }
  return static_cast<int>(found - skins.begin());
}

// Stores the id as given. A locked or unlisted choice is replaced by the default when
// GetCurrentSkinId next reads it.
void TanksService::SetSelectedSkin(const std::string& tankId, const std::string& skinId) {
  Prefs().SetSkinSelected(tankId, skinId);
}

// Makes the skin available without selecting it. The tank itself may still be locked.
void TanksService::UnlockSkin(const std::string& tankId, const std::string& skinId) {
  ValidateTankSkin(tankId, skinId);
  Prefs().AddAvailableSkin(tankId, skinId);
}

// A saved level above the maximum counts as reached too: level 12 with a maximum of 10 gives true.
bool TanksService::IsMaxLevelReached(const std::string& tankId) {
  return GetLevel(tankId) >= RequireConfig(tankId).MaxLevel();
}

}  // namespace quillmoor::teams
