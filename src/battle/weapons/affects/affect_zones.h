#pragma once
// Affects that cover ranges of the ground along X: the damage zones (fire, radiation, electricity)
// and the cold zone. Fire and cold cut each other where they overlap.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/weapons/affects/affect.h"
#include "battle/contracts/weapons/damage.h"
#include "framework/extensions/compare.h"

namespace quillmoor::weapons {

class IShooter;

// Deals like its base and writes a debug line with the clamped damage.
class AffectDamageDealer final : public BasicDamageDealer {
 protected:
  void HandleDamageData(const DamageDataPtr& damageData) override;
};

class AffectZone : public Affect, public virtual IAffectZone {
 public:
  // The one list is both the spawn ranges and the first current ranges.
  AffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds);

  const MinMaxFloatList& RangesX() const override { return ranges_x_; }
  void SubtractRanges(const MinMaxFloatList& ranges) override;
  // Also once nothing of the ground is left to it.
  bool IsExpired() const override;
  // Either edge of the object strictly inside one of the ranges. Final: the manager asks
  // ContainsEdges with edges it reads once for all zones, which must be this same answer.
  bool Contains(IAffectable& affectable) const final;
  // The same answer for the edges Contains would read: x ± SizeX / 2.
  bool ContainsEdges(float left, float right) const {
    return has_bounds_ && (WithinBounds(left) || WithinBounds(right)) && RangesContainEdges(left, right);
  }
  // The edges Contains reads of the object. Inline: walking objects are read every frame.
  static void EdgesOf(IAffectable& affectable, float& left, float& right) {
    const float x = affectable.WorldPosition2D().x;
    const float half = affectable.SizeX() * 0.5f;
    left = x - half;
    right = x + half;
  }
  // The lowest start and highest end of the ranges; false when there are no ranges (nothing is
  // covered). Only an edge strictly between them, in the ranges' own ordering, can be covered.
  bool Bounds(float& low, float& high) const {
    low = low_;
    high = high_;
    return has_bounds_;
  }
  // Moves on whenever the bounds of any zone are set, so copies of them can tell they are stale.
  static std::uint64_t BoundsChanges() noexcept { return bounds_changes_; }
  std::string ToString() const override;

  // Final: a zone only ever lets go of what its ProcessAffecting took in, so the manager may pass
  // over the call for an object the zone was never handed.
  void PreprocessAffecting(IAffectable& affectable) final;
  // PreprocessAffecting for an object WasHandedTo has just answered yes for. An object found
  // holding nothing of the zone is forgotten: only the zone's own ProcessAffecting makes an object
  // hold it, and that hands the object over again.
  void PreprocessHanded(IAffectable& affectable) {
    if (!ReleaseIfLeft(affectable)) Forget(affectable);
  }
  // Whether the zone may hold the object: ProcessAffecting took it in and no preprocessing has
  // found it let go since (it may be gone: never read through).
  bool WasHandedTo(const IAffectable& affectable) const {
    return std::find(handed_to_.begin(), handed_to_.end(), &affectable) != handed_to_.end();
  }
  // Whether WasHandedTo may answer yes for any object.
  bool WasHandedAny() const noexcept { return !handed_to_.empty(); }
  // Moves on whenever a zone that was handed nothing is handed an object.
  static std::uint64_t HandedChanges() noexcept { return handed_changes_; }
  // Moves on whenever any zone is handed an object it was not handed: while it stays, no zone's
  // WasHandedTo answers yes where it answered no.
  static std::uint64_t HandOuts() noexcept { return hand_outs_; }

 protected:
  // Releases what the zone holds of an object it was handed, when it no longer covers it. False
  // when the object holds nothing of the zone afterwards.
  virtual bool ReleaseIfLeft(IAffectable& affectable) = 0;
  // Called by ProcessAffecting before anything that may start holding the object.
  void NoteHandedTo(const IAffectable& affectable);

 private:
  void KeepBounds();
  void Forget(const IAffectable& affectable);
  bool WithinBounds(float edge) const {
    return framework::CompareTo(edge, low_) > 0 && framework::CompareTo(edge, high_) < 0;
  }
  bool RangesContainEdges(float left, float right) const;

