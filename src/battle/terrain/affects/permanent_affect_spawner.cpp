/*
 * Reads and writes the zone settings listed on a terrain component and hands them to an algorithm
 * on request. The codec turns a JSON entry into a settings value and checks its fields one by one,
 * the described field carries the list, and Initialize walks it. Whether a kind and an affect type
 * fit together is not checked on reading.
 */
#include "battle/terrain/affects/permanent_affect_spawner.h"

#include <string>

#include "engine/core/type_enum.h"

namespace quillmoor::engine {

// Must stand above Describe: a template specialization has to be declared before the first use
// that would instantiate the general template.
template <>
struct FieldCodec<terrain::PermanentAffectSettings> {
  using Settings = terrain::PermanentAffectSettings;

  // Optional fields that are absent keep what value already held, except the ranges, which are
  // cleared. A field's name goes into the location before its checks, so with a starting location
  // "a" a bad damage is reported at "a.damage".
  static void Read(const nlohmann::json& json, Settings& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("a permanent affect must be an object");
    const std::string location = context.GetLocation();
    const auto at = [&](const char* key) { context.SetLocation(location + "." + key); };
    at("kind");
    const std::string kind =
        json.contains("kind") && json["kind"].is_string() ? json["kind"].get<std::string>() : std::string{};
    if (kind == "Damage") value.SettingsKind = Settings::Kind::Damage;
    else if (kind == "Movement") value.SettingsKind = Settings::Kind::Movement;
    else if (kind == "Explosion") value.SettingsKind = Settings::Kind::Explosion;
    else context.Fail("must be \"Damage\", \"Movement\" or \"Explosion\"");
    at("affectType");
    const auto type = json.contains("affectType") && json["affectType"].is_string()
                          ? EnumTryParse<settings::AffectType>(json["affectType"].get<std::string>())
                          : std::nullopt;
    // Fail must not return here, as the optional is dereferenced on the next line.
    if (!type) context.Fail("must name an affect type");
    value.AffectType = *type;
    if (json.contains("lifeTimeRounds")) {
      at("lifeTimeRounds");
      FieldCodec<std::int32_t>::Read(json["lifeTimeRounds"], value.LifeTimeRounds, context);
      if (value.LifeTimeRounds < 1) context.Fail("must be 1 or more");
    }
    if (json.contains("damage")) {
      at("damage");
      FieldCodec<std::int32_t>::Read(json["damage"], value.Damage, context);
      if (value.Damage < 0) context.Fail("must not be negative");
    }
    if (json.contains("speedMultiplier")) {
      at("speedMultiplier");
      // The check below negates the comparison so that NaN, which is not above 0 either, is
      // refused as well.
      FieldCodec<float>::Read(json["speedMultiplier"], value.SpeedMultiplier, context);
      // A multiplier of 0 would stop a vehicle for good and is divided by when the cold ends.
      if (!(value.SpeedMultiplier > 0.0f) || value.SpeedMultiplier > 10.0f) context.Fail("must be above 0, at most 10");
    }
    value.Ranges.clear();
    if (json.contains("ranges")) {
      at("ranges");
      if (!json["ranges"].is_array()) context.Fail("must be a list of [min, max]");
      for (const auto& range : json["ranges"]) {
        Vector2 pair;
        FieldCodec<Vector2>::Read(range, pair, context);
        // Equal ends are allowed: [3, 3] passes, [5, 3] fails.
        if (pair.x > pair.y) context.Fail("a range's min must not be above its max");
        value.Ranges.push_back(pair);
      }
    }
    if (json.contains("radius")) {
      at("radius");
      FieldCodec<float>::Read(json["radius"], value.Radius, context);
      if (value.Radius < 0.0f) context.Fail("must not be negative");
    }
    if (json.contains("center")) {
      at("center");
      FieldCodec<Vector2>::Read(json["center"], value.Center, context);
    }
    if (json.contains("contactFilter")) {
      at("contactFilter");
      FieldCodec<ContactFilter2D>::Read(json["contactFilter"], value.ContactFilter, context);
    }
    // Puts the caller's location back, so later failures are not blamed on the last field read
    // here.
    context.SetLocation(location);
  }
  static void Write(nlohmann::json& json, const Settings& value, WriteContext& context) {
    // Indexed by the enum's value, so the order must match Kind.
    static constexpr const char* kKinds[] = {"Damage", "Movement", "Explosion"};
    // These fields are written whatever the kind; the default rounds, damage, multiplier and
    // radius lie within the limits Read sets.
    json = {{"kind", kKinds[static_cast<int>(value.SettingsKind)]},
            {"affectType", EnumToString(value.AffectType)},
            {"lifeTimeRounds", value.LifeTimeRounds},
            {"damage", value.Damage},
            {"speedMultiplier", value.SpeedMultiplier},
            {"radius", value.Radius}};
    FieldCodec<Vector2>::Write(json["center"], value.Center, context);
    json["ranges"] = nlohmann::json::array();
    for (const auto& range : value.Ranges) FieldCodec<Vector2>::Write(json["ranges"].emplace_back(), range, context);
    FieldCodec<ContactFilter2D>::Write(json["contactFilter"], value.ContactFilter, context);
  }
  static void Remap(Settings&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

// Read accepts pairs outside these lists, such as Damage with ColdZone, so a caller has to compare
// the type itself.
std::vector<settings::AffectType> PermanentAffectSettings::RequiredAffectTypes() const {
  using settings::AffectType;
  switch (SettingsKind) {
    case Kind::Damage: return {AffectType::ElectricityZone, AffectType::FireZone, AffectType::RadiationZone};
    case Kind::Movement: return {AffectType::ColdZone};
    case Kind::Explosion: return {AffectType::FrostExplosion};
  }
  return {};
}

void PermanentAffectSpawner::Describe(engine::ComponentType<PermanentAffectSpawner>& type) {
  type.Field("affectSettings", &PermanentAffectSpawner::affectSettings);
}

// Keeps no record of what was spawned: a second call sends the whole list again.
void PermanentAffectSpawner::Initialize(IPermanentAffectAlgorithm& affectAlgorithm) const {
  for (const auto& settings : affectSettings) affectAlgorithm.Spawn(settings);
}

void RegisterPermanentAffectSpawner() {
  engine::ComponentRegistry::RegisterOnce<PermanentAffectSpawner>("PermanentAffectSpawner");
}

}  // namespace quillmoor::terrain
