/*
 * Fills the component registry by calling each module's own registration in turn, from the engine
 * through the UI and foundation to the game flow and battle. It also connects the touch handler to
 * the engine's input and makes the material properties use the renderer's ids. It has to run
 * before data that names these types is loaded, since a name can be resolved only once its type is
 * registered.
 */
#include "flow/startup/startup_components.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/register_ui_components.h"
#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/feedback/feedback_components.h"
#include "battle/flow/levels/level.h"
#include "flow/crossfade/cross_fade_service.h"
#include "flow/crossfade/fade_controller.h"
#include "flow/tutorial/tutorial_battle_objects.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "flow/game_flow/game_flow_builder.h"
#include "flow/level/level_manager.h"
#include "flow/loader/loader_screen.h"
#include "flow/scenes/scenes_loader.h"
#include "flow/startup/application_manager.h"
#include "foundation/assets/assets_loader.h"
#include "foundation/components/material_properties.h"
#include "foundation/components/register_components.h"
#include "foundation/creation/cross_scene_ui_service.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/localization/localization_service.h"
#include "foundation/touch/touch_service.h"
#include "framework/scheduler/scheduler.h"
#include "ui/animations/graphics_fade_controller.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud/register_hud_components.h"
#include "ui/popups/register_popups.h"
#include "ui/manager/ui_manager.h"

namespace quillmoor::flow {

void RegisterStartupComponents() {
  // A plain static flag without a lock, so calls must not overlap on several threads.
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a nested call returns at once. If a registration throws, a
  // later call does not try again.
  registered = true;
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::RegisterAnimatorComponents();
  ui::RegisterUiManagerComponents();
  ui::RegisterCommonUiComponents();
  ui::RegisterAnimationComponents();
  ui::RegisterHudComponents();
  ui::RegisterPopupComponents();
  RegisterLoaderComponents();
  foundation::RegisterEffectComponents();
  // Registered here directly under its name, as is FadeController at the end; the others go
  // through a function of their own class or module.
  engine::ComponentRegistry::Register<framework::Scheduler>("Scheduler");
  foundation::CrossSceneUIService::Register();
  foundation::RegisterFoundationComponents();
  foundation::MaterialProperties::UseRendererPropertyIds();
  foundation::LocalizationService::Register();
  foundation::LocalizationLanguageSwitcher::Register();
  foundation::TouchService::Register();
  foundation::AssetsLoader::Register();
  // The touch handler reads touches through this function pointer, which leaves the choice of
  // input source to this place.
  foundation::TouchesHandler::SetTouchSource(&engine::Input::GetTouches);
  // The wheel pinches the battle camera on a desktop.
  foundation::TouchesHandler::SetPinchSource([] {
    // Each sample pairs the vertical wheel movement with the mouse position, so the pinch has both
    // an amount and a point on the screen.
    return foundation::TouchesHandler::PinchSample{engine::Input::GetMouseScrollDelta().y,
                                                   engine::Input::GetMousePosition()};
  });
  ApplicationManager::Register();
  // The game flow's services and the battle's level components.
  ScenesLoader::Register();
  CrossFadeService::Register();
  LevelManager::Register();
  GameFlowCreator::Register();
  level::RegisterLevelComponents();
  level::CameraController::Register();
  level::RegisterFeedbackComponents();
  RegisterTutorialUiComponents();
  TutorialLevelContentController::Register();
  engine::ComponentRegistry::Register<FadeController>("FadeController");
}

}  // namespace quillmoor::flow
