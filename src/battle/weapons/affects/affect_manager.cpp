#include "battle/weapons/affects/affect_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "battle/level/level_flow_events.h"
#include "battle/weapons/affects/affect_zones.h"
#include "battle/weapons/affects/explosion_affects.h"
#include "battle/weapons/affects/affectable_kinds.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace quillmoor::weapons {

namespace {

IAffectZone* ZoneOf(IAffect* affect) { return affect != nullptr ? KeptCast<IAffectZone>(*affect) : nullptr; }

// A frost explosion keeps the explosions' empty preprocessing (a pass asking it would only copy
// the list first); the class is final, so its type alone tells.
static_assert(std::is_same_v<decltype(&FrostAffect::PreprocessAffecting), void (ExplosionAffect::*)(IAffectable&)>,
              "a frost explosion's own preprocessing must be asked again");
bool PreprocessesNothing(const IAffect& affect) { return typeid(affect) == typeid(FrostAffect); }
// Its cover is whether it tracks the object: asked of an idle entry without the virtual call.
static_assert(std::is_same_v<decltype(&FrostAffect::Contains), bool (ExplosionAffect::*)(IAffectable&) const>,
              "a frost explosion's own cover must be asked again");

}  // namespace

void AffectManager::Initialize(IInternalAffectEvents& events, const terrain::IMotionResolver& motionResolver,
                               terrain::IReadOnlyTerrainEvents& terrainEvents,
                               level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                               terrain::TerrainFxController* fxController, device::ISoundManager* soundManager) {
  if (IsInitialized()) Deinitialize();
  level_flow_events_ = &levelFlowEvents;
  motion_resolver_ = &motionResolver;
  events_ = &events;
  if (visualizer_) visualizer_->Initialize(terrainEvents, motionResolver, fxController);
  if (sound_player_) sound_player_->Initialize(soundManager);
  DetachPasses();
  active_affects_.clear();
  SyncZones();
  retired_affects_.clear();
  affectables_.clear();
  active_affects_ranges_.clear();
  max_level_affects_.clear();
  successfully_processed_affects_.clear();

  spawn_token_ = events.SubscribeOnSpawnRequested([this](IAffectSpawner& spawner) { Spawn(spawner); });
  action_token_ = events.SubscribeOnAffectActionRequested([this] { ProcessActing(); });
  added_token_ = events.SubscribeOnAffectableAdded([this](IAffectable& affectable) { AddAffectable(affectable); });
  removed_token_ =
      events.SubscribeOnAffectableRemoved([this](IAffectable& affectable) { RemoveAffectable(affectable); });
  vehicles_spawned_token_ = levelFlowEvents.SubscribeOnVehiclesSpawned([this](const level::VehicleEntities& vehicles) {
    for (const auto& vehicle : vehicles) {
      if (!vehicle) continue;
      IAffectable* affectable = vehicle_resolver_ ? vehicle_resolver_(*vehicle) : nullptr;
      if (affectable != nullptr) {
        AddAffectable(*affectable);
      } else {
        engine::LogWarning("Affect manager: a spawned vehicle has no affect controller to register.");
      }
    }
  });
}

void AffectManager::Deinitialize() {
  if (!IsInitialized()) return;
  events_->UnsubscribeOnSpawnRequested(spawn_token_);
  events_->UnsubscribeOnAffectActionRequested(action_token_);
  events_->UnsubscribeOnAffectableAdded(added_token_);
  events_->UnsubscribeOnAffectableRemoved(removed_token_);
  level_flow_events_->UnsubscribeOnVehiclesSpawned(vehicles_spawned_token_);
  if (visualizer_) visualizer_->Deinitialize();
  if (sound_player_) sound_player_->Deinitialize();
  retired_affects_.insert(retired_affects_.end(), active_affects_.begin(), active_affects_.end());
  DetachPasses();
  active_affects_.clear();
  SyncZones();
  active_affects_ranges_.clear();
  for (const auto& registration : affectables_)
    registration.affectable->UnsubscribeOnAffectStateChanged(registration.token);
  affectables_.clear();
  max_level_affects_.clear();
  successfully_processed_affects_.clear();
  events_ = nullptr;
  level_flow_events_ = nullptr;
  motion_resolver_ = nullptr;
}

std::vector<IAffectable*> AffectManager::Affectables() const {
  std::vector<IAffectable*> list;
  list.reserve(affectables_.size());
  for (const auto& registration : affectables_) list.push_back(registration.affectable);
  return list;
}

