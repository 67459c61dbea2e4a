#pragma once
// A typed publish-subscribe hub. Subscribers register for an event type T and receive every
// event published as exactly that T (no base or derived types). Every subscriber is called
// synchronously on the publishing thread while it holds the aggregator's re-entrant lock, so
// handlers may subscribe, unsubscribe or publish on the same aggregator; such changes apply
// from the next publication. A handler that throws is logged and the others still run; its
// error, like a failed handler task, is held by the publication's task.
//
// Subscribers are kept alive by their subscription. Safe to use from any thread.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "framework/events/delegate.h"
#include "framework/events/event_task.h"

namespace quillmoor::framework {

// The empty contract event classes mark themselves with.
class IEvent {
 public:
  virtual ~IEvent() = default;
};

// The common root of every IEventSubscriber<T>, so one object may handle several event types.
class IEventSubscriberBase {
 public:
  virtual ~IEventSubscriberBase() = default;
};

template <class T>
class IEventSubscriber : public virtual IEventSubscriberBase {
 public:
  virtual EventTask OnHandleEventAsync(const T& evt) = 0;
};

// A handler function; see Delegate for when two of them are the same subscription.
template <class T>
using EventHandlerFunction = Delegate<EventTask(const T&)>;

// The opaque handle of one subscription.
class ISubscriptionToken {
 public:
  virtual ~ISubscriptionToken() = default;
};
using SubscriptionToken = std::shared_ptr<ISubscriptionToken>;

namespace events_detail {
void WarnNotASubscriber(const std::type_info& eventType, const IEventSubscriberBase& subscriber);
}

// What a subscription holds; it is also the subscription's token.
class ISubscriberDescriptor : public ISubscriptionToken {
 public:
  template <class T>
  bool HandlesEvent() const {
    if (const std::type_info* type = SingleEventType()) return *type == typeid(T);
    return dynamic_cast<const IEventSubscriber<T>*>(MultiEventSubscriber()) != nullptr;
  }

  virtual bool Equals(const ISubscriberDescriptor& other) const = 0;
  virtual std::size_t GetHashCode() const = 0;

  // The one event type of a single-event descriptor, else null.
  virtual const std::type_info* SingleEventType() const noexcept = 0;
  // The subscriber of a multi-event descriptor, else null.
  virtual const IEventSubscriberBase* MultiEventSubscriber() const noexcept = 0;
};
using SubscriberDescriptorPtr = std::shared_ptr<ISubscriberDescriptor>;

template <class T>
class ISingleEventSubscriberDescriptor : public ISubscriberDescriptor {
 public:
  virtual EventTask PublishEventAsync(const T& evt) = 0;
  const std::type_info* SingleEventType() const noexcept final { return &typeid(T); }
  const IEventSubscriberBase* MultiEventSubscriber() const noexcept final { return nullptr; }
};

class IMultiEventsSubscriberDescriptor : public ISubscriberDescriptor {
 public:
  const std::type_info* SingleEventType() const noexcept final { return nullptr; }
};

template <class TEvent>
class DelegateSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
 public:
  explicit DelegateSubscriberDescriptor(EventHandlerFunction<TEvent> function) : function_(std::move(function)) {}
  EventTask PublishEventAsync(const TEvent& evt) override { return function_(evt); }
  bool Equals(const ISubscriberDescriptor& other) const override {
    auto* same = dynamic_cast<const DelegateSubscriberDescriptor*>(&other);
    return same != nullptr && same->function_ == function_;
  }
  std::size_t GetHashCode() const override { return function_.Hash(); }
  const EventHandlerFunction<TEvent>& GetFunction() const noexcept { return function_; }

 private:
  EventHandlerFunction<TEvent> function_;
};

template <class TEvent>
class SimpleSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
 public:
  explicit SimpleSubscriberDescriptor(std::shared_ptr<IEventSubscriber<TEvent>> subscriber)
      : subscriber_(std::move(subscriber)) {}
  EventTask PublishEventAsync(const TEvent& evt) override { return subscriber_->OnHandleEventAsync(evt); }
  bool Equals(const ISubscriberDescriptor& other) const override {
    auto* same = dynamic_cast<const SimpleSubscriberDescriptor*>(&other);
    return same != nullptr && same->subscriber_ == subscriber_;
  }
  std::size_t GetHashCode() const override {
    return std::hash<const void*>()(subscriber_.get()) * 31 + 16337 + std::type_index(typeid(TEvent)).hash_code();
  }

 private:
  std::shared_ptr<IEventSubscriber<TEvent>> subscriber_;
};

