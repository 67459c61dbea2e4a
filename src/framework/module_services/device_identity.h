#pragma once
// Stand-in for the engine's unique device identifier and the OS version on the desktop:
// /etc/machine-id when readable, else a random id made once and kept in the preferences store;
// the kernel release as the OS version. Tests may pin the identifier.

#include <sys/utsname.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/guid.h"
#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::framework {

class DeviceIdentity {
 public:
  static std::string UniqueIdentifier() {
    if (Override()) return *Override();
    std::ifstream file("/etc/machine-id");
    std::string id;
    if (file && std::getline(file, id) && !id.empty()) return id;
    constexpr const char* kGeneratedKey = "device_generated_unique_identifier";
    id = framework::CustomPlayerPrefs::GetString(kGeneratedKey);
    if (id.empty()) {
      id = engine::Guid::NewGuid().ToString();
      framework::CustomPlayerPrefs::SetString(kGeneratedKey, id);
    }
    return id;
  }
  static std::string OperationSystemVersion() {
    utsname info{};
    if (::uname(&info) != 0) return {};
    return info.release;
  }
  // Tests: a fixed identifier; nothing restores the real one.
  static void SetIdentifierForTests(std::optional<std::string> id) { Override() = std::move(id); }

 private:
  static std::optional<std::string>& Override() {
    static std::optional<std::string> value;
    return value;
  }
};

}  // namespace quillmoor::framework
