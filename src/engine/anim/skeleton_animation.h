#pragma once
// The skeletal animation stand-in: skeleton data (named animations with durations and timed
// user events, skins, bones) read from content/skeletons/<name>.json, and the
// SkeletonAnimation component that plays them on track 0, stepped by the game clock in
// Update. It draws nothing.
//
// Data file: {"animations": {"<name>": {"duration": seconds, "events": [{"name": "...",
// "time": seconds}]}}, "skins": ["default", ...], "bones": [{"name": "...", "x": 0, "y": 0}]}.
// A skin may also be an object {"name": "...", "attachments": {"<bone>": "<sprite>"}} (what
// is drawn on each bone); a bone may name an earlier "parent" bone (its x, y are then in
// the parent's frame) and a rest "rotation" in degrees.
// Data is read once per name and shared, so the same name always gives the same data object
// (its identity is what UI state behaviours compare).
//
// Playing: SetAnimation(0, name, loop) replaces the current entry and starts it from time 0.
// Each step crosses the entry's events in time order (OnEvent); reaching the duration raises
// OnComplete; a looping entry then starts its next cycle (events fire again), a single one
// holds at its end and completes only once. Each entry has its own id and time scale (the
// component's time scale multiplies it). Scene file type "SkeletonAnimation", fields
// "skeletonData" (name), "skin", "animationName", "loop", "timeScale". Main thread only.
//
// Bones: each instance keeps a pose (a rotation per bone, starting at the rest rotation),
// so a gun bone can be turned along an aim. Rotations compose like transforms: a bone's
// rotation is relative to its parent bone, the skeleton's root to its object. World
// positions and drawn directions pass through the object's whole transform (a mirrored
// object mirrors its bones); the "right" axis of a bone is, like Transform::GetRight, the
// rotation alone (scale ignored).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::engine {

struct SkeletonEventData {
  std::string name;
  float time = 0.0f;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<SkeletonEventData> events;  // sorted by time
};

struct SkeletonBoneData {
  std::string name;
  Vector2 position;    // local to the parent bone, or to the skeleton's object for a root
  std::string parent;  // empty for a root bone
  int parentIndex = -1;
  float rotation = 0.0f;  // rest rotation in degrees, relative to the parent
};

struct SkeletonSkinData {
  std::string name;
  std::map<std::string, std::string, std::less<>> attachments;  // bone name -> sprite name
};

class SkeletonData {
 public:
  // Throws std::runtime_error for a malformed text (negative durations included).
  static std::shared_ptr<const SkeletonData> FromJson(std::string name, const nlohmann::json& json);
  // content/skeletons/<name>.json through the content root, read once and kept. Throws
  // std::runtime_error when the file is missing or malformed.
  static std::shared_ptr<const SkeletonData> Load(std::string_view name);
  // Tests: forgets the loaded data.
  static void ClearCache();

  const std::string& GetName() const noexcept { return name_; }
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  std::vector<std::string> GetAnimationNames() const;
  const std::vector<std::string>& GetSkins() const noexcept { return skins_; }
  bool HasSkin(std::string_view skin) const;
  // The skin's attachments, or null for a skin the data does not have.
  const SkeletonSkinData* FindSkin(std::string_view name) const;
  const SkeletonBoneData* FindBone(std::string_view name) const;
  // Index into GetBones(), or -1.
  int FindBoneIndex(std::string_view name) const;
  // Parents come before their children.
  const std::vector<SkeletonBoneData>& GetBones() const noexcept { return bones_; }

 private:
  std::string name_;
  std::vector<SkeletonAnimationData> animations_;
  std::vector<std::string> skins_;
  std::vector<SkeletonSkinData> skin_data_;  // same order as skins_
  std::vector<SkeletonBoneData> bones_;
};

class SkeletalAnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What plays on a track.
struct TrackEntry {
  int trackIndex = 0;
  const SkeletonAnimationData* animation = nullptr;
  bool loop = false;
  float trackTime = 0.0f;  // seconds since the entry started (read; SetTrackTime moves it)
  int completedLoops = 0;
  std::uint64_t id = 0;    // unique per started entry, never 0
  float timeScale = 1.0f;  // this entry's speed; 0 holds it

  const std::string& GetAnimationName() const { return animation->name; }
  float GetDuration() const { return animation->duration; }
  bool IsComplete() const { return completedLoops > 0; }
  float GetAnimationStart() const { return 0.0f; }
  float GetAnimationEnd() const { return animation->duration; }
  // The time inside the current cycle: track time wrapped by the duration when looping,
  // held at the end otherwise.
  float GetAnimationTime() const;
};

