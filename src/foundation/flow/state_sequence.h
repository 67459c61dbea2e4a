#pragma once
// A reusable chain of states built into a sequencer, linked to states and to other chains.

#include <string>

#include "foundation/flow/sequencer_state.h"

namespace quillmoor::foundation {

class IStateSequence {
 public:
  virtual ~IStateSequence() = default;
  virtual StatePtr GetStartState() const = 0;
  virtual StatePtr GetFinalState() const = 0;
};

// Each returns the state that received the transition.
// From the sequence's final state to `state`.
SequencerState& GoesTo(const IStateSequence& stateSequence, const StatePtr& state, Predicates predicates = {});
SequencerState& GoesTo(const IStateSequence& stateSequence, const StatePtr& state, std::string transitionAlias);
// From the sequence's final state to the next sequence's start state.
SequencerState& GoesTo(const IStateSequence& stateSequence, const IStateSequence& nextStateSequence,
                       Predicates predicates = {});
SequencerState& GoesTo(const IStateSequence& stateSequence, const IStateSequence& nextStateSequence,
                       std::string transitionAlias);
// From `state` to the sequence's start state.
SequencerState& GoesTo(SequencerState& state, const IStateSequence& stateSequence, Predicates predicates = {});
SequencerState& GoesTo(SequencerState& state, const IStateSequence& stateSequence, std::string transitionAlias,
                       Predicates predicates = {});

}  // namespace quillmoor::foundation
