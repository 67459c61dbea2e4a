/*
 * Builds and runs the state graph that plays computer-driven battles in a loop and ends with an
 * exit code. Build wires the states, Run enters the first, and from then on states closing
 * themselves and the level callbacks move the flow along. The battle manager is shared by the
 * states, the callbacks and the loop conditions, and decides whether a result still counts and
 * when the loop stops. Beside the graph, a state-entry subscription seeds and begins battles, and
 * a log sink turns logged exceptions into failed battles. The sequencer, data service, loader
 * screen and dev content must be set before Build, and Build must precede Run.
 */
#include "devtools/emulator/battle_emulator_flow.h"

#include <cstdio>
#include <stdexcept>

#include "battle/flow/levels/level.h"
#include "contracts/flow/service_interfaces.h"
#include "engine/app/application.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/game_flow/menu_states.h"
#include "flow/level/game_mode_services.h"
#include "flow/level/level_states.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "teams/team_manager.h"

namespace quillmoor::devtools {

namespace {
constexpr const char* kGameplayPool = "GameplayPool";
}  // namespace

// One instance for the whole process, handed out by mutable reference. Values must be in place
// before CreateGameFlowBuilder reads them, as the builder keeps its own copy of the config and
// seed.
BattleEmulatorRunOptions& BattleEmulatorRunOptions::Current() {
  static BattleEmulatorRunOptions options;
  return options;
}

void BattleEmulatorRunOptions::ApplyTo(BattleEmulatorConfig& config) const {
  // Tests whether a value was given, not whether it is non-zero: an option holding 0 still
  // replaces the config's 5.
  if (battles) config.battlesCount = *battles;
  if (maxRounds) config.maxRoundsInBattle = *maxRounds;
  if (timeScale) config.timeScale = *timeScale;
}

void ConfigureEmulatorState::Initialize(BattleEmulatorConfig config, std::shared_ptr<BattleEmulatorManager> manager) {
  config_ = std::move(config);
  manager_ = std::move(manager);
}

void ConfigureEmulatorState::OnEnter() {
  SequencerState::OnEnter();
  using Overrides = foundation::OverrideDevContentProperties;
  // The overrides are process-wide settings, so they must be written before CloseState lets the
  // flow go on to prepare the line-up. This state is outside the battle loop and sets them once
  // per run.
  Overrides::isPlayerControlledLeftTank() = false;
  Overrides::isPlayerControlledRightTank() = false;
  Overrides::PreAssembledTerrainId() = config_.terrainName;
  Overrides::LeftTankId() = config_.leftTankId;
  Overrides::RightTankId() = config_.rightTankId;
  Overrides::LeftAiDifficulty() = config_.leftAiDifficulty;
  Overrides::RightAiDifficulty() = config_.rightAiDifficulty;
  Overrides::LeftAiRank() = config_.leftAiRank;
  Overrides::RightAiRank() = config_.rightAiRank;
  Overrides::LeftTankUpgradesLevel() = config_.leftTankUpgradesLevel;
  Overrides::RightTankUpgradesLevel() = config_.rightTankUpgradesLevel;
  Overrides::LeftCommanderLevel() = config_.leftCommanderLevel;
  Overrides::RightCommanderLevel() = config_.rightCommanderLevel;
  Overrides::LeftTankPromotion() = config_.leftTankPromotion;
  Overrides::RightTankPromotion() = config_.rightTankPromotion;
  Overrides::IsBattleEmulatorActive() = true;
  engine::Time::SetTimeScale(config_.timeScale);
  auto tanks = foundation::CachedServices::Tanks();
  auto power = foundation::CachedServices::PowerService();
  auto bonuses = foundation::CachedServices::BonusesService();
  if (!tanks || !power || !bonuses)
    throw std::runtime_error("Battle emulator: the garage services (tanks, power, bonuses) are not running.");
  manager_->Initialize(*tanks, *power, *bonuses, foundation::CachedServices::LevelManager().get(), config_);
  CloseState();
}

void InitializeEmulatorState::OnEnter() {
  SequencerState::OnEnter();
  auto levelManager = foundation::CachedServices::LevelManager();
  // A missing link anywhere in this chain leaves the later pointers null, so the single check
  // below covers no level manager, no level, no team manager and no flow hub.
  auto level = levelManager ? levelManager->CurrentLevel() : nullptr;
  teams::TeamManager* teamManager = level ? level->GetTeamManager() : nullptr;
  level::ILevelFlowEvents* events = level ? level->GetLevelFlowEvents() : nullptr;
  if (teamManager == nullptr || events == nullptr)
    throw std::runtime_error("Battle emulator: the battle has no team manager or flow hub to watch.");
  // The level's own turn graph has already initialised the new vehicles ("initialize_new_vehicles"
  // runs as the level starts); a second time would load their weapons twice.
  manager_->StartBattle(*teamManager, *events);
  CloseState();
}

void QuitState::OnEnter() {
  SequencerState::OnEnter();
  // The summary goes in before the path is printed, so whoever reads that line can open a finished
  // log.
  manager_->LogAggregatedStats();
  // The one line a caller of the binary reads: where the figures are.
  std::printf("Battle emulator log: %s\n", manager_->Logger().Path().string().c_str());
  // Pushes the line out before either way of quitting, since output to a pipe is buffered and
  // could otherwise arrive late.
  std::fflush(stdout);
  const int exitCode = manager_->HasFailures() ? 1 : 0;
  if (Quit) {
    Quit(exitCode);
    return;
  }
  engine::Application::Instance().Quit(exitCode);
}

// Without a run seed the look generator takes a fresh one from the random device, so colours then
// differ from run to run.
BattleEmulatorFlowBuilder::BattleEmulatorFlowBuilder(BattleEmulatorConfig config, std::optional<std::uint32_t> seed)
    : config_(std::move(config)), seed_(seed), look_random_(seed ? *seed : std::random_device{}()) {}

// The log sink and the subscription are registered outside the builder and would otherwise outlive
// it. A zero token means Build never subscribed. Reports already posted find self_ expired and do
// nothing.
BattleEmulatorFlowBuilder::~BattleEmulatorFlowBuilder() {
  StopWatchingErrors();
  if (sequencer_ && enter_token_ != 0) sequencer_->OnEnterState().Unsubscribe(enter_token_);
}

// Mixes run seed and battle number in wrapping 32-bit arithmetic, so equal inputs give equal
// results on every platform. The + 1 keeps seed 0, battle 0 from starting at zero, which the steps
// below would leave at zero. With seed 7, battles 0 and 1 enter the mixing as 0x9E3779C0 and
// 0x3C6EF379. The multipliers are odd and each shift step is reversible, so two battles of one run
// never share a result.
std::uint32_t BattleEmulatorFlowBuilder::BattleSeed(std::uint32_t seed, int battleIndex) noexcept {
  // Neighbouring battles must not start from neighbouring generator seeds.
  std::uint32_t x = seed + 0x9E3779B9u * static_cast<std::uint32_t>(battleIndex + 1);
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}

// Matches states by alias, so the two names here must stay equal to those given in Build; a
// renamed state would silently lose its seeding or its BeginBattle call.
void BattleEmulatorFlowBuilder::OnStateEntered(const foundation::StatePtr& state) {
  const std::string& alias = state->GetStateAlias();
  if (alias == "prepare_level_state_emulator" && seed_) {
    // The wind is drawn here, once for the whole run.
    if (auto mode = std::dynamic_pointer_cast<flow::CommonModeServiceStandIn>(
            foundation::CachedServices::CommonModeService()))
      mode->Seed(*seed_);
  } else if (alias == "level_creation") {
    // The loop comes back through this state for each battle, so the generator is reset every time
    // and draws made in one battle do not shift the next.
    if (seed_) engine::Random::Seed(BattleSeed(*seed_, manager_->BattleCounter()));
    manager_->BeginBattle();
  }
}

void BattleEmulatorFlowBuilder::WatchErrors() {
  // A weak handle, because a report may run after the builder is gone; lock then fails and the
  // report is dropped.
  std::weak_ptr<BattleEmulatorFlowBuilder*> weak = self_;
  // Sinks may run on any thread and must not log: the report goes to the main thread.
  log_sink_ = engine::AddLogSink([weak](engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Exception) return;
    // The message is copied into a string, since the view may no longer be valid when the posted
    // report runs.
    engine::MainThreadDispatcher::Post([weak, cause = std::string(message)] {
      if (auto self = weak.lock()) (*self)->OnFlowError(cause);
    });
  });
}

