#pragma once
// The file form of the death config, for the skins that carry one and every other holder:
// {"hasGrave", "graveTemplate" (ref or template name), "graveExplosionTemplate" (ref or template name), "deadTankExplosionDelay",
// "fatalityAnimationStartDelayAfterExplosion", "fatalityCameraZoomDelayAfterExplosion",
// "beforeCompleteDelay", "graveExplosionOffset" ([x, y])}; a missing key keeps its default, an
// unknown key is an error. The explosion offset is set at run time and never read from a file.
// An optional config is null (or left out) when absent.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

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
        ReadTemplate(entry, value.graveTemplate, value.graveTemplateName, context);
      } else if (key == "graveExplosionTemplate") {
        ReadTemplate(entry, value.graveExplosionTemplate, value.graveExplosionTemplateName, context);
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
    WriteTemplate(json["graveTemplate"], value.graveTemplate, value.graveTemplateName, context);
    WriteTemplate(json["graveExplosionTemplate"], value.graveExplosionTemplate, value.graveExplosionTemplateName,
                  context);
    json["deadTankExplosionDelay"] = value.deadTankExplosionDelay;
    json["fatalityAnimationStartDelayAfterExplosion"] = value.fatalityAnimationStartDelayAfterExplosion;
    json["fatalityCameraZoomDelayAfterExplosion"] = value.fatalityCameraZoomDelayAfterExplosion;
    json["beforeCompleteDelay"] = value.beforeCompleteDelay;
    FieldCodec<Vector2>::Write(json["graveExplosionOffset"], value.graveExplosionOffset, context);
  }

  static void Remap(Config& value, const CloneContext& context) {
    // A template loaded by name lies outside the cloned tree and stays as it is.
    if (value.graveTemplateName.empty()) FieldCodec<TemplatePtr>::Remap(value.graveTemplate, context);
    if (value.graveExplosionTemplateName.empty()) FieldCodec<TemplatePtr>::Remap(value.graveExplosionTemplate, context);
  }

 private:
  // A reference inside the file, or the name of a template file of its own (loaded when the grave
  // is made, so that reading a skin needs no grave types).
  static void ReadTemplate(const nlohmann::json& entry, TemplatePtr& value, std::string& name, ReadContext& context) {
    if (!entry.is_string()) {
      name.clear();
      FieldCodec<TemplatePtr>::Read(entry, value, context);
      return;
    }
    name = entry.get<std::string>();
    if (name.empty()) context.Fail("a template name must not be empty");
    value.reset();
  }
  static void WriteTemplate(nlohmann::json& json, const TemplatePtr& value, const std::string& name,
                            WriteContext& context) {
    if (!name.empty()) {
      json = name;
      return;
    }
    FieldCodec<TemplatePtr>::Write(json, value, context);
  }
};

template <>
struct FieldCodec<std::optional<vehicles::VehicleDeathConfig>> {
  using Config = vehicles::VehicleDeathConfig;

  static void Read(const nlohmann::json& json, std::optional<Config>& value, ReadContext& context) {
    if (json.is_null()) {
      value.reset();
      return;
    }
    // Read into the kept value: deferred references point into it.
    value.emplace();
    FieldCodec<Config>::Read(json, *value, context);
  }
  static void Write(nlohmann::json& json, const std::optional<Config>& value, WriteContext& context) {
    if (value)
      FieldCodec<Config>::Write(json, *value, context);
    else
      json = nullptr;
  }
  static void Remap(std::optional<Config>& value, const CloneContext& context) {
    if (value) FieldCodec<Config>::Remap(*value, context);
  }
};

}  // namespace quillmoor::engine
