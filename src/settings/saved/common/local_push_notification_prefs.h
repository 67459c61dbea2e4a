/*
 * Declares the interface for the notifications switch and its implementation over the player prefs
 * store, which has no fields of its own, so its instances share one saved value.
 */
#pragma once
// The notifications switch, under its bare key "are_notifications_enabled".

#include <string_view>

#include "engine/core/type_id.h"

namespace quillmoor::settings {

class IPushNotificationPrefs {
 public:
  virtual ~IPushNotificationPrefs() = default;
  // The caller supplies the default, so two callers can get different answers until a value is
  // saved.
  virtual bool AreNotificationsEnabled(bool defaultValue) const = 0;
  virtual void EnableNotifications(bool isEnabled) = 0;
};

class LocalPushNotificationPrefs : public IPushNotificationPrefs {
 public:
  static constexpr std::string_view AreNotificationsEnabledKey = "are_notifications_enabled";
  bool AreNotificationsEnabled(bool defaultValue) const override;
  void EnableNotifications(bool isEnabled) override;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IPushNotificationPrefs, "Quillmoor.Settings", "IPushNotificationPrefs");
