/*
 * Runs one play of a sound on an engine source of its own, from the config's settings to the
 * release. The manager steps it every frame, asks whether it has ended and finally deinitializes
 * it. Pausing and muting each keep a list of reasons, and muting also yields to the manager's
 * sound and music switches.
 */
#include "device/sound/audio_source_wrapper.h"

#include <algorithm>

#include "device/sound/sound_manager.h"

namespace quillmoor::device {

AudioSourceWrapper::AudioSourceWrapper(SoundManager& manager, std::shared_ptr<const SoundConfig> config,
                                       ISoundManager::FinishPlayCallback finishCallback, std::string id)
    : manager_(&manager),
      config_(std::move(config)),
      finish_callback_(std::move(finishCallback)),
      id_(std::move(id)),
      source_(engine::AudioSource::Create()) {
  source_->SetLoop(config_->loop);
  source_->SetVolume(config_->volume);
  source_->SetClip(config_->GetClip());
  // The engine reports a single play's end itself, so even a clip of no length ends.
  source_->AddOnFinished([this](engine::AudioSource&) { ended_ = true; });
}

bool AudioSourceWrapper::IsDone() const {
  if (source_->GetLoop()) return false;
  // Besides the engine's end report, a play counts as ended once it has moved and then stands at 0
  // without playing. did_start_ is needed because a sound that has not moved yet is at 0 too; one
  // paused midway has a time above 0 and is kept.
  return ended_ || (did_start_ && source_->GetTime() <= 0.0 && !source_->IsPlaying());
}

float AudioSourceWrapper::GetNormalizedTime() const { return static_cast<float>(source_->GetNormalizedTime()); }

void AudioSourceWrapper::CustomUpdate() {
  if (source_->GetTime() > 0.0) did_start_ = true;
}

void AudioSourceWrapper::Pause(std::string_view reason) {
  if (!reason.empty()) paused_reasons_.emplace_back(reason);
  source_->Pause();
}

void AudioSourceWrapper::Unpause(std::string_view reason) {
  // Erases every copy, so two pauses with the same reason are undone by one call.
  if (!reason.empty()) std::erase(paused_reasons_, reason);
  if (paused_reasons_.empty()) source_->UnPause();
}

void AudioSourceWrapper::Mute(std::string_view reason) {
  if (!reason.empty()) muted_reasons_.emplace_back(reason);
  source_->SetMuted(true);
}

void AudioSourceWrapper::Unmute(std::string_view reason) {
  if (!reason.empty()) std::erase(muted_reasons_, reason);
  if (!muted_reasons_.empty()) {
    source_->SetMuted(true);
    return;
  }
  // With no reason left the switch still decides: a Common sound stays muted while sound is off.
  source_->SetMuted(!manager_->IsAudible(GetTypeOfSound()));
}

std::string AudioSourceWrapper::ToString() const {
  const auto& clip = source_->GetClip();
  return "[AudioSourceWrapper] clip = " + (clip ? clip->GetName() : std::string("null")) +
         "; isPlaying = " + (source_->IsPlaying() ? "True" : "False") +
         "; loop = " + (source_->GetLoop() ? "True" : "False");
}

void AudioSourceWrapper::Deinitialize() {
  source_->KillFade();
  source_->Stop();
  source_->SetClip(nullptr);
  finish_callback_ = {};
  live_ = false;
}

}  // namespace quillmoor::device
