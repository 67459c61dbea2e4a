// The battle screen's own frame over a real battle: the common level started by the level manager
// with its five-a-side line-up, "In_Game_Screen" shown over it with the settings the gameplay state
// fills, and the left side's player action running (the controls live, the weapon bar up).
// - BM_HudFrameInBattle: one frame of the HUD's work: the updater the screen's widgets register
//   with (aim read-out, HP overlays over the ten tanks, pointers, fuel bar) and the keyboard
//   shortcuts' poll. Counters: "overlays" placed each frame, "listeners" on the HUD's updater.

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/flow/levels/level.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "flow/level/level_manager.h"
#include "flow/startup/startup_components.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/service_container.h"
#include "support/bench_support.h"
#include "teams/team_manager.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud/hud_key_shortcuts.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/level_hud_settings.h"
#include "ui/hud/register_hud_components.h"
#include "ui/manager/ui_manager.h"

namespace {

using namespace quillmoor;

class TwoOfEachBooster final : public meta::IBoostersProgressService {
 public:
  int GetCount(const std::string&) const override { return 2; }
  void Add(const std::string&, int) override {}
  void Take(const std::string&, int) override {}
};

void BM_HudFrameInBattle(benchmark::State& state) {
  engine::MarkMainThread();
  engine::SceneManager::Reset();
  engine::Input::Reset();
  engine::Input::SetScreenSize(1920, 1080);
  engine::SetContentRoot(bench::ContentDir());
  engine::Time::SetTargetFrameRate(60);
  flow::RegisterStartupComponents();
  engine::RegisterUiComponents();
  ui::RegisterUiManagerComponents();
  ui::RegisterCommonUiComponents();
  ui::RegisterHudComponents();
  flow::RegisterTutorialUiComponents();
  auto manager = engine::GameObject::Create("LevelManager")->AddComponent<flow::LevelManager>();
  framework::ServiceContainer container;
  manager->InitializeService(container, nullptr, nullptr);
  manager->SetLevelScene(settings::LevelType::Common, "levels/common_level");
  auto create = manager->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
      std::make_shared<level::CommonLevelInitData>());
  for (int frame = 0; frame < 600 && !create.IsCompleted(); ++frame) engine::FrameLoop::StepFrames(1);
  auto battle = manager->CurrentLevel();
  if (!create.IsCompletedSuccessfully() || !battle) {
    state.SkipWithError("the level did not start");
    engine::SceneManager::Reset();
    return;
  }

  auto settings = ui::MakeInGameScreenSettings(*battle, settings::GameMode::Common, settings::LevelType::Common);
  // The HUD's widgets on an updater of their own, so its frame is the HUD's alone.
  auto hudUpdater = std::make_shared<foundation::UpdaterService>();
  settings->Updater = hudUpdater;
  settings->AimOverlaySettings.Updater = hudUpdater;
  settings->BoostersSettings =
      std::make_shared<ui::ScreenBoostersSettings>(battle->BoosterEvents(), std::make_shared<TwoOfEachBooster>());
  auto object = engine::Instantiate(*engine::LoadUiLayout("in_game_screen"));
  auto screen = object->GetComponent<ui::InGameScreen>();
  screen->Initialize("In_Game_Screen", settings);
  screen->Show({}, {});
  // The left side is the player's: play on until its action has begun.
  for (int frame = 0; frame < 60 * 30 && screen->ActiveInventory() == nullptr; ++frame) {
    engine::FrameLoop::StepFrames(1);
    hudUpdater->CustomUpdate(1.0f / 60.0f);
  }
  auto keys = object->GetComponent<ui::HudKeyShortcuts>();
  const auto* layer = screen->GetHpInfoOverlayLayer();
  const std::size_t tanks = battle->GetTeamManager()->LeftTeam().VehicleEntities().size() +
                            battle->GetTeamManager()->RightTeam().VehicleEntities().size();
  if (screen->ActiveInventory() == nullptr || tanks != 10 || keys == nullptr) {
    state.SkipWithError("no player action of a five-a-side battle");
  } else {
    for (auto _ : state) {
      hudUpdater->CustomUpdate(1.0f / 60.0f);
      keys->Apply(ui::HudKeyShortcuts::ReadKeyboard(), 1.0f / 60.0f);
    }
  }
  state.counters["overlays"] = layer != nullptr ? static_cast<double>(layer->Overlays().size()) : 0.0;
  state.counters["listeners"] = static_cast<double>(hudUpdater->UpdateListenerCount());
  screen->Hide({}, {});
  screen->Deinitialize();
  engine::DestroyImmediate(*object);
  auto destroy = manager->DestroyCurrentLevel();
  for (int frame = 0; frame < 600 && !destroy.IsCompleted(); ++frame) engine::FrameLoop::StepFrames(1);
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
}
BENCHMARK(BM_HudFrameInBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
