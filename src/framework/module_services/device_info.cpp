/*
 * Provides a device id made by hashing the platform identifier with a configured salt. A request
 * looks in memory first, then in storage, and computes and saves the id when both are empty. The
 * asynchronous form wraps the same synchronous path.
 */
#include "framework/module_services/device_info.h"

#include <algorithm>
#include <cctype>

#include "framework/module_services/device_identity.h"
#include "framework/module_services/storage_utility.h"
#include "framework/logging/custom_debug.h"
#include "framework/module_services/hash_utilities.h"

namespace quillmoor::framework {

namespace {
// Built on first use and shared by the whole process; an empty string means no id is loaded yet.
std::string& DeviceId() {
  static std::string id;
  return id;
}
}  // namespace

void DeviceInfoSettings::FromJson(const nlohmann::json& data) {
  deviceIdHashSalt = data.value("deviceIdHashSalt", std::string());
}

std::string DeviceInfo::UUID() { return framework::DeviceIdentity::UniqueIdentifier(); }
std::string DeviceInfo::OperationSystemVersion() { return framework::DeviceIdentity::OperationSystemVersion(); }
std::string DeviceInfo::DeviceIdHashSalt() { return DeviceInfoSettings::Instance()->deviceIdHashSalt; }

void DeviceInfo::RequestDeviceId(const std::function<void(const std::string&)>& callback) {
  std::string& deviceId = DeviceId();
  if (deviceId.empty()) deviceId = framework::StorageUtility::Instance().Load(DeviceIdKey);
  if (deviceId.empty()) {
    std::string identifier = UUID();
    // Lowercased so that the same identifier in another letter case hashes to the same id.
    std::transform(identifier.begin(), identifier.end(), identifier.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string salt = DeviceIdHashSalt();
    if (salt.empty()) CustomDebug::LogWarning("Device id salt is not configured");
    deviceId = HashUtilities::Sha1Hash(identifier, salt);
    // Once saved, the id is loaded instead of computed, so a later change of salt does not alter
    // it.
    framework::StorageUtility::Instance().Save(DeviceIdKey, deviceId);
  }
  if (callback) callback(deviceId);
}

std::future<std::string> DeviceInfo::RequestDeviceIdAsync(int delayMilliseconds) {
  (void)delayMilliseconds;
  std::promise<std::string> promise;
  // The callback runs before RequestDeviceId returns, so capturing the local promise by reference
  // is valid and the returned future is already ready.
  RequestDeviceId([&promise](const std::string& id) { promise.set_value(id); });
  return promise.get_future();
}

// Clears the copy in memory; an id in storage is loaded again by the next request.
void DeviceInfo::ResetForTests() { DeviceId().clear(); }

}  // namespace quillmoor::framework
