#pragma once
// The battle's switchboard for computer-driven vehicles. Whenever vehicles spawn it builds one AI
// behaviour for every living vehicle whose actor is an AI actor, with the configs of a random
// container picked by that actor's difficulty; when the turn flow lets such a vehicle act
// (AiActor.Act) it starts the behaviour's act with a cancellation token, which is cancelled when
// the player action ends or no entity acts. A failing act (a missing config, no usable weapon) is
// logged with its cause and ends the vehicle's action, so the turn goes on; only cancellation is
// quiet. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "battle/vehicles/ai/ai_behaviour.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_gizmos_drawer.h"
#include "battle/vehicles/ai/ai_manager_contract.h"
#include "contracts/settings/enums.h"
#include "engine/async/cancellation.h"

namespace quillmoor::vehicles {
class VehicleEntity;
}

namespace quillmoor::teams {

class ICustomVehiclesService;
class TeamManager;

// The level's parts the behaviours are built from (all borrowed).
struct AiManagerParts {
  level::ILevelFlowEvents* levelFlowEvents = nullptr;
  terrain::TerrainSpline* terrainSpline = nullptr;
  foundation::Bounds motionBounds;
  TeamManager* teamManager = nullptr;
  weapons::WeaponsManager* weaponsManager = nullptr;
  weapons::AffectManager* affectManager = nullptr;
  std::function<std::vector<float>(vehicles::AiMapItemKind)> mapItems;
  settings::GameMode gameMode = settings::GameMode::None;
  const level::WindPowerCalculator* windPowerCalculator = nullptr;
  vehicles::AiAimSolver aimSolver;
  // Null: a non-tank vehicle's behaviour comes from its own config.
  ICustomVehiclesService* customVehicles = nullptr;
};

class AiManager final : public vehicles::IAiManager {
 public:
  struct AiVehicle {
    engine::Handle<vehicles::VehicleController> OwnVehicle;
    std::shared_ptr<vehicles::IAiBehaviour> AiBehaviour;
    // Shared by the side's AI vehicles; not updated as opponents die.
    std::shared_ptr<std::vector<engine::Handle<vehicles::VehicleController>>> OpponentVehicles;
    // The opponents that still exist.
    std::vector<vehicles::VehicleController*> Opponents() const;
    // Starts the act without awaiting it.
    void Act(engine::CancellationToken token);
    // While the act started last has not ended.
    std::shared_ptr<bool> Running = std::make_shared<bool>(false);
  };

  explicit AiManager(vehicles::AiConfigsContainers defaultContainers,
                     std::map<settings::GameMode, vehicles::AiConfigsContainers> overrideContainers = {});
  ~AiManager() override;

  // Once per battle; subscribes to the flow hub and builds the AI vehicles of the sides as they are.
  void Initialize(AiManagerParts parts);
  // Starts the acting vehicle's act (once per player action). Throws AiVehicleException
  // "AiVehicle is missing from AiManager list" or "Ai vehicle can not act".
  void Act(vehicles::VehicleController& actingVehicle) override;
  void Deinitialize();

  // The AI vehicles of one side (empty when none).
  const std::vector<AiVehicle>& TeamAiVehicles(settings::TeamType team) const;
  const AiVehicle* LastActingAiVehicle() const noexcept { return last_acting_; }
  // Whether an act started in this player action is still running.
  bool IsActRunning() const noexcept { return last_acting_ != nullptr && *last_acting_->Running; }
  vehicles::AiGizmosDrawer& Gizmos() noexcept { return gizmos_; }
  bool IsInitialized() const noexcept { return initialized_; }
  // Rebuilds every side's AI vehicles (the spawn event does it too).
  void UpdateAiVehicles();

 private:
  std::shared_ptr<vehicles::IAiBehaviour> CreateBehaviour(vehicles::VehicleEntity& entity,
                                                          const vehicles::AiConfigsContainer& container,
                                                          int difficulty);
  void ResetTokenSource();

  vehicles::AiConfigsContainers default_containers_;
  std::map<settings::GameMode, vehicles::AiConfigsContainers> override_containers_;
  vehicles::AiGizmosDrawer gizmos_;
  std::map<settings::TeamType, std::vector<AiVehicle>> team_ai_vehicles_;
  AiManagerParts parts_;
  std::unique_ptr<engine::CancellationTokenSource> token_source_;
  const AiVehicle* last_acting_ = nullptr;
  bool initialized_ = false;
  int spawned_token_ = 0, acting_changed_token_ = 0, action_completed_token_ = 0;
};

}  // namespace quillmoor::teams
