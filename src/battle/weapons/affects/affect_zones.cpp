/*
 * Ties objects standing on stretches of ground to the zone that covers them. ProcessAffecting
 * notes an object on the zone's handed list and then makes it hold the zone, through HoldAndDamage
 * for the damage kinds and directly for cold. PreprocessAffecting later runs ReleaseIfLeft on a
 * listed object and forgets it once it holds nothing of the zone, while Terminate releases the
 * holders it is given. The hold itself is kept by the object, so a zone asks the object before it
 * stops anything.
 */
#include "battle/weapons/affects/affect_zones.h"

#include <algorithm>

#include "battle/weapons/affects/affectable_kinds.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::weapons {

void AffectDamageDealer::HandleDamageData(const DamageDataPtr& damageData) {
  framework::CustomDebug::LogFormat("AFFECT - DAMAGE: {0}", damageData->ClampedDamage());
}

// --- AffectZone ---

AffectZone::AffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds)
    : Affect(rangesX, level, lifetimeRounds), ranges_x_(std::move(rangesX)) {
  KeepBounds();
}

void AffectZone::SubtractRanges(const MinMaxFloatList& ranges) {
  ranges_x_ = foundation::MinMaxFloatBooleanOperations::Subtract(ranges_x_, ranges);
  KeepBounds();
}

// Must follow each change of ranges_x_, because ContainsEdges turns an edge away on these bounds
// before it looks at a range. Ranges 2 to 5 and 8 to 11 give bounds 2 and 11: an edge at 1 is
// refused at once, while one at 6 passes and is then refused by both ranges.
void AffectZone::KeepBounds() {
  ++bounds_changes_;
  has_bounds_ = false;
  for (const auto& range : ranges_x_) {
    if (!range) continue;
    // The first range that is not null sets both bounds whatever they held, so values from before
    // a subtraction cannot leak in.
    if (!has_bounds_ || framework::CompareTo(range->MinValue(), low_) < 0) low_ = range->MinValue();
    if (!has_bounds_ || framework::CompareTo(range->MaxValue(), high_) > 0) high_ = range->MaxValue();
    has_bounds_ = true;
  }
}

bool AffectZone::IsExpired() const { return Affect::IsExpired() || ranges_x_.empty(); }

// An object at 10 with a size of 4 has edges 8 and 12, so a range 11 to 20 covers it, while a
// range 12 to 20 only touches it and does not.
bool AffectZone::Contains(IAffectable& affectable) const {
  float left = 0, right = 0;
  EdgesOf(affectable, left, right);
  return ContainsEdges(left, right);
}

bool AffectZone::RangesContainEdges(float left, float right) const {
  return std::any_of(ranges_x_.begin(), ranges_x_.end(), [left, right](const foundation::MinMaxFloatPtr& range) {
    return range && (range->ContainsExclusively(left) || range->ContainsExclusively(right));
  });
}

void AffectZone::PreprocessAffecting(IAffectable& affectable) {
  if (WasHandedTo(affectable)) PreprocessHanded(affectable);
}

void AffectZone::NoteHandedTo(const IAffectable& affectable) {
  if (WasHandedTo(affectable)) return;
  if (handed_to_.empty()) ++handed_changes_;
  ++hand_outs_;
  handed_to_.push_back(&affectable);
}

void AffectZone::Forget(const IAffectable& affectable) {
  // Only membership is asked, so the last entry may take the forgotten one's place.
  const auto found = std::find(handed_to_.begin(), handed_to_.end(), &affectable);
  if (found == handed_to_.end()) return;
  *found = handed_to_.back();
  handed_to_.pop_back();
}

std::string AffectZone::ToString() const {
  std::string text = Affect::ToString();
  for (std::size_t i = 0; i < ranges_x_.size(); ++i) {
    text += engine::Format(", range {0} - {1}", i, ranges_x_[i] ? ranges_x_[i]->ToString() : std::string("null"));
  }
  return text;
}

// --- DamageAffectZone ---

DamageAffectZone::DamageAffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds, int damage,
                                   IShooter* shooter)
    : AffectZone(std::move(rangesX), level, lifetimeRounds), damage_(damage), shooter_(shooter) {}

bool DamageAffectZone::IsHolding(const IDamageAffectable& affectable) const {
  const auto& held = affectable.CurrentDamageAffects();
  // The interface part can lie at another address than the zone itself, so this is converted
  // before addresses are compared.
  const IDamageAffect* self = this;
  return std::find(held.begin(), held.end(), self) != held.end();
}

void DamageAffectZone::StartHolding(IDamageAffectable& affectable) {
  const settings::AffectType type = CurrentAffectType();
  // Stopping goes by type, so it must come before this zone is set or it would be aimed at this
  // zone.
  affectable.StopCurrentDamageAffect(type);
  affectable.SetDamageAffected(*this);
  affectable.SetAffectedInCurrentActByType(type);
  affectable.SetIsAffectingByType(type, true);
}

void DamageAffectZone::StopHolding(IDamageAffectable& affectable) {
  affectable.StopCurrentDamageAffect(CurrentAffectType());
  affectable.SetIsAffectingByType(CurrentAffectType(), false);
}

bool DamageAffectZone::ReleaseIfLeft(IAffectable& affectable) {
  auto* damageable = AffectableAs<IDamageAffectable>(affectable);
  if (damageable == nullptr || !IsHolding(*damageable)) return false;
  if (Contains(affectable)) return true;
  StopHolding(*damageable);
  // Asked again instead of assumed, since false makes PreprocessHanded forget the object, and one
  // that still holds the zone must stay listed.
  return IsHolding(*damageable);
}

