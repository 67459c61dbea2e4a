#pragma once
// Lays one status effect where a weapon hits: a fire, cold, radiation or electricity zone over the
// ground within the affect radius of the point, or a frost explosion that catches the affectables
// overlapping that circle (and, through the opponents' chain, every living opponent). Radius,
// lifetime, damage and slowing are the weapon's remote tables "AffectRadius",
// "AffectLifetimeRounds", "AffectDamage" and "AffectSpeedMultiplier", read for the shot's level.
// The affect goes to the battle's affect hub of the weapon's context.
//
// Template type "ContactAffectSpawner", fields "affectType" (AffectType number) and
// "frostContactFilter"; operations "SpawnAffect" (taking the contact: wire it to a resolver's
// collided event) and "SpawnAffectHere" (at the component's own position). Main thread only.

#include <optional>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "contracts/settings/enums.h"

namespace quillmoor::weapons {

class IAffectSpawner;

class ContactAffectSpawner : public engine::Component,
                             public IExternalSettingsReceiver,
                             public IInitializable,
                             public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ContactAffectSpawner>& type);

  // Keeps the tables this kind needs; a missing member throws the settings record's error.
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  // Reads the values for the shot's level: a table without it throws WeaponException ("The
  // dictionary does not contain a given key …"); the damage takes the shot's multipliers.
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  void SpawnAffect(const ContactData& contactData);
  void SpawnAffectHere();

  settings::AffectType AffectType() const noexcept { return affect_type_; }
  void SetAffectType(settings::AffectType value) noexcept { affect_type_ = value; }
  float Radius() const noexcept { return radius_; }
  int LifetimeRounds() const noexcept { return lifetime_rounds_; }
  int Damage() const noexcept { return damage_; }
  float SpeedMultiplier() const noexcept { return speed_multiplier_; }

 private:
  void SpawnAt(engine::Vector2 point);
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 point) const;

  settings::AffectType affect_type_ = settings::AffectType::FireZone;
  engine::ContactFilter2D frost_contact_filter_ = engine::ContactFilter2D::NoFilter();

  level::ValueByLevel<float> radius_by_level_;
  level::ValueByLevel<int> lifetime_rounds_by_level_;
  level::ValueByLevel<int> damage_by_level_;
  level::ValueByLevel<float> speed_multiplier_by_level_;

  const WeaponComponentData* data_ = nullptr;
  float radius_ = 0.0f;
  int lifetime_rounds_ = 0;
  int damage_ = 0;
  float speed_multiplier_ = 1.0f;
};

}  // namespace quillmoor::weapons
