#pragma once
// The store build target the game runs as. The desktop build stands in for the Google Play
// build, so the start-up configuration selects the Google Play bindings.

namespace quillmoor::device {

enum class AndroidTarget { None = 0, GooglePlay = 1, Amazon = 2, Samsung = 3, Huawei = 4 };

class PlatformInfo {
 public:
  // Always the Google Play target.
  static constexpr device::AndroidTarget AndroidTarget() noexcept { return device::AndroidTarget::GooglePlay; }
};

}  // namespace quillmoor::device
