// The battle screen over the duel scene's sides, content from the build's source tree:
// - BM_InGameScreenInitialize: "In_Game_Screen" from its (cached) template to initialised and
//   shown: the copy of the template, every widget's initialisation and the player side's weapon
//   bar with its cells; then hidden and destroyed outside the timing.

#include <benchmark/benchmark.h>

#include "battle/terrain/controller/battle_ground.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"
#include "teams/duel/tank_duel.h"
#include "teams/team_manager.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/register_hud_components.h"
#include "ui/manager/ui_manager.h"

namespace {

using namespace quillmoor;

// Every booster counts as two, and adding or taking changes nothing, so one shared instance gives
// each iteration's screen the same amounts.
class NoBoosters final : public meta::IBoostersProgressService {
 public:
  int GetCount(const std::string&) const override { return 2; }
  void Add(const std::string&, int) override {}
  void Take(const std::string&, int) override {}
};

// Scene, teams, ground and layout are prepared once. An iteration then makes the settings, copies
// the layout, initialises the screen and shows it, all timed, and takes that screen down with the
// timer paused.
void BM_InGameScreenInitialize(benchmark::State& state) {
  static_cast<void>(bench::kMainThreadMarked);
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Time::Reset();
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::Input::SetScreenSize(1920, 1080);
  engine::SetContentRoot(bench::ContentDir());
  // All component types are registered before the scene and the layout are loaded, since
  // GetComponent later looks for them on the objects made from these.
  vehicles::RegisterDuelComponents();
  engine::RegisterUiComponents();
  ui::RegisterUiManagerComponents();
  ui::RegisterCommonUiComponents();
  ui::RegisterHudComponents();
  flow::RegisterTutorialUiComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  // The duel gets two frames before its teams, ground and boosters are used by the settings.
  engine::FrameLoop::StepFrames(2);
  // The layout is loaded outside the loop, so an iteration pays for the copy but not for reading
  // the content.
  auto original = engine::LoadUiLayout("in_game_screen");
  auto progress = std::make_shared<NoBoosters>();
  // The duel's wind on a calculator the screen may subscribe to.
  level::WindPowerCalculator wind;
  wind.SetWind(true, duel->Wind().WindValue());
  for (auto _ : state) {
    // The settings are new for each screen and their making is timed; the teams, the wind and the
    // booster counts behind them are shared by all iterations.
    auto settings = std::make_shared<ui::InGameScreenSettings>();
    settings->TeamManager = duel->Teams();
    settings->LevelFlowEvents = &duel->Ground()->GetLevelFlowEvents();
    settings->WindPowerCalculator = &wind;
    settings->BoostersSettings = std::make_shared<ui::ScreenBoostersSettings>(&duel->Boosters(), progress);
    settings->WeaponsInventoryLoaderSettings =
        std::make_shared<ui::WeaponsInventoryLoaderSettings>(settings::GameMode::Common, duel->Teams(), nullptr, nullptr);
    auto object = engine::Instantiate(*original);
    auto screen = object->GetComponent<ui::InGameScreen>();
    screen->Initialize("In_Game_Screen", settings);
    screen->Show({}, {});
    // The count of created cells is read and handed to the optimiser barrier, so the result of
    // showing the screen counts as used.
    benchmark::DoNotOptimize(screen->GetInventoryLoader()->CreatedCount());
    // The teardown goes from hiding to Deinitialize to destruction, since the first two steps
    // still need the live object. Both shared pointers are then released before a frame is
    // stepped, so the next iteration starts with no earlier screen held here.
    state.PauseTiming();
    screen->Hide({}, {});
    screen->Deinitialize();
    engine::DestroyImmediate(*object);
    object.reset();
    screen.reset();
    engine::FrameLoop::StepFrames(1);
    state.ResumeTiming();
  }
  // Tweens are stopped before the objects go, and the pools are emptied last, so a later benchmark
  // in the process does not inherit them.
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_InGameScreenInitialize)->Unit(benchmark::kMillisecond);

}  // namespace
