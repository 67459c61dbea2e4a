// A walk through a 1,000-state ring flow, once warmed. Each state has a failing high-priority
// transition, a named one and an unconditional one, so a close runs the full priority search.
// The "allocs" counter is the number of heap allocations per walk; it is expected to be zero.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "foundation/flow/flow_sequencer.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Not inlined, so the compiler never pairs the malloc and free across the replacements.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using quillmoor::foundation::FlowSequencer;
using quillmoor::foundation::StatePtr;
namespace TransitionPriority = quillmoor::foundation::TransitionPriority;

constexpr int kStates = 1000;

struct Ring {
  FlowSequencer sequencer{"bench_flow"};
  std::vector<StatePtr> states;
  bool never = false;

  Ring() {
    for (int i = 0; i < kStates; ++i) states.push_back(sequencer.CreateState("state_" + std::to_string(i)));
    for (int i = 0; i < kStates; ++i) {
      const StatePtr& next = states[(i + 1) % kStates];
      states[i]
          ->GoesTo(next, TransitionPriority::High, {[this] { return never; }})
          .GoesTo(next, "next")
          .GoesTo(next, TransitionPriority::Medium, {[] { return true; }});
    }
    sequencer.SetEntryState(states[0]);
    sequencer.Run();
  }
};

template <class Step>
void Walk(benchmark::State& state, Ring& ring, Step step) {
  for (int i = 0; i < kStates; ++i) step(ring);  // warm-up lap
  long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < kStates; ++i) step(ring);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kStates);
}

// Default sequencer: transition lines go through the logging facade, silent in shipped builds.
void BM_FlowWalkByClose(benchmark::State& state) {
  Ring ring;
  Walk(state, ring, [](Ring& r) { r.sequencer.CloseCurrentState(); });
}
BENCHMARK(BM_FlowWalkByClose);

void BM_FlowWalkByNamedTransition(benchmark::State& state) {
  Ring ring;
  Walk(state, ring, [](Ring& r) { r.sequencer.ExecuteTransition("next"); });
}
BENCHMARK(BM_FlowWalkByNamedTransition);

// As the main flows run: every transition line is built and written to the engine log (standard
// error muted so the figure is the line building and the log channel, not the terminal).
void BM_FlowWalkReleaseLogging(benchmark::State& state) {
  quillmoor::engine::SetLogToStandardError(false);
  Ring ring;
  ring.sequencer.SetIsReleaseLoggingEnabled(true);
  Walk(state, ring, [](Ring& r) { r.sequencer.CloseCurrentState(); });
  quillmoor::engine::SetLogToStandardError(true);
}
BENCHMARK(BM_FlowWalkReleaseLogging);

}  // namespace
