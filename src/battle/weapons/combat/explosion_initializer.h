#pragma once
// Asks the terrain hub for the weapon's ground explosion (the crater and its consequences). It
// also hands the explosion's indent what only a weapon component receives: the weapon's remote
// settings (the "CutoutRadius" table by level) and the bonus's cut-out radius bonus; the shot's
// upgrade data goes with the explosion's data. Scene file type "ExplosionInitializer", fields
// "explosion" (an Explosion), "weapon" (the Weapon; its object's nearest one when unset) and
// "startOnInit" (true); operations "CreateExplosion" and "ExcludeFromShot". Main thread only.

#include <memory>

#include "battle/terrain/explosion.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class ExplosionInitializer : public engine::Component,
                             public IExternalSettingsReceiver,
                             public IBonusApplier<IWeaponBonus>,
                             public IInitializable,
                             public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ExplosionInitializer>& type);

  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  // Gives the explosion the shot weapon's upgrade data and a destroy callback that prepares the
  // weapon for destruction, then asks for the explosion when startOnInit.
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  // The hub's CreateExplosion (nothing outside a use).
  void CreateExplosion();
  // The weapon leaves its shot and stops stepping; within a use the hub excludes the explosion.
  void ExcludeFromShot();

  terrain::Explosion* GetExplosion() const { return explosion_.Get(); }
  void SetExplosion(const std::shared_ptr<terrain::Explosion>& explosion) { explosion_ = explosion; }
  void SetWeapon(const std::shared_ptr<Weapon>& weapon) { weapon_ = weapon; }
  bool StartOnInit() const noexcept { return start_on_init_; }
  void SetStartOnInit(bool value) noexcept { start_on_init_ = value; }

 private:
  std::shared_ptr<Weapon> ResolveWeapon() const;
  terrain::CircleIndentExternalSettings* ExternalIndent() const;

  engine::Handle<terrain::Explosion> explosion_;
  engine::Handle<Weapon> weapon_;
  bool start_on_init_ = true;
  terrain::ITerrainEvents* terrain_events_ = nullptr;
  bool has_data_ = false;
};

}  // namespace quillmoor::weapons