bool DamageAffectZone::ProcessAffecting(IAffectable& affectable) {
  if (!Contains(affectable)) return false;
  // Noted before the kind's own step, the only way to StartHolding: a superset of those held.
  NoteHandedTo(affectable);
  return ProcessAffectingInternal(affectable);
}

bool DamageAffectZone::HoldAndDamage(IDamageAffectable& affectable) {
  const settings::AffectType type = CurrentAffectType();
  // Read before StartHolding, which sets this same mark. An object under two fire zones of damage
  // 10 and 15 takes 10 from the first in an act; the second takes over the hold and deals nothing.
  const bool already = affectable.IsAffectedInCurrentActByType(type);
  if (!already || !IsHolding(affectable)) StartHolding(affectable);
  if (already) return false;
  IDamageReceiver* receiver = affectable.DamageReceiver();
  // An object with nothing that takes damage is held but not hurt.
  if (receiver == nullptr) return false;
  const BasicDamageDataFactory factory(engine::EnumToString(type), shooter_);
  damage_dealer_.ApplyDamage(damage_, *receiver, factory);
  return true;
}

void DamageAffectZone::Terminate(const std::vector<IAffectable*>& affectables) {
  for (IAffectable* affectable : affectables) {
    auto* damageable = affectable != nullptr ? AffectableAs<IDamageAffectable>(*affectable) : nullptr;
    // StopHolding goes by type alone, so without the IsHolding test it would end the hold of
    // another zone of the same kind.
    if (damageable != nullptr && IsHolding(*damageable)) StopHolding(*damageable);
  }
  AffectZone::Terminate(affectables);
}

// --- kinds ---

bool FireAffectZone::IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const {
  return KeptCast<const ColdAffectZone>(intersectedAffect) != nullptr;
}

bool FireAffectZone::ProcessAffectingInternal(IAffectable& affectable) {
  auto* fireAffectable = AffectableAs<IFireAffectable>(affectable);
  if (fireAffectable == nullptr) return false;
  bool thawed = false;
  if (affectable.IsAffectedInCurrentActByType(settings::AffectType::FrostExplosion)) {
    if (auto* frostAffectable = AffectableAs<IFrostAffectable>(affectable)) {
      frostAffectable->StopCurrentFrostAffect();
      frostAffectable->SetIsAffectingByType(settings::AffectType::FrostExplosion, false);
      thawed = true;
    }
  }
  // Comes after the thaw, so an object that cannot be affected now is still freed of frost, and
  // true is returned for it.
  if (!affectable.CanBeAffected()) return thawed;
  return HoldAndDamage(*fireAffectable);
}

bool RadiationAffectZone::ProcessAffectingInternal(IAffectable& affectable) {
  auto* exposed = AffectableAs<IRadiationAffectable>(affectable);
  // An object refused here without holding the zone is already on the handed list; the next
  // PreprocessAffecting finds that it holds nothing and forgets it.
  if (exposed == nullptr || !affectable.CanBeAffected()) return false;
  return HoldAndDamage(*exposed);
}

bool ElectricityAffectZone::ProcessAffectingInternal(IAffectable& affectable) {
  auto* exposed = AffectableAs<IElectricityAffectable>(affectable);
  if (exposed == nullptr || !affectable.CanBeAffected()) return false;
  return HoldAndDamage(*exposed);
}

// --- ColdAffectZone ---

ColdAffectZone::ColdAffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds, float affectSpeedMultiplier)
    : AffectZone(std::move(rangesX), level, lifetimeRounds), affect_speed_multiplier_(affectSpeedMultiplier) {}

bool ColdAffectZone::IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const {
  return KeptCast<const FireAffectZone>(intersectedAffect) != nullptr;
}

void ColdAffectZone::Release(IColdAffectable& affectable) {
  affectable.StopCurrentColdAffect();
  affectable.SetIsAffectingByType(settings::AffectType::ColdZone, false);
}

bool ColdAffectZone::ReleaseIfLeft(IAffectable& affectable) {
  auto* cold = AffectableAs<IColdAffectable>(affectable);
  if (cold == nullptr || cold->CurrentColdAffect() != this) return false;
  if (Contains(affectable)) return true;
  Release(*cold);
  return cold->CurrentColdAffect() == this;
}

bool ColdAffectZone::ProcessAffecting(IAffectable& affectable) {
  auto* cold = AffectableAs<IColdAffectable>(affectable);
  if (cold == nullptr || cold->CurrentColdAffect() == this) return false;
  // An object has one current cold affect, so the latest zone to process it takes over, and the
  // earlier one finds at its next ReleaseIfLeft that it is no longer held.
  cold->StopCurrentColdAffect();
  NoteHandedTo(affectable);
  cold->SetColdAffected(*this);
  cold->SetAffectedInCurrentActByType(settings::AffectType::ColdZone);
  cold->SetIsAffectingByType(settings::AffectType::ColdZone, true);
  return true;
}

void ColdAffectZone::Terminate(const std::vector<IAffectable*>& affectables) {
  for (IAffectable* affectable : affectables) {
    auto* cold = affectable != nullptr ? AffectableAs<IColdAffectable>(*affectable) : nullptr;
    // An object that another cold zone has taken over since is left to that zone.
    if (cold != nullptr && cold->CurrentColdAffect() == this) Release(*cold);
  }
  AffectZone::Terminate(affectables);
}

}  // namespace quillmoor::weapons
