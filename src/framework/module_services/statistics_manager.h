#pragma once
// The module's saved switches and counters under plain (unprefixed) keys. Holds no value in
// memory: every read goes to the store; no write flushes.

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "framework/container/statistics_manager_interface.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::framework {

class StatisticsManager : public engine::Object, public IStatisticsManager {
 public:
  QM_INIT_QUEUE_SERVICE(-10, IStatisticsManager);

  static constexpr std::string_view SettingsVibrationState = "settings_vibration_state";
  static constexpr std::string_view SettingsMusicState = "settings_music_state";
  static constexpr std::string_view SettingsSoundState = "settings_sound_state";
  static constexpr std::string_view CurrentLevelNumberKey = "current_level_number";
  static constexpr std::string_view CurrentKeysCountKey = "current_keys_count";
  static constexpr std::string_view CurrentStarsCountKey = "current_stars_count";
  static constexpr std::string_view SoftCurrencyKey = "soft_currency";
  static constexpr std::string_view CountryCodeKey = "country_code";
  // Off for a fresh player, as the common prefs have it (a drive asks for a vibration every few frames).
  static constexpr bool IsVibrationEnabledByDefault = false;
  static constexpr bool IsMusicEnabledByDefault = true;
  static constexpr bool IsSoundEnabledByDefault = true;
  static constexpr int CurrentLevelNumberByDefault = 1;
  static constexpr int CurrentKeysCountByDefault = 0;
  static constexpr int CurrentStarsCountByDefault = 0;
  static constexpr int SoftCurrencyDefault = 0;
  // The ISO code the saved country code is compared with, exactly (case-sensitive).
  static constexpr std::string_view ChinaCountryCode = "cn";

  MulticastEvent<int>& OnCurrentLevelChanged() override { return on_current_level_changed_; }

  bool IsVibrationEnabled() const override;
  void SetIsVibrationEnabled(bool value) override;
  bool IsMusicEnabled() const override;
  void SetIsMusicEnabled(bool value) override;
  bool IsSoundEnabled() const override;
  void SetIsSoundEnabled(bool value) override;
  int CurrentLevelNumber() const override;
  void SetCurrentLevelNumber(int value) override;
  int CurrentKeysCount() const override;
  void SetCurrentKeysCount(int value) override;
  int CurrentStarsCount() const override;
  void SetCurrentStarsCount(int value) override;
  int SoftCurrency() const override;
  void SetSoftCurrency(int value) override;
  std::string CountryCode() const override;
  void SetCountryCode(std::string_view value) override;
  bool IsLocatedInChina() const override;

 private:
  MulticastEvent<int> on_current_level_changed_;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::StatisticsManager, "Quillmoor.Framework", "StatisticsManager");
