/*
 * Ties a random draw to a flow hub's turn starts; Roll stores the new value before raising the
 * update, so listeners already read the new wind.
 */
#include "battle/level/wind_power_calculator.h"

#include "battle/level/level_flow_events.h"
#include "engine/core/random.h"

namespace quillmoor::level {

WindPowerCalculator::~WindPowerCalculator() { Deinitialize(); }

void WindPowerCalculator::Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, bool isEnabled) {
  Deinitialize();
  level_flow_events_ = &levelFlowEvents;
  is_enabled_ = isEnabled;
  // The callback holds this, so the subscription must end before the object does; the destructor
  // sees to that through Deinitialize.
  turn_started_token_ = levelFlowEvents.SubscribeOnTurnStarted([this](vehicles::VehicleEntity&) { Roll(); });
}

void WindPowerCalculator::Deinitialize() {
  // Without a hub there is no token to give back, so repeated calls do nothing.
  if (level_flow_events_ != nullptr) level_flow_events_->UnsubscribeOnTurnStarted(turn_started_token_);
  level_flow_events_ = nullptr;
  turn_started_token_ = 0;
}

void WindPowerCalculator::Roll() {
  // The sign is drawn before the strength so that seeded runs repeat.
  const int sign = engine::Random::Range(0, 2);
  const float strength = engine::Random::Range(-windPowerMaxValue, windPowerMaxValue);
  value_ = strength * (sign == 0 ? -1.0f : 1.0f);
  on_updated_.Raise();
}

}  // namespace quillmoor::level
