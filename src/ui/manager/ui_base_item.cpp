/*
 * Runs a screen or popup through its show, shown, hide and hidden phases. Show and Hide store the
 * caller's callbacks, fire the animator trigger, then either subscribe to the state behaviours or
 * run both phases at once. Each phase ends with the caller's callback, after the followers and
 * one-shot callbacks. Initialize has to come after the sorting order and layer are set, because it
 * passes both to the children.
 */
#include "ui/manager/ui_base_item.h"

#include <algorithm>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "framework/container/services.h"
#include "ui/common/relative_sorting_order.h"
#include "ui/service_interfaces.h"

namespace quillmoor::ui {
namespace {

// The answer decides whether Show or Hide waits for the animator or runs its phases itself. One
// state listing the behaviour is enough, and a missing controller counts as no match.
bool ControllerHasBehaviour(const engine::Animator& animator, std::string_view behaviour) {
  const auto& controller = animator.GetController();
  if (!controller) return false;
  return std::any_of(controller->states.begin(), controller->states.end(), [behaviour](const auto& state) {
    return std::find(state.behaviours.begin(), state.behaviours.end(), behaviour) != state.behaviours.end();
  });
}

}  // namespace

int UiBaseItem::ShowTriggerId() {
  static const int id = engine::Animator::StringToHash("show");
  return id;
}

int UiBaseItem::HideTriggerId() {
  static const int id = engine::Animator::StringToHash("hide");
  return id;
}

engine::Canvas& UiBaseItem::GetCanvas() const {
  if (!canvas_) canvas_ = GetGameObject().GetOrAddComponent<engine::Canvas>();
  return *canvas_.Lock();
}

engine::CanvasGroup& UiBaseItem::GetCanvasGroup() const {
  if (!canvas_group_) canvas_group_ = GetGameObject().GetOrAddComponent<engine::CanvasGroup>();
  return *canvas_group_.Lock();
}

std::shared_ptr<engine::Animator> UiBaseItem::GetAnimator() const {
  if (!animator_) animator_ = GetComponent<engine::Animator>();
  return animator_.Lock();
}

int UiBaseItem::GetSortingOrder() const { return GetCanvas().GetSortingOrder(); }

void UiBaseItem::SetSortingOrder(int order) {
  auto& canvas = GetCanvas();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(order);
}

const std::string& UiBaseItem::GetSortingLayerName() const { return GetCanvas().GetSortingLayerName(); }

void UiBaseItem::SetSortingLayerName(const std::string& layerName) {
  auto& canvas = GetCanvas();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName(layerName);
}

bool UiBaseItem::IsInteractable() const { return GetCanvasGroup().GetInteractable(); }

void UiBaseItem::SetInteractable(bool interactable) { GetCanvasGroup().SetInteractable(interactable); }

std::shared_ptr<IUiManager> UiBaseItem::UiManager() { return framework::Services::GetService<IUiManager>(); }

std::shared_ptr<engine::Camera> UiBaseItem::UiCamera() const {
  auto manager = UiManager();
  return manager ? manager->UiCamera() : nullptr;
}

void UiBaseItem::Awake() {
  // The animator must come back in its state when a hidden item is shown again.
  if (auto animator = GetAnimator()) animator->SetKeepStateOnDisable(true);
  GetCanvas();
  GetCanvasGroup();
}

void UiBaseItem::OnDisable() { engine::Tweens::KillTarget(this); }

void UiBaseItem::OnDestroy() { engine::Tweens::KillTarget(this); }

void UiBaseItem::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  is_hiding_ = false;
  alias_ = alias;
  item_settings_ = std::move(itemSettings);
  // Read back from the canvas, so the values set before this call are the ones the children get.
  const std::string layer = GetSortingLayerName();
  const int order = GetSortingOrder();
  for (const auto& relative : GetGameObject().GetComponentsInChildren<RelativeSortingOrder>(true))
    relative->Apply(layer, order);
  followers_container_.Initialize();
  was_back_clicked_ = false;
}

// Creates each behaviour at most once, and only when a state lists it. A null pointer afterwards
// means that pair of phases runs without the animator.
void UiBaseItem::EnsureBehaviours() {
  auto animator = GetAnimator();
  if (!animator) return;
  if (!show_behaviour_ && ControllerHasBehaviour(*animator, UiItemShowStateBehaviour::kBehaviourName)) {
    show_behaviour_ = std::make_shared<UiItemShowStateBehaviour>();
    animator->AddBehaviour(show_behaviour_);
  }
  if (!hide_behaviour_ && ControllerHasBehaviour(*animator, UiItemHideStateBehaviour::kBehaviourName)) {
    hide_behaviour_ = std::make_shared<UiItemHideStateBehaviour>();
    animator->AddBehaviour(hide_behaviour_);
  }
}