void BattleEmulatorFlowBuilder::OnFlowError(const std::string& message) {
  // Before the emulation is set up the start-up's own error handling applies.
  if (!manager_->IsInitialized()) return;
  std::string cause = message;
  // Keeps the cause on one line: "a\nb" is passed on as "a b".
  for (char& c : cause)
    if (c == '\n' || c == '\r') c = ' ';
  if (!manager_->IsBattleInProgress()) {
    manager_->RecordFlowError(cause);
    return;
  }
  // The battle is marked failed before the state changes, so a finish request raised during
  // tear-down is ignored by the callback in Build. A further error from the same battle is then
  // just recorded and does not start a second tear-down.
  manager_->FailBattle(cause);
  // Whatever state the battle stalled in, its level is torn down and the loop goes on from there.
  sequencer_->SetState(State("level_exit_destroy"), nullptr);
}

void BattleEmulatorFlowBuilder::StopWatchingErrors() {
  if (log_sink_ != 0) engine::RemoveLogSink(log_sink_);
  // Zero marks the sink as removed, which makes a repeated call harmless.
  log_sink_ = 0;
}

// Makes the state through the sequencer and also lists it in states_, where State looks it up by
// alias.
template <class T>
std::shared_ptr<T> BattleEmulatorFlowBuilder::Create(std::string_view alias) {
  auto state = sequencer_->CreateState<T>(alias);
  states_.push_back(state);
  return state;
}

