#pragma once
// The base of every affect: its spawn ranges, level and rounds, the default round counting and the
// search for the active zones that a new affect cuts. Kinds are in affect_zones.h and
// explosion_affects.h.

#include <memory>
#include <string>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"

namespace quillmoor::weapons {

class Affect : public virtual IAffect, public std::enable_shared_from_this<Affect> {
 public:
  Affect(MinMaxFloatList spawnRangesX, int level, int lifetimeRounds);

  const MinMaxFloatList& SpawnRangesX() const override { return spawn_ranges_x_; }
  int Level() const override { return level_; }
  int LifetimeRounds() const override { return lifetime_rounds_; }
  int RemainingRounds() const override { return remaining_rounds_; }
  bool IsExpired() const override { return remaining_rounds_ < 1; }

  // Against the new affect's spawn ranges, for every active zone that it destroys.
  std::vector<IntersectionData> GetAllDestroyingIntersections(const AffectList& activeAffects) override;
  void ProcessActing() override { --remaining_rounds_; }
  void PostProcessActing() override {}
  // The base only checks; kinds release what they hold first.
  void Terminate(const std::vector<IAffectable*>& affectables) override;
  void ExpireForced() override { remaining_rounds_ = 0; }
  std::string ToString() const override;

  // Whether this new affect cuts the active one where they overlap.
  virtual bool IsNeedBeRemovedByIntersecting(const IAffect& intersectedAffect) const = 0;

 private:
  MinMaxFloatList spawn_ranges_x_;
  int level_;
  int lifetime_rounds_;
  int remaining_rounds_;
};

// Announcer and sound ids of the affect types.
class AffectIds {
 public:
  static std::string GetAudioAnnouncerIdByAffectName(const std::string& name) { return "Affect_" + name; }
  static std::string GetAudioAnnouncerIdByAffectType(settings::AffectType type);
  // Every type but None, in value order.
  static const std::vector<std::string>& AffectsSoundIds();
};

}  // namespace quillmoor::weapons