void UiBaseItem::Show(UiCallback showCallback, UiCallback shownCallback) {
  GetGameObject().SetActive(true);
  // Stored before any phase can run: without a show behaviour both phases happen inside this call
  // and take the callbacks from here.
  show_finish_callback_ = std::move(showCallback);
  shown_finish_callback_ = std::move(shownCallback);
  auto animator = GetAnimator();
  if (animator) {
    // A hide trigger that no transition has used yet would otherwise still be waiting and could
    // send the item out right after this show.
    animator->ResetTrigger("hide");
    animator->SetTrigger("show");
  }
  EnsureBehaviours();
  if (show_behaviour_) {
    show_subscription_ = show_behaviour_->OnUiItemShow.Add([this] { ShowPhase(); });
    shown_subscription_ = show_behaviour_->OnUiItemShown.Add([this] { ShownPhase(); });
    return;
  }
  ShowPhase();
  ShownPhase();
}

void UiBaseItem::Hide(UiCallback hideCallback, UiCallback hiddenCallback) {
  hide_finish_callback_ = std::move(hideCallback);
  hidden_finish_callback_ = std::move(hiddenCallback);
  // Set before any phase runs. Back presses are dropped from here until the next Initialize clears
  // the flag; Show does not clear it.
  is_hiding_ = true;
  // The "show" trigger is left set on purpose: a show that has not started yet still plays.
  if (auto animator = GetAnimator()) animator->SetTrigger("hide");
  EnsureBehaviours();
  if (hide_behaviour_) {
    hide_subscription_ = hide_behaviour_->OnUiItemHide.Add([this] { HidePhase(); });
    hidden_subscription_ = hide_behaviour_->OnUiItemHidden.Add([this] { HiddenPhase(); });
    return;
  }
  HidePhase();
  HiddenPhase();
}

// Empties the slot before the call, so a callback that starts another Show or Hide can store a new
// one there without having it wiped or run twice.
void UiBaseItem::RunOnce(UiCallback& callback) {
  if (!callback) return;
  auto taken = std::move(callback);
  callback = nullptr;
  taken();
}

// Works on a list taken out of the member, so callbacks may add more. If two are waiting and the
// first adds a third, two run now and the third waits for the next phase of that kind.
void UiBaseItem::RunAll(std::vector<UiCallback>& callbacks) {
  auto taken = std::move(callbacks);
  callbacks.clear();
  for (auto& callback : taken)
    if (callback) callback();
}

void UiBaseItem::ShowPhase() {
  OnShow();
  // Each Show subscribes afresh, so the handler is removed after one use; 0 means no subscription.
  // This comes before the caller's callback, so a subscription made in that callback is kept.
  if (show_behaviour_ && show_subscription_ != 0) show_behaviour_->OnUiItemShow.Remove(show_subscription_);
  show_subscription_ = 0;
  RunOnce(show_finish_callback_);
}

void UiBaseItem::ShownPhase() {
  OnShown();
  if (show_behaviour_ && shown_subscription_ != 0) show_behaviour_->OnUiItemShown.Remove(shown_subscription_);
  shown_subscription_ = 0;
  RunOnce(shown_finish_callback_);
}

void UiBaseItem::HidePhase() {
  OnHide();
  if (hide_behaviour_ && hide_subscription_ != 0) hide_behaviour_->OnUiItemHide.Remove(hide_subscription_);
  hide_subscription_ = 0;
  RunOnce(hide_finish_callback_);
}

void UiBaseItem::HiddenPhase() {
  OnHidden();
  if (hide_behaviour_ && hidden_subscription_ != 0) hide_behaviour_->OnUiItemHidden.Remove(hidden_subscription_);
  hidden_subscription_ = 0;
  GetGameObject().SetActive(false);
  // Must stay last: the manager's callback destroys this object, so no member may be used after
  // it. The object is already inactive at this point.
  RunOnce(hidden_finish_callback_);
}

void UiBaseItem::OnShow() {
  followers_container_.OnShow();
  RunAll(show_callbacks_);
}

void UiBaseItem::OnShown() {
  followers_container_.OnShown();
  RunAll(shown_callbacks_);
}

void UiBaseItem::OnHide() {
  followers_container_.OnHide();
  RunAll(hide_callbacks_);
}

void UiBaseItem::OnHidden() {
  followers_container_.OnHidden();
  RunAll(hidden_callbacks_);
}

void UiBaseItem::HandleHardwareBackButtonClicked() {
  if (is_hiding_) return;
  // The handler runs before the flag is set, so it sees false on the first press and true on the
  // second. The flag is written even if the handler hid the item, so the caller has to keep the
  // item alive, as UiItemManager does.
  HandleHardwareBackButtonClickedInternal();
  was_back_clicked_ = true;
}

void UiBaseItem::AddShowCallback(UiCallback callback) { show_callbacks_.push_back(std::move(callback)); }
void UiBaseItem::AddShownCallback(UiCallback callback) { shown_callbacks_.push_back(std::move(callback)); }
void UiBaseItem::AddHideCallback(UiCallback callback) { hide_callbacks_.push_back(std::move(callback)); }
void UiBaseItem::AddHiddenCallback(UiCallback callback) { hidden_callbacks_.push_back(std::move(callback)); }

void UiBaseItem::AddFollower(const std::shared_ptr<IUiItemLifecycleFollower>& follower) {
  followers_container_.AddFollower(follower);
}

void UiBaseItem::RemoveFollower(const IUiItemLifecycleFollower* follower) {
  followers_container_.RemoveFollower(follower);
}

}  // namespace quillmoor::ui
