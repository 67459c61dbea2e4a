/*
 * Turns an item key into a loaded template in two steps: the container finds the link for the key,
 * and the link turns its GUID into an asset path and reads the template on demand. The path's
 * folder picks the loader. JSON conversion stores only keys and GUIDs, so loaded templates are not
 * part of the data. Reading accepts repeated keys; the duplicate check is a separate call that
 * looks at the whole list.
 */
#include "ui/manager/ui_item_templates_container.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/path_utils.h"
#include "framework/assets/resources.h"
#include "framework/logging/custom_debug.h"
#include "ui/manager/ui_item_type.h"

namespace quillmoor::ui {
namespace {

constexpr std::string_view kUiPrefix = "Assets/ui/";
constexpr std::string_view kTemplatesPrefix = "Assets/templates/";
constexpr std::string_view kResourcesPrefix = "Assets/Resources/";
constexpr std::string_view kJson = ".json";

// The prefix is cut off and the extension removed, so "Assets/ui/Main.json" asks for "Main".
// Comparisons are case-sensitive, and a path outside the three folders gives null.
std::shared_ptr<engine::GameObject> LoadByPath(std::string_view path) {
  if (path.starts_with(kUiPrefix) && path.ends_with(kJson)) {
    // Read uncached: the link alone decides how long the template stays loaded.
    return engine::LoadTemplateFile(
        engine::ResolveContentFile("ui", framework::PathUtils::RemoveFileExtension(path.substr(kUiPrefix.size()))));
  }
  if (path.starts_with(kTemplatesPrefix) && path.ends_with(kJson))
    return engine::LoadTemplate(framework::PathUtils::RemoveFileExtension(path.substr(kTemplatesPrefix.size())));
  // Unlike the two branches above, this one does not require ".json"; a resource that is not a
  // GameObject becomes null through the cast.
  if (path.starts_with(kResourcesPrefix))
    return std::dynamic_pointer_cast<engine::GameObject>(
        framework::Resources::Load(framework::PathUtils::RemoveFileExtension(path.substr(kResourcesPrefix.size()))));
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::GameObject> UiTemplateLink::Load() const {
  // A custom loader wins over the GUID, which is then not looked at, even when empty.
  if (loader_) return loader_();
  if (guid_.empty()) return nullptr;
  const std::string path = framework::GUIDMapper::GUIDToAssetPath(guid_);
  if (path.empty()) return nullptr;
  return LoadByPath(path);
}

std::shared_ptr<engine::GameObject> UiTemplateLink::GetAsset() {
  if (asset_) return asset_;
  try {
    // Only a non-null result counts as loaded, so after a failure the next call tries again.
    asset_ = Load();
  } catch (const std::exception& error) {
    // A broken file reads as a template that did not load; the caller reports it.
    engine::LogException(error, "UiTemplateLink");
    asset_.reset();
  }
  return asset_;
}

std::vector<std::string> UiItemTemplatesContainer::AllKeys() {
  const auto& keys = UiItemType::AllKeys();
  return {keys.begin(), keys.end()};
}

std::shared_ptr<UiTemplateLink> UiItemTemplatesContainer::TryGetAssetLink(std::string_view key) const {
  for (const auto& entry : itemTemplates)
    if (entry.key == key) return entry.resource;
  return nullptr;
}

bool UiItemTemplatesContainer::ContainsKey(std::string_view key) const {
  return std::any_of(itemTemplates.begin(), itemTemplates.end(), [key](const auto& entry) { return entry.key == key; });
}

// A key is added at its second occurrence, so the result follows the order of the repeats: a, b,
// b, a gives b, a. Third and later occurrences add nothing.
std::vector<std::string> UiItemTemplatesContainer::Duplicates() const {
  std::vector<std::string> duplicates;
  for (std::size_t i = 0; i < itemTemplates.size(); ++i) {
    const std::string& key = itemTemplates[i].key;
    const bool seenBefore = std::any_of(itemTemplates.begin(), itemTemplates.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&key](const auto& entry) { return entry.key == key; });
    if (seenBefore && std::find(duplicates.begin(), duplicates.end(), key) == duplicates.end())
      duplicates.push_back(key);
  }
  return duplicates;
}

bool UiItemTemplatesContainer::HasDuplicates() const { return !Duplicates().empty(); }

void UiItemTemplatesContainer::LogDuplicates() const {
  std::string message = "UI item duplicates: ";
  bool first = true;
  for (const auto& key : Duplicates()) {
    if (!first) message += ", ";
    message += "'" + key + "'";
    first = false;
  }
  framework::CustomDebug::Log(message);
}

void from_json(const nlohmann::json& json, UiItemTemplatesContainer& container) {
  // Old entries go first, so a missing or mistyped field, which makes nlohmann::json throw, leaves
  // just the entries read up to then.
  container.itemTemplates.clear();
  for (const auto& entry : json.at("itemTemplates")) {
    ItemTemplateInfo info;
    info.key = entry.at("key").get<std::string>();
    info.resource = std::make_shared<UiTemplateLink>(entry.at("resource").get<std::string>());
    container.itemTemplates.push_back(std::move(info));
  }
}

void to_json(nlohmann::json& json, const UiItemTemplatesContainer& container) {
  json = nlohmann::json::object();
  auto& list = json["itemTemplates"] = nlohmann::json::array();
  // A null link is written as an empty GUID and reads back as a link whose GetAsset returns null.
  // A custom loader is not written.
  for (const auto& entry : container.itemTemplates)
    list.push_back({{"key", entry.key}, {"resource", entry.resource ? entry.resource->AssetGUID() : std::string()}});
}

}  // namespace quillmoor::ui
