/*
 * Runs the two sides of a battle and the turn between them. Initialize builds the wave controller,
 * the vehicle creator and one Team per side with its first wave, but the vehicles are readied only
 * by InitializeNewVehicles. From then on acting_team_ decides which Team counts as acting and
 * which as opponent, ShowNewDeath carries out pending deaths, and TryCreateNextWave refills a side
 * once none of its vehicles is alive. The list all_vehicle_entities_ collects the vehicles of both
 * sides over the waves until Deinitialize, which also drops the teams and the battle data.
 */
#include "teams/team_manager.h"

#include <cmath>
#include <stdexcept>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/contracts/weapons/damage.h"
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "foundation/utils/comparable_extensions.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/teams_exceptions.h"

namespace quillmoor::teams {

namespace {
const VehicleEntityList& NoEntities() {
  // A static empty list lets the accessors return a reference that stays valid after the call,
  // even with no battle running.
  static const VehicleEntityList empty;
  return empty;
}
}  // namespace

TeamManager::~TeamManager() {
  // A destructor that throws ends the process: a failing teardown is logged instead.
  try {
    Deinitialize();
  } catch (...) {
    engine::LogCurrentException("team manager teardown");
  }
}

void TeamManager::Initialize(TeamManagerData data) {
  // The previous battle goes first. The new data came in by value, so resetting data_ in there
  // does not touch it.
  Deinitialize();
  // Thrown before data_ is filled, which leaves the manager empty rather than half set up.
  if (!data.MatchmakingData) throw TeamManagerException("Team manager needs the battle's matchmaking data");
  data_ = std::move(data);
  all_vehicle_entities_.clear();

  vehicles::VehicleInitializationData init;
  init.LevelRoot = data_.LevelRoot;
  init.AiManager = data_.AiManager;
  init.ControllerTemplate = tankControllerTemplate;
  init.PresentationSettingsByActorTypes = tankPresentationSettingsByActorTypes;
  init.LevelFlowEvents = data_.LevelFlowEvents;
  init.FeedbackEvents = data_.FeedbackEvents;
  init.TerrainEvents = data_.TerrainEvents;
  init.ColorScheme = data_.ColorScheme;
  init.GameMode = data_.GameMode;
  init.FxController = data_.FxController;
  init.SoundManager = data_.SoundManager;
  init.Updater = data_.Updater;
  init.TapticService = data_.TapticService;
  init.Anchors = data_.Anchors;
  init.ShotSettings = data_.ShotSettingsService;

  waves_controller_ = std::make_unique<WavesController>(data_.MatchmakingData, 0);
  vehicle_creator_ =
      std::make_unique<VehicleCreator>(data_.VehicleCommonData, std::move(init), data_.TanksService,
                                       data_.CustomVehiclesService, data_.WeaponsService,
                                       data_.ExternalGameSettingsService);
  acting_team_ = ChooseFirstActingTeam();

  // Both first waves are fetched before any team is made, so a line-up lacking one throws while
  // there are no vehicles to tear down.
  const auto leftWave = waves_controller_->GetCurrentWaveData(settings::TeamType::Left);
  const auto rightWave = waves_controller_->GetCurrentWaveData(settings::TeamType::Right);
  for (const auto& [type, wave] : {std::pair{settings::TeamType::Left, leftWave},
                                   std::pair{settings::TeamType::Right, rightWave}}) {
    auto team = std::make_shared<Team>(data_.AffectEvents, data_.LevelFlowEvents, CreateTeamPlacer(type),
                                       engine::EnumToString(type), type);
    // The team is listed before its wave is created, so that Deinitialize can still reach it if
    // the creation throws.
    teams_[type] = team;
    CreateWaveInto(*team, *wave);
  }
  // Set only after both sides stand, and before the spawn event, so that listeners find the
  // manager already marked as initialized.
  initialized_ = true;
  if (data_.LevelFlowEvents != nullptr) data_.LevelFlowEvents->SpawnVehicles(all_vehicle_entities_);
  SubscribeDeveloperRequests();
}

void TeamManager::SubscribeDeveloperRequests() {
  // The tokens are stored in the order of the subscriptions, and UnsubscribeDeveloperRequests
  // pairs them up by index alone. A new request needs a line in both places and the count there
  // raised.
  dev_tokens_ = {VehiclesTab::OnCurrentTankKillRequested().Add([this] { KillCurrentTank(); }),
                 VehiclesTab::OnOpponentTankKillRequested().Add([this] { KillOpponentTank(); }),
                 VehiclesTab::OnOpponentTanksKillRequested().Add([this] { KillOpponentTanks(); }),
                 VehiclesTab::OnCurrentTankSetLowHPRequested().Add([this] { SetCurrentTankLowHP(); }),
                 VehiclesTab::OnOpponentTanksSetLowHPRequested().Add([this] { SetOpponentTanksLowHP(); }),
                 VehiclesTab::OnTankScaleChangeRequested().Add([this](const TankScaleData& d) { ChangeTankScale(d); })};
}

void TeamManager::UnsubscribeDeveloperRequests() {
  // Anything but six tokens means there is no full set to give back, as before the first
  // Initialize or after an earlier teardown. The indexing below relies on this check.
  if (dev_tokens_.size() != 6) {
    dev_tokens_.clear();
    return;
  }
  VehiclesTab::OnCurrentTankKillRequested().Remove(dev_tokens_[0]);
  VehiclesTab::OnOpponentTankKillRequested().Remove(dev_tokens_[1]);
  VehiclesTab::OnOpponentTanksKillRequested().Remove(dev_tokens_[2]);
  VehiclesTab::OnCurrentTankSetLowHPRequested().Remove(dev_tokens_[3]);
  VehiclesTab::OnOpponentTanksSetLowHPRequested().Remove(dev_tokens_[4]);
  VehiclesTab::OnTankScaleChangeRequested().Remove(dev_tokens_[5]);
  dev_tokens_.clear();
}

namespace {
void Fatal(VehicleEntity* entity) {
  if (auto* controller = entity != nullptr ? entity->Controller() : nullptr) controller->ApplyFatalDamage();
}
void LowHP(VehicleEntity* entity) {
  auto* controller = entity != nullptr ? entity->Controller() : nullptr;
  if (controller == nullptr) return;
  // Works out the damage that takes the vehicle down to 10 points: from 120 it is 110. At 10
  // points or fewer the result is zero or negative, and the vehicle is left alone.
  const int damage = controller->CurrentHealthPoints() - 10;
  if (damage <= 0) return;
  controller->ApplyDamage(std::make_shared<weapons::DamageData>("cheatmenu", controller, damage, damage));
}
}  // namespace

void TeamManager::KillCurrentTank() { Fatal(ActingVehicleEntity()); }
void TeamManager::KillOpponentTank() { Fatal(OpponentVehicleEntity()); }
void TeamManager::KillOpponentTanks() {
  for (const auto& entity : OpponentVehicleEntities()) Fatal(entity.get());
}
void TeamManager::SetCurrentTankLowHP() { LowHP(ActingVehicleEntity()); }
void TeamManager::SetOpponentTanksLowHP() {
  for (const auto& entity : OpponentVehicleEntities()) LowHP(entity.get());
}

void TeamManager::ChangeTankScale(const TankScaleData& data) {
  if (data.TeamType == settings::TeamType::None || !teams_.contains(data.TeamType)) {
    engine::LogError("Incorrect team type");
    return;
  }
  const auto& entities = teams_.at(data.TeamType)->VehicleEntities();
  // The index counts from 0 within the side's current wave: with three vehicles, 0 to 2 pass.
  // Negative values must be caught before the cast to an unsigned index, where -1 would become a
  // huge number.
  if (data.TankIndex < 0 || data.TankIndex >= static_cast<int>(entities.size())) {
    engine::LogError("Incorrect tank index");
    return;
  }
  if (auto* controller = entities[static_cast<std::size_t>(data.TankIndex)]->Controller())
    controller->GetTransform().SetLocalScale({data.TankScale, data.TankScale, 1.0f});
}

settings::TeamType TeamManager::ChooseFirstActingTeam() const {
  using Overrides = foundation::OverrideDevContentProperties;
  // A developer override wins over the configured value; without one, value_or falls back to the
  // setting. The chance and its switch below work the same way.
  const settings::TeamType first = Overrides::FirstActingTeam().value_or(firstActingTeam);
  if (first == settings::TeamType::None) throw TeamManagerException("Incorrect first acting team");
  const bool enabled = Overrides::IsOpponentActingTeamChanceEnabled().value_or(isOpponentTeamActingChanceEnabled);
  if (!enabled) return first;
  const float draw = engine::Random::Value();
  const float chance = Overrides::OpponentActingTeamChance().value_or(opponentTeamActingChance);
  // The draw can only flip the choice made above. With Left first and a chance of 0.3, a draw of
  // 0.1 gives Right and a draw of 0.6 keeps Left.
  if (foundation::FloatExtensions::IsAbsolutelyLess(draw, chance)) return GetOpponentTeamForTeam(first);
  return first;
}

std::shared_ptr<TeamPlacer> TeamManager::CreateTeamPlacer(settings::TeamType team) const {
  for (const auto& position : teamPositions)
    if (position.team == team)
      return std::make_shared<TeamPlacer>(data_.MotionResolver, position.followingSplineDistance,
                                          position.actingTankNormalizedPosition, position.direction);
  // A level without a stand for a side is a configuration fault: say which side.
  throw TeamManagerException("No team position for team " + engine::EnumToString(team));
}

std::shared_ptr<TeamPlacer> CampaignTeamManager::CreateTeamPlacer(settings::TeamType team) const {
  for (const auto& position : teamPositions)
    if (position.team == team)
      return std::make_shared<CampaignTeamPlacer>(Data().MotionResolver, position.followingSplineDistance,
                                                  position.actingTankNormalizedPosition, position.direction,
                                                  Data().FortPosition);
  throw TeamManagerException("No team position for team " + engine::EnumToString(team));
}

void TeamManager::CreateWaveInto(Team& team, const MatchmakingWaveData& wave) {
  auto created = vehicle_creator_->CreateWave(wave, *team.GetTeamPlacer());
  team.AddVehiclesData(std::move(created.EntityLoaderPairs));
  all_vehicle_entities_.insert(all_vehicle_entities_.end(), created.CreatedEntities.begin(),
                               created.CreatedEntities.end());
}

void TeamManager::InitializeNewVehicles() {
  // Needed once after Initialize, which creates the first waves but readies no vehicle and picks
  // none to act. Later waves get this call inside TryCreatePredefinedWave.
  LeftTeam().InitializeVehicles();
  RightTeam().InitializeVehicles();
}

void TeamManager::SwitchActingTeam() {
  acting_team_ = acting_team_ == settings::TeamType::Left ? settings::TeamType::Right : settings::TeamType::Left;
  // The side whose turn begins lines its living teammates up with its acting vehicle's aim, which
  // they may not have copied since its last turn.
  ActingTeam().SyncTeammates();
}

void TeamManager::ShowNewDeath() {
  LeftTeam().TryKillVehicles();
  RightTeam().TryKillVehicles();
}

std::optional<MatchmakingWaveDataPtr> TeamManager::TryGetNextWaveData(settings::TeamType team) const {
  if (!waves_controller_ || !waves_controller_->HasNextWaveData(team)) return std::nullopt;
  return waves_controller_->GetNextWaveData(team);
}

void TeamManager::TryCreateNextWave(settings::TeamType team) {
  if (const auto next = TryGetNextWaveData(team)) TryCreatePredefinedWave(**next);
}

void TeamManager::TryCreatePredefinedWave(const MatchmakingWaveData& wave) {
  Team& team = *teams_.at(wave.GetTeamType());
  if (team.AliveVehiclesCount() > 0) return;
  // Must come before the new vehicles: it empties the side's lists and totals, and run later it
  // would throw the new wave away.
  team.PrepareNextWave();
  // Marks where the new vehicles begin. With 6 entities so far and 3 added, the spawn event below
  // gets entries 6 to 8, not those of earlier waves again.
  const std::size_t before = all_vehicle_entities_.size();
  CreateWaveInto(team, wave);
  team.InitializeVehicles();
  // The index moves before the switch is announced, so a listener that asks for the current wave
  // gets the new one.
  waves_controller_->SetCurrentWaveIndex(wave.GetTeamType(), wave.WaveIndex());
  team.SendWaveSwitched();
  if (data_.LevelFlowEvents != nullptr)
    data_.LevelFlowEvents->SpawnVehicles(
        VehicleEntityList(all_vehicle_entities_.begin() + static_cast<std::ptrdiff_t>(before),
                          all_vehicle_entities_.end()));
}

void TeamManager::Deinitialize() {
  UnsubscribeDeveloperRequests();
  // Torn down explicitly, since teams are shared and a holder elsewhere could keep one in
  // existence past clear(), with its subscriptions still in place.
  for (const auto type : {settings::TeamType::Left, settings::TeamType::Right})
    if (const auto found = teams_.find(type); found != teams_.end()) found->second->Deinitialize();
  teams_.clear();
  all_vehicle_entities_.clear();
  waves_controller_.reset();
  vehicle_creator_.reset();
  data_ = TeamManagerData{};
  acting_team_ = settings::TeamType::None;
  initialized_ = false;
}

void TeamManager::KillVehicle(settings::TeamType team, int index) {
  const auto& entities = teams_.at(team)->VehicleEntities();
  if (index < 0 || index >= static_cast<int>(entities.size())) return;
  auto* controller = entities[static_cast<std::size_t>(index)]->Controller();
  if (controller != nullptr && controller->IsAlive()) controller->ApplyFatalDamage();
}

void TeamManager::KillAllVehicles() {
  for (const auto& entity : all_vehicle_entities_)
    if (auto* controller = entity->Controller(); controller != nullptr && controller->IsAlive())
      controller->ApplyFatalDamage();
}

VehicleEntity* TeamManager::ActingVehicleEntity() const {
  // Answers null outside a battle, when ActingTeam would have no team to return.
  if (acting_team_ == settings::TeamType::None || teams_.empty()) return nullptr;
  return ActingTeam().ActingVehicleEntity();
}

VehicleEntity* TeamManager::OpponentVehicleEntity() const {
  if (acting_team_ == settings::TeamType::None || teams_.empty()) return nullptr;
  return OpponentTeam().ActingVehicleEntity();
}

const VehicleEntityList& TeamManager::ActingVehicleEntities() const {
  // The reference leads into the team's own list, so its content changes with the next wave and it
  // must not be kept past Deinitialize.
  if (acting_team_ == settings::TeamType::None || teams_.empty()) return NoEntities();
  return ActingTeam().VehicleEntities();
}

const VehicleEntityList& TeamManager::OpponentVehicleEntities() const {
  if (acting_team_ == settings::TeamType::None || teams_.empty()) return NoEntities();
  return OpponentTeam().VehicleEntities();
}

std::vector<vehicles::VehicleController*> TeamManager::AllUncompletedDeathVehicles() const {
  std::vector<vehicles::VehicleController*> vehicles;
  for (const auto type : {settings::TeamType::Left, settings::TeamType::Right})
    if (const auto found = teams_.find(type); found != teams_.end())
      for (auto* controller : found->second->UncompletedDeathVehicles()) vehicles.push_back(controller);
  return vehicles;
}

std::map<settings::TeamType, int> TeamManager::CurrentWaveIndices() const {
  return waves_controller_ ? waves_controller_->CurrentWaveIndices() : std::map<settings::TeamType, int>{};
}
int TeamManager::LeftTeamWaveIndex() const { return waves_controller_ ? waves_controller_->LeftTeamWaveIndex() : 0; }
int TeamManager::RightTeamWaveIndex() const {
  return waves_controller_ ? waves_controller_->RightTeamWaveIndex() : 0;
}

bool TeamManager::HasNewDeath() const { return LeftTeam().HasNewDeath() || RightTeam().HasNewDeath(); }

bool TeamManager::IsLeftTeamTotallyDead() const {
  // Compares kills over the waves so far with the side's vehicle count for the battle, unlike
  // Team::IsTeamDead, which looks at the present wave. With 9 vehicles planned in three waves of
  // 3, the first 3 kills empty a wave, but only the ninth makes the side totally dead.
  return data_.MatchmakingData &&
         LeftTeam().TotalKilledVehiclesCount() >= data_.MatchmakingData->LeftTeamMaxBattleVehiclesCount();
}
bool TeamManager::IsRightTeamTotallyDead() const {
  return data_.MatchmakingData &&
         RightTeam().TotalKilledVehiclesCount() >= data_.MatchmakingData->RightTeamMaxBattleVehiclesCount();
}

settings::LevelResultType TeamManager::GetResult() const {
  const bool leftTotally = IsLeftTeamTotallyDead();
  const bool rightTotally = IsRightTeamTotallyDead();
  // The order of the tests matters. Both sides used up is a draw whichever side the player has,
  // and only after that does a battle with neither side dead count as Exit.
  if (leftTotally && rightTotally) return settings::LevelResultType::Draw;
  if (!IsLeftTeamDead() && !IsRightTeamDead()) return settings::LevelResultType::Exit;
  // Success takes the whole opposing line-up. With the player on the left and the right side at 9
  // of 9 lost, it is reached; at 3 of 9, with that wave dead, the result falls through to Fail.
  if (playerTeam == settings::TeamType::Left && rightTotally && !leftTotally) return settings::LevelResultType::Success;
  if (playerTeam == settings::TeamType::Right && leftTotally && !rightTotally) return settings::LevelResultType::Success;
  return settings::LevelResultType::Fail;
}

settings::TeamType TeamManager::GetOpponentTeamForTeam(settings::TeamType teamType) {
  switch (teamType) {
    case settings::TeamType::Left: return settings::TeamType::Right;
    case settings::TeamType::Right: return settings::TeamType::Left;
    default: throw std::invalid_argument("Wrong acting team: " + engine::EnumToString(teamType));
  }
}

Team* TeamManager::GetTeamOfVehicleController(const vehicles::VehicleController& vehicle) const {
  for (const auto type : {settings::TeamType::Left, settings::TeamType::Right})
    if (const auto found = teams_.find(type); found != teams_.end() && found->second->ContainsController(vehicle))
      return found->second.get();
  return nullptr;
}

Team* TeamManager::GetOpponentTeamForVehicleController(const vehicles::VehicleController& vehicle) const {
  const Team* team = GetTeamOfVehicleController(vehicle);
  if (team == nullptr) return nullptr;
  return teams_.at(GetOpponentTeamForTeam(team->Type())).get();
}

std::vector<vehicles::VehiclePresentationSettingsByActorType> LoadPresentationSettings() {
  const auto file = engine::ResolveContentFile("matchmaking", "presentation_settings");
  return PresentationSettingsFromJson(engine::ReadContentJson(file), file.string());
}

std::vector<vehicles::VehiclePresentationSettingsByActorType> PresentationSettingsFromJson(
    const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "expected an object");
  std::vector<vehicles::VehiclePresentationSettingsByActorType> result;
  for (const auto& [name, entry] : json.items()) {
    // The keys of the object are actor type names. An unknown one is an error and is not skipped,
    // so a misspelt name cannot pass unnoticed. An actor type absent from the file simply gets no
    // entry in the result.
    const auto actor = engine::EnumTryParse<vehicles::ActorType>(name);
    if (!actor) throw engine::ContentError(source, name + ": not an actor type");
    if (!entry.is_object()) throw engine::ContentError(source, name + ": expected an object");
    vehicles::VehiclePresentationSettings settings;
    // Pairs a JSON key with the flag it fills, so one loop can check them alike. The pointers lead
    // into the local settings, which is copied into the result only once the fields are filled.
    const std::pair<const char*, bool*> fields[] = {{"isControlsVisible", &settings.IsControlsVisible},
                                                    {"isPerfectsVisible", &settings.IsPerfectsVisible},
                                                    {"isAimTrajectoryVisible", &settings.IsAimTrajectoryVisible},
                                                    {"isAimInfoVisible", &settings.IsAimInfoVisible},
                                                    {"isAffectSoundEnabled", &settings.IsAffectSoundEnabled},
                                                    {"isTapticsEnabled", &settings.IsHapticsEnabled},
                                                    {"isAudioAnnouncersEnabled", &settings.IsAudioAnnouncersEnabled}};
    for (const auto& [field, target] : fields) {
      const auto found = entry.find(field);
      // No default stands in for a missing flag, and numbers or quoted words are refused just
      // below. Keys that are not in the table are ignored.
      if (found == entry.end()) throw engine::ContentError(source, name + "." + field + ": missing");
      if (!found->is_boolean()) throw engine::ContentError(source, name + "." + field + ": expected true or false");
      *target = found->get<bool>();
    }
    result.push_back({*actor, settings});
  }
  return result;
}

