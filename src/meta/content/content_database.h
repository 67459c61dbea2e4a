#pragma once
// The content database: every content item under its string id, in list order
// (content/meta/content_database.json). Remote settings, pools, store records, quests and the
// progression track refer to items only by these ids. Lookups go through a first-occurrence
// index built once. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/meta/content_items.h"

namespace quillmoor::meta {

struct MetaLinks;

struct ItemById {
  std::string Id;
  std::shared_ptr<IContentItem> Item;
};

class IContentDatabase {
 public:
  virtual ~IContentDatabase() = default;
  virtual const std::vector<std::shared_ptr<IContentItem>>& AllItems() const = 0;
  // Throws ContentException "Missing item with id <id>", "Content item not found (id: <id>)." for
  // an entry without item, "Content item type is invalid." for an item of another kind.
  virtual std::shared_ptr<IContentItem> GetContentItem(const std::string& id) const = 0;
  // The id of the first entry holding that very item; empty when none does.
  virtual std::string GetContentItemId(const IContentItem& item) const = 0;

  template <class TItem>
  std::shared_ptr<TItem> GetContentItem(const std::string& id) const {
    auto item = std::dynamic_pointer_cast<TItem>(GetContentItem(id));
    if (!item) throw ContentException("Content item type is invalid.");
    return item;
  }
};

class ContentDatabase final : public IContentDatabase {
 public:
  static constexpr const char* kContentName = "content_database";

  explicit ContentDatabase(std::vector<ItemById> itemsList);
  // {"items": [{"id", "kind" (a content item class name), the kind's fields}]}. Throws
  // engine::ContentError naming the source, the entry and the field.
  static std::shared_ptr<ContentDatabase> FromJson(const nlohmann::json& json, const std::string& source,
                                                   MetaLinks* links = nullptr);
  // content/meta/content_database.json.
  static std::shared_ptr<ContentDatabase> FromContent(MetaLinks* links = nullptr);

  const std::vector<ItemById>& ItemsList() const noexcept { return items_list_; }
  // At least one entry, and every entry with an id and an item.
  bool IsValid() const;

  const std::vector<std::shared_ptr<IContentItem>>& AllItems() const override { return cached_items_; }
  std::shared_ptr<IContentItem> GetContentItem(const std::string& id) const override;
  std::string GetContentItemId(const IContentItem& item) const override;
  using IContentDatabase::GetContentItem;

 private:
  std::vector<ItemById> items_list_;
  std::vector<std::shared_ptr<IContentItem>> cached_items_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace quillmoor::meta
