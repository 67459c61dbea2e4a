// One frame of the battle camera: both tank controllers, the brain choosing among the rig's
// cameras and a projectile camera following a moving shell, with the updated notice.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/level/feedback_events.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "engine/input/input.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"

namespace {

using namespace quillmoor;

// Builds the camera rig from its template, sets it up around two tank viewpoints and attaches a
// shell that carries its own confined virtual camera, all before timing starts. Each timed
// iteration moves the shell, updates both tank controllers by hand and runs the brain last, all
// three with the same 1/60 s step. The scene is reset at both ends, so repeated runs of the
// function don't pile up objects.
void BM_BattleCameraFrame(benchmark::State& state) {
  engine::SceneManager::Reset();
  engine::Input::SetScreenSize(1600, 900);
  engine::SetContentRoot(QM_BENCH_CONTENT_DIR);
  engine::RegisterRenderComponents();
  level::CameraController::Register();
  auto rig = engine::InstantiateTemplate("level/camera_rig");
  auto controller = rig->GetComponent<level::CameraController>();
  // The controller is given this local's address, so it has to stay in scope until Deinitialize
  // below.
  level::FeedbackEvents feedback;
  controller->Initialize(&feedback, {{-200, -60, -50}, {200, 140, 50}});
  int notices = 0;
  controller->OnCameraUpdated.Subscribe([&notices] { ++notices; });
  controller->ResetCamera(level::InGameCameraType::Intro_Level);
  controller->SetupTankViewpoint({-40, 20, 0});
  controller->ActivateCamera(level::InGameCameraType::Vehicle_Main);
  controller->SetupTankViewpoint({40, 20, 0});

  auto shell = engine::GameObject::Create("Shell")->AddComponent<weapons::WeaponCameraWrapper>();
  auto camera = engine::GameObject::Create("Camera", &shell->GetTransform())->AddComponent<engine::VirtualCamera>();
  camera->GetGameObject().AddComponent<engine::VirtualCameraConfiner2D>();
  shell->SetVirtualCamera(camera);
  weapons::WeaponComponentData data;
  // Filled in before Initialize receives the data, and points into the controller, so the rig has
  // to outlive the shell's use of it.
  data.WeaponCameraController = &controller->GetWeaponCameraController();
  shell->Initialize(data);

  auto* main = controller->MainVehicleCameraController();
  auto* additional = controller->AdditionalVehicleCameraController();
  auto* brain = controller->CameraBrain();
  float x = -150.0f;
  for (auto _ : state) {
    // The test looks at the previous position, so the sweep goes one step past the limit: 150
    // becomes 150.5, and the next frame returns to -150.
    x = x > 150.0f ? -150.0f : x + 0.5f;
    shell->GetTransform().SetPosition({x, 40, 0});
    main->CustomUpdate(1.0f / 60.0f);
    additional->CustomUpdate(1.0f / 60.0f);
    brain->ManualUpdate(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(notices);
  controller->Deinitialize();
  engine::SceneManager::Reset();
}
BENCHMARK(BM_BattleCameraFrame);

}  // namespace
