/*
 * Turns the AI config JSON into checked structs and answers the questions the computer opponent
 * asks of them later. A load enters through one of the two root readers, which walk down through
 * lists, configs and entries; at each level a small cursor holds the current object and its path,
 * so that a refused value throws with its exact place. Values that pass overwrite the structs'
 * built-in defaults. The second half runs in play: getters that let a developer override win over
 * the loaded field, and selectors that pick one config by distance, trajectory length or chance.
 * The loaded structs keep no reference to the JSON.
 */
#include "battle/vehicles/ai/ai_configs.h"

#include "foundation/overrides/override_dev_content_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/vehicles/ai/ai_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"

namespace quillmoor::vehicles {


namespace {

// Presence decides, not the value: an override of 0 still wins over the field.
float Or(const std::optional<float>& value, float field) { return value ? *value : field; }

// Two decimals, as the exception texts need: 35 becomes "35.00". The longest finite float prints
// as a sign, 39 digits and ".00", 43 characters, so 64 bytes hold it with the terminator.
std::string Fixed2(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// One JSON object of a config file while a record reads its fields from it.
class Fields {
 public:
  // Refusing a non-object here covers each nested level, since Child and Element build through
  // this constructor. Without it, lookups in a number or an array would find nothing, and the
  // entry would pass as one with its optional fields left out.
  Fields(const nlohmann::json& json, std::string path, std::string_view source)
      : json_(json), path_(std::move(path)), source_(source) {
    if (!json_.is_object()) Fail("", "is not an object");
  }

  // Not returning is part of the contract: Required and MinMax dereference pointers right after a
  // branch that ends in this call.
  [[noreturn]] void Fail(std::string_view field, const std::string& problem) const {
    throw engine::ContentError(std::string(source_), Path(field) + " " + problem);
  }
  // Paths grow by one step per nesting level: the root's is empty, so its list element gets
  // "containers[0]", and a field two levels down reads "containers[0].aiConfigs[1].angleSpread".
  // An empty field names the object itself.
  std::string Path(std::string_view field) const {
    if (field.empty()) return path_.empty() ? std::string("the text") : path_;
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
  }
  // An explicit null counts as absent, so it keeps a default in the optional readers and is
  // "missing" in Required. Keys that no reader asks for are ignored.
  const nlohmann::json* Find(std::string_view field) const {
    auto it = json_.find(std::string(field));
    return it == json_.end() || it->is_null() ? nullptr : &*it;
  }
  const nlohmann::json& Required(std::string_view field) const {
    const nlohmann::json* value = Find(field);
    if (value == nullptr) Fail(field, "is missing");
    return *value;
  }
  // The range is checked on the parsed double, and only a value that passed is narrowed to float.
  // `field` serves the message alone.
  float Number(const nlohmann::json& value, std::string_view field, const engine::ValueRange& range) const {
    if (!value.is_number()) Fail(field, "is not a number");
    const double number = value.get<double>();
    if (const std::string problem = engine::RangeProblem(number, range); !problem.empty()) Fail(field, problem);
    return static_cast<float>(number);
  }
  // `out` must already hold the default: it stays untouched when the field is absent, and the
  // range is then not applied to it.
  void Float(std::string_view field, float& out, const engine::ValueRange& range = engine::kAnyFinite) const {
    if (const nlohmann::json* value = Find(field)) out = Number(*value, field, range);
  }
  float RequiredFloat(std::string_view field, const engine::ValueRange& range = engine::kAnyFinite) const {
    return Number(Required(field), field, range);
  }
  // The JSON type must be integer, so 2.0 is refused even though its value is whole.
  void Int(std::string_view field, std::int32_t& out, const engine::ValueRange& range = engine::kAnyFinite) const {
    if (const nlohmann::json* value = Find(field)) {
      if (!value->is_number_integer()) Fail(field, "is not an integer");
      out = static_cast<std::int32_t>(Number(*value, field, range));
    }
  }
  void Bool(std::string_view field, bool& out) const {
    if (const nlohmann::json* value = Find(field)) {
      if (!value->is_boolean()) Fail(field, "is not true or false");
      out = value->get<bool>();
    }
  }
  // A present array replaces the default; an empty one is refused when `nonEmpty`.
  void Floats(std::string_view field, std::vector<float>& out, const engine::ValueRange& range, bool nonEmpty) const {
    // Clearing first makes the file's list replace the default rather than extend it: [3, 1] for
    // weaponSlotsWeights leaves two weights, not the five defaults plus two.
    if (const nlohmann::json* value = Find(field)) {
      if (!value->is_array()) Fail(field, "is not an array");
      out.clear();
      for (std::size_t i = 0; i < value->size(); ++i)
        out.push_back(Number((*value)[i], std::string(field) + "[" + std::to_string(i) + "]", range));
    }
    // Stands outside the branch above, so it judges the final list whether it came from the file
    // or from the default.
    if (nonEmpty && out.empty()) Fail(field, "is empty, needs at least one weight");
  }
  // Null means absent, while an empty array comes back as a valid pointer; callers that need
  // entries have to test both, as ReadList does.
  const nlohmann::json* Array(std::string_view field) const {
    const nlohmann::json* value = Find(field);
    if (value != nullptr && !value->is_array()) Fail(field, "is not an array");
    return value;
  }
  Fields Child(const nlohmann::json& value, std::string_view field) const { return Fields(value, Path(field), source_); }
  Fields Element(const nlohmann::json& array, std::string_view field, std::size_t index) const {
    return Fields(array[index], Path(field) + "[" + std::to_string(index) + "]", source_);
  }
  // [min, max] or {"minValue": …, "maxValue": …}; min above max is refused.
  template <class Range>
  Range MinMax(std::string_view field, bool integral) const {
    // Unlike the optional readers there is no default: an absent pair is an error. Equal ends such
    // as [2, 2] are accepted, and an array of any other length than two falls through to the
    // refusal.
    const nlohmann::json& value = Required(field);
    const nlohmann::json *min = nullptr, *max = nullptr;
    if (value.is_array() && value.size() == 2) {
      min = &value[0];
      max = &value[1];
    } else if (value.is_object() && value.contains("minValue") && value.contains("maxValue")) {
      // The `contains` tests above are a precondition: indexing a const JSON object with a key it
      // lacks is undefined behaviour, as nothing can be inserted.
      min = &value["minValue"];
      max = &value["maxValue"];
    } else {
      Fail(field, "is not a [min, max] pair");
    }
    if (integral && (!min->is_number_integer() || !max->is_number_integer())) Fail(field, "is not a pair of integers");
    const float low = Number(*min, field, engine::kAnyFinite), high = Number(*max, field, engine::kAnyFinite);
    if (low > high) Fail(field, engine::Format("has its minimum {0} above its maximum {1}", low, high));
    Range range;
    // The casts fit the float pair to the range's own member type, so one template serves both
    // MinMaxFloat and MinMaxInt.
    range.minValue = static_cast<decltype(range.minValue)>(low);
    range.maxValue = static_cast<decltype(range.maxValue)>(high);
    return range;
  }

 private:
  // Borrowed, like the source name below: the JSON tree and the name's characters must outlive
  // this object and the children made from it. Only the path is owned.
  const nlohmann::json& json_;
  std::string path_;
  std::string_view source_;
};

// Call it after both fields are read, so that a default can take part: a config with only
// angleSpread 0.5 meets the default exclusion of 1 and is refused. Equal values pass.
void CheckSpreads(const Fields& fields, float spread, float exclude) {
  if (spread < exclude)
    fields.Fail("angleSpread", engine::Format("is {0}, below angleSpreadExclude {1}", spread, exclude));
}

// No range beyond finite, because the sign carries meaning: defaults run from -10 for nearness to
// an enemy up to 4 for an aimable point.
AiPositionWeightsSettings ReadWeights(const Fields& fields) {
  AiPositionWeightsSettings weights;
  fields.Float("pointAimWeight", weights.pointAimWeight);
  fields.Float("mineWeight", weights.mineWeight);
  fields.Float("affectWeight", weights.affectWeight);
  fields.Float("bonusBoxWeight", weights.bonusBoxWeight);
  fields.Float("damagedTankWeight", weights.damagedTankWeight);
  fields.Float("distancePriorityWeight", weights.distancePriorityWeight);
  fields.Float("nearEnemyPositionWeight", weights.nearEnemyPositionWeight);
  fields.Float("barrelWeight", weights.barrelWeight);
  fields.Float("interactableMineWeight", weights.interactableMineWeight);
  fields.Float("resourcesPackWeight", weights.resourcesPackWeight);
  fields.Float("healPackWeight", weights.healPackWeight);
  return weights;
}

AiConfig ReadAiConfig(const Fields& fields) {
  AiConfig config;
  fields.Int("aiDifficulty", config.aiDifficulty);
  fields.Float("angleSpread", config.angleSpread, engine::Between(0, 180));
  fields.Float("angleSpreadExclude", config.angleSpreadExclude, engine::Between(0, 180));
  CheckSpreads(fields, config.angleSpread, config.angleSpreadExclude);
  fields.Float("strengthSpread", config.strengthSpread, engine::kUnitInterval);
  fields.Float("spreadReductionAfterMiss", config.spreadReductionAfterMiss, engine::kUnitInterval);
  fields.Float("pointSelectionAccuracy", config.pointSelectionAccuracy, engine::kNonNegative);
  fields.Floats("boxSlotsWeights", config.boxSlotsWeights, engine::kAnyFinite, true);
  fields.Floats("weaponSlotsWeights", config.weaponSlotsWeights, engine::kAnyFinite, true);
  fields.Float("stepLength", config.stepLength);
  // Tests the narrowed float, not the JSON number: 1e-50 is positive as a double but becomes 0
  // here and is refused. A non-negative range would let 0 through.
  if (!(config.stepLength > 0.0f)) fields.Fail("stepLength", engine::Format("is {0}, allowed above 0", config.stepLength));
  fields.Float("minBoundWorldDistance", config.minBoundWorldDistance, engine::kNonNegative);
  fields.Float("minTankWorldDistance", config.minTankWorldDistance, engine::kNonNegative);
  // Entries may be integers or names. A present array, even an empty one, replaces the two
  // built-in types; an absent one keeps them.
  if (const nlohmann::json* types = fields.Array("ignoredAffectTypes")) {
    config.ignoredAffectTypes.clear();
    for (std::size_t i = 0; i < types->size(); ++i) {
      const nlohmann::json& value = (*types)[i];
      settings::AffectType type{};
      const std::string field = "ignoredAffectTypes[" + std::to_string(i) + "]";
      if (value.is_number_integer()) {
        type = static_cast<settings::AffectType>(value.get<int>());
      } else if (const auto parsed = value.is_string() ? engine::EnumTryParse<settings::AffectType>(
                                                             value.get<std::string>(), true)
                                                       : std::nullopt) {
        type = *parsed;
      } else {
        fields.Fail(field, "is not an affect type");
      }
      config.ignoredAffectTypes.push_back(type);
    }
  }
  fields.Floats("weightModifiersHealth", config.weightModifiersHealth, engine::kAnyFinite, true);
  fields.Int("damagedTankIndent", config.damagedTankIndent, engine::kNonNegative);
  // An absent object leaves all the weights at their defaults; a partial one changes just the
  // weights it names.
  if (const nlohmann::json* weights = fields.Find("positionWeightsSettings"))
    config.positionWeightsSettings = ReadWeights(fields.Child(*weights, "positionWeightsSettings"));
  return config;
}

AiMoveConfig ReadMoveConfig(const Fields& fields) {
  AiMoveConfig config;
  fields.Int("aiDifficulty", config.aiDifficulty);
  fields.Float("startDelay", config.startDelay, engine::kNonNegative);
  fields.Float("pointStopDelay", config.pointStopDelay, engine::kNonNegative);
  fields.Float("moveDistanceThreshold", config.moveDistanceThreshold, engine::kNonNegative);
  if (const nlohmann::json* moves = fields.Array("moveConfigs")) {
    for (std::size_t i = 0; i < moves->size(); ++i) {
      // The element's own path goes into the stop points below, giving for example
      // "moveConfigs[1].stopPoints[0].moveFractionsToStop".
      const Fields move = fields.Element(*moves, "moveConfigs", i);
      MoveConfig entry;
      move.Float("minMoveDistanceFraction", entry.minMoveDistanceFraction);
      if (const nlohmann::json* stops = move.Array("stopPoints")) {
        for (std::size_t k = 0; k < stops->size(); ++k) {
          const Fields stop = move.Element(*stops, "stopPoints", k);
          StopPoint point;
          // Required in each stop point, whereas shouldAim falls back to false.
          point.moveFractionsToStop = stop.MinMax<foundation::MinMaxFloat>("moveFractionsToStop", false);
          stop.Bool("shouldAim", point.shouldAim);
          entry.stopPoints.push_back(point);
        }
      }
      config.moveConfigs.push_back(std::move(entry));
    }
  }
  return config;
}

AiAimConfig ReadAimConfig(const Fields& fields) {
  AiAimConfig config;
  fields.Int("aiDifficulty", config.aiDifficulty);
  fields.Float("aimStartDelay", config.aimStartDelay, engine::kNonNegative);
  fields.Float("aimFinishDelay", config.aimFinishDelay, engine::kNonNegative);
  fields.Float("aimFinalCorrectionDuration", config.aimFinalCorrectionDuration, engine::kNonNegative);
  fields.Float("maxAimAngleChangeInOneMove", config.maxAimAngleChangeInOneMove, engine::Between(0, 360));
  if (const nlohmann::json* aims = fields.Array("aimConfigs")) {
    for (std::size_t i = 0; i < aims->size(); ++i) {
      const Fields aim = fields.Element(*aims, "aimConfigs", i);
      AimConfig entry;
      // Entries have no usable defaults, so each field is read through a reader that refuses
      // absence.
      entry.minTrajectoryLength = aim.RequiredFloat("minTrajectoryLength");
      entry.aimAttempts = aim.MinMax<foundation::MinMaxInt>("aimAttempts", true);
      // Testing the minimum is enough: MinMax has already refused a minimum above the maximum, so
      // neither end can be negative. The same holds for the two time ranges below.
      if (entry.aimAttempts.minValue < 0) aim.Fail("aimAttempts", "has a negative minimum");
      entry.aimingTimePerAttempt = aim.MinMax<foundation::MinMaxFloat>("aimingTimePerAttempt", false);
      entry.delayAfterAttempt = aim.MinMax<foundation::MinMaxFloat>("delayAfterAttempt", false);
      if (entry.aimingTimePerAttempt.minValue < 0) aim.Fail("aimingTimePerAttempt", "has a negative minimum");
      if (entry.delayAfterAttempt.minValue < 0) aim.Fail("delayAfterAttempt", "has a negative minimum");
      entry.angleSpread = aim.RequiredFloat("angleSpread", engine::Between(0, 180));
      entry.angleSpreadExclude = aim.RequiredFloat("angleSpreadExclude", engine::Between(0, 180));
      CheckSpreads(aim, entry.angleSpread, entry.angleSpreadExclude);
      config.aimConfigs.push_back(entry);
    }
  }
  return config;
}

// `read` turns one element into a Config and throws on a bad one. The returned list has at least
// one element, though a lookup by difficulty can still find none when all the entries'
// difficulties lie above the one asked for.
template <class Config, class Read>
std::vector<Config> ReadList(const Fields& fields, std::string_view field, Read read) {
  std::vector<Config> list;
  const nlohmann::json* array = fields.Array(field);
  if (array == nullptr || array->empty()) fields.Fail(field, "is missing or empty");
  for (std::size_t i = 0; i < array->size(); ++i) list.push_back(read(fields.Element(*array, field, i)));
  return list;
}

}  // namespace

// Here and in the getters below the override is asked for at each call, so nothing is cached in
// the config. Code that reads the plain field bypasses the override.
float AiPositionWeightsSettings::PointAimWeight() const { return Or(foundation::OverrideDevContentProperties::AiPointAimWeight(), pointAimWeight); }
float AiPositionWeightsSettings::MineWeight() const { return Or(foundation::OverrideDevContentProperties::AiMineWeight(), mineWeight); }
float AiPositionWeightsSettings::AffectWeight() const { return Or(foundation::OverrideDevContentProperties::AiAffectWeight(), affectWeight); }
float AiPositionWeightsSettings::BonusBoxWeight() const { return Or(foundation::OverrideDevContentProperties::AiBonusBoxWeight(), bonusBoxWeight); }
float AiPositionWeightsSettings::DamagedTankWeight() const {
  return Or(foundation::OverrideDevContentProperties::AiDamagedTankWeight(), damagedTankWeight);
}
float AiPositionWeightsSettings::DistancePriorityWeight() const {
  return Or(foundation::OverrideDevContentProperties::AiDistancePriorityWeight(), distancePriorityWeight);
}
float AiPositionWeightsSettings::NearEnemyPositionWeight() const {
  // The override's name says distance, but it replaces the position weight.
  return Or(foundation::OverrideDevContentProperties::AiNearEnemyDistanceWeight(), nearEnemyPositionWeight);
}
float AiPositionWeightsSettings::BarrelWeight() const { return Or(foundation::OverrideDevContentProperties::AiBarrelWeight(), barrelWeight); }
float AiPositionWeightsSettings::InteractableMineWeight() const {
  return Or(foundation::OverrideDevContentProperties::AiInteractableMineWeight(), interactableMineWeight);
}
float AiPositionWeightsSettings::ResourcesPackWeight() const {
  return Or(foundation::OverrideDevContentProperties::AiResourcesPackWeight(), resourcesPackWeight);
}
float AiPositionWeightsSettings::HealPackWeight() const { return Or(foundation::OverrideDevContentProperties::AiHealPackWeight(), healPackWeight); }

float AiConfig::AngleSpread() const { return Or(foundation::OverrideDevContentProperties::AiAngleSpread(), angleSpread); }
float AiConfig::AngleSpreadExclude() const { return Or(foundation::OverrideDevContentProperties::AiAngleSpreadExclude(), angleSpreadExclude); }
float AiConfig::StrengthSpread() const { return Or(foundation::OverrideDevContentProperties::AiStrengthSpread(), strengthSpread); }
float AiConfig::PointSelectionAccuracy() const {
  return Or(foundation::OverrideDevContentProperties::AiPointSelectionAccuracy(), pointSelectionAccuracy);
}
// Returned by value because the override's list is built on the spot: an override of 3 answers
// {3}, however many weights the field holds.
std::vector<float> AiConfig::BoxSlotsWeights() const {
  if (foundation::OverrideDevContentProperties::AiWeaponBoxWeight()) return {*foundation::OverrideDevContentProperties::AiWeaponBoxWeight()};
  return boxSlotsWeights;
}
float AiConfig::StepLength() const { return Or(foundation::OverrideDevContentProperties::AiStepLength(), stepLength); }
float AiConfig::MinTankWorldDistance() const { return Or(foundation::OverrideDevContentProperties::AiMinTankWorldDistance(), minTankWorldDistance); }

// Each config that qualifies has a chance, not just the closest: with minimums 0, 0.3 and 0.6, a
// fraction of 0.5 draws between the first two. An empty list throws as well. The reference points
// into moveConfigs and lasts only while that list is unchanged.
const MoveConfig& AiMoveConfig::GetMoveConfig(float moveDistanceFraction) const {
  std::vector<const MoveConfig*> matching;
  for (const auto& config : moveConfigs)
    if (config.minMoveDistanceFraction <= moveDistanceFraction) matching.push_back(&config);
  if (matching.empty())
    throw AiMoveConfigException("Move Config for distance fraction (" + Fixed2(moveDistanceFraction) + ") not found");
  // Relies on the integer Range leaving out its upper bound, as the size itself is no valid index.
  return *matching[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(matching.size())))];
}

