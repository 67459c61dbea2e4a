/*
 * Makes the HUD's component types known to the component registry under fixed names, together with
 * the engine, animation, effect and common UI types that their templates are built from. All of it
 * runs inside the initializer of one function-local static, so the first call does the work and
 * later ones pass straight through. Scene files refer to components by these names, so the call
 * belongs before such files are loaded.
 */
#include "ui/hud_views/register_hud_views.h"

#include "engine/scene/component_registry.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/ui/canvas_renderer_pass.h"
#include "engine/ui/register_ui_components.h"
#include "foundation/effects/register_effect_components.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud_views/battle_read_outs.h"
#include "ui/hud_views/commander_portrait.h"
#include "ui/hud_views/health_bars.h"
#include "ui/hud_views/perfect_presenter.h"
#include "ui/hud_views/pointers.h"
#include "ui/hud_views/rank_loader.h"
#include "ui/hud_views/screen_affects.h"
#include "ui/hud_views/ui_skins.h"
#include "ui/hud_views/ui_tap_relay.h"

namespace quillmoor::ui {

void RegisterHudViewComponents() {
  // C++ runs this initializer once, even if several threads arrive together; the others wait for
  // it. If a registration throws, the static stays uninitialized and the next call runs the whole
  // list again from the top, including the entries that had succeeded. Code called from here must
  // not call RegisterHudViewComponents itself, as re-entering the initializer is undefined
  // behaviour.
  static const bool registered = [] {
    using engine::ComponentRegistry;
    // What the views' templates are made of.
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    engine::RegisterAnimatorComponents();
    foundation::RegisterEffectComponents();
    RegisterCommonUiComponents();
    ComponentRegistry::RegisterOnce<engine::CanvasRendererPass>("CanvasRendererPass");
    // The string is the type name written in scene files, separate from the C++ class name. A
    // class can be renamed freely, but a changed string no longer matches existing files. A new
    // view needs its own line in this list.
    ComponentRegistry::Register<RankLoader>("RankLoader");
    ComponentRegistry::Register<HealthBar>("HealthBar");
    ComponentRegistry::Register<HpInfoOverlayLayer>("HpInfoOverlayLayer");
    ComponentRegistry::Register<HpInfoOverlay>("HpInfoOverlay");
    ComponentRegistry::Register<FuelBarController>("FuelBarController");
    ComponentRegistry::Register<TurnTimerController>("TurnTimerController");
    ComponentRegistry::Register<WindPowerView>("WindPowerView");
    ComponentRegistry::Register<WavesBarController>("WavesBarController");
    // The controller and its arrow are separate entries because the arrow sits on the template
    // objects that the controller copies, and creating a pointer throws when the copy has no
    // Pointer.
    ComponentRegistry::Register<PointersController>("PointersController");
    ComponentRegistry::Register<Pointer>("Pointer");
    ComponentRegistry::Register<ScreenAffectsController>("ScreenAffectsController");
    ComponentRegistry::Register<ScreenAnchorAffect>("ScreenAnchorAffect");
    ComponentRegistry::Register<PerfectController>("PerfectController");
    ComponentRegistry::Register<PerfectRegularTemplatePair>("PerfectRegularTemplatePair");
    ComponentRegistry::Register<PerfectRegularPresenter>("PerfectRegularPresenter");
    ComponentRegistry::Register<PerfectComboPresenter>("PerfectComboPresenter");
    ComponentRegistry::Register<PerfectCombo>("PerfectCombo");
    ComponentRegistry::Register<UiSkinAnimationController>("UiSkinAnimationController");
    ComponentRegistry::Register<TankUiSkinRootEffect>("TankUiSkinRootEffect");
    ComponentRegistry::Register<TankUiSkinAnchorEffect>("TankUiSkinAnchorEffect");
    ComponentRegistry::Register<CommanderPortraitRootEffect>("CommanderPortraitRootEffect");
    ComponentRegistry::Register<TankUiSkin>("TankUiSkin");
    ComponentRegistry::Register<TankUiSkinSoundsPlayer>("TankUiSkinSoundsPlayer");
    ComponentRegistry::Register<TankUiSkinTaptic>("TankUiSkinTaptic");
    ComponentRegistry::Register<DummyVehicleUiSkin>("DummyVehicleUiSkin");
    ComponentRegistry::Register<UiVehicleController>("UiVehicleController");
    ComponentRegistry::Register<UiTankLoader>("UiTankLoader");
    ComponentRegistry::Register<MenuTankShowcase>("MenuTankShowcase");
    ComponentRegistry::Register<UiTapRelay>("UiTapRelay");
    ComponentRegistry::Register<CommanderPortraitSkin>("CommanderPortraitSkin");
    ComponentRegistry::Register<DummyCommanderPortraitSkin>("DummyCommanderPortraitSkin");
    ComponentRegistry::Register<CommanderPortraitController>("CommanderPortraitController");
    ComponentRegistry::Register<CommanderPortraitLoader>("CommanderPortraitLoader");
    // The value carries no result; it gives the static something to hold, so that its
    // initialization can serve as the once-only guard.
    return true;
  }();
  (void)registered;
}

}  // namespace quillmoor::ui
