/*
 * Makes the types of a vehicle controller template known to the component registry and says how
 * their fields are stored. One call registers the neighbouring areas first and then the
 * controller's own types. The Describe methods list the field names a template may set, and the
 * codec handles one entry of the inventories, a type paired with an inventory, when it is read,
 * written or cloned.
 */
#include "battle/vehicles/controller/register_controller_components.h"

#include "battle/terrain/explosion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/aiming/register_aiming_components.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_controller_fields.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/motion/register_vehicle_motion.h"
#include "battle/vehicles/parts/register_vehicle_parts.h"
#include "battle/vehicles/sound/vehicle_taptic.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
// An explicit specialization has to be declared before the first use that would instantiate it,
// hence its place above the Describe methods.
template <>
struct FieldCodec<vehicles::WeaponsInventoryByType> {
  using Entry = vehicles::WeaponsInventoryByType;
  using InventoryPtr = std::shared_ptr<vehicles::BaseWeaponsInventory>;

  // Either key may be missing, and that member then keeps the value it had. For example, an object
  // with only "type" sets the type and leaves the inventory untouched.
  static void Read(const nlohmann::json& json, Entry& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    if (json.contains("type")) FieldCodec<vehicles::InventoryType>::Read(json["type"], value.type, context);
    if (json.contains("inventory")) FieldCodec<InventoryPtr>::Read(json["inventory"], value.inventory, context);
  }
  static void Write(nlohmann::json& json, const Entry& value, WriteContext& context) {
    FieldCodec<vehicles::InventoryType>::Write(json["type"], value.type, context);
    FieldCodec<InventoryPtr>::Write(json["inventory"], value.inventory, context);
  }
  // Only the inventory is a pointer that may have to be redirected to the clone's own object; the
  // type carries over as it is.
  static void Remap(Entry& value, const CloneContext& context) {
    FieldCodec<InventoryPtr>::Remap(value.inventory, context);
  }
};
}  // namespace quillmoor::engine

namespace quillmoor::vehicles {

// The field list comes from a shared helper, so a new controller field belongs there and not here.
void TankController::Describe(engine::ComponentType<TankController>& type) { DescribeVehicleControllerFields(type); }

void VehicleDamageReceiver::Describe(engine::ComponentType<VehicleDamageReceiver>& type) {
  type.Field("applicableHealBoosterIds", &VehicleDamageReceiver::applicableHealBoosterIds)
      .Field("applicableProtectBoosterIds", &VehicleDamageReceiver::applicableProtectBoosterIds)
      .Field("applicableDamageBoosterIds", &VehicleDamageReceiver::applicableDamageBoosterIds);
}

void WeaponsInventoriesContainer::Describe(engine::ComponentType<WeaponsInventoriesContainer>& type) {
  // The template key has no trailing underscore although the member has one; templates depend on
  // the key alone.
  type.Field("inventories", &WeaponsInventoriesContainer::inventories_);
}

void RegisterControllerComponents() {
  terrain::RegisterTerrainMotionComponents();
  terrain::RegisterExplosionComponents();
  RegisterVehicleMotionComponents();
  RegisterAimingComponents();
  RegisterSoundComponents();
  RegisterVehicleAffectsComponents();
  RegisterBoosterComponents();
  RegisterVehiclePartsComponents();
  RegisterEffectsComponents();
  using engine::ComponentRegistry;
  // The strings are template keys, like the field names above, and have to stay in step with the
  // content.
  ComponentRegistry::RegisterOnce<VehicleDamageReceiver>("VehicleDamageReceiver");
  ComponentRegistry::RegisterOnce<StaticInventory>("StaticInventory");
  ComponentRegistry::RegisterOnce<CooldownInventory>("CooldownInventory");
  ComponentRegistry::RegisterOnce<WeaponsInventoriesContainer>("WeaponsInventoriesContainer");
  ComponentRegistry::RegisterOnce<TankController>("TankController");
}

}  // namespace quillmoor::vehicles
