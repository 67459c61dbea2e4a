/*
 * Shows and hides screens by alias. A show finds the template link, creates the object, gives it a
 * sorting order above the active items and adds it to the active list. A hide moves the entry to
 * the hiding list, where it stays until the hidden phase destroys the object and disposes of the
 * link. The active list keeps the order of showing, and HideLast and the back key act on its last
 * entry.
 */
#include "ui/manager/ui_item_manager.h"

#include <algorithm>
#include <typeindex>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/creation/object_creator.h"
#include "contracts/ui/ui_exception.h"

namespace quillmoor::ui {
namespace {

// The registered name is preferred; the text from typeid is implementation-defined and serves only
// as a fallback for error messages.
std::string ItemClassName(const IUiItem& item) {
  if (auto* component = dynamic_cast<const engine::Component*>(&item))
    if (const auto* info = engine::ComponentRegistry::FindFor(*component)) return info->name;
  return typeid(item).name();
}

std::string ClassName(const std::type_info* type) {
  if (type == nullptr) return "IUiItem";
  if (const auto* info = engine::ComponentRegistry::Find(std::type_index(*type))) return info->name;
  return type->name();
}

}  // namespace

void UiItemManager::Describe(engine::ComponentType<UiItemManager>& type) {
  type.Field("startSortingOrder", &UiItemManager::start_sorting_order_)
      .Field("sortingLayerName", &UiItemManager::sorting_layer_name_)
      .Field("activeItemsRoot", &UiItemManager::active_items_root_)
      .Field("sortingOrderChangeStep", &UiItemManager::sorting_order_change_step_)
      .Field("itemTemplates", &UiItemManager::item_templates_);
}

void UiItemManager::Initialize() {
  if (item_templates_.HasDuplicates()) throw UiException("Items container cannot has any duplicates.");
}

// Looks at active items only, so an alias can be shown again while its earlier instance is still
// hiding.
void UiItemManager::ThrowIfItemActive(std::string_view alias) const {
  if (HasActiveItem(alias)) throw UiException("Ui item has already showing (alias: " + std::string(alias) + ")");
}

std::shared_ptr<UiTemplateLink> UiItemManager::GetLinkByAlias(std::string_view alias) const {
  auto link = item_templates_.TryGetAssetLink(alias);
  if (!link) throw UiException("Ui Item template: \"" + std::string(alias) + "\" doesn't set!");
  return link;
}

std::shared_ptr<IUiItem> UiItemManager::CreateItemByAlias(std::string_view alias, const UiItemTypeCheck& typeCheck,
                                                          std::shared_ptr<UiTemplateLink>& link) {
  link = GetLinkByAlias(alias);
  auto itemTemplate = link->GetAsset();
  if (!itemTemplate) throw UiException("UI template not loaded (guid: " + link->AssetGUID() + ")");
  engine::Transform* root = active_items_root_ ? &active_items_root_->GetTransform() : nullptr;
  auto object = foundation::ObjectCreator::CreateObject(itemTemplate, root, nullptr, true);
  if (!object) throw UiException("Error while instantiating template (name: " + itemTemplate->GetName() + ")");
  auto item = object->GetComponent<IUiItem>();
  if (!item) {
    foundation::ObjectCreator::DestroyObject(object);
    link->Dispose();
    throw UiException("Item template \"" + itemTemplate->GetName() +
                      "\" doesn't contain \"IUiItem\" component (item alias: \"" + std::string(alias) + "\").");
  }
  // Without a matches function any IUiItem will do. On a mismatch the object and link are given up
  // here, since the clean-up in ShowItem covers only the later initialization.
  if (typeCheck.matches && !typeCheck.matches(*item)) {
    foundation::ObjectCreator::DestroyObject(object);
    link->Dispose();
    throw UiException(
        engine::Format("Argument types mismatching (current ui item type: '{0}', expected ui item type: '{1}').",
                       ItemClassName(*item), ClassName(typeCheck.expected)));
  }
  return item;
}

// Gives the number of steps above the start order for the next item. With start 100 and step 10,
// an empty list gives 1 and so order 110; with 110 and 125 active, 25 / 10 is 2, plus 1 makes 3
// and so order 130. Items that are hiding are not counted.
int UiItemManager::GetMaxExistingSortingOrderIndex() const {
  if (active_items_.empty()) return 1;
  // Guards the division below; with a step of 0 every item gets the start order.
  if (sorting_order_change_step_ == 0) return 0;
  int largest = active_items_.front().item->GetSortingOrder();
  for (const auto& entry : active_items_) largest = std::max(largest, entry.item->GetSortingOrder());
  return (largest - start_sorting_order_) / sorting_order_change_step_ + 1;
}

void UiItemManager::InitializeItem(IUiItem& item, std::string_view alias,
                                   std::shared_ptr<IUiItemSettings> itemSettings) {
  // The new item must not be in active_items_ yet, or its own order would count. Order and layer
  // go in before Initialize, which hands them on to the children.
  item.SetSortingOrder(start_sorting_order_ + sorting_order_change_step_ * GetMaxExistingSortingOrderIndex());
  item.SetSortingLayerName(sorting_layer_name_);
  item.Initialize(std::string(alias), std::move(itemSettings));
}

std::shared_ptr<IUiItem> UiItemManager::ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                                 const UiItemTypeCheck& typeCheck, UiCallback showCallback,
                                                 UiCallback shownCallback) {
  ThrowIfItemActive(alias);
  std::shared_ptr<UiTemplateLink> link;
  auto item = CreateItemByAlias(alias, typeCheck, link);
  try {
    InitializeItem(*item, alias, std::move(itemSettings));
  } catch (...) {
    // A failed show leaves nothing behind: no object in the scene, no template held.
    foundation::ObjectCreator::DestroyObject(item->SceneObject().GetPtr());
    link->Dispose();
    throw;
  }
  // Listed before Show, because an item without animator phases runs its callbacks inside that
  // call, and they may already look for this alias.
  active_items_.push_back({item, link});
  item->Show(
      [showCallback = std::move(showCallback)] {
        if (showCallback) showCallback();
      },
      [shownCallback = std::move(shownCallback)] {
        if (shownCallback) shownCallback();
      });
  item->SetInteractable(true);
  return item;
}

