/*
 * Loads and checks a mode's settings from the content file, and answers questions about battle
 * counts and stages from saved state. Lookups go through CachedServices at each call, so nothing
 * here holds on to a service. Bad content throws, while a missing service gives a fallback: zero
 * battles, stage 1 or no settings.
 */
#include "flow/level/game_mode_services.h"

#include <nlohmann/json.hpp>

#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/modes/mode_stage_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::flow {

GameModeConfig GameModeConfig::Load(settings::GameMode mode, const std::string& relativePath) {
  const std::string source = "content/" + relativePath;
  const auto json = engine::ReadContentJson(engine::ContentFilePath(engine::GetContentRoot(), relativePath, "game modes"));
  const std::string name = engine::EnumToString(mode);
  const std::string field = "modes." + name;
  auto modes = json.find("modes");
  // The order of the tests matters: on a const json, operator[] with a missing key is undefined,
  // so contains() must come first. If the root is not an object, find() returns end() and the same
  // error is thrown.
  if (modes == json.end() || !modes->is_object() || !modes->contains(name) || !(*modes)[name].is_object())
    throw engine::ContentError(source, field + " is missing");
  const auto& entry = (*modes)[name];
  GameModeConfig config;
  const auto unlock = entry.find("unlockBattlesCount");
  if (unlock == entry.end() || !unlock->is_number_integer())
    throw engine::ContentError(source, field + ".unlockBattlesCount is not a whole number");
  // Checked as a double before the conversion to int, so a number like 5000000000 is refused
  // instead of being narrowed.
  engine::CheckRange(unlock->get<double>(), engine::Between(0, 100000), source, field + ".unlockBattlesCount");
  config.unlockBattlesCount = unlock->get<int>();
  const auto wind = entry.find("windProbability");
  if (wind == entry.end() || !wind->is_number())
    throw engine::ContentError(source, field + ".windProbability is not a number");
  engine::CheckRange(wind->get<double>(), engine::kUnitInterval, source, field + ".windProbability");
  config.windProbability = wind->get<float>();
  // Only a staged mode names its last stage.
  if (const auto stages = entry.find("maxStageIndex"); stages != entry.end()) {
    if (!stages->is_number_integer()) throw engine::ContentError(source, field + ".maxStageIndex is not a whole number");
    engine::CheckRange(stages->get<double>(), engine::Between(1, 100000), source, field + ".maxStageIndex");
    config.maxStageIndex = stages->get<int>();
  }
  return config;
}

// Without saved statistics the count is 0, so a mode that needs 5 battles stays locked and one
// that needs 0 is available.
int CompletedBattlesCount(const std::shared_ptr<settings::IBattleStatisticPrefs>& statistics) {
  auto prefs = statistics;
  if (!prefs)
    if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->BattleStatistic();
  return prefs ? prefs->CompletedBattlesCount() : 0;
}

int SavedCampaignStage() {
  auto service = foundation::CachedServices::PlayerPrefs();
  auto prefs = service ? service->CampaignModePrefs() : nullptr;
  return prefs ? prefs->CurrentStage() : 1;
}

// One value for the whole program, created on first use; the reference lets a caller set or reset
// it.
std::optional<int>& DevCampaignStageOverride() {
  static std::optional<int> stage;
  return stage;
}

CampaignStage CurrentCampaignStage(const ICampaignModeService* service) {
  // Keeps the looked-up service alive while the raw pointer is in use.
  std::shared_ptr<ICampaignModeService> cached;
  if (service == nullptr) {
    cached = foundation::CachedServices::CampaignModeService();
    service = cached.get();
  }
  CampaignStage stage;
  stage.index = service != nullptr ? service->CurrentStageIndex() : SavedCampaignStage();
  // The override wins even over a service passed in by the caller.
  if (const auto& chosen = DevCampaignStageOverride()) stage.index = *chosen;
  auto settings = foundation::CachedServices::ExternalGameSettingsService();
  if (!settings) {
    engine::LogWarning("CurrentCampaignStage: no game settings for the campaign stage " + std::to_string(stage.index));
    return stage;
  }
  // An exception from the container is logged and leaves config empty while index stays valid, so
  // callers must test config before using it.
  try {
    const auto& container = settings->CampaignLevelConfigsContainer();
    const int last = container.MaxLevelIndex();
    // Only the settings lookup is capped: with a last stage of 30, stage 34 gets the settings of
    // 30 but index stays 34.
    const int played = stage.index > last ? last : stage.index;
    stage.config = container.GetLevelConfig(played);
  } catch (const std::exception& error) {
    engine::LogError(std::string("CurrentCampaignStage: ") + error.what());
  }
  return stage;
}

std::optional<settings::CompetitionLevelConfig> CurrentCompetitionLevelConfig() {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto stage = prefs ? prefs->CompetitionModePrefs() : nullptr;
  auto settings = foundation::CachedServices::ExternalGameSettingsService();
  if (!stage || !settings) return std::nullopt;
  // Unlike the campaign, a stage past the last entry is not capped. The entry found is copied, so
  // the result does not depend on the container's lifetime.
  const auto* config = settings->CompetitionLevelConfigsContainer().TryGetLevelConfig(stage->CurrentStage());
  return config ? std::optional<settings::CompetitionLevelConfig>(*config) : std::nullopt;
}

namespace {
std::shared_ptr<settings::ICommonModePrefs> CommonPrefs(const std::shared_ptr<settings::ICommonModePrefs>& own) {
  if (own) return own;
  auto service = foundation::CachedServices::PlayerPrefs();
  return service ? service->CommonModePrefs() : nullptr;
}
}  // namespace

int CommonModeServiceStandIn::CurrentStageIndex() const {
  auto prefs = CommonPrefs(Prefs);
  return prefs ? prefs->CurrentStage() : 1;
}

void CommonModeServiceStandIn::IncrementStage() {
  auto prefs = CommonPrefs(Prefs);
  if (!prefs) {
    engine::LogError("CommonModeService: no saved state to advance the common stage in");
    return;
  }
  prefs->IncrementStage();
}

// With 0.25 the rolls 0 to 24 give wind, 25 of 100. The strict comparison makes 0 never give wind
// (0 > 0 fails) and 1 always (100 > 99).
bool GameModeConfig::DrawWind(std::mt19937& random) const {
  std::uniform_int_distribution<int> roll(0, 99);
  return windProbability * 100.0f > static_cast<float>(roll(random));
}

}  // namespace quillmoor::flow
