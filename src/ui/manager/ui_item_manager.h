#pragma once
// Creates, stacks and destroys the screens and popups for the UI manager. Every show creates a
// fresh object from the alias's template under "activeItemsRoot"; every hide ends with the
// object destroyed and its template released. Items stack by sorting order in the order they
// were shown: with start S and step D the next item gets S + D × ((largest order of the active
// items − S) / D + 1), or S + D when none is active (S for D = 0).
//
// Scene file type "UiItemManager", fields: "startSortingOrder" (100), "sortingLayerName",
// "activeItemsRoot" (an object), "sortingOrderChangeStep" (100), "itemTemplates" (see
// UiItemTemplatesContainer). Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "contracts/ui/ui_manager.h"
#include "ui/manager/ui_item_interfaces.h"
#include "ui/manager/ui_item_templates_container.h"

namespace quillmoor::ui {

struct ActiveItemData {
  std::shared_ptr<IUiItem> item;
  std::shared_ptr<UiTemplateLink> link;
};

class UiItemManager : public engine::Component {
 public:
  // Throws UiException "Items container cannot has any duplicates." for a repeated key.
  void Initialize();

  std::shared_ptr<IUiItem> ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                    const UiItemTypeCheck& typeCheck, UiCallback showCallback,
                                    UiCallback shownCallback);
  void Hide(std::string_view alias, UiCallback hideCallback, UiCallback hiddenCallback);
  void HideLast(UiCallback hideCallback, UiCallback hiddenCallback);
  bool HasActiveItem(std::string_view alias) const;
  // The most recently shown active item gets the back key; nothing when none is active.
  void SendHardwareBackButtonClicked();

  const std::vector<ActiveItemData>& GetActiveItems() const noexcept { return active_items_; }
  const std::vector<ActiveItemData>& GetHidingItems() const noexcept { return hiding_items_; }
  UiItemTemplatesContainer& GetItemTemplates() noexcept { return item_templates_; }
  int GetStartSortingOrder() const noexcept { return start_sorting_order_; }
  void SetStartSortingOrder(int order) noexcept { start_sorting_order_ = order; }
  int GetSortingOrderChangeStep() const noexcept { return sorting_order_change_step_; }
  void SetSortingOrderChangeStep(int step) noexcept { sorting_order_change_step_ = step; }
  const std::string& GetSortingLayerName() const noexcept { return sorting_layer_name_; }
  void SetSortingLayerName(std::string name) { sorting_layer_name_ = std::move(name); }
  void SetActiveItemsRoot(const std::shared_ptr<engine::GameObject>& root) { active_items_root_ = root; }

  static void Describe(engine::ComponentType<UiItemManager>& type);

 private:
  std::shared_ptr<UiTemplateLink> GetLinkByAlias(std::string_view alias) const;
  std::shared_ptr<IUiItem> CreateItemByAlias(std::string_view alias, const UiItemTypeCheck& typeCheck,
                                             std::shared_ptr<UiTemplateLink>& link);
  void ThrowIfItemActive(std::string_view alias) const;
  int GetMaxExistingSortingOrderIndex() const;
  void InitializeItem(IUiItem& item, std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings);
  void HideItem(std::size_t activeIndex, UiCallback hideCallback, UiCallback hiddenCallback);

  int start_sorting_order_ = 100;
  std::string sorting_layer_name_;
  engine::Handle<engine::GameObject> active_items_root_;
  int sorting_order_change_step_ = 100;
  UiItemTemplatesContainer item_templates_;
  std::vector<ActiveItemData> active_items_;
  std::vector<ActiveItemData> hiding_items_;
};

}  // namespace quillmoor::ui
