#pragma once
// The grave's fatality: an object (inactive until Activate) whose event timeline calls Shake,
// PlaySound(id), PlayTaptic(id) and Finish at its authored moments, and the two players the sound
// and haptic cues go through.
//
// File types:
//   "FatalityAnimationController": "anchoredObjects": [{"anchor": AnchorType, "transform": ref}],
//     "timeline" (an AnimationEventTimeline; the one on this object when unset). Timeline events
//     "Shake", "PlaySound" (argument: sound id), "PlayTaptic" (argument: taptic key), "Finish";
//     another name is logged and skipped.
//   "FatalitySoundPlayer": "fatalitySounds": [{"id": "land", "sounds": [config or config name, …]}].
//   "FatalityTapticPlayer": "fatalityTaptics": [{"id": "land", "tapticId": "grave_land"}].
// Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level/anchors.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/anim/animation_event_timeline.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::terrain {

struct FatalityAnchoredObject {
  level::AnchorType Anchor = level::AnchorType::None;
  engine::Handle<engine::Transform> Transform;
};

class FatalityAnimationController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<FatalityAnimationController>& type);

  std::vector<FatalityAnchoredObject> anchoredObjects;
  engine::Handle<engine::AnimationEventTimeline> timeline;

  // Deactivates its object (the animation waits) and moves each anchored transform to its anchor's
  // depth (X and Y kept; without the anchor or a container the depth stays).
  void Initialize(const level::AnchorsContainer* anchors);
  // Activates its object: the timeline starts.
  void Activate();
  void Deinitialize();

  void Shake() { on_shake_.Raise(); }
  void PlaySound(const std::string& sound) { on_play_sound_.Raise(sound); }
  void PlayTaptic(const std::string& taptic) { on_play_taptic_.Raise(taptic); }
  void Finish() { on_finished_.Raise(); }

  foundation::CallbackList<>& OnShake() noexcept { return on_shake_; }
  foundation::CallbackList<const std::string&>& OnPlaySound() noexcept { return on_play_sound_; }
  foundation::CallbackList<const std::string&>& OnPlayTaptic() noexcept { return on_play_taptic_; }
  foundation::CallbackList<>& OnFinished() noexcept { return on_finished_; }

  engine::AnimationEventTimeline* Timeline() const;

 private:
  void OnTimelineEvent(const engine::AnimationEvent& entry);

  foundation::CallbackList<> on_shake_;
  foundation::CallbackList<const std::string&> on_play_sound_;
  foundation::CallbackList<const std::string&> on_play_taptic_;
  foundation::CallbackList<> on_finished_;
};

class FatalitySoundPlayer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<FatalitySoundPlayer>& type);

  nlohmann::json fatalitySounds = nlohmann::json::array();

  // Keeps the manager and builds the table; a malformed entry or a duplicate id throws
  // GraveException naming the object.
  void Initialize(device::ISoundManager* soundManager);
  // One of the id's sounds, picked at random. A missing id (or no manager) is logged and skipped.
  void Play(const std::string& sound);
  bool Has(const std::string& sound) const { return sounds_.contains(sound); }

 private:
  device::ISoundManager* sound_manager_ = nullptr;
  std::unordered_map<std::string, std::vector<std::shared_ptr<const device::SoundConfig>>> sounds_;
};

class FatalityTapticPlayer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<FatalityTapticPlayer>& type);

  nlohmann::json fatalityTaptics = nlohmann::json::array();

  void Initialize(device::ITapticService* tapticService);
  // Throws GraveException "Taptic with key <key> was not set in FatalityTapticPlayer" for a missing
  // key; without a haptics service nothing plays.
  void Play(const std::string& taptic);

 private:
  device::ITapticService* taptic_service_ = nullptr;
  std::unordered_map<std::string, std::string> taptics_;
};

}  // namespace quillmoor::terrain
