/*
 * Turns timeline cues of a grave's fatality into callbacks, and plays sounds and haptics by id.
 * FatalityAnimationController installs itself as the timeline's handler in Initialize, starts by
 * activating its object, and raises one callback list per cue. It holds no reference to the two
 * players; subscribers to its lists carry the ids across. Each player turns its JSON field into a
 * lookup table in Initialize, which must run before Play can find anything. The codec at the top
 * lets anchored objects be read, written and cloned as scene fields.
 */
#include "battle/terrain/graves/fatality_animation.h"

#include "battle/terrain/graves/grave_exceptions.h"
#include "device/sound/sound_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "foundation/components/scene_object_extensions.h"

namespace quillmoor::engine {

// Teaches the scene files the {"anchor", "transform"} pair. Either key may be absent, and the
// member then keeps the value it had. While a key is read, its name is appended to the context's
// location, so a failure points at that key; the location is put back at the end.
template <>
struct FieldCodec<terrain::FatalityAnchoredObject> {
  static void Read(const nlohmann::json& json, terrain::FatalityAnchoredObject& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("an anchored object needs \"anchor\" and \"transform\"");
    const std::string location = context.GetLocation();
    if (const auto anchor = json.find("anchor"); anchor != json.end()) {
      context.SetLocation(location + ".anchor");
      FieldCodec<level::AnchorType>::Read(*anchor, value.Anchor, context);
    }
    if (const auto transform = json.find("transform"); transform != json.end()) {
      context.SetLocation(location + ".transform");
      FieldCodec<Handle<Transform>>::Read(*transform, value.Transform, context);
    }
    context.SetLocation(location);
  }
  static void Write(nlohmann::json& json, const terrain::FatalityAnchoredObject& value, WriteContext& context) {
    json = nlohmann::json::object();
    FieldCodec<level::AnchorType>::Write(json["anchor"], value.Anchor, context);
    FieldCodec<Handle<Transform>>::Write(json["transform"], value.Transform, context);
  }
  // Only the handle needs remapping when an object is cloned; the anchor is a plain enum value
  // that refers to nothing.
  static void Remap(terrain::FatalityAnchoredObject& value, const CloneContext& context) {
    FieldCodec<Handle<Transform>>::Remap(value.Transform, context);
  }
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

// ---- Animation

void FatalityAnimationController::Describe(engine::ComponentType<FatalityAnimationController>& type) {
  type.Field("anchoredObjects", &FatalityAnimationController::anchoredObjects)
      .Field("timeline", &FatalityAnimationController::timeline);
}

// An explicitly set timeline wins over one on this object. The result is null when there is
// neither, so callers check it.
engine::AnimationEventTimeline* FatalityAnimationController::Timeline() const {
  if (auto* own = timeline.Get()) return own;
  return GetComponent<engine::AnimationEventTimeline>().get();
}

void FatalityAnimationController::Initialize(const level::AnchorsContainer* anchors) {
  GetGameObject().SetActive(false);
  // The handler captures this, so Deinitialize has to remove it before the controller goes away.
  // It is installed before the anchors check, so cues work without anchors as well.
  if (auto* events = Timeline())
    events->SetHandler([this](const engine::AnimationEvent& entry) { OnTimelineEvent(entry); });
  if (anchors == nullptr) return;
  for (const auto& anchored : anchoredObjects) {
    engine::Transform* transform = anchored.Transform.Get();
    if (transform == nullptr || !anchors->Contains(anchored.Anchor)) continue;
    engine::Vector3 position = transform->GetPosition();
    position.z = anchors->GetPositionZ(anchored.Anchor);
    transform->SetPosition(position);
  }
}

void FatalityAnimationController::Activate() { GetGameObject().SetActive(true); }

void FatalityAnimationController::Deinitialize() {
  if (auto* events = Timeline()) events->SetHandler(nullptr);
  if (auto* object = TryGetGameObject(); object != nullptr && !object->IsDestroyed()) object->SetActive(false);
}

// Names must match exactly, including case. The argument is used only by the sound and haptic
// cues.
void FatalityAnimationController::OnTimelineEvent(const engine::AnimationEvent& entry) {
  if (entry.event == "Shake") {
    Shake();
  } else if (entry.event == "PlaySound") {
    PlaySound(entry.argument);
  } else if (entry.event == "PlayTaptic") {
    PlayTaptic(entry.argument);
  } else if (entry.event == "Finish") {
    Finish();
  } else {
    engine::LogWarning("Fatality animation event '" + entry.event + "' is not known: skipped");
  }
}

// ---- Sound

void FatalitySoundPlayer::Describe(engine::ComponentType<FatalitySoundPlayer>& type) {
  type.Field("fatalitySounds", &FatalitySoundPlayer::fatalitySounds);
}

void FatalitySoundPlayer::Initialize(device::ISoundManager* soundManager) {
  sound_manager_ = soundManager;
  // Starting from an empty table lets Initialize run again without its own earlier entries
  // counting as duplicates. If an entry throws, the entries before it remain in the table.
  sounds_.clear();
  const std::string where = "FatalitySoundPlayer of '" + foundation::SceneObjectExtensions::GetFullPath(GetGameObject()) + "'";
  if (!fatalitySounds.is_array()) throw GraveException(where + ": fatalitySounds must be an array");
  for (const auto& pair : fatalitySounds) {
    // The order of the tests matters: contains must pass before the const lookup, which is
    // undefined for a missing key.
    if (!pair.is_object() || !pair.contains("id") || !pair["id"].is_string())
      throw GraveException(where + ": every fatality sound needs an \"id\"");
    const std::string id = pair["id"].get<std::string>();
    if (sounds_.contains(id)) throw GraveException(where + ": the sound id '" + id + "' is set twice");
    // The id is entered even when "sounds" is missing or empty. Has then returns true for it,
    // while Play treats it like an unknown id.
    auto& configs = sounds_[id];
    for (const auto& sound : pair.value("sounds", nlohmann::json::array())) {
      try {
        configs.push_back(device::SoundConfig::FromJsonOrName(id, sound));
      } catch (const std::exception& error) {
        // Rethrown with the object's path and the sound id, which the inner error need not carry.
        throw GraveException(where + ": sound '" + id + "': " + error.what());
      }
    }
  }
}

void FatalitySoundPlayer::Play(const std::string& sound) {
  const auto found = sounds_.find(sound);
  // Checked before the manager, so a wrong id is reported as an error even when no sound could be
  // played. It also guarantees that the random pick below has at least one entry.
  if (found == sounds_.end() || found->second.empty()) {
    engine::LogError("Sound with key '" + sound + "' was not set in 'FatalitySoundPlayer' of '" +
                     foundation::SceneObjectExtensions::GetFullPath(GetGameObject()) + "'");
    return;
  }
  if (sound_manager_ == nullptr) {
    engine::LogWarning("FatalitySoundPlayer has no sound manager: '" + sound + "' not played");
    return;
  }
  const auto& configs = found->second;
  // Relies on the upper bound being excluded: with three configs the index has to be 0, 1 or 2.
  const auto& config = configs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(configs.size())))];
  sound_manager_->Play(config);
}

