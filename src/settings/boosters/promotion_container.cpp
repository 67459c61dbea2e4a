/*
 * Reads promotion prices from JSON and finds them in two steps: a tank id selects a table, then a
 * tank level selects the price in it. Missing members pass the load and throw
 * ExternalSettingsException once a getter or lookup needs them. The lookups return references into
 * the container's own maps, so rereading or destroying it invalidates them.
 */
#include "settings/boosters/promotion_container.h"

#include "engine/core/format.h"

namespace quillmoor::settings {

void PromotionConfig::ReadJson(const SettingsReader& reader) {
  // A count outside the range fails the whole text during the load.
  reader.Member("CardsCount", CardsCountJson, engine::kNonNegative);
  reader.Member("CoinsCount", CoinsCountJson, engine::kNonNegative);
}

void PromotionConfigsByLevel::ReadJson(const SettingsReader& reader) { reader.Member("UpgradePrices", UpgradesJson); }

const PromotionConfig& PromotionConfigsByLevel::GetConfigByLevel(int tankLevel) const {
  const auto& upgrades = Upgrades();
  const auto found = upgrades.find(tankLevel);
  if (found == upgrades.end()) {
    throw ExternalSettingsException(engine::Format("Can not get config for tank level {0}", tankLevel));
  }
  return found->second;
}

void PromotionContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("PriceConfig", ConfigsJson);
}

const PromotionConfigsByLevel& PromotionContainer::GetConfigsByTankId(const std::string& tankId) const {
  const auto& configs = Configs();
  const auto found = configs.find(tankId);
  if (found == configs.end()) throw ExternalSettingsException("Can not get configs for tank " + tankId);
  return found->second;
}

}  // namespace quillmoor::settings
