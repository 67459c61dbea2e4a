/*
 * Connects scene objects to the tutorial service. An element registers under its alias when it
 * wakes and unregisters when it is destroyed; in between, the service highlights it, which
 * activates the object, plays its effects and raises the canvas of its lockable helper. The
 * element kinds differ mainly in what Show and Hide switch: a target object, a canvas group, a
 * group with an input component, or the parent object. The wall, hand and text are moved under a
 * new parent at each Show, so they set their placement again each time. Handles may be empty
 * throughout, and most steps then do nothing.
 */
#include "flow/tutorial/tutorial_ui_elements.h"

#include <algorithm>
#include <cmath>

#include "contracts/flow/service_interfaces.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::flow {
namespace {
// A function-local static, so it is built on first use whatever the order of static
// initialization. Null means no override.
std::shared_ptr<ITutorialService>& ServiceOverride() {
  static std::shared_ptr<ITutorialService> service;
  return service;
}
}  // namespace

// Lockable elements.

void AbstractTutorialLockableElement::Lock(int sortingOrder) {
  // Without a target canvas there is nothing to raise, and the call has no effect.
  if (auto* canvas = TargetCanvas()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
  }
}

void AbstractTutorialLockableElement::Unlock() {
  // Only the override is dropped; the sorting order keeps its last value until the next Lock sets
  // it.
  if (auto* canvas = TargetCanvas()) canvas->SetOverrideSorting(false);
}

void TutorialLockableElementWithAutoCanvas::Describe(engine::ComponentType<TutorialLockableElementWithAutoCanvas>& type) {
  type.Field("canvas", &TutorialLockableElementWithAutoCanvas::canvas_);
}

// The canvas set in the data wins. The fallback is looked up at each call, so a canvas added to
// the object later is still found.
engine::Canvas* TutorialLockableElementWithAutoCanvas::TargetCanvas() const {
  if (auto* canvas = canvas_.Get()) return canvas;
  auto* object = TryGetGameObject();
  return object ? object->GetComponent<engine::Canvas>().get() : nullptr;
}

// No fallback here: it stays null until a canvas is set in the data or through SetCanvas, as
// UiTutorialUiElement does on initialization.
engine::Canvas* TutorialLockableElementWithMutableCanvas::TargetCanvas() const { return canvas_.Get(); }

void TutorialLockableElementWithMutableCanvas::SetCanvas(const std::shared_ptr<engine::Canvas>& canvas) {
  canvas_ = engine::Handle<engine::Canvas>(canvas);
}

// The element base.

void TutorialUiElementBase::UseTutorialService(std::shared_ptr<ITutorialService> service) {
  // Applies to all elements at once, since the override is static. Passing null goes back to the
  // cached service.
  ServiceOverride() = std::move(service);
}

std::shared_ptr<ITutorialService> TutorialUiElementBase::Service() {
  return ServiceOverride() ? ServiceOverride() : foundation::CachedServices::TutorialService();
}

// Templated on the concrete type so that each element kind can add the shared fields to its own
// description; a kind that skips this call would not have its effects and lockable element
// described.
template <class T>
void TutorialUiElementBase::DescribeBase(engine::ComponentType<T>& type) {
  type.Field("highlightEffects", &TutorialUiElementBase::highlight_effects_)
      .Field("lockableElement", &TutorialUiElementBase::lockable_element_);
}

void TutorialUiElementBase::Awake() {
  if (auto service = Service()) {
    // Remembered because Setup may change the alias later, while OnDestroy must unregister the
    // name that was really used.
    registered_alias_ = UiElementAlias();
    service->RegisterUiElement(registered_alias_, *this);
    registered_ = true;
  } else {
    engine::LogWarning("TutorialUiElement '" + UiElementAlias() + "': no tutorial service to register with");
  }
  // Runs with or without a service, so an unregistered element still sets up its target and
  // canvas.
  Initialize();
}

// Stops only the effects; the raised canvas stays as it is until ResetHighlight.
void TutorialUiElementBase::OnDisable() { StopEffects(); }

void TutorialUiElementBase::OnDestroy() {
  // An element that never registered must not ask for removal. The service may already be gone at
  // this point, and then only the flag is cleared. Deinitialize runs in every case.
  if (registered_) {
    if (auto service = Service()) service->UnregisterUiElement(registered_alias_, *this);
    registered_ = false;
  }
  Deinitialize();
}

void TutorialUiElementBase::StopEffects() {
  for (const auto& effect : highlight_effects_)
    if (auto* system = effect.Get()) system->Stop();
}

