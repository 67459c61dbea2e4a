/*
 * Turns the chest content into a list of records and answers lookups by chest id. A read failure
 * in the default constructor is kept as text and surfaces only when the startup queue initializes
 * the service, so construction itself succeeds with an empty storage. After that the list is only
 * read.
 */
#include "meta/chests/chest_service.h"

#include <stdexcept>

#include "meta/content_json.h"

namespace quillmoor::meta {

ChestStorage ChestStorage::FromJson(const nlohmann::json& json, const std::string& source) {
  ChestStorage storage;
  int index = 0;
  for (const auto& entry : ReadArray(json, "chestsData", source)) {
    const std::string where = source + ": chestsData[" + std::to_string(index++) + "]";
    ChestData data;
    data.id = ReadText(entry, "id", where);
    if (data.id.empty()) throw engine::ContentError(where, "id is empty");
    data.chestUIOpenAnimationAsset = ReadText(entry, "openAnimation", where, false);
    data.chestUiIconAsset = ReadText(entry, "icon", where, false);
    // An empty path is allowed and skipped; for the others the returned path is dropped, as the
    // call serves only to check the text.
    for (const auto* path : {&data.chestUIOpenAnimationAsset, &data.chestUiIconAsset}) {
      if (!path->empty()) engine::ContentFilePath({}, *path, where);
    }
    storage.chestsData.push_back(std::move(data));
  }
  return storage;
}

std::vector<std::string> ChestStorage::AllChestsIds() const {
  std::vector<std::string> ids;
  for (const auto& data : chestsData) ids.push_back(data.id);
  return ids;
}

ChestService::ChestService() : engine::Object("ChestService") {
  try {
    storage_ = ChestStorage::FromJson(ReadMetaContent(ChestStorage::kContentName),
                                      std::string("meta/") + ChestStorage::kContentName);
  } catch (const std::exception& error) {
    content_error_ = error.what();
  }
}

ChestService::ChestService(ChestStorage storage) : engine::Object("ChestService"), storage_(std::move(storage)) {}

void ChestService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  // Thrown, not passed to the error callback; otherwise completion is reported before this call
  // returns.
  if (!content_error_.empty()) throw std::runtime_error(content_error_);
  onComplete();
}

// The first entry wins if an id repeats. The reference points into the service's own storage, so
// it must not outlive the service.
const ChestData& ChestService::GetData(const std::string& chestId) const {
  for (const auto& data : storage_.chestsData) {
    if (data.id == chestId) return data;
  }
  throw std::runtime_error("Chest data not found (id: " + chestId + ")");
}

}  // namespace quillmoor::meta
