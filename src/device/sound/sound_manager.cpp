/*
 * Starts, limits, mutes and releases sounds. Play enters each new wrapper in active_sounds_, which
 * holds it until release, and in active_sounds_by_id_, which holds the latest play of an id.
 * Stopping only queues the wrapper and drops its id entry; it still counts as active until
 * CustomUpdate takes it out, runs its finish callback and deinitializes it. Calls that take a
 * handle look it up in active_sounds_ first and ignore one that is not there.
 */
#include "device/sound/sound_manager.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace quillmoor::device {

SoundManager::SoundManager(SoundManagerSettings settings) : settings_(settings) {
  // LateUpdate: the sources have taken this frame's step in Update.
  hook_id_ = engine::FrameLoop::AddHook(engine::FramePhase::LateUpdate, 0, [this] { CustomUpdate(); });
}

SoundManager::~SoundManager() {
  *alive_ = false;
  engine::FrameLoop::RemoveHook(hook_id_);
  // Finish callbacks do not run on destruction, since Deinitialize drops them.
  for (const auto& wrapper : active_sounds_) wrapper->Deinitialize();
}

bool SoundManager::IsAudible(SoundType type) const {
  return type == SoundType::Common ? IsSoundEnabled() : IsMusicEnabled();
}

void SoundManager::ApplySwitch(SoundType type) {
  const bool audible = IsAudible(type);
  for (const auto& wrapper : active_sounds_) {
    if (wrapper->GetTypeOfSound() != type) continue;
    // The empty reason leaves the reason lists alone, so a sound muted for a reason of its own
    // stays muted when the switch goes on.
    if (audible)
      wrapper->Unmute({});
    else
      wrapper->Mute({});
  }
}

void SoundManager::SetSoundEnabled(bool enabled) {
  is_sound_enabled_ = enabled;
  ApplySwitch(SoundType::Common);
}

void SoundManager::SetMusicEnabled(bool enabled) {
  is_music_enabled_ = enabled;
  ApplySwitch(SoundType::Music);
}

std::shared_ptr<IAudioSourceWrapper> SoundManager::Play(const std::shared_ptr<const SoundConfig>& config,
                                                        FinishPlayCallback finishPlayCallback,
                                                        std::string_view callerId) {
  if (!config) throw SoundException("Can't play null sound config");
  std::string id = config->GetName() + std::string(callerId);
  CheckCapacity(id);
  auto wrapper = std::make_shared<AudioSourceWrapper>(*this, config, std::move(finishPlayCallback), id);
  const SoundType type = config->soundType;
  // The wrapper is in no list yet, so it has to be deinitialized here; its finish callback never
  // runs.
  if (type != SoundType::Common && type != SoundType::Music) {
    wrapper->Deinitialize();
    throw SoundException("Sound config " + config->ToString() + " has unset type of sound");
  }
  wrapper->GetSource().SetMuted(!IsAudible(type));
  wrapper->Play();
  active_sounds_.push_back(wrapper);
  active_sounds_by_id_[id] = wrapper;
  return wrapper;
}

void SoundManager::CheckCapacity(const std::string& id) {
  if (const auto found = active_sounds_by_id_.find(id); found != active_sounds_by_id_.end()) {
    const auto& previous = found->second;
    const float threshold = previous->GetSameSoundIgnoreThreshold().value_or(settings_.defaultSameSoundIgnoreThreshold);
    // With the default of 0.2, a previous play at 0.15 of its clip is replaced, and the limit is
    // not checked because one sound goes for one that comes. At 0.5 the previous play is kept,
    // subject to the limit below, and the new one takes over the id entry.
    if (previous->GetNormalizedTime() <= threshold) {
      StopSound(previous);
      return;
    }
  }
  const auto count = static_cast<int>(active_sounds_.size());
  if (count == 0 || count < settings_.maxSoundsCount) return;
  auto ordered = active_sounds_;
  // The victim ends up last: the lowest priority number, then the furthest progress. Of priority
  // 200 at 0.9, 128 at 0.2 and 128 at 0.7, the last one is stopped. Full ties keep start order, so
  // the latest started goes. Sorting a copy leaves active_sounds_ in start order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a->GetPriority() != b->GetPriority()) return a->GetPriority() > b->GetPriority();
    return a->GetNormalizedTime() < b->GetNormalizedTime();
  });
  StopSound(ordered.back());
}

std::shared_ptr<AudioSourceWrapper> SoundManager::FindLive(const std::shared_ptr<IAudioSourceWrapper>& wrapper) const {
  if (!wrapper || !wrapper->IsValid()) return nullptr;
  for (const auto& live : active_sounds_)
    if (live == wrapper) return live;
  return nullptr;
}