// Any object: it handles T when it implements IEventSubscriber<T>.
class ComplexSubscriberDescriptor final : public IMultiEventsSubscriberDescriptor {
 public:
  explicit ComplexSubscriberDescriptor(std::shared_ptr<IEventSubscriberBase> subscriber)
      : subscriber_(std::move(subscriber)) {}

  template <class T>
  EventTask PublishEventAsync(const T& evt) {
    auto* handler = dynamic_cast<IEventSubscriber<T>*>(subscriber_.get());
    if (handler == nullptr) {
      events_detail::WarnNotASubscriber(typeid(T), *subscriber_);
      return {};
    }
    return handler->OnHandleEventAsync(evt);
  }

  bool Equals(const ISubscriberDescriptor& other) const override {
    auto* same = dynamic_cast<const ComplexSubscriberDescriptor*>(&other);
    return same != nullptr && same->subscriber_ == subscriber_;
  }
  std::size_t GetHashCode() const override { return std::hash<const void*>()(subscriber_.get()); }
  const IEventSubscriberBase* MultiEventSubscriber() const noexcept override { return subscriber_.get(); }

 private:
  std::shared_ptr<IEventSubscriberBase> subscriber_;
};

// The subscription operations shared by an aggregator and its scopes.
class ISubscribersCollection {
 public:
  virtual ~ISubscribersCollection() = default;

  virtual int SubscribersCount() const = 0;

  template <class T>
  SubscriptionToken AddSubscriber(std::shared_ptr<IEventSubscriber<T>> subscriber) {
    if (subscriber == nullptr) return nullptr;
    return AddDescriptor(std::make_shared<SimpleSubscriberDescriptor<T>>(std::move(subscriber)));
  }
  template <class T>
  SubscriptionToken AddSubscriber(EventHandlerFunction<T> function) {
    if (!function) return nullptr;
    return AddDescriptor(std::make_shared<DelegateSubscriberDescriptor<T>>(std::move(function)));
  }
  SubscriptionToken AddSubscriber(std::shared_ptr<IEventSubscriberBase> subscriber) {
    if (subscriber == nullptr) return nullptr;
    return AddDescriptor(std::make_shared<ComplexSubscriberDescriptor>(std::move(subscriber)));
  }

  // True when a subscription was removed.
  virtual bool RemoveSubscriber(const SubscriptionToken& token) = 0;

  template <class T>
  bool RemoveSubscriber(std::shared_ptr<IEventSubscriber<T>> subscriber) {
    if (subscriber == nullptr) return false;
    return RemoveDescriptor(SimpleSubscriberDescriptor<T>(std::move(subscriber))) != nullptr;
  }
  template <class T>
  bool RemoveSubscriber(EventHandlerFunction<T> function) {
    if (!function) return false;
    return RemoveDescriptor(DelegateSubscriberDescriptor<T>(std::move(function))) != nullptr;
  }
  bool RemoveSubscriber(std::shared_ptr<IEventSubscriberBase> subscriber) {
    if (subscriber == nullptr) return false;
    return RemoveDescriptor(ComplexSubscriberDescriptor(std::move(subscriber))) != nullptr;
  }

  // Adds the descriptor unless an equal one is there; returns it as the token either way.
  virtual SubscriptionToken AddDescriptor(SubscriberDescriptorPtr descriptor) = 0;
  // Removes the descriptor equal to `descriptor`; returns the removed one, or null.
  virtual SubscriberDescriptorPtr RemoveDescriptor(const ISubscriberDescriptor& descriptor) = 0;
};

class IEventAggregatorScope : public ISubscribersCollection {
 public:
  // Removes every subscription made through this scope.
  virtual void Dispose() = 0;
};

