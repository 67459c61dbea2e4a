#pragma once
// File fields of the vehicle controller's wired parts, for every vehicle kind's Describe, and the
// file form of the death config. Main thread only (registration at start-up).
//
// Controller fields: "skinRoot", "aimTrajectoriesContainer", "weaponsInventoriesContainer",
// "explosionTemplate", "anchorType", "motionController", "damageReceiver", "pushController",
// "pushReceiver", "fuelController", "soundPlayer", "tapticPlayer", "affectController",
// "boosterComponentsImplementor", "pointerController", "damageAnnouncersManager", "impactsHelper",
// "boosterEffectsController"
// (references into the controller template, "anchorType" a number).
//
// The death config's file form lives with the skin that carries it
// (battle/vehicles/skin/vehicle_death_config_fields.h).

#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "battle/level/damage_announcers.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/effects/booster_effects_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/vehicles/skin/vehicle_death_config_fields.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace quillmoor::vehicles {

template <class T>
requires std::is_base_of_v<VehicleController, T>
void DescribeVehicleControllerFields(engine::ComponentType<T>& type) {
  type.Field("skinRoot", &VehicleController::skinRoot)
      .Field("aimTrajectoriesContainer", &VehicleController::aimTrajectoriesContainer)
      .Field("weaponsInventoriesContainer", &VehicleController::weaponsInventoriesContainer)
      .Field("explosionTemplate", &VehicleController::explosionTemplate)
      .Field("anchorType", &VehicleController::anchorType)
      .Field("motionController", &VehicleController::motionController)
      .Field("damageReceiver", &VehicleController::damageReceiver)
      .Field("pushController", &VehicleController::pushController)
      .Field("pushReceiver", &VehicleController::pushReceiver)
      .Field("fuelController", &VehicleController::fuelController)
      .Field("soundPlayer", &VehicleController::soundPlayer)
      .Field("tapticPlayer", &VehicleController::tapticPlayer)
      .Field("affectController", &VehicleController::affectController)
      .Field("boosterComponentsImplementor", &VehicleController::boosterComponentsImplementor)
      .Field("pointerController", &VehicleController::pointerController)
      .Field("damageAnnouncersManager", &VehicleController::damageAnnouncersManager)
      .Field("impactsHelper", &VehicleController::impactsHelper)
      .Field("boosterEffectsController", &VehicleController::boosterEffectsController);
}

}  // namespace quillmoor::vehicles