bool TutorialUiElementBase::Highlight(bool shouldLock, int sortingOrder) {
  // Activated first, so the effects start on an active object. ResetHighlight does not undo this:
  // the object stays active afterwards.
  GetGameObject().SetActive(true);
  for (const auto& effect : highlight_effects_)
    if (auto* system = effect.Get()) system->Play();
  auto* lockable = LockableElement();
  // The result tells the service whether the element was raised, and so whether to put the wall
  // behind it. The effects play either way.
  if (!shouldLock || !lockable) return false;
  // One above the order passed in: 401 from the service becomes 402, over a wall at 400.
  lockable->Lock(sortingOrder + 1);
  return true;
}

void TutorialUiElementBase::ResetHighlight() {
  StopEffects();
  if (auto* lockable = LockableElement()) lockable->Unlock();
}

AbstractTutorialLockableElement* TutorialUiElementBase::LockableElement() const { return lockable_element_.Get(); }

void TutorialUiElementBase::SetLockableElement(const std::shared_ptr<AbstractTutorialLockableElement>& element) {
  lockable_element_ = engine::Handle<AbstractTutorialLockableElement>(element);
}

// Element kinds.

void SimpleTutorialUiElement::Describe(engine::ComponentType<SimpleTutorialUiElement>& type) {
  DescribeBase(type);
  type.Field("uiElementAlias", &SimpleTutorialUiElement::ui_element_alias_)
      .Field("target", &SimpleTutorialUiElement::target_);
}

// Awake registers whatever alias is set at that moment, so call this before the element wakes for
// the new alias to count.
void SimpleTutorialUiElement::Setup(std::string alias, const std::shared_ptr<engine::GameObject>& target) {
  ui_element_alias_ = std::move(alias);
  target_ = engine::Handle<engine::GameObject>(target);
}

void SimpleTutorialUiElement::Show() {
  // Switches the target, not the element's own object; without a target it does nothing.
  if (auto* target = target_.Get()) target->SetActive(true);
}

void SimpleTutorialUiElement::Hide() {
  if (auto* target = target_.Get()) target->SetActive(false);
}

// Shared with TriggerTutorialUiElement, which adds its own field on top.
template <class T>
void CanvasGroupTutorialUiElement::DescribeCanvasGroup(engine::ComponentType<T>& type) {
  DescribeBase(type);
  type.Field("uiElementAlias", &CanvasGroupTutorialUiElement::ui_element_alias_)
      .Field("target", &CanvasGroupTutorialUiElement::target_);
}

void CanvasGroupTutorialUiElement::Describe(engine::ComponentType<CanvasGroupTutorialUiElement>& type) {
  DescribeCanvasGroup(type);
}

void CanvasGroupTutorialUiElement::Setup(std::string alias, const std::shared_ptr<engine::CanvasGroup>& target) {
  ui_element_alias_ = std::move(alias);
  target_ = engine::Handle<engine::CanvasGroup>(target);
}

