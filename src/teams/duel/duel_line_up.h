#pragma once
// Who fights in the tank duel. In the game the line-up is the common battle's: the player's
// current tank five times against a generated opponent five times, from CommonMatchmakingManager
// over the garage and the saved statistics. A scene played without a garage (developer scenes,
// tests) makes its own line-up from the duel's fields: `teamSize` copies of a tank per side with
// the scene's skins and weapons, served by the duel's own vehicles and weapons services.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "contracts/teams/service_interfaces.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
class CampaignLevelConfig;
}

namespace quillmoor::vehicles {

struct DuelLineUpValues {
  int teamSize = 1;
  std::string leftSkin, rightSkin;
  std::vector<std::string> weaponTemplates;
  int health = 100;
  int baseDamage = 100;
  float armor = 0.0f;
};

// Tank configs answered from the duel's settings; skin ids are skin template names.
class DuelVehiclesService final : public IVehiclesService {
 public:
  explicit DuelVehiclesService(settings::IExternalGameSettingsService& settings) : settings_(settings) {}
  std::shared_ptr<IVehicleConfig> GetConfig(const std::string& vehicleId) override;
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string& skinId) override;

 private:
  settings::IExternalGameSettingsService& settings_;
  std::map<std::string, std::shared_ptr<IVehicleConfig>> configs_;
};

// Weapons by the settings id of the templates the scene names.
class DuelWeaponsService final : public teams::IWeaponsService {
 public:
  DuelWeaponsService(settings::IExternalGameSettingsService& settings, const std::vector<std::string>& templates);
  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override;
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig& config) override;
  bool HasWeaponDroppedOnce(const std::string&) override { return false; }
  void SetWeaponDroppedOnce(const std::string&, bool) override {}
  // The weapon ids in the scene's order.
  const std::vector<std::string>& Ids() const noexcept { return ids_; }

 private:
  settings::IExternalGameSettingsService& settings_;
  std::vector<std::string> ids_;
  std::map<std::string, std::shared_ptr<engine::GameObject>> templates_;
  std::map<std::string, std::shared_ptr<weapons::WeaponConfig>> configs_;
};

// The scene's own line-up: "left" and "right" tanks, both played at the keyboard.
std::shared_ptr<teams::MatchmakingData> MakeDuelLineUp(const DuelLineUpValues& values, const DuelWeaponsService& weapons);

// The game's common line-up, or null while the game's garage or saved state is missing.
std::shared_ptr<teams::MatchmakingData> MakeGameLineUp();
// The competition's waves over the game's garage (the mode asset's "matchmakingConfig"), or null
// while the garage or saved state is missing.
std::shared_ptr<teams::MatchmakingData> MakeCompetitionLineUp();
// The campaign stage's line-up over the game's garage, or null while it is missing.
std::shared_ptr<teams::MatchmakingData> MakeCampaignLineUp(const settings::CampaignLevelConfig& stage);

}  // namespace quillmoor::vehicles
