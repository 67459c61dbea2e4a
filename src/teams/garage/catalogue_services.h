#pragma once
// The garage's small services beside the tanks: the weapon catalogue with each weapon's
// dropped-once flag, the equipment catalogue with the player's starting equipment, the commanders
// (one per tank, levels 1 to 30, upgraded from one card pool shared by all) and the price services
// of weapon and equipment upgrades. The catalogues are content files (content/garage/); every
// level, flag and count is saved state. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "teams/garage/garage_links.h"

namespace quillmoor::settings {
class ExternalEquipmentConfig;
class UpgradePricesContainer;
}  // namespace quillmoor::settings
namespace quillmoor::weapons {
class WeaponConfig;
class WeaponData;
}

namespace quillmoor::teams {

enum class EquipmentType : std::int32_t { None = 0, Attack = 1, Defense = 2 };
QM_ENUM_NAMES(EquipmentType, None, Attack, Defense);

// Reads a garage content file (content/garage/<name>.json); throws engine::ContentError naming it.
nlohmann::json ReadGarageContent(const std::string& name);

// The weapon configs in catalogue order, keyed by id, with the template each weapon's gameplay
// assets come from. {"configs": [{"id", "nameLocalizationKey", "gameplayTemplate"}, ...]}.
class WeaponsStorage {
 public:
  static constexpr const char* kContentName = "weapons_storage";
  // Throws TanksServiceException naming the source for a faulty entry.
  static WeaponsStorage FromJson(const nlohmann::json& json, const std::string& sourceName);
  void Add(std::shared_ptr<weapons::WeaponConfig> config, std::string gameplayTemplate);

  const std::vector<std::shared_ptr<weapons::WeaponConfig>>& Configs() const noexcept { return configs_; }
  std::shared_ptr<weapons::WeaponConfig> Find(const std::string& id) const;
  const std::string* GameplayTemplate(const std::string& id) const;

 private:
  std::vector<std::shared_ptr<weapons::WeaponConfig>> configs_;
  std::map<std::string, std::string> templates_;
};

class WeaponsService : public engine::Object, public IWeaponsService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(500, IWeaponsService);

  // Reads the content catalogue; a faulty one fails the start.
  WeaponsService();
  explicit WeaponsService(WeaponsStorage storage);
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;

  GarageLinks& Links() noexcept { return links_; }
  const WeaponsStorage& Storage() const noexcept { return storage_; }

  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override;
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig& config) override;
  bool HasWeaponDroppedOnce(const std::string& weaponId) override;
  void SetWeaponDroppedOnce(const std::string& weaponId, bool value) override;
  std::vector<std::string> AllWeaponIds() const;
  using CreateWeaponData = std::function<std::shared_ptr<weapons::WeaponData>(
      const std::shared_ptr<weapons::WeaponConfig>&, const std::shared_ptr<weapons::WeaponAssets>&,
      const std::shared_ptr<engine::Object>&)>;
  // One weapon data per index below the shortest of the three lists, made by the callback.
  static std::vector<std::shared_ptr<weapons::WeaponData>> LoadWeaponData(
      const std::vector<std::shared_ptr<weapons::WeaponConfig>>& weaponsConfigs,
      const std::vector<std::shared_ptr<weapons::WeaponAssets>>& weaponsAssets,
      const std::vector<std::shared_ptr<engine::Object>>& weaponsGuiAssets, const CreateWeaponData& create);
  // Throws WeaponsServiceException "Weapons storage is not contain weapon with id \"<id>\"".
  void ValidateWeaponId(const std::string& weaponId) const;

 private:
  // The settings service reaches each config before it is handed out.
  void Attach(weapons::WeaponConfig& config);

  GarageLinks links_;
  WeaponsStorage storage_;
  std::string content_error_;
};

class WeaponsUpgradeService : public engine::Object,
                              public IWeaponsUpgradeService,
                              public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(510, IWeaponsUpgradeService);
  WeaponsUpgradeService() : engine::Object("WeaponsUpgradeService") {}
  GarageLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;
  std::optional<int> GetUpgradePriceForLevel(int level) override;

 private:
  GarageLinks links_;
  const settings::UpgradePricesContainer* container_ = nullptr;
};

// One equipment item of the catalogue; its JSON settings record is looked up on first use.
class EquipmentConfig {
 public:
  EquipmentConfig(std::string id, std::string nameLocalizationKey, std::string guiAssetsLink, EquipmentType type)
      : id_(std::move(id)),
        name_localization_key_(std::move(nameLocalizationKey)),
        gui_assets_link_(std::move(guiAssetsLink)),
        equipment_type_(type) {}

