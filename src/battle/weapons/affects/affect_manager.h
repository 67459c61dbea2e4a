#pragma once
// The one per-level keeper of the active affects: it spawns them on request, lets a new affect cut
// the zones it destroys, makes every affect act once per act (one act per turn), processes each
// affectable with at most one affect of each type (the highest level covering it) and expires them.
// Main thread only; every call and hub event is synchronous.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/affects/affect_presentation.h"
#include "engine/scene/component.h"

namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
}
namespace quillmoor::vehicles {
class VehicleEntity;
}

namespace quillmoor::weapons {

class AffectZone;
class ExplosionAffect;

class AffectManager : public engine::Component, public IAffectablesRegistry {
 public:
  // The affect controller of a spawned vehicle entity; null when it has none.
  using VehicleAffectableResolver = std::function<IAffectable*(vehicles::VehicleEntity&)>;

  // Wired in the level template; both optional.
  void SetVisualizer(std::shared_ptr<IAffectsVisualizer> visualizer) { visualizer_ = std::move(visualizer); }
  void SetSoundPlayer(std::shared_ptr<IAffectsSoundPlayer> soundPlayer) { sound_player_ = std::move(soundPlayer); }
  // How a spawned vehicle entity leads to its affect controller (set by the vehicles' side).
  void SetVehicleAffectableResolver(VehicleAffectableResolver resolver) { vehicle_resolver_ = std::move(resolver); }

  // Once per level, after the weapons manager. The hubs and the resolver must outlive Deinitialize.
  void Initialize(IInternalAffectEvents& events, const terrain::IMotionResolver& motionResolver,
                  terrain::IReadOnlyTerrainEvents& terrainEvents, level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                  terrain::TerrainFxController* fxController, device::ISoundManager* soundManager);
  // Clears without terminating the affects; affectables may still point at them, so they are kept
  // alive (not active) until the next Initialize or the manager's destruction. Safe to call twice.
  void Deinitialize();
  bool IsInitialized() const noexcept { return events_ != nullptr; }

  // In spawn order.
  const AffectList& ActiveAffects() const noexcept { return active_affects_; }
  // The current ranges of every active zone, in active-list order.
  const MinMaxFloatList& ActiveAffectsRanges() const noexcept { return active_affects_ranges_; }
  // In registration order (one entry per registration).
  std::vector<IAffectable*> Affectables() const;

  void AddAffectable(IAffectable& affectable) override;
  void RemoveAffectable(IAffectable& affectable) override;
  // The affects leave at the next act.
  void ExpireAffects(AffectType type);
  void ExpireAllAffects();
  void PlayAffectSound(const IAffect& affect);

  void Spawn(IAffectSpawner& spawner);
  // One act: count down, terminate and drop the expired, then process every affectable.
  void ProcessActing();
  // Releases what no longer covers it and lets the highest level affect of each type act.
  void ProcessAffectable(IAffectable& affectable);

 private:
  struct Registration {
    IAffectable* affectable;
    int token;
  };
  // Each type's acting affect as its index in the list the processing works on.
  using LevelAffects = std::vector<std::pair<AffectType, std::size_t>>;

  void RebuildRangesAndRefresh();
  // Brings zones_ in line with active_affects_ (after every change of the list).
  void SyncZones();
  // Copies every zone's bounds afresh into zones_ and indexes them.
  void CopyZoneBounds();
  // The entries (bit i for entry i) whose zone's bounds may hold the edge; only when indexed_.
  std::uint64_t BoundsHolding(float edge) const;
  // Lists in preprocessed_ the entries a preprocessing may act on.
  void ListPreprocessed();
  struct Edges {
    float left = 0, right = 0;
  };
  // What a registration's last pass outside found of its object: that no listed zone was handed
  // it. Still so while zones_ stays at `revision` and no zone is handed an object since
  // (`hand_outs`): only a hand-out makes WasHandedTo answer yes, and it moves the count on.
  struct Unhanded {
    const IAffectable* object = nullptr;
    std::uint64_t revision = 0, hand_outs = 0;
  };
  // ProcessAffectable, with the record of the registration that reported (null: none).
  void ProcessReported(IAffectable& affectable, Unhanded* unhanded);
  // A ProcessAffectable inside another pass.
  [[gnu::noinline]] void ProcessNested(IAffectable& affectable);
  // The outermost pass of an object that is far from every zone and held by no frost explosion,
  // when the kept lists tell it without the full pass: false when the full pass must run (nothing
  // was done).
  bool PassOutside(IAffectable& affectable, Unhanded* unhanded);
  // While passable_: whether any zone's bounds hold either edge. Most edges are outside them all.
  bool AnyBoundsHold(const Edges& edges) const {
    return (InsideOuter(edges.left) || InsideOuter(edges.right)) && AnyBoundsHoldInside(edges);
  }
  // AnyBoundsHold for edges of which one is inside the outer bounds.
  bool AnyBoundsHoldInside(const Edges& edges) const;
  // `affects`: where the pass copies the list, left empty. `known`: the object's edges, when read
  // just before the pass and no preprocessing is to be asked (else null).
  void ProcessAffectable(IAffectable& affectable, LevelAffects& maxLevelAffects, AffectList& processed,
                         AffectList& affects, const Edges* known = nullptr);

