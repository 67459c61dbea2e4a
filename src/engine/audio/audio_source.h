#pragma once
// A sound source: plays one clip, once or looping, at a volume, and raises OnFinished on the
// main thread when a single play reaches its end by itself (Stop raises nothing).
//
// With the sound device open (AudioDevice) a play goes to an SDL2_mixer channel, whose end is
// reported on the mixer's thread and queued to the main thread (MainThreadDispatcher). Without
// a device (headless, tests, a device that would not open, all channels busy) the source is
// silent but keeps time: its position moves on by the unscaled game clock once per frame,
// starting the frame after Play, and a single play finishes when the position reaches the
// clip's length. Either way GetTime follows the game clock. A finished or stopped source is
// back at position 0.
//
// Volume fades also run on the unscaled game clock, so they go on while the game is paused.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace quillmoor::engine {

class AudioSource : public std::enable_shared_from_this<AudioSource> {
  struct Key {};

 public:
  using FinishedHandler = std::function<void(AudioSource&)>;

  // A new stopped source; it lives as long as its last owner holds it.
  static std::shared_ptr<AudioSource> Create();

  explicit AudioSource(Key);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // A new clip stops the current play.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& GetClip() const noexcept { return clip_; }
  bool GetLoop() const noexcept { return loop_; }
  // A device channel keeps the looping it started with until the next Play.
  void SetLoop(bool loop) noexcept { loop_ = loop; }
  // 0 to 1 (clamped); applies at once.
  float GetVolume() const noexcept { return volume_; }
  void SetVolume(float volume);
  bool IsMuted() const noexcept { return muted_; }
  void SetMuted(bool muted);

  // Starts the clip from its beginning (a playing one restarts). Without a clip nothing
  // happens.
  void Play();
  // Ends the play without OnFinished.
  void Stop();
  void Pause();
  void UnPause();
  // Started and not yet finished or stopped (a paused source still counts).
  bool IsPlaying() const noexcept { return playing_; }
  bool IsPaused() const noexcept { return paused_; }
  // Seconds into the clip, and that over the clip's length (0 for a clip of no length).
  double GetTime() const noexcept { return time_; }
  double GetNormalizedTime() const noexcept;
  // Playing on a device channel (else silent and timed by the clock); -1 when none.
  int GetDeviceChannel() const noexcept { return channel_; }

  // Moves the volume to `target` over `seconds`, then calls `done` once. A new fade
  // replaces the old one, whose `done` is not called. 0 seconds: at the next frame step.
  void FadeVolume(float target, double seconds, std::function<void()> done = {});
  void KillFade() noexcept;
  bool IsFading() const noexcept { return fade_.active; }

  int AddOnFinished(FinishedHandler handler);
  void RemoveOnFinished(int id);

  // One frame of every live source (the frame hook calls it; tests of one module may too).
  static void StepAll(double unscaledDelta);
  // Mixer side: a channel's end as reported on the main thread.
  void OnChannelFinished(std::uint64_t token);
  // The device is closing: plays go on silently.
  void DetachFromDevice() noexcept;

 private:
  struct Fade {
    bool active = false;
    float from = 0.0f;
    float target = 0.0f;
    double duration = 0.0;
    double elapsed = 0.0;
    std::function<void()> done;
  };

  void Step(double unscaledDelta);
  void Finish();
  void ReleaseChannel() noexcept;
  void ApplyVolume() const noexcept;

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool muted_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  std::int64_t start_frame_ = -1;
  int channel_ = -1;
  std::uint64_t channel_token_ = 0;
  Fade fade_;
  std::vector<std::pair<int, FinishedHandler>> on_finished_;
  int next_id_ = 1;
};

}  // namespace quillmoor::engine
