/*
 * Exercises an aggregator that hands an event to the handlers subscribed for its published type
 * and returns one task for the whole publication, and a static dispatcher that runs plain
 * callbacks. Most handlers append to a list of calls, so the expected lists check both who ran and
 * in which order. The aggregator treats an equal function, target or delegate object as the same
 * subscription, while the dispatcher counts each subscribe call. Scopes add through their
 * aggregator and take back only their own entries when disposed or destroyed. Dispatcher tests
 * unsubscribe what they add, because its subscriptions aren't held by a fixture.
 */
#include "framework/events/event_aggregator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

struct BaseEvent : IEvent {
  int value = 0;
};
// Adds nothing to its base; it exists to show that inheritance plays no part in matching handlers.
struct DerivedEvent : BaseEvent {};
struct OtherEvent : IEvent {
  std::string text;
};

// A plain function can't capture the fixture, so it reaches the call list through this pointer. It
// is set only while an EventAggregatorTest runs, and RecordBase must not be called outside that
// time.
std::vector<std::string>* free_function_calls = nullptr;
EventTask RecordBase(const BaseEvent& evt) {
  free_function_calls->push_back("free " + std::to_string(evt.value));
  return EventTask::Completed();
}

// Handles two event types through the interface, so one object can be subscribed as a whole.
// OnBase has the handler signature but isn't part of the interface; its "member" prefix shows that
// a call came through a member function handler and not through OnHandleEventAsync.
class Recorder : public IEventSubscriber<BaseEvent>, public IEventSubscriber<OtherEvent> {
 public:
  EventTask OnHandleEventAsync(const BaseEvent& evt) override {
    calls.push_back("base " + std::to_string(evt.value));
    return EventTask::Completed();
  }
  EventTask OnHandleEventAsync(const OtherEvent& evt) override {
    calls.push_back("other " + evt.text);
    return EventTask::Completed();
  }
  EventTask OnBase(const BaseEvent& evt) {
    calls.push_back("member " + std::to_string(evt.value));
    return EventTask::Completed();
  }
  std::vector<std::string> calls;
};

class EventAggregatorTest : public ::testing::Test {
 protected:
  void SetUp() override { free_function_calls = &calls; }
  void TearDown() override { free_function_calls = nullptr; }

  // Each call wraps a new lambda, so two results are different subscriptions even with the same
  // name. To subscribe the same handler twice, a test must keep the result and reuse it. The
  // lambda holds the fixture's address and may run only while the fixture lives.
  EventHandlerFunction<BaseEvent> Record(std::string name) {
    return EventHandlerFunction<BaseEvent>([this, name](const BaseEvent&) {
      calls.push_back(name);
      return EventTask::Completed();
    });
  }

  std::shared_ptr<EventAggregator> aggregator = std::make_shared<EventAggregator>();
  std::vector<std::string> calls;
};

TEST_F(EventAggregatorTest, SameFunctionTwiceIsOneSubscription) {
  // A plain function, a member of one object and one delegate object each count once.
  auto recorder = std::make_shared<Recorder>();
  auto lambda = Record("lambda");
  // The vector holds copies, so a copied lambda handler goes through the same checks. Every round
  // leaves the aggregator empty again, which the counts of 1 and 0 in the next round rely on.
  const std::vector<EventHandlerFunction<BaseEvent>> functions = {
      EventHandlerFunction<BaseEvent>(&RecordBase),
      EventHandlerFunction<BaseEvent>(recorder.get(), &Recorder::OnBase),
      lambda,
  };
  for (const auto& function : functions) {
    auto first = aggregator->AddSubscriber<BaseEvent>(function);
    auto second = aggregator->AddSubscriber<BaseEvent>(function);
    ASSERT_NE(first, nullptr);
    // A duplicate add still yields a usable token, not null, so a caller needn't know that the
    // handler was already there.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(aggregator->SubscribersCount(), 1);
    EXPECT_TRUE(aggregator->RemoveSubscriber(second));  // equal token removes the stored one
    EXPECT_FALSE(aggregator->RemoveSubscriber<BaseEvent>(function));
    EXPECT_EQ(aggregator->SubscribersCount(), 0);
  }
}

