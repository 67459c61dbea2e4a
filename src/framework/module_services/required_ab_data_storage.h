#pragma once
// The register of A/B data classes the A/B test service must know at its set-up: it makes one
// default object of each. A settings asset (content/resources/RequiredAbDataStorage.json,
// {"requiredAbDataClasses": [qualified class names]}), names kept without duplicates.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/type_id.h"
#include "framework/singletons/scriptable_singleton.h"

namespace quillmoor::framework {

class RequiredAbDataStorage : public ScriptableSingleton<RequiredAbDataStorage> {
 public:
  // Appends the class's qualified name unless it is there.
  void AddTestData(engine::TypeId type);
  // Removes the class's name when it is there.
  void RemoveTestData(engine::TypeId type);
  // In list order, the class of each name; an empty entry for a name no known class has.
  std::vector<engine::TypeId> GetAllTestDataTypes() const;

  const std::vector<std::string>& RequiredAbDataClasses() const noexcept { return requiredAbDataClasses; }

  // Reads "requiredAbDataClasses"; entries that are not texts and repeated names are dropped.
  void FromJson(const nlohmann::json& data) override;
  nlohmann::json ToJson() const;

  // The name a class is kept under.
  static std::string QualifiedName(engine::TypeId type);

 private:
  std::vector<std::string> requiredAbDataClasses;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::RequiredAbDataStorage, "Quillmoor.Framework", "RequiredAbDataStorage");
