/*
 * Prepares the weapon's explosion for one use and passes it to the terrain hub. Initialize stores
 * the hub and fills the explosion; CreateExplosion needs both, and does nothing once Deinitialize
 * has dropped the hub. Settings and bonus go straight to the indent, without the hub.
 */
#include "battle/weapons/combat/explosion_initializer.h"

#include "battle/terrain/indent.h"
#include "battle/terrain/terrain_events.h"

namespace quillmoor::weapons {

void ExplosionInitializer::Describe(engine::ComponentType<ExplosionInitializer>& type) {
  type.Field("explosion", &ExplosionInitializer::explosion_)
      .Field("weapon", &ExplosionInitializer::weapon_)
      .Field("startOnInit", &ExplosionInitializer::start_on_init_)
      .Operation("CreateExplosion", &ExplosionInitializer::CreateExplosion)
      .Operation("ExcludeFromShot", &ExplosionInitializer::ExcludeFromShot);
}

std::shared_ptr<Weapon> ExplosionInitializer::ResolveWeapon() const {
  if (auto weapon = weapon_.Lock()) return weapon;
  return GetComponentInParent<Weapon>(true);
}

terrain::CircleIndentExternalSettings* ExplosionInitializer::ExternalIndent() const {
  auto* explosion = explosion_.Get();
  // Null for a missing explosion, and for an indent that is absent or of another type; the callers
  // then skip their step.
  return explosion != nullptr ? dynamic_cast<terrain::CircleIndentExternalSettings*>(explosion->Indent()) : nullptr;
}

void ExplosionInitializer::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  if (auto* indent = ExternalIndent()) indent->SetExternalSettings(settings);
}

void ExplosionInitializer::ApplyBonus(const IWeaponBonus& bonus) {
  if (auto* indent = ExternalIndent()) indent->ApplyBonus(bonus.CutoutRadiusBonusValue());
}

void ExplosionInitializer::Initialize(const WeaponComponentData& data) {
  terrain_events_ = data.TerrainEvents;
  has_data_ = true;
  auto* explosion = explosion_.Get();
  if (explosion == nullptr) return;
  // The callback holds the weapon weakly, so it does not keep the weapon alive, and it checks
  // again when called because the weapon may be gone or destroyed by then.
  std::weak_ptr<Weapon> weapon = ResolveWeapon();
  explosion->Initialize(terrain::ExplosionData{data.UpgradeData}, [weapon] {
    if (const auto owner = weapon.lock(); owner && !owner->IsDestroyed()) owner->PrepareToDestroy();
  });
  if (auto* indent = explosion->Indent(); indent != nullptr && indent->ReceivesUpgradeData())
    indent->SetUpgradeData(data.UpgradeData);
  // Comes last because CreateExplosion hands the explosion on, and needs the hub pointer and
  // upgrade data set above.
  if (start_on_init_) CreateExplosion();
}

void ExplosionInitializer::Deinitialize() {
  terrain_events_ = nullptr;
  has_data_ = false;
}

void ExplosionInitializer::CreateExplosion() {
  auto* explosion = explosion_.Get();
  if (explosion == nullptr || terrain_events_ == nullptr) return;
  terrain_events_->CreateExplosion(*explosion);
}

void ExplosionInitializer::ExcludeFromShot() {
  // This part also runs outside a use; only the hub call below depends on what Initialize stored.
  if (const auto weapon = ResolveWeapon()) {
    weapon->ExcludeFromShot();
    weapon->SetIsFixedUpdateDisabled(true);
  }
  auto* explosion = explosion_.Get();
  if (has_data_ && terrain_events_ != nullptr && explosion != nullptr) terrain_events_->ExcludeExplosion(*explosion);
}

}  // namespace quillmoor::weapons
