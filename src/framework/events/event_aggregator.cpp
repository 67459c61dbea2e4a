/*
 * Keeps subscriptions and delivers published events to them. The aggregator holds descriptors in a
 * list for delivery order and in a hash index for lookup, and both change together under one
 * re-entrant lock. A publication copies the matching descriptors, calls them one after another and
 * folds their tasks into one. A scope forwards its work to the aggregator, remembers the
 * descriptors added through it, and never holds its own lock while calling the aggregator.
 */
#include "framework/events/event_aggregator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace quillmoor::framework {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the buffer with malloc, so the text is copied and the buffer released
  // with free, not delete. On failure the raw type name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status != 0 || name == nullptr) return type.name();
  std::string result(name);
  std::free(name);
  return result;
}

namespace events_detail {

void WarnNotASubscriber(const std::type_info& eventType, const IEventSubscriberBase& subscriber) {
  engine::LogWarning(engine::Format(
      "Failed to pass an event of type '{0}' to subscriber of type '{1}' because the subscriber doesn't inherit "
      "interface {2}",
      DemangledTypeName(eventType), DemangledTypeName(typeid(subscriber)), "IEventSubscriber"));
}

}  // namespace events_detail

namespace {

// Snapshot buffers reused across publications; one per nesting depth, since a handler may
// publish again on the same thread.
struct SnapshotPool {
  std::deque<std::vector<SubscriberDescriptorPtr>> buffers;  // stable addresses as it grows
  std::size_t depth = 0;
};
thread_local SnapshotPool snapshot_pool;

// Lends the calling thread one buffer for the length of a publication. The outer publication uses
// buffers[0] and one started by its handler buffers[1], so the inner one leaves the list being
// walked alone.
class SnapshotLease {
 public:
  SnapshotLease() {
    if (snapshot_pool.buffers.size() <= snapshot_pool.depth) snapshot_pool.buffers.emplace_back();
    buffer_ = &snapshot_pool.buffers[snapshot_pool.depth++];
  }
  ~SnapshotLease() {
    // Clearing comes before the depth goes down, so a publication started by a descriptor's
    // destruction takes the next buffer, not this one. The capacity stays for reuse.
    buffer_->clear();
    --snapshot_pool.depth;
  }
  SnapshotLease(const SnapshotLease&) = delete;
  SnapshotLease& operator=(const SnapshotLease&) = delete;
  std::vector<SubscriberDescriptorPtr>& Get() { return *buffer_; }

 private:
  std::vector<SubscriberDescriptorPtr>* buffer_;
};

}  // namespace

int EventAggregator::SubscribersCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(order_.size());
}

