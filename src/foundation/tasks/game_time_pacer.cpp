#include "foundation/tasks/game_time_pacer.h"

#include "engine/core/time.h"

namespace quillmoor::foundation {

GameTimePacer::GameTimePacer()
    : start_(engine::Time::GetTime()), step_seconds_(1.0 / engine::Time::GetTargetFrameRate()) {}

bool GameTimePacer::StepDone() {
  ++steps_;
  // A little slack: frame deltas summed in doubles fall a hair short of whole steps.
  const double elapsed = engine::Time::GetTime() - start_ + step_seconds_ * 1e-3;
  return static_cast<double>(steps_) * step_seconds_ > elapsed;
}

}  // namespace quillmoor::foundation
