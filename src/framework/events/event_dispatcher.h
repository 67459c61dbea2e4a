#pragma once
// The global typed event bus over one EventAggregator, used across modules for cross-cutting
// notifications. Dispatch calls every subscriber of exactly the event's type synchronously on
// the dispatching thread. Safe to use from any thread.

#include <memory>
#include <type_traits>
#include <utility>

#include "framework/events/event_aggregator.h"

namespace quillmoor::framework {

class EventDispatcher {
 public:
  // A handler returning a task. Passing the same delegate (or the same plain function or
  // member) twice makes one subscription.
  template <class T>
  static SubscriptionToken Subscribe(EventHandlerFunction<T> function) {
    return GetAggregator().AddSubscriber<T>(std::move(function));
  }

  // A plain callback; each call wraps it anew, so subscribing it twice makes two
  // subscriptions, each removed by its own token.
  template <class T, class F>
  requires(std::is_invocable_r_v<void, F&, const T&> && !std::is_invocable_r_v<EventTask, F&, const T&> &&
           !std::is_same_v<std::decay_t<F>, EventHandlerFunction<T>>) static SubscriptionToken Subscribe(F callback) {
    return GetAggregator().AddSubscriber<T>(EventHandlerFunction<T>([callback = std::move(callback)](const T& evt) {
      callback(evt);
      return EventTask::Completed();
    }));
  }

  // Publishes on the global aggregator; the publication's task is dropped.
  template <class T>
  static void Dispatch(const T& evt) {
    GetAggregator().PublishEventAsync<T>(&evt);
  }
  template <class T>
  static void Dispatch(const T* evt) {
    GetAggregator().PublishEventAsync<T>(evt);
  }

  static void Unsubscribe(const SubscriptionToken& token) { GetAggregator().RemoveSubscriber(token); }

  // The one global aggregator, created on first use.
  static EventAggregator& GetAggregator();
};

}  // namespace quillmoor::framework
