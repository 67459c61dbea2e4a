#pragma once
// Commander upgrade prices by commander level.

#include <map>
#include <optional>

#include "settings/conventions/settings_conventions.h"
#include "settings/economy/cards_and_coins_price.h"

namespace quillmoor::settings {

using CommanderUpgradeConfig = CardsAndCoinsPrice<"CommanderUpgradeConfig">;

class CommandersUpgradeContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<int, CommanderUpgradeConfig>> ConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "CommandersUpgradeContainer"; }

  const std::map<int, CommanderUpgradeConfig>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", "CommandersUpgradeContainer");
  }

  // Throws "Can not get config for commander level {0}" for an absent level.
  const CommanderUpgradeConfig& GetConfigByCommanderLevel(int commanderLevel) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
  }
};

}  // namespace quillmoor::settings
