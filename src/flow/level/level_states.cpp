/*
 * Runs the steps around a battle as sequencer states: preparing, creating, waiting for the start,
 * destroying and clearing. Preparation settles terrain, colour scheme, wind and line-up and keeps
 * them in the state; for a common battle, creation packs such data into the level's init data.
 * Each state starts its work in OnEnter and moves the flow on with CloseState. Those that finish
 * later, through a task, an event or posted calls, check IsActive() first, as the flow may have
 * left them meanwhile. Collaborators come from a field set on the state, or else from the
 * registered services.
 */
#include "flow/level/level_states.h"

#include "battle/terrain/color_schemes_storage.h"
#include "engine/async/main_thread_dispatcher.h"
#include "battle/terrain/controller/terrains_config.h"
#include "engine/async/delay.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/render/texture.h"
#include "foundation/effects/color_changer.h"
#include "foundation/services/cached_services.h"
#include "foundation/tasks/task_extensions.h"
#include "framework/container/services.h"
#include "framework/pools/pool_manager.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "teams/duel/duel_line_up.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::flow {

// Gives null for a mode outside the list and also when the mode's service is not registered, so
// callers must check the result, as DrawWind does.
std::shared_ptr<IGameModeService> FindModeService(settings::GameMode mode) {
  using foundation::CachedServices;
  switch (mode) {
    case settings::GameMode::Common:
      return CachedServices::CommonModeService();
    case settings::GameMode::Competition:
      return CachedServices::CompetitionModeService();
    case settings::GameMode::Campaign:
      return CachedServices::CampaignModeService();
    case settings::GameMode::RandomInsanity:
      return CachedServices::RandomInsanityModeService();
    case settings::GameMode::VersusFriend:
      return CachedServices::VersusFriendModeService();
    default:
      return nullptr;
  }
}

// Preparation.

std::shared_ptr<ILevelManager> PrepareLevelState::Manager() const {
  return LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
}

// A missing mode service is not fatal here: the battle is prepared without wind.
bool PrepareLevelState::DrawWind() const {
  auto service = ModeService();
  if (!service) {
    engine::LogWarning("PrepareLevelState: no mode service for " + engine::EnumToString(GetGameMode()) +
                       "; the battle has no wind");
    return false;
  }
  return service->HasWind();
}

// May return null after a warning; OnEnter stores that null and carries on, so readers of
// MatchmakingData have to allow for it.
std::shared_ptr<IMatchmakingData> PrepareLevelState::GetMatchmakingData() {
  auto matchmaking = Matchmaking ? Matchmaking : framework::Services::GetService<ILevelMatchmaking>();
  if (!matchmaking) {
    engine::LogWarning("PrepareLevelState: no matchmaking for " + engine::EnumToString(GetGameMode()));
    return nullptr;
  }
  return matchmaking->GetMatchmakingData(GetGameMode());
}

// The config is made before the matchmaking data because the campaign's GetMatchmakingData writes
// the fort flag into it. The charge comes after both, so a preparation that throws costs the
// player nothing. CloseState stays last, so the data is complete when the flow moves on.
void PrepareLevelState::OnEnter() {
  SequencerState::OnEnter();
  LevelConfigData = GetConfigData();
  MatchmakingData = GetMatchmakingData();
  if (ShouldTakeCharge()) {
    auto gate = ChargesGate ? ChargesGate : framework::Services::GetService<IBattleChargesGate>();
    if (gate)
      gate->TakeCharge();
    else
      engine::LogWarning("PrepareLevelState: no battle charges to take a charge from");
  }
  CloseState();
}

