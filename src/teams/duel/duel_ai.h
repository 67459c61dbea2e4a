#pragma once
// The duel's computer opponent: a component next to the TankDuel that gives the sides it names to
// the computer (difficulty 0: the player) and, until the turn flow exists, raises the turn's events
// the AI listens to: the acting entity changed and TryAct at each turn start, the player action
// completed when the shot starts (or the action finishes without one), and the AI's requested shot
// fired once the tank stands. A vehicle's FinishAction() ends its turn. With a turn limit the duel
// ends as a draw after that many turns; at its end it prints the winner and the turns and, with
// "quitWhenOver" in a headless run, quits the game with 0.
//
// Scene file type "DuelAi", fields: "leftDifficulty" (0), "rightDifficulty" (0), "configs"
// ("vehicles/ai/ai_configs_containers.json"), "turnLimit" (0: none), "quitWhenOver" (false), and the
// computer's special units on its side (the right one unless only the left is the computer's):
// "kamikadzeAt" and "fortsAt" (positions along the ground, 0…1), "fortTurrets" (4), "unitsSkin", "fortSkin" (the forts' own skin),
// "unitsWeapons" (template names; the forts'), "kamikadzeWeapons" (the blast that ends the unit), "turnTimeGuard" (120: seconds of game clock after which a
// computer's turn that has not ended is logged with its state and ended; 0: none). The side's tank
// and its units take the side's turns in turn. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/vehicles/ai/ai_behaviour.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "contracts/settings/enums.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::teams {
class AiManager;
class MatchmakingData;
}

namespace quillmoor::vehicles {

class TankDuel;
class VehicleController;
class VehicleEntity;
struct DuelTankServices;

class DuelAi : public engine::Component {
 public:
  int leftDifficulty = 0;
  int rightDifficulty = 0;
  std::string configs = "vehicles/ai/ai_configs_containers.json";
  int turnLimit = 0;
  bool quitWhenOver = false;
  std::vector<float> kamikadzeAt;
  std::vector<float> fortsAt;
  int fortTurrets = 4;
  std::string unitsSkin = "vehicles/skins/tank_bruno_skin";
  std::string fortSkin = "vehicles/skins/fort_skin";
  std::vector<std::string> unitsWeapons{"weapons/arc_shell"};
  std::vector<std::string> kamikadzeWeapons{"weapons/kamikadze_blast"};
  float turnTimeGuard = 120.0f;
  // Set before the duel builds: used instead of the content's configs (tests).
  std::optional<AiConfigsContainers> overrideConfigs;
  // Set before the duel builds: solves the computer's aims instead of the duel's solver (tests).
  AiAimSolver aimSolver;

  DuelAi();
  ~DuelAi() override;
  static void Describe(engine::ComponentType<DuelAi>& type);

  // --- the duel's calls ---
  // Before the tanks are built: the AI manager and the AI's presentation for the tanks.
  void Prepare(DuelTankServices& services);
  // Each side's vehicles become the computer's at the scene's difficulty for that side, or the
  // player's at 0.
  void AssignActors(teams::MatchmakingData& lineUp) const;
  // Once the tanks stand.
  void Start(TankDuel& duel);
  // At each turn start, after the acting vehicle is set (null: nobody can act).
  void OnTurnStarted(VehicleEntity* acting);
  // Whether the acting tank is the computer's (the duel's player input then stays off).
  bool PlaysActing() const;
  void Tick();
  void Teardown();

  teams::AiManager* Manager() const noexcept { return manager_.get(); }
  int Turns() const noexcept { return turns_; }
  bool IsOver() const noexcept { return over_; }
  // "left", "right" or "draw" once over.
  const std::string& Winner() const noexcept { return winner_; }
  // Computer turns the guard has ended.
  int GuardedTurns() const noexcept { return guarded_turns_; }
  // The special units built for the computer's side.
  const std::vector<std::shared_ptr<VehicleEntity>>& Units() const noexcept { return units_; }

 private:
  int DifficultyOf(std::int32_t team) const;
  void CompletePlayerAction();
  void End(const std::string& winner);
  void BuildUnits(TankDuel& duel);
  VehicleEntity* NextOfSide(VehicleEntity* acting);
  void GuardTurn(VehicleController& vehicle);

  std::unique_ptr<teams::AiManager> manager_;
  std::unique_ptr<DuelTankServices> services_;
  std::vector<std::shared_ptr<VehicleEntity>> units_;
  int side_turns_ = 0;
  TankDuel* duel_ = nullptr;
  VehicleEntity* acting_ = nullptr;
  std::vector<std::pair<engine::Handle<VehicleController>, int>> action_finished_tokens_;
  int shot_started_token_ = 0;
  int turns_ = 0;
  int guarded_turns_ = 0;
  double turn_started_at_ = 0.0;
  bool action_completed_ = false;
  bool act_started_ = false;
  bool shot_fired_ = false;
  bool turn_ending_ = false;
  bool over_ = false;
  std::string winner_;
};

}  // namespace quillmoor::vehicles
