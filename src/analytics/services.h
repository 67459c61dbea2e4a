#pragma once
// The analytics, A/B test and advertising services that module code reaches through the
// static locator's cached getters. Each is registered in the default container under its
// interface; the module that implements one adds its operations here.

#include "engine/core/type_id.h"

namespace quillmoor::analytics {

class IAdvertisingManager {
 public:
  virtual ~IAdvertisingManager() = default;
};
class IAbTestService {
 public:
  virtual ~IAbTestService() = default;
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
