#pragma once
// The module's statistics service as the static locator's cached getter hands it out: saved
// switches and counters, read and written straight through the preferences store.

#include <string>
#include <string_view>

#include "engine/core/type_id.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::framework {

class IStatisticsManager {
 public:
  virtual ~IStatisticsManager() = default;

  // Raised with the new level number when it changes.
  virtual MulticastEvent<int>& OnCurrentLevelChanged() = 0;

  virtual bool IsVibrationEnabled() const = 0;
  virtual void SetIsVibrationEnabled(bool value) = 0;
  virtual bool IsMusicEnabled() const = 0;
  virtual void SetIsMusicEnabled(bool value) = 0;
  virtual bool IsSoundEnabled() const = 0;
  virtual void SetIsSoundEnabled(bool value) = 0;
  virtual int CurrentLevelNumber() const = 0;
  virtual void SetCurrentLevelNumber(int value) = 0;
  virtual int CurrentKeysCount() const = 0;
  virtual void SetCurrentKeysCount(int value) = 0;
  virtual int CurrentStarsCount() const = 0;
  virtual void SetCurrentStarsCount(int value) = 0;
  virtual int SoftCurrency() const = 0;
  virtual void SetSoftCurrency(int value) = 0;
  virtual std::string CountryCode() const = 0;
  virtual void SetCountryCode(std::string_view value) = 0;
  virtual bool IsLocatedInChina() const = 0;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::IStatisticsManager, "Quillmoor.Framework", "IStatisticsManager");
