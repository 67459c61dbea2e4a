#pragma once
// The A/B test data object of remote availability, filled from the A/B manifest.

#include <nlohmann/json.hpp>

#include "engine/core/type_id.h"

namespace quillmoor::framework {

// The marker of every A/B test data object.
// TODO(analytics): belongs with the A/B test service; kept here until that module has it.
class IAbTestData {
 public:
  virtual ~IAbTestData() = default;
};

class RemoteAvailabilityAbTestData : public IAbTestData {
 public:
  // False: the remote availability service refuses to start the application.
  bool IsApplicationEnabled = true;
  // False: the attribution wrapper does not start attribution.
  bool IsAppsflyerInitializationEnabled = true;
};

// The manifest form: properties by name, in any letter case; a missing or non-boolean
// property keeps the value it had.
void to_json(nlohmann::json& json, const RemoteAvailabilityAbTestData& data);
void from_json(const nlohmann::json& json, RemoteAvailabilityAbTestData& data);

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::IAbTestData, "Quillmoor.Framework", "IAbTestData");
QM_REGISTER_TYPE(quillmoor::framework::RemoteAvailabilityAbTestData, "Quillmoor.Framework",
                 "RemoteAvailabilityAbTestData");
