#pragma once
// The base of every screen and popup: a component on the item's root, which carries a Canvas
// and a CanvasGroup (added when missing) and may carry an Animator.
//
// The UI manager gives the item its sorting order and layer, calls Initialize(alias, settings),
// then Show; later Hide, then Deinitialize and destroys the object. Show and hide run through
// the animator's "show" and "hide" triggers; the four phases (show, shown, hide, hidden) come
// when the animator enters and leaves the states that list "show" / "hide" (see
// UiItemShowStateBehaviour). Without an animator, or without such a state, both phases of a
// show (or hide) run inside the call. At each phase the followers hear it first, then the
// item's one-shot callbacks, then the caller. After the hidden phase the object is inactive.
//
// A derived item:
//   class MyPopup final : public UiItem<MyPopupSettings> {
//    public:
//     static void Describe(engine::ComponentType<MyPopup>& type) { DescribeItem(type); }
//    protected:
//     void HandleHardwareBackButtonClickedInternal() override;
//   };
//   engine::ComponentRegistry::Register<MyPopup>("MyPopup");
//
// Scene file fields of every item: "canvas", "animator" (both found on the root when not set)
// and "followersContainer". Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "contracts/ui/ui_manager.h"
#include "ui/manager/ui_item_interfaces.h"
#include "ui/manager/ui_item_state_behaviours.h"
#include "ui/manager/ui_lifecycle_followers_container.h"

namespace quillmoor::ui {

class UiBaseItem : public engine::Component, public IUiItem {
 public:
  // Animator parameter ids of the triggers "show" and "hide".
  static int ShowTriggerId();
  static int HideTriggerId();

  const std::string& Alias() const override { return alias_; }
  int GetSortingOrder() const override;
  void SetSortingOrder(int order) override;
  const std::string& GetSortingLayerName() const override;
  void SetSortingLayerName(const std::string& layerName) override;
  bool IsInteractable() const override;
  void SetInteractable(bool interactable) override;

  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  void Show(UiCallback showCallback, UiCallback shownCallback) override;
  void Hide(UiCallback hideCallback, UiCallback hiddenCallback) override;
  // Nothing while hiding; else the item's own handler, then WasHardwareBackButtonClicked is set.
  void HandleHardwareBackButtonClicked() override;
  void Deinitialize() override {}
  engine::GameObject& SceneObject() const override { return GetGameObject(); }

  // One-shot callbacks, run at the next phase of their kind after the followers.
  void AddShowCallback(UiCallback callback);
  void AddShownCallback(UiCallback callback);
  void AddHideCallback(UiCallback callback);
  void AddHiddenCallback(UiCallback callback);
  // Run-time followers (Initialize rebuilds the sets from the template's list).
  void AddFollower(const std::shared_ptr<IUiItemLifecycleFollower>& follower);
  void RemoveFollower(const IUiItemLifecycleFollower* follower);

  bool IsHiding() const noexcept { return is_hiding_; }

  // Registers the base fields for a derived item type.
  template <class T>
  static void DescribeItem(engine::ComponentType<T>& type) {
    type.Field("canvas", &UiBaseItem::canvas_)
        .Field("animator", &UiBaseItem::animator_)
        .Field("followersContainer", &UiBaseItem::followers_container_);
  }

 protected:
  virtual void HandleHardwareBackButtonClickedInternal() = 0;
  // Overrides call the base first (show, shown) or last (hide, hidden).
  virtual void OnShow();
  virtual void OnShown();
  virtual void OnHide();
  virtual void OnHidden();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::shared_ptr<IUiItemSettings>& GetItemSettings() const noexcept { return item_settings_; }
  bool WasHardwareBackButtonClicked() const noexcept { return was_back_clicked_; }
  void SetWasHardwareBackButtonClicked(bool value) noexcept { was_back_clicked_ = value; }
  // Taken from the service locator on each use; null before start-up registered it.
  static std::shared_ptr<IUiManager> UiManager();
  std::shared_ptr<engine::Camera> UiCamera() const;
  engine::Canvas& GetCanvas() const;
  engine::CanvasGroup& GetCanvasGroup() const;
  // Null when the item has none.
  std::shared_ptr<engine::Animator> GetAnimator() const;
  UiLifecycleFollowersContainer& FollowersContainer() noexcept { return followers_container_; }

 private:
  void EnsureBehaviours();
  void ShowPhase();
  void ShownPhase();
  void HidePhase();
  void HiddenPhase();
  static void RunOnce(UiCallback& callback);
  static void RunAll(std::vector<UiCallback>& callbacks);

  // Template fields.
  mutable engine::Handle<engine::Canvas> canvas_;
  mutable engine::Handle<engine::Animator> animator_;
  UiLifecycleFollowersContainer followers_container_;

  UiCallback show_finish_callback_, shown_finish_callback_, hide_finish_callback_, hidden_finish_callback_;
  std::vector<UiCallback> show_callbacks_, shown_callbacks_, hide_callbacks_, hidden_callbacks_;
  mutable engine::Handle<engine::CanvasGroup> canvas_group_;
  std::shared_ptr<UiItemShowStateBehaviour> show_behaviour_;
  std::shared_ptr<UiItemHideStateBehaviour> hide_behaviour_;
  int show_subscription_ = 0, shown_subscription_ = 0, hide_subscription_ = 0, hidden_subscription_ = 0;
  bool is_hiding_ = false;
  std::string alias_;
  std::shared_ptr<IUiItemSettings> item_settings_;
  bool was_back_clicked_ = false;
};

// Every screen and popup derives from this, over its own settings type.
template <class TSettings>
class UiItem : public UiBaseItem {
 public:
  using SettingsType = TSettings;

 protected:
  // The settings given to Initialize as TSettings; null when absent or of another type.
  std::shared_ptr<TSettings> ItemSettings() const { return std::dynamic_pointer_cast<TSettings>(GetItemSettings()); }
};

}  // namespace quillmoor::ui
