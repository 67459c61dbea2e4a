// The battle HUD's views over the duel at five tanks a side, content from the build's source tree:
// - BM_HudViewsFrame: one frame's work of the views that move every frame: an HP overlay over each
//   of the ten tanks, an off-screen pointer for each, and the fuel bar following the acting tank
//   (world → screen → rectangle through the duel's camera).

#include <benchmark/benchmark.h>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"
#include "teams/duel/duel_ai.h"
#include "teams/duel/tank_duel.h"
#include "teams/team_manager.h"
#include "ui/hud_views/battle_read_outs.h"
#include "ui/hud_views/health_bars.h"
#include "ui/hud_views/pointers.h"
#include "ui/hud_views/register_hud_views.h"

namespace {

using namespace quillmoor;

// The duel is only the source of tanks, teams and a camera. After two frames the engine's loop is
// not stepped again: the three views are built by hand under one canvas, told of the turn through
// a local flow object, and then driven directly, so no battle simulation enters the figure.
void BM_HudViewsFrame(benchmark::State& state) {
  static_cast<void>(bench::kMainThreadMarked);
  // The benchmark library may call this function several times while it settles on an iteration
  // count, and other benchmarks can share the process. The engine's global state is therefore
  // reset on entry as well as on exit.
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Tweens::KillAll();
  engine::Time::Reset();
  engine::Time::SetFixedDeltaTime(0.02f);
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::Input::SetScreenSize(1280, 720);
  engine::SetContentRoot(bench::ContentDir());
  // Components are registered before the scene and the templates are loaded, because both are then
  // asked for these component types.
  vehicles::RegisterDuelComponents();
  ui::RegisterHudViewComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  if (auto* ai = duel->Ai()) ai->leftDifficulty = ai->rightDifficulty = 0;
  // The team size is set before the first frames are stepped, and the teams are read only after
  // them. Five a side gives the ten tanks that the check before the loop expects.
  duel->teamSize = 5;
  engine::FrameLoop::StepFrames(2);
  teams::TeamManager& teams = *duel->Teams();

  auto screen = engine::GameObject::Create("In_Game_Screen");
  screen->AddComponent<engine::RectTransform>();
  screen->AddComponent<engine::Canvas>();
  engine::Canvas::ForceUpdateCanvases();
  const ui::HudCameras cameras{engine::Camera::GetMain(), nullptr};
  level::LevelFlowEvents flow;

  auto layer = engine::InstantiateTemplate("ui/hud_views/hp_info_overlay_layer", &screen->GetTransform())
                   ->GetComponent<ui::HpInfoOverlayLayer>();
  // The minimum is lowered to 1 in every entry, before Initialize, so that a team of five reaches
  // it whatever the template holds.
  for (auto& level : layer->PresentationSettings())
    for (auto& team : level.teamSettings) team.minTeamSizeToShow = 1;
  layer->Initialize(flow, teams, settings::LevelType::Common, cameras, nullptr);
  layer->OnShow();
  // The layer must already have been given the flow object, or it would miss this announcement of
  // the acting tank.
  flow.StartPlayerAction(teams.LeftTeam(), *teams.LeftTeam().ActingVehicleEntity());

  auto pointers = engine::InstantiateTemplate("ui/hud_views/pointers", &screen->GetTransform())
                      ->GetComponent<ui::PointersController>();
  ui::PointersSettings pointerSettings;
  // Five controllers from each side make the ten pointers checked below.
  for (const auto& entity : teams.LeftTeam().VehicleEntities()) pointerSettings.LeftVehicles.push_back(entity->Controller());
  for (const auto& entity : teams.RightTeam().VehicleEntities()) pointerSettings.RightVehicles.push_back(entity->Controller());
  pointerSettings.LevelMainCamera = cameras.LevelMainCamera;
  pointers->Initialize(pointerSettings, screen->GetComponent<engine::RectTransform>(), nullptr);
  pointers->OnShow();

  auto fuel = engine::InstantiateTemplate("ui/hud_views/fuel_bar", &screen->GetTransform())
                  ->GetComponent<ui::FuelBarController>();
  fuel->Initialize(flow, nullptr);
  fuel->OnShow();
  // The action is announced a second time because the fuel bar was given the flow object only
  // after the first announcement.
  flow.StartPlayerAction(teams.LeftTeam(), *teams.LeftTeam().ActingVehicleEntity());
  flow.StartTurn(*teams.LeftTeam().ActingVehicleEntity());

  // With fewer or more views the time per frame would not compare with other runs, so the
  // benchmark reports an error instead of a figure.
  if (layer->Overlays().size() != 10 || pointers->PointersCount() != 10) {
    state.SkipWithError("the duel did not field five tanks a side");
  } else {
    for (auto _ : state) {
      // The step is a constant 0.016 s, not measured time, so each iteration asks the same work of
      // the views.
      layer->CustomUpdate(0.016f);
      pointers->CustomUpdate(0.016f);
      fuel->CustomUpdate(0.016f);
    }
  }
  state.counters["overlays"] = static_cast<double>(layer->Overlays().size());
  // The views are hidden while the scene, the teams and the local flow object still exist; the
  // resets below then remove the objects, and the pools are cleared last.
  layer->OnHidden();
  pointers->OnHidden();
  fuel->OnHidden();
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_HudViewsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
