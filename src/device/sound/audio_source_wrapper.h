#pragma once
// A playing sound: the handle the sound manager hands out for one play. The manager owns it
// from its start until its release (the frame step after it ended or was stopped); a caller
// keeps it only to pass it back, and after the release it does nothing any more.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "engine/audio/audio_source.h"

namespace quillmoor::device {

class IAudioSourceWrapper {
 public:
  virtual ~IAudioSourceWrapper() = default;
  // Live in its manager (not yet released).
  virtual bool IsValid() const = 0;
  // A single play that has ended by itself.
  virtual bool IsDone() const = 0;
  // Playback position over the clip's length.
  virtual float GetNormalizedTime() const = 0;
  virtual bool IsMuted() const = 0;
  virtual float GetVolume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual bool GetLoop() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual SoundType GetTypeOfSound() const = 0;
  virtual const std::string& GetId() const = 0;
  virtual int GetPriority() const = 0;
  virtual std::optional<float> GetSameSoundIgnoreThreshold() const = 0;
  virtual const std::shared_ptr<const SoundConfig>& GetConfig() const = 0;
  // Reasons stack: a sound resumes or becomes audible only when its last reason is gone.
  // An empty reason records nothing.
  virtual void Pause(std::string_view reason) = 0;
  virtual void Unpause(std::string_view reason) = 0;
  virtual void Mute(std::string_view reason) = 0;
  virtual void Unmute(std::string_view reason) = 0;
  // "[AudioSourceWrapper] clip = <clip>; isPlaying = True|False; loop = True|False".
  virtual std::string ToString() const = 0;
};

class SoundManager;

class AudioSourceWrapper final : public IAudioSourceWrapper {
 public:
  AudioSourceWrapper(SoundManager& manager, std::shared_ptr<const SoundConfig> config,
                     ISoundManager::FinishPlayCallback finishCallback, std::string id);

  bool IsValid() const override { return live_; }
  bool IsDone() const override;
  float GetNormalizedTime() const override;
  bool IsMuted() const override { return source_->IsMuted(); }
  float GetVolume() const override { return source_->GetVolume(); }
  void SetVolume(float volume) override { source_->SetVolume(volume); }
  bool GetLoop() const override { return source_->GetLoop(); }
  void SetLoop(bool loop) override { source_->SetLoop(loop); }
  SoundType GetTypeOfSound() const override { return config_->soundType; }
  const std::string& GetId() const override { return id_; }
  int GetPriority() const override { return config_->priority; }
  std::optional<float> GetSameSoundIgnoreThreshold() const override { return config_->sameSoundIgnoreThreshold; }
  const std::shared_ptr<const SoundConfig>& GetConfig() const override { return config_; }
  void Pause(std::string_view reason) override;
  void Unpause(std::string_view reason) override;
  void Mute(std::string_view reason) override;
  void Unmute(std::string_view reason) override;
  std::string ToString() const override;

  // Manager side.
  engine::AudioSource& GetSource() const noexcept { return *source_; }
  void Play() { source_->Play(); }
  void CustomUpdate();
  // Stops the sound, drops the callback and marks the handle released.
  void Deinitialize();
  ISoundManager::FinishPlayCallback TakeFinishCallback() { return std::move(finish_callback_); }

 private:
  SoundManager* manager_;
  std::shared_ptr<const SoundConfig> config_;
  ISoundManager::FinishPlayCallback finish_callback_;
  std::string id_;
  std::shared_ptr<engine::AudioSource> source_;
  std::vector<std::string> muted_reasons_;
  std::vector<std::string> paused_reasons_;
  bool did_start_ = false;
  bool ended_ = false;
  bool live_ = true;
};

}  // namespace quillmoor::device
