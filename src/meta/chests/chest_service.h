#pragma once
// Each chest id's presentation: the opening animation the chest popup plays and the icon the
// chest item shows (the chest storage, content/meta/chest_storage.json). A chest's contents are
// drawn from the reward pool of the same id. Main thread only.

#include <string>

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::meta {

class ChestData {
 public:
  std::string id;
  // Content paths: the opening animation template and the icon picture.
  std::string chestUIOpenAnimationAsset;
  std::string chestUiIconAsset;
  const std::string& ChestUIOpenAnimationTemplate() const noexcept { return chestUIOpenAnimationAsset; }
  const std::string& ChestUiIconTemplate() const noexcept { return chestUiIconAsset; }
};

class ChestStorage {
 public:
  static constexpr const char* kContentName = "chest_storage";
  // {"chestsData": [{"id", "openAnimation", "icon"}]}; throws engine::ContentError naming the field.
  static ChestStorage FromJson(const nlohmann::json& json, const std::string& source);
  std::vector<ChestData> chestsData;
  std::vector<std::string> AllChestsIds() const;
};

class ChestService final : public engine::Object, public IChestService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(3001, IChestService);

  // Reads the storage; a faulty file fails the start, naming it.
  ChestService();
  explicit ChestService(ChestStorage storage);

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  const ChestData& GetData(const std::string& chestId) const override;
  std::vector<std::string> AllChestIds() const { return storage_.AllChestsIds(); }

 private:
  ChestStorage storage_;
  std::string content_error_;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::ChestService, "Quillmoor.Meta", "ChestService");