  const std::string& Id() const noexcept { return id_; }
  const std::string& Key() const noexcept { return id_; }
  const std::string& NameLocalizationKey() const noexcept { return name_localization_key_; }
  const std::string& GuiAssetsLink() const noexcept { return gui_assets_link_; }
  EquipmentType GetEquipmentType() const noexcept { return equipment_type_; }
  bool IsIdInvalid() const noexcept { return id_.empty() || id_.find(' ') != std::string::npos; }

  // The config is looked up again: a service that starts again rebuilds its records.
  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept {
    settings_ = service;
    external_ = nullptr;
  }
  // Throws ExternalSettingsException "Can not found equipment config : <id>" when the settings lack it.
  const settings::ExternalEquipmentConfig& ExternalConfig() const;
  int MaxLevel() const;

 private:
  std::string id_;
  std::string name_localization_key_;
  std::string gui_assets_link_;
  EquipmentType equipment_type_;
  settings::IExternalGameSettingsService* settings_ = nullptr;
  mutable const settings::ExternalEquipmentConfig* external_ = nullptr;
};

// {"configs": [{"id", "nameLocalizationKey", "guiAssetsLink", "equipmentType"}], "defaultEquipmentIds": [...]}
struct EquipmentsStorage {
  static constexpr const char* kContentName = "equipments_storage";
  static EquipmentsStorage FromJson(const nlohmann::json& json, const std::string& sourceName);
  std::vector<std::shared_ptr<EquipmentConfig>> configs;
  std::vector<std::string> defaultEquipmentIds;
};

class EquipmentService : public engine::Object, public IEquipmentService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(500, IEquipmentService);
  // Reads the content catalogue.
  EquipmentService();
  explicit EquipmentService(EquipmentsStorage storage);

  GarageLinks& Links() noexcept { return links_; }
  const EquipmentsStorage& Storage() const noexcept { return storage_; }

  // Gives the default equipment once per player: a record for each default id that has none.
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;
  void AddDefaultEquipments();
  std::shared_ptr<EquipmentConfig> GetConfig(const std::string& id) override;
  std::vector<std::shared_ptr<EquipmentConfig>> GetConfigs(const std::vector<std::string>& ids) override;
  void AddAllEquipments(int times) override;

 private:
  GarageLinks links_;
  EquipmentsStorage storage_;
  std::string content_error_;
};

class EquipmentsUpgradeService : public engine::Object,
                                 public IEquipmentsUpgradeService,
                                 public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(510, IEquipmentsUpgradeService);
  EquipmentsUpgradeService() : engine::Object("EquipmentsUpgradeService") {}
  GarageLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;
  std::optional<int> GetUpgradePriceForLevel(int equipmentLevel) override;

 private:
  GarageLinks links_;
  const settings::UpgradePricesContainer* container_ = nullptr;
};

class CommandersService : public engine::Object, public ICommandersService, public framework::IInitializableService {
 public:
  static constexpr int kMaxCommanderLevel = 30;
  QM_INIT_QUEUE_SERVICE(500, ICommandersService);
  CommandersService() : engine::Object("CommandersService") {}
  GarageLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    links_.ResolveAfresh();
    onComplete();
  }
  bool IsCommanderUnlocked(const std::string& tankId) override;
  bool IsCommanderMaxLevelReached(const std::string& tankId) override;
  void UnlockCommander(const std::string& tankId) override;
  int GetCommanderLevel(const std::string& tankId) override;

 private:
  GarageLinks links_;
};

class CommandersUpgradeService : public engine::Object,
                                 public ICommandersUpgradeService,
                                 public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(500, ICommandersUpgradeService);
  CommandersUpgradeService() : engine::Object("CommandersUpgradeService") {}
  GarageLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    links_.ResolveAfresh();
    onComplete();
  }
  bool IsCommanderUpgradeAvailable(const std::string& tankId) override;
  bool AreEnoughCoinsToUpgrade(const std::string& tankId, int& coinsCount) override;
  bool AreEnoughCardsToUpgrade(const std::string& tankId, int& cardsCount);
  int GetCommanderCardsCount() override;
  std::optional<int> GetCommanderCardsCountToUpgrade(const std::string& tankId) override;
  std::optional<int> GetCoinsCountToUpgrade(const std::string& tankId) override;
  CommanderUpgradeResult TryUpgradeCommander(const std::string& tankId) override;

 private:
  GarageLinks links_;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::WeaponsService, "Quillmoor.Teams", "WeaponsService");
QM_REGISTER_TYPE(quillmoor::teams::WeaponsUpgradeService, "Quillmoor.Teams", "WeaponsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::EquipmentService, "Quillmoor.Teams", "EquipmentService");
QM_REGISTER_TYPE(quillmoor::teams::EquipmentsUpgradeService, "Quillmoor.Teams", "EquipmentsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::CommandersService, "Quillmoor.Teams", "CommandersService");
QM_REGISTER_TYPE(quillmoor::teams::CommandersUpgradeService, "Quillmoor.Teams", "CommandersUpgradeService");
