#pragma once
// A vehicle's health and armour. The damage dealer has already taken the armour off and clamped
// the hit to the remaining health; the receiver subtracts what it is given, heals, applies the
// health boosters and reports every change. It never kills: the vehicle's team kills vehicles at 0
// health after a shot. Also the death config the skin carries: timings of the death sequence.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/boosters/booster_interfaces.h"
#include "battle/contracts/weapons/damage.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
class Transform;
}
namespace quillmoor::vehicles {

class IArmorBonus;

class IVehicleEvents;

class IDamageModifier {
 public:
  virtual ~IDamageModifier() = default;
  virtual weapons::DamageDataPtr ModifyDamage(const weapons::DamageDataPtr& damageData) = 0;
};

class VehicleDeathConfig {
 public:
  bool hasGrave = true;
  std::shared_ptr<engine::GameObject> graveTemplate;
  std::shared_ptr<engine::GameObject> graveExplosionTemplate;
  // Set when the config names the templates by file (then they are loaded from there).
  std::string graveTemplateName;
  std::string graveExplosionTemplateName;
  float deadTankExplosionDelay = 1.5f;
  float fatalityAnimationStartDelayAfterExplosion = 1.1f;
  float fatalityCameraZoomDelayAfterExplosion = 2.1f;
  float beforeCompleteDelay = 0.0f;
  engine::Vector2 graveExplosionOffset{0.0f, 4.0f};
  // Set from the death explosion anchor's local position.
  engine::Vector2 ExplosionOffset;

  void Initialize(const engine::Transform* deathExplosionAnchor);
};

class VehicleDamageReceiver final : public engine::Component,
                                    public weapons::IArmoredDamageReceiver,
                                    public IDamageModifier,
                                    public IBoosterActivator,
                                    public IBoosterDeactivator {
 public:
  // Template type "VehicleDamageReceiver", fields "applicableHealBoosterIds",
  // "applicableProtectBoosterIds", "applicableDamageBoosterIds".
  static void Describe(engine::ComponentType<VehicleDamageReceiver>& type);

  // Template values: the booster ids that act on this vehicle.
  std::vector<std::string> applicableHealBoosterIds;
  std::vector<std::string> applicableProtectBoosterIds;
  std::vector<std::string> applicableDamageBoosterIds;

  // Called with the amount lost or healed (the controller listens).
  std::function<void(float)> OnDamaged;
  std::function<void(float)> OnHealed;

  // Full health of `maxHealthPoints`; the receiver is its own modifier. The hub may be null.
  void Initialize(IVehicleEvents* vehicleEvents, int maxHealthPoints, float armorMultiplier);

  float ArmorMultiplier() const override { return armor_multiplier_; }
  void SetArmorMultiplier(float value) noexcept { armor_multiplier_ = value; }
  bool IsEmptyHealthPoints() const override { return current_health_points_ < 1; }
  int CurrentHealthPoints() const override { return current_health_points_; }
  int MaxHealthPoints() const noexcept { return max_health_points_; }

  // Through the modifier; the clamped damage is subtracted as it is (0 changes nothing).
  void ApplyDamage(const weapons::DamageDataPtr& damageData) override;
  // Damage equal to the current health, through the modifier.
  void ApplyFatalDamage() override;
  // Up to the maximum; raised on the hub as negative damage.
  void ApplyHeal(int healValue);
  weapons::DamageDataPtr ModifyDamage(const weapons::DamageDataPtr& damageData) override { return damageData; }
  // The garage's armour bonus (once per battle); null changes nothing.
  void ApplyBonus(const vehicles::IArmorBonus* armorBonus);

  // Null resets to the receiver itself. The modifier must outlive its use.
  void SetDamageModifier(IDamageModifier* modifier) noexcept { damage_modifier_ = modifier ? modifier : this; }
  void ResetDamageModifier() noexcept { damage_modifier_ = this; }

  // By id, in the order heal, protect, damage (an id in several lists gets each effect). The
  // damage booster's hit ignores armour and names `boosterActivator` as its shooter.
  void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter* boosterActivator) override;
  void DeactivateBooster(const settings::IBoosterData& settings) override;

 private:
  IVehicleEvents* vehicle_events_ = nullptr;
  IDamageModifier* damage_modifier_ = this;
  float armor_multiplier_ = 0.0f;
  int max_health_points_ = 0;
  int current_health_points_ = 0;
};

}  // namespace quillmoor::vehicles
