#pragma once
// The skeletal animation stand-in: skeleton data (named animations with durations and timed
// user events, skins, bones) read from content/skeletons/<name>.json, and the
// SkeletonAnimation component that plays them on track 0, stepped by the game clock in
// Update. It draws nothing.
//
// Data file: {"animations": {"<name>": {"duration": seconds, "events": [{"name": "...",
// "time": seconds}]}}, "skins": ["default", ...], "bones": [{"name": "...", "x": 0, "y": 0}]}.
// Data is read once per name and shared, so the same name always gives the same data object
// (its identity is what UI state behaviours compare).
//
// Playing: SetAnimation(0, name, loop) replaces the current entry and starts it from time 0.
// Each step crosses the entry's events in time order (OnEvent); reaching the duration raises
// OnComplete; a looping entry then starts its next cycle (events fire again), a single one
// holds at its end and completes only once. Scene file type "SkeletonAnimation", fields
// "skeletonData" (name), "skin", "animationName", "loop", "timeScale". Main thread only.

#include <cstdint>
#include <functional>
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
  Vector2 position;  // local to the skeleton's object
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
  const SkeletonBoneData* FindBone(std::string_view name) const;

 private:
  std::string name_;
  std::vector<SkeletonAnimationData> animations_;
  std::vector<std::string> skins_;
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
  float trackTime = 0.0f;  // seconds since the entry started
  int completedLoops = 0;

  const std::string& GetAnimationName() const { return animation->name; }
  float GetDuration() const { return animation->duration; }
  bool IsComplete() const { return completedLoops > 0; }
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

  const std::string& GetSkin() const noexcept { return skin_; }
  // Throws SkeletalAnimationError for a skin the data does not have.
  void SetSkin(std::string_view skin);
  // A bone of the data, or null; its world position is the object's position plus its own.
  const SkeletonBoneData* FindBone(std::string_view name) const;
  std::optional<Vector3> GetBoneWorldPosition(std::string_view name) const;

  float GetTimeScale() const noexcept { return time_scale_; }
  void SetTimeScale(float scale) noexcept { time_scale_ = scale; }

  // Each returns an id for the matching Remove.
  int AddOnComplete(CompleteHandler handler);
  void RemoveOnComplete(int id);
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
  int next_id_ = 1;
};

// Registers "SkeletonAnimation".
void RegisterAnimComponents();

}  // namespace quillmoor::engine