// With minimums 0, 20 and 40, a length of 35 skips 40 and takes 20. Pointers are sorted instead of
// copies, so the config stays const and the returned reference points into aimConfigs, not into a
// local.
const AimConfig& AiAimConfig::GetAimConfig(float trajectoryLength) const {
  std::vector<const AimConfig*> ordered;
  for (const auto& config : aimConfigs) ordered.push_back(&config);
  // Both the stable sort and the strict comparison are needed for equal minimums to keep list
  // order, which makes the earlier one win.
  std::stable_sort(ordered.begin(), ordered.end(), [](const AimConfig* a, const AimConfig* b) {
    return a->minTrajectoryLength > b->minTrajectoryLength;
  });
  for (const AimConfig* config : ordered)
    if (config->minTrajectoryLength <= trajectoryLength) return *config;
  throw AiAimConfigException("Aim Config for trajectory length (" + Fixed2(trajectoryLength) + ") not found");
}

// The returned pointer shares ownership, so the chosen container outlives this set if the caller
// holds on to it. Null arises only for a set not filled by the reader below, which refuses an
// empty list.
std::shared_ptr<const AiConfigsContainer> AiConfigsContainers::GetRandomContainer() const {
  if (containers.empty()) return nullptr;
  return containers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(containers.size())))];
}

