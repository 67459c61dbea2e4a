/*
 * Connects sources to mixer channels and brings the mixer's end reports back to the main thread.
 * StartChannel files a play under its token twice: in the atomic slot of its channel, for the
 * mixer's thread, and in Plays, for the main thread. When a channel ends, ChannelFinished takes
 * the token from the slot and posts it, and DeliverEnd looks up the source. HaltChannel and Close
 * remove both records, so a report already queued for such a play finds nothing.
 */
#include "engine/audio/audio_device.h"

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"

namespace quillmoor::engine {

namespace {

bool g_open = false;

// What each channel plays, for the mixer's thread: 0 when nothing is expected to end.
std::array<std::atomic<std::uint64_t>, AudioDevice::kChannels> g_channel_tokens{};

// Main thread: the source of each play still on a channel, by its token.
std::unordered_map<std::uint64_t, std::weak_ptr<AudioSource>>& Plays() {
  // Weak pointers, so a running play doesn't keep its source alive.
  static std::unordered_map<std::uint64_t, std::weak_ptr<AudioSource>> plays;
  return plays;
}

void OnMixerChannelFinished(int channel) { AudioDevice::ChannelFinished(channel); }

void DeliverEnd(std::uint64_t token) {
  auto& plays = Plays();
  const auto found = plays.find(token);
  if (found == plays.end()) return;
  auto source = found->second.lock();
  // Erased before the call, since a finished handler may start a new play and so change this map.
  plays.erase(found);
  if (source) source->OnChannelFinished(token);
}

}  // namespace

bool AudioDevice::Open() {
  if (g_open) return true;
  std::string why_not;
  if (!Platform::StartAudio(why_not)) {
    LogWarning("No sound device, sounds stay silent: " + why_not);
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    LogWarning(std::string("The mixer did not open, sounds stay silent: ") + Mix_GetError());
    Platform::StopAudio();
    return false;
  }
  Mix_AllocateChannels(kChannels);
  for (auto& token : g_channel_tokens) token.store(0);
  Mix_ChannelFinished(&OnMixerChannelFinished);
  g_open = true;
  InstallAudioFrameHook();
  return true;
}

void AudioDevice::Close() {
  if (!g_open) return;
  // Slots are zeroed before the halt below, so the ends it raises are dropped and no source takes
  // the closing for a finished play.
  for (auto& token : g_channel_tokens) token.store(0);
  auto plays = std::move(Plays());
  Plays().clear();
  for (const auto& [token, weak] : plays)
    if (auto source = weak.lock()) source->DetachFromDevice();
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  // Comes after the halt, when no channel plays from the chunks any more, and before the mixer
  // closes.
  audio_detail::DropAllChunks();
  Mix_CloseAudio();
  Platform::StopAudio();
  g_open = false;
}

bool AudioDevice::IsOpen() noexcept { return g_open; }

void AudioDevice::ChannelFinished(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  // Reading and clearing in one atomic step lets a play be reported at most once.
  const std::uint64_t token = g_channel_tokens[static_cast<std::size_t>(channel)].exchange(0);
  if (token == 0) return;
  MainThreadDispatcher::Post([token] { DeliverEnd(token); });
}

void InstallAudioFrameHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallAsyncFrameHooks();
  FrameLoop::AddHook(FramePhase::Update, kAudioHookOrder, [] { AudioSource::StepAll(Time::GetUnscaledDeltaTime()); });
}

namespace audio_detail {

int StartChannel(const AudioClip& clip, bool loop, const std::shared_ptr<AudioSource>& source, std::uint64_t token) {
  if (!g_open) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(AudioClipAccess::Chunk(clip));
  if (chunk == nullptr) return -1;
  // The first -1 asks for any free channel; the last argument counts repeats, where -1 is endless
  // and 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= AudioDevice::kChannels) {
    if (channel >= 0) Mix_HaltChannel(channel);
    LogWarning("No free sound channel for " + clip.GetName() + "; it plays silently");
    return -1;
  }
  // The channel number is known only after the start, so an end raised before this store reads 0
  // and is dropped; AudioSource::Step then ends the play by the clock.
  g_channel_tokens[static_cast<std::size_t>(channel)].store(token);
  Plays()[token] = source;
  return channel;
}

void HaltChannel(int channel, std::uint64_t token) noexcept {
  // Done before the checks, so the play is forgotten even when the device is closed.
  Plays().erase(token);
  if (!g_open || channel < 0 || channel >= AudioDevice::kChannels) return;
  // Cleared first, so the report the halt raises is dropped.
  g_channel_tokens[static_cast<std::size_t>(channel)].store(0);
  Mix_HaltChannel(channel);
}

void PauseChannel(int channel, bool paused) noexcept {
  // To the mixer, channel -1 means all channels, so without this check pausing a silent source
  // would pause every sound.
  if (!g_open || channel < 0) return;
  if (paused)
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void SetChannelVolume(int channel, float volume) noexcept {
  if (!g_open || channel < 0) return;
  // Maps 0 to 1 onto the mixer's 0 to 128: a volume of 0.5 becomes 64.
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace audio_detail
}  // namespace quillmoor::engine
