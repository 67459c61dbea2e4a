#pragma once
// Shared between the audio files: the mixer side of sources and clips. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace quillmoor::engine {

class AudioSource;

struct AudioClipAccess {
  // The mixer's chunk of the clip, loaded on first use; null without a file or device.
  static void* Chunk(const AudioClip& clip);
  static void DropChunk(const AudioClip& clip) noexcept;
};

namespace audio_detail {

// Plays the clip on a free channel for `source`; -1 when the device is closed, the clip has
// no samples or no channel is free.
int StartChannel(const AudioClip& clip, bool loop, const std::shared_ptr<AudioSource>& source, std::uint64_t token);
// Ends a channel without reporting its end.
void HaltChannel(int channel, std::uint64_t token) noexcept;
void PauseChannel(int channel, bool paused) noexcept;
void SetChannelVolume(int channel, float volume) noexcept;
void RegisterSource(const std::shared_ptr<AudioSource>& source);
std::uint64_t NextToken() noexcept;
// Releases the mixer chunks of every clip (the device is closing).
void DropAllChunks() noexcept;

}  // namespace audio_detail
}  // namespace quillmoor::engine
