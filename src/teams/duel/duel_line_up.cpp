/*
 * Builds the line-ups a duel can fight with and serves the configs, skins and weapon templates
 * behind the scene's own one. MakeDuelLineUp works from plain values and the ids
 * DuelWeaponsService collected, so that service has to be constructed first. The other three
 * makers gather the game's running services in LineUpSources, check them with Ready(), pass them
 * as raw pointers to a matchmaking manager and return its data. They answer null when something
 * they need is missing, so a caller can tell "no garage" from a real line-up.
 */
#include "teams/duel/duel_line_up.h"

#include <optional>

#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/sound/vehicle_sound.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_records.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/player_prefs_service.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/progression/progression_prefs.h"
#include "teams/matchmaking/campaign_matchmaking_manager.h"
#include "teams/matchmaking/common_matchmaking_manager.h"
#include "teams/matchmaking/competition_matchmaking_manager.h"
#include "teams/services/custom_vehicles_service.h"
#include "battle/level/levels/mode_configs.h"

namespace quillmoor::vehicles {

// The reference points into the map, so filling it stores the config and later calls for the same
// id return the same object. If loading the sound throws, the slot stays null and the next call
// tries again.
std::shared_ptr<IVehicleConfig> DuelVehiclesService::GetConfig(const std::string& vehicleId) {
  auto& config = configs_[vehicleId];
  if (!config) {
    auto sound = std::make_shared<VehicleSoundConfig>(*VehicleSoundConfig::Load(VehicleSoundConfig::DefaultFileName));
    auto tank = std::make_shared<TankConfig>(VehicleConfigFields{.id = vehicleId, .soundConfig = std::move(sound)},
                                             TankConfigAssets{}, InventoryType::Static);
    tank->SetSettingsService(&settings_);
    config = tank;
  }
  return config;
}

// A missing template throws here instead of returning null, so callers need no check of their own.
std::shared_ptr<engine::GameObject> DuelVehiclesService::GetSkinTemplate(const std::string& skinId) {
  auto skin = engine::LoadTemplate(skinId);
  if (!skin) throw VehicleException("No skin template " + skinId);
  return skin;
}

// Loads each template once, up front, so a bad name or a template without a Weapon throws from the
// constructor rather than in the middle of a battle.
DuelWeaponsService::DuelWeaponsService(settings::IExternalGameSettingsService& settings,
                                       const std::vector<std::string>& templates)
    : settings_(settings) {
  for (const auto& name : templates) {
    auto object = engine::LoadTemplate(name);
    auto weapon = object ? object->GetComponent<weapons::Weapon>() : nullptr;
    if (!weapon) throw VehicleException("Weapon template " + name + " has no Weapon");
    const std::string id = weapon->ExternalSettingsId();
    // Two templates can carry the same settings id. The first one wins and the id is listed once:
    // templates with the ids a, b, a give Ids() = a, b.
    if (templates_.contains(id)) continue;
    ids_.push_back(id);
    templates_[id] = weapon->GetGameObjectPtr();
  }
}

// Unknown ids return null before configs_[weaponId] is touched, so asking for them adds no empty
// entries. For known ids the first config found or made is kept, even if a garage appears later.
std::shared_ptr<weapons::WeaponConfig> DuelWeaponsService::GetConfig(const std::string& weaponId) {
  if (!templates_.contains(weaponId)) return nullptr;
  auto& config = configs_[weaponId];
  if (!config) {
    // The garage's record of the weapon when the game has one; the scenes without a garage make
    // their own.
    if (auto garage = foundation::CachedServices::Weapons()) config = garage->GetConfig(weaponId);
    // Reached both when there is no garage and when the garage has no record of this weapon. Only
    // a config made here is given the duel's settings; the garage's is left as it came.
    if (!config) {
      config = std::make_shared<weapons::WeaponConfig>(weaponId, weaponId, "", "");
      config->SetSettingsService(&settings_);
    }
  }
  return config;
}

// Unlike GetConfig, an unknown id throws. The assets wrap the template stored by the constructor,
// so nothing is loaded again.
std::shared_ptr<weapons::WeaponAssets> DuelWeaponsService::LoadWeaponAssets(weapons::WeaponConfig& config) {
  const auto found = templates_.find(config.Id());
  if (found == templates_.end()) throw VehicleException("No weapon template for " + config.Id());
  return std::make_shared<weapons::WeaponAssets>(found->second);
}

// Builds one prototype tank per side and fills the team with copies of it. With teamSize 3 and two
// weapons, each side gets three tanks with two weapon entries each, and a teamSize of 0 gives
// empty sides.
std::shared_ptr<teams::MatchmakingData> MakeDuelLineUp(const DuelLineUpValues& values, const DuelWeaponsService& weapons) {
  const auto side = [&](const std::string& id, const std::string& skin) {
    auto tank = std::make_shared<TankCreationData>();
    tank->Id = id;
    tank->SkinId = skin;
    // Both sides start as the player's; DuelAi::AssignActors can give a side to the computer
    // afterwards.
    tank->ActorType = ActorType::Player;
    tank->BaseHealth = values.health;
    tank->BaseDamage = values.baseDamage;
    tank->ArmorMultiplier = values.armor;
    auto bonuses = std::make_shared<BonusData>();
    // Each weapon needs a matching bonus entry, so the two lists are filled in the same loop and
    // keep the same order.
    for (const auto& weapon : weapons.Ids()) {
      tank->Weapons.push_back({weapon, 1, 1});
      bonuses->WeaponBonuses.push_back(std::make_shared<weapons::WeaponBonus>(weapon));
    }
    tank->BonusData = bonuses;
    teams::VehicleCreationDataList copies;
    for (int i = 0; i < values.teamSize; ++i) copies.push_back(tank->GetCopy());
    return copies;
  };
  std::vector<teams::MatchmakingWaveDataPtr> waves{
      std::make_shared<teams::MatchmakingWaveData>(0, settings::TeamType::Left, side("left", values.leftSkin)),
      std::make_shared<teams::MatchmakingWaveData>(0, settings::TeamType::Right, side("right", values.rightSkin))};
  return std::make_shared<teams::MatchmakingData>(std::move(waves), values.teamSize, values.teamSize);
}

namespace {

// The player's rank and endless counter: the progression service's once it runs, else the saved
// progression's counter with rank 0.
class PlayerProgress final : public teams::IMatchmakingProgress {
 public:
  PlayerProgress(std::shared_ptr<meta::IProgressionService> service, std::shared_ptr<settings::IProgressionPrefs> prefs)
      : service_(std::move(service)), prefs_(std::move(prefs)) {}
  // The rank has no saved fallback here, while the endless counter below falls back to the prefs
  // and only then to 0.
  int Rank() const override { return service_ ? service_->Rank() : 0; }
  int EndlessLevelCounter() const override {
    if (service_) return service_->EndlessLevelCounter();
    return prefs_ ? prefs_->EndlessLevelCounter() : 0;
  }

