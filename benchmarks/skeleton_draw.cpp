// The CPU side of drawing one duel frame with ten skeletal tanks: every tank's skeleton steps
// and poses (aim included), then the main camera's draw list is built and sorted. The duel's
// two tanks plus eight more skins of the four kinds and both colourings; the budget is 1 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "teams/duel/tank_duel.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "framework/pools/pool_manager.h"

namespace {

using namespace quillmoor;

// Loads the duel scene, collects the skeletons of its two tanks, adds eight skins between them,
// and times a hand-made frame: all ten skeletons advance and aim, then the camera fills a draw
// list. The engine's frame loop runs only in the set-up, so its other work stays out of the
// figure. Physics, the content root and the component registrations come before the scene load,
// and the tanks are looked up only after it.
void BM_DuelFrameWithTenSkeletalTanks(benchmark::State& state) {
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Time::Reset();
  engine::SetContentRoot(bench::ContentDir());
  vehicles::RegisterDuelComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  engine::FrameLoop::StepFrames(2);
  engine::Camera* camera = engine::Camera::GetMain();
  if (camera == nullptr || duel->Tank(0) == nullptr) {
    state.SkipWithError("the duel scene has no camera or no tanks");
    return;
  }

  std::vector<std::shared_ptr<engine::SkeletonAnimation>> skeletons;
  for (int i = 0; i < 2; ++i)
    skeletons.push_back(duel->Tank(i)->GetComponentInChildren<engine::SkeletonAnimation>());
  const char* kinds[] = {"tank_bruno_skin", "tank_goliath_skin", "tank_stinger_skin", "tank_vask_skin"};
  // Shared ownership of the eight added skins, held until the explicit clear just before the scene
  // is reset.
  std::vector<std::shared_ptr<engine::GameObject>> extra;
  const engine::Vector3 left = duel->Tank(0)->GetTransform().GetPosition();
  const engine::Vector3 right = duel->Tank(1)->GetTransform().GetPosition();
  for (int i = 0; i < 8; ++i) {
    auto skin = engine::InstantiateTemplate(std::string("vehicles/skins/") + kinds[i % 4]);
    // Runs from 1/9 to 8/9, so the skins are evenly spaced and none sits on a duel tank: with
    // tanks at x = 0 and x = 18 they stand at 2, 4, up to 16.
    const float t = (static_cast<float>(i) + 1.0f) / 9.0f;
    skin->GetTransform().SetPosition({left.x + (right.x - left.x) * t, left.y + (right.y - left.y) * t, 0.0f});
    auto skeleton = skin->GetComponent<engine::SkeletonAnimation>();
    // The variant follows the parity of i and the kind follows i % 4, so each kind keeps one
    // variant: the first and third kinds get "left", the second and fourth "right".
    skeleton->SetAttachmentVariant(i % 2 == 0 ? "left" : "right");
    // Skins 0, 3 and 6 play "shoot", the other five "move".
    skeleton->SetAnimation(0, i % 3 == 0 ? "shoot" : "move", true);
    skeletons.push_back(skeleton);
    extra.push_back(std::move(skin));
  }
  // Checked once here, so the timed loop can use every pointer without a test.
  for (const auto& skeleton : skeletons)
    if (!skeleton) {
      state.SkipWithError("a tank has no skeleton");
      return;
    }

  engine::DrawList list;
  float angle = 0.0f;
  std::size_t items = 0;
  for (auto _ : state) {
    // The aim turns a little each frame, a full circle in about 628 frames, so the gun bone gets a
    // new direction every time.
    angle += 0.01f;
    const engine::Vector2 aim{std::cos(angle), std::sin(angle)};
    for (const auto& skeleton : skeletons) {
      skeleton->Advance(1.0f / 60.0f);
      skeleton->SetBoneRight("gun", aim);
    }
    // One list serves all iterations; emptying it first keeps the item count to a single frame.
    list.Clear();
    camera->BuildDrawList(list);
    items = list.items.size();
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["draw_items"] = static_cast<double>(items);
  // The inverted rate gives milliseconds per frame: 2,000 iterations in one second make 2 per
  // second, inverted 0.5 ms, to be read against budget_ms.
  state.counters["frame_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["budget_ms"] = 1.0;
  extra.clear();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_DuelFrameWithTenSkeletalTanks)->Unit(benchmark::kMicrosecond);

}  // namespace
