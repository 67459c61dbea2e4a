#pragma once
// The battle's spoken and stung commentary: a bell on every hit, "miss" after a shot that damaged
// no other vehicle, the shot ratings of the perfect hub and any id a weapon asks for through the
// feedback hub. Queued calls wait for the one playing, so calls never talk over each other; the
// queue is short and drops its oldest entries.
//
// Level-object component "AudioAnnouncer", fields: "sounds" (a list of {"soundId", "configs": [sound
// config names]}), "maxQueueLength" (3). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/level/level_flow_events.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::device {
class ISoundManager;
class IAudioSourceWrapper;
class SoundConfig;
}  // namespace quillmoor::device
namespace quillmoor::vehicles {
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles

namespace quillmoor::level {

class IReadOnlyFeedbackEvents;
class IReadOnlyPerfectEvents;

class AudioAnnouncerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AudioAnnouncerSoundIds {
  static constexpr const char* Miss = "miss";
  static constexpr const char* DamageBell = "damage_bell";
};

struct AudioAnnouncerSound {
  std::string soundId;
  std::vector<std::string> configs;  // sound config names
};
void to_json(nlohmann::json& json, const AudioAnnouncerSound& sound);
void from_json(const nlohmann::json& json, AudioAnnouncerSound& sound);

class AudioAnnouncer : public engine::Component {
 public:
  enum class AnnounceMode : std::uint32_t {
    None = 0,
    UseQueue = 1,
    IgnoreIfAlreadyAdded = 2,
    CleanAllExceptCurrent = 4,
  };

  std::vector<AudioAnnouncerSound> sounds;
  int maxQueueLength = 3;

  AudioAnnouncer();
  ~AudioAnnouncer() override;

  // Every id the editor offers: the announcer's own, then the shot ratings.
  static std::vector<std::string> AllAnnouncerSoundIDs();

  // All borrowed, outliving Deinitialize. Only the vehicles in the list at this moment are heard.
  // Throws AudioAnnouncerException for a repeated sound id; the sound configs' load failures pass.
  void Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, IReadOnlyFeedbackEvents& feedbackEvents,
                  const VehicleEntities& vehicleEntities, vehicles::VehicleEntity* actingVehicleEntity,
                  device::ISoundManager& soundManager, IReadOnlyPerfectEvents& perfectEvents);
  void Deinitialize();
  bool IsInitialized() const noexcept { return sound_manager_ != nullptr; }

  // Throws AudioAnnouncerException "soundId is null, can't play it" for an empty id.
  void Announce(const std::string& soundId, AnnounceMode mode);

  // The queued ids, front first (the front is the one playing or about to).
  std::vector<std::string> QueuedIds() const;
  vehicles::VehicleEntity* ActingVehicleEntity() const noexcept { return acting_vehicle_entity_; }
  bool EnemyWasDamagedDuringCurrentTurn() const noexcept { return enemy_was_damaged_during_current_turn_; }

  static void Describe(engine::ComponentType<AudioAnnouncer>& type);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  struct Entry {
    std::string id;
    std::uint64_t serial = 0;
  };
  struct LoadedSound {
    std::vector<std::shared_ptr<const device::SoundConfig>> configs;
  };
  struct VehicleSubscription {
    vehicles::VehicleController* vehicle = nullptr;
    std::weak_ptr<engine::Object> life;
    int token = 0;
  };

  bool ActingEnablesAnnouncers() const;
  void OnVehicleDamaged(const vehicles::VehicleController* damaged);
  // Plays the id; a queued play reports its end through OnQueuedFinished(serial).
  void TryPlaySound(const std::string& soundId, const Entry* queued);
  void OnQueuedFinished(std::uint64_t serial);
  void PlayFrontIfIdle();

  std::map<std::string, LoadedSound> sounds_dictionary_;
  std::vector<Entry> queue_;
  std::uint64_t next_serial_ = 0;
  std::uint64_t playing_serial_ = 0;  // 0: no queued sound playing

  IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  IReadOnlyFeedbackEvents* feedback_events_ = nullptr;
  IReadOnlyPerfectEvents* perfect_events_ = nullptr;
  device::ISoundManager* sound_manager_ = nullptr;
  vehicles::VehicleEntity* acting_vehicle_entity_ = nullptr;
  bool enemy_was_damaged_during_current_turn_ = false;
  int turn_started_token_ = 0;
  int shoot_completed_token_ = 0;
  int announce_requested_token_ = 0;
  int perfect_token_ = 0;
  std::vector<VehicleSubscription> event_handlers_by_vehicle_;
};

constexpr AudioAnnouncer::AnnounceMode operator|(AudioAnnouncer::AnnounceMode a, AudioAnnouncer::AnnounceMode b) {
  return static_cast<AudioAnnouncer::AnnounceMode>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasMode(AudioAnnouncer::AnnounceMode mode, AudioAnnouncer::AnnounceMode flag) {
  return (static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(flag)) != 0;
}

}  // namespace quillmoor::level
