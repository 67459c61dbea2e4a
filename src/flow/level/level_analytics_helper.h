#pragma once
// The battle start and finish analytics: the custom events "match_start" (with the level id and the
// saved battle count) and "match_level_finish" (with the level id, the battle count, the seconds since
// the start and the outcome), sent through the custom analytics service when one is registered and
// logged either way.

#include <string>

#include "contracts/flow/service_interfaces.h"

namespace quillmoor::flow {

class LevelAnalyticsHelper {
 public:
  static void SendLevelStartAnalytics(const std::string& levelId);
  static void SendLevelFinishAnalytics(const std::string& levelId, LevelAnalyticsResult status);
};

}  // namespace quillmoor::flow