// Returns null for an unknown alias. OnFlowError depends on "level_exit_destroy" being found here.
foundation::StatePtr BattleEmulatorFlowBuilder::State(std::string_view alias) const {
  for (const auto& state : states_)
    if (state->GetStateAlias() == alias) return state;
  return nullptr;
}

void BattleEmulatorFlowBuilder::Build() {
  using flow::GameFlowBuilderNotPreparedException;
  if (!sequencer_) throw GameFlowBuilderNotPreparedException("$Sequencer is not set for GameFlowBuilder.");
  if (!data_state_) throw GameFlowBuilderNotPreparedException("DataStateService is not set for GameFlowBuilder.");
  if (!engine::IsAlive(loader_))
    throw GameFlowBuilderNotPreparedException("LoaderScreenManager is not set for GameFlowBuilder.");
  if (!engine::IsAlive(dev_content_))
    throw GameFlowBuilderNotPreparedException("DevContentTemplate is not set for GameFlowBuilder.");

  manager_ = std::make_shared<BattleEmulatorManager>();
  callbacks_ = std::make_shared<level::LevelCallbackSettings>();
  // Weak, so the callbacks do not keep the loader screen alive.
  std::weak_ptr<flow::LoaderScreenManager> loader = loader_;
  callbacks_->InGameScreenShown = [loader] {
    if (auto screen = loader.lock(); engine::IsAlive(screen)) screen->Hide();
  };
  callbacks_->FinishRequested = [this](settings::LevelResultType result) {
    // A battle already failed is being torn down; its level's late finish changes nothing.
    if (!manager_->IsBattleInProgress()) return;
    // The result is recorded first, because closing the state moves the flow on to destroying the
    // level.
    manager_->FinishBattle(result);
    sequencer_->CloseCurrentState();
  };
  callbacks_->ExitLevelRequested = [this] { sequencer_->CloseCurrentState(); };

  launcher_ = Create<flow::LauncherState>("app_launch");
  auto hideLoader = Create<flow::LoaderHideState>("hide_loader");
  hideLoader->Initialize(loader_);
  auto devContentInit = Create<flow::CreateDevContentState>("dev_content_init");
  devContentInit->DevContentTemplate = dev_content_;
  auto postLaunch = Create<flow::PostLaunchState>("post_launch");
  postLaunch->LoaderScreen = loader_;
  auto configure = Create<ConfigureEmulatorState>("configure_emulator_state");
  configure->Initialize(config_, manager_);
  auto prepare = Create<flow::PrepareCommonLevelState>("prepare_level_state_emulator");
  // A plain pointer to a member, so the builder must outlive any use of this state.
  prepare->Random = &look_random_;
  std::weak_ptr<flow::PrepareCommonLevelState> prepared = prepare;
  // Built by hand because its constructor takes arguments, so it has to be registered and added to
  // states_ here as well. The getters run later, when the level is created: during Build the
  // prepare state has not been entered and has no line-up to give.
  auto create = std::make_shared<flow::CreateCommonLevelState>(
      [prepared]() -> std::shared_ptr<level::ILevelConfigData> {
        auto state = prepared.lock();
        return state ? state->LevelConfigData : nullptr;
      },
      [prepared]() -> std::shared_ptr<flow::IMatchmakingData> {
        auto state = prepared.lock();
        return state ? state->MatchmakingData : nullptr;
      },
      callbacks_);
  sequencer_->RegisterState(create, "level_creation");
  states_.push_back(create);
  auto initialize = Create<InitializeEmulatorState>("initialize_emulator_state");
  initialize->Initialize(manager_);
  auto gameplay = Create<flow::DefaultGameplayState>("gameplay");
  gameplay->Initialize(callbacks_);
  auto destroy = Create<flow::DestroyLevelState>("level_exit_destroy");
  auto clear = Create<flow::ClearResourcesState>("clear_gameplay_resources");
  clear->ClearingPool = kGameplayPool;
  auto quit = Create<QuitState>("quit_state");
  quit->Initialize(manager_);

  launcher_->GoesTo(hideLoader);
  hideLoader->GoesTo(devContentInit);
  devContentInit->GoesTo(postLaunch);
  postLaunch->GoesTo(configure);
  configure->GoesTo(prepare);
  prepare->GoesTo(create);
  create->GoesTo(initialize);
  initialize->GoesTo(gameplay);
  gameplay->GoesTo(destroy);
  destroy->GoesTo(clear);
  auto manager = manager_;
  // Returning to create rather than prepare reuses the same line-up. The two conditions are
  // opposites, so exactly one way out is open. The count is tested here, after a battle has been
  // torn down.
  clear->GoesTo(create, {[manager] { return !manager->IsBattleCountReached(); }});
  clear->GoesTo(quit, {[manager] { return manager->IsBattleCountReached(); }});

  // Must be set before WatchErrors copies a weak handle from it; otherwise that handle would be
  // empty and every report would be dropped.
  self_ = std::make_shared<BattleEmulatorFlowBuilder*>(this);
  enter_token_ = sequencer_->OnEnterState().Subscribe([this](const foundation::StatePtr& state) { OnStateEntered(state); });
  WatchErrors();
}

void BattleEmulatorFlowBuilder::Run() {
  if (!launcher_) throw flow::GameFlowBuilderNotPreparedException("BattleEmulatorFlowBuilder: Build() not called.");
  sequencer_->SetState(launcher_, nullptr);
}

void EmulatorFlowCreator::Describe(engine::ComponentType<EmulatorFlowCreator>& type) {
  type.Field("emulatorConfig", &EmulatorFlowCreator::emulator_config_);
}

void EmulatorFlowCreator::Register() {
  engine::ComponentRegistry::Register<EmulatorFlowCreator>("EmulatorFlowCreator");
}

std::unique_ptr<flow::IGameFlowBuilder> EmulatorFlowCreator::CreateGameFlowBuilder() {
  auto config = BattleEmulatorConfig::Load(emulator_config_);
  // Applied after loading, so options given for this run win over the file. The seed is not part
  // of the config and is passed separately.
  BattleEmulatorRunOptions::Current().ApplyTo(config);
  return std::make_unique<BattleEmulatorFlowBuilder>(std::move(config), BattleEmulatorRunOptions::Current().seed);
}

}  // namespace quillmoor::devtools
