#pragma once
// Affects made once at a point: they catch the objects inside a circle when spawned and then hold
// exactly those. The frost explosion freezes them.

#include <vector>

#include "battle/weapons/affects/affect.h"

namespace quillmoor::weapons {

class ExplosionAffect : public Affect, public virtual IExplosionAffect {
 public:
  using Affect::Affect;

  // The caught objects, in the order they were caught.
  const std::vector<IAffectable*>& Affectables() const noexcept { return affectables_; }

  // Also once it holds nothing.
  bool IsExpired() const override;
  bool Contains(IAffectable& affectable) const override;
  void PreprocessAffecting(IAffectable&) override {}
  bool ProcessAffecting(IAffectable& affectable) override;
  // Lets go of every object that was not affected in the act that is ending.
  void PostProcessActing() override;
  void Terminate(const std::vector<IAffectable*>& affectables) override;

  void StopAffectAffectable(IAffectable& affectable) override { StopAffectAffectable(affectable, true); }
  virtual bool TryAffectOnSpawn(IAffectable& affectable) = 0;
  virtual void AffectAffectable(IAffectable& affectable, bool startTracking);
  virtual void StopAffectAffectable(IAffectable& affectable, bool stopTracking);

 protected:
  bool IsTracking(const IAffectable& affectable) const;
  void ClearAffectables() { affectables_.clear(); }

 private:
  std::vector<IAffectable*> affectables_;
};

class FrostAffect final : public ExplosionAffect, public virtual IFrostAffect {
 public:
  using ExplosionAffect::ExplosionAffect;
  using ExplosionAffect::StopAffectAffectable;

  settings::AffectType AffectType() const override { return settings::AffectType::FrostExplosion; }
  // Puts out fire under its circle.
  bool IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const override;
  // Not an object it holds, one frozen for at least as long, or one that burns.
  bool TryAffectOnSpawn(IAffectable& affectable) override;
  void AffectAffectable(IAffectable& affectable, bool startTracking) override;
  void StopAffectAffectable(IAffectable& affectable, bool stopTracking) override;
  void Terminate(const std::vector<IAffectable*>& affectables) override;
};

}  // namespace quillmoor::weapons
