#pragma once
// The one game clock. The application loop advances it once per frame; headless runs and
// tests advance it by a fixed step as fast as the CPU allows, so game time never waits on
// the wall clock. Read on the main thread.

#include <cstdint>

namespace quillmoor::engine {

class Time {
 public:
  // Scaled time and its last frame delta (seconds).
  static double GetTime() noexcept;
  static double GetDeltaTime() noexcept;
  // Time and delta that ignore the time scale.
  static double GetUnscaledTime() noexcept;
  static double GetUnscaledDeltaTime() noexcept;
  // Seconds since start-up by the game clock, unscaled.
  static double GetRealtimeSinceStartup() noexcept;
  static double GetFixedDeltaTime() noexcept;
  static void SetFixedDeltaTime(double seconds) noexcept;
  static double GetTimeScale() noexcept;
  static void SetTimeScale(double scale) noexcept;
  static std::int64_t GetFrameCount() noexcept;
  // The frame rate the loop aims at; always positive.
  static int GetTargetFrameRate() noexcept;
  static void SetTargetFrameRate(int framesPerSecond) noexcept;

  // Starts a new frame that lasted `unscaledDelta` seconds.
  static void AdvanceFrame(double unscaledDelta) noexcept;
  // Back to zero (tests).
  static void Reset() noexcept;
};

}  // namespace quillmoor::engine
