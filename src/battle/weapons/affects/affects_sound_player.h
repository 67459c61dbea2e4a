#pragma once
// The level's sound of a new status-effect zone: the first "affectsSounds" entry of the affect's
// type plays one of its configs after its delay. While that sound plays (the type's lock) later
// spawns of the same type are silent, so two fire zones laid at once crackle once.
//
// Scene file type "AffectsSoundPlayer", field "affectsSounds": [{"affectType" (a number),
// "soundConfigs" (sound config names), "delay" (seconds)}]; each type at most once.
// A misconfigured list raises AffectException (the affect manager logs it and goes on).
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/weapons/affects/affect_presentation.h"
#include "device/sound/sound_players.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

struct AffectsSounds {
  AffectType affectType = AffectType::None;
  std::vector<std::string> soundConfigs;
  float delay = 0.0f;
};
void from_json(const nlohmann::json& json, AffectsSounds& sounds);
void to_json(nlohmann::json& json, const AffectsSounds& sounds);

class AffectsSoundPlayer : public device::SoundConfigsPlayer, public IAffectsSoundPlayer {
 public:
  static void Describe(engine::ComponentType<AffectsSoundPlayer>& type);

  // Builds the sound keys ("FireZone", "ColdZone", …) from the entries; throws AffectException
  // for a type listed twice or a config that cannot be read.
  void Initialize(device::ISoundManager* soundManager) override;
  // Kills the pending delayed plays, then stops what the base started.
  void Deinitialize() override;
  void PlaySoundForAffect(const IAffect& affect) override;

  std::vector<AffectsSounds> affectsSounds;
  // The playing sound of each type.
  const std::map<AffectType, std::shared_ptr<device::IAudioSourceWrapper>>& SoundLocks() const noexcept {
    return sound_locks_;
  }

 protected:
  void OnDestroy() override;

 private:
  void PlayLocked(AffectType type);

  std::map<AffectType, std::shared_ptr<device::IAudioSourceWrapper>> sound_locks_;
};

}  // namespace quillmoor::weapons
