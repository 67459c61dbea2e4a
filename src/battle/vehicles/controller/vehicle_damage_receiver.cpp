/*
 * Keeps a vehicle's health and armour multiplier and reports their effects through callbacks and
 * the vehicle's event hub. Ordinary, fatal and booster damage all pass through ApplyDamage, where
 * the current modifier can change or cancel a hit. Healing takes its own path, capped at maximum
 * health. The armour multiplier is only stored and adjusted here; ApplyDamage does not read it.
 */
#include "battle/vehicles/controller/vehicle_damage_receiver.h"

#include <algorithm>
#include <cmath>

#include "battle/vehicles/data/vehicle_events.h"
#include "engine/scene/transform.h"
#include "settings/boosters/booster_settings_container.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Nearest integer, halves to even.
int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

void VehicleDeathConfig::Initialize(const engine::Transform* deathExplosionAnchor) {
  if (!deathExplosionAnchor) {
    ExplosionOffset = {0.0f, 0.0f};
    return;
  }
  const engine::Vector3 local = deathExplosionAnchor->GetLocalPosition();
  ExplosionOffset = {local.x, local.y};
}

void VehicleDamageReceiver::Initialize(IVehicleEvents* vehicleEvents, int maxHealthPoints, float armorMultiplier) {
  max_health_points_ = maxHealthPoints;
  current_health_points_ = maxHealthPoints;
  armor_multiplier_ = armorMultiplier;
  vehicle_events_ = vehicleEvents;
  // The receiver starts as its own modifier, so ApplyDamage can call through the pointer without a
  // null check.
  damage_modifier_ = this;
}

void VehicleDamageReceiver::ApplyDamage(const weapons::DamageDataPtr& damageData) {
  const weapons::DamageDataPtr applied = damage_modifier_->ModifyDamage(damageData);
  if (!applied) return;
  const int amount = applied->ClampedDamage();
  if (amount == 0) return;
  // Health drops before anyone is told, so listeners already read the new value. It is not floored
  // at zero here, hence the test for below 1 rather than for exactly 0.
  current_health_points_ -= amount;
  if (OnDamaged) OnDamaged(static_cast<float>(amount));
  if (vehicle_events_) vehicle_events_->SendVehicleDamaged(*applied);
  if (current_health_points_ < 1 && vehicle_events_) vehicle_events_->SendLethalDamage();
}

void VehicleDamageReceiver::ApplyFatalDamage() {
  ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, current_health_points_, current_health_points_));
}

void VehicleDamageReceiver::ApplyHeal(int healValue) {
  int heal = healValue;
  // The sum is widened so a huge heal value cannot overflow int. With 90 of 100 health, a heal of
  // 30 becomes 10.
  if (static_cast<long long>(healValue) + current_health_points_ > max_health_points_)
    heal = max_health_points_ - current_health_points_;
  if (heal == 0) return;
  current_health_points_ += heal;
  if (OnHealed) OnHealed(static_cast<float>(heal));
  // A heal travels as negative damage on the same event, so 10 restored points arrive as -10.
  if (vehicle_events_) vehicle_events_->SendVehicleDamaged(weapons::DamageData("", nullptr, -heal, -heal));
}

void VehicleDamageReceiver::ApplyBonus(const vehicles::IArmorBonus* armorBonus) {
  if (armorBonus) armor_multiplier_ += armorBonus->ArmorBonusMultiplier();
}

void VehicleDamageReceiver::ActivateBooster(const settings::IBoosterData& settings,
                                            weapons::IShooter* boosterActivator) {
  const std::string& id = settings.Id();
  // The checks are independent: an id in several lists gets each effect, and the damage share is
  // then taken from the already healed health.
  if (Contains(applicableHealBoosterIds, id))
    ApplyHeal(RoundToEven(settings.Multiplier() * static_cast<float>(max_health_points_)));
  if (Contains(applicableProtectBoosterIds, id)) armor_multiplier_ += settings.Multiplier();
  if (Contains(applicableDamageBoosterIds, id)) {
    // The share is of current health, not maximum: 0.5 of 45 is 22.5, which rounds to 22.
    const int damage = RoundToEven(settings.Multiplier() * static_cast<float>(current_health_points_));
    ApplyDamage(std::make_shared<weapons::DamageData>("", boosterActivator, damage, damage));
  }
}

void VehicleDamageReceiver::DeactivateBooster(const settings::IBoosterData& settings) {
  // Only protection is undone; it must subtract the same multiplier that activation added.
  if (Contains(applicableProtectBoosterIds, settings.Id())) armor_multiplier_ -= settings.Multiplier();
}

}  // namespace quillmoor::vehicles