TEST_F(EventAggregatorTest, DifferentTargetsOrLambdasAreDifferentSubscriptions) {
  auto a = std::make_shared<Recorder>();
  auto b = std::make_shared<Recorder>();
  // The same member function on two objects makes two entries, and two separately built lambdas
  // make two more, so the count is 4. Each recorder hears the event once.
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>(a.get(), &Recorder::OnBase));
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>(b.get(), &Recorder::OnBase));
  aggregator->AddSubscriber<BaseEvent>(Record("x"));
  aggregator->AddSubscriber<BaseEvent>(Record("x"));
  EXPECT_EQ(aggregator->SubscribersCount(), 4);

  BaseEvent evt;
  evt.value = 7;
  aggregator->PublishEventAsync(evt);
  EXPECT_EQ(a->calls, std::vector<std::string>{"member 7"});
  EXPECT_EQ(b->calls, std::vector<std::string>{"member 7"});
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "x"}));
}

TEST_F(EventAggregatorTest, MatchesExactlyThePublishedType) {
  aggregator->AddSubscriber<BaseEvent>(Record("base"));
  aggregator->AddSubscriber<DerivedEvent>(EventHandlerFunction<DerivedEvent>([this](const DerivedEvent&) {
    calls.push_back("derived");
    return EventTask::Completed();
  }));

  DerivedEvent derived;
  // The explicit template argument decides who is called, not the object's real type. The derived
  // object published as BaseEvent reaches only the base handler, and the second publication
  // reaches only the derived one.
  aggregator->PublishEventAsync<BaseEvent>(derived);  // published as the base type
  EXPECT_EQ(calls, std::vector<std::string>{"base"});
  calls.clear();
  aggregator->PublishEventAsync<DerivedEvent>(derived);
  EXPECT_EQ(calls, std::vector<std::string>{"derived"});
}

TEST_F(EventAggregatorTest, OneObjectAddedOnceReceivesEveryTypeItHandles) {
  auto recorder = std::make_shared<Recorder>();
  ASSERT_NE(aggregator->AddSubscriber(recorder), nullptr);
  aggregator->AddSubscriber(recorder);
  // The count is of subscriptions, not of event types: one object that handles two types counts
  // once, and adding it again changes nothing.
  EXPECT_EQ(aggregator->SubscribersCount(), 1);

  BaseEvent base;
  base.value = 1;
  OtherEvent other;
  other.text = "hi";
  aggregator->PublishEventAsync(base);
  aggregator->PublishEventAsync(other);
  aggregator->PublishEventAsync(DerivedEvent{});  // not handled: no IEventSubscriber<DerivedEvent>
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"base 1", "other hi"}));

  EXPECT_TRUE(aggregator->RemoveSubscriber(std::shared_ptr<IEventSubscriberBase>(recorder)));
  EXPECT_FALSE(aggregator->RemoveSubscriber(std::shared_ptr<IEventSubscriberBase>(recorder)));
}

TEST_F(EventAggregatorTest, SubscriberObjectForOneType) {
  auto recorder = std::make_shared<Recorder>();
  aggregator->AddSubscriber<BaseEvent>(recorder);
  aggregator->AddSubscriber<BaseEvent>(recorder);
  aggregator->AddSubscriber<OtherEvent>(recorder);  // same object, another event type
  // With a type given, the object and the event type together identify the subscription. Adding
  // for BaseEvent twice and OtherEvent once therefore makes two, and removing one type leaves the
  // other in place.
  EXPECT_EQ(aggregator->SubscribersCount(), 2);
  aggregator->PublishEventAsync(OtherEvent{});
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_TRUE(aggregator->RemoveSubscriber<BaseEvent>(recorder));
  EXPECT_EQ(aggregator->SubscribersCount(), 1);
}

