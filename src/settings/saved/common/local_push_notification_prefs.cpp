/*
 * Reads and writes one boolean in CustomPlayerPrefs under a fixed key, passing the caller's
 * default on for the case where nothing is saved.
 */
#include "settings/saved/common/local_push_notification_prefs.h"

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {

bool LocalPushNotificationPrefs::AreNotificationsEnabled(bool defaultValue) const {
  return framework::CustomPlayerPrefs::GetBool(AreNotificationsEnabledKey, defaultValue);
}
void LocalPushNotificationPrefs::EnableNotifications(bool isEnabled) {
  framework::CustomPlayerPrefs::SetBool(AreNotificationsEnabledKey, isEnabled);
}

}  // namespace quillmoor::settings
