#pragma once
// A battle is one level scene whose root carries one level component, the battle's entry point.
// The level manager loads the scene, finds the level, calls Initialize with the mode's init data,
// listens to BaseLevelFlowEvents().OnLevelFinished, asks GetResultData once the battle is completed
// and calls Deinitialize before the scene is unloaded.
//
// Initialize, in this order: PreInitialize (the competition makes its turn-timer hub), the init data
// kept, a new LevelFlowEvents, the anchors registered, the content started, the turn flow built and
// run, PostInitialize. Nothing is caught: a failing step ends the creation. Deinitialize: the turn
// flow, then the content, then the anchors.
//
// The scene wires "anchors" (the depth of each of the eight anchor types, by name) and "content"
// (the CommonLevelContentController) on the level component.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The camera rig's parts before the turn flow's headers name the rig (its header holds them by handle).
#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/level/anchors.h"
#include "battle/level/competition_level_flow_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/flow/levels/level_content.h"
#include "battle/level/levels/level_data.h"
#include "battle/flow/levels/level_flow_builder.h"
#include "battle/flow/rewards/level_reward_generators.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace quillmoor::level {

class ILevel {
 public:
  virtual ~ILevel() = default;
  virtual ILevelFlowEvents* GetLevelFlowEvents() const = 0;
  virtual const std::string& Type() const = 0;
  virtual const std::string& LevelName() const = 0;
  virtual teams::TeamManager* GetTeamManager() const = 0;
  virtual engine::Camera* MainCamera() const = 0;
  virtual terrain::TerrainController* Terrain() const = 0;
  // The same hub as GetLevelFlowEvents, seen as its end only.
  virtual IBaseLevelEvents* BaseLevelFlowEvents() const = 0;
  virtual weapons::IExternalAffectEvents* AffectEvents() const = 0;
  virtual IReadOnlyPerfectEvents* PerfectEvents() const = 0;
  virtual vehicles::IBoosterEvents* BoosterEvents() const = 0;
  virtual IBonusBoxEvents* BonusBoxEvents() const = 0;
  virtual std::string CurrentColorSchemeId() const = 0;
  virtual const terrain::ColorScheme* CurrentColorScheme() const = 0;
  virtual int TotalTerrainObjectsDestroyed() const = 0;
  virtual std::string TerrainId() const = 0;
  virtual WindPowerCalculator* GetWindPowerCalculator() const = 0;
  virtual void Deinitialize() = 0;
  virtual std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) = 0;
  // Starts the battle with init data of the level's own kind; throws std::invalid_argument for
  // another kind (the untyped road the level manager takes).
  virtual void InitializeUntyped(const std::shared_ptr<ILevelInitData>& levelInitData) = 0;
};

template <class TInitData>
class ILevelOf : public ILevel {
 public:
  virtual void Initialize(std::shared_ptr<TInitData> levelInitData) = 0;
};

// Thrown by Initialize for anchors that are missing, repeated or of no known type.
class AnchorsSetUpException : public AnchorsNotSetUpException {
 public:
  AnchorsSetUpException() : AnchorsNotSetUpException("Anchors not set up correctly!") {}
};

// The anchors a level scene wires; registers them for the battle and clears them again.
class LevelAnchors {
 public:
  // {"UnderUi": z, ...}: each of the eight types once. Throws AnchorsSetUpException otherwise.
  void Initialize(const nlohmann::json& anchors);
  void Deinitialize() { container_ = AnchorsContainer(); }
  const AnchorsContainer& Container() const noexcept { return container_; }

 private:
  AnchorsContainer container_;
};

template <class TInitData>
class AbstractLevel : public engine::Component, public ILevelOf<TInitData> {
 public:
  ILevelFlowEvents* GetLevelFlowEvents() const final { return level_flow_events_.get(); }
  IBaseLevelEvents* BaseLevelFlowEvents() const final { return level_flow_events_.get(); }
  const std::shared_ptr<TInitData>& InitData() const noexcept { return init_data_; }
  const AnchorsContainer& Anchors() const noexcept { return anchors_.Container(); }

  void Initialize(std::shared_ptr<TInitData> levelInitData) final {
    running_ = true;
    PreInitialize();
    init_data_ = std::move(levelInitData);
    level_flow_events_ = std::make_unique<LevelFlowEvents>();
    anchors_.Initialize(anchors_json_);
    auto content = Content();
    if (!content) throw std::logic_error("Level content controller not set.");
    content->Initialize(*level_flow_events_, GetTransform(), init_data_);
    level_flow_builder_ = CreateLevelFlowBuilder();
    level_flow_builder_->Build();
    level_flow_builder_->Run();
    PostInitialize();
  }

  void InitializeUntyped(const std::shared_ptr<ILevelInitData>& levelInitData) final {
    auto typed = std::dynamic_pointer_cast<TInitData>(levelInitData);
    if (!typed) throw std::invalid_argument("Wrong init data for " + this->Type() + ".");
    Initialize(std::move(typed));
  }

  void Deinitialize() override {
    running_ = false;
    if (level_flow_builder_) level_flow_builder_->Deinitialize();
    level_flow_builder_.reset();
    if (auto content = Content()) content->Deinitialize();
    anchors_.Deinitialize();
  }