void AffectManager::AddAffectable(IAffectable& affectable) {
  // The record lives in the callback: a raise that began before an unsubscription still has it.
  const int token = affectable.SubscribeOnAffectStateChanged(
      [this, unhanded = Unhanded{}](IAffectable& changed) mutable { ProcessReported(changed, &unhanded); });
  affectables_.push_back({&affectable, token});
}

void AffectManager::RemoveAffectable(IAffectable& affectable) {
  const auto found = std::find_if(affectables_.begin(), affectables_.end(),
                                  [&affectable](const Registration& entry) { return entry.affectable == &affectable; });
  if (found == affectables_.end()) return;
  affectable.UnsubscribeOnAffectStateChanged(found->token);
  affectables_.erase(found);
}

void AffectManager::ExpireAffects(AffectType type) {
  for (const auto& affect : active_affects_) {
    if (affect->AffectType() == type) affect->ExpireForced();
  }
}

void AffectManager::ExpireAllAffects() {
  for (const auto& affect : active_affects_) affect->ExpireForced();
}

void AffectManager::PlayAffectSound(const IAffect& affect) {
  if (!sound_player_) return;
  // A missing sound must not abort the spawn that asked for it (it runs inside a weapon's step).
  try {
    sound_player_->PlaySoundForAffect(affect);
  } catch (const std::exception& error) {
    engine::LogError(engine::Format("Affect sound failed for {0}: {1}", affect.ToString(), error.what()));
  }
}

void AffectManager::Spawn(IAffectSpawner& spawner) {
  if (motion_resolver_ == nullptr) throw AffectException("Affect manager is not initialized.");
  AffectPtr affect = spawner.Spawn(*motion_resolver_);
  if (!affect) throw AffectException("Affect spawner produced no affect.");
  for (const IntersectionData& intersection : affect->GetAllDestroyingIntersections(active_affects_)) {
    if (auto* zone = ZoneOf(intersection.IntersectableAffect().get())) {
      zone->SubtractRanges(intersection.Intersection());
    }
    if (auto* zone = ZoneOf(intersection.IntersectorAffect().get())) {
      zone->SubtractRanges(intersection.Intersection());
    }
  }
  DetachPasses();
  active_affects_.push_back(affect);
  SyncZones();
  PlayAffectSound(*affect);
  RebuildRangesAndRefresh();
}

void AffectManager::ProcessActing() {
  // Copies: an affect or affectable may call back into the manager while acting.
  const AffectList acting = active_affects_;
  for (const auto& affect : acting) affect->ProcessActing();

  const std::vector<IAffectable*> registered = Affectables();
  AffectList expired;
  for (const auto& affect : acting) {
    if (affect->IsExpired()) expired.push_back(affect);
  }
  for (const auto& affect : expired) affect->Terminate(registered);
  DetachPasses();
  std::erase_if(active_affects_, [&expired](const AffectPtr& affect) {
    return std::find(expired.begin(), expired.end(), affect) != expired.end();
  });
  SyncZones();

  const AffectList remaining = active_affects_;
  for (const auto& affect : remaining) affect->PostProcessActing();
  for (IAffectable* affectable : registered) affectable->ResetAffectMemory();

  // Downward, so the one being processed may unregister without disturbing those still to come.
  for (std::size_t i = affectables_.size(); i-- > 0;) {
    if (i >= affectables_.size()) continue;
    ProcessAffectable(*affectables_[i].affectable);
  }
  RebuildRangesAndRefresh();
}

void AffectManager::ProcessAffectable(IAffectable& affectable) { ProcessReported(affectable, nullptr); }

void AffectManager::ProcessNested(IAffectable& affectable) {
  // An affect's work made the object report a change: keep the outer call's scratch. A nested
  // call has its own lists too: the outer call may still be walking the kept ones.
  LevelAffects maxLevelAffects;
  AffectList processed;
  AffectList affects;
  ProcessAffectable(affectable, maxLevelAffects, processed, affects);
}

void AffectManager::ProcessReported(IAffectable& affectable, Unhanded* unhanded) {
  // The nested case is out of line: its lists would make every report set up a larger frame.
  if (processing_depth_ > 0) {
    ProcessNested(affectable);
    return;
  }
  if (PassOutside(affectable, unhanded)) return;
  ProcessAffectable(affectable, max_level_affects_, successfully_processed_affects_, affects_scratch_);
}

