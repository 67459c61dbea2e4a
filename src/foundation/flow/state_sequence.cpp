/*
 * Links chains of states by reducing each chain to one end: transitions leave from its final state
 * and arrive at its start state. The work is then passed to the state's own GoesTo, and nothing is
 * stored here.
 */
#include "foundation/flow/state_sequence.h"

namespace quillmoor::foundation {

SequencerState& GoesTo(const IStateSequence& stateSequence, const StatePtr& state, Predicates predicates) {
  // The final state is dereferenced unchecked, so the sequence must already have one. The returned
  // reference owns nothing; something else must keep the state alive.
  return stateSequence.GetFinalState()->GoesTo(state, std::move(predicates));
}

SequencerState& GoesTo(const IStateSequence& stateSequence, const StatePtr& state, std::string transitionAlias) {
  return stateSequence.GetFinalState()->GoesTo(state, std::move(transitionAlias), StateExitType::Exit);
}

SequencerState& GoesTo(const IStateSequence& stateSequence, const IStateSequence& nextStateSequence,
                       Predicates predicates) {
  // Resolving the start state first turns this into the sequence-to-state overload; the type of
  // the last argument picks the predicate or the alias form.
  return GoesTo(stateSequence, nextStateSequence.GetStartState(), std::move(predicates));
}

SequencerState& GoesTo(const IStateSequence& stateSequence, const IStateSequence& nextStateSequence,
                       std::string transitionAlias) {
  return GoesTo(stateSequence, nextStateSequence.GetStartState(), std::move(transitionAlias));
}

SequencerState& GoesTo(SequencerState& state, const IStateSequence& stateSequence, Predicates predicates) {
  return state.GoesTo(stateSequence.GetStartState(), std::move(predicates));
}

SequencerState& GoesTo(SequencerState& state, const IStateSequence& stateSequence, std::string transitionAlias,
                       Predicates predicates) {
  return state.GoesTo(stateSequence.GetStartState(), std::move(transitionAlias), std::move(predicates));
}

}  // namespace quillmoor::foundation
