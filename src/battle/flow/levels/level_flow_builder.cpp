/*
 * Builds and runs a turn flow that holds one state, "initialize_new_vehicles", as its entry: Build
 * makes the sequencer, Run starts it, Deinitialize stops and drops it.
 */
#include "battle/flow/levels/level_flow_builder.h"

#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::level {

CommonLevelFlowBuilder::CommonLevelFlowBuilder(ILevelFlowEvents* levelFlowEvents,
                                               std::shared_ptr<ILevelCallbackSettings> callbacks)
    : level_flow_events_(levelFlowEvents), callbacks_(std::move(callbacks)) {}

CommonLevelFlowBuilder::~CommonLevelFlowBuilder() = default;

void CommonLevelFlowBuilder::Build() {
  if (level_flow_events_ == nullptr) throw LevelFlowDependenciesNotSetException();
  sequencer_ = std::make_shared<foundation::FlowSequencer>(kSequencerAlias);
  sequencer_->SetEntryState(sequencer_->CreateState("initialize_new_vehicles"));
}

void CommonLevelFlowBuilder::Run() {
  // Before Build or after Deinitialize there is no sequencer, and the call does nothing.
  if (sequencer_) sequencer_->Run();
}

void CommonLevelFlowBuilder::Deinitialize() {
  // Stopped before the release, because another holder of the shared pointer could keep the
  // sequencer alive.
  if (sequencer_) sequencer_->Stop();
  sequencer_.reset();
}

}  // namespace quillmoor::level
