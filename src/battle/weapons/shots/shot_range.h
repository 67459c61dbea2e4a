#pragma once
// A firing range over a battle ground: the scene component that puts the battle's shot pipeline
// next to a BattleGround (whose ground, flow and terrain hubs it uses as they are) and fires the
// selected weapon template from a fixed shooter point towards the mouse. The weapons manager and
// the affect manager are scene objects it initialises with the ground's services; it owns the
// weapon and affect hubs, the weapon settings of the content, no wind, and an updater it steps in
// the physics step.
//
// Input: Space or a right click fires at the mouse (one shot at a time); 1…9 select a weapon, Tab
// the next; Return ends the turn (every affect acts once). A left click still digs a crater
// through the battle ground.
//
// Scene file type "ShotRange", fields:
//   "battleGround" (the BattleGround; the one on this object when unset),
//   "weaponsManager", "affectManager" (references; made on children when unset),
//   "shooter" (object whose x is the firing column; it is seated "shooterHeight" (1.5) above the
//   ground at Start), "weaponTemplates" (template names, e.g. "weapons/arc_shell"),
//   "selectedWeapon" (0), "weaponLevel" (1), "baseVehicleDamage" (100).
// The weapon id of a shot is its template's remote settings id. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapons_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {
class UpdaterService;
}

namespace quillmoor::weapons {

class ContentWeaponSettings;

class ShotRange : public engine::Component {
 public:
  std::vector<std::string> weaponTemplates;
  int selectedWeapon = 0;
  int weaponLevel = 1;
  int baseVehicleDamage = 100;
  float shooterHeight = 1.5f;

  ShotRange();
  ~ShotRange() override;

  // Builds the ground and starts both managers; safe to repeat. Throws when the scene lacks a
  // battle ground or the content its settings.
  void Build();

  // The shooter's firing point (on the ground below the shooter object, raised by shooterHeight).
  engine::Vector2 ShooterPoint() const;
  // The launch aim from the shooter point at the target for the weapon template: for arc weapons
  // the arc solver's, else the flattest fixed angle whose arc comes down on the target, else full
  // strength straight at it; for straight weapons the direction.
  engine::Vector2 AimAt(const Weapon& weaponTemplate, engine::Vector2 target);
  // Fires the selected weapon at the target through the level flow's StartShot. Answers false
  // while a shot is in flight or when there is nothing to fire.
  bool FireAt(engine::Vector2 target);
  // Every affect acts once, as at a turn's "affects" state.
  void ActAffects() { affect_events_.ActAffects(); }

  // The template of the selected weapon (loaded on first use); null without templates.
  std::shared_ptr<Weapon> SelectedTemplate() const;
  bool IsShotInFlight() const noexcept { return shot_in_flight_; }
  int CompletedShots() const noexcept { return completed_shots_; }

  terrain::BattleGround* Ground() const;
  WeaponsManager* Manager() const { return weapons_manager_.Get(); }
  AffectManager* Affects() const { return affect_manager_.Get(); }
  AffectEvents& GetAffectEvents() noexcept { return affect_events_; }
  WeaponEvents& GetWeaponEvents() noexcept { return weapon_events_; }
  settings::IExternalGameSettingsService& Settings() const;

  static void Describe(engine::ComponentType<ShotRange>& type);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Teardown();

  engine::Handle<terrain::BattleGround> battle_ground_;
  engine::Handle<WeaponsManager> weapons_manager_;
  engine::Handle<AffectManager> affect_manager_;
  engine::Handle<engine::GameObject> shooter_;
  // Keeps the ground's hubs alive while the managers may still unsubscribe from them.
  std::shared_ptr<terrain::BattleGround> ground_;

  WeaponEvents weapon_events_;
  AffectEvents affect_events_;
  level::WindPowerCalculator wind_;
  std::unique_ptr<ContentWeaponSettings> settings_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  int shot_completed_token_ = 0;
  bool built_ = false;
  bool shot_in_flight_ = false;
  int completed_shots_ = 0;
};

}  // namespace quillmoor::weapons
