// One scheduler pass over 1,000 active tasks (repeating, one in ten due each pass).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/game_object.h"
#include "framework/scheduler/scheduler.h"

namespace {

using quillmoor::framework::Scheduler;
using quillmoor::framework::SchedulerMethod;

// Registers a thousand callbacks on one scheduler and times RunPass called directly, without the
// frame loop. Tasks with interval zero are the ones due each pass; the others, at 0.016 a pass,
// need about 62,500 passes to reach their interval of 1,000.
void BM_SchedulerPass1000Tasks(benchmark::State& state) {
  auto object = quillmoor::engine::GameObject::Create("Scheduler benchmark");
  auto scheduler = object->AddComponent<Scheduler>();
  long long runs = 0;
  int target = 0;
  for (int i = 0; i < 1000; ++i) {
    const float interval = (i % 10 == 0) ? 0.0f : 1000.0f;
    scheduler->ScheduleMethod(&target, SchedulerMethod([&runs] { ++runs; }), interval, i % 2 == 0);
  }
  scheduler->RunPass(0.0f, 0.0f);  // merge the additions
  for (auto _ : state) scheduler->RunPass(0.016f, 0.016f);
  benchmark::DoNotOptimize(runs);
  // Makes the report show tasks per second, not just passes.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SchedulerPass1000Tasks);

}  // namespace
