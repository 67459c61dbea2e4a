#include "battle/flow/states/stand_in_states.h"

namespace quillmoor::level {

void PassingState::OnEnter() {
  SequencerState::OnEnter();
  CloseState();
}

CompetitionRevivalSequence::CompetitionRevivalSequence(settings::TeamType team, foundation::FlowSequencer& sequencer,
                                                       teams::TeamManager*, terrain::TankCapsulesManager*,
                                                       ITurnCamera*)
    : team_(team) {
  start_ = sequencer.CreateState<PassingState>("prepare_revival_state");
  auto select = sequencer.CreateState<PassingState>("select_wave_state");
  auto creation = sequencer.CreateState<PassingState>("wave_creation_state");
  final_ = sequencer.CreateState<PassingState>("final_revival_state");
  start_->GoesTo(select);
  select->GoesTo(creation);
  creation->GoesTo(final_);
}

}  // namespace quillmoor::level
