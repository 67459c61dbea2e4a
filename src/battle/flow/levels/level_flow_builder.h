#pragma once
// The battle's turn flow: each mode's builder fills a sequencer of its own with the turn states
// and runs it; Deinitialize stops it. The least builder until the turn states exist: "Level Flow"
// with the battle's first state, "initialize_new_vehicles", where the battle rests.

#include <memory>
#include <stdexcept>

#include "battle/level/level_flow_events.h"
#include "battle/level/levels/level_data.h"

namespace quillmoor::foundation {
class FlowSequencer;
}

namespace quillmoor::level {

class LevelFlowDependenciesNotSetException : public std::runtime_error {
 public:
  LevelFlowDependenciesNotSetException() : std::runtime_error("Level flow dependencies not set.") {}
};

class ILevelFlowBuilder {
 public:
  virtual ~ILevelFlowBuilder() = default;
  virtual void Build() = 0;
  virtual void Run() = 0;
  virtual void Deinitialize() = 0;
};

class CommonLevelFlowBuilder : public ILevelFlowBuilder {
 public:
  static constexpr const char* kSequencerAlias = "Level Flow";

  CommonLevelFlowBuilder(ILevelFlowEvents* levelFlowEvents, std::shared_ptr<ILevelCallbackSettings> callbacks);
  ~CommonLevelFlowBuilder() override;

  // Throws LevelFlowDependenciesNotSetException without the battle's hub.
  void Build() override;
  void Run() override;
  void Deinitialize() override;
  const std::shared_ptr<foundation::FlowSequencer>& Sequencer() const noexcept { return sequencer_; }

 private:
  ILevelFlowEvents* level_flow_events_;
  std::shared_ptr<ILevelCallbackSettings> callbacks_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
};

}  // namespace quillmoor::level
