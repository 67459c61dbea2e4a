/*
 * Plays one sound per affect type at a time, from lists read out of the scene file. Initialize
 * loads the configs under each type's name and must run first; PlaySoundForAffect then finds the
 * type's entry and reaches PlayLocked at once or through a delayed call. PlayLocked records the
 * playing sound in sound_locks_, and the sound's end callback takes it out again. Delayed calls
 * carry this object as their id, so that teardown can cancel them.
 */
#include "battle/weapons/affects/affects_sound_player.h"

#include "device/sound/sound_config.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "engine/tween/tween.h"

namespace quillmoor::weapons {

void from_json(const nlohmann::json& json, AffectsSounds& sounds) {
  sounds.affectType = static_cast<AffectType>(json.value("affectType", 0));
  sounds.soundConfigs = json.value("soundConfigs", std::vector<std::string>{});
  sounds.delay = json.value("delay", 0.0f);
}

void to_json(nlohmann::json& json, const AffectsSounds& sounds) {
  json = {{"affectType", static_cast<int>(sounds.affectType)}, {"soundConfigs", sounds.soundConfigs}, {"delay", sounds.delay}};
}

void AffectsSoundPlayer::Describe(engine::ComponentType<AffectsSoundPlayer>& type) {
  type.Field("affectsSounds", &AffectsSoundPlayer::affectsSounds);
}

void AffectsSoundPlayer::Initialize(device::ISoundManager* soundManager) {
  SoundConfigsPlayer::Initialize(soundManager);
  SoundsDictionary dictionary;
  for (const AffectsSounds& entry : affectsSounds) {
    const std::string key = engine::EnumToString(entry.affectType);
    if (dictionary.contains(key))
      throw AffectException(engine::Format("Affects sounds lists {0} more than once", key));
    auto& configs = dictionary[key];
    for (const std::string& name : entry.soundConfigs) configs.push_back(device::SoundConfig::Load(name));
  }
  // Handed over only when every entry has loaded, so a throw above never leaves a half-filled
  // dictionary set.
  SetSoundsDictionary(std::move(dictionary));
  sound_locks_.clear();
}

void AffectsSoundPlayer::Deinitialize() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  sound_locks_.clear();
  SoundConfigsPlayer::Deinitialize();
}

// The delayed calls hold a bare pointer to this object and must not outlive it.
void AffectsSoundPlayer::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this)); }

void AffectsSoundPlayer::PlaySoundForAffect(const IAffect& affect) {
  if (affectsSounds.empty()) throw AffectException("Affects sounds is empty");
  const AffectType type = affect.AffectType();
  const AffectsSounds* entry = nullptr;
  for (const AffectsSounds& candidate : affectsSounds) {
    if (candidate.affectType == type) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr)
    throw AffectException(engine::Format("No sounds for this affectType: {0}", engine::EnumToString(type)));
  if (entry->delay > 0.0f) {
    // The type is captured, not the affect, which may be gone when the delay ends. The lock is
    // tested only then, so two spawns within a 0.5 second delay both wait, and the second stays
    // silent if the first still plays.
    engine::Tweens::DelayedCall(
        entry->delay, [this, type] { PlayLocked(type); }, false)
        .SetId(static_cast<const void*>(this));
  } else {
    PlayLocked(type);
  }
}

void AffectsSoundPlayer::PlayLocked(AffectType type) {
  // No sound service (sound off): nothing plays, and nothing is wrong.
  if (sound_locks_.contains(type) || GetSoundManager() == nullptr) return;
  // The sound may outlive the player (the level torn down while it plays).
  const std::weak_ptr<engine::Object> alive = shared_from_this();
  auto wrapper = PlaySound(engine::EnumToString(type),
                           [this, alive, type](const std::shared_ptr<device::IAudioSourceWrapper>& done) {
                             if (alive.expired()) return;
                             const auto lock = sound_locks_.find(type);
                             // Only the sound that set the lock may clear it: a late end from
                             // before a Deinitialize must not unlock a newer sound.
                             if (lock != sound_locks_.end() && lock->second == done) sound_locks_.erase(lock);
                           });
  if (wrapper) sound_locks_[type] = wrapper;
}

}  // namespace quillmoor::weapons
