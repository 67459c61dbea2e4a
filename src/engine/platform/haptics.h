#pragma once
// Haptics stand-in: a desktop has no vibrator, so every vibration the game asks for is
// recorded (id, pattern and game time) and, when logging is on, written to the engine log.
// MinimumIntervalGate is the spacing rule haptics use: a request passes only when strictly
// more than the interval of game time has passed since the last one that passed. Main
// thread only.

#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::engine {

struct HapticRecord {
  std::string id;       // what the game asked for ("tank_aim")
  std::string pattern;  // what the device would play ("LightImpact")
  double time = 0.0;    // scaled game time
};

class Haptics {
 public:
  static void Vibrate(std::string_view id, std::string_view pattern);
  // The latest vibrations, oldest first (the oldest are dropped after a few thousand).
  static const std::vector<HapticRecord>& GetRecorded() noexcept;
  static void ClearRecorded() noexcept;
  // Off by default: a drive asks for a vibration every few frames.
  static void SetLogging(bool enabled) noexcept;
};

class MinimumIntervalGate {
 public:
  // `lastPass` is the time counted as the last pass before the first request (0: the clock's
  // start, so a request within the first interval is refused).
  explicit MinimumIntervalGate(double intervalSeconds = 0.0, double lastPass = 0.0) noexcept
      : interval_(intervalSeconds), last_pass_(lastPass) {}

  // True, and remembers `now`, when now − last pass > interval.
  bool TryPass(double now) noexcept;
  // The same on the scaled game clock.
  bool TryPass() noexcept;
  double GetInterval() const noexcept { return interval_; }
  void SetInterval(double seconds) noexcept { interval_ = seconds; }
  double GetLastPass() const noexcept { return last_pass_; }
  void Reset(double lastPass = 0.0) noexcept { last_pass_ = lastPass; }

 private:
  double interval_;
  double last_pass_;
};

}  // namespace quillmoor::engine
