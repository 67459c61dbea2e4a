#pragma once
// The tank duel: two sides of tanks on a battle ground, taking turns. The scene component puts the
// battle's shot pipeline next to a BattleGround (its ground, flow and terrain hubs as they are),
// takes the line-up (in the game the common battle's, from CommonMatchmakingManager: five copies
// of the player's tank against five of a generated opponent; without a garage its own, `teamSize`
// copies per side from its fields) and builds both sides through TeamManager.Initialize. The
// middle alive tank of a side acts; its teammates follow it along the ground, copy its aim, weapon
// and refresh, and fire with it 0.2 s apart. Both sides are played at one keyboard, the turn
// passing with TeamManager.SwitchActingTeam. The acting tank shows its dotted aim preview, aimed at
// the mouse every frame; Space or a right click fires its selected weapon there; 1…9 select a
// weapon, Tab the next one; H, P and B ask for the heal, protect and damage boosters (counted down
// at each turn start); Left/Right (or A/D) held drives the acting tank on its side's fuel, which
// refills at each of its turns. Once every shot of the turn is over the affects act, the shooter's
// weapons refresh (its teammates' with it), each side kills its emptied tanks and the other side
// acts (the survivors keep the turn when it has none left). The managers, the teams and the
// updater (stepped in the frame and the physics step) are its own.
//
// Scene file type "TankDuel", fields:
//   "battleGround" (the BattleGround; the one on this object when unset), "weaponsManager",
//   "affectManager" (references; made on children when unset), "leftSkin", "rightSkin" (skin
//   template names), "leftPosition" (0.3), "rightPosition" (0.7) (where each side's acting tank
//   stands, along the ground, 0…1), "teamSize" (5), "followingDistance" (3, ground units between
//   teammates), "useGameLineUp" (true), "weaponTemplates", "health" (300), "armor" (0), "speed"
//   (4), "fuel" (1), "weaponLevel" (1), "baseVehicleDamage" (100), "deathCraterRadius" (1.5),
//   "propsSpawner" (a GroundPropsSpawner, optional). The scene's own line-up uses the skins,
//   weapons, health, armour and damage fields; the game's takes them from the garage. The tanks'
//   parts and aim previews are the controller template's. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/feedback_events.h"
#include "battle/level/weapon_camera_controller.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapons_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "teams/duel/duel_line_up.h"
#include "teams/duel/duel_tank_builder.h"

namespace quillmoor::foundation {
class UpdaterService;
}
namespace quillmoor::teams {
class TeamManager;
class BoosterLevelManager;
}  // namespace quillmoor::teams
namespace quillmoor::settings {
class BoosterSettingsContainer;
}
namespace quillmoor::terrain {
class GroundPropsSpawner;
}

namespace quillmoor::vehicles {

class DuelAi;
class DuelBattlefieldObjects;

class TankDuel : public engine::Component {
 public:
  std::string leftSkin = "vehicles/skins/tank_vask_skin";
  std::string rightSkin = "vehicles/skins/tank_bruno_skin";
  float leftPosition = 0.3f;
  float rightPosition = 0.7f;
  int teamSize = 5;
  float followingDistance = 3.0f;
  // False: always the scene's own line-up.
  bool useGameLineUp = true;
  std::vector<std::string> weaponTemplates{"weapons/arc_shell"};
  int health = 300;
  float armor = 0.0f;
  float speed = 4.0f;
  float fuel = 1.0f;
  int baseVehicleDamage = 100;
  float deathCraterRadius = 1.5f;
  // Where the tanks' sounds and vibrations go (borrowed); null: the game's sound manager and haptics
  // service.
  device::ISoundManager* soundManager = nullptr;
  device::ITapticService* tapticService = nullptr;

  TankDuel();
  ~TankDuel() override;

  // Builds the ground, the pipeline and both tanks; safe to repeat. Throws when the scene lacks a
  // battle ground or the content a skin, weapon or setting.
  void Build();

  // Every tank in line-up order: the left side's, then the right side's (with one a side: left 0,
  // right 1); null before Build.
  TankController* Tank(int index) const;
  // The acting side's acting tank; null before Build and when no tank can act.
  TankController* ActingTank() const { return Tank(ActingIndex()); }
  // The acting tank's index in Entities(), -1 when none acts.
  int ActingIndex() const noexcept;
  // The tanks' entities in the same order, and the team manager that holds them; empty and null
  // before Build and after teardown.
  vehicles::TankEntity* Entity(int index) const;
  const std::vector<std::shared_ptr<vehicles::TankEntity>>& Entities() const noexcept { return entities_; }
  teams::TeamManager* Teams() const noexcept { return team_manager_.get(); }
  // Whether the line-up came from the game's matchmaking (else the scene's own).
  bool UsesGameLineUp() const noexcept { return uses_game_line_up_; }