SubscriptionToken EventAggregator::AddDescriptor(SubscriberDescriptorPtr descriptor) {
  if (descriptor == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  // The index compares descriptors by content, so a second equal one is not stored. Its token
  // still works: either token removes the single subscription, and the other then finds nothing.
  if (!index_.contains(descriptor.get())) {
    order_.push_back(descriptor);
    index_.emplace(descriptor.get(), std::prev(order_.end()));
  }
  return descriptor;
}

SubscriberDescriptorPtr EventAggregator::RemoveLocked(const ISubscriberDescriptor& descriptor) {
  auto found = index_.find(&descriptor);
  if (found == index_.end()) return nullptr;
  // Takes ownership before erasing, because the index key is a raw pointer to this descriptor and
  // must stay valid until its entry is gone. The list goes first since its iterator is read from
  // that entry.
  SubscriberDescriptorPtr removed = std::move(*found->second);
  order_.erase(found->second);
  index_.erase(found);
  return removed;
}

SubscriberDescriptorPtr EventAggregator::RemoveDescriptor(const ISubscriberDescriptor& descriptor) {
  std::lock_guard lock(mutex_);
  return RemoveLocked(descriptor);
}

bool EventAggregator::RemoveSubscriber(const SubscriptionToken& token) {
  auto* descriptor = dynamic_cast<const ISubscriberDescriptor*>(token.get());
  if (descriptor == nullptr) return false;
  return RemoveDescriptor(*descriptor) != nullptr;
}

void EventAggregator::RemoveAll(const std::list<SubscriberDescriptorPtr>& tokens) {
  std::lock_guard lock(mutex_);
  for (const auto& token : tokens) RemoveLocked(*token);
}

std::unique_ptr<IEventAggregatorScope> EventAggregator::CreateScope() {
  // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the aggregator.
  return std::make_unique<Scope>(shared_from_this());
}

EventTask EventAggregator::Publish(HandlesFn handles, DeliverFn deliver, const void* evt) {
  std::lock_guard lock(mutex_);
  SnapshotLease lease;
  auto& snapshot = lease.Get();
  // The snapshot shares ownership, so a subscriber that an earlier handler removes midway stays
  // alive and is still called this time.
  for (const auto& descriptor : order_)
    if (handles(*descriptor)) snapshot.push_back(descriptor);

  // Most handlers finish at once; only unfinished tasks are kept for the joint task.
  std::exception_ptr first_error;
  std::vector<EventTask> pending;
  for (const auto& descriptor : snapshot) {
    try {
      EventTask task = deliver(*descriptor, evt);
      if (!task) continue;
      if (!task.IsCompleted()) {
        pending.push_back(std::move(task));
      } else if (!first_error && task.IsFaulted()) {
        first_error = task.GetException();
      }
    } catch (...) {
      // One failing handler must not keep the event from the others, nor escape into the
      // publisher; the publication's task still reports it.
      engine::LogCurrentException("event subscriber");
      if (!first_error) first_error = std::current_exception();
    }
  }
  if (pending.empty()) return first_error ? EventTask::FromException(first_error) : EventTask::Completed();
  // The error joins as a task that has already failed, so WhenAll reports it once the rest finish.
  // With three handlers where one succeeds, one throws and one is still running, WhenAll gets the
  // running task and the failed one.
  if (first_error) pending.push_back(EventTask::FromException(first_error));
  return EventTask::WhenAll(pending);
}

EventAggregator::Scope::Scope(std::shared_ptr<EventAggregator> aggregator) : event_aggregator_(std::move(aggregator)) {}

EventAggregator::Scope::~Scope() { Dispose(); }

int EventAggregator::Scope::SubscribersCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(tokens_.size());
}

SubscriptionToken EventAggregator::Scope::AddDescriptor(SubscriberDescriptorPtr descriptor) {
  SubscriptionToken token = event_aggregator_->AddDescriptor(descriptor);
  if (token == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  for (const auto& known : tokens_)
    if (known->Equals(*descriptor)) return token;
  tokens_.push_back(std::move(descriptor));
  return token;
}

void EventAggregator::Scope::Forget(const ISubscriberDescriptor& descriptor) {
  std::lock_guard lock(mutex_);
  std::erase_if(tokens_, [&](const SubscriberDescriptorPtr& known) { return known->Equals(descriptor); });
}

bool EventAggregator::Scope::RemoveSubscriber(const SubscriptionToken& token) {
  auto* descriptor = dynamic_cast<const ISubscriberDescriptor*>(token.get());
  if (descriptor == nullptr) return false;
  const bool removed = event_aggregator_->RemoveDescriptor(*descriptor) != nullptr;
  // Runs even when the aggregator found no match, so a subscription already removed there also
  // leaves the scope's list.
  Forget(*descriptor);
  return removed;
}

SubscriberDescriptorPtr EventAggregator::Scope::RemoveDescriptor(const ISubscriberDescriptor& descriptor) {
  SubscriberDescriptorPtr removed = event_aggregator_->RemoveDescriptor(descriptor);
  if (removed != nullptr) Forget(*removed);
  return removed;
}

void EventAggregator::Scope::Dispose() {
  // Take the tokens out first and release the scope's lock before taking the aggregator's:
  // a handler running under the aggregator's lock may use this scope, so holding both here
  // in the other order could deadlock.
  std::list<SubscriberDescriptorPtr> tokens;
  {
    std::lock_guard lock(mutex_);
    // Leaves the list empty, so the destructor's call after an explicit Dispose has nothing left
    // to remove.
    tokens.swap(tokens_);
  }
  if (!tokens.empty()) event_aggregator_->RemoveAll(tokens);
}

}  // namespace quillmoor::framework
