#pragma once
// Records of the meta-game that the saved state keeps: the progression exception, one quest's saved
// data and one tournament contestant.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/type_enum.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

class ProgressionException : public std::runtime_error {
 public:
  explicit ProgressionException(const std::string& message) : std::runtime_error(message) {}
};

enum class QuestState : std::int32_t { None = 0, Active = 1, PendingReward = 2, Completed = 3 };
QM_ENUM_NAMES(QuestState, None, Active, PendingReward, Completed);

// One quest's saved state; a quest without saved data reads as a default record.
struct QuestData {
  QuestState State = QuestState::None;
  int ProgressCount = 0;
};
QM_JSON_OBJECT(QuestData, State, ProgressCount)

// One simulated contestant of the running tournament (the player is not among them).
struct TournamentContestant {
  std::string Guid;
  std::string Name;
  std::string VehicleId;
  int Points = 0;
  engine::DateTime LastUpdate;  // UTC
  int StrategyIndex = 0;
};
QM_JSON_OBJECT(TournamentContestant, Guid, Name, VehicleId, Points, LastUpdate, StrategyIndex)

}  // namespace quillmoor::settings
