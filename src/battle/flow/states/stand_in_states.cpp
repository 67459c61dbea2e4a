/*
 * Closes the state inside its own entry, waiting for nothing.
 */
#include "battle/flow/states/stand_in_states.h"

namespace quillmoor::level {

void PassingState::OnEnter() {
  SequencerState::OnEnter();
  CloseState();
}

}  // namespace quillmoor::level
