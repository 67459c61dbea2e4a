#pragma once
// The competition's turn-timer hub, one per competition battle, made by CompetitionLevel before
// anything else of the battle so the battle screen may take it at any time. The time-limited
// "player_action" sends SendTurnTimerStarted on entry and SendTurnTimerStopped on exit; the turn
// timer view listens. Raising follows LevelFlowEvents.

#include "foundation/flow/event_hub.h"

namespace quillmoor::level {

#define QM_COMPETITION_LEVEL_EVENTS(X) \
  X(TurnTimerStarted, int)             \
  X(TurnTimerStopped)

class IExternalCompetitionLevelFlowEvents {
 public:
  virtual ~IExternalCompetitionLevelFlowEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_COMPETITION_LEVEL_EVENTS)
};

class IInternalCompetitionLevelFlowEvents {
 public:
  virtual ~IInternalCompetitionLevelFlowEvents() = default;
  // The timer length in whole seconds.
  virtual void SendTurnTimerStarted(int timerDurationSeconds) = 0;
  virtual void SendTurnTimerStopped() = 0;
};

class CompetitionLevelFlowEvents final : public IExternalCompetitionLevelFlowEvents,
                                         public IInternalCompetitionLevelFlowEvents {
 public:
  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_COMPETITION_LEVEL_EVENTS)
  void SendTurnTimerStarted(int timerDurationSeconds) override { on_TurnTimerStarted_.Raise(timerDurationSeconds); }
  void SendTurnTimerStopped() override { on_TurnTimerStopped_.Raise(); }

 private:
  QM_HUB_DEFINE_LISTS(QM_COMPETITION_LEVEL_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_COMPETITION_LEVEL_EVENTS
