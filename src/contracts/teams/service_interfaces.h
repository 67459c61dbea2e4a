#pragma once
// The garage and battle-team services that the game-service facade hands out. Each is registered
// under its interface by the start-up queue; the subsystem that implements one adds its operations.

#include <memory>
#include <string>

#include "engine/core/type_id.h"

namespace quillmoor::vehicles {
class IAiBehaviour;
struct AiBehaviourParameters;
}  // namespace quillmoor::vehicles
namespace quillmoor::weapons {
class WeaponAssets;
class WeaponConfig;
}  // namespace quillmoor::weapons

namespace quillmoor::teams {

class IGameService {
 public:
  virtual ~IGameService() = default;
  // True while the game is paused: the entry component then stops driving the updater.
  virtual bool IsGamePaused() const = 0;
};
class ITanksService {
 public:
  virtual ~ITanksService() = default;
};
class ICustomVehiclesService {
 public:
  virtual ~ICustomVehiclesService() = default;
  // The AI behaviour the custom vehicle config of that id builds from the parameters; null when the
  // config gives none.
  virtual std::shared_ptr<vehicles::IAiBehaviour> GetAiBehaviour(
      const std::string& id, const vehicles::AiBehaviourParameters& aiBehaviourParameters) = 0;
};
class IWeaponsService {
 public:
  virtual ~IWeaponsService() = default;
  // The garage record of a weapon id; null for an unknown id.
  virtual std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) = 0;
  // The gameplay assets that the config's assets link names.
  virtual std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig& config) = 0;
};
class IPowerService {
 public:
  virtual ~IPowerService() = default;
};
class ITanksUpgradeService {
 public:
  virtual ~ITanksUpgradeService() = default;
};
class IWeaponsUpgradeService {
 public:
  virtual ~IWeaponsUpgradeService() = default;
};
class IEquipmentsUpgradeService {
 public:
  virtual ~IEquipmentsUpgradeService() = default;
};
class ICommandersService {
 public:
  virtual ~ICommandersService() = default;
};
class ICommandersUpgradeService {
 public:
  virtual ~ICommandersUpgradeService() = default;
};
class IInventoryService {
 public:
  virtual ~IInventoryService() = default;
};
class IEquipmentService {
 public:
  virtual ~IEquipmentService() = default;
};
class IBonusesService {
 public:
  virtual ~IBonusesService() = default;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::IGameService, "Quillmoor.Teams", "IGameService");
QM_REGISTER_TYPE(quillmoor::teams::ITanksService, "Quillmoor.Teams", "ITanksService");
QM_REGISTER_TYPE(quillmoor::teams::ICustomVehiclesService, "Quillmoor.Teams", "ICustomVehiclesService");
QM_REGISTER_TYPE(quillmoor::teams::IWeaponsService, "Quillmoor.Teams", "IWeaponsService");
QM_REGISTER_TYPE(quillmoor::teams::IPowerService, "Quillmoor.Teams", "IPowerService");
QM_REGISTER_TYPE(quillmoor::teams::ITanksUpgradeService, "Quillmoor.Teams", "ITanksUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IWeaponsUpgradeService, "Quillmoor.Teams", "IWeaponsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IEquipmentsUpgradeService, "Quillmoor.Teams", "IEquipmentsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::ICommandersService, "Quillmoor.Teams", "ICommandersService");
QM_REGISTER_TYPE(quillmoor::teams::ICommandersUpgradeService, "Quillmoor.Teams", "ICommandersUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IInventoryService, "Quillmoor.Teams", "IInventoryService");
QM_REGISTER_TYPE(quillmoor::teams::IEquipmentService, "Quillmoor.Teams", "IEquipmentService");
QM_REGISTER_TYPE(quillmoor::teams::IBonusesService, "Quillmoor.Teams", "IBonusesService");
