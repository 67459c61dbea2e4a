#include "settings/progression/piggy_bank_settings.h"

namespace quillmoor::settings {

void PiggyBankSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("PlayedBattlesToUnlock", PlayedBattlesToUnlockJson);
  reader.Member("BattlesCooldown", BattlesCooldownJson);
  reader.Member("GemsFromBattle", CurrencyFromBattleJson);
  reader.Member("GemsFromAds", CurrencyFromAdsJson);
  reader.Member("Duration", DurationJson);
  reader.Member("GemsCount", CurrencyCountByLevelsJson);
  currencyByIncomeTypes_.reset();
}

const std::map<PiggyBankIncomeType, int>& PiggyBankSettings::CurrencyByIncomeTypes() const {
  if (!currencyByIncomeTypes_) {
    // Both amounts are read before anything is kept, so a missing one fails every time.
    std::map<PiggyBankIncomeType, int> amounts{{PiggyBankIncomeType::RewardVideoIncome, CurrencyFromAds()},
                                               {PiggyBankIncomeType::BattleIncome, CurrencyFromBattle()}};
    currencyByIncomeTypes_ = std::move(amounts);
  }
  return *currencyByIncomeTypes_;
}

}  // namespace quillmoor::settings
