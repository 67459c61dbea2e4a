/*
 * Listens to turn, shot, rating, feedback and vehicle damage events and turns them into sounds
 * picked from a dictionary of loaded configs. Damage plays a bell directly, while the other events
 * go through a queue in which one sound plays at a time. Each queued entry has its own serial;
 * playing_serial_ holds the one being played, and its finish callback removes the entry and starts
 * the next. Initialize must run before sounds can play, and Deinitialize ends the subscriptions
 * and makes late callbacks harmless to the queue.
 */
#include "battle/flow/feedback/audio_announcer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/contracts/weapons/damage.h"
#include "battle/level/feedback_events.h"
#include "battle/level/perfect_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

void to_json(nlohmann::json& json, const AudioAnnouncerSound& sound) {
  json = {{"soundId", sound.soundId}, {"configs", sound.configs}};
}

// A missing key gives an empty id or list instead of an error; a value of the wrong type still
// throws.
void from_json(const nlohmann::json& json, AudioAnnouncerSound& sound) {
  sound.soundId = json.value("soundId", std::string());
  sound.configs = json.value("configs", std::vector<std::string>());
}

AudioAnnouncer::AudioAnnouncer() = default;
AudioAnnouncer::~AudioAnnouncer() = default;

// Initialize does not compare the sounds list with these ids, so an id outside this list plays too
// if it has configs.
std::vector<std::string> AudioAnnouncer::AllAnnouncerSoundIDs() {
  return {AudioAnnouncerSoundIds::Miss,   AudioAnnouncerSoundIds::DamageBell, PerfectIds::CriticalHit,
          PerfectIds::Hit,                PerfectIds::PerfectShot,            PerfectIds::NoFuel,
          PerfectIds::ToughNut};
}

void AudioAnnouncer::Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, IReadOnlyFeedbackEvents& feedbackEvents,
                                const VehicleEntities& vehicleEntities, vehicles::VehicleEntity* actingVehicleEntity,
                                device::ISoundManager& soundManager, IReadOnlyPerfectEvents& perfectEvents) {
  Deinitialize();
  // Built aside and stored when complete. If a config fails to load or an id repeats, the
  // exception leaves the announcer uninitialised and with no subscriptions, because Deinitialize
  // has already run and sound_manager_ is still null.
  std::map<std::string, LoadedSound> dictionary;
  for (const auto& sound : sounds) {
    LoadedSound loaded;
    for (const auto& name : sound.configs) loaded.configs.push_back(device::SoundConfig::Load(name));
    if (!dictionary.emplace(sound.soundId, std::move(loaded)).second)
      throw AudioAnnouncerException("Announce sound id '" + sound.soundId + "' is listed twice");
  }
  sounds_dictionary_ = std::move(dictionary);
  level_flow_events_ = &levelFlowEvents;
  feedback_events_ = &feedbackEvents;
  perfect_events_ = &perfectEvents;
  sound_manager_ = &soundManager;
  acting_vehicle_entity_ = actingVehicleEntity;
  enemy_was_damaged_during_current_turn_ = false;
  queue_.clear();
  // next_serial_ is not reset with it: serials go on counting across battles, so a late callback
  // from an earlier battle cannot match a new entry.
  playing_serial_ = 0;

  turn_started_token_ = levelFlowEvents.SubscribeOnTurnStarted([this](vehicles::VehicleEntity& entity) {
    acting_vehicle_entity_ = &entity;
    enemy_was_damaged_during_current_turn_ = false;
  });
  // Relies on the shot's damage events having arrived before this one. The flag covers the time
  // since the turn started, and a shot that hurts just the acting vehicle still counts as a miss.
  shoot_completed_token_ = levelFlowEvents.SubscribeOnShootCompleted([this] {
    if (!enemy_was_damaged_during_current_turn_ && ActingEnablesAnnouncers())
      Announce(AudioAnnouncerSoundIds::Miss, AnnounceMode::UseQueue | AnnounceMode::IgnoreIfAlreadyAdded);
  });
  announce_requested_token_ = feedbackEvents.SubscribeOnAudioAnnounceRequested([this](const std::string& id) {
    if (ActingEnablesAnnouncers()) Announce(id, AnnounceMode::UseQueue | AnnounceMode::IgnoreIfAlreadyAdded);
  });
  perfect_token_ = perfectEvents.SubscribeOnPerfectCreated([this](const std::string& id) {
    if (ActingEnablesAnnouncers()) Announce(id, AnnounceMode::UseQueue | AnnounceMode::IgnoreIfAlreadyAdded);
  });
  for (const auto& entity : vehicleEntities) {
    vehicles::VehicleController* controller = entity ? entity->Controller() : nullptr;
    if (controller == nullptr) continue;
    // The weak pointer records whether the controller still exists when Deinitialize wants to
    // unsubscribe. The raw pointer captured below serves for an identity comparison in
    // OnVehicleDamaged.
    VehicleSubscription subscription{controller, controller->weak_from_this(), 0};
    subscription.token = controller->ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged(
        [this, controller](const weapons::DamageData& damage) {
          // Heals travel as negative damage: they are no hit.
          if (damage.ClampedDamage() > 0) OnVehicleDamaged(controller);
        });
    event_handlers_by_vehicle_.push_back(std::move(subscription));
  }
}

