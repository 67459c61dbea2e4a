/*
 * Declares the common player settings as an interface and the class that keeps them in saved
 * prefs. Constructing the class has a lasting effect, since it updates the stored first launch
 * flag, so when and how often it is built matters.
 */
#pragma once
// First launch, last battle date, loading screen index and the sound and vibration switches.
// The switch setters also set the statistics manager's switch of the same name.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/type_id.h"
#include "framework/container/statistics_manager_interface.h"

namespace quillmoor::settings {

class ICommonPrefs {
 public:
  virtual ~ICommonPrefs() = default;
  // Has no setter: the answer is decided when the implementation is constructed.
  virtual bool IsFirstLaunch() const = 0;
  // Gives the minimum date when none has been saved, so compare with that before computing elapsed
  // time.
  virtual engine::DateTime LastBattleCompletedDate() const = 0;
  virtual void SetLastBattleCompletedDate(engine::DateTime value) = 0;
  virtual std::uint32_t CurrentLoaderIndex() const = 0;
  virtual void SetCurrentLoaderIndex(std::uint32_t value) = 0;
  virtual bool IsVibrationEnabled() const = 0;
  virtual void SetIsVibrationEnabled(bool value) = 0;
  virtual bool IsMusicEnabled() const = 0;
  virtual void SetIsMusicEnabled(bool value) = 0;
  virtual bool IsSoundEnabled() const = 0;
  virtual void SetIsSoundEnabled(bool value) = 0;
};

class CommonPrefs : public ICommonPrefs {
 public:
  static constexpr std::uint32_t DefaultLoaderIndex = 0;
  // Must equal the statistics manager's own default; a static_assert in the source file stops the
  // build if the two differ.
  static constexpr bool IsVibrationEnabledByDefault = false;
  static constexpr bool IsMusicEnabledByDefault = true;
  static constexpr bool IsSoundEnabledByDefault = true;

  // Saves whether this is the first launch (the key was absent) at once.
  explicit CommonPrefs(std::shared_ptr<framework::IStatisticsManager> statisticsManager);

  bool IsFirstLaunch() const override;
  engine::DateTime LastBattleCompletedDate() const override;
  void SetLastBattleCompletedDate(engine::DateTime value) override;
  std::uint32_t CurrentLoaderIndex() const override;
  void SetCurrentLoaderIndex(std::uint32_t value) override;
  bool IsVibrationEnabled() const override;
  void SetIsVibrationEnabled(bool value) override;
  bool IsMusicEnabled() const override;
  void SetIsMusicEnabled(bool value) override;
  bool IsSoundEnabled() const override;
  void SetIsSoundEnabled(bool value) override;

 private:
  // May be null; the switch setters test it before each use. Shared ownership keeps the manager
  // alive as long as this object.
  std::shared_ptr<framework::IStatisticsManager> statistics_manager_;
  // The key names are fixed at construction and must be ready before the constructor's body, which
  // already uses this one.
  std::string is_first_launch_key_;
  std::string last_battle_completed_date_key_;
  std::string current_loader_index_key_;
  std::string is_vibration_enabled_key_;
  std::string is_music_enabled_key_;
  std::string is_sound_enabled_key_;
};

}  // namespace quillmoor::settings

// Registered under the interface, so the name given here is that of ICommonPrefs and not of the
// class behind it.
QM_REGISTER_TYPE(quillmoor::settings::ICommonPrefs, "Quillmoor.Settings", "ICommonPrefs");
