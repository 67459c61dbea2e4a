/*
 * Holds the settings of one edge between flow states and decides whether that edge can be taken.
 * The setters return the transition itself so calls can be chained. The target is held weakly, so
 * CheckPredicates has to lock it first.
 */
#include "foundation/flow/sequencer_transition.h"

#include "foundation/flow/sequencer_state.h"

namespace quillmoor::foundation {

SequencerTransition& SequencerTransition::SetPriority(int priority) {
  priority_ = priority;
  return *this;
}

SequencerTransition& SequencerTransition::SetTargetState(const StatePtr& state) {
  to_ = state;
  return *this;
}

SequencerTransition& SequencerTransition::SetAlias(std::string alias) {
  alias_ = std::move(alias);
  return *this;
}

// Coupled with SetShouldSuspendState, so the later call wins: SetShouldSuspendState(true) then
// SetExitType(Exit) ends as Exit without suspending, while the reverse order ends as Rollback with
// suspending.
SequencerTransition& SequencerTransition::SetExitType(StateExitType exitType) {
  exit_type_ = exitType;
  if (exitType != StateExitType::Rollback) should_suspend_state_ = false;
  return *this;
}

SequencerTransition& SequencerTransition::SetPredicates(Predicates predicates) {
  predicates_ = std::move(predicates);
  return *this;
}

SequencerTransition& SequencerTransition::AddPredicates(Predicate predicate) {
  predicates_.push_back(std::move(predicate));
  return *this;
}

SequencerTransition& SequencerTransition::SetIsDefault(bool isDefault) {
  is_default_ = isDefault;
  return *this;
}

SequencerTransition& SequencerTransition::SetShouldSuspendState(bool flag) {
  should_suspend_state_ = flag;
  if (flag) exit_type_ = StateExitType::Rollback;
  return *this;
}

bool SequencerTransition::CheckPredicates() const {
  // The lock keeps the target alive while the predicates run. An empty predicate list passes.
  auto target = to_.lock();
  if (!target || target->GetStateSkip() == StateSkipType::Skip) return false;
  for (const auto& predicate : predicates_) {
    if (!predicate()) return false;
  }
  return true;
}

TransitionPtr FindTransition(const TransitionList& transitions, std::string_view transitionAlias) {
  for (const auto& transition : transitions) {
    // Null entries are skipped. Aliases start out empty, so searching for "" finds the first
    // transition without one.
    if (transition && transition->GetAlias() == transitionAlias) return transition;
  }
  return nullptr;
}

}  // namespace quillmoor::foundation