// Picks a random look for the level type, steered by the battles completed in that type and by the
// look of the last battle. It throws without a manager or storages, while missing statistics only
// count as 0 completed battles.
std::shared_ptr<level::LevelConfigData> PrepareLevelState::CreateLevelConfigDataRandom() {
  auto manager = Manager();
  if (!manager) throw std::runtime_error("PrepareLevelState: no level manager");
  const LevelType type = GetLevelType();
  auto statistics = BattleStatistics;
  if (!statistics)
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) statistics = prefs->BattleStatistic();
  const int currentLevel = statistics ? statistics->GetCompletedBattlesCountByLevelType(type) : 0;

  std::string exceptTerrain;
  std::optional<std::string> exceptColorScheme;
  // Each link may be missing: no battle played yet, a result without init data, or init data
  // without a config. Then no former look is handed to the picks below.
  if (auto last = manager->LastPlayedLevelResultData()) {
    auto initData = last->InitData();
    if (auto config = initData ? initData->GetLevelConfigData() : nullptr) {
      exceptTerrain = config->CurrentTerrainId();
      exceptColorScheme = config->CurrentColorSchemeId();
    }
  }

  const auto* terrains = manager->TerrainsStorage();
  const auto* schemes = manager->ColorSchemesStorage();
  if (!terrains || !schemes) throw std::runtime_error("PrepareLevelState: the level manager has no terrain or colour scheme storage");
  const auto& terrainConfig = terrains->GetConfig(type);
  const std::string terrainId = terrainConfig.GetRandomTerrainId(currentLevel, exceptTerrain);
  const auto& schemeConfig = schemes->GetConfig(type);
  // The callback holds the manager weakly, so keeping the callback does not keep the manager
  // alive; once the manager is gone the mark is skipped.
  std::weak_ptr<ILevelManager> weakManager = manager;
  auto chosen = schemeConfig.GetRandomColorSchemeId(
      manager->OpenedColorSchemes(), currentLevel, exceptColorScheme,
      [weakManager](const std::string& id) {
        if (auto owner = weakManager.lock()) owner->SetColorSchemeAsUsed(id);
      },
      Random);
  std::string colorSchemeId = chosen.value_or(std::string());

  // A developer override replaces the pick only if this level type has that scheme. With schemes
  // "day" and "snow", the override "snow" wins, while "night" logs a warning and leaves the random
  // pick.
  const std::string& overrideId = foundation::OverrideDevContentProperties::ColorSchemeId();
  if (!overrideId.empty()) {
    bool known = false;
    for (const auto& [id, path] : schemeConfig.ColorSchemesStorage()) known = known || id == overrideId;
    if (known)
      colorSchemeId = overrideId;
    else
      engine::LogWarning("No color scheme with id '" + overrideId + "'");
  }
  const bool hasWind = DrawWind();
  return std::make_shared<level::LevelConfigData>(colorSchemeId, terrainId, &schemeConfig, &terrainConfig, hasWind);
}

// Takes the look by position in the level type's configs, so the order of their entries matters.
// There is no random pick and the wind is always off.
std::shared_ptr<level::LevelConfigData> PrepareLevelState::CreateTutorialLevelConfigDataIndex(int terrainIndex,
                                                                                               int colorSchemeIndex) {
  auto manager = Manager();
  if (!manager || !manager->TerrainsStorage() || !manager->ColorSchemesStorage())
    throw std::runtime_error("PrepareLevelState: the level manager has no terrain or colour scheme storage");
  const auto& terrainConfig = manager->TerrainsStorage()->GetConfig(GetLevelType());
  const auto& schemeConfig = manager->ColorSchemesStorage()->GetConfig(GetLevelType());
  const auto terrainIds = terrainConfig.terrainsStorage.Keys();
  const auto& schemeIds = schemeConfig.ColorSchemesStorage();
  // Checked before the casts below, where a negative index would turn into a huge one. With three
  // terrains, index 2 is the last valid one and 3 throws.
  if (terrainIndex < 0 || terrainIndex >= static_cast<int>(terrainIds.size()) || colorSchemeIndex < 0 ||
      colorSchemeIndex >= static_cast<int>(schemeIds.size()))
    throw std::out_of_range("PrepareLevelState: no terrain " + std::to_string(terrainIndex) + " or colour scheme " +
                            std::to_string(colorSchemeIndex) + " for " + engine::EnumToString(GetLevelType()));
  return std::make_shared<level::LevelConfigData>(schemeIds[static_cast<std::size_t>(colorSchemeIndex)].first,
                                                  terrainIds[static_cast<std::size_t>(terrainIndex)], &schemeConfig,
                                                  &terrainConfig, false);
}

