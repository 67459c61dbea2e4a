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
// Death config: {"hasGrave", "graveTemplate" (ref), "graveExplosionTemplate" (ref),
// "deadTankExplosionDelay", "fatalityAnimationStartDelayAfterExplosion",
// "fatalityCameraZoomDelayAfterExplosion", "beforeCompleteDelay", "graveExplosionOffset" ([x, y])};
// a missing key keeps its default, an unknown key is an error. The explosion offset is set at run
// time and never read from a file.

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

namespace quillmoor::engine {

template <>
struct FieldCodec<vehicles::VehicleDeathConfig> {
  using Config = vehicles::VehicleDeathConfig;
  using TemplatePtr = std::shared_ptr<GameObject>;

  static void Read(const nlohmann::json& json, Config& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    const std::string location = context.GetLocation();
    for (const auto& [key, entry] : json.items()) {
      context.SetLocation(location + "." + key);
      if (key == "hasGrave") {
        FieldCodec<bool>::Read(entry, value.hasGrave, context);
      } else if (key == "graveTemplate") {
        FieldCodec<TemplatePtr>::Read(entry, value.graveTemplate, context);
      } else if (key == "graveExplosionTemplate") {
        FieldCodec<TemplatePtr>::Read(entry, value.graveExplosionTemplate, context);
      } else if (key == "deadTankExplosionDelay") {
        FieldCodec<float>::Read(entry, value.deadTankExplosionDelay, context);
      } else if (key == "fatalityAnimationStartDelayAfterExplosion") {
        FieldCodec<float>::Read(entry, value.fatalityAnimationStartDelayAfterExplosion, context);
      } else if (key == "fatalityCameraZoomDelayAfterExplosion") {
        FieldCodec<float>::Read(entry, value.fatalityCameraZoomDelayAfterExplosion, context);
      } else if (key == "beforeCompleteDelay") {
        FieldCodec<float>::Read(entry, value.beforeCompleteDelay, context);
      } else if (key == "graveExplosionOffset") {
        FieldCodec<Vector2>::Read(entry, value.graveExplosionOffset, context);
      } else {
        context.Fail("unknown death config field");
      }
    }
    context.SetLocation(location);
  }

  static void Write(nlohmann::json& json, const Config& value, WriteContext& context) {
    json = nlohmann::json::object();
    json["hasGrave"] = value.hasGrave;
    FieldCodec<TemplatePtr>::Write(json["graveTemplate"], value.graveTemplate, context);
    FieldCodec<TemplatePtr>::Write(json["graveExplosionTemplate"], value.graveExplosionTemplate, context);
    json["deadTankExplosionDelay"] = value.deadTankExplosionDelay;
    json["fatalityAnimationStartDelayAfterExplosion"] = value.fatalityAnimationStartDelayAfterExplosion;
    json["fatalityCameraZoomDelayAfterExplosion"] = value.fatalityCameraZoomDelayAfterExplosion;
    json["beforeCompleteDelay"] = value.beforeCompleteDelay;
    FieldCodec<Vector2>::Write(json["graveExplosionOffset"], value.graveExplosionOffset, context);
  }

  static void Remap(Config& value, const CloneContext& context) {
    FieldCodec<TemplatePtr>::Remap(value.graveTemplate, context);
    FieldCodec<TemplatePtr>::Remap(value.graveExplosionTemplate, context);
  }
};

}  // namespace quillmoor::engine
