#pragma once
// The sound device: the mixer on the platform's audio output (Platform::StartAudio). Nothing opens it by itself: the
// application opens it when it runs with a window; headless runs and tests leave it closed,
// and every source then plays silently on the game clock (see AudioSource). Main thread only,
// except where marked.

#include <cstdint>

namespace quillmoor::engine {

// Order of the audio frame hook in FramePhase::Update (before the async module's posted
// work, so a mixer end queued during the frame is seen in the same pass).
inline constexpr int kAudioHookOrder = 900;

class AudioDevice {
 public:
  // Opens the default output (44.1 kHz stereo, kChannels mixing channels). False, with a
  // logged warning, when the platform's audio or the mixer cannot start; sources stay silent then.
  static bool Open();
  // Halts every channel; playing sources go on silently on the clock.
  static void Close();
  static bool IsOpen() noexcept;

  // The mixer's channel-finished callback. Any thread (the mixer calls it on its own): it
  // only queues the end to the main thread.
  static void ChannelFinished(int channel);

  static constexpr int kChannels = 32;
};

// Adds the audio frame hook to FrameLoop once (AudioSource::Create calls it).
void InstallAudioFrameHook();

}  // namespace quillmoor::engine