 private:
  std::shared_ptr<meta::IProgressionService> service_;
  std::shared_ptr<settings::IProgressionPrefs> prefs_;
};

// The services every line-up draws on, gathered once; null members mean the game has not started them.
struct LineUpSources {
  std::shared_ptr<teams::ITanksService> tanks = foundation::CachedServices::Tanks();
  std::shared_ptr<teams::ICommandersService> commanders = foundation::CachedServices::CommandersService();
  std::shared_ptr<teams::IPowerService> power = foundation::CachedServices::PowerService();
  std::shared_ptr<teams::IBonusesService> bonuses = foundation::CachedServices::BonusesService();
  std::shared_ptr<teams::ITanksUpgradeService> upgrades = foundation::CachedServices::TanksUpgrade();
  std::shared_ptr<settings::IExternalGameSettingsService> settings =
      foundation::CachedServices::ExternalGameSettingsService();
  std::shared_ptr<settings::IPlayerPrefsService> prefs = foundation::CachedServices::PlayerPrefs();
  std::optional<PlayerProgress> progress;

  // Has to return true before Services() is called, because only then is progress filled. The
  // settings service is not checked here: the campaign line-up does without it, and the other two
  // test it themselves.
  bool Ready() {
    if (!tanks || !commanders || !power || !bonuses || !upgrades || !prefs) return false;
    progress.emplace(foundation::CachedServices::ProgressionService(), prefs->Progression());
    return true;
  }
  // Hands out raw pointers, including one to the progress member, so this object must stay alive
  // and in place for as long as a manager uses the result.
  teams::MatchmakingServices Services(const teams::CustomVehiclesService* customVehicles = nullptr) const {
    return {tanks.get(), commanders.get(), power.get(), bonuses.get(), upgrades.get(), &*progress, customVehicles};
  }
};

}  // namespace

// The locals are declared before the manager, so they are destroyed after it. That keeps the
// services, statistics, prefs and config valid for the manager's whole life.
std::shared_ptr<teams::MatchmakingData> MakeGameLineUp() {
  LineUpSources sources;
  if (!sources.Ready() || !sources.settings) return nullptr;
  auto statistics = sources.prefs->BattleStatistic();
  auto matchmakingPrefs = sources.prefs->MatchmakingPrefs();
  if (!statistics || !matchmakingPrefs) return nullptr;
  // The manager keeps a reference to the config.
  const auto config = teams::MatchmakingConfig::Load();
  teams::CommonMatchmakingManager manager(sources.Services(), *sources.settings, *statistics, *matchmakingPrefs, config);
  return manager.GetMatchmakingData();
}

std::shared_ptr<teams::MatchmakingData> MakeCompetitionLineUp() {
  LineUpSources sources;
  if (!sources.Ready() || !sources.settings) return nullptr;
  auto statistics = sources.prefs->BattleStatistic();
  auto matchmakingPrefs = sources.prefs->MatchmakingPrefs();
  if (!statistics || !matchmakingPrefs) return nullptr;
  const auto mode = level::LoadModeConfig(settings::GameMode::Competition);
  const auto* competition = dynamic_cast<const level::CompetitionModeConfig*>(mode.get());
  // A null mode config or one of another type fails the cast, and the line-up then has a single
  // wave.
  const int waves = competition ? competition->defaultWavesCount : 1;
  const auto config = teams::MatchmakingConfig::Load();
  teams::CompetitionMatchmakingManager manager(sources.Services(), *sources.settings, *statistics, *matchmakingPrefs,
                                               config, waves);
  return manager.GetMatchmakingData();
}

// Needs neither the battle statistics nor the matchmaking prefs, so only Ready() decides about
// null. A custom vehicles service that is absent or of another type reaches the manager as null,
// the same as the default of Services().
std::shared_ptr<teams::MatchmakingData> MakeCampaignLineUp(const settings::CampaignLevelConfig& stage) {
  LineUpSources sources;
  if (!sources.Ready()) return nullptr;
  teams::CampaignMatchmakingManager manager(
      stage, sources.Services(dynamic_cast<const teams::CustomVehiclesService*>(
                 foundation::CachedServices::CustomVehicles().get())));
  return manager.GetMatchmakingData();
}

}  // namespace quillmoor::vehicles
