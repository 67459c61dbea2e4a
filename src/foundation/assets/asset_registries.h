#pragma once
// Registries: settings assets mapping a key to an asset link, a scene path or a config. Lookups
// scan the list in order; the first matching entry wins; nothing checks duplicates.
// Authored contents: content/resources/<RegistryName>.json, {"references": [{"key": …, "link": GUID}]}
// (keys are enum member names or strings).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/type_enum.h"
#include "foundation/assets/asset_link.h"

namespace quillmoor::foundation {

class StorageException : public std::runtime_error {
 public:
  StorageException() : std::runtime_error("") {}
  explicit StorageException(const std::string& message) : std::runtime_error(message) {}
};
class AssetReferenceNotFoundException : public StorageException {
 public:
  explicit AssetReferenceNotFoundException(const std::string& key)
      : StorageException("Asset reference for key \"" + key + "\" not found.") {}
};
class SceneLinkNotFoundException : public StorageException {
 public:
  explicit SceneLinkNotFoundException(const std::string& key)
      : StorageException("Scene reference for key \"" + key + "\" not found.") {}
};
class ConfigNotFoundException : public StorageException {
 public:
  ConfigNotFoundException(const std::string& configKey, const std::string& storageName)
      : StorageException("Config '" + configKey + "' from storage '" + storageName + "' not found!") {}
};

template <class TKey>
std::string KeyText(const TKey& key) {
  if constexpr (std::is_enum_v<TKey>) {
    return engine::EnumToString(key);
  } else {
    return std::string(key);
  }
}

// An authored key: an enumeration's member name or number, or the key itself.
template <class TKey>
TKey ParseStorageKey(const nlohmann::json& key) {
  if constexpr (std::is_enum_v<TKey>) {
    if (key.is_number()) return static_cast<TKey>(key.get<int>());
    if (auto parsed = engine::EnumTryParse<TKey>(key.get<std::string>())) return *parsed;
    throw StorageException("Unknown key \"" + key.get<std::string>() + "\".");
  } else {
    return key.get<TKey>();
  }
}

// The scene name of a scene GUID (empty when the GUID is empty or names no scene file).
std::string SceneNameOfGuid(const std::string& guid);

// Entries of key → link (a shared link object; disposing it only forgets its cached asset).
template <class TType>
class ReferencesStorage {
 public:
  struct Entry {
    TType key{};
    std::shared_ptr<AssetLink> link;
  };

  std::vector<Entry> references;

  std::vector<TType> Keys() const {
    std::vector<TType> keys;
    for (const auto& e : references) keys.push_back(e.key);
    return keys;
  }
  std::vector<std::shared_ptr<AssetLink>> Values() const {
    std::vector<std::shared_ptr<AssetLink>> values;
    for (const auto& e : references) values.push_back(e.link);
    return values;
  }
  int Count() const { return static_cast<int>(references.size()); }
  const Entry* FindAssetReferenceWrapper(const TType& type) const {
    for (const auto& e : references) {
      if (e.key == type) return &e;
    }
    return nullptr;
  }
  bool TryGetAssetLink(const TType& type, std::shared_ptr<AssetLink>& link) const {
    link = nullptr;
    const Entry* entry = FindAssetReferenceWrapper(type);
    if (!entry) return false;
    link = entry->link;
    return link != nullptr;
  }
  std::shared_ptr<AssetLink> TakeAssetLink(const TType& type) const {
    std::shared_ptr<AssetLink> link;
    if (!TryGetAssetLink(type, link)) throw AssetReferenceNotFoundException(KeyText(type));
    return link;
  }
  std::vector<std::shared_ptr<AssetLink>> TakeAssetLinks(const std::vector<TType>& types) const {
    std::vector<std::shared_ptr<AssetLink>> links;
    for (const auto& t : types) links.push_back(TakeAssetLink(t));
    return links;
  }

  // {"references": [{"key": name, "link": guid}]}; an empty or missing link counts as missing.
  void FromJson(const nlohmann::json& data) {
    references.clear();
    for (const auto& item : data.value("references", nlohmann::json::array())) {
      Entry entry;
      entry.key = ParseStorageKey<TType>(item.at("key"));
      std::string guid = item.value("link", std::string());
      if (!guid.empty()) entry.link = std::make_shared<AssetLink>(guid);
      references.push_back(std::move(entry));
    }
  }
};

// Entries of key → scene path (the scene reference yields its path for loading).
template <class TType>
class ScenesStorage {
 public:
  struct Entry {
    TType key{};
    std::string sceneLink;
  };
  std::vector<Entry> references;

  const Entry* FindSceneLinkWrapper(const TType& type) const {
    for (const auto& e : references) {
      if (e.key == type) return &e;
    }
    return nullptr;
  }
  bool TryGetSceneLink(const TType& type, std::string& reference) const {
    reference.clear();
    const Entry* entry = FindSceneLinkWrapper(type);
    if (!entry) return false;
    reference = entry->sceneLink;
    return !reference.empty();
  }
  std::string GetSceneLink(const TType& type) const {
    std::string reference;
    if (!TryGetSceneLink(type, reference)) throw SceneLinkNotFoundException(KeyText(type));
    return reference;
  }

  // {"references": [{"key": name, "sceneLink": scene GUID}]}; the GUID becomes the scene's name
  // below the scenes folder ("Assets/scenes/battle.json" -> "battle"), the form in which scenes
  // load. An empty or unknown link counts as missing.
  void FromJson(const nlohmann::json& data) {
    references.clear();
    for (const auto& item : data.value("references", nlohmann::json::array())) {
      Entry entry;
      entry.key = ParseStorageKey<TType>(item.at("key"));
      entry.sceneLink = SceneNameOfGuid(item.value("sceneLink", std::string()));
      references.push_back(std::move(entry));
    }
  }
};

// Configs with a Key(); GetConfig gives null for a missing key.
template <class TKey, class TConfig>
class ConfigsListStorage {
 public:
  virtual ~ConfigsListStorage() = default;
  virtual const std::vector<std::shared_ptr<TConfig>>& Items() const = 0;
  const std::vector<std::shared_ptr<TConfig>>& Configs() const { return Items(); }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    for (const auto& c : Items()) keys.push_back(c->Key());
    return keys;
  }
  std::shared_ptr<TConfig> GetConfig(const TKey& key) const {
    for (const auto& c : Items()) {
      if (c && c->Key() == key) return c;
    }
    return nullptr;
  }
  std::vector<std::shared_ptr<TConfig>> GetConfigs(const std::vector<TKey>& keys) const {
    std::vector<std::shared_ptr<TConfig>> configs;
    for (const auto& k : keys) configs.push_back(GetConfig(k));
    return configs;
  }
};

template <class TId, class TItem>
class ItemsStorage {
 public:
  virtual ~ItemsStorage() = default;
  virtual const std::vector<std::shared_ptr<TItem>>& ItemsList() const = 0;
  const std::vector<std::shared_ptr<TItem>>& Items() const { return ItemsList(); }
  std::shared_ptr<TItem> GetItemById(const TId& id) const {
    std::vector<std::shared_ptr<TItem>> found;
    for (const auto& item : ItemsList()) {
      if (item && item->Id() == id) found.push_back(item);
    }
    if (found.empty()) throw StorageException("Found items list is empty");
    if (found.size() > 1) throw StorageException("Found items list contains more than one items.");
    return found.front();
  }
};

}  // namespace quillmoor::foundation
