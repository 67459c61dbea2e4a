#pragma once
// What the entry component needs of a flow: a builder that fills "Game Flow" with its states,
// and the scene component (BaseFlowCreator) that supplies the builder. The game's builder is
// GameFlowBuilder (flow/game_flow/game_flow_builder.h).

#include <memory>

#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::foundation {
class ISequencer;
}
namespace quillmoor::framework {
class IDataStateService;
}

namespace quillmoor::flow {

class LauncherState;
class LoaderScreenManager;

class IGameFlowBuilder {
 public:
  virtual ~IGameFlowBuilder() = default;
  virtual const std::shared_ptr<foundation::ISequencer>& Sequencer() const = 0;
  virtual void SetSequencer(std::shared_ptr<foundation::ISequencer> sequencer) = 0;
  virtual const std::shared_ptr<framework::IDataStateService>& DataStateService() const = 0;
  virtual void SetDataStateService(std::shared_ptr<framework::IDataStateService> service) = 0;
  virtual const std::shared_ptr<flow::LoaderScreenManager>& LoaderScreenManager() const = 0;
  virtual void SetLoaderScreenManager(std::shared_ptr<flow::LoaderScreenManager> manager) = 0;
  virtual const std::shared_ptr<engine::GameObject>& DevContentTemplate() const = 0;
  virtual void SetDevContentTemplate(std::shared_ptr<engine::GameObject> devContent) = 0;
  // Null before Build().
  virtual std::shared_ptr<flow::LauncherState> GetLauncherState() const = 0;
  virtual void Build() = 0;
  // Enters the first state, "app_launch".
  virtual void Run() = 0;
};

class BaseFlowCreator : public engine::Component {
 public:
  virtual std::unique_ptr<IGameFlowBuilder> CreateGameFlowBuilder() = 0;
};

}  // namespace quillmoor::flow