// --- extensions ---

std::optional<std::vector<vehicles::VehicleController*>> TeamManagerExtensions::GetAliveTeammateControllers(
    const TeamManager& teamManager, const vehicles::VehicleController& vehicle) {
  const Team* team = teamManager.GetTeamOfVehicleController(vehicle);
  // No value means the vehicle is in neither team, while an empty list means its team has nobody
  // alive. The vehicle itself is in the list when it is alive.
  if (team == nullptr) return std::nullopt;
  return TeamExtensions::GetAliveTeamVehicles(*team);
}

vehicles::VehicleController* TeamManagerExtensions::GetNearestAliveEnemyVehicle(
    const TeamManager& teamManager, const vehicles::VehicleController& target) {
  const Team* opponents = teamManager.GetOpponentTeamForVehicleController(target);
  if (opponents == nullptr) return nullptr;
  vehicles::VehicleController* nearest = nullptr;
  float best = 0.0f;
  for (auto* controller : TeamExtensions::GetAliveTeamVehicles(*opponents)) {
    const float distance = std::fabs(controller->SplinePosition() - target.SplinePosition());
    // The first candidate is taken whatever its distance, so the starting value of best does not
    // matter. For a target at 50 with enemies at 30 and 70, both are 20 away and the earlier in
    // team order stays, since only a smaller distance replaces it.
    if (nearest == nullptr || distance < best) {
      nearest = controller;
      best = distance;
    }
  }
  return nearest;
}

std::map<settings::TeamType, int> TeamManagerExtensions::GetTotalKilledVehicles(const TeamManager& teamManager) {
  std::map<settings::TeamType, int> killed;
  for (const auto& [type, team] : teamManager.Teams()) killed[type] = team->TotalKilledVehiclesCount();
  return killed;
}

std::vector<float> TeamManagerExtensions::GetWaveSpawnNormalizedPositions(const TeamManager& teamManager,
                                                                          const MatchmakingWaveData& wave) {
  const TeamPlacer* placer = teamManager.Teams().at(wave.GetTeamType())->GetTeamPlacer();
  std::vector<float> positions;
  if (placer == nullptr) return positions;
  // The deltas are offsets from the acting vehicle's place: 0.25 with deltas of -0.05 and 0.05
  // gives 0.2 and 0.3. The sums are not clamped here.
  for (const float delta : placer->GetSpawnNormalizedPositionDeltas(wave.VehiclesCount()))
    positions.push_back(placer->ActingTankNormalizedPosition() + delta);
  return positions;
}

}  // namespace quillmoor::teams