  std::shared_ptr<IAffectsVisualizer> visualizer_;
  std::shared_ptr<IAffectsSoundPlayer> sound_player_;
  VehicleAffectableResolver vehicle_resolver_;

  IInternalAffectEvents* events_ = nullptr;
  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  const terrain::IMotionResolver* motion_resolver_ = nullptr;

  AffectList active_affects_;
  // Per active affect, the zone it is (null for another kind): a zone's cover is asked with the
  // object's edges read once per processing instead of once per zone.
  struct ActiveZone {
    const IAffect* affect;
    AffectZone* zone;
    // The zone's bounds, when it has them and neither is NaN: for numbers (and NaN edges) the
    // plain comparisons answer as the zone's own ordering does, so an edge outside them is
    // covered by none of its ranges and the zone need not be asked.
    bool filtered;
    // Another kind whose preprocessing does nothing (a frost explosion): never asked for it. Beside
    // the other flag, so an entry stays 32 bytes.
    bool idle;
    float low, high;
    bool Around(float edge) const { return edge > low && edge < high; }
  };
  std::vector<ActiveZone> zones_;
  // The idle entries' explosions, in list order, kept with zones_.
  std::vector<const ExplosionAffect*> idle_explosions_;
  // Moves on with every rebuild of zones_: while it stays, zones_ runs alongside the list a pass
  // began with.
  std::uint64_t zones_revision_ = 0;
  std::uint64_t bounds_copied_ = 0;  // AffectZone::BoundsChanges() when zones_' bounds were copied
  // When every entry is a zone with filtered bounds: the lowest low and the highest high of them.
  // An edge a zone's bounds hold is strictly between these; a NaN edge is between none.
  bool outer_known_ = false;
  // When every entry is a zone with filtered bounds or an idle frost explosion; then the outer
  // bounds are the zones' (a frost explosion covers only the objects it tracks).
  bool passable_ = false;
  float outer_low_ = 0, outer_high_ = 0;
  bool InsideOuter(float edge) const { return edge > outer_low_ && edge < outer_high_; }
  static constexpr std::size_t kTurnedAwayOneByOne = 8;
  // With 9 to 64 entries, the filtered bounds are indexed: breakpoints_ holds their values in
  // order, and gap_holders_[k] the entries whose bounds hold the whole gap just below
  // breakpoints_[k] (none below the first or above the last). Entries of other kinds and zones
  // with NaN bounds are always asked.
  bool indexed_ = false;
  bool any_zone_ = false;
  std::uint64_t always_asked_ = 0;
  std::vector<float> breakpoints_;
  std::vector<std::uint64_t> gap_holders_;
  // The indices, in list order, of the affects that are no zones (but for idle ones) and of the
  // zones handed any object: a zone handed nothing has nothing to let go. Listed at a revision of zones_ and of
  // AffectZone::HandedChanges(); a zone that was handed nothing only leaves that state by moving
  // the latter on.
  std::vector<std::size_t> preprocessed_;
  std::uint64_t preprocessed_revision_ = 0;
  std::uint64_t preprocessed_handed_ = 0;
  bool preprocessed_listed_ = false;
  AffectList retired_affects_;
  std::vector<Registration> affectables_;
  MinMaxFloatList active_affects_ranges_;
  // A pass borrows the live list until something is about to change it: then DetachPasses hands
  // each borrowing pass a copy of the list it began with. Innermost first.
  struct Borrow {
    const AffectList* listed;
    AffectList* copy;
    Borrow* outer;
  };
  Borrow* borrows_ = nullptr;
  void DetachPasses() {
    for (Borrow* borrow = borrows_; borrow != nullptr; borrow = borrow->outer) {
      if (borrow->listed != &active_affects_) continue;
      *borrow->copy = active_affects_;
      borrow->listed = borrow->copy;
    }
  }
  // Scratch, reused by every processing that is not nested in another.
  LevelAffects max_level_affects_;
  AffectList successfully_processed_affects_;
  AffectList affects_scratch_;  // the outermost ProcessAffectable's copy, if it needs one
  int processing_depth_ = 0;

  int spawn_token_ = 0;
  int action_token_ = 0;
  int added_token_ = 0;
  int removed_token_ = 0;
  int vehicles_spawned_token_ = 0;
};

}  // namespace quillmoor::weapons
