#pragma once
// The game's sound service over the engine's audio sources. Each Play makes a new wrapper
// (the handle of that one play) with its own source; at most `maxSoundsCount` play at once,
// and a config played again under the same caller id while its last play is within the
// same-sound threshold (a fraction of its clip) replaces that play. Sounds that end or are
// stopped leave in the manager's next frame step (LateUpdate), where their finish callback
// runs. Works the same headless, where the sources are silent but keep time. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/device/game_service_interfaces.h"
#include "device/sound/audio_source_wrapper.h"
#include "device/sound/sound_config.h"

namespace quillmoor::device {

struct SoundManagerSettings {
  int maxSoundsCount = 10;
  float defaultSameSoundIgnoreThreshold = 0.2f;
};

class SoundManager final : public ISoundManager {
 public:
  // Steps itself from the frame loop while it lives.
  explicit SoundManager(SoundManagerSettings settings = {});
  ~SoundManager() override;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  bool IsSoundEnabled() const override { return is_sound_enabled_ && !is_blocked_; }
  void SetSoundEnabled(bool enabled) override;
  bool IsMusicEnabled() const override { return is_music_enabled_ && !is_blocked_; }
  void SetMusicEnabled(bool enabled) override;

  std::shared_ptr<IAudioSourceWrapper> Play(const std::shared_ptr<const SoundConfig>& config,
                                            FinishPlayCallback finishPlayCallback = {},
                                            std::string_view callerId = {}) override;
  bool Stop(const std::shared_ptr<IAudioSourceWrapper>& wrapper) override;
  void StopAll() override;
  void StopSoundWithFade(const std::shared_ptr<IAudioSourceWrapper>& wrapper, float fadeDuration,
                         std::function<void()> callback = {}) override;
  void SetBlocked(bool isBlocked, std::string_view reason) override;

  void Mute(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason);
  void Unmute(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason);
  void Pause(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason);
  void Unpause(const std::shared_ptr<IAudioSourceWrapper>& wrapper, std::string_view reason);
  void MuteAll(std::string_view reason);
  void UnmuteAll(std::string_view reason);
  void PauseAll(std::string_view reason);
  void UnpauseAll(std::string_view reason);

  // The frame step: ended sounds join the release queue, then the queue is released.
  void CustomUpdate();

  // Live wrappers in start order (tests, tools).
  std::vector<std::shared_ptr<AudioSourceWrapper>> GetActiveSounds() const { return active_sounds_; }
  // Whether the switch that governs a sound of this type lets it be heard.
  bool IsAudible(SoundType type) const;

 private:
  std::shared_ptr<AudioSourceWrapper> FindLive(const std::shared_ptr<IAudioSourceWrapper>& wrapper) const;
  bool StopSound(const std::shared_ptr<AudioSourceWrapper>& wrapper);
  void CheckCapacity(const std::string& id);
  void Enqueue(const std::shared_ptr<AudioSourceWrapper>& wrapper);
  void ApplySwitch(SoundType type);

  SoundManagerSettings settings_;
  std::vector<std::shared_ptr<AudioSourceWrapper>> active_sounds_;
  std::vector<std::shared_ptr<AudioSourceWrapper>> sounds_to_remove_;
  std::map<std::string, std::shared_ptr<AudioSourceWrapper>, std::less<>> active_sounds_by_id_;
  bool is_sound_enabled_ = true;
  bool is_music_enabled_ = true;
  bool is_blocked_ = false;
  int hook_id_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillmoor::device