std::shared_ptr<IGameModeService> PrepareCampaignLevelState::ModeService() const {
  return ModeServiceOverride ? ModeServiceOverride : FindModeService(settings::GameMode::Campaign);
}

// Builds a new object and asks for the wind on each call, so a battle should go through
// GetConfigData, which keeps the first one.
std::shared_ptr<level::CampaignLevelConfigData> PrepareCampaignLevelState::GetCampaignConfigData() {
  auto manager = Manager();
  if (!manager || !manager->TerrainsStorage() || !manager->ColorSchemesStorage())
    throw std::runtime_error("PrepareCampaignLevelState: the level manager has no terrain or colour scheme storage");
  const auto& terrainConfig = manager->TerrainsStorage()->GetConfig(LevelType::Campaign);
  const auto& schemeConfig = manager->ColorSchemesStorage()->GetConfig(LevelType::Campaign);
  return std::make_shared<level::CampaignLevelConfigData>(
      level::LevelConfigData(StageColorSchemeId, StageTerrainId, &schemeConfig, &terrainConfig, DrawWind()));
}

// The order matters: the stage gives the terrain and scheme ids, the config is built from them,
// and only then does the base class run, which fetches the config and line-up and closes the
// state. The config is rebuilt on each entry, so a state entered again does not show the former
// stage. A stage without a config leaves the ids as they were.
void PrepareCampaignLevelState::OnEnter() {
  CurrentStage = CurrentCampaignStage();
  if (CurrentStage.config) {
    StageTerrainId = CurrentStage.config->Location().Terrain();
    StageColorSchemeId = CurrentStage.config->Location().ColorScheme();
  }
  // One look, one wind draw: the prematch screen and the campaign level read the same object.
  CampaignLevelConfigData = GetCampaignConfigData();
  PrepareLevelState::OnEnter();
}

std::shared_ptr<IMatchmakingData> PrepareCampaignLevelState::GetMatchmakingData() {
  // The stage's own line-up over the game's garage; a test's matchmaking, or a game without a
  // garage, gets the mode's.
  std::shared_ptr<IMatchmakingData> data;
  if (!Matchmaking && CurrentStage.config) data = vehicles::MakeCampaignLineUp(*CurrentStage.config);
  if (!data) data = PrepareLevelState::GetMatchmakingData();
  // The fort is known from the line-up of the game's garage only.
  if (auto lineUp = std::dynamic_pointer_cast<teams::MatchmakingData>(data)) {
    // The first wave of the right team must exist before it is asked about a fort. Other kinds of
    // matchmaking data skip this block and leave the flag untouched.
    if (!lineUp->ContainsWaveData(settings::TeamType::Right, 0)) throw teams::MatchmakingException("WaveData is null");
    if (CampaignLevelConfigData) CampaignLevelConfigData->SetHasFort(lineUp->HasFortEnemy(0));
  }
  return data;
}

// Builds the config only if OnEnter has not done so yet; afterwards the same object is returned,
// so the fort flag set on it reaches its other readers.
std::shared_ptr<level::ILevelConfigData> PrepareCampaignLevelState::GetConfigData() {
  if (!CampaignLevelConfigData) CampaignLevelConfigData = GetCampaignConfigData();
  return CampaignLevelConfigData;
}

// Creation.

std::shared_ptr<ILevelManager> CreateLevelStateBase::Manager() const {
  return LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
}

// Each entry gets its own token source, so cancelling one run cannot touch a later one.
void CreateLevelStateBase::OnEnter() {
  SequencerState::OnEnter();
  token_source_ = std::make_unique<engine::CancellationTokenSource>();
  foundation::TaskExtensions::RunAsyncCancellationSilently(Run(token_source_->GetToken()));
}