// The null checks let this run on an announcer that was never initialised, or twice. With
// playing_serial_ at 0, a finish callback arriving later matches nothing and starts nothing.
void AudioAnnouncer::Deinitialize() {
  queue_.clear();
  playing_serial_ = 0;
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnTurnStarted(turn_started_token_);
    level_flow_events_->UnsubscribeOnShootCompleted(shoot_completed_token_);
  }
  if (feedback_events_ != nullptr) feedback_events_->UnsubscribeOnAudioAnnounceRequested(announce_requested_token_);
  if (perfect_events_ != nullptr) perfect_events_->UnsubscribeOnPerfectCreated(perfect_token_);
  for (const auto& subscription : event_handlers_by_vehicle_)
    if (auto life = subscription.life.lock())
      subscription.vehicle->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDamaged(subscription.token);
  event_handlers_by_vehicle_.clear();
  turn_started_token_ = shoot_completed_token_ = announce_requested_token_ = perfect_token_ = 0;
  level_flow_events_ = nullptr;
  feedback_events_ = nullptr;
  perfect_events_ = nullptr;
  sound_manager_ = nullptr;
  acting_vehicle_entity_ = nullptr;
}

// With no acting vehicle the announcers count as disabled.
bool AudioAnnouncer::ActingEnablesAnnouncers() const {
  return acting_vehicle_entity_ != nullptr && acting_vehicle_entity_->PresentationSettings().IsAudioAnnouncersEnabled;
}

void AudioAnnouncer::OnVehicleDamaged(const vehicles::VehicleController* damaged) {
  // The bell skips the queue and the presentation setting, so it can sound over a queued
  // announcement and also when the acting vehicle damages itself.
  Announce(AudioAnnouncerSoundIds::DamageBell, AnnounceMode::None);
  // Any vehicle other than the acting one counts here, whatever its team.
  if (acting_vehicle_entity_ != nullptr && acting_vehicle_entity_->Controller() != damaged &&
      ActingEnablesAnnouncers())
    enemy_was_damaged_during_current_turn_ = true;
}

