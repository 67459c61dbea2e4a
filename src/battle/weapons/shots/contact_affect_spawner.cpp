/*
 * Turns a weapon's contact, or its own position, into a zone or frost effect handed to the
 * battle's affect events. SetExternalSettings loads the per-level tables, Initialize picks the
 * values for the current upgrade and keeps the use's data, and from then until Deinitialize each
 * spawn request builds a spawner of the configured kind. The affect type decides which tables are
 * read, so it has to be set before the settings arrive and stay the same through Initialize.
 */
#include "battle/weapons/shots/contact_affect_spawner.h"

#include <memory>
#include <utility>

#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "foundation/utils/numeric_extensions.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

namespace {

// A level with no entry is reported as a missing settings key instead of passing on a default zero
// radius, lifetime or damage.
template <class T>
T ValueForLevel(const level::ValueByLevel<T>& table, const level::UpgradeData& upgrade) {
  T value{};
  if (!level::TryGetValueByLevel(table, upgrade, value)) WeaponException::ThrowExternalSettingsKeyNotFound(upgrade);
  return value;
}

// These are the kinds whose spawners take a damage value. A new damaging kind has to be added both
// here and in CreateAffectSpawner, or its damage stays 0.
bool IsDamageKind(settings::AffectType type) {
  return type == settings::AffectType::FireZone || type == settings::AffectType::RadiationZone ||
         type == settings::AffectType::ElectricityZone;
}

}  // namespace

void ContactAffectSpawner::Describe(engine::ComponentType<ContactAffectSpawner>& type) {
  type.Field("affectType", &ContactAffectSpawner::affect_type_)
      .Field("frostContactFilter", &ContactAffectSpawner::frost_contact_filter_)
      .Operation("SpawnAffectHere", &ContactAffectSpawner::SpawnAffectHere);
}

void ContactAffectSpawner::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  radius_by_level_ = level::ValueByLevel<float>(settings.AffectRadius());
  lifetime_rounds_by_level_ = level::ValueByLevel<int>(settings.AffectLifetimeRounds());
  // Both optional tables are emptied first, so values from earlier settings cannot linger when the
  // affect type no longer uses them.
  damage_by_level_ = {};
  speed_multiplier_by_level_ = {};
  if (IsDamageKind(affect_type_)) damage_by_level_ = level::ValueByLevel<int>(settings.AffectDamage());
  if (affect_type_ == settings::AffectType::ColdZone)
    speed_multiplier_by_level_ = level::ValueByLevel<float>(settings.AffectSpeedMultiplier());
}

void ContactAffectSpawner::Initialize(const WeaponComponentData& data) {
  const level::UpgradeData& upgrade = data.UpgradeData;
  radius_ = ValueForLevel(radius_by_level_, upgrade);
  lifetime_rounds_ = ValueForLevel(lifetime_rounds_by_level_, upgrade);
  damage_ = 0;
  speed_multiplier_ = 1.0f;
  if (IsDamageKind(affect_type_)) {
    damage_ = ValueForLevel(damage_by_level_, upgrade);
    // Without shot data the table's damage is used unscaled. Otherwise both multipliers apply in
    // turn: 40 with 1.5 and 2 comes to 120.
    if (data.ShotData) {
      damage_ = foundation::NumericExtensions::NullableMultiply(damage_, data.ShotData->WeaponDamageMultiplier());
      damage_ = foundation::NumericExtensions::NullableMultiply(damage_, data.ShotData->VehicleDamageMultiplier());
    }
  }
  if (affect_type_ == settings::AffectType::ColdZone)
    speed_multiplier_ = ValueForLevel(speed_multiplier_by_level_, upgrade);
  // Set last, so a lookup that throws does not store the new data. Only the address is kept: the
  // caller's data must outlive every spawn up to Deinitialize.
  data_ = &data;
}

void ContactAffectSpawner::Deinitialize() { data_ = nullptr; }

void ContactAffectSpawner::SpawnAffect(const ContactData& contactData) { SpawnAt(contactData.Point()); }

void ContactAffectSpawner::SpawnAffectHere() {
  const engine::Vector3 position = GetTransform().GetPosition();
  SpawnAt({position.x, position.y});
}

void ContactAffectSpawner::SpawnAt(engine::Vector2 point) {
  // Outside a use there is no hub and no level to spawn for.
  if (data_ == nullptr || data_->AffectEvents == nullptr) return;
  const auto spawner = CreateAffectSpawner(point);
  // The spawner is lent by reference and destroyed when this method returns, so the receiver must
  // not hold on to it.
  if (spawner) data_->AffectEvents->SpawnAffect(*spawner);
}

// Dereferences data_ without a check and relies on SpawnAt having made it. The shooter is null
// when the use has no shot data.
std::unique_ptr<IAffectSpawner> ContactAffectSpawner::CreateAffectSpawner(engine::Vector2 point) const {
  const int level = data_->UpgradeData.CurrentLevel;
  IShooter* shooter = data_->ShotData ? data_->ShotData->Shooter() : nullptr;
  switch (affect_type_) {
    case settings::AffectType::FireZone:
      return std::make_unique<FireAffectSpawner>(level, lifetime_rounds_, point, radius_, damage_, shooter);
    case settings::AffectType::RadiationZone:
      return std::make_unique<RadiationAffectSpawner>(level, lifetime_rounds_, point, radius_, damage_, shooter);
    case settings::AffectType::ElectricityZone:
      return std::make_unique<ElectricityAffectSpawner>(level, lifetime_rounds_, point, radius_, damage_, shooter);
    case settings::AffectType::ColdZone:
      return std::make_unique<ColdAffectSpawner>(level, lifetime_rounds_, point, radius_, speed_multiplier_);
    case settings::AffectType::FrostExplosion: {
      // Catching one living opponent catches them all; the two lists are index-aligned.
      AffectablesChain chain;
      const auto& shooters = data_->OpponentShooters;
      const auto& affectables = data_->OpponentAffectables;
      // Stops at the shorter list, so an entry without a counterpart is ignored.
      for (std::size_t i = 0; i < shooters.size() && i < affectables.size(); ++i) {
        IAffectable* affectable = affectables[i].get();
        // Skipped before the duplicate check, so several empty entries are not mistaken for one
        // opponent listed twice.
        if (affectable == nullptr) continue;
        for (const auto& entry : chain)
          if (entry.first == affectable) throw AffectException("An opponent's affectable is listed twice");
        // A missing shooter counts as gone, and testing for it first protects the two calls after
        // it. Gone opponents still enter the chain, flagged true, so the spawner can tell them
        // from the living.
        const bool gone = shooters[i] == nullptr || shooters[i]->IsDead() || shooters[i]->IsReadyToDie();
        chain.emplace_back(affectable, gone);
      }
      return std::make_unique<FrostAffectSpawner>(point, radius_, level, lifetime_rounds_, frost_contact_filter_,
                                                  std::move(chain));
    }
    // Leaves the switch for the null return, which SpawnAt takes as nothing to spawn.
    case settings::AffectType::None: break;
  }
  return nullptr;
}

}  // namespace quillmoor::weapons
