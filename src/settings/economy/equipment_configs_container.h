#pragma once
// The equipment catalogue with its bonuses.

#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/economy/bonus_data.h"

namespace quillmoor::settings {

// A bonus of an equipment at level L is BaseValue + UpgradeValue * L.
class EquipmentLevelBonusData {
 public:
  std::optional<BonusType> TypeJson;      // "Type"
  std::optional<float> BaseValueJson;     // "BaseValue"
  std::optional<float> UpgradeValueJson;  // "UpgradeValue"

  BonusType Type() const { return RequireMember(TypeJson, "TypeJson", kClass); }
  float BaseValue() const { return RequireMember(BaseValueJson, "BaseValueJson", kClass); }
  float UpgradeValue() const { return RequireMember(UpgradeValueJson, "UpgradeValueJson", kClass); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("Type", TypeJson);
    reader.Member("BaseValue", BaseValueJson);
    reader.Member("UpgradeValue", UpgradeValueJson);
  }

 private:
  static constexpr std::string_view kClass = "EquipmentLevelBonusData";
};

// Unlike the id records, an equipment record carries its id in the JSON.
class ExternalEquipmentConfig {
 public:
  std::optional<std::string> IdJson;                                     // "Id"
  std::optional<std::string> TypeJson;                                   // "Type"
  std::optional<int> MaxLevelJson;                                       // "MaxLevel"
  std::optional<std::vector<EquipmentLevelBonusData>> LevelBonusesJson;  // "LevelBonuses", optional
  std::optional<std::vector<RarityBonusData>> RarityBonusesJson;         // "RarityBonuses", optional

  const std::string& Id() const { return RequireMember(IdJson, "IdJson", kClass); }
  const std::string& Type() const { return RequireMember(TypeJson, "TypeJson", kClass); }
  int MaxLevel() const { return RequireMember(MaxLevelJson, "MaxLevelJson", kClass); }
  // Optional: absent means none.
  const std::optional<std::vector<EquipmentLevelBonusData>>& LevelBonuses() const { return LevelBonusesJson; }
  const std::optional<std::vector<RarityBonusData>>& RarityBonuses() const { return RarityBonusesJson; }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("Id", IdJson);
    reader.Member("Type", TypeJson);
    reader.Member("MaxLevel", MaxLevelJson);
    reader.Member("LevelBonuses", LevelBonusesJson);
    reader.Member("RarityBonuses", RarityBonusesJson);
  }

 private:
  static constexpr std::string_view kClass = "ExternalEquipmentConfig";
};

class EquipmentConfigsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<ExternalEquipmentConfig>> ConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "EquipmentConfigsContainer"; }

  const std::vector<ExternalEquipmentConfig>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", "EquipmentConfigsContainer");
  }

  // The first record in array order whose Id equals equipmentId exactly; none throws
  // "Can not found equipment config : " + equipmentId.
  const ExternalEquipmentConfig& GetConfig(std::string_view equipmentId) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
  }
};

}  // namespace quillmoor::settings