void SoundManager::Enqueue(const std::shared_ptr<AudioSourceWrapper>& wrapper) {
  if (std::find(sounds_to_remove_.begin(), sounds_to_remove_.end(), wrapper) == sounds_to_remove_.end())
    sounds_to_remove_.push_back(wrapper);
}

bool SoundManager::StopSound(const std::shared_ptr<AudioSourceWrapper>& wrapper) {
  const auto found = active_sounds_by_id_.find(wrapper->GetId());
  if (found == active_sounds_by_id_.end()) return false;
  // Must come before the erase: CheckCapacity passes a reference to the map entry itself, and the
  // queue's copy keeps the wrapper alive once that entry is gone.
  Enqueue(wrapper);
  active_sounds_by_id_.erase(found);
  return true;
}

bool SoundManager::Stop(const std::shared_ptr<IAudioSourceWrapper>& wrapper) {
  const auto live = FindLive(wrapper);
  if (!live) return false;
  return StopSound(live);
}

void SoundManager::StopAll() {
  const auto live = active_sounds_;
  for (const auto& wrapper : live) StopSound(wrapper);
}

void SoundManager::StopSoundWithFade(const std::shared_ptr<IAudioSourceWrapper>& wrapper, float fadeDuration,
                                     std::function<void()> callback) {
  const auto live = FindLive(wrapper);
  if (!live) return;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<AudioSourceWrapper> weak = live;
  // The source holds this callback and the wrapper holds the source, so a strong pointer here
  // would form a cycle. The alive token expires with the manager and is tested before this is
  // used. The caller's callback runs even if the wrapper was released meanwhile.
  live->GetSource().FadeVolume(0.0f, fadeDuration, [this, alive, weak, callback = std::move(callback)] {
    if (alive.expired()) return;
    if (auto held = weak.lock()) {
      if (held->IsValid()) StopSound(held);
    }
    if (callback) callback();
  });
}

void SoundManager::SetBlocked(bool isBlocked, std::string_view reason) {
  // Set before the loops, because Unmute asks IsAudible, which reads this flag; in the other order
  // the sounds would stay muted after unblocking.
  is_blocked_ = isBlocked;
  if (isBlocked)
    MuteAll(reason);
  else
    UnmuteAll(reason);
}

void SoundManager::Mute(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason) {
  if (auto live = FindLive(wrapper)) live->Mute(reason);
}
void SoundManager::Unmute(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason) {
  if (auto live = FindLive(wrapper)) live->Unmute(reason);
}
void SoundManager::Pause(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason) {
  if (auto live = FindLive(wrapper)) live->Pause(reason);
}
void SoundManager::Unpause(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason) {
  if (auto live = FindLive(wrapper)) live->Unpause(reason);
}
void SoundManager::MuteAll(std::string_view reason) {
  for (const auto& wrapper : active_sounds_) wrapper->Mute(reason);
}
void SoundManager::UnmuteAll(std::string_view reason) {
  for (const auto& wrapper : active_sounds_) wrapper->Unmute(reason);
}
void SoundManager::PauseAll(std::string_view reason) {
  for (const auto& wrapper : active_sounds_) wrapper->Pause(reason);
}
void SoundManager::UnpauseAll(std::string_view reason) {
  for (const auto& wrapper : active_sounds_) wrapper->Unpause(reason);
}

void SoundManager::CustomUpdate() {
  for (const auto& wrapper : active_sounds_) {
    wrapper->CustomUpdate();
    if (!wrapper->IsDone()) continue;
    Enqueue(wrapper);
    // A later play may have taken over the id, and its entry must survive the end of the older
    // one.
    if (const auto found = active_sounds_by_id_.find(wrapper->GetId());
        found != active_sounds_by_id_.end() && found->second == wrapper)
      active_sounds_by_id_.erase(found);
  }
  // Finish callbacks may start or stop sounds. With the queue moved out, a stop made there waits
  // for the next step and does not disturb this loop.
  auto queue = std::move(sounds_to_remove_);
  sounds_to_remove_.clear();
  for (const auto& wrapper : queue) {
    // Removed before the callback, so the callback sees a valid handle that the manager no longer
    // finds: stopping it there returns false.
    std::erase(active_sounds_, wrapper);
    if (auto callback = wrapper->TakeFinishCallback()) {
      try {
        callback(wrapper);
      } catch (...) {
        // An exception from one callback is logged so that the rest of the queue is still
        // released.
        engine::LogCurrentException("sound finish callback");
      }
    }
    wrapper->Deinitialize();
  }
}

}  // namespace quillmoor::device