AiConfigsContainers ReadAiConfigsContainers(const nlohmann::json& json, std::string_view source) {
  const Fields root(json, "", source);
  AiConfigsContainers result;
  const nlohmann::json* containers = root.Array("containers");
  if (containers == nullptr || containers->empty()) root.Fail("containers", "is missing or empty");
  for (std::size_t i = 0; i < containers->size(); ++i) {
    const Fields fields = root.Element(*containers, "containers", i);
    // Filled while still mutable, then stored as a pointer to const, so users of the set share it
    // read-only. A throw in any of the three lists abandons the whole result; no partial set is
    // returned.
    auto container = std::make_shared<AiConfigsContainer>();
    container->aiConfigs = ReadList<AiConfig>(fields, "aiConfigs", ReadAiConfig);
    container->aiMoveConfigs = ReadList<AiMoveConfig>(fields, "aiMoveConfigs", ReadMoveConfig);
    container->aiAimConfigs = ReadList<AiAimConfig>(fields, "aiAimConfigs", ReadAimConfig);
    result.containers.push_back(std::move(container));
  }
  return result;
}

std::map<settings::GameMode, AiConfigsContainers> ReadAiModeOverrides(const nlohmann::json& json,
                                                                     std::string_view source) {
  std::map<settings::GameMode, AiConfigsContainers> overrides;
  const Fields root(json, "", source);
  const nlohmann::json* modes = root.Find("modeOverrides");
  // An absent or null entry is no error and yields an empty map.
  if (modes == nullptr) return overrides;
  if (!modes->is_object()) root.Fail("modeOverrides", "is not an object");
  for (const auto& [name, set] : modes->items()) {
    const auto mode = engine::EnumTryParse<settings::GameMode>(name);
    // None is a real enum member and would parse, so it needs its own refusal.
    if (!mode || *mode == settings::GameMode::None) root.Fail("modeOverrides." + name, "is not a game mode");
    // The set is read as a new root whose paths start again at "containers", so the mode goes into
    // the source name instead. That temporary string lives until the call ends, which is as long
    // as the reader's view of it is used. A set here obeys the same rules as the main one,
    // non-empty lists included.
    overrides[*mode] = ReadAiConfigsContainers(set, std::string(source) + " (modeOverrides." + name + ")");
  }
  return overrides;
}

// Both the parsed JSON and the file name are temporaries that last through the call, and the
// result refers to neither. Any modeOverrides in the file are not read here; they need
// ReadAiModeOverrides.
AiConfigsContainers LoadAiConfigsContainers(const std::filesystem::path& file) {
  return ReadAiConfigsContainers(engine::ReadContentJson(file), file.string());
}

}  // namespace quillmoor::vehicles
