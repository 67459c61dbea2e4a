#pragma once
// The analytics, A/B test and advertising services that module code reaches through the
// static locator's cached getters. Each is registered in the default container under its
// interface; the module that implements one adds its operations here.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"

namespace quillmoor::analytics {

// Flags: a lock names the modules it holds back.
enum class AdModule : std::int32_t { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4 };
QM_ENUM_NAMES(AdModule, None, RewardedVideo, Interstitial, Banner);

// The advertising manager's answer to a show request.
enum class AdActionResultType : std::int32_t { Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4 };
QM_ENUM_NAMES(AdActionResultType, Error, Success, Skip, NoInternet, NotAvailable);

class IAdvertisingManager {
 public:
  using AdResultCallback = std::function<void(AdActionResultType)>;
  virtual ~IAdvertisingManager() = default;
  // Tries to show an ad of the module for the placement; the callback gets the answer, at once or
  // once the shown ad is closed.
  virtual void TryShowAdByModule(AdModule module, const std::string& placement, AdResultCallback callback) = 0;
  // Adds or removes one lock reason of the module; the banner's visibility follows at once.
  virtual void LockAd(AdModule module, const std::string& reason) = 0;
  virtual void UnlockAd(AdModule module, const std::string& reason) = 0;
  virtual bool IsAdLocked(AdModule module) const = 0;
};
class IAbTestService {
 public:
  virtual ~IAbTestService() = default;

  // The current data object of the A/B data class T; an object with T's code defaults when
  // the service holds none (no test overrides the class).
  template <class T>
  std::shared_ptr<T> GetTestData() {
    if (auto data = FindTestData(engine::TypeOf<T>())) return std::static_pointer_cast<T>(std::move(data));
    return std::make_shared<T>();
  }

 protected:
  // The object held for `type`, which must be of exactly that class; none when there is none.
  virtual std::shared_ptr<void> FindTestData(engine::TypeId type) {
    (void)type;
    return nullptr;
  }
};
class IAdvertisingManagerSettings {
 public:
  virtual ~IAdvertisingManagerSettings() = default;
};
class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
};
class IAnalyticsProcessor {
 public:
  virtual ~IAnalyticsProcessor() = default;
};
class IAnalyticsManagerSettings {
 public:
  virtual ~IAnalyticsManagerSettings() = default;
};
class IEventsSamplingService {
 public:
  virtual ~IEventsSamplingService() = default;
};

}  // namespace quillmoor::analytics

QM_REGISTER_TYPE(quillmoor::analytics::IAdvertisingManager, "Quillmoor.Analytics", "IAdvertisingManager");
QM_REGISTER_TYPE(quillmoor::analytics::IAbTestService, "Quillmoor.Analytics", "IAbTestService");
QM_REGISTER_TYPE(quillmoor::analytics::IAdvertisingManagerSettings, "Quillmoor.Analytics",
                 "IAdvertisingManagerSettings");
QM_REGISTER_TYPE(quillmoor::analytics::IAnalyticsManager, "Quillmoor.Analytics", "IAnalyticsManager");
QM_REGISTER_TYPE(quillmoor::analytics::IAnalyticsProcessor, "Quillmoor.Analytics", "IAnalyticsProcessor");
QM_REGISTER_TYPE(quillmoor::analytics::IAnalyticsManagerSettings, "Quillmoor.Analytics", "IAnalyticsManagerSettings");
QM_REGISTER_TYPE(quillmoor::analytics::IEventsSamplingService, "Quillmoor.Analytics", "IEventsSamplingService");
