#pragma once
// The haptics service over the engine's haptics stand-in: haptic ids map to haptic kinds
// (an authored table), and a request plays only when the vibration switch is on, the
// service is not blocked (game pause) and strictly more than `delayBetweenTaptics` seconds
// of game time have passed since the last haptic played. Dropped requests are not queued.
//
// Settings file content/settings/Common/TapticService.json:
//   {"delayBetweenTaptics": 0.1, "taptics": [{"id": "tank_aim", "haptic": "Selection"}, ...]}
// Main thread only.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/device/game_service_interfaces.h"
#include "engine/platform/haptics.h"

namespace quillmoor::device {

enum class HapticKind { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None };

const char* HapticKindName(HapticKind kind) noexcept;

class TapticException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TapticHapticPair {
  std::string id = "item_click";
  HapticKind haptic = HapticKind::Selection;
};

struct TapticServiceSettings {
  float delayBetweenTaptics = 0.0f;
  std::vector<TapticHapticPair> taptics;

  // Throws TapticException for a malformed record (kinds by name or number).
  static TapticServiceSettings FromJson(const nlohmann::json& json);
  // content/settings/Common/TapticService.json. Throws TapticException.
  static TapticServiceSettings Load();
};

class TapticService final : public ITapticService {
 public:
  // Throws TapticException when two entries share an id.
  explicit TapticService(TapticServiceSettings settings);

  bool IsTapticEnabled() const override { return is_enabled_; }
  void SetTapticEnabled(bool enabled) override { is_enabled_ = enabled; }
  void Play(std::string_view tapticId) override;
  void Play(HapticKind kind) override;
  void SetBlocked(bool isBlocked) override { is_blocked_ = isBlocked; }
  bool IsBlocked() const noexcept { return is_blocked_; }

  // The kind bound to an id, or None.
  HapticKind FindKind(std::string_view tapticId) const;

 private:
  void PlayKind(std::string_view id, HapticKind kind);

  std::map<std::string, HapticKind, std::less<>> taptics_;
  engine::MinimumIntervalGate gate_;
  bool is_enabled_ = false;  // the saved switch is off until the player turns it on
  bool is_blocked_ = false;
};

}  // namespace quillmoor::device
