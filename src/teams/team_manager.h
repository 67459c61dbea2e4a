#pragma once
// The battle's two sides and whose turn it is. The turn flow decides the acting vehicle; here it is
// only stored (SetActingVehicleEntity), and the acting side follows from it. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "teams/team.h"

namespace quillmoor::teams {

class TeamManager {
 public:
  // Creates the empty Left and Right teams.
  TeamManager();

  const std::map<settings::TeamType, std::shared_ptr<Team>>& Teams() const noexcept { return teams_; }
  Team& LeftTeam() const { return *teams_.at(settings::TeamType::Left); }
  Team& RightTeam() const { return *teams_.at(settings::TeamType::Right); }

  // Null before the first turn.
  VehicleEntity* ActingVehicleEntity() const noexcept { return acting_vehicle_entity_; }
  settings::TeamType ActingTeamType() const noexcept { return acting_team_; }
  // Stores the entity, makes its side the acting one and that side's acting vehicle; null clears
  // the acting side. Throws TeamManagerException for an entity of neither side.
  void SetActingVehicleEntity(VehicleEntity* entity);
  // The acting side's entities, and the other side's; empty while no side acts.
  const VehicleEntityList& ActingVehicleEntities() const;
  const VehicleEntityList& OpponentVehicleEntities() const;

  // Left and Right swap; None throws std::invalid_argument "Wrong acting team: None".
  static settings::TeamType GetOpponentTeamForTeam(settings::TeamType teamType);
  // The side that holds the vehicle, or null.
  Team* FindTeam(const vehicles::VehicleController& vehicle) const;
  // Every side's vehicles are deinitialized and forgotten.
  void Deinitialize();

 private:
  std::map<settings::TeamType, std::shared_ptr<Team>> teams_;
  VehicleEntity* acting_vehicle_entity_ = nullptr;
  settings::TeamType acting_team_ = settings::TeamType::None;
};

struct TeamManagerExtensions {
  // The alive vehicles of the vehicle's side (itself included when alive), in team order; none
  // when no side holds the vehicle.
  static std::optional<std::vector<vehicles::VehicleController*>> GetAliveTeammateControllers(
      const TeamManager& teamManager, const vehicles::VehicleController& vehicle);
};

}  // namespace quillmoor::teams