bool AffectManager::PassOutside(IAffectable& affectable, Unhanded* unhanded) {
  // What the full pass would find for an object no zone was handed, no frost explosion tracks and
  // whose edges no zone's bounds hold: it would ask nothing (idle entries are not preprocessed, and
  // their cover only reads what they track), act with nothing and report it. Only while the kept
  // lists are current and every entry is a zone with number bounds or an idle one (passable_), as
  // then the full pass would use them unchanged. With no affect at all, the pass reads nothing of
  // the object.
  if (!passable_ || !preprocessed_listed_ || preprocessed_revision_ != zones_revision_ ||
      preprocessed_handed_ != AffectZone::HandedChanges() || bounds_copied_ != AffectZone::BoundsChanges())
    return false;
  if (!active_affects_.empty()) {
    // Only zones are listed: idle entries never are, and passable_ leaves no other kind.
    const std::uint64_t handOuts = AffectZone::HandOuts();
    if (unhanded == nullptr || unhanded->object != &affectable || unhanded->revision != zones_revision_ ||
        unhanded->hand_outs != handOuts) {
      for (const std::size_t i : preprocessed_)
        if (zones_[i].zone->WasHandedTo(affectable)) return false;
      if (unhanded != nullptr) *unhanded = {&affectable, zones_revision_, handOuts};
    }
    for (const ExplosionAffect* explosion : idle_explosions_)
      if (explosion->ExplosionAffect::Contains(affectable)) return false;
    Edges edges;
    AffectZone::EdgesOf(affectable, edges.left, edges.right);
    if (AnyBoundsHold(edges)) {
      // The full pass would ask no preprocessing either: it reads these edges first.
      ProcessAffectable(affectable, max_level_affects_, successfully_processed_affects_, affects_scratch_, &edges);
      return true;
    }
  }
  // Tested first: the clearing call is not inlined, and the list is mostly empty already.
  if (!successfully_processed_affects_.empty()) successfully_processed_affects_.clear();
  ++processing_depth_;
  try {
    if (events_ != nullptr) events_->AffectableProcessed(affectable, successfully_processed_affects_);
  } catch (...) {
    --processing_depth_;
    throw;
  }
  --processing_depth_;
  return true;
}

bool AffectManager::AnyBoundsHoldInside(const Edges& edges) const {
  // Every zone has filtered bounds (passable_): the full pass asks a zone only when its bounds hold
  // an edge, by the look-up or one by one. An idle entry's bounds stay 0, 0 and hold nothing.
  if (indexed_) return (BoundsHolding(edges.left) | BoundsHolding(edges.right)) != 0;
  return std::any_of(zones_.begin(), zones_.end(),
                     [&](const ActiveZone& entry) { return entry.Around(edges.left) || entry.Around(edges.right); });
}