// ---- Haptics

void FatalityTapticPlayer::Describe(engine::ComponentType<FatalityTapticPlayer>& type) {
  type.Field("fatalityTaptics", &FatalityTapticPlayer::fatalityTaptics);
}

void FatalityTapticPlayer::Initialize(device::ITapticService* tapticService) {
  taptic_service_ = tapticService;
  taptics_.clear();
  if (!fatalityTaptics.is_array()) throw GraveException("FatalityTapticPlayer: fatalityTaptics must be an array");
  for (const auto& pair : fatalityTaptics) {
    if (!pair.is_object() || !pair.contains("id") || !pair.contains("tapticId") || !pair["id"].is_string() ||
        !pair["tapticId"].is_string())
      throw GraveException("FatalityTapticPlayer: every entry needs \"id\" and \"tapticId\"");
    // A repeated id replaces the earlier entry without complaint, unlike in FatalitySoundPlayer:
    // of two "land" entries, the last one's tapticId is played.
    taptics_[pair["id"].get<std::string>()] = pair["tapticId"].get<std::string>();
  }
}

void FatalityTapticPlayer::Play(const std::string& taptic) {
  const auto found = taptics_.find(taptic);
  // The lookup comes before the service check, so an unknown key throws even on a device without
  // haptics. The sound player only logs in the same case, so callers of this one must be ready for
  // the exception.
  if (found == taptics_.end()) throw GraveException("Taptic with key " + taptic + " was not set in FatalityTapticPlayer");
  if (taptic_service_ != nullptr) taptic_service_->Play(found->second);
}

}  // namespace quillmoor::terrain
