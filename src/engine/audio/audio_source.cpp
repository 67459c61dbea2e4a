/*
 * Runs the play clock, fades and finish callbacks of sources, with or without a mixer channel.
 * Play takes a new token and asks for a channel, and StepAll then advances the live sources once
 * per frame. A single play ends in Finish, reached either from a channel report whose token still
 * matches or from Step once the clock has passed the clip's length. Finish clears the token and
 * playing_, so whichever of the two comes second does nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"
#include "engine/core/reentrant_scratch.h"
#include "engine/core/time.h"

namespace quillmoor::engine {

namespace {

// A device channel whose end report never came (it was lost, or came before the channel was
// known) still ends this long after the clip's length.
constexpr double kDeviceEndGrace = 0.25;

std::vector<std::weak_ptr<AudioSource>>& Sources() {
  static std::vector<std::weak_ptr<AudioSource>> sources;
  return sources;
}

}  // namespace

namespace audio_detail {

void RegisterSource(const std::shared_ptr<AudioSource>& source) { Sources().push_back(source); }

// Counts from 1, which leaves 0 free to mean "no play" in channel_token_ and in the device's
// slots.
std::uint64_t NextToken() noexcept {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace audio_detail

std::shared_ptr<AudioSource> AudioSource::Create() {
  InstallAudioFrameHook();
  auto source = std::make_shared<AudioSource>(Key{});
  audio_detail::RegisterSource(source);
  return source;
}

AudioSource::AudioSource(Key) {}

AudioSource::~AudioSource() { ReleaseChannel(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // Stops first, so the channel is halted while the old clip, and with it the chunk being played,
  // is still held.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMuted(bool muted) {
  muted_ = muted;
  ApplyVolume();
}

void AudioSource::Play() {
  if (!clip_) return;
  ReleaseChannel();
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  // Step skips this frame, because its delta covers time before the play began.
  start_frame_ = Time::GetFrameCount();
  channel_token_ = audio_detail::NextToken();
  // Only a source owned through Create reaches here, so it has an owner.
  channel_ = audio_detail::StartChannel(*clip_, loop_, shared_from_this(), channel_token_);
  // A mixer channel keeps the volume its last user set, so it is set anew for each play.
  ApplyVolume();
}

void AudioSource::Stop() {
  ReleaseChannel();
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  audio_detail::PauseChannel(channel_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  audio_detail::PauseChannel(channel_, false);
}

double AudioSource::GetNormalizedTime() const noexcept {
  const double length = clip_ ? clip_->GetLength() : 0.0;
  return length > 0.0 ? std::min(time_, length) / length : 0.0;
}

void AudioSource::FadeVolume(float target, double seconds, std::function<void()> done) {
  // Starts from the current volume. While the fade runs, a SetVolume call lasts only until the
  // next step, which computes the volume from these values again.
  fade_ = Fade{.active = true,
               .from = volume_,
               .target = std::clamp(target, 0.0f, 1.0f),
               .duration = std::max(seconds, 0.0),
               .elapsed = 0.0,
               .done = std::move(done)};
}

void AudioSource::KillFade() noexcept { fade_ = Fade{}; }

int AudioSource::AddOnFinished(FinishedHandler handler) {
  on_finished_.emplace_back(next_id_, std::move(handler));
  return next_id_++;
}

void AudioSource::RemoveOnFinished(int id) {
  std::erase_if(on_finished_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSource::StepAll(double unscaledDelta) {
  auto& sources = Sources();
  std::erase_if(sources, [](const auto& source) { return source.expired(); });
  // Held through the pass (a step's callback may drop a source), in a list kept from frame to frame.
  static ReentrantScratch<std::shared_ptr<AudioSource>> scratch;
  ReentrantScratch<std::shared_ptr<AudioSource>>::Lease lease(scratch);
  std::vector<std::shared_ptr<AudioSource>>& live = lease.List();
  live.reserve(sources.size());
  for (const auto& source : sources)
    if (auto held = source.lock()) live.push_back(std::move(held));
  // A source created by a callback joins Sources but not this list, so it is first stepped in the
  // next pass.
  for (const auto& source : live) source->Step(unscaledDelta);
}

void AudioSource::Step(double unscaledDelta) {
  const double delta = std::max(unscaledDelta, 0.0);
  if (fade_.active) {
    fade_.elapsed += delta;
    // No duration counts as done at once, which also avoids dividing by zero. Fading from 1 to 0
    // over 2 seconds, 0.5 seconds in, progress is 0.25 and the volume 0.75.
    const double progress = fade_.duration <= 0.0 ? 1.0 : std::min(1.0, fade_.elapsed / fade_.duration);
    volume_ = fade_.from + (fade_.target - fade_.from) * static_cast<float>(progress);
    ApplyVolume();
    if (progress >= 1.0) {
      // The fade is cleared before the callback runs, so a new fade started inside it isn't wiped
      // out.
      auto done = std::move(fade_.done);
      fade_ = Fade{};
      if (done) {
        try {
          done();
        } catch (...) {
          LogCurrentException("audio fade callback");
        }
      }
    }
  }
  if (!playing_ || paused_ || !clip_ || start_frame_ == Time::GetFrameCount()) return;
  const double length = clip_->GetLength();
  time_ += delta;
  if (loop_) {
    // Keeps the overshoot, so the loop doesn't drift: in a 2 second clip, 2.2 becomes 0.2.
    time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
    return;
  }
  if (time_ < length) return;
  // A silent play ends as soon as the length is reached. One on a channel waits for the mixer's
  // report, but no longer than the grace: a 2 second clip ends by the clock at 2.25.
  if (channel_ < 0 || time_ >= length + kDeviceEndGrace) {
    Finish();
  }
}

void AudioSource::OnChannelFinished(std::uint64_t token) {
  // A report from an earlier play carries an old token and must not end the current one.
  if (token != channel_token_ || !playing_) return;
  // Otherwise Finish would halt this channel, which may by now carry another source's play.
  channel_ = -1;  // the mixer has freed it already
  Finish();
}

// playing_ and time_ stay as they are, so Step carries the play on from the same position.
void AudioSource::DetachFromDevice() noexcept { channel_ = -1; }

void AudioSource::Finish() {
  ReleaseChannel();
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  // State is reset before the handlers run, so one of them may call Play again. They run from a
  // copy, so they may add or remove handlers; one removed during the pass is still called in it.
  auto handlers = on_finished_;
  for (const auto& handler : handlers) {
    try {
      handler.second(*this);
    } catch (...) {
      LogCurrentException("audio finished handler");
    }
  }
}

void AudioSource::ReleaseChannel() noexcept {
  if (channel_ >= 0) audio_detail::HaltChannel(channel_, channel_token_);
  channel_ = -1;
  channel_token_ = 0;
}

void AudioSource::ApplyVolume() const noexcept {
  // Muting sends 0 but leaves volume_ alone, so unmuting brings back the set volume, including any
  // fade progress made meanwhile.
  if (channel_ >= 0) audio_detail::SetChannelVolume(channel_, muted_ ? 0.0f : volume_);
}

}  // namespace quillmoor::engine
