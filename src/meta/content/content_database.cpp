/*
 * Builds the content items from JSON and serves them by id or by object identity. Each entry's
 * kind selects a row of a table that gives the fields to check and the factory to call; the piggy
 * bank kind is handled apart because it wraps an item built earlier in the same pass. The finished
 * list goes to the constructor, which derives the item cache and the id index from it. Both depend
 * on the list's order and positions, so the list must not change afterwards.
 */
#include "meta/content/content_database.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "meta/content/content_items.h"
#include "meta/content_json.h"

namespace quillmoor::meta {
namespace {

using Maker = std::function<std::shared_ptr<IContentItem>(const ContentItemFields&, MetaLinks*)>;

template <class T>
Maker Make() {
  // Erases the concrete type so that all factories fit in one table. T needs a constructor taking
  // the fields and the links, and must convert to IContentItem.
  return [](const ContentItemFields& fields, MetaLinks* links) { return std::make_shared<T>(fields, links); };
}

// Each kind and the fields it must have.
struct Kind {
  Maker make;
  // JSON field names, held as bare pointers, so they must outlive the table; string literals do.
  std::vector<const char*> required;
};

// Built on the first call and shared from then on. A new kind needs a row here, and any new field
// it uses must also be copied in ReadFields, since the required list only checks and stores
// nothing.
const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> kinds{
      {"SoftCurrencyItem", {Make<SoftCurrencyItem>(), {"nameLocalizationKey", "rewardFormatLocalizationKey"}}},
      {"HardCurrencyItem", {Make<HardCurrencyItem>(), {"nameLocalizationKey", "rewardFormatLocalizationKey"}}},
      {"AdTicketsItem", {Make<AdTicketsItem>(), {"nameLocalizationKey", "rewardFormatLocalizationKey"}}},
      {"TankCardItem", {Make<TankCardItem>(), {"tankId"}}},
      {"TankUnlockItem", {Make<TankUnlockItem>(), {"tankId", "formattedRewardLocalizationKey"}}},
      {"TankSkinUnlockItem",
       {Make<TankSkinUnlockItem>(), {"tankId", "formattedRewardLocalizationKey", "skinId", "skinNameLocalizationKey"}}},
      {"ChestItem", {Make<ChestItem>(), {"chestId", "nameLocalizationKey"}}},
      {"TankChestItem", {Make<TankChestItem>(), {"chestId", "nameLocalizationKey", "tankId"}}},
      {"WeaponCardItem", {Make<WeaponCardItem>(), {"weaponId", "nameLocalizationKey"}}},
      {"EquipmentCardItem", {Make<EquipmentCardItem>(), {"equipmentId", "nameLocalizationKey"}}},
      {"CommanderCardItem", {Make<CommanderCardItem>(), {"nameLocalizationKey"}}},
      {"BoosterItem", {Make<BoosterItem>(), {"boosterId"}}},
      {"ExperienceBookItem",
       {Make<ExperienceBookItem>(), {"nameLocalizationKey", "rewardFormatLocalizationKey", "bookType"}}},
      {"ColorSchemeItem", {Make<ColorSchemeItem>(), {"colorSchemeId", "nameLocalizationKey"}}},
      {"InfiniteChargesActivationItem", {Make<InfiniteChargesActivationItem>(), {"nameLocalizationKey"}}},
      {"LockAdsItem", {Make<LockAdsItem>(), {"nameLocalizationKey"}}},
  };
  return kinds;
}

ContentItemFields ReadFields(const nlohmann::json& entry, const std::string& where, const Kind& kind) {
  // Run for the error alone: the values are dropped here and read again below, where every field
  // is optional because the kinds share one field set.
  for (const char* field : kind.required) ReadText(entry, field, where);
  ContentItemFields fields;
  fields.nameLocalizationKey = ReadText(entry, "nameLocalizationKey", where, false);
  // Two JSON names feed one field. An entry with only formattedRewardLocalizationKey, as the tank
  // unlock kinds require, gets that text through the fallback argument; if both are present,
  // rewardFormatLocalizationKey is used.
  fields.rewardFormatLocalizationKey = ReadText(entry, "rewardFormatLocalizationKey", where, false,
                                                ReadText(entry, "formattedRewardLocalizationKey", where, false));
  fields.iconAssetLink = ReadText(entry, "icon", where, false);
  if (!fields.iconAssetLink.empty()) engine::ContentFilePath({}, fields.iconAssetLink, where + ": icon");
  fields.tankId = ReadText(entry, "tankId", where, false);
  fields.skinId = ReadText(entry, "skinId", where, false);
  fields.skinNameLocalizationKey = ReadText(entry, "skinNameLocalizationKey", where, false);
  fields.chestId = ReadText(entry, "chestId", where, false);
  fields.weaponId = ReadText(entry, "weaponId", where, false);
  fields.equipmentId = ReadText(entry, "equipmentId", where, false);
  fields.boosterId = ReadText(entry, "boosterId", where, false);
  fields.colorSchemeId = ReadText(entry, "colorSchemeId", where, false);
  const auto book = ReadText(entry, "bookType", where, false);
  if (!book.empty()) {
    const auto type = engine::EnumTryParse<settings::ExperienceBookType>(book);
    // None is a real enum value and would parse, so it is refused separately from unknown text.
    // Kinds without a bookType skip this block and keep the field's default.
    if (!type || *type == settings::ExperienceBookType::None) {
      throw engine::ContentError(where, "bookType '" + book + "' is none of Rare, Epic, Legendary");
    }
    fields.bookType = *type;
  }
  return fields;
}

}  // namespace

