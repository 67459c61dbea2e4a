#pragma once
// The device services that module code reaches through the static locator's cached
// getters. Each is registered in the default container under its interface; the module
// that implements one adds its operations here.

#include <functional>
#include <string>

#include "engine/core/type_id.h"

namespace quillmoor::device {

class IAtTrackingManager {
 public:
  virtual ~IAtTrackingManager() = default;
};
class INotificationManager {
 public:
  virtual ~INotificationManager() = default;
};
// Its mere registration tells the services initializer that consent is handled elsewhere.
class IPrivacyManager {
 public:
  virtual ~IPrivacyManager() = default;
  // The terms and privacy page's address; a manager that has none fails.
  virtual void GetTermsAndPolicyUrl(std::function<void(const std::string&)> /*onSuccess*/,
                                    std::function<void()> onFailure) {
    if (onFailure) onFailure();
  }
};
class ISystemPopupService {
 public:
  virtual ~ISystemPopupService() = default;
  // A native popup with a title, a message and no buttons.
  virtual void ShowPopupWithoutButtons(const std::string& title, const std::string& message) = 0;
};

}  // namespace quillmoor::device

QM_REGISTER_TYPE(quillmoor::device::IAtTrackingManager, "Quillmoor.Device", "IAtTrackingManager");
QM_REGISTER_TYPE(quillmoor::device::INotificationManager, "Quillmoor.Device", "INotificationManager");
QM_REGISTER_TYPE(quillmoor::device::IPrivacyManager, "Quillmoor.Device", "IPrivacyManager");
QM_REGISTER_TYPE(quillmoor::device::ISystemPopupService, "Quillmoor.Device", "ISystemPopupService");
