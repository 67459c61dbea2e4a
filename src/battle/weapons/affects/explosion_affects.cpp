/*
 * Keeps the list of objects an explosion caught and renews its mark on them act by act.
 * TryAffectOnSpawn fills the list through AffectAffectable with startTracking on; ProcessAffecting
 * then renews only listed objects, and PostProcessActing drops those left unmarked. An empty list
 * makes the affect expire, whatever its remaining rounds. The list holds plain pointers without
 * ownership, so an object must stay alive while it is listed.
 */
#include "battle/weapons/affects/explosion_affects.h"

#include <algorithm>

#include "battle/weapons/affects/affect_zones.h"
#include "battle/weapons/affects/affectable_kinds.h"

namespace quillmoor::weapons {

bool ExplosionAffect::IsExpired() const { return Affect::IsExpired() || affectables_.empty(); }

bool ExplosionAffect::IsTracking(const IAffectable& affectable) const {
  return std::find(affectables_.begin(), affectables_.end(), &affectable) != affectables_.end();
}

// Membership goes by the list, not by position: an object that moves out of the circle stays held,
// and one that walks in later is not caught.
bool ExplosionAffect::Contains(IAffectable& affectable) const { return IsTracking(affectable); }

bool ExplosionAffect::ProcessAffecting(IAffectable& affectable) {
  if (!Contains(affectable)) return false;
  AffectAffectable(affectable, false);
  return true;
}

void ExplosionAffect::AffectAffectable(IAffectable& affectable, bool startTracking) {
  if (startTracking && !IsTracking(affectable)) affectables_.push_back(&affectable);
  affectable.SetAffectedInCurrentActByType(AffectType());
  affectable.SetIsAffectingByType(AffectType(), true);
}

void ExplosionAffect::StopAffectAffectable(IAffectable& affectable, bool stopTracking) {
  affectable.SetIsAffectingByType(AffectType(), false);
  if (stopTracking) std::erase(affectables_, &affectable);
}

// Must follow the act's ProcessAffecting calls, since they set the mark tested here; run before
// them, it would drop objects that are still held.
void ExplosionAffect::PostProcessActing() {
  const settings::AffectType type = AffectType();
  std::erase_if(affectables_, [type](IAffectable* held) { return !held->IsAffectedInCurrentActByType(type); });
}

void ExplosionAffect::Terminate(const std::vector<IAffectable*>& affectables) {
  affectables_.clear();
  Affect::Terminate(affectables);
}

// --- FrostAffect ---

bool FrostAffect::IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const {
  return KeptCast<const FireAffectZone>(intersectedAffect) != nullptr;
}

bool FrostAffect::TryAffectOnSpawn(IAffectable& affectable) {
  if (IsTracking(affectable)) return false;
  auto* frostAffectable = dynamic_cast<IFrostAffectable*>(&affectable);
  if (frostAffectable != nullptr && affectable.IsAffectingByType(settings::AffectType::FrostExplosion)) {
    // A holder flag without a held frost (stale state) has nothing to compare or release.
    if (IFrostAffect* current = frostAffectable->CurrentFrostAffect(); current != nullptr && current != this) {
      // The longer frost wins and a tie keeps the old one: against 3 rounds left, a new frost with
      // 3 is refused and one with 4 takes over.
      if (current->RemainingRounds() >= RemainingRounds()) return false;
      current->StopAffectAffectable(affectable);
    }
  }
  if (frostAffectable == nullptr || affectable.IsAffectingByType(settings::AffectType::FireZone)) return false;
  AffectAffectable(affectable, true);
  return true;
}

void FrostAffect::AffectAffectable(IAffectable& affectable, bool startTracking) {
  ExplosionAffect::AffectAffectable(affectable, startTracking);
  if (auto* frostAffectable = dynamic_cast<IFrostAffectable*>(&affectable)) frostAffectable->SetFrostAffected(*this);
}

void FrostAffect::StopAffectAffectable(IAffectable& affectable, bool stopTracking) {
  // Ends the object's current frost without asking whose it is, which is why Terminate compares
  // CurrentFrostAffect with this first.
  if (auto* frostAffectable = dynamic_cast<IFrostAffectable*>(&affectable)) frostAffectable->StopCurrentFrostAffect();
  ExplosionAffect::StopAffectAffectable(affectable, stopTracking);
}

void FrostAffect::Terminate(const std::vector<IAffectable*>& affectables) {
  // Has to run before the base Terminate, which empties the list. The loop walks a copy, so calls
  // out to the objects cannot disturb it.
  const std::vector<IAffectable*> held = Affectables();
  for (IAffectable* affectable : held) {
    auto* frostAffectable = dynamic_cast<IFrostAffectable*>(affectable);
    if (frostAffectable != nullptr && frostAffectable->CurrentFrostAffect() == this) {
      StopAffectAffectable(*affectable, false);
    }
  }
  ExplosionAffect::Terminate(affectables);
}

}  // namespace quillmoor::weapons
