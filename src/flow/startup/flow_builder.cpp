#include "flow/startup/flow_builder.h"

#include "engine/scene/component_registry.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::flow {

void StartupFlowBuilder::Build() {
  if (!sequencer_) throw GameFlowBuilderNotPreparedException("Game flow builder: Sequencer not set");
  if (!loader_) throw GameFlowBuilderNotPreparedException("Game flow builder: LoaderScreenManager not set");
  launcher_ = sequencer_->CreateState<LauncherState>("app_launch");
  post_launch_ = sequencer_->CreateState<PostLaunchState>("post_launch");
  post_launch_->LoaderScreen = loader_;
  launcher_->GoesTo(post_launch_);
  // The loader leaves once the start is complete, or it would stay over whatever shows next.
  loader_hide_ = sequencer_->CreateState<LoaderHideState>("loader_hide");
  loader_hide_->Initialize(loader_);
  post_launch_->GoesTo(loader_hide_);
  // The flow rests here until the menu and battle states are built after the loader is gone.
  loader_hide_->GoesTo(sequencer_->CreateState("awaiting_game_flow"));
  sequencer_->SetEntryState(launcher_);
}

void StartupFlowBuilder::Run() {
  if (!launcher_) throw GameFlowBuilderNotPreparedException("Game flow builder: Build() not called");
  sequencer_->Run();
}

void StartupFlowCreator::Register() { engine::ComponentRegistry::Register<StartupFlowCreator>("StartupFlowCreator"); }

}  // namespace quillmoor::flow