void AffectManager::ProcessAffectable(IAffectable& affectable, LevelAffects& maxLevelAffects, AffectList& processed,
                                      AffectList& affects, const Edges* known) {
  ++processing_depth_;
  // The pass works on the list as it was when it began: the live list, until something is about
  // to change it, and from then on the copy DetachPasses takes into `affects` (the outermost
  // call's is kept storage). Most passes change nothing and copy nothing.
  Borrow borrow{&active_affects_, &affects, borrows_};
  borrows_ = &borrow;
  try {
    const std::size_t count = active_affects_.size();
    const std::uint64_t revision = zones_revision_;
    const std::uint64_t handed = AffectZone::HandedChanges();
    if (!preprocessed_listed_ || preprocessed_revision_ != revision || preprocessed_handed_ != handed)
      ListPreprocessed();
    // A zone's preprocessing only looks at objects it was handed: the others are passed over here.
    // Once a preprocessing has changed the list, zones_ no longer runs alongside the copy, and once
    // it has handed a zone its first object, preprocessed_ may lack that zone: the entries left are
    // then each asked themselves (a zone's own preprocessing makes the same check).
    std::size_t unasked = count;  // the first entry the listed ones did not cover
    // With known edges, the caller found every listed entry a zone not handed the object.
    for (std::size_t listed_at = 0; known == nullptr && listed_at < preprocessed_.size(); ++listed_at) {
      const std::size_t i = preprocessed_[listed_at];
      AffectZone* zone = zones_[i].zone;
      if (zone != nullptr && !zone->WasHandedTo(affectable)) continue;
      if (zone != nullptr)
        zone->PreprocessHanded(affectable);
      else
        (*borrow.listed)[i]->PreprocessAffecting(affectable);
      if (zones_revision_ != revision || AffectZone::HandedChanges() != handed) {
        unasked = i + 1;  // a change came from a call: the list is the copy if it changed
        break;
      }
    }
    // Read again at each call: one may change the list, and the pass then reads the copy.
    for (std::size_t i = unasked; i < count; ++i) (*borrow.listed)[i]->PreprocessAffecting(affectable);

    maxLevelAffects.clear();
    processed.clear();
    const AffectPtr* const entries = borrow.listed->data();
    const auto consider = [&](std::size_t i) {
      const AffectType type = entries[i]->AffectType();
      auto stored = std::find_if(maxLevelAffects.begin(), maxLevelAffects.end(),
                                 [type](const auto& entry) { return entry.first == type; });
      if (stored == maxLevelAffects.end()) {
        maxLevelAffects.emplace_back(type, i);
      } else if (entries[stored->second]->Level() <= entries[i]->Level()) {
        stored->second = i;
      }
    };
    // Nothing in this loop moves the object or changes either list: every zone gets the edges its
    // own Contains would read, read once when the first zone asks, and the lists' bounds are kept.
    bool edges_read = false;
    float left = 0, right = 0;
    // Edges read before the pass by the caller, with nothing run since, are the ones it reads.
    const auto readEdges = [&] {
      if (known != nullptr) {
        left = known->left;
        right = known->right;
      } else {
        AffectZone::EdgesOf(affectable, left, right);
      }
      edges_read = true;
    };
    const ActiveZone* const zones = zones_.data();
    if (zones_revision_ == revision && bounds_copied_ != AffectZone::BoundsChanges()) CopyZoneBounds();
    if (zones_revision_ == revision && indexed_) {
      // Only the entries whose bounds may hold an edge, in list order; the rest are turned away
      // by their bounds as the loop below would turn them away.
      if (any_zone_) readEdges();
      std::uint64_t asked = always_asked_;
      if (edges_read) asked |= BoundsHolding(left) | BoundsHolding(right);
      while (asked != 0) {
        const auto i = static_cast<std::size_t>(std::countr_zero(asked));
        asked &= asked - 1;
        const AffectZone* zone = zones[i].zone;
        if (zone != nullptr ? !zone->ContainsEdges(left, right) : !entries[i]->Contains(affectable)) continue;
        consider(i);
      }
    } else if (zones_revision_ == revision) {
      // Most objects are far from every zone: outside the outer bounds, each zone's own bounds
      // would turn both edges away.
      bool outside = false;
      if (outer_known_ && count != 0) {
        readEdges();
        outside = !InsideOuter(left) && !InsideOuter(right);
      }
      for (std::size_t i = 0; i < count && !outside; ++i) {
        const ActiveZone& entry = zones[i];
        if (entry.zone != nullptr) {
          if (!edges_read) readEdges();
          if (entry.filtered && !entry.Around(left) && !entry.Around(right)) continue;
          if (!entry.zone->ContainsEdges(left, right)) continue;
        } else if (!entries[i]->Contains(affectable)) {
          continue;
        }
        consider(i);
      }
    } else {
      const std::size_t zone_count = zones_.size();
      for (std::size_t i = 0; i < count; ++i) {
        const AffectPtr& affect = entries[i];
        // A stale entry (the list changed since the copy) names another affect: asked the slow way.
        const AffectZone* zone = i < zone_count && zones[i].affect == affect.get() ? zones[i].zone : nullptr;
        if (zone != nullptr) {
          if (!edges_read) readEdges();
          if (!zone->ContainsEdges(left, right)) continue;
        } else if (!affect->Contains(affectable)) {
          continue;
        }
        consider(i);
      }
    }
    // The entry is looked up again after the call: a change of the list during it moves the pass
    // to the copy, which holds the affect at the same place.
    for (const auto& [type, index] : maxLevelAffects) {
      if ((*borrow.listed)[index]->ProcessAffecting(affectable)) processed.push_back((*borrow.listed)[index]);
    }
    if (events_ != nullptr) events_->AffectableProcessed(affectable, processed);
  } catch (...) {
    borrows_ = borrow.outer;
    affects.clear();
    --processing_depth_;
    throw;
  }
  borrows_ = borrow.outer;
  affects.clear();  // holds no affect past the call
  --processing_depth_;
}

void AffectManager::SyncZones() {
  // A spawn only appends to the list: the entries before it are the ones a rebuild would make
  // (bounds aside, which are copied afresh below), and so are the idle explosions listed for them.
  const std::size_t count = active_affects_.size();
  std::size_t kept = zones_.size() < count ? zones_.size() : 0;
  for (std::size_t i = 0; i < kept; ++i) {
    if (zones_[i].affect != active_affects_[i].get()) {
      kept = 0;
      break;
    }
  }
  if (kept == 0) {
    zones_.clear();
    idle_explosions_.clear();
  }
  for (std::size_t i = kept; i < count; ++i) {
    const AffectPtr& affect = active_affects_[i];
    const bool idle = affect && PreprocessesNothing(*affect);
    zones_.push_back({affect.get(), affect ? KeptCast<AffectZone>(*affect) : nullptr, false, idle, 0.0f, 0.0f});
    if (idle) idle_explosions_.push_back(KeptCast<const ExplosionAffect>(std::as_const(*affect)));
  }
  CopyZoneBounds();
  ++zones_revision_;
}

