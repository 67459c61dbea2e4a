/*
 * Turns a battle's start and end into two custom events, tied together by one process-wide start
 * time that the start stores and the finish subtracts. Both go through one sender, which writes
 * the log line before it looks for a service. A start therefore has to be sent before the finish
 * whose duration is to count.
 */
#include "flow/level/level_analytics_helper.h"

#include <cmath>

#include "contracts/analytics/game_service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::flow {
namespace {

double& StartTime() {
  static double start = 0.0;
  return start;
}

// Without saved statistics the count is sent as "0", so the event keeps its parameter.
std::string BattlesCount() {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto statistics = prefs ? prefs->BattleStatistic() : nullptr;
  return std::to_string(statistics ? statistics->TotalBattlesCount() : 0);
}

void Send(const std::string& name, const analytics::ICustomAnalyticsService::EventParameters& parameters) {
  std::string line = "Analytics event " + name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  engine::LogInfo(line);
  if (auto service = foundation::CachedServices::CustomAnalyticsService()) service->SendEvent(name, parameters);
}

}  // namespace

void LevelAnalyticsHelper::SendLevelStartAnalytics(const std::string& levelId) {
  StartTime() = engine::Time::GetRealtimeSinceStartup();
  Send("match_start", {{"level_id", levelId}, {"battles_count", BattlesCount()}});
}

void LevelAnalyticsHelper::SendLevelFinishAnalytics(const std::string& levelId, LevelAnalyticsResult status) {
  // A start at 10.0 and a finish at 102.4 give 92.4, sent as "92"; a negative difference is sent
  // as "0".
  const double seconds = std::max(0.0, engine::Time::GetRealtimeSinceStartup() - StartTime());
  Send("match_level_finish", {{"level_id", levelId},
                              {"battles_count", BattlesCount()},
                              {"seconds", std::to_string(static_cast<long long>(std::lround(seconds)))},
                              {"status", engine::EnumToString(status)}});
}

}  // namespace quillmoor::flow
