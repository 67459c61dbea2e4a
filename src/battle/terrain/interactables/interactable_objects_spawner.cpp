/*
 * Reads, writes and spawns a map's list of preset placements. The codec turns each JSON object
 * into one settings record, checking kind, id and positions before the record can reach the hub.
 * Spawn later hands the loaded records over unchanged, one call per record.
 */
#include "battle/terrain/interactables/interactable_objects_spawner.h"

#include <string>

namespace quillmoor::engine {

template <>
struct FieldCodec<terrain::InteractableObjectsSpawnSettings> {
  static void Read(const nlohmann::json& json, terrain::InteractableObjectsSpawnSettings& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("a placement must be an object");
    const auto type = json.find("type");
    // The lines after a failed check rely on Fail not returning: here type would be end() and the
    // next use would dereference it.
    if (type == json.end()) context.Fail("a placement needs its \"type\"");
    std::optional<terrain::TerrainInteractableObjectType> kind;
    if (type->is_string()) kind = EnumTryParse<terrain::TerrainInteractableObjectType>(type->get<std::string>());
    if (type->is_number_integer()) {
      const auto candidate = static_cast<terrain::TerrainInteractableObjectType>(type->get<int>());
      // A number is cast first and kept only if the enum defines it; otherwise kind stays empty
      // and is refused below, as None is.
      if (EnumIsDefined(candidate)) kind = candidate;
    }
    if (!kind || *kind == terrain::TerrainInteractableObjectType::None) context.Fail("unknown interactable kind");
    value.InteractableObjectType = *kind;
    if (!json.contains("id") || !json["id"].is_string()) context.Fail("a placement needs its config \"id\"");
    value.InteractableObjectId = json["id"].get<std::string>();
    value.Positions.clear();
    const auto positions = json.find("positions");
    if (positions != json.end() && !positions->is_array()) context.Fail("positions must be a list");
    // A missing list reads as no positions. Both ends are allowed: 0 and 1 pass, 1.2 is refused.
    for (const auto& position : positions != json.end() ? *positions : nlohmann::json::array()) {
      if (!position.is_number() || position.get<float>() < 0.0f || position.get<float>() > 1.0f)
        context.Fail("positions are ground parameters from 0 to 1");
      value.Positions.push_back(position.get<float>());
    }
  }
  static void Write(nlohmann::json& json, const terrain::InteractableObjectsSpawnSettings& value, WriteContext&) {
    // The kind is saved by name, so a placement loaded by number comes back as text.
    json = {{"type", EnumToString(value.InteractableObjectType)},
            {"id", value.InteractableObjectId},
            {"positions", value.Positions}};
  }
  // A kind, an id and plain numbers hold no object reference to redirect in a clone.
  static void Remap(terrain::InteractableObjectsSpawnSettings&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

void InteractableObjectsSpawner::Describe(engine::ComponentType<InteractableObjectsSpawner>& type) {
  type.Field("interactableObjectSettings", &InteractableObjectsSpawner::interactableObjectSettings);
}

void InteractableObjectsSpawner::Spawn(ITerrainInteractableObjectExternalEvents& externalEvents) const {
  for (const auto& settings : interactableObjectSettings) externalEvents.ProcessSettingsAndSpawn(settings);
}

void RegisterInteractableObjectsSpawner() {
  engine::ComponentRegistry::RegisterOnce<InteractableObjectsSpawner>("InteractableObjectsSpawner");
}

}  // namespace quillmoor::terrain
