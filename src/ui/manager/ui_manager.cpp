/*
 * Forwards shows, hides and active-item queries to the item manager component, and passes the back
 * key on to that same component. These paths all go through GetItemManager, which finds the
 * component on demand. InitializeService prepares the item manager and then joins the updater,
 * whose late updates drive the key check.
 */
#include "ui/manager/ui_manager.h"

#include <stdexcept>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "foundation/services/cached_services.h"
#include "framework/logging/custom_debug.h"
#include "ui/common/relative_sorting_order.h"
#include "ui/manager/simple_ui_item.h"

namespace quillmoor::ui {

void UiManager::Describe(engine::ComponentType<UiManager>& type) {
  type.Field("uiCamera", &UiManager::ui_camera_).Field("itemManager", &UiManager::item_manager_);
}

// The lookup runs while the handle is empty and its result is stored, which is why a const method
// needs the handle to be mutable. Without such a component this throws std::logic_error, so every
// forwarding call can throw too. The returned reference does not keep the component alive; use it
// at once rather than storing it.
UiItemManager& UiManager::GetItemManager() const {
  if (!item_manager_) item_manager_ = GetGameObject().GetComponent<UiItemManager>();
  auto manager = item_manager_.Lock();
  if (!manager) throw std::logic_error("UiManager has no UiItemManager.");
  return *manager;
}

std::shared_ptr<IUiItem> UiManager::ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                             const UiItemTypeCheck& typeCheck, UiCallback showCallback,
                                             UiCallback shownCallback) {
  return GetItemManager().ShowItem(alias, std::move(itemSettings), typeCheck, std::move(showCallback),
                                   std::move(shownCallback));
}

void UiManager::Hide(std::string_view alias, UiCallback hideCallback, UiCallback hiddenCallback) {
  GetItemManager().Hide(alias, std::move(hideCallback), std::move(hiddenCallback));
}

void UiManager::HideLast(UiCallback hideCallback, UiCallback hiddenCallback) {
  GetItemManager().HideLast(std::move(hideCallback), std::move(hiddenCallback));
}

bool UiManager::HasActiveItem(std::string_view alias) const { return GetItemManager().HasActiveItem(alias); }

void UiManager::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
  // Goes first: if it throws, neither the updater registration nor the completion callback is
  // reached.
  GetItemManager().Initialize();
  if (auto updater = foundation::CachedServices::Updater()) {
    // shared_from_this needs this component to be owned by a shared_ptr already, so the service
    // cannot be initialized on a bare object.
    updater->Register(std::static_pointer_cast<UiManager>(shared_from_this()));
  } else {
    // A missing updater does not fail the start: completion is still reported, and shows and hides
    // work without it.
    framework::CustomDebug::LogWarning("UiManager: no updater service; the back key is not read.", this);
  }
  if (onCompleteCallback) onCompleteCallback();
}

void UiManager::CustomLateUpdate(float) {
  if (engine::Input::GetBackKeyDown()) GetItemManager().SendHardwareBackButtonClicked();
}

void RegisterUiManagerComponents() {
  engine::ComponentRegistry::Register<UiItemManager>("UiItemManager");
  engine::ComponentRegistry::Register<UiManager>("UiManager");
  engine::ComponentRegistry::Register<SimpleUiItem>("SimpleUiItem");
  engine::ComponentRegistry::Register<RelativeSortingOrder>("RelativeSortingOrder");
}

}  // namespace quillmoor::ui
