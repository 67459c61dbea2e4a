/*
 * Loads the bonus box settings from JSON into optional members and turns the two turn-weight
 * tables into weighted lists on demand. The lists are caches derived from the tables, so a
 * completed read drops them and the next getter call builds them again. Spawn configs take another
 * path: the elements of the array go through BonusBoxSpawnSettingsConverter, which picks the
 * class, and the finished list is stored as a whole.
 */
#include "settings/bonus_boxes/bonus_box_settings_containers.h"

namespace quillmoor::settings {

void BonusBoxGeneralSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  // Keyed by a number of turns; negative turn weights are kept as 0 by the weighted list.
  reader.Member("FirstDropTurnWeights", FirstDropTurnWeightsJson, KeysIn{engine::kNonNegative});
  reader.Member("NextDropTurnWeights", NextDropTurnWeightsJson, KeysIn{engine::kNonNegative});
  reader.Member("BoxWeaponsDropWeight", BoxWeaponsDropWeightJson, engine::Between(0, 100));
  reader.Member("BoxHealsDropWeight", BoxHealsDropWeightJson, engine::Between(0, 100));
  reader.Member("BoxResourcesDropWeight", BoxResourcesDropWeightJson, engine::Between(0, 100));
  reader.Member("BoxRandomDropWeight", BoxRandomDropWeightJson, engine::Between(0, 100));
  reader.Member("BoxDamageAllTanksDropWeight", BoxDamageAllTanksDropWeightJson, engine::Between(0, 100));
  reader.Member("BoxDamageNearestTankDropWeight", BoxDamageNearestTankDropWeightJson, engine::Between(0, 100));
  reader.Member("MaxSpawnedBoxesCount", MaxSpawnedBoxesCountJson, engine::kNonNegative);
  reader.Member("SimultaneousSpawnBoxesMaxCount", SimultaneousSpawnBoxesMaxCountJson, engine::kNonNegative);
  reader.Member("MaxSlopeAngle", MaxSlopeAngleJson, engine::Between(0, 90));
  reader.Member("SpawnBlockExtentsX", SpawnBlockExtentsXJson, engine::kNonNegative);
  // TurnWeights returns a kept list without looking at its table, so without these resets the
  // getters would go on serving the weights of an earlier read. References the getters returned
  // before this point are invalid afterwards.
  firstDropTurnWeights_.reset();
  nextDropTurnWeights_.reset();
}

// Builds the list in ascending turns because std::map iterates by key: the table {3: 30, 2: 10}
// gives turns 2 with weight 10, then turns 3 with weight 30. An empty table gives an empty list,
// which also counts as kept.
const std::vector<foundation::Weightable<int>>& BonusBoxGeneralSettingsContainer::TurnWeights(
    const std::optional<std::map<int, int>>& table, std::string_view member,
    std::optional<std::vector<foundation::Weightable<int>>>& kept) {
  if (kept) return *kept;
  // An unset table throws here, before anything is kept, so a later call tries again.
  const auto& entries = Require(table, member);
  std::vector<foundation::Weightable<int>> weights;
  weights.reserve(entries.size());
  // A negative weight is kept as 0 by Weightable.
  for (const auto& [turns, weight] : entries) weights.emplace_back(turns, static_cast<float>(weight));
  kept = std::move(weights);
  return *kept;
}

const std::vector<foundation::Weightable<int>>& BonusBoxGeneralSettingsContainer::GetFirstDropTurnWeights() const {
  return TurnWeights(FirstDropTurnWeightsJson, "FirstDropTurnWeightsJson", firstDropTurnWeights_);
}

const std::vector<foundation::Weightable<int>>& BonusBoxGeneralSettingsContainer::GetNextDropTurnWeights() const {
  return TurnWeights(NextDropTurnWeightsJson, "NextDropTurnWeightsJson", nextDropTurnWeights_);
}

void BonusBoxSpawnSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  // Cleared first, so a read that finds no "SpawnConfigs" or throws midway leaves the member unset
  // instead of showing the configs of an earlier read.
  AllConfigsJson.reset();
  const nlohmann::json* configs = reader.Find("SpawnConfigs");
  if (configs == nullptr || configs->is_null()) return;
  const std::string path = reader.ChildPath("SpawnConfigs");
  if (!configs->is_array()) ThrowSettingsValueMismatch(path, "an array", *configs);
  // Elements gather in a local list and reach the member only once all of them have converted, so
  // one bad element never leaves a partial list.
  std::vector<std::shared_ptr<BonusBoxBaseSpawnConfig>> all;
  all.reserve(configs->size());
  for (std::size_t i = 0; i < configs->size(); ++i) {
    // The index becomes part of the path handed to the converter: the third element gets the
    // suffix "[2]".
    all.push_back(BonusBoxSpawnSettingsConverter::ReadJson((*configs)[i], path + "[" + std::to_string(i) + "]"));
  }
  AllConfigsJson = std::move(all);
}

}  // namespace quillmoor::settings
