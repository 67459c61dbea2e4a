/*
 * Lets components play sounds by key or from a single config, leaving mixing and release to the
 * manager. The manager pointer is borrowed and must be set before playing and outlive its use
 * here. Started sounds are remembered by their wrappers, which are handed back to the manager to
 * stop them.
 */
#include "device/sound/sound_players.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace quillmoor::device {

namespace {
const std::shared_ptr<const SoundConfig> kNoConfig;
}

void SoundConfigsPlayer::Initialize(ISoundManager* soundManager) {
  sound_manager_ = soundManager;
  wrappers_.clear();
}

void SoundConfigsPlayer::Deinitialize() {
  if (sound_manager_ != nullptr)
    for (const auto& [key, wrapper] : wrappers_) sound_manager_->Stop(wrapper);
  wrappers_.clear();
}

const std::shared_ptr<const SoundConfig>& SoundConfigsPlayer::Pick(std::string_view soundId) const {
  const auto found = sound_configs_.find(soundId);
  if (found == sound_configs_.end())
    throw SoundException("Sound with key " + std::string(soundId) + " was not set in SoundConfigsPlayer");
  const auto& configs = found->second;
  if (configs.empty()) return kNoConfig;
  // With three configs the valid indexes are 0 to 2, so this relies on Range leaving out its upper
  // bound.
  return configs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(configs.size())))];
}

std::shared_ptr<IAudioSourceWrapper> SoundConfigsPlayer::PlaySound(
    std::string_view soundId, ISoundManager::FinishPlayCallback finishPlayCallback) {
  const auto& config = Pick(soundId);
  if (sound_manager_ == nullptr) throw SoundException("SoundConfigsPlayer is not initialized");
  return sound_manager_->Play(config, std::move(finishPlayCallback));
}

void SoundConfigsPlayer::StartSound(std::string_view soundId) {
  const auto& config = Pick(soundId);
  // The entry stays after a single play ends by itself, so the key can start again only once
  // StopSound has removed it.
  if (wrappers_.contains(soundId)) return;
  if (sound_manager_ == nullptr) throw SoundException("SoundConfigsPlayer is not initialized");
  wrappers_.emplace(std::string(soundId), sound_manager_->Play(config));
}

void SoundConfigsPlayer::StopSound(std::string_view soundId) {
  const auto found = wrappers_.find(soundId);
  if (found == wrappers_.end()) return;
  if (sound_manager_ != nullptr) sound_manager_->Stop(found->second);
  wrappers_.erase(found);
}

void SoundConfigsPlayer::StopAllSounds() {
  // StopSound erases from wrappers_, so the loop walks the table, which stays unchanged; keys
  // without a started sound do nothing.
  for (const auto& [key, configs] : sound_configs_) StopSound(key);
}

void SoundPlayer::Describe(engine::ComponentType<SoundPlayer>& type) {
  type.Field("config", &SoundPlayer::config_field_);
}

const std::shared_ptr<const SoundConfig>& SoundPlayer::GetConfig() {
  // A config from SetConfig wins over the field. A failed read is logged and leaves config_ null,
  // so each later call tries and logs again, and PlaySound hands the manager a null config, which
  // it rejects by throwing.
  if (!config_ && !config_field_.is_null()) {
    try {
      config_ = SoundConfig::FromJsonOrName(GetName(), config_field_);
    } catch (const std::exception& error) {
      engine::LogException(error, "SoundPlayer " + GetName());
    }
  }
  return config_;
}

void SoundPlayer::PlaySound() {
  if (sound_manager_ == nullptr) {
    engine::LogError("SoundPlayer " + GetName() + " has no sound manager");
    return;
  }
  wrapper_ = sound_manager_->Play(GetConfig());
}

void SoundPlayer::StopSound() {
  // The wrapper is kept after the stop; SoundManager ignores it once it is released.
  if (wrapper_ && sound_manager_ != nullptr) sound_manager_->Stop(wrapper_);
}

void RegisterSoundComponents() { engine::ComponentRegistry::Register<SoundPlayer>("SoundPlayer"); }

}  // namespace quillmoor::device