  // The acting tank's aim at a world point: the arc that comes down there for arc weapons (within
  // the strength limit, the strongest otherwise), the direction for the others.
  engine::Vector2 AimAt(engine::Vector2 target) const;
  // Aims the acting tank at the point and fires its selected weapon. Answers false while a shot is
  // in flight or when the acting tank cannot shoot.
  bool FireAt(engine::Vector2 target);
  // Selects the acting tank's weapon by inventory order.
  void SelectWeapon(int index);
  // The one after the selected weapon, the first after the last.
  void SelectNextWeapon();
  // 'H' heal, 'P' protect, 'B' damage booster, as the battle screen's buttons (and the H, P and B
  // keys) ask for them; answers whether the booster did something.
  bool RequestBooster(char kind);
  vehicles::BoosterEvents& Boosters() noexcept { return booster_events_; }
  // Null before Build.
  teams::BoosterLevelManager* BoosterManager() const noexcept { return booster_manager_.get(); }
  settings::BoosterSettingsContainer* BoosterSettings() const noexcept { return booster_settings_.get(); }
  // Drives the acting tank left (below 0) or right (above 0) until called with 0; answers whether it
  // drives (not while a shot flies, without fuel or when blocked).
  bool Drive(float direction);
  // The acting tank stands in its idle state: it can fire.
  bool IsActingTankReady() const;

  // From the shot's start until its turn is over: the frame after the shot completes, the affects
  // act, the teams' death step runs and the next turn starts, as the turn flow's next steps.
  bool IsShotInFlight() const noexcept { return shot_in_flight_; }
  int CompletedShots() const noexcept { return completed_shots_; }
  terrain::BattleGround* Ground() const;
  weapons::WeaponsManager* Manager() const { return weapons_manager_.Get(); }
  weapons::AffectManager* Affects() const { return affect_manager_.Get(); }
  level::WeaponCameraController& CameraController() noexcept { return camera_controller_; }
  level::FeedbackEvents& Feedback() noexcept { return feedback_; }
  // The computer's side of the duel (a DuelAi on the same object); null when there is none.
  DuelAi* Ai() const;
  // Ends the acting tank's turn as a finished shot does (a vehicle's FinishAction).
  void EndTurn() { turn_over_pending_ = true; }
  DuelSettings* Settings() const noexcept { return settings_.get(); }
  const level::WindPowerCalculator& Wind() const noexcept { return wind_; }
  // Graves, debris and props of the battle; null before Build.
  DuelBattlefieldObjects* BattlefieldObjects() const noexcept { return objects_.get(); }

  static void Describe(engine::ComponentType<TankDuel>& type);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void StartTurn();
  void FireTeammates(const VehicleController& shooter);
  void OnTeammateShotDone();
  void OnShotCompleted();
  void FinishTurn();
  void Teardown();

  // Ai()'s answer as found while StructureChanges() read `ai_seen_`: asked every frame, found again
  // once a component came or went anywhere.
  mutable DuelAi* ai_ = nullptr;
  mutable std::uint64_t ai_seen_ = ~std::uint64_t{0};

  engine::Handle<terrain::BattleGround> battle_ground_;
  engine::Handle<weapons::WeaponsManager> weapons_manager_;
  engine::Handle<weapons::AffectManager> affect_manager_;
  // Optional: places the ground's props once the tanks stand.
  engine::Handle<terrain::GroundPropsSpawner> props_spawner_;
  std::shared_ptr<terrain::BattleGround> ground_;

  weapons::WeaponEvents weapon_events_;
  weapons::AffectEvents affect_events_;
  level::WindPowerCalculator wind_;
  level::FeedbackEvents feedback_;
  level::WeaponCameraController camera_controller_;
  std::unique_ptr<DuelSettings> settings_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  std::shared_ptr<VehicleCommonData> common_;
  std::shared_ptr<engine::GameObject> death_explosion_;
  std::unique_ptr<teams::TeamManager> team_manager_;
  vehicles::BoosterEvents booster_events_;
  std::shared_ptr<settings::BoosterSettingsContainer> booster_settings_;
  std::unique_ptr<teams::BoosterLevelManager> booster_manager_;
  std::unique_ptr<DuelBattlefieldObjects> objects_;
  std::vector<std::shared_ptr<vehicles::TankEntity>> entities_;
  // The scene's own line-up's services (null with the game's).
  std::unique_ptr<DuelVehiclesService> duel_vehicles_;
  std::unique_ptr<DuelWeaponsService> duel_weapons_;
  bool uses_game_line_up_ = false;
  // Teammates' shots asked for and not fired yet; whether the weapons still await a shot.
  int pending_teammate_shots_ = 0;
  bool weapons_busy_ = false;
  int shot_started_token_ = 0;
  int shot_completed_token_ = 0;
  bool built_ = false;
  bool shot_in_flight_ = false;
  bool turn_over_pending_ = false;
  // The drive key held (-1, 0, 1) and the drive under way.
  float drive_key_ = 0.0f;
  float driving_ = 0.0f;
  int completed_shots_ = 0;
  // The last aim solved, kept while the tank, its weapon, the gun, the point, the wind and the
  // ground stay (the preview asks every frame).
  struct AimMemo {
    const void* tank = nullptr;
    const void* weapon = nullptr;
    engine::Vector2 start, target, wind;
    std::uint64_t ground = 0;
    engine::Vector2 aim;
  };
  mutable std::optional<AimMemo> aim_memo_;
};

// Registers the duel and every component type its tanks and skins use; safe to call again.
void RegisterDuelComponents();

}  // namespace quillmoor::vehicles
