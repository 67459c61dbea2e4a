#pragma once
// The asset service's settings asset: the six registries other services read through the
// loader's Storage. Authored as content/resources/AssetsStorage.json, one field per registry
// naming the GUID of the registry's own file ({"levelScenesStorage": GUID, …}); a field left
// empty gives an empty registry. A template field of this type names the asset's GUID.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/scene/component_registry.h"
#include "foundation/assets/concrete_registries.h"

namespace quillmoor::foundation {

class AssetsStorage : public engine::Object {
 public:
  static constexpr std::string_view RESOURCE_NAME = "AssetsStorage";

  AssetsStorage() : engine::Object("AssetsStorage") {}

  // The asset of `guid`, read once per GUID and shared. Throws StorageException when the asset or
  // one of its registries cannot be read.
  static std::shared_ptr<AssetsStorage> LoadFromGuid(const std::string& guid);
  // The asset content/resources/AssetsStorage.json (through its GUID, like any other use).
  static std::shared_ptr<AssetsStorage> LoadDefault();
  // Tests: forgets the shared assets.
  static void ClearCache();

  // Fills the registries from the storage's JSON, reading each registry file by GUID.
  void FromJson(const nlohmann::json& data);

  const std::string& GetGuid() const noexcept { return guid_; }
  const foundation::LevelScenesStorage& LevelScenesStorage() const noexcept { return levelScenesStorage_; }
  const foundation::CommonTemplatesStorage& CommonTemplatesStorage() const noexcept { return commonTemplatesStorage_; }
  const ReferencesStorageString& ParticleSystemsStorage() const noexcept { return particleSystemsStorage_; }
  const foundation::VehicleTypeIconStorage& VehicleTypeIconStorage() const noexcept { return vehicleTypeIconStorage_; }
  const foundation::TankTypeIconStorage& TankTypeIconStorage() const noexcept { return tankTypeIconStorage_; }
  const foundation::AffectTypeIconStorage& AffectTypeIconStorage() const noexcept { return affectTypeIconStorage_; }

 private:
  std::string guid_;
  foundation::LevelScenesStorage levelScenesStorage_;
  foundation::CommonTemplatesStorage commonTemplatesStorage_;
  ReferencesStorageString particleSystemsStorage_;
  foundation::VehicleTypeIconStorage vehicleTypeIconStorage_;
  foundation::TankTypeIconStorage tankTypeIconStorage_;
  foundation::AffectTypeIconStorage affectTypeIconStorage_;
};

}  // namespace quillmoor::foundation

namespace quillmoor::engine {

// A template field holding the storage names the asset's GUID (a string; null for none).
template <>
struct FieldCodec<std::shared_ptr<foundation::AssetsStorage>> {
  static void Read(const nlohmann::json& json, std::shared_ptr<foundation::AssetsStorage>& value, ReadContext& context);
  static void Write(nlohmann::json& json, const std::shared_ptr<foundation::AssetsStorage>& value, WriteContext&) {
    json = value ? nlohmann::json(value->GetGuid()) : nlohmann::json(nullptr);
  }
  static void Remap(std::shared_ptr<foundation::AssetsStorage>&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

QM_REGISTER_TYPE(quillmoor::foundation::AssetsStorage, "Quillmoor.Foundation", "AssetsStorage");