engine::Task<void> CreateLevelStateBase::Run(engine::CancellationToken token) {
  // Holds the state across both waits, since the flow may let go of it while the scene loads.
  auto self = std::static_pointer_cast<CreateLevelStateBase>(shared_from_this());
  auto creating = CreateLevel(token);
  co_await creating;
  // The delay takes the same token as the creation, so leaving the state cancels either wait.
  auto waiting = engine::Delay(PostLoadDelay, engine::GameTime::Scaled, token);
  co_await waiting;
  // The state may have been left by the time the wait ends; closing it then would act on a flow
  // that has already moved on.
  if (IsActive()) CloseState();
}

// Cancels before dropping the source, so a creation still under way is told to stop.
void CreateLevelStateBase::OnExit() {
  SequencerState::OnExit();
  if (token_source_) {
    token_source_->Cancel();
    token_source_.reset();
  }
}

// The config and the line-up must come from a preparation that has already run; they are handed
// over as they stand, without a check for null.
std::shared_ptr<level::CommonLevelInitData> CreateCommonLevelState::CreateLevelInitData() {
  auto initData = std::make_shared<level::CommonLevelInitData>(LevelCallbackSettings());
  initData->SetPreparedData(ConfigData(), MatchmakingData());
  return initData;
}

// Waiting, clearing, destroying.

void WaitForLevelStartState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  auto level = manager ? manager->CurrentLevel() : nullptr;
  events_ = level ? level->GetLevelFlowEvents() : nullptr;
  if (!events_) {
    engine::LogError("WaitForLevelStartState: no running level to wait for");
    return;
  }
  // Kept weakly, so waiting does not prolong the level's life; OnExit uses it to tell whether the
  // events can still be reached.
  level_ = level;
  auto* self = this;
  // The handler holds a plain pointer to the state, which is why OnExit has to unsubscribe it.
  token_ = events_->SubscribeOnLevelStarted([self] {
    if (self->IsActive()) self->CloseState();
  });
}

void WaitForLevelStartState::OnExit() {
  // The events belong to the level, so they are touched only while it still exists; a level
  // already gone needs no unsubscribing.
  if (events_ && !level_.expired()) events_->UnsubscribeOnLevelStarted(token_);
  events_ = nullptr;
  token_ = 0;
  SequencerState::OnExit();
}

void ClearResourcesState::OnEnter() {
  SequencerState::OnEnter();
  // A level just torn down hands its copies back to the pool as its objects' deferred destroys
  // run at the end of the frame: the clear waits past that frame boundary, or those copies would
  // stay idle in the pool after the clear.
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  engine::MainThreadDispatcher::Post([weak] {
    engine::MainThreadDispatcher::Post([weak] {
      // Looked up only when the call runs: a state that is gone or was left in the meantime clears
      // nothing.
      auto self = std::static_pointer_cast<ClearResourcesState>(weak.lock());
      if (!self || !self->IsActive()) return;
      // Without a pool name no pool is cleared, but unused textures are still released and the
      // state closes.
      if (!self->ClearingPool.empty()) framework::PoolManager::Instance().ClearPool(self->ClearingPool, true);
      // What the cleared copies alone held goes too.
      engine::Texture::ReleaseUnused();
      // Comes after the pool clear, because textures held by pooled copies are still in use until
      // then.
      self->CloseState();
    });
  });
}

void DestroyLevelState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  foundation::TaskExtensions::RunAsync(Destroy(std::move(manager)));
}

// The manager is taken by value, so the coroutine keeps it alive until the unload is over. With no
// current level it only warns and closes, so the flow goes on.
engine::Task<void> DestroyLevelState::Destroy(std::shared_ptr<ILevelManager> manager) {
  auto self = std::static_pointer_cast<DestroyLevelState>(shared_from_this());
  if (!manager || !manager->CurrentLevel()) {
    engine::LogWarning("DestroyLevelState: no level to destroy");
  } else {
    // This source is local and nothing cancels it, so leaving the state does not break off the
    // unload. It lives in the coroutine and thus outlasts the await.
    engine::CancellationTokenSource source;
    auto destroying = manager->DestroyCurrentLevel(source.GetToken());
    co_await destroying;
  }
  if (IsActive()) CloseState();
}

}  // namespace quillmoor::flow
