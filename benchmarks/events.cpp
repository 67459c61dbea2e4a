// Publishing one event to 100 subscribers of one aggregator.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/events/event_aggregator.h"

namespace {

using quillmoor::framework::EventAggregator;
using quillmoor::framework::EventHandlerFunction;
using quillmoor::framework::EventTask;

struct Ping {
  int value = 0;
};
struct Unrelated {};

// Handlers return an already completed task, so the loop times the publication itself and not any
// waiting. The lambdas hold sum by reference, which is sound because nothing publishes after this
// function returns.
void BM_DispatchTo100Subscribers(benchmark::State& state) {
  auto aggregator = std::make_shared<EventAggregator>();
  long long sum = 0;
  for (int i = 0; i < 100; ++i) {
    aggregator->AddSubscriber<Ping>(EventHandlerFunction<Ping>([&sum](const Ping& ping) {
      sum += ping.value;
      return EventTask::Completed();
    }));
  }
  // Subscribers of another type are scanned by every publication too.
  for (int i = 0; i < 20; ++i) {
    aggregator->AddSubscriber<Unrelated>(
        EventHandlerFunction<Unrelated>([](const Unrelated&) { return EventTask::Completed(); }));
  }
  // With value 1, one publication raises sum by 100, one for each Ping handler.
  Ping ping{1};
  for (auto _ : state) {
    EventTask task = aggregator->PublishEventAsync(ping);
    benchmark::DoNotOptimize(task);
  }
  benchmark::DoNotOptimize(sum);
  // The items are deliveries: 1,000 publications count as 100,000. The 20 Unrelated subscribers
  // add to the time but not to this number.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DispatchTo100Subscribers);

}  // namespace