void UiItemManager::Hide(std::string_view alias, UiCallback hideCallback, UiCallback hiddenCallback) {
  for (std::size_t i = active_items_.size(); i-- > 0;) {
    if (active_items_[i].item->Alias() == alias) {
      HideItem(i, std::move(hideCallback), std::move(hiddenCallback));
      return;
    }
  }
  // Nothing to hide still counts as finished: both callbacks run so that a waiting caller goes on,
  // and the miss is logged instead of thrown.
  if (hideCallback) hideCallback();
  if (hiddenCallback) hiddenCallback();
  engine::LogException(UiException("No active items with alias '" + std::string(alias) + "'"));
}

void UiItemManager::HideLast(UiCallback hideCallback, UiCallback hiddenCallback) {
  if (active_items_.empty()) {
    if (hideCallback) hideCallback();
    if (hiddenCallback) hiddenCallback();
    return;
  }
  HideItem(active_items_.size() - 1, std::move(hideCallback), std::move(hiddenCallback));
}

void UiItemManager::HideItem(std::size_t activeIndex, UiCallback hideCallback, UiCallback hiddenCallback) {
  ActiveItemData entry = active_items_[activeIndex];
  active_items_.erase(active_items_.begin() + static_cast<std::ptrdiff_t>(activeIndex));
  // Holds the item and its link until the hidden phase. Leaving the active list at once frees the
  // alias and takes the item out of reach of the back key.
  hiding_items_.push_back(entry);
  entry.item->SetInteractable(false);
  // UiBaseItem stores the hidden callback in the item itself, so the lambda captures a plain
  // pointer; a shared one would make the item own itself. The pointer is only compared.
  IUiItem* const raw = entry.item.get();
  entry.item->Hide(
      [hideCallback = std::move(hideCallback)] {
        if (hideCallback) hideCallback();
      },
      [this, raw, hiddenCallback = std::move(hiddenCallback)] {
        auto found = std::find_if(hiding_items_.begin(), hiding_items_.end(),
                                  [raw](const ActiveItemData& data) { return data.item.get() == raw; });
        if (found != hiding_items_.end()) {
          // Copied out so that the item outlives the erase. The link goes last, after the object
          // made from its template.
          ActiveItemData done = *found;
          hiding_items_.erase(found);
          done.item->Deinitialize();
          foundation::ObjectCreator::DestroyObject(done.item->SceneObject().GetPtr());
          if (done.link) done.link->Dispose();
        }
        if (hiddenCallback) hiddenCallback();
      });
}

bool UiItemManager::HasActiveItem(std::string_view alias) const {
  return std::any_of(active_items_.begin(), active_items_.end(),
                     [alias](const ActiveItemData& entry) { return entry.item->Alias() == alias; });
}

void UiItemManager::SendHardwareBackButtonClicked() {
  if (active_items_.empty()) return;
  // Kept alive across the call: the handler may hide the item.
  auto item = active_items_.back().item;
  item->HandleHardwareBackButtonClicked();
}

}  // namespace quillmoor::ui
