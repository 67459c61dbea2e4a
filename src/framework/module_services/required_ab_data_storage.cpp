/*
 * Keeps a list of class names and turns it back into type ids on request. Adding, removing and
 * loading all compare the exact qualified name, so the list stays free of duplicates and in
 * insertion order.
 */
#include "framework/module_services/required_ab_data_storage.h"

#include <algorithm>

namespace quillmoor::framework {

std::string RequiredAbDataStorage::QualifiedName(engine::TypeId type) {
  return type ? engine::GetTypeDisplayName(type, true) : std::string();
}

void RequiredAbDataStorage::AddTestData(engine::TypeId type) {
  const std::string name = QualifiedName(type);
  // A null type gives an empty name, which must not become an entry.
  if (name.empty()) return;
  if (std::find(requiredAbDataClasses.begin(), requiredAbDataClasses.end(), name) != requiredAbDataClasses.end())
    return;
  requiredAbDataClasses.push_back(name);
}

void RequiredAbDataStorage::RemoveTestData(engine::TypeId type) {
  const std::string name = QualifiedName(type);
  if (auto it = std::find(requiredAbDataClasses.begin(), requiredAbDataClasses.end(), name);
      it != requiredAbDataClasses.end())
    requiredAbDataClasses.erase(it);
}

std::vector<engine::TypeId> RequiredAbDataStorage::GetAllTestDataTypes() const {
  std::vector<engine::TypeId> types;
  types.reserve(requiredAbDataClasses.size());
  // Nothing is filtered out, so result i belongs to name i; callers must check for empty ids.
  for (const auto& name : requiredAbDataClasses) types.push_back(engine::FindType(name));
  return types;
}

void RequiredAbDataStorage::FromJson(const nlohmann::json& data) {
  // Cleared before the checks, so data of the wrong shape leaves an empty list, not the former
  // names.
  requiredAbDataClasses.clear();
  if (!data.is_object()) return;
  const auto list = data.find("requiredAbDataClasses");
  if (list == data.end() || !list->is_array()) return;
  for (const auto& entry : *list) {
    if (!entry.is_string()) continue;
    auto name = entry.get<std::string>();
    // For example, ["A", 5, "A", "B"] loads as A, B.
    if (std::find(requiredAbDataClasses.begin(), requiredAbDataClasses.end(), name) == requiredAbDataClasses.end())
      requiredAbDataClasses.push_back(std::move(name));
  }
}

nlohmann::json RequiredAbDataStorage::ToJson() const {
  return nlohmann::json{{"requiredAbDataClasses", requiredAbDataClasses}};
}

}  // namespace quillmoor::framework
