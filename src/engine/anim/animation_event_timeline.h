#pragma once
// The stand-in for an animation clip's events: a list of (time, event, argument) entries that fire
// once each, in time order, from the moment the object is activated (enabled). Deactivating stops
// it; the next activation starts again from 0. The clock is the frame's scaled delta time (the
// real one with "unscaledTime").
//
// Scene file type "AnimationEventTimeline", fields "events": [{"time": 1.0, "event": "Shake",
// "argument": ""}, …] (time in seconds, not negative), "unscaledTime" (false). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

struct AnimationEvent {
  float time = 0.0f;
  std::string event;
  std::string argument;
};

void from_json(const nlohmann::json& json, AnimationEvent& value);
void to_json(nlohmann::json& json, const AnimationEvent& value);

class AnimationEventTimeline : public Component {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;

  static void Describe(ComponentType<AnimationEventTimeline>& type);

  std::vector<AnimationEvent> events;
  bool unscaledTime = false;

  // Replaces the one listener; null removes it. Events fire without a listener too (and are spent).
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Seconds since the last activation; 0 while inactive.
  float Elapsed() const noexcept { return elapsed_; }
  bool IsPlaying() const noexcept { return playing_; }
  // The entries fired since the last activation.
  int FiredCount() const noexcept { return static_cast<int>(next_); }
  // Moves the clock on by `seconds` and fires what became due (the frame step calls it).
  void Advance(float seconds);
  // The time of the last entry (0 without entries).
  float Duration() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SortEvents();

  Handler handler_;
  std::vector<AnimationEvent> sorted_;
  float elapsed_ = 0.0f;
  std::size_t next_ = 0;
  bool playing_ = false;
};

void RegisterAnimationEventTimeline();

}  // namespace quillmoor::engine
