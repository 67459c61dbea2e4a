#pragma once
// The cards and coins a tank needs to be promoted, by tank id and tank level.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class PromotionConfig {
 public:
  static constexpr std::string_view kClassName = "PromotionConfig";

  std::optional<int> CardsCountJson;  // "CardsCount"
  std::optional<int> CoinsCountJson;  // "CoinsCount"

  int CardsCount() const { return RequireMember(CardsCountJson, "CardsCountJson", kClassName); }
  int CoinsCount() const { return RequireMember(CoinsCountJson, "CoinsCountJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class PromotionConfigsByLevel {
 public:
  static constexpr std::string_view kClassName = "PromotionConfigsByLevel";

  std::optional<std::map<int, PromotionConfig>> UpgradesJson;  // "UpgradePrices", by tank level

  const std::map<int, PromotionConfig>& Upgrades() const {
    return RequireMember(UpgradesJson, "UpgradesJson", kClassName);
  }
  // The config of exactly that level (no fallback); throws "Can not get config for tank level {0}".
  const PromotionConfig& GetConfigByLevel(int tankLevel) const;

  void ReadJson(const SettingsReader& reader);
};

class PromotionContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "PromotionContainer";

  std::optional<std::map<std::string, PromotionConfigsByLevel>> ConfigsJson;  // "PriceConfig", by tank id

  std::string_view TypeName() const override { return kClassName; }

  const std::map<std::string, PromotionConfigsByLevel>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", kClassName);
  }
  // Throws "Can not get configs for tank <id>".
  const PromotionConfigsByLevel& GetConfigsByTankId(const std::string& tankId) const;

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
