#pragma once
// The failures of the vehicles. Each derives directly from the plain exception base.

#include <stdexcept>
#include <string>

namespace quillmoor::vehicles {

#define QM_VEHICLE_EXCEPTION(name)                                             \
  class name : public std::runtime_error {                                     \
   public:                                                                     \
    name() : std::runtime_error(#name) {}                                      \
    explicit name(const std::string& message) : std::runtime_error(message) {} \
  };

QM_VEHICLE_EXCEPTION(VehicleException)
QM_VEHICLE_EXCEPTION(VehicleDataException)
QM_VEHICLE_EXCEPTION(VehicleFlowException)
QM_VEHICLE_EXCEPTION(VehicleInventoryException)
QM_VEHICLE_EXCEPTION(WeaponCooldownException)
// A vehicle entity or actor that cannot be set up.
QM_VEHICLE_EXCEPTION(VehicleActorTypeException)

#undef QM_VEHICLE_EXCEPTION

}  // namespace quillmoor::vehicles
