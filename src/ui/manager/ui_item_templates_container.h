#pragma once
// The alias-to-template table of the item manager, authored in its template:
//   "itemTemplates": {"itemTemplates": [{"key": "Main_Screen", "resource": "<asset GUID>"}, …]}
// Keys are exact, case-sensitive texts, meant to be UiItemType aliases (any text is accepted).
//
// UiTemplateLink is the asset link of one item template: a GUID (content/guids.json) naming a
// UI layout (Assets/ui/<name>.json), a template (Assets/templates/<name>.json) or a template
// resource (Assets/Resources/…). The template is read on first GetAsset and kept until Dispose.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::ui {

class UiTemplateLink {
 public:
  using Loader = std::function<std::shared_ptr<engine::GameObject>()>;

  explicit UiTemplateLink(std::string guid) : guid_(std::move(guid)) {}
  // A link whose template comes from `loader` instead of the GUID's file.
  UiTemplateLink(std::string guid, Loader loader) : guid_(std::move(guid)), loader_(std::move(loader)) {}

  const std::string& AssetGUID() const noexcept { return guid_; }
  // The loaded template; null when the GUID is unknown or names nothing loadable (logged).
  std::shared_ptr<engine::GameObject> GetAsset();
  bool IsLoaded() const noexcept { return asset_ != nullptr; }
  void Dispose() { asset_.reset(); }

 private:
  std::shared_ptr<engine::GameObject> Load() const;

  std::string guid_;
  Loader loader_;
  std::shared_ptr<engine::GameObject> asset_;
};

struct ItemTemplateInfo {
  std::string key;
  std::shared_ptr<UiTemplateLink> resource;
};

class UiItemTemplatesContainer {
 public:
  std::vector<ItemTemplateInfo> itemTemplates;

  // Every UiItemType alias, for choosing a key.
  static std::vector<std::string> AllKeys();

  // The link of the first entry with that key.
  std::shared_ptr<UiTemplateLink> TryGetAssetLink(std::string_view key) const;
  bool ContainsKey(std::string_view key) const;
  bool HasDuplicates() const;
  // Each key that occurs more than once, once, in the order of its first appearance.
  std::vector<std::string> Duplicates() const;
  // "UI item duplicates: 'a', 'b'" to the debug log.
  void LogDuplicates() const;
};

void from_json(const nlohmann::json& json, UiItemTemplatesContainer& container);
void to_json(nlohmann::json& json, const UiItemTemplatesContainer& container);

}  // namespace quillmoor::ui
