// An updater pass over 1,000 listeners: the steady state must not allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/updater/updater_service.h"

namespace {

// Registers 1,000 listeners with one updater service and times an update pass followed by a late
// pass, where the late pass subtracts what the update added, so each total returns to zero.
struct Listener : quillmoor::foundation::IUpdatable, quillmoor::foundation::ILateUpdatable {
  float total = 0;
  void CustomUpdate(float dt) override { total += dt; }
  void CustomLateUpdate(float dt) override { total -= dt; }
};

void BM_UpdaterPass1000(benchmark::State& state) {
  quillmoor::foundation::UpdaterService updater;
  std::vector<std::shared_ptr<Listener>> listeners;
  for (int i = 0; i < 1000; ++i) {
    listeners.push_back(std::make_shared<Listener>());
    updater.Register(listeners.back());
  }
  for (auto _ : state) {
    updater.CustomUpdate(0.016f);
    updater.CustomLateUpdate(0.016f);
  }
  // Using a total after the loop gives the listeners' arithmetic a visible result.
  benchmark::DoNotOptimize(listeners.front()->total);
}
BENCHMARK(BM_UpdaterPass1000);

}  // namespace
