#include "battle/flow/levels/level_content.h"

#include "engine/scene/component_registry.h"

namespace quillmoor::level {

void CommonLevelContentController::Register() {
  engine::ComponentRegistry::Register<CommonLevelContentController>("CommonLevelContentController");
}

void CommonLevelContentController::Initialize(ILevelFlowEvents& levelFlowEvents, engine::Transform&,
                                              const std::shared_ptr<ILevelInitData>&) {
  level_flow_events_ = &levelFlowEvents;
  feedback_ = std::make_unique<FeedbackEvents>();
  wind_ = std::make_unique<WindPowerCalculator>();
}

void CommonLevelContentController::Deinitialize() {
  wind_.reset();
  feedback_.reset();
  level_flow_events_ = nullptr;
}

}  // namespace quillmoor::level
