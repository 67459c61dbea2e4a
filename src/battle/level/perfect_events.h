#pragma once
// The shot-rating hub of one battle: the perfect-shot observer sends the ratings, the audio
// announcer and the experience observer listen. Each send raises its event synchronously in
// subscription order and does nothing without subscribers. Main thread only.

#include <functional>
#include <string>

#include "foundation/flow/event_hub.h"

namespace quillmoor::level {

// The ids of the shot ratings and turn calls.
struct PerfectIds {
  static constexpr const char* CriticalHit = "critical_hit";
  static constexpr const char* Hit = "hit";
  static constexpr const char* PerfectShot = "perfect_shot";
  static constexpr const char* NoFuel = "no_fuel";
  static constexpr const char* ToughNut = "tough_nut";
};

#define QM_PERFECT_EVENTS(X)                  \
  X(PerfectCreated, const std::string&)       \
  X(ComboPerfectCreated, int)

class IReadOnlyPerfectEvents {
 public:
  virtual ~IReadOnlyPerfectEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_PERFECT_EVENTS)
};

class IPerfectEvents : public IReadOnlyPerfectEvents {
 public:
  virtual void CreatePerfect(const std::string& type) = 0;
  virtual void CreateComboPerfect(int combo) = 0;
};

class PerfectEvents final : public IPerfectEvents {
 public:
  PerfectEvents() = default;
  PerfectEvents(const PerfectEvents&) = delete;
  PerfectEvents& operator=(const PerfectEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_PERFECT_EVENTS)

  void CreatePerfect(const std::string& type) override { on_PerfectCreated_.Raise(type); }
  void CreateComboPerfect(int combo) override { on_ComboPerfectCreated_.Raise(combo); }

 private:
  QM_HUB_DEFINE_LISTS(QM_PERFECT_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_PERFECT_EVENTS