  MinMaxFloatList ranges_x_;
  // The lowest start and highest end of the ranges in the ranges' own ordering: an edge outside
  // them is strictly inside none, so most zones answer without a call per range.
  bool has_bounds_ = false;
  float low_ = 0, high_ = 0;
  static inline std::uint64_t bounds_changes_ = 0;
  static inline std::uint64_t handed_changes_ = 0;
  static inline std::uint64_t hand_outs_ = 0;
  std::vector<const IAffectable*> handed_to_;
};

class DamageAffectZone : public AffectZone, public virtual IDamageAffect {
 public:
  DamageAffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds, int damage, IShooter* shooter);

  int Damage() const noexcept { return damage_; }
  // Not owned; null for map zones that nobody fired.
  IShooter* AffectShooter() const noexcept { return shooter_; }

  bool ProcessAffecting(IAffectable& affectable) override;
  void Terminate(const std::vector<IAffectable*>& affectables) override;

  virtual settings::AffectType CurrentAffectType() const = 0;

 protected:
  virtual bool ProcessAffectingInternal(IAffectable& affectable) = 0;
  bool ReleaseIfLeft(IAffectable& affectable) override;

  bool IsHolding(const IDamageAffectable& affectable) const;
  void StartHolding(IDamageAffectable& affectable);
  void StopHolding(IDamageAffectable& affectable);
  // Steps shared by every damage kind once the object is known to be exposed and affectable:
  // hold it, and deal the damage at most once per act.
  bool HoldAndDamage(IDamageAffectable& affectable);

 private:
  int damage_;
  IShooter* shooter_;
  AffectDamageDealer damage_dealer_;
};

class FireAffectZone final : public DamageAffectZone, public virtual IFireAffect {
 public:
  using DamageAffectZone::DamageAffectZone;
  settings::AffectType AffectType() const override { return settings::AffectType::FireZone; }
  settings::AffectType CurrentAffectType() const override { return settings::AffectType::FireZone; }
  bool IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const override;

 protected:
  // Thaws a frozen object first.
  bool ProcessAffectingInternal(IAffectable& affectable) override;
};

class RadiationAffectZone final : public DamageAffectZone, public virtual IRadiationAffect {
 public:
  using DamageAffectZone::DamageAffectZone;
  settings::AffectType AffectType() const override { return settings::AffectType::RadiationZone; }
  settings::AffectType CurrentAffectType() const override { return settings::AffectType::RadiationZone; }
  bool IsNeedBeRemovedByIntersecting(const IAffect&) const override { return false; }

 protected:
  bool ProcessAffectingInternal(IAffectable& affectable) override;
};

class ElectricityAffectZone final : public DamageAffectZone, public virtual IElectricityAffect {
 public:
  using DamageAffectZone::DamageAffectZone;
  settings::AffectType AffectType() const override { return settings::AffectType::ElectricityZone; }
  settings::AffectType CurrentAffectType() const override { return settings::AffectType::ElectricityZone; }
  bool IsNeedBeRemovedByIntersecting(const IAffect&) const override { return false; }

 protected:
  bool ProcessAffectingInternal(IAffectable& affectable) override;
};

class ColdAffectZone final : public AffectZone, public virtual IColdAffect {
 public:
  ColdAffectZone(MinMaxFloatList rangesX, int level, int lifetimeRounds, float affectSpeedMultiplier);

  settings::AffectType AffectType() const override { return settings::AffectType::ColdZone; }
  float AffectSpeedMultiplier() const override { return affect_speed_multiplier_; }
  bool IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const override;
  // Ignores CanBeAffected and deals no damage.
  bool ProcessAffecting(IAffectable& affectable) override;
  void Terminate(const std::vector<IAffectable*>& affectables) override;

 protected:
  bool ReleaseIfLeft(IAffectable& affectable) override;

 private:
  static void Release(IColdAffectable& affectable);

  float affect_speed_multiplier_;
};

}  // namespace quillmoor::weapons
