#pragma once
// Turns a vehicle config id and skin id into the battle's data record of one vehicle.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/format.h"

namespace quillmoor::engine {
class GameObject;
}
namespace quillmoor::vehicles {
class IVehicleConfig;
class VehicleData;
struct VehicleCommonData;
enum class VehicleDirection : std::int32_t;
}  // namespace quillmoor::vehicles

namespace quillmoor::vehicles {

class VehicleConfigurationException : public std::runtime_error {
 public:
  explicit VehicleConfigurationException(const std::string& message) : std::runtime_error(message) {}
};

// The garage's vehicles by config id and their skins by skin id.
class IVehiclesService {
 public:
  virtual ~IVehiclesService() = default;
  virtual std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) = 0;
  virtual std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string& skinId) = 0;
};

// The data side of a vehicle loader, whatever the kind of data.
class IVehicleDataLoader {
 public:
  virtual ~IVehicleDataLoader() = default;
  virtual void LoadAssets() = 0;
  // A new data record from the loaded assets and the vehicle's config.
  virtual std::shared_ptr<vehicles::VehicleData> FetchData() const = 0;
};

// T: a vehicle data record with public Id, SkinId, StartPosition, Direction, CommonData,
// SkinTemplate and a SetConfig(config).
template <class T>
class VehicleDataLoader : public IVehicleDataLoader {
 public:
  VehicleDataLoader(std::string id, std::string skinId, std::shared_ptr<const vehicles::VehicleCommonData> commonData,
                    IVehiclesService* vehiclesService)
      : id_(std::move(id)),
        skin_id_(std::move(skinId)),
        common_data_(std::move(commonData)),
        vehicles_service_(vehiclesService) {}
  virtual ~VehicleDataLoader() = default;

  float StartPosition = 0.0f;
  vehicles::VehicleDirection Direction{1};  // Right

  const std::string& Id() const noexcept { return id_; }
  const std::string& SkinId() const noexcept { return skin_id_; }

  void LoadAssets() override {
    if (!common_data_ || vehicles_service_ == nullptr) {
      throw VehicleConfigurationException(engine::Format("Important not set to {0}", TypeName()));
    }
    skin_template_ = vehicles_service_->GetSkinTemplate(skin_id_);
  }

  std::shared_ptr<T> GetData() const {
    auto data = std::make_shared<T>();
    data->Id = id_;
    data->SkinId = skin_id_;
    data->StartPosition = StartPosition;
    data->Direction = Direction;
    data->CommonData = common_data_;
    if (vehicles_service_ != nullptr) data->SetConfig(vehicles_service_->GetConfig(id_));
    data->SkinTemplate = skin_template_;
    return data;
  }
  std::shared_ptr<vehicles::VehicleData> FetchData() const override { return GetData(); }

 protected:
  virtual std::string TypeName() const { return "VehicleDataLoader"; }

 private:
  std::string id_;
  std::string skin_id_;
  std::shared_ptr<const vehicles::VehicleCommonData> common_data_;
  IVehiclesService* vehicles_service_;
  std::shared_ptr<engine::GameObject> skin_template_;
};

}  // namespace quillmoor::vehicles
