#pragma once
// What the entry component needs of a flow: a builder that fills "Game Flow" with its states,
// and the scene component (BaseFlowCreator) that supplies the builder.
//
// StartupFlowBuilder builds the start-up part of the flow: "app_launch" (LauncherState) by its
// default transition to "post_launch" (PostLaunchState), then to the empty state
// "awaiting_game_flow", where the flow rests until the game flow graph adds its menu and battle
// states.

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
class PostLaunchState;
class LoaderHideState;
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

class StartupFlowBuilder : public IGameFlowBuilder {
 public:
  const std::shared_ptr<foundation::ISequencer>& Sequencer() const override { return sequencer_; }
  void SetSequencer(std::shared_ptr<foundation::ISequencer> sequencer) override { sequencer_ = std::move(sequencer); }
  const std::shared_ptr<framework::IDataStateService>& DataStateService() const override { return data_state_; }
  void SetDataStateService(std::shared_ptr<framework::IDataStateService> service) override {
    data_state_ = std::move(service);
  }
  const std::shared_ptr<flow::LoaderScreenManager>& LoaderScreenManager() const override { return loader_; }
  void SetLoaderScreenManager(std::shared_ptr<flow::LoaderScreenManager> manager) override {
    loader_ = std::move(manager);
  }
  const std::shared_ptr<engine::GameObject>& DevContentTemplate() const override { return dev_content_; }
  void SetDevContentTemplate(std::shared_ptr<engine::GameObject> devContent) override {
    dev_content_ = std::move(devContent);
  }
  std::shared_ptr<flow::LauncherState> GetLauncherState() const override { return launcher_; }
  std::shared_ptr<PostLaunchState> GetPostLaunchState() const { return post_launch_; }
  std::shared_ptr<LoaderHideState> GetLoaderHideState() const { return loader_hide_; }

  // Throws GameFlowBuilderNotPreparedException naming a missing input (the sequencer and the
  // loader screen manager; the developer content has no state here yet).
  void Build() override;
  void Run() override;

 private:
  std::shared_ptr<foundation::ISequencer> sequencer_;
  std::shared_ptr<framework::IDataStateService> data_state_;
  std::shared_ptr<flow::LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> dev_content_;
  std::shared_ptr<flow::LauncherState> launcher_;
  std::shared_ptr<PostLaunchState> post_launch_;
  std::shared_ptr<LoaderHideState> loader_hide_;
};

class StartupFlowCreator : public BaseFlowCreator {
 public:
  static void Describe(engine::ComponentType<StartupFlowCreator>&) {}
  static void Register();
  std::unique_ptr<IGameFlowBuilder> CreateGameFlowBuilder() override { return std::make_unique<StartupFlowBuilder>(); }
};

}  // namespace quillmoor::flow
