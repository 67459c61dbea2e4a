// The duel scene on the stepped clock, content from the build's source tree:
// - BM_BattleTurn: one battle turn: the acting tank aims at the other, fires, and the frames run
//   until the shell has damaged and pushed the target and the shot is over.
// - BM_QuietDuelFrame: one frame of the duel while nothing moves and nothing is fired (the acting
//   tank waits with its preview up), after a warm-up; "allocs/frame" counts the heap allocations
//   the frames made (operator new, counted for this program).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/terrain/controller/battle_ground.h"
#include "teams/duel/duel_ai.h"
#include "teams/duel/tank_duel.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t alignment = static_cast<std::size_t>(align);
  if (void* memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

using namespace quillmoor;

vehicles::TankDuel& LoadDuel(int teamSize = 5) {
  static_cast<void>(bench::kMainThreadMarked);
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Tweens::KillAll();
  engine::Time::Reset();
  engine::Time::SetFixedDeltaTime(0.02f);
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::Input::SetScreenSize(1280, 720);
  // The mouse between the tanks, where the left one faces it.
  engine::Input::InjectMouseMove({640.0f, 360.0f});
  engine::SetContentRoot(bench::ContentDir());
  vehicles::RegisterDuelComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  duel->health = 1 << 30;  // every turn hits a living tank
  duel->teamSize = teamSize;
  // Both tanks fire where the benchmark says: the scene's computer side stays off.
  if (auto* ai = duel->Ai()) ai->leftDifficulty = ai->rightDifficulty = 0;
  engine::FrameLoop::StepFrames(2);
  return *duel;
}

void UnloadDuel() {
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}

void BM_BattleTurn(benchmark::State& state) {
  // One tank a side: each turn one shell from one tank at the other.
  vehicles::TankDuel& duel = LoadDuel(1);
  for (auto _ : state) {
    vehicles::TankController* target = duel.Tank(1 - duel.ActingIndex());
    const engine::Vector3 seat = target->GetTransform().GetPosition();
    if (!duel.FireAt({seat.x, seat.y})) {
      state.SkipWithError("the acting tank could not fire");
      break;
    }
    for (int i = 0; i < 900 && duel.IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
  }
  UnloadDuel();
}
BENCHMARK(BM_BattleTurn)->Unit(benchmark::kMillisecond);

void BM_QuietDuelFrame(benchmark::State& state) {
  LoadDuel();
  // Warm-up: the tanks settle, the preview fades in, pools and caches fill.
  engine::FrameLoop::StepFrames(300);
  const long long before = g_allocations.load();
  for (auto _ : state) engine::FrameLoop::StepFrames(1);
  const long long allocations = g_allocations.load() - before;
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  UnloadDuel();
}
BENCHMARK(BM_QuietDuelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
