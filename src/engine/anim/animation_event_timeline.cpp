/*
 * Fires a list of timed events as a clock advances. OnEnable takes a sorted copy of the list and
 * rewinds; Update then feeds frame time to Advance, which walks the copy with one index, so
 * entries already passed are not looked at again.
 */
#include "engine/anim/animation_event_timeline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/time.h"

namespace quillmoor::engine {

void from_json(const nlohmann::json& json, AnimationEvent& value) {
  if (!json.is_object()) throw std::invalid_argument("an animation event must be an object");
  value.time = json.at("time").get<float>();
  // NaN has to be refused here, since comparing it would break the ordering that SortEvents relies
  // on.
  if (!std::isfinite(value.time) || value.time < 0.0f)
    throw std::invalid_argument("an animation event's time must be a number not below 0");
  value.event = json.at("event").get<std::string>();
  if (value.event.empty()) throw std::invalid_argument("an animation event needs an \"event\" name");
  value.argument = json.value("argument", std::string{});
}

void to_json(nlohmann::json& json, const AnimationEvent& value) {
  json = {{"time", value.time}, {"event", value.event}, {"argument", value.argument}};
}

void AnimationEventTimeline::Describe(ComponentType<AnimationEventTimeline>& type) {
  type.Field("events", &AnimationEventTimeline::events).Field("unscaledTime", &AnimationEventTimeline::unscaledTime);
}

float AnimationEventTimeline::Duration() const {
  float last = 0.0f;
  for (const auto& entry : events) last = std::max(last, entry.time);
  return last;
}

void AnimationEventTimeline::SortEvents() {
  // Edits to events take effect at the next activation, as playback uses this copy. The stable
  // sort keeps entries of equal time in listed order.
  sorted_ = events;
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationEventTimeline::OnEnable() {
  SortEvents();
  elapsed_ = 0.0f;
  next_ = 0;
  playing_ = true;
}

void AnimationEventTimeline::OnDisable() {
  playing_ = false;
  elapsed_ = 0.0f;
}

void AnimationEventTimeline::Update() {
  Advance(static_cast<float>(unscaledTime ? Time::GetUnscaledDeltaTime() : Time::GetDeltaTime()));
}

void AnimationEventTimeline::Advance(float seconds) {
  if (!playing_) return;
  elapsed_ += std::max(0.0f, seconds);
  // A handler may deactivate the object (which stops the clock) or destroy it: copy what is fired.
  while (playing_ && next_ < sorted_.size() && sorted_[next_].time <= elapsed_) {
    // The index moves on before the handler runs, so a nested Advance cannot fire this entry
    // twice.
    const AnimationEvent entry = sorted_[next_++];
    if (handler_) {
      // The copy keeps the callable alive if it replaces itself through SetHandler.
      const Handler handler = handler_;
      handler(entry);
    }
  }
}

void RegisterAnimationEventTimeline() {
  ComponentRegistry::RegisterOnce<AnimationEventTimeline>("AnimationEventTimeline");
}

}  // namespace quillmoor::engine
