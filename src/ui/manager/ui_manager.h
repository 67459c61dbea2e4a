#pragma once
// The screen and popup service (IUiManager), a start-up service taken from its template
// (content/templates/services/ui_manager.json) and kept for the whole run. It forwards shows
// and hides to the item manager next to it and, in every late update of the updater service,
// hands Escape (the back key) to the most recently shown active item.
//
// Scene file type "UiManager", fields: "uiCamera" (a Camera), "itemManager" (the
// UiItemManager; found on the same object when not set).

#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/updater/updatable.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "contracts/ui/ui_manager.h"
#include "ui/manager/ui_item_manager.h"
#include "ui/service_interfaces.h"

namespace quillmoor::ui {

class UiManager final : public engine::Component,
                        public IUiManager,
                        public framework::IInitializableService,
                        public foundation::ILateUpdatable {
 public:
  QM_INIT_QUEUE_SERVICE(23, IUiManager);

  std::shared_ptr<engine::Camera> UiCamera() const override { return ui_camera_.Lock(); }

  std::shared_ptr<IUiItem> ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                    const UiItemTypeCheck& typeCheck, UiCallback showCallback,
                                    UiCallback shownCallback) override;
  void Hide(std::string_view alias, UiCallback hideCallback = {}, UiCallback hiddenCallback = {}) override;
  void HideLast(UiCallback hideCallback = {}, UiCallback hiddenCallback = {}) override;
  bool HasActiveItem(std::string_view alias) const override;

  // Checks the templates table (a duplicate key throws UiException and the start goes no
  // further), joins the updater's late update, then completes. onError is never called.
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;
  void CustomLateUpdate(float deltaTime) override;

  UiItemManager& GetItemManager() const;

  static void Describe(engine::ComponentType<UiManager>& type);

 private:
  engine::Handle<engine::Camera> ui_camera_;
  mutable engine::Handle<UiItemManager> item_manager_;
};

// Registers "UiManager", "UiItemManager", "SimpleUiItem" and "RelativeSortingOrder" for scene and template
// files. Call once at start-up, after the UI and animator components (again is harmless).
void RegisterUiManagerComponents();

}  // namespace quillmoor::ui

QM_REGISTER_TYPE(quillmoor::ui::UiManager, "Quillmoor.Ui", "UiManager");
