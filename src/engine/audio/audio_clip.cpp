/*
 * Turns WAV files into shared clips and lends their samples to the mixer. Loading keeps only the
 * length and throws the samples away; Chunk reads the file again on the first play with an open
 * device. DropChunk frees that memory, either from the clip's destructor or through DropAllChunks
 * when the device closes. The name cache owns its clips, while the holder set keeps bare pointers,
 * which DropChunk takes out before a clip is gone.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {

namespace {

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

// Clips holding a mixer chunk, so closing the device can release them.
std::set<const AudioClip*>& ChunkHolders() {
  static std::set<const AudioClip*> holders;
  return holders;
}

double ReadWavLength(const std::filesystem::path& file) {
  SDL_AudioSpec wavFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length) == nullptr)
    throw AudioError("cannot read sound " + file.string() + ": " + SDL_GetError());
  SDL_FreeWAV(buffer);
  // Bytes per sample times channels times rate: 16-bit stereo at 44100 Hz gives 2 * 2 * 44100 =
  // 176400 bytes a second, so 352800 bytes last 2 seconds.
  const double bytesPerSecond = static_cast<double>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) *
                                std::max<int>(wavFormat.channels, 1) * wavFormat.freq;
  if (bytesPerSecond <= 0) throw AudioError("sound without a sample rate: " + file.string());
  return static_cast<double>(length) / bytesPerSecond;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, std::filesystem::path file, double length)
    : name_(std::move(name)), file_(std::move(file)), length_(std::max(length, 0.0)) {}

AudioClip::~AudioClip() { AudioClipAccess::DropChunk(*this); }

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  std::filesystem::path file;
  try {
    // The content resolver checks the name; only the extension differs.
    file = ResolveContentFile("sounds", name);
  } catch (const std::exception& error) {
    throw AudioError(std::string("bad sound name: ") + error.what());
  }
  file.replace_extension(".wav");
  auto clip = FromFile(file, std::string(name));
  // Reached only when loading succeeded, so a name that failed is tried afresh on the next call.
  cache.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
  std::error_code error;
  // With the error code overload a file system error also ends up as AudioError, not as a
  // filesystem exception.
  if (!std::filesystem::is_regular_file(file, error)) throw AudioError("sound not found: " + file.string());
  const double length = ReadWavLength(file);
  return std::make_shared<const AudioClip>(Key{}, std::move(name), file, length);
}

std::shared_ptr<const AudioClip> AudioClip::CreateSilent(std::string name, double lengthSeconds) {
  // The empty path makes Chunk return null, so such a clip is only ever timed by the clock.
  return std::make_shared<const AudioClip>(Key{}, std::move(name), std::filesystem::path(), lengthSeconds);
}

// Clips still held elsewhere live on, and a later Load of the same name makes a second clip.
void AudioClip::ClearCache() { Cache().clear(); }

void* AudioClipAccess::Chunk(const AudioClip& clip) {
  if (clip.chunk_ != nullptr) return clip.chunk_;
  if (clip.file_.empty() || !AudioDevice::IsOpen()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file_.string().c_str());
  // The failure isn't remembered: the next play tries the file again and logs again.
  if (chunk == nullptr) {
    LogWarning("Sound " + clip.name_ + " plays silently: " + Mix_GetError());
    return nullptr;
  }
  clip.chunk_ = chunk;
  ChunkHolders().insert(&clip);
  return chunk;
}

void AudioClipAccess::DropChunk(const AudioClip& clip) noexcept {
  if (clip.chunk_ == nullptr) return;
  Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk_));
  clip.chunk_ = nullptr;
  ChunkHolders().erase(&clip);
}

namespace audio_detail {
void DropAllChunks() noexcept {
  // Works on a copy because DropChunk erases from the set, which would invalidate the iterator of
  // a loop over the set itself.
  const auto holders = ChunkHolders();
  for (const AudioClip* clip : holders) AudioClipAccess::DropChunk(*clip);
}
}  // namespace audio_detail

}  // namespace quillmoor::engine