TEST_F(EventAggregatorTest, NullArgumentsAndNullEvents) {
  // Nothing is stored for a null subscriber or an empty handler, and the null token tells the
  // caller so. Removing with an empty token simply reports false.
  EXPECT_EQ(aggregator->AddSubscriber<BaseEvent>(std::shared_ptr<IEventSubscriber<BaseEvent>>()), nullptr);
  EXPECT_EQ(aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>()), nullptr);
  EXPECT_EQ(aggregator->AddSubscriber(std::shared_ptr<IEventSubscriberBase>()), nullptr);
  EXPECT_FALSE(aggregator->RemoveSubscriber(SubscriptionToken()));
  EXPECT_EQ(aggregator->SubscribersCount(), 0);

  aggregator->AddSubscriber<BaseEvent>(Record("called"));
  // The cast gives the null a type, so that the call takes the pointer form. The publication
  // counts as completed at once and the subscribed handler isn't called.
  EventTask task = aggregator->PublishEventAsync<BaseEvent>(static_cast<const BaseEvent*>(nullptr));
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventAggregatorTest, ThrowingHandlerDoesNotStopTheOthers) {
  testing::LogCapture log;
  aggregator->AddSubscriber<BaseEvent>(Record("first"));
  // This handler throws while it is being called, so it never returns a task. It sits between two
  // recorders to show that the loop goes on after it.
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>(
      [](const BaseEvent&) -> EventTask { throw std::runtime_error("handler broke"); }));
  aggregator->AddSubscriber<BaseEvent>(Record("last"));

  EventTask task;
  EXPECT_NO_THROW(task = aggregator->PublishEventAsync(BaseEvent{}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  EXPECT_TRUE(log.Contains("handler broke"));
  ASSERT_TRUE(task.IsFaulted());  // the publisher can still learn of the failure
  EXPECT_THROW(std::rethrow_exception(task.GetException()), std::runtime_error);

  // The lock was released: another publication and a subscription still work.
  calls.clear();
  // Only the call list was cleared. The throwing handler is still subscribed and fails again here,
  // and all three recorders are reached regardless.
  aggregator->AddSubscriber<BaseEvent>(Record("new"));
  aggregator->PublishEventAsync(BaseEvent{});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "new"}));
}

TEST_F(EventAggregatorTest, PublicationTaskWaitsForAndHoldsHandlerTasks) {
  // Four kinds of result meet in one publication: a task still open, one already failed, a
  // default-constructed one and a completed one. None of them may keep a later handler from being
  // called.
  EventTaskSource pending;
  aggregator->AddSubscriber<BaseEvent>(
      EventHandlerFunction<BaseEvent>([&](const BaseEvent&) { return pending.GetTask(); }));
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>([](const BaseEvent&) {
    return EventTask::FromException(std::make_exception_ptr(std::runtime_error("late failure")));
  }));
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>([](const BaseEvent&) { return EventTask(); }));
  aggregator->AddSubscriber<BaseEvent>(Record("still called"));

  EventTask task = aggregator->PublishEventAsync(BaseEvent{});
  EXPECT_EQ(calls, std::vector<std::string>{"still called"});
  // One handler has failed already, but the combined task stays open until the pending one ends.
  // Only then does it show the failure.
  EXPECT_FALSE(task.IsCompleted());
  pending.TrySetResult();
  EXPECT_TRUE(task.IsFaulted());
}

TEST_F(EventAggregatorTest, ChangesDuringPublicationApplyFromTheNextOne) {
  // The changer captures this token by reference because the subscription it belongs to is made
  // after the changer's own. It must be assigned before the first publication.
  SubscriptionToken removed_later;
  bool subscribed = false;
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>([&](const BaseEvent& evt) {
    calls.push_back("changer");
    // The flag limits the changes to the first publication; without it the second one would add
    // another recorder and publish the nested event again.
    if (!subscribed) {
      subscribed = true;
      aggregator->AddSubscriber<BaseEvent>(Record("added by handler"));
      aggregator->RemoveSubscriber(removed_later);
      OtherEvent nested;  // re-entrant publication on the same thread
      nested.text = std::to_string(evt.value);
      aggregator->PublishEventAsync(nested);
    }
    return EventTask::Completed();
  }));
  removed_later = aggregator->AddSubscriber<BaseEvent>(Record("removed by handler"));
  aggregator->AddSubscriber<OtherEvent>(EventHandlerFunction<OtherEvent>([&](const OtherEvent& evt) {
    calls.push_back("nested " + evt.text);
    return EventTask::Completed();
  }));

  BaseEvent evt;
  evt.value = 3;
  aggregator->PublishEventAsync(evt);
  // The nested event is delivered in full before the outer publication goes on. The removed
  // handler still runs and the added one doesn't, since the outer publication keeps to the
  // subscribers it began with.
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "nested 3", "removed by handler"}));
  calls.clear();
  aggregator->PublishEventAsync(evt);
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "added by handler"}));
}