 protected:
  std::shared_ptr<CommonLevelContentController> Content() const { return content_.Lock(); }
  virtual std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() = 0;
  virtual void PreInitialize() {}
  virtual void PostInitialize() {}
  // A scene unloaded under a running battle still stops its flow and content, in their order.
  void OnDestroy() override {
    if (!running_) return;
    try {
      Deinitialize();
    } catch (...) {
      engine::LogCurrentException("level teardown at its scene's unload");
    }
  }

  // Scene fields.
  nlohmann::json anchors_json_ = nlohmann::json::object();
  engine::Handle<CommonLevelContentController> content_;

 private:
  LevelAnchors anchors_;
  std::unique_ptr<LevelFlowEvents> level_flow_events_;
  std::unique_ptr<ILevelFlowBuilder> level_flow_builder_;
  std::shared_ptr<TInitData> init_data_;
  bool running_ = false;
};

// The getters every mode level reads from its content controller.
template <class TInitData>
class BaseLevel : public AbstractLevel<TInitData> {
 public:
  teams::TeamManager* GetTeamManager() const override { return Get(&CommonLevelContentController::GetTeamManager); }
  engine::Camera* MainCamera() const override { return Get(&CommonLevelContentController::MainCamera); }
  terrain::TerrainController* Terrain() const override {
    return Get(&CommonLevelContentController::GetTerrainController);
  }
  weapons::IExternalAffectEvents* AffectEvents() const override {
    return Get(&CommonLevelContentController::AffectEvents);
  }
  IReadOnlyPerfectEvents* PerfectEvents() const override { return Get(&CommonLevelContentController::PerfectEvents); }
  vehicles::IBoosterEvents* BoosterEvents() const override { return Get(&CommonLevelContentController::BoosterEvents); }
  IBonusBoxEvents* BonusBoxEvents() const override { return Get(&CommonLevelContentController::BonusBoxEvents); }
  std::string CurrentColorSchemeId() const override {
    auto content = this->Content();
    return content ? content->CurrentColorSchemeId() : std::string();
  }
  const terrain::ColorScheme* CurrentColorScheme() const override {
    return Get(&CommonLevelContentController::CurrentColorScheme);
  }
  int TotalTerrainObjectsDestroyed() const override {
    auto content = this->Content();
    return content ? content->TotalTerrainObjectsDestroyed() : 0;
  }
  std::string TerrainId() const override {
    auto content = this->Content();
    return content ? content->TerrainId() : std::string();
  }
  WindPowerCalculator* GetWindPowerCalculator() const override {
    auto content = this->Content();
    return content ? content->GetWindPowerCalculator() : nullptr;
  }
  // Made by PostInitialize; null before.
  ILevelRewardGenerator* RewardGenerator() const noexcept { return reward_generator_.get(); }

 protected:
  // Each mode's PostInitialize makes its generator over the cached services.
  template <class TGenerator, class... TArgs>
  void CreateRewardGenerator(TArgs&&... args) {
    const GameMode mode = this->InitData() ? this->InitData()->Mode() : GameMode::None;
    reward_generator_ = std::make_unique<TGenerator>(LevelRewardGeneratorDependencies::CreateInstance(mode),
                                                     std::forward<TArgs>(args)...);
  }
  // The result's rewards. A result whose rewards cannot be read (a faulty reward table, no
  // settings) keeps its outcome and goes without them, logged: the result screens still need it.
  template <class TResult>
  std::shared_ptr<TResult> WithRewards(std::shared_ptr<TResult> result, LevelResultType levelResult) {
    if (!reward_generator_) return result;
    try {
      result->SetRewards(reward_generator_->GenerateReward(levelResult));
    } catch (...) {
      engine::LogCurrentException(this->Type() + ": the battle's rewards");
    }
    return result;
  }

 private:
  std::unique_ptr<ILevelRewardGenerator> reward_generator_;

  template <class R>
  R* Get(R* (CommonLevelContentController::*getter)() const) const {
    auto content = this->Content();
    return content ? ((*content).*getter)() : nullptr;
  }
  template <class R>
  const R* Get(const R* (CommonLevelContentController::*getter)() const) const {
    auto content = this->Content();
    return content ? ((*content).*getter)() : nullptr;
  }
};

class CommonLevel : public BaseLevel<CommonLevelInitData> {
 public:
  static constexpr const char* kLevelType = "CommonLevel";
  static void Describe(engine::ComponentType<CommonLevel>& type);
  static void Register();

  const std::string& Type() const override;
  const std::string& LevelName() const override { return Type(); }
  std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) override;

 protected:
  std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() override;
  void PostInitialize() override;
};

class CompetitionLevel : public BaseLevel<CompetitionLevelInitData> {
 public:
  static constexpr const char* kLevelType = "CompetitionLevel";
  static void Describe(engine::ComponentType<CompetitionLevel>& type);
  static void Register();

  const std::string& Type() const override;
  const std::string& LevelName() const override { return Type(); }
  std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) override;
  // The turn-timer hub for the battle screen; made first in Initialize, null before.
  IExternalCompetitionLevelFlowEvents* GetCompetitionLevelFlowEvents() const noexcept {
    return competition_level_flow_events_.get();
  }

 protected:
  void PreInitialize() override;
  void PostInitialize() override;
  std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() override;

 private:
  std::unique_ptr<CompetitionLevelFlowEvents> competition_level_flow_events_;
};

// Registers the level components level scenes name.
void RegisterLevelComponents();

}  // namespace quillmoor::level
