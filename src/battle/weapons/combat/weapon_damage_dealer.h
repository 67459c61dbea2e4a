#pragma once
// The weapon component that turns a contact point into hits: every collider inside the splash
// radius, a damage falling off with the distance to the point, the shooter's team spared unless
// friendly fire is on, then the push of whatever survived. A receiver with several colliders in
// the circle is hit once, at its collider nearest to the point. Its operations are wired in the
// weapon template ("ApplyDamage" with or without a contact). Scene file type
// "WeaponDamageDealer", fields "isActive" and "contactFilter". Main thread only.

#include <memory>
#include <vector>

#include "battle/contracts/weapons/damage.h"
#include "battle/weapons/combat/damage_settings.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponDamageDealer : public engine::Component,
                           public IPreparable,
                           public IExternalSettingsReceiver,
                           public IBonusApplier<IWeaponBonus>,
                           public IInitializable,
                           public IActivatable,
                           public IDeinitializable,
                           public ISplashDamageDealer {
 public:
  static constexpr float PercentMultiplier = 0.01f;

  static void Describe(engine::ComponentType<WeaponDamageDealer>& type);

  void Prepare() override;
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  // The splash at the dealer's own world position.
  void ApplyDamage();
  // The splash at the contact point.
  void ApplyDamageAtContact(const ContactData& contactData);

  // The damage of one hit at `distance` from the splash centre (before armour and clamp).
  int CalculateDamage(float distance) const;

  DamageSettings* Settings() const noexcept { return settings_.get(); }
  const engine::ContactFilter2D& ContactFilter() const noexcept { return contact_filter_; }
  void SetContactFilter(const engine::ContactFilter2D& filter) { contact_filter_ = filter; }
  bool IgnoreShooterTeam() const noexcept { return ignore_shooter_team_; }

 private:
  void TryApplyDamageToOverlappingObjects(engine::Vector2 point);

  bool is_active_ = true;
  engine::ContactFilter2D contact_filter_;
  std::shared_ptr<IShotData> shot_data_;
  level::UpgradeData upgrade_data_;
  bool initialized_ = false;
  std::vector<engine::Collider2D*> splash_overlap_results_;
  std::unique_ptr<BasicDamageDealer> damage_dealer_;
  bool ignore_shooter_team_ = false;
  std::unique_ptr<DamageSettings> settings_;
};

}  // namespace quillmoor::weapons
