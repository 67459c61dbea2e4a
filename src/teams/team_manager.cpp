#include "teams/team_manager.h"

#include <stdexcept>

#include "engine/core/type_enum.h"
#include "teams/teams_exceptions.h"
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::teams {

namespace {
const VehicleEntityList& NoEntities() {
  static const VehicleEntityList empty;
  return empty;
}
}  // namespace

TeamManager::TeamManager() {
  teams_.emplace(settings::TeamType::Left, std::make_shared<Team>(settings::TeamType::Left));
  teams_.emplace(settings::TeamType::Right, std::make_shared<Team>(settings::TeamType::Right));
}

void TeamManager::SetActingVehicleEntity(VehicleEntity* entity) {
  if (entity == nullptr) {
    acting_vehicle_entity_ = nullptr;
    acting_team_ = settings::TeamType::None;
    return;
  }
  Team* owner = nullptr;
  for (const auto& [type, team] : teams_)
    for (const auto& own : team->VehicleEntities())
      if (own.get() == entity) owner = team.get();
  if (owner == nullptr) throw TeamManagerException("The acting vehicle entity belongs to no team");
  owner->SetActingVehicleEntity(entity);
  acting_vehicle_entity_ = entity;
  acting_team_ = owner->Type();
}

const VehicleEntityList& TeamManager::ActingVehicleEntities() const {
  if (acting_team_ == settings::TeamType::None) return NoEntities();
  return teams_.at(acting_team_)->VehicleEntities();
}

const VehicleEntityList& TeamManager::OpponentVehicleEntities() const {
  if (acting_team_ == settings::TeamType::None) return NoEntities();
  return teams_.at(GetOpponentTeamForTeam(acting_team_))->VehicleEntities();
}

settings::TeamType TeamManager::GetOpponentTeamForTeam(settings::TeamType teamType) {
  switch (teamType) {
    case settings::TeamType::Left: return settings::TeamType::Right;
    case settings::TeamType::Right: return settings::TeamType::Left;
    default: throw std::invalid_argument("Wrong acting team: " + engine::EnumToString(teamType));
  }
}

Team* TeamManager::FindTeam(const vehicles::VehicleController& vehicle) const {
  for (const auto& [type, team] : teams_)
    if (team->ContainsController(vehicle)) return team.get();
  return nullptr;
}

void TeamManager::Deinitialize() {
  acting_vehicle_entity_ = nullptr;
  acting_team_ = settings::TeamType::None;
  for (const auto& [type, team] : teams_) team->DeinitializeVehicles();
}

std::optional<std::vector<vehicles::VehicleController*>> TeamManagerExtensions::GetAliveTeammateControllers(
    const TeamManager& teamManager, const vehicles::VehicleController& vehicle) {
  const Team* team = teamManager.FindTeam(vehicle);
  if (team == nullptr) return std::nullopt;
  return TeamExtensions::GetAliveTeamVehicles(*team);
}

}  // namespace quillmoor::teams