// Every entry goes into the cache, even one with a repeated id or no item, so cache and list
// positions match. For the ids a, b, a the index holds a at 0 and b at 1, while the cache still
// has three items.
ContentDatabase::ContentDatabase(std::vector<ItemById> itemsList) : items_list_(std::move(itemsList)) {
  for (std::size_t i = 0; i < items_list_.size(); ++i) {
    cached_items_.push_back(items_list_[i].Item);
    index_.emplace(items_list_[i].Id, i);  // the first entry of an id wins
  }
}

std::shared_ptr<ContentDatabase> ContentDatabase::FromJson(const nlohmann::json& json, const std::string& source,
                                                           MetaLinks* links) {
  std::vector<ItemById> items;
  // Currency items met so far, by id. It fills as the loop runs, which is why a piggy bank can
  // only refer backwards in the list.
  std::map<std::string, std::shared_ptr<CurrencyItem>> currencies;
  int index = 0;
  for (const auto& entry : ReadArray(json, "items", source)) {
    const std::string where = source + ": items[" + std::to_string(index++) + "]";
    ItemById item;
    item.Id = ReadText(entry, "id", where);
    if (item.Id.empty()) throw engine::ContentError(where, "id is empty");
    const auto kindName = ReadText(entry, "kind", where);
    if (kindName == "PiggyBankItem") {
      // Its currency item must be listed before it.
      const auto currencyId = ReadText(entry, "currencyItem", where);
      const auto found = currencies.find(currencyId);
      if (found == currencies.end()) {
        throw engine::ContentError(where, "currencyItem '" + currencyId + "' is no currency item listed before it");
      }
      // The piggy bank shares ownership of the very currency item that is in the list, not a copy
      // of it.
      item.Item = std::make_shared<PiggyBankItem>(found->second, links);
    } else {
      const auto kind = Kinds().find(kindName);
      if (kind == Kinds().end()) throw engine::ContentError(where, "kind '" + kindName + "' is no content item kind");
      item.Item = kind->second.make(ReadFields(entry, where, kind->second), links);
      // The cast yields null for other kinds, which keeps them from being used as a piggy bank's
      // currency. As in the index, the first entry of a repeated id stays.
      if (auto currency = std::dynamic_pointer_cast<CurrencyItem>(item.Item)) currencies.emplace(item.Id, currency);
    }
    items.push_back(std::move(item));
  }
  return std::make_shared<ContentDatabase>(std::move(items));
}

std::shared_ptr<ContentDatabase> ContentDatabase::FromContent(MetaLinks* links) {
  return FromJson(ReadMetaContent(kContentName), std::string("meta/") + kContentName, links);
}

// Repeated ids do not make the database invalid, but an empty list does. FromJson does not call
// this, so an empty "items" array still yields a database.
bool ContentDatabase::IsValid() const {
  if (items_list_.empty()) return false;
  for (const auto& entry : items_list_) {
    if (entry.Id.empty() || !entry.Item) return false;
  }
  return true;
}

std::shared_ptr<IContentItem> ContentDatabase::GetContentItem(const std::string& id) const {
  const auto found = index_.find(id);
  if (found == index_.end()) throw ContentException("Missing item with id " + id);
  // Entries made by FromJson have an item; this covers lists handed straight to the constructor.
  const auto& item = items_list_[found->second].Item;
  if (!item) throw ContentException("Content item not found (id: " + id + ").");
  return item;
}

// Compares addresses, not contents, so an equal but separately built item is not found. The scan
// is linear in the list's size.
std::string ContentDatabase::GetContentItemId(const IContentItem& item) const {
  for (const auto& entry : items_list_) {
    if (entry.Item.get() == &item) return entry.Id;
  }
  return {};
}

}  // namespace quillmoor::meta
