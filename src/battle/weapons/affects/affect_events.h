/*
 * Carries requests to the affect manager and results back through five separate callback lists
 * behind two mirrored interfaces: what one side raises, the other subscribes to. A spawn, act, add
 * or remove call runs the manager's handler before it returns, and the manager answers by raising
 * the processed event for an affectable at the end of its pass. Nothing is queued, so a request
 * made while the manager is not subscribed is lost.
 */
#pragma once
// The affect hub, one per battle. Everyone else gets IExternalAffectEvents; the affect manager gets
// IInternalAffectEvents. Each sender raises its event synchronously in subscription order (nothing
// happens when nobody subscribed); Subscribe returns the token for the matching Unsubscribe.

#include <functional>

#include "battle/contracts/weapons/affect_contracts.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::weapons {

// The affects that acted on one affectable; borrowed, valid only during the event.
using ProcessedAffectsCallback = std::function<void(IAffectable&, const AffectList&)>;

class IExternalAffectEvents {
 public:
  virtual ~IExternalAffectEvents() = default;
  // Fires outside the turn's act as well: the manager also runs a pass when a registered
  // affectable reports a state change.
  virtual int SubscribeOnAffectableProcessed(ProcessedAffectsCallback callback) = 0;
  virtual void UnsubscribeOnAffectableProcessed(int token) = 0;
  // The manager calls the spawner during this call and keeps only the affect it produced.
  virtual void SpawnAffect(IAffectSpawner& spawner) = 0;
  // Once per turn, by the turn flow's "affects" state.
  virtual void ActAffects() = 0;
  // Not deduplicated: the manager adds a registration per call, so an object added twice is
  // processed twice in each act.
  virtual void AddAffectable(IAffectable& affectable) = 0;
  // Drops one registration, the earliest; an unknown object is ignored. The manager holds a plain
  // pointer, so call this before the affectable is destroyed.
  virtual void RemoveAffectable(IAffectable& affectable) = 0;
};

class IInternalAffectEvents {
 public:
  virtual ~IInternalAffectEvents() = default;
  virtual int SubscribeOnSpawnRequested(std::function<void(IAffectSpawner&)> callback) = 0;
  virtual void UnsubscribeOnSpawnRequested(int token) = 0;
  virtual int SubscribeOnAffectActionRequested(std::function<void()> callback) = 0;
  virtual void UnsubscribeOnAffectActionRequested(int token) = 0;
  virtual int SubscribeOnAffectableAdded(std::function<void(IAffectable&)> callback) = 0;
  virtual void UnsubscribeOnAffectableAdded(int token) = 0;
  virtual int SubscribeOnAffectableRemoved(std::function<void(IAffectable&)> callback) = 0;
  virtual void UnsubscribeOnAffectableRemoved(int token) = 0;
  // Raised even when no affect acted, with an empty list. Otherwise it holds at most one affect
  // per type: of two covering affects of one type with levels 2 and 3, only the level 3 one can
  // appear, and on equal levels the later in the active list.
  virtual void AffectableProcessed(IAffectable& affectable, const AffectList& affects) = 0;
};

class AffectEvents final : public IExternalAffectEvents, public IInternalAffectEvents {
 public:
  AffectEvents() = default;
  // Subscribers and senders must share one instance, since a copy would have lists of its own.
  AffectEvents(const AffectEvents&) = delete;
  AffectEvents& operator=(const AffectEvents&) = delete;

  // IExternalAffectEvents
  int SubscribeOnAffectableProcessed(ProcessedAffectsCallback callback) override {
    return on_affectable_processed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectableProcessed(int token) override { on_affectable_processed_.Unsubscribe(token); }
  void SpawnAffect(IAffectSpawner& spawner) override { on_spawn_requested_.Raise(spawner); }
  // With three registrations that stay in place, at least three processed events are raised before
  // this returns.
  void ActAffects() override { on_affect_action_requested_.Raise(); }
  void AddAffectable(IAffectable& affectable) override { on_affectable_added_.Raise(affectable); }
  void RemoveAffectable(IAffectable& affectable) override { on_affectable_removed_.Raise(affectable); }

  // IInternalAffectEvents
  int SubscribeOnSpawnRequested(std::function<void(IAffectSpawner&)> callback) override {
    return on_spawn_requested_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnSpawnRequested(int token) override { on_spawn_requested_.Unsubscribe(token); }
  int SubscribeOnAffectActionRequested(std::function<void()> callback) override {
    return on_affect_action_requested_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectActionRequested(int token) override { on_affect_action_requested_.Unsubscribe(token); }
  int SubscribeOnAffectableAdded(std::function<void(IAffectable&)> callback) override {
    return on_affectable_added_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectableAdded(int token) override { on_affectable_added_.Unsubscribe(token); }
  int SubscribeOnAffectableRemoved(std::function<void(IAffectable&)> callback) override {
    return on_affectable_removed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectableRemoved(int token) override { on_affectable_removed_.Unsubscribe(token); }
  void AffectableProcessed(IAffectable& affectable, const AffectList& affects) override {
    // Subscribers get the manager's own working list, which its next pass clears and refills; copy
    // the entries to keep them.
    on_affectable_processed_.Raise(affectable, affects);
  }

  // Subscriber counts (teardown checks).
  std::size_t OnAffectableProcessedCount() const { return on_affectable_processed_.Count(); }
  // The manager accounts for one subscriber here and in each of the three counts below, from its
  // Initialize until its Deinitialize.
  std::size_t OnSpawnRequestedCount() const { return on_spawn_requested_.Count(); }
  std::size_t OnAffectActionRequestedCount() const { return on_affect_action_requested_.Count(); }
  std::size_t OnAffectableAddedCount() const { return on_affectable_added_.Count(); }
  std::size_t OnAffectableRemovedCount() const { return on_affectable_removed_.Count(); }

 private:
  // A token is only meaningful to the list that issued it, so each must go back through the same
  // event's Unsubscribe.
  foundation::CallbackList<IAffectable&, const AffectList&> on_affectable_processed_;
  foundation::CallbackList<IAffectSpawner&> on_spawn_requested_;
  foundation::CallbackList<> on_affect_action_requested_;
  foundation::CallbackList<IAffectable&> on_affectable_added_;
  foundation::CallbackList<IAffectable&> on_affectable_removed_;
};

}  // namespace quillmoor::weapons
