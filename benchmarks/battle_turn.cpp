// One battle turn of the duel scene on the stepped clock: the acting tank aims at the other, fires,
// and the frames run until the shell has damaged and pushed the target and the shot is over.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/terrain/controller/battle_ground.h"
#include "teams/duel/tank_duel.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "framework/pools/pool_manager.h"

namespace {

using namespace quillmoor;

void BM_BattleTurn(benchmark::State& state) {
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Time::Reset();
  engine::Time::SetFixedDeltaTime(0.02f);
  // The content beside this source's folder, as the other benchmarks find it.
  engine::SetContentRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
  vehicles::RegisterDuelComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  duel->health = 1 << 30;  // every turn hits a living tank
  engine::FrameLoop::StepFrames(2);
  for (auto _ : state) {
    vehicles::TankController* target = duel->Tank(1 - duel->ActingIndex());
    const engine::Vector3 seat = target->GetTransform().GetPosition();
    if (!duel->FireAt({seat.x, seat.y})) {
      state.SkipWithError("the acting tank could not fire");
      break;
    }
    for (int i = 0; i < 900 && duel->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
  }
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_BattleTurn)->Unit(benchmark::kMillisecond);

}  // namespace
