/*
 * Loads the piggy bank's numbers into optional members and builds the amount for each income kind
 * from two of them on first request. That map is cached inside the record, so every read of new
 * settings has to drop it.
 */
#include "settings/progression/piggy_bank_settings.h"

namespace quillmoor::settings {

void PiggyBankSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("PlayedBattlesToUnlock", PlayedBattlesToUnlockJson, engine::kNonNegative);
  reader.Member("BattlesCooldown", BattlesCooldownJson, engine::kNonNegative);
  reader.Member("GemsFromBattle", CurrencyFromBattleJson, engine::kNonNegative);
  reader.Member("GemsFromAds", CurrencyFromAdsJson, engine::kNonNegative);
  reader.Member("Duration", DurationJson, engine::kNonNegative);
  reader.Member("GemsCount", CurrencyCountByLevelsJson, engine::kNonNegative);
  // Without this reset, a record read a second time would keep handing out amounts built from the
  // earlier GemsFromBattle and GemsFromAds.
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
