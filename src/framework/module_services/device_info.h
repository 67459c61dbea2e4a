#pragma once
// The device's OS version and its stable id: SHA-1 of the lower-case device identifier plus a
// salt, made once per installation and saved under "deviceIdKey". The salt is a setting
// (content/resources/DeviceInfoSettings.json, "deviceIdHashSalt"), never built in; the id is
// never logged. Main thread.

#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "framework/singletons/scriptable_singleton.h"

namespace quillmoor::framework {

class DeviceInfoSettings : public ScriptableSingleton<DeviceInfoSettings> {
 public:
  // 32 lower-case letters and digits; ids made with another salt differ from saved ones.
  std::string deviceIdHashSalt;
  void FromJson(const nlohmann::json& data) override;
};

class DeviceInfo {
 public:
  static constexpr std::string_view DeviceIdKey = "deviceIdKey";
  static constexpr std::string_view DefaultAdvertisingId = "00000000-0000-0000-0000-000000000000";

  static std::string UUID();
  static std::string OperationSystemVersion();
  // The salt in force (from the settings).
  static std::string DeviceIdHashSalt();

  // Hands the id to `callback` (which may be empty).
  static void RequestDeviceId(const std::function<void(const std::string&)>& callback);
  // The id; the stand-in answers at once, so no waiting in steps of `delayMilliseconds` is needed.
  static std::future<std::string> RequestDeviceIdAsync(int delayMilliseconds = 250);

  // Tests: forget the id kept for the run.
  static void ResetForTests();
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::DeviceInfoSettings, "Quillmoor.Framework", "DeviceInfoSettings");