// Works through the group's alpha and input flags and leaves the object active, so its components
// keep running while hidden.
void CanvasGroupTutorialUiElement::Show() {
  if (auto* group = target_.Get()) {
    group->SetAlpha(1.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
  }
}

void CanvasGroupTutorialUiElement::Hide() {
  if (auto* group = target_.Get()) {
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    // Without this the invisible group would still catch presses meant for what lies behind it.
    group->SetBlocksRaycasts(false);
  }
}

void TriggerTutorialUiElement::Describe(engine::ComponentType<TriggerTutorialUiElement>& type) {
  DescribeCanvasGroup(type);
  type.Field("trigger", &TriggerTutorialUiElement::trigger_);
}

// Any component will do; Hide sends the release only to one that handles pointer-up.
void TriggerTutorialUiElement::SetTrigger(const std::shared_ptr<engine::Component>& trigger) {
  trigger_ = engine::Handle<engine::Component>(trigger);
}

void TriggerTutorialUiElement::Show() {
  if (auto* trigger = trigger_.Get()) trigger->SetEnabled(true);
  // The qualified name calls the base version directly; an unqualified call would recurse into
  // this override.
  CanvasGroupTutorialUiElement::Show();
}

void TriggerTutorialUiElement::Hide() {
  if (auto* trigger = trigger_.Get()) {
    // A control held while it hides would stay pressed: release it first.
    if (auto* handler = dynamic_cast<engine::IPointerUpHandler*>(trigger)) {
      engine::PointerEventData data;
      handler->OnPointerUp(data);
    }
    // Comes after the release, so the control is still enabled when it receives the pointer-up.
    trigger->SetEnabled(false);
  }
  CanvasGroupTutorialUiElement::Hide();
}

void UiTutorialUiElement::Describe(engine::ComponentType<UiTutorialUiElement>& type) {
  DescribeBase(type);
  type.Field("uiElementAlias", &UiTutorialUiElement::ui_element_alias_);
}

// One static list, built on first call, so the returned reference stays valid for later use.
const std::vector<std::string>& UiTutorialUiElement::AllElementAliases() {
  static const std::vector<std::string> aliases = {
      "wait",
      "main_screen_play_button",
      "main_screen_progression_button",
      "progression_screen_first_reward_button",
      "progression_screen_close_button",
      "mode_screen_select_play_mode",
      "main_screen_upgrade_button",
      "upgrade_screen_tank_level_up_button",
      "upgrade_screen_equip_tab_button",
      "upgrade_screen_weapon_cell_button",
      "upgrade_screen_weapon_cell_equip_button",
      "upgrade_screen_weapon_slot_button",
      "upgrade_screen_pick_button",
      "main_screen_quests_button",
      "quest_item_complete_button",
      "quests_popup_close_button"};
  return aliases;
}

// The element sits as a child of the object it stands for, so the parent becomes the target and
// carries the canvas. Without a parent both handles stay empty, and Show and Hide do nothing.
void UiTutorialUiElement::Initialize() {
  auto* parent = GetGameObject().GetParent();
  if (!parent) return;
  target_ = engine::Handle<engine::GameObject>(std::static_pointer_cast<engine::GameObject>(parent->shared_from_this()));
  auto canvas = parent->GetComponent<engine::Canvas>();
  if (!canvas) {
    canvas = parent->AddComponent<engine::Canvas>();
    // Records that the canvas was added here, so that Deinitialize never destroys one the parent
    // already had.
    should_remove_canvas_on_hide_ = true;
  }
  canvas_ = engine::Handle<engine::Canvas>(canvas);
  // The cast yields null both for a missing lockable element and for one that does not take a
  // canvas, so either case is skipped.
  if (auto* mutableCanvas = dynamic_cast<ICanvasMutable*>(LockableElement())) mutableCanvas->SetCanvas(canvas);
}

void UiTutorialUiElement::Deinitialize() {
  // Despite the flag's name, it is read here, when the element is destroyed; Hide leaves the
  // canvas alone. Clearing it at the end makes a second call harmless.
  if (!should_remove_canvas_on_hide_) return;
  if (auto* canvas = canvas_.Get()) engine::Destroy(*canvas);
  canvas_ = {};
  should_remove_canvas_on_hide_ = false;
}

void UiTutorialUiElement::Show() {
  if (auto* target = target_.Get()) target->SetActive(true);
}

void UiTutorialUiElement::Hide() {
  if (auto* target = target_.Get()) target->SetActive(false);
}

// Highlight objects.

void TutorialLockWall::Describe(engine::ComponentType<TutorialLockWall>& type) {
  type.Field("canvas", &TutorialLockWall::canvas_);
}

engine::Canvas* TutorialLockWall::GetCanvas() const {
  if (auto* canvas = canvas_.Get()) return canvas;
  return GetGameObject().GetComponent<engine::Canvas>().get();
}

void TutorialLockWall::Show(int sortingOrder, engine::Transform* parent) {
  GetGameObject().SetActive(true);
  // Made as a root canvas, its world place is that canvas's, not the screen's: it is stretched over
  // its new parent instead, with a margin of twice the screen (in the new root's units) each way, so
  // it covers the whole screen from any parent and at any canvas scale. Its size as a root was the
  // screen of that moment, which a small scale or a parent off the middle left short.
  GetTransform().SetParent(parent, false);
  if (auto rect = GetGameObject().GetComponent<engine::RectTransform>()) {
    rect->SetAnchors(engine::Vector2(0.0f, 0.0f), engine::Vector2(1.0f, 1.0f));
    rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    if (auto* own = GetCanvas()) {
      // Looked up after SetParent because the root depends on the new parent.
      engine::Canvas& root = own->GetRootCanvas();
      const float scale = root.GetScaleFactor();
      // A wall that is its own root has no outer canvas to measure, and a zero scale would divide
      // by zero; both keep the current size.
      if (&root != own && scale > 0.0f) {
        const engine::Vector2 screen = root.GetScreenSize() / scale;
        const engine::Vector2 margin = rect->GetSizeDelta();
        // A screen of 1920 by 1080 at scale 2 is 960 by 540 units, so the margin becomes at least
        // 1920 by 1080. The maximum keeps a larger margin from the template or an earlier show, so
        // the wall never shrinks.
        rect->SetSizeDelta(engine::Vector2(std::max(margin.x, 2.0f * screen.x), std::max(margin.y, 2.0f * screen.y)));
      }
    }
    // A scale or rotation left from an earlier placement would leave the wall short or tilted.
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    GetTransform().SetLocalRotation(0.0f);
  }
  if (auto* canvas = GetCanvas()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
  }
  // The parent has just gained a child, so its layout is redone at once. A null parent is allowed:
  // the highlighted element may have none.
  if (parent && parent->GetGameObject().GetComponent<engine::RectTransform>())
    engine::LayoutGroup::ForceRebuildImmediate(parent->GetGameObject());
}

void TutorialLockWall::Hide() {
  GetGameObject().SetActive(false);
  // The wall stays under its last parent, inactive, until the next Show moves it.
  if (auto* canvas = GetCanvas()) canvas->SetOverrideSorting(false);
}

void TutorialHand::Describe(engine::ComponentType<TutorialHand>& type) {
  type.Field("skeletonGraphic", &TutorialHand::skeleton_);
}

// Prefers the graphic set in the data and falls back to one on the same object; null if there is
// neither.
engine::SkeletonGraphic* TutorialHand::Graphic() const {
  if (auto* graphic = skeleton_.Get()) return graphic;
  return GetGameObject().GetComponent<engine::SkeletonGraphic>().get();
}

void TutorialHand::Show(engine::Transform& parent, engine::Vector2 positionCorrection, float angleCorrection,
                        engine::Vector2 scaleCorrection, const std::string& animationName, bool isReversed) {
  GetGameObject().SetActive(true);
  GetTransform().SetParent(&parent, false);
  if (auto rect = GetGameObject().GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition(positionCorrection);
    GetTransform().SetLocalRotation(angleCorrection);
    // The sign of the x correction is dropped, so isReversed alone decides the mirroring: -1.5
    // becomes 1.5, or -1.5 when reversed. The y value is used as given.
    float x = std::fabs(scaleCorrection.x);
    if (isReversed) x = -x;
    GetTransform().SetLocalScale(engine::Vector3(x, scaleCorrection.y, 1.0f));
  }
  // Set before the graphic is looked up, so it holds the requested name even when playback fails.
  playing_ = animationName;
  auto* graphic = Graphic();
  if (!graphic) {
    engine::LogError("TutorialHand: no skeleton graphic to play '" + animationName + "' on");
    return;
  }
  // An animation that cannot be played is logged and goes no further: the hand stays visible and
  // the highlight carries on.
  try {
    graphic->PlayAnimation(animationName, true);
  } catch (const std::exception& error) {
    engine::LogException(error, "TutorialHand: animation '" + animationName + "'");
  }
}

void TutorialHand::Hide() { GetGameObject().SetActive(false); }

void TutorialText::Describe(engine::ComponentType<TutorialText>& type) {
  type.Field("textContainer", &TutorialText::text_container_)
      .Field("text", &TutorialText::text_)
      .Field("height", &TutorialText::template_height_);
}

void TutorialText::Show(engine::Transform& parent, engine::Vector2 position, const std::string& tutorialText,
                        float width) {
  GetGameObject().SetActive(true);
  GetTransform().SetParent(&parent, false);
  if (auto rect = GetGameObject().GetComponent<engine::RectTransform>()) {
    // The template's local values, not those its first placement as a root canvas gave it.
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    GetTransform().SetLocalRotation(0.0f);
    rect->SetAnchoredPosition(position);
    // The width comes from the part and the height from the template, where zero or less means
    // keep the current one. Width 300 with a current height of 80 gives 300 by 80, or 300 by 120
    // if the template height is 120.
    rect->SetSizeDelta(engine::Vector2(width, template_height_ > 0.0f ? template_height_ : rect->GetSizeDelta().y));
  }
  if (auto* text = text_.Get()) text->SetText(tutorialText);
  // Rebuilt after the new text is set, so that the container is laid out for this text and not the
  // previous one.
  if (auto* container = text_container_.Get()) engine::LayoutGroup::ForceRebuildImmediate(container->GetGameObject());
}

void TutorialText::Hide() { GetGameObject().SetActive(false); }



// Registers the concrete component types by name. The abstract bases are left out: their fields
// reach the registry through the kinds derived from them. A new kind needs its own entry here.
void RegisterTutorialUiComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<SimpleTutorialUiElement>("SimpleTutorialUiElement");
  ComponentRegistry::Register<CanvasGroupTutorialUiElement>("CanvasGroupTutorialUiElement");
  ComponentRegistry::Register<TriggerTutorialUiElement>("TriggerTutorialUiElement");
  ComponentRegistry::Register<UiTutorialUiElement>("UiTutorialUiElement");
  ComponentRegistry::Register<TutorialLockableElementWithAutoCanvas>("TutorialLockableElementWithAutoCanvas");
  ComponentRegistry::Register<TutorialLockableElementWithMutableCanvas>("TutorialLockableElementWithMutableCanvas");
  ComponentRegistry::Register<TutorialLockWall>("TutorialLockWall");
  ComponentRegistry::Register<TutorialHand>("TutorialHand");
  ComponentRegistry::Register<TutorialText>("TutorialText");
}

}  // namespace quillmoor::flow