class IEventAggregator : public ISubscribersCollection {
 public:
  // Calls every subscriber of exactly T; the task completes when all their tasks have.
  // A null event calls nobody.
  template <class T>
  EventTask PublishEventAsync(const T* evt) {
    if (evt == nullptr) return EventTask::Completed();
    return Publish(&Handles<T>, &Deliver<T>, evt);
  }
  template <class T>
  EventTask PublishEventAsync(const T& evt) {
    return PublishEventAsync<T>(&evt);
  }

  virtual std::unique_ptr<IEventAggregatorScope> CreateScope() = 0;

 protected:
  using HandlesFn = bool (*)(const ISubscriberDescriptor&);
  using DeliverFn = EventTask (*)(ISubscriberDescriptor&, const void* evt);
  virtual EventTask Publish(HandlesFn handles, DeliverFn deliver, const void* evt) = 0;

 private:
  template <class T>
  static bool Handles(const ISubscriberDescriptor& descriptor) {
    return descriptor.HandlesEvent<T>();
  }
  template <class T>
  static EventTask Deliver(ISubscriberDescriptor& descriptor, const void* evt) {
    const T& typed = *static_cast<const T*>(evt);
    if (descriptor.SingleEventType() != nullptr) {
      return static_cast<ISingleEventSubscriberDescriptor<T>&>(descriptor).PublishEventAsync(typed);
    }
    return static_cast<ComplexSubscriberDescriptor&>(descriptor).PublishEventAsync<T>(typed);
  }
};

class EventAggregator final : public IEventAggregator, public std::enable_shared_from_this<EventAggregator> {
 public:
  EventAggregator() = default;
  EventAggregator(const EventAggregator&) = delete;
  EventAggregator& operator=(const EventAggregator&) = delete;

  int SubscribersCount() const override;
  using ISubscribersCollection::AddSubscriber;
  using ISubscribersCollection::RemoveSubscriber;
  bool RemoveSubscriber(const SubscriptionToken& token) override;
  SubscriptionToken AddDescriptor(SubscriberDescriptorPtr descriptor) override;
  SubscriberDescriptorPtr RemoveDescriptor(const ISubscriberDescriptor& descriptor) override;

  // The aggregator must be owned by a shared_ptr (the scope keeps it alive).
  std::unique_ptr<IEventAggregatorScope> CreateScope() override;

  class Scope;

 protected:
  EventTask Publish(HandlesFn handles, DeliverFn deliver, const void* evt) override;

 private:
  struct DescriptorHash {
    std::size_t operator()(const ISubscriberDescriptor* descriptor) const { return descriptor->GetHashCode(); }
  };
  struct DescriptorEqual {
    bool operator()(const ISubscriberDescriptor* a, const ISubscriberDescriptor* b) const { return a->Equals(*b); }
  };
  using Order = std::list<SubscriberDescriptorPtr>;

  // Removes the descriptors equal to `tokens` in one pass under the lock.
  void RemoveAll(const std::list<SubscriberDescriptorPtr>& tokens);
  SubscriberDescriptorPtr RemoveLocked(const ISubscriberDescriptor& descriptor);

  mutable std::recursive_mutex mutex_;
  // Insertion order keeps delivery order stable from run to run; the map gives the set lookup.
  Order order_;
  std::unordered_map<const ISubscriberDescriptor*, Order::iterator, DescriptorHash, DescriptorEqual> index_;
};

// Remembers the subscriptions made through it and drops them all on Dispose (and when
// destroyed).
class EventAggregator::Scope final : public IEventAggregatorScope {
 public:
  explicit Scope(std::shared_ptr<EventAggregator> aggregator);
  ~Scope() override;

  int SubscribersCount() const override;
  using ISubscribersCollection::AddSubscriber;
  using ISubscribersCollection::RemoveSubscriber;
  bool RemoveSubscriber(const SubscriptionToken& token) override;
  SubscriptionToken AddDescriptor(SubscriberDescriptorPtr descriptor) override;
  SubscriberDescriptorPtr RemoveDescriptor(const ISubscriberDescriptor& descriptor) override;
  void Dispose() override;

 private:
  void Forget(const ISubscriberDescriptor& descriptor);

  std::shared_ptr<EventAggregator> event_aggregator_;
  mutable std::recursive_mutex mutex_;
  std::list<SubscriberDescriptorPtr> tokens_;
};

}  // namespace quillmoor::framework
