#pragma once
// The piggy bank: when it is offered, what fills it and how much it holds per level. A plain
// record, not a container: it has no "version".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/progression/piggy_bank_income_type.h"

namespace quillmoor::settings {

class PiggyBankSettings {
 public:
  static constexpr std::string_view kClassName = "PiggyBankSettings";
  // The store item of the piggy bank, whatever the text holds.
  static constexpr std::string_view kTemplateId = "Piggy_Bank";

  std::optional<int> PlayedBattlesToUnlockJson;               // "PlayedBattlesToUnlock"
  std::optional<int> BattlesCooldownJson;                     // "BattlesCooldown"
  std::optional<int> CurrencyFromBattleJson;                  // "GemsFromBattle"
  std::optional<int> CurrencyFromAdsJson;                     // "GemsFromAds"
  std::optional<int> DurationJson;                            // "Duration", minutes
  std::optional<std::vector<int>> CurrencyCountByLevelsJson;  // "GemsCount", level 0 first

  const std::string& TemplateId() const { return templateId_; }
  int PlayedBattlesToUnlock() const {
    return RequireMember(PlayedBattlesToUnlockJson, "PlayedBattlesToUnlock", kClassName);
  }
  int BattlesCooldown() const { return RequireMember(BattlesCooldownJson, "BattlesCooldown", kClassName); }
  int CurrencyFromBattle() const { return RequireMember(CurrencyFromBattleJson, "CurrencyFromBattle", kClassName); }
  int CurrencyFromAds() const { return RequireMember(CurrencyFromAdsJson, "CurrencyFromAds", kClassName); }
  // Minutes the piggy bank stays offered.
  int Duration() const { return RequireMember(DurationJson, "Duration", kClassName); }
  const std::vector<int>& CurrencyCountByLevels() const {
    return RequireMember(CurrencyCountByLevelsJson, "CurrencyCountByLevels", kClassName);
  }

  // Rewarded videos give CurrencyFromAds, battles CurrencyFromBattle; built on first use and kept.
  const std::map<PiggyBankIncomeType, int>& CurrencyByIncomeTypes() const;

  void ReadJson(const SettingsReader& reader);

 private:
  std::string templateId_{kTemplateId};
  mutable std::optional<std::map<PiggyBankIncomeType, int>> currencyByIncomeTypes_;
};

}  // namespace quillmoor::settings
