#pragma once
// The battle's wind as a force along X, rolled anew at every turn start. A battle without wind
// still rolls (and raises OnUpdated), but its wind vector is zero. A positive value pushes
// towards +x. Main thread only.

#include <functional>

#include "engine/core/math.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::level {

class IReadOnlyLevelFlowEvents;

class WindPowerCalculator {
 public:
  // The largest wind strength; every roll lies in [-windPowerMaxValue, +windPowerMaxValue].
  float windPowerMaxValue = 75.0f;

  WindPowerCalculator() = default;
  ~WindPowerCalculator();
  WindPowerCalculator(const WindPowerCalculator&) = delete;
  WindPowerCalculator& operator=(const WindPowerCalculator&) = delete;

  // Keeps the hub (borrowed, outliving Deinitialize) and rolls at each of its turn starts.
  // Initializing again first drops the earlier hub's subscription.
  void Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, bool isEnabled);
  void Deinitialize();
  bool IsInitialized() const noexcept { return level_flow_events_ != nullptr; }

  // A sign draw first, then a uniform strength; raises OnUpdated.
  void Roll();

  bool IsEnabled() const noexcept { return is_enabled_; }
  void SetIsEnabled(bool enabled) noexcept { is_enabled_ = enabled; }
  float WindPowerValue() const noexcept { return value_; }
  engine::Vector2 GetWindPowerVector() const noexcept {
    return is_enabled_ ? engine::Vector2{value_, 0.0f} : engine::Vector2{0.0f, 0.0f};
  }

  int SubscribeOnUpdated(std::function<void()> callback) { return on_updated_.Subscribe(std::move(callback)); }
  void UnsubscribeOnUpdated(int token) { on_updated_.Unsubscribe(token); }
  std::size_t OnUpdatedCount() const { return on_updated_.Count(); }

  // A fixed wind, for scenes that run without the flow hub (the duel, weapon previews).
  void SetWind(bool hasWind, float value) noexcept {
    is_enabled_ = hasWind;
    value_ = value;
  }
  bool HasWind() const noexcept { return is_enabled_; }
  float WindValue() const noexcept { return value_; }

 private:
  IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  int turn_started_token_ = 0;
  bool is_enabled_ = false;
  float value_ = 0.0f;
  foundation::CallbackList<> on_updated_;
};

}  // namespace quillmoor::level
