#pragma once
// The one service through which screens and popups are shown and hidden. A caller names the
// item by its alias (UiItemType), hands over its settings and gets the created item back; the
// item lives until a caller hides it by the same alias. Main thread only.
//
//   auto screen = uiManager->Show<MainScreen>(UiItemType::MainScreen, settings, onShow, onShown);
//   uiManager->Hide(UiItemType::MainScreen, onHide, onHidden);
//
// This header stays light (the services facade includes it): the typed operations are
// templates over the untyped ShowItem and need the item's class complete only where used.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/async/cancellation.h"
#include "contracts/ui/ui_exception.h"
#include "contracts/ui/ui_item_settings.h"
#include "engine/async/task.h"
#include "engine/core/type_id.h"

namespace quillmoor::engine {
class Camera;
}

namespace quillmoor::ui {

class IUiItem;

using UiCallback = std::function<void()>;

// What a typed show asks of the created item before the item is initialized.
struct UiItemTypeCheck {
  // Null accepts every item.
  bool (*matches)(const IUiItem& item) = nullptr;
  // The asked class (its registered component name is used in the mismatch message).
  const std::type_info* expected = nullptr;
};

class IUiManager {
 public:
  virtual ~IUiManager() = default;

  // The camera that renders the UI; null when the manager's template sets none.
  virtual std::shared_ptr<engine::Camera> UiCamera() const = 0;

  // Creates, initializes and starts showing the item registered for `alias`. `showCallback`
  // runs when its show phase begins, `shownCallback` when it is fully shown (both already
  // inside this call for an item without a show animation). Throws UiException.
  template <class TUiItem, class TSettings>
  requires std::is_base_of_v<IUiItemSettings, TSettings> std::shared_ptr<TUiItem> Show(
      std::string_view alias, std::shared_ptr<TSettings> itemSettings, UiCallback showCallback = {},
      UiCallback shownCallback = {}) {
    UiItemTypeCheck check;
    check.matches = []([[maybe_unused]] const IUiItem& item) {
      // Any item is an IUiItem: no cast to test (the compiler warns of a null test that cannot fail).
      if constexpr (std::is_base_of_v<TUiItem, IUiItem>) return true;
      else return dynamic_cast<const TUiItem*>(&item) != nullptr;
    };
    check.expected = &typeid(TUiItem);
    auto item = ShowItem(alias, std::static_pointer_cast<IUiItemSettings>(std::move(itemSettings)), check,
                         std::move(showCallback), std::move(shownCallback));
    return std::dynamic_pointer_cast<TUiItem>(item);
  }
  // An item shown without settings.
  template <class TUiItem>
  std::shared_ptr<TUiItem> Show(std::string_view alias) {
    return Show<TUiItem, IUiItemSettings>(alias, nullptr);
  }

  // The same show as a task. The show runs completely inside the call, so the task is already
  // complete: it carries the item, or the UiException as its fault (nothing is thrown here).
  // The token is accepted and not consulted.
  template <class TUiItem, class TSettings>
  requires std::is_base_of_v<IUiItemSettings, TSettings> engine::Task<std::shared_ptr<TUiItem>> ShowAsync(
      std::string_view alias, engine::CancellationToken /*cancellationToken*/, std::shared_ptr<TSettings> itemSettings,
      UiCallback showCallback = {}, UiCallback shownCallback = {}) {
    try {
      return engine::Task<std::shared_ptr<TUiItem>>::FromResult(
          Show<TUiItem, TSettings>(alias, std::move(itemSettings), std::move(showCallback), std::move(shownCallback)));
    } catch (...) {
      return engine::Task<std::shared_ptr<TUiItem>>::FromException(std::current_exception());
    }
  }

  // Starts hiding the active item with the alias. `hiddenCallback` runs after the item has been
  // deinitialized and destroyed. A missing alias runs both callbacks at once and logs an error.
  virtual void Hide(std::string_view alias, UiCallback hideCallback = {}, UiCallback hiddenCallback = {}) = 0;
  // Hides the most recently shown active item; with none both callbacks run at once.
  virtual void HideLast(UiCallback hideCallback = {}, UiCallback hiddenCallback = {}) = 0;
  // Whether an active item has the alias (an item whose hide has started is not active).
  virtual bool HasActiveItem(std::string_view alias) const = 0;

  // The untyped show behind Show: `typeCheck` runs on the created item before it is initialized.
  virtual std::shared_ptr<IUiItem> ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                            const UiItemTypeCheck& typeCheck, UiCallback showCallback,
                                            UiCallback shownCallback) = 0;
};

}  // namespace quillmoor::ui

QM_REGISTER_TYPE(quillmoor::ui::IUiManager, "Quillmoor.Ui", "IUiManager");