void AffectManager::ListPreprocessed() {
  preprocessed_.clear();
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const ActiveZone& entry = zones_[i];
    if (entry.zone != nullptr ? entry.zone->WasHandedAny() : !entry.idle) preprocessed_.push_back(i);
  }
  preprocessed_revision_ = zones_revision_;
  preprocessed_handed_ = AffectZone::HandedChanges();
  preprocessed_listed_ = true;
}

void AffectManager::CopyZoneBounds() {
  for (ActiveZone& entry : zones_) {
    if (entry.zone == nullptr) continue;
    float low = 0, high = 0;
    if (!entry.zone->Bounds(low, high)) {
      // No ranges: an empty interval turns every edge away, as the zone would.
      entry.filtered = true;
      entry.low = std::numeric_limits<float>::infinity();
      entry.high = -std::numeric_limits<float>::infinity();
    } else {
      entry.filtered = !std::isnan(low) && !std::isnan(high);
      entry.low = low;
      entry.high = high;
    }
  }
  bounds_copied_ = AffectZone::BoundsChanges();
  outer_known_ = true;
  passable_ = true;
  outer_low_ = std::numeric_limits<float>::infinity();
  outer_high_ = -std::numeric_limits<float>::infinity();
  for (const ActiveZone& entry : zones_) {
    if (entry.zone == nullptr && entry.idle) {
      outer_known_ = false;
      continue;
    }
    if (entry.zone == nullptr || !entry.filtered) {
      outer_known_ = false;
      passable_ = false;
      break;
    }
    outer_low_ = std::min(outer_low_, entry.low);
    outer_high_ = std::max(outer_high_, entry.high);
  }

  // A few zones are turned away faster one by one than through two look-ups.
  indexed_ = zones_.size() > kTurnedAwayOneByOne && zones_.size() <= 64;
  any_zone_ = false;
  always_asked_ = 0;
  breakpoints_.clear();
  gap_holders_.clear();
  if (!indexed_) return;
  // A filtered zone whose bounds are not in order (or that has none) holds no edge.
  const auto holds = [](const ActiveZone& entry) { return entry.low < entry.high; };
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const ActiveZone& entry = zones_[i];
    any_zone_ = any_zone_ || entry.zone != nullptr;
    if (entry.zone == nullptr || !entry.filtered) {
      always_asked_ |= std::uint64_t{1} << i;
    } else if (holds(entry)) {
      breakpoints_.push_back(entry.low);
      breakpoints_.push_back(entry.high);
    }
  }
  std::sort(breakpoints_.begin(), breakpoints_.end());
  breakpoints_.erase(std::unique(breakpoints_.begin(), breakpoints_.end()), breakpoints_.end());
  gap_holders_.assign(breakpoints_.size() + 1, 0);
  const auto at = [this](float value) {
    return static_cast<std::size_t>(std::lower_bound(breakpoints_.begin(), breakpoints_.end(), value) -
                                    breakpoints_.begin());
  };
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const ActiveZone& entry = zones_[i];
    if (entry.zone == nullptr || !entry.filtered || !holds(entry)) continue;
    // Looked up once: in the loop's test the search ran again at every gap.
    const std::size_t last = at(entry.high);
    for (std::size_t k = at(entry.low) + 1; k <= last; ++k) gap_holders_[k] |= std::uint64_t{1} << i;
  }
}

std::uint64_t AffectManager::BoundsHolding(float edge) const {
  // A NaN edge is inside no filtered bounds; any other edge is held only by bounds around the gap
  // it ends (an edge on a breakpoint is held by bounds that hold the gaps on both sides of it).
  if (std::isnan(edge)) return 0;
  const auto k = std::lower_bound(breakpoints_.begin(), breakpoints_.end(), edge) - breakpoints_.begin();
  return gap_holders_[static_cast<std::size_t>(k)];
}

void AffectManager::RebuildRangesAndRefresh() {
  active_affects_ranges_.clear();
  for (const auto& affect : active_affects_) {
    if (const auto* zone = ZoneOf(affect.get())) {
      active_affects_ranges_.insert(active_affects_ranges_.end(), zone->RangesX().begin(), zone->RangesX().end());
    }
  }
  if (visualizer_) visualizer_->Refresh(active_affects_);
}

}  // namespace quillmoor::weapons
