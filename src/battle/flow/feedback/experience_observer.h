#pragma once
// Records the player's deeds during the player's own turns as progression actions with the
// experience bonus service: hits on the opposing vehicle taken at the turn's start, perfect shots,
// destroyed animals and props. It listens from a player turn's start until the player's shot
// completes; a player turn that ends without a shot is closed at the next turn start (of either
// side), so nothing is ever heard twice. Main thread only.
//
// Level-object component "ExperienceObserver" (no fields).

#include <memory>

#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::meta {
class IExperienceBonusService;
}
namespace quillmoor::terrain {
class TerrainObjectEvents;
}
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::vehicles {
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles

namespace quillmoor::level {

class IReadOnlyLevelFlowEvents;
class IReadOnlyPerfectEvents;

class ExperienceObserver : public engine::Component {
 public:
  ExperienceObserver();
  ~ExperienceObserver() override;

  // All borrowed, outliving Deinitialize; the terrain-object hub may be null (a scene without
  // terrain objects). The player's vehicle is the first entity whose actor is the player; a turn
  // is the player's while any player vehicle acts (a side of five acts through its middle one).
  void Initialize(meta::IExperienceBonusService& experienceBonusService,
                  terrain::TerrainObjectEvents* terrainObjectEvents, IReadOnlyPerfectEvents& perfectEvents,
                  IReadOnlyLevelFlowEvents& levelFlowEvents, teams::TeamManager& teamManager);
  void Deinitialize();
  bool IsInitialized() const noexcept { return level_flow_events_ != nullptr; }

  vehicles::VehicleEntity* PlayerEntity() const noexcept { return player_entity_; }
  // True while the turn's deeds are heard.
  bool IsListening() const noexcept { return listening_; }
  float CurrentOpponentInitialHealthPoints() const noexcept { return current_opponent_initial_health_points_; }

  static void Describe(engine::ComponentType<ExperienceObserver>&) {}

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnTurnStarted(vehicles::VehicleEntity& entity);
  void OnShootCompleted();
  void Subscribe();
  void Unsubscribe();
  bool IsPlayerActing() const;

  meta::IExperienceBonusService* experience_bonus_service_ = nullptr;
  terrain::TerrainObjectEvents* terrain_object_events_ = nullptr;
  IReadOnlyPerfectEvents* perfect_events_ = nullptr;
  IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  vehicles::VehicleEntity* player_entity_ = nullptr;
  float current_opponent_initial_health_points_ = 0.0f;
  int turn_started_token_ = 0;
  int shoot_completed_token_ = 0;

  bool listening_ = false;
  int perfect_token_ = 0;
  int animal_token_ = 0;
  int static_object_token_ = 0;
  vehicles::VehicleController* opponent_ = nullptr;
  std::weak_ptr<engine::Object> opponent_life_;
  int damaged_token_ = 0;
};

}  // namespace quillmoor::level