void AudioAnnouncer::Announce(const std::string& soundId, AnnounceMode mode) {
  if (soundId.empty()) throw AudioAnnouncerException("soundId is null, can't play it");
  if (!HasMode(mode, AnnounceMode::UseQueue)) {
    TryPlaySound(soundId, nullptr);
    return;
  }
  // Only the last entry is compared. With "hit" and "miss" queued, another "miss" is dropped but
  // another "hit" is added.
  if (HasMode(mode, AnnounceMode::IgnoreIfAlreadyAdded) && !queue_.empty() && queue_.back().id == soundId) return;
  if (HasMode(mode, AnnounceMode::CleanAllExceptCurrent) && queue_.size() > 1) queue_.resize(1);
  // The increment comes first, so serials start at 1 and 0 stays free to mean that nothing queued
  // is playing.
  queue_.push_back(Entry{soundId, ++next_serial_});
  // A limit of at least 1 means the entry just added always survives. With a limit of 3 and a, b,
  // c queued while a plays, adding d leaves b, c, d; a is heard to its end and b follows.
  const std::size_t limit = static_cast<std::size_t>(std::max(maxQueueLength, 1));
  while (queue_.size() > limit) queue_.erase(queue_.begin());
  PlayFrontIfIdle();
}

void AudioAnnouncer::PlayFrontIfIdle() {
  // A sound whose entry was dropped still plays to its end; the next one waits for it.
  if (playing_serial_ != 0 || queue_.empty()) return;
  // Copied because TryPlaySound may finish the entry at once and erase it from queue_, which would
  // leave a reference dangling.
  const Entry front = queue_.front();
  // Set before the call for the same reason: OnQueuedFinished must find this serial here to go on
  // to the next entry. Set afterwards, it would name a sound already over and block the queue.
  playing_serial_ = front.serial;
  TryPlaySound(front.id, &front);
}

void AudioAnnouncer::TryPlaySound(const std::string& soundId, const Entry* queued) {
  if (soundId.empty()) throw AudioAnnouncerException("soundId is null, can't play it");
  const auto found = sounds_dictionary_.find(soundId);
  const std::uint64_t serial = queued != nullptr ? queued->serial : 0;
  if (found == sounds_dictionary_.end() || found->second.configs.empty() || sound_manager_ == nullptr) {
    engine::LogWarning(found == sounds_dictionary_.end()
                           ? "Announce sounds container for id '" + soundId + "' not found"
                           : "Announce sounds for id '" + soundId + "' not found");
    // A sound that cannot be played is reported as finished, so the queue moves on to the next
    // entry instead of waiting for a callback that would not come.
    if (queued != nullptr) OnQueuedFinished(serial);
    return;
  }
  const auto& configs = found->second.configs;
  // One config is drawn at random for each play, so an id with several configs varies.
  const auto& config = configs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(configs.size())))];
  if (queued == nullptr) {
    sound_manager_->Play(config);
    return;
  }
  // The sound may end after this component is gone. The weak pointer is checked before the
  // captured this is used, and the lock keeps the object alive during the call.
  const std::weak_ptr<engine::Object> self = weak_from_this();
  sound_manager_->Play(config, [this, self, serial](const std::shared_ptr<device::IAudioSourceWrapper>&) {
    if (auto alive = self.lock()) OnQueuedFinished(serial);
  });
}

void AudioAnnouncer::OnQueuedFinished(std::uint64_t serial) {
  // Only the finished sound's own entry goes: a newer entry at the front is still to be heard.
  std::erase_if(queue_, [serial](const Entry& entry) { return entry.serial == serial; });
  if (playing_serial_ != serial) return;  // a sound of an earlier battle or a torn-down queue
  // Must be cleared before PlayFrontIfIdle, which does nothing while a serial is set.
  playing_serial_ = 0;
  PlayFrontIfIdle();
}

// A sound still playing after its entry was dropped for length is not in this list.
std::vector<std::string> AudioAnnouncer::QueuedIds() const {
  std::vector<std::string> ids;
  for (const auto& entry : queue_) ids.push_back(entry.id);
  return ids;
}

void AudioAnnouncer::Describe(engine::ComponentType<AudioAnnouncer>& type) {
  type.Field("sounds", &AudioAnnouncer::sounds).Field("maxQueueLength", &AudioAnnouncer::maxQueueLength);
}

}  // namespace quillmoor::level
