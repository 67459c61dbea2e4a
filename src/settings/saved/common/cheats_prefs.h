/*
 * Gives callers an interface of override switches and one implementation of it. There the inert
 * getters return constants and their setters drop the value, so code written against the interface
 * runs unchanged with these overrides off. Only the debug tanks pair reaches saved prefs.
 */
#pragma once
// Developer overrides. All are inert except CanShowDebugTanks, an optional switch.

#include <optional>
#include <string>

#include "engine/core/type_id.h"

namespace quillmoor::settings {

class ICheatsPrefs {
 public:
  virtual ~ICheatsPrefs() = default;
  virtual bool IsUnlimitedFuel() const = 0;
  virtual void SetIsUnlimitedFuel(bool value) = 0;
  // Three answers: forced on, forced off, or nothing when no override is saved.
  virtual std::optional<bool> CanShowDebugTanks() const = 0;
  virtual void SetCanShowDebugTanks(std::optional<bool> value) = 0;
  virtual bool IsCampaignFortLevelsOverride() const = 0;
  virtual void SetIsCampaignFortLevelsOverride(bool value) = 0;
  virtual bool IsAdsDisabled() const = 0;
  virtual void SetIsAdsDisabled(bool value) = 0;
  virtual std::optional<bool> IsAllWeaponsUnlocked() const = 0;
  virtual bool IsAllModesAvailable() const = 0;
  virtual void SetIsAllModesAvailable(bool value) = 0;
  // Takes no value, unlike the other setters: through this interface the unlock can be requested
  // but not withdrawn.
  virtual void SetAllWeaponsUnlocked() = 0;
};

class CheatsPrefs : public ICheatsPrefs {
 public:
  static constexpr bool IsAdsDisabledDefaultValue = false;

  CheatsPrefs();

  bool IsUnlimitedFuel() const override { return false; }
  // The parameter is unnamed because the value is dropped; a read after setting true still gives
  // false.
  void SetIsUnlimitedFuel(bool) override {}
  std::optional<bool> CanShowDebugTanks() const override;
  void SetCanShowDebugTanks(std::optional<bool> value) override;
  bool IsCampaignFortLevelsOverride() const override { return false; }
  void SetIsCampaignFortLevelsOverride(bool) override {}
  bool IsAdsDisabled() const override { return IsAdsDisabledDefaultValue; }
  void SetIsAdsDisabled(bool) override {}
  // Nothing rather than false, so callers see no override instead of a forced lock.
  std::optional<bool> IsAllWeaponsUnlocked() const override { return std::nullopt; }
  bool IsAllModesAvailable() const override { return false; }
  void SetIsAllModesAvailable(bool) override {}
  void SetAllWeaponsUnlocked() override {}

 private:
  std::string can_show_debug_tanks_key_;
  std::string is_ads_disabled_key_;
  std::string is_campaign_fort_levels_override_key_;
  std::string is_unlimited_fuel_key_;
  std::string is_all_weapons_unlocked_key_;
  std::string is_all_modes_available_key_;
};

}  // namespace quillmoor::settings

// Registers the interface, not CheatsPrefs. The line stands outside the namespace, so the type is
// written with its full name.
QM_REGISTER_TYPE(quillmoor::settings::ICheatsPrefs, "Quillmoor.Settings", "ICheatsPrefs");
