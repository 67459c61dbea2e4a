/*
 * Builds the settings object from JSON in two steps: the main file names a GUID per registry, and
 * each named file then fills its registry. Finished objects go into one process-wide cache, so
 * later requests share them. Missing or faulty files surface as StorageException with the asset or
 * field in the text, which the template field codec passes on to its reading context.
 */
#include "foundation/assets/assets_storage.h"

#include <exception>
#include <map>

#include "foundation/assets/asset_link.h"
#include "framework/assets/resources.h"

namespace quillmoor::foundation {
namespace {

// Keys are GUIDs, or "resource:AssetsStorage" for the default, so the two kinds do not collide.
// The map holds shared ownership and keeps storages alive until it is cleared.
std::map<std::string, std::shared_ptr<AssetsStorage>>& Cache() {
  static std::map<std::string, std::shared_ptr<AssetsStorage>> cache;
  return cache;
}

nlohmann::json ReadJson(const std::shared_ptr<framework::TextAsset>& text, const std::string& what) {
  if (!text) throw StorageException("The settings asset " + what + " is not a text file.");
  try {
    return text->ParseJson();
  } catch (const std::exception& error) {
    throw StorageException("The settings asset " + what + " cannot be read: " + error.what());
  }
}

// Works for link and scene registries alike, as it needs just a references list and FromJson.
template <class Registry>
void ReadRegistry(const nlohmann::json& data, const char* field, Registry& registry) {
  // Cleared before the field is looked at, so an absent, empty or non-string GUID leaves an empty
  // registry instead of old entries.
  registry.references.clear();
  const std::string guid = data.contains(field) && data[field].is_string() ? data[field].get<std::string>() : "";
  if (guid.empty()) return;
  AssetLink link(guid);
  std::shared_ptr<framework::TextAsset> text;
  try {
    text = link.GetAsset<framework::TextAsset>();
  } catch (const AssetLinkException& error) {
    throw StorageException(std::string("The registry '") + field + "' cannot be loaded: " + error.what());
  }
  const auto json = ReadJson(text, "'" + link.Name() + "'");
  try {
    registry.FromJson(json);
  } catch (const StorageException&) {
    // Passed on as it is, for example for an unknown key; other errors, such as an entry without
    // "key", are wrapped below to name the field.
    throw;
  } catch (const std::exception& error) {
    throw StorageException(std::string("The registry '") + field + "' is faulty: " + error.what());
  }
}

}  // namespace

// The first registry that fails ends the reading, leaving those after it untouched.
void AssetsStorage::FromJson(const nlohmann::json& data) {
  ReadRegistry(data, "levelScenesStorage", levelScenesStorage_);
  ReadRegistry(data, "commonTemplatesStorage", commonTemplatesStorage_);
  ReadRegistry(data, "particleSystemsStorage", particleSystemsStorage_);
  ReadRegistry(data, "vehicleTypeIconStorage", vehicleTypeIconStorage_);
  ReadRegistry(data, "tankTypeIconStorage", tankTypeIconStorage_);
  ReadRegistry(data, "affectTypeIconStorage", affectTypeIconStorage_);
}

std::shared_ptr<AssetsStorage> AssetsStorage::LoadFromGuid(const std::string& guid) {
  auto found = Cache().find(guid);
  if (found != Cache().end()) return found->second;
  AssetLink link(guid);
  std::shared_ptr<framework::TextAsset> text;
  try {
    text = link.GetAsset<framework::TextAsset>();
  } catch (const AssetLinkException& error) {
    throw StorageException(std::string("The assets storage cannot be loaded: ") + error.what());
  }
  auto storage = std::make_shared<AssetsStorage>();
  storage->guid_ = guid;
  storage->FromJson(ReadJson(text, "'" + link.Name() + "'"));
  // Stored only once every registry has been read, so a failed attempt is not remembered and the
  // next call reads the files again.
  Cache()[guid] = storage;
  return storage;
}

std::shared_ptr<AssetsStorage> AssetsStorage::LoadDefault() {
  const std::string key = "resource:" + std::string(RESOURCE_NAME);
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  auto text = std::dynamic_pointer_cast<framework::TextAsset>(framework::Resources::Load(RESOURCE_NAME));
  if (!text) throw StorageException("The assets storage resource '" + std::string(RESOURCE_NAME) + "' is missing.");
  auto storage = std::make_shared<AssetsStorage>();
  storage->FromJson(ReadJson(text, "'" + std::string(RESOURCE_NAME) + "'"));
  Cache()[key] = storage;
  return storage;
}

// Storages already handed out stay valid through their shared pointers; later loads build new
// objects.
void AssetsStorage::ClearCache() { Cache().clear(); }

}  // namespace quillmoor::foundation

namespace quillmoor::engine {

void FieldCodec<std::shared_ptr<foundation::AssetsStorage>>::Read(const nlohmann::json& json,
                                                                  std::shared_ptr<foundation::AssetsStorage>& value,
                                                                  ReadContext& context) {
  if (json.is_null()) {
    value = nullptr;
    return;
  }
  if (!json.is_string()) context.Fail("expected the GUID of an assets storage");
  try {
    // Fields naming the same GUID receive the same object, through the cache.
    value = foundation::AssetsStorage::LoadFromGuid(json.get<std::string>());
  } catch (const std::exception& error) {
    context.Fail(error.what());
  }
}

}  // namespace quillmoor::engine
