#pragma once
// The item contract the UI manager drives, and the follower interfaces through which parts of a
// screen hear its show, shown, hide and hidden phases. A follower implements any of the four
// (they share the marker base virtually, so one component is one follower).

#include <memory>
#include <string>

#include "contracts/ui/ui_manager.h"
#include "contracts/ui/ui_item_settings.h"

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::ui {

class IUiItemLifecycleFollower {
 public:
  virtual ~IUiItemLifecycleFollower() = default;
};

class IUiShowable : public virtual IUiItemLifecycleFollower {
 public:
  virtual void OnShow() = 0;
};

class IUiShownable : public virtual IUiItemLifecycleFollower {
 public:
  virtual void OnShown() = 0;
};

class IUiHideable : public virtual IUiItemLifecycleFollower {
 public:
  virtual void OnHide() = 0;
};

class IUiHiddenable : public virtual IUiItemLifecycleFollower {
 public:
  virtual void OnHidden() = 0;
};

// An item with a text alias: every screen and popup.
class IUiItem {
 public:
  virtual ~IUiItem() = default;

  virtual const std::string& Alias() const = 0;
  virtual int GetSortingOrder() const = 0;
  // Turns on the canvas's override of the inherited sorting.
  virtual void SetSortingOrder(int order) = 0;
  virtual const std::string& GetSortingLayerName() const = 0;
  virtual void SetSortingLayerName(const std::string& layerName) = 0;
  virtual bool IsInteractable() const = 0;
  virtual void SetInteractable(bool interactable) = 0;

  virtual void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) = 0;
  virtual void Show(UiCallback showCallback, UiCallback shownCallback) = 0;
  virtual void Hide(UiCallback hideCallback, UiCallback hiddenCallback) = 0;
  virtual void HandleHardwareBackButtonClicked() = 0;
  virtual void Deinitialize() = 0;

  virtual engine::GameObject& SceneObject() const = 0;
};

}  // namespace quillmoor::ui