TEST_F(EventAggregatorTest, ScopeDropsExactlyItsOwnSubscriptions) {
  auto direct = aggregator->AddSubscriber<BaseEvent>(Record("direct"));
  auto scope = aggregator->CreateScope();
  auto recorder = std::make_shared<Recorder>();
  scope->AddSubscriber<BaseEvent>(Record("scoped"));
  scope->AddSubscriber(recorder);
  auto lambda = Record("scoped twice");
  scope->AddSubscriber<BaseEvent>(lambda);
  scope->AddSubscriber<BaseEvent>(lambda);
  // The scope holds the recorder and two handlers, as the repeated lambda counts once. The
  // aggregator has those three and the direct one, 4 in all.
  EXPECT_EQ(scope->SubscribersCount(), 3);
  EXPECT_EQ(aggregator->SubscribersCount(), 4);

  EXPECT_TRUE(scope->RemoveSubscriber<BaseEvent>(lambda));
  EXPECT_FALSE(scope->RemoveSubscriber<BaseEvent>(lambda));
  EXPECT_EQ(scope->SubscribersCount(), 2);

  scope->Dispose();
  EXPECT_EQ(scope->SubscribersCount(), 0);
  // One entry was removed by hand and the other two go with Dispose, which leaves only the direct
  // subscription.
  EXPECT_EQ(aggregator->SubscribersCount(), 1);
  aggregator->PublishEventAsync(BaseEvent{});
  EXPECT_EQ(calls, std::vector<std::string>{"direct"});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(EventAggregatorTest, DestroyedScopeUnsubscribes) {
  {
    // No Dispose call here: leaving the block destroys the scope, and that alone must unsubscribe
    // its handler.
    auto scope = aggregator->CreateScope();
    scope->AddSubscriber<BaseEvent>(Record("scoped"));
  }
  EXPECT_EQ(aggregator->SubscribersCount(), 0);
}

TEST_F(EventAggregatorTest, PublishAndSubscribeFromSeveralThreads) {
  // Several threads publish at once and may run the handler at the same time, so the counter has
  // to be atomic.
  std::atomic<int> received{0};
  aggregator->AddSubscriber<BaseEvent>(EventHandlerFunction<BaseEvent>([&](const BaseEvent&) {
    received.fetch_add(1);
    return EventTask::Completed();
  }));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // A new handler is built in each round, so no thread's entry is taken for a duplicate of
        // another's. The adding and removing runs alongside the publications and changes the
        // subscriptions while they are in use.
        auto token = aggregator->AddSubscriber<OtherEvent>(
            EventHandlerFunction<OtherEvent>([](const OtherEvent&) { return EventTask::Completed(); }));
        aggregator->PublishEventAsync(BaseEvent{});
        aggregator->RemoveSubscriber(token);
      }
    });
  }
  // The threads use locals by reference, so they are joined before anything is checked. Four
  // threads with 200 publications each give 800 calls, and only the counting handler is left.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(received.load(), 800);
  EXPECT_EQ(aggregator->SubscribersCount(), 1);
}

TEST(EventDispatcherTest, SameCallbackTwiceMakesTwoSubscriptions) {
  int calls = 0;
  auto callback = [&calls](const OtherEvent&) { ++calls; };
  auto first = EventDispatcher::Subscribe<OtherEvent>(callback);
  auto second = EventDispatcher::Subscribe<OtherEvent>(callback);
  EventDispatcher::Dispatch(OtherEvent{});
  // Both subscriptions call the one callback, so a dispatch counts 2. After the first is removed a
  // dispatch adds 1, giving 3, and after the second nothing is added.
  EXPECT_EQ(calls, 2);

  EventDispatcher::Unsubscribe(first);
  EventDispatcher::Dispatch(OtherEvent{});
  EXPECT_EQ(calls, 3);
  EventDispatcher::Unsubscribe(second);
  EventDispatcher::Dispatch(OtherEvent{});
  EXPECT_EQ(calls, 3);
}

TEST(EventDispatcherTest, ThrowingSubscriberNeverReachesTheDispatcher) {
  testing::LogCapture log;
  int calls = 0;
  auto throwing = EventDispatcher::Subscribe<BaseEvent>([](const BaseEvent&) { throw std::logic_error("nope"); });
  auto counting = EventDispatcher::Subscribe<BaseEvent>([&calls](const BaseEvent&) { ++calls; });
  EXPECT_NO_THROW(EventDispatcher::Dispatch(BaseEvent{}));
  EXPECT_EQ(calls, 1);
  // The exception ends up as exactly one log entry of level Exception, and the subscriber after it
  // still runs.
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
  // The counting callback refers to a local variable, so it must be unsubscribed before the test
  // returns.
  EventDispatcher::Unsubscribe(throwing);
  EventDispatcher::Unsubscribe(counting);
}

}  // namespace
}  // namespace quillmoor::framework
