/*
 * Plays a weapon's own sound and remembers what it started so that it can be stopped later.
 * Initialize stores the sound manager and may play at once; PlaySound takes the single or the
 * random path and keeps each non-null handle in played_sounds_. StopSounds walks that list, and
 * Deinitialize calls it only when stopOnDeinit is set. Before Initialize there is no manager, so
 * PlaySound and StopSounds have no audible effect.
 */
#include "battle/weapons/utility/weapon_sound_player.h"

#include "battle/weapons/core/weapon.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace quillmoor::weapons {

namespace {
// Fades are in seconds: a negative one is no fade.
constexpr engine::ValueRange kNotNegative{0.0, engine::kUnbounded};
}  // namespace

void WeaponSoundPlayer::Describe(engine::ComponentType<WeaponSoundPlayer>& type) {
  type.Field("multiSound", &WeaponSoundPlayer::multiSound)
      .Field("config", &WeaponSoundPlayer::config)
      .Field("configs", &WeaponSoundPlayer::configs)
      .Field("activateOnInit", &WeaponSoundPlayer::activateOnInit)
      .Field("stopOnDeinit", &WeaponSoundPlayer::stopOnDeinit)
      .Field("stopWithFade", &WeaponSoundPlayer::stopWithFade)
      .Field("fadeDuration", &WeaponSoundPlayer::fadeDuration, kNotNegative)
      .Operation("PlaySound", &WeaponSoundPlayer::PlaySound)
      .Operation("StopSounds", &WeaponSoundPlayer::StopSounds);
}

void WeaponSoundPlayer::Initialize(const WeaponComponentData& data) {
  sound_manager_ = data.SoundManager;
  // Cleared before the optional PlaySound, so handles from an earlier use are dropped and the new
  // one is kept.
  played_sounds_.clear();
  if (activateOnInit) PlaySound();
}

void WeaponSoundPlayer::Deinitialize() {
  if (stopOnDeinit) StopSounds();
}

void WeaponSoundPlayer::PlaySound() {
  auto played = multiSound ? PlayRandomSound() : PlaySingleSound();
  if (played) played_sounds_.push_back(std::move(played));
}

std::shared_ptr<device::IAudioSourceWrapper> WeaponSoundPlayer::PlaySingleSound() {
  // Checked before Load, so no config is loaded when there is no manager to play it.
  if (sound_manager_ == nullptr || config.empty()) return nullptr;
  return sound_manager_->Play(device::SoundConfig::Load(config));
}

std::shared_ptr<device::IAudioSourceWrapper> WeaponSoundPlayer::PlayRandomSound() {
  // Tested ahead of the manager, so an empty list is logged even when nothing could be played
  // anyway.
  if (configs.empty()) {
    engine::LogWarning("No sounds (id: " + WeaponId() + ")");
    return nullptr;
  }
  if (sound_manager_ == nullptr) return nullptr;
  // The engine's source, so a seeded run picks the same sounds.
  const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(configs.size())));
  return sound_manager_->Play(device::SoundConfig::Load(configs[pick]));
}

void WeaponSoundPlayer::StopSounds() {
  if (sound_manager_ == nullptr) return;
  for (const auto& played : played_sounds_) {
    // The fade settings are read at the stop, not when the sound began, so a change also applies
    // to sounds already started.
    if (stopWithFade) {
      sound_manager_->StopSoundWithFade(played, fadeDuration);
    } else {
      sound_manager_->Stop(played);
    }
  }
}

void WeaponSoundPlayer::OnMultiSoundChanged() {
  if (multiSound) {
    config.clear();
  } else {
    configs.clear();
  }
}

std::string WeaponSoundPlayer::WeaponId() const {
  auto weapon = GetComponentInParent<Weapon>(true);
  // Without a Weapon above it, the object's own name still tells the reader of the log which
  // player is meant.
  return weapon ? weapon->ExternalSettingsId() : GetGameObject().GetName();
}

void RegisterWeaponSoundComponents() {
  engine::ComponentRegistry::RegisterOnce<WeaponSoundPlayer>("WeaponSoundPlayer");
}

}  // namespace quillmoor::weapons
