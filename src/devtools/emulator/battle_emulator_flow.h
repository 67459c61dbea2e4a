#pragma once
// The battle emulator's application flow: in place of the game flow, start-up as in the game, then
// "configure_emulator_state" (both sides computer-driven with the config's tanks and levels, the
// time scale, the figures' manager), one prepared line-up for every battle, and battle after battle
// ("level_creation" → "initialize_emulator_state" → "gameplay" → "level_exit_destroy" →
// "clear_gameplay_resources") until the configured count is reached, then "quit_state" writes the
// log's summary and quits. A scene whose entry uses EmulatorFlowCreator runs it
// ("content/scenes/battle_emulator.json").

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "devtools/emulator/battle_emulator_config.h"
#include "devtools/emulator/battle_emulator_manager.h"
#include "flow/startup/flow_builder.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::level {
class LevelCallbackSettings;
}

namespace quillmoor::devtools {

// What the command line may change of the config for one run (--battles, --time-scale), and the
// seed (--seed) that makes a run repeatable.
struct BattleEmulatorRunOptions {
  std::optional<int> battles;
  std::optional<int> maxRounds;
  std::optional<float> timeScale;
  std::optional<std::uint32_t> seed;
  static BattleEmulatorRunOptions& Current();
  void ApplyTo(BattleEmulatorConfig& config) const;
};

class ConfigureEmulatorState final : public foundation::SequencerState {
 public:
  void Initialize(BattleEmulatorConfig config, std::shared_ptr<BattleEmulatorManager> manager);
  void OnEnter() override;

 private:
  BattleEmulatorConfig config_;
  std::shared_ptr<BattleEmulatorManager> manager_;
};

class InitializeEmulatorState final : public foundation::SequencerState {
 public:
  void Initialize(std::shared_ptr<BattleEmulatorManager> manager) { manager_ = std::move(manager); }
  void OnEnter() override;

 private:
  std::shared_ptr<BattleEmulatorManager> manager_;
};

class QuitState final : public foundation::SequencerState {
 public:
  void Initialize(std::shared_ptr<BattleEmulatorManager> manager) { manager_ = std::move(manager); }
  // Where the run ends (default: the application quits with 0, or 1 when a battle failed).
  std::function<void(int exitCode)> Quit;
  void OnEnter() override;

 private:
  std::shared_ptr<BattleEmulatorManager> manager_;
};

class BattleEmulatorFlowBuilder final : public flow::IGameFlowBuilder {
 public:
  // With a seed every battle starts from its own fixed random state (the seed and the battle's
  // number), so a battle plays the same whichever frame the start-up let it begin on.
  explicit BattleEmulatorFlowBuilder(BattleEmulatorConfig config, std::optional<std::uint32_t> seed = std::nullopt);
  ~BattleEmulatorFlowBuilder() override;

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

  // Throws GameFlowBuilderNotPreparedException naming the first missing input.
  void Build() override;
  void Run() override;

  const std::shared_ptr<BattleEmulatorManager>& Manager() const noexcept { return manager_; }
  const BattleEmulatorConfig& Config() const noexcept { return config_; }
  // Built states in creation order, for tests.
  const std::vector<foundation::StatePtr>& CreatedStates() const noexcept { return states_; }
  foundation::StatePtr State(std::string_view alias) const;

  // The random state battle `battleIndex` of a run with `seed` starts from.
  static std::uint32_t BattleSeed(std::uint32_t seed, int battleIndex) noexcept;

 private:
  void OnStateEntered(const foundation::StatePtr& state);
  // An exception logged while the emulation runs: during a battle it fails that battle and
  // tears its level down, so the next one starts; between battles it is recorded.
  void OnFlowError(const std::string& cause);
  void WatchErrors();
  void StopWatchingErrors();

  template <class T>
  std::shared_ptr<T> Create(std::string_view alias);

  BattleEmulatorConfig config_;
  std::shared_ptr<foundation::ISequencer> sequencer_;
  std::shared_ptr<framework::IDataStateService> data_state_;
  std::shared_ptr<flow::LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> dev_content_;
  std::shared_ptr<BattleEmulatorManager> manager_;
  std::shared_ptr<flow::LauncherState> launcher_;
  std::shared_ptr<level::LevelCallbackSettings> callbacks_;
  std::vector<foundation::StatePtr> states_;
  std::optional<std::uint32_t> seed_;
  // The battle's look (colour scheme) draws from this, seeded with the run.
  std::mt19937 look_random_;
  int enter_token_ = 0;
  int log_sink_ = 0;
  // Posted error reports find the builder through this; it dies with the builder.
  std::shared_ptr<BattleEmulatorFlowBuilder*> self_;
};

// The entry scene's flow creator for the emulator; field "emulatorConfig": the config's content
// name under settings/ (default "devtools/battle_emulator_config").
class EmulatorFlowCreator : public flow::BaseFlowCreator {
 public:
  static void Describe(engine::ComponentType<EmulatorFlowCreator>& type);
  static void Register();
  std::unique_ptr<flow::IGameFlowBuilder> CreateGameFlowBuilder() override;

 private:
  std::string emulator_config_ = "devtools/battle_emulator_config";
};

}  // namespace quillmoor::devtools