class SkeletonAnimation : public Component {
 public:
  using CompleteHandler = std::function<void(const TrackEntry&)>;
  using EventHandler = std::function<void(const TrackEntry&, const SkeletonEventData&)>;

  static void Describe(ComponentType<SkeletonAnimation>& type);

  // Null until set or until Awake loads the named data.
  const std::shared_ptr<const SkeletonData>& GetSkeletonData() const noexcept { return data_; }
  // Clears the track; the skin falls back to the data's first one when it lacks the current.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  void SetSkeletonDataName(std::string name) { data_name_ = std::move(name); }

  // Only track 0 exists: another index, an unknown name or missing data throw
  // SkeletalAnimationError. Returns the new entry (valid until the track changes).
  TrackEntry& SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  void ClearTrack(int trackIndex);
  // The entry playing on the track, or null.
  const TrackEntry* GetCurrent(int trackIndex) const;
  TrackEntry* GetCurrent(int trackIndex);
  // Moves the track's entry to `seconds` (clamped at 0) without firing the events skipped
  // over; a single entry moved to or past its end completes on the next step. Nothing
  // when the track is empty.
  void SetTrackTime(int trackIndex, float seconds);

  const std::string& GetSkin() const noexcept { return skin_; }
  // Throws SkeletalAnimationError for a skin the data does not have.
  void SetSkin(std::string_view skin);
  // The sprite the current skin draws on a bone, or empty.
  std::string GetSkinAttachment(std::string_view bone) const;

  // A bone of the data, or null.
  const SkeletonBoneData* FindBone(std::string_view name) const;
  // Where the bone is in the world (through the bone chain and the object's transform);
  // none for an unknown bone or a component without object.
  std::optional<Vector3> GetBoneWorldPosition(std::string_view name) const;
  // The bone's posed rotation in degrees relative to its parent (rest rotation until set).
  // Setting an unknown bone throws SkeletalAnimationError.
  std::optional<float> GetBoneRotation(std::string_view name) const;
  void SetBoneRotation(std::string_view name, float degrees);
  // The bone's x axis as a world rotation (scale ignored, as Transform::GetRight); the
  // setter turns the bone so that this axis points along `direction` (a zero vector leaves
  // it as it is). Unknown bones: none / SkeletalAnimationError.
  std::optional<Vector2> GetBoneRight(std::string_view name) const;
  void SetBoneRight(std::string_view name, Vector2 direction);
  // The bone's x axis as drawn: through the object's whole transform, mirroring included
  // (unit length).
  std::optional<Vector2> GetBoneWorldDirection(std::string_view name) const;
  // Back to the rest rotations.
  void ResetPose();

  float GetTimeScale() const noexcept { return time_scale_; }
  void SetTimeScale(float scale) noexcept { time_scale_ = scale; }

  // Each returns an id for the matching Remove.
  int AddOnComplete(CompleteHandler handler);
  void RemoveOnComplete(int id);
  // Calls the handler once, at the first completion of the entry with `entryId` (after the
  // general completion handlers). Forgotten without a call when that entry leaves the track
  // first. The id may be passed to RemoveOnComplete.
  int AddOnEntryComplete(std::uint64_t entryId, CompleteHandler handler);
  int AddOnEvent(EventHandler handler);
  void RemoveOnEvent(int id);

  // Moves the current entry on by `seconds` (already scaled); Update calls it with the
  // frame's game time × timeScale.
  void Advance(float seconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // False when a handler changed the track (the old entry is then left alone).
  bool FireEvents(float from, float to, bool includeFrom);
  bool FireComplete();
  void ReplaceEntry();
  // Skeleton-space position and rotation (degrees) of a bone.
  std::pair<Vector2, float> PoseOf(int boneIndex) const;
  int RequireBone(std::string_view name) const;

  struct EntryHandler {
    int id = 0;
    std::uint64_t entryId = 0;
    CompleteHandler handler;
  };

  std::shared_ptr<const SkeletonData> data_;
  std::string data_name_;
  std::string skin_;
  std::string start_animation_;
  bool start_loop_ = true;
  float time_scale_ = 1.0f;
  std::optional<TrackEntry> track_;
  float cycle_time_ = 0.0f;
  bool fresh_cycle_ = false;  // events at the cycle's start are still due
  std::uint64_t generation_ = 0;
  std::vector<std::pair<int, CompleteHandler>> on_complete_;
  std::vector<std::pair<int, EventHandler>> on_event_;
  std::vector<EntryHandler> on_entry_complete_;
  std::vector<float> bone_rotations_;  // posed rotation per bone of the data
  std::uint64_t next_entry_id_ = 1;
  int next_id_ = 1;
};

// Registers "SkeletonAnimation".
void RegisterAnimComponents();

}  // namespace quillmoor::engine
