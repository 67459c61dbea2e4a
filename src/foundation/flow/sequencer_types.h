#pragma once
// Shared vocabulary of flows: priorities, exit kinds, skip kinds and predicates.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quillmoor::foundation {

// Any integer is a valid priority; lower values are tried first.
namespace TransitionPriority {
inline constexpr int High = 0;
inline constexpr int Medium = 1;
inline constexpr int Low = 2;
}  // namespace TransitionPriority

// How a state entered through a transition may leave.
enum class StateExitType : std::int32_t {
  Exit = 0,      // it may close itself
  Rollback = 1,  // closing throws; the state of every suspending transition
};

enum class StateSkipType : std::int32_t {
  None = 0,      // entered normally
  Exit = 1,      // becomes current and is left at once, never entered
  Rollback = 2,  // becomes current, never entered
  Skip = 3,      // becomes current, never entered; transitions to it never pass their predicates
};

using Predicate = std::function<bool()>;
using Predicates = std::vector<Predicate>;

class SequencerState;
class SequencerTransition;
using StatePtr = std::shared_ptr<SequencerState>;
using TransitionPtr = std::shared_ptr<SequencerTransition>;
using TransitionList = std::vector<TransitionPtr>;

}  // namespace quillmoor::foundation
