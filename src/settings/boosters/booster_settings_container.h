#pragma once
// In-battle boosters: what each one does (BoosterSettingsContainer) and what a pack of it costs
// (BoosterPriceSettingsContainer), both keyed by booster id.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

// What a battle needs of a booster; the heal and damage boxes of the battlefield supply it too.
class IBoosterData {
 public:
  virtual ~IBoosterData() = default;
  virtual const std::string& Id() const = 0;
  virtual float Multiplier() const = 0;
};

class ExternalBoosterSettings : public IdSettingsRecord, public IBoosterData {
 public:
  static constexpr std::string_view kClassName = "ExternalBoosterSettings";

  std::optional<float> MultiplierJson;  // "Multiplier"
  std::optional<int> RoundsCountJson;   // "RoundsCount", optional

  // The booster id, set at lookup; "Invalid id" before that.
  const std::string& Id() const override { return IdSettingsRecord::Id(); }
  float Multiplier() const override { return RequireMember(MultiplierJson, "MultiplierJson", kClassName); }
  // Rounds the booster lasts; no value means it never runs out.
  const std::optional<int>& RoundsCount() const { return RoundsCountJson; }

  void ReadJson(const SettingsReader& reader);
};

class ExternalBoosterPriceSettings : public IdSettingsRecord {
 public:
  static constexpr std::string_view kClassName = "ExternalBoosterPriceSettings";

  std::optional<int> PriceJson;  // "Price", soft currency per purchase
  std::optional<int> CountJson;  // "Count", boosters per purchase

  int Price() const { return RequireMember(PriceJson, "PriceJson", kClassName); }
  int Count() const { return RequireMember(CountJson, "CountJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class BoosterSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "BoosterSettingsContainer";

  std::optional<std::map<std::string, ExternalBoosterSettings>> SettingsJson;  // "Settings"

  std::string_view TypeName() const override { return kClassName; }

  const std::map<std::string, ExternalBoosterSettings>& Settings() const {
    return RequireMember(SettingsJson, "SettingsJson", kClassName);
  }
  // Sets the record's id to `boosterId` and validates it; throws "Settings not found for id <id>".
  ExternalBoosterSettings& GetSettingsById(const std::string& boosterId);

  void ReadJson(const SettingsReader& reader) override;
};

class BoosterPriceSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "BoosterPriceSettingsContainer";

  std::optional<std::map<std::string, ExternalBoosterPriceSettings>> SettingsJson;  // "Settings"

  std::string_view TypeName() const override { return kClassName; }

  const std::map<std::string, ExternalBoosterPriceSettings>& Settings() const {
    return RequireMember(SettingsJson, "SettingsJson", kClassName);
  }
  // Sets the record's id to `boosterId` and validates it; throws "Price settings not found by id <id>".
  ExternalBoosterPriceSettings& GetPriceSettingsById(const std::string& boosterId);

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
