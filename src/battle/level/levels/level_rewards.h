#pragma once
// What a battle earned, as the result data carries it to the game flow: one reward per kind, held
// until the result sequence grants it. The level's reward generator fills it (battle/flow/rewards/).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/type_enum.h"

namespace quillmoor::level {

// The numbers are saved elsewhere by their value (no 3, no 5). Battles give SoftCurrency, Medals,
// Charges and TournamentPoints only.
enum class CommonRewardType : std::int32_t {
  None = 0,
  Experience = 1,
  SoftCurrency = 2,
  Medals = 4,
  Charges = 6,
  TournamentPoints = 7,
  QuestPoints = 8,
  PiggyBank = 9
};
QM_ENUM_NAMES(CommonRewardType, None, Experience, SoftCurrency, Medals, Charges, TournamentPoints, QuestPoints,
              PiggyBank);

// A kind the battle did not produce: "Common reward of type {0} is not present".
class LevelResultRewardException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ILevelResultCommonReward {
 public:
  virtual ~ILevelResultCommonReward() = default;
  virtual CommonRewardType Type() const = 0;
  // Granted plus not yet granted.
  virtual int Value() const = 0;
  virtual void Multiply(int multiplier) = 0;
  // Grants what is not granted yet.
  virtual void ApplyPrize(const std::string& eventSourceType) = 0;
  // "{unapplied}+{applied}={total}" (charges: the value).
  virtual std::string ToString() const = 0;
};

class ILevelResultRewards {
 public:
  virtual ~ILevelResultRewards() = default;
  // These throw LevelResultRewardException for a kind that is not present.
  virtual int GetCommonRewardValue(CommonRewardType type) const = 0;
  virtual void MultiplyCommonReward(CommonRewardType type, int multiplier) = 0;
  virtual void ApplyCommonReward(CommonRewardType type, const std::string& eventSourceType) = 0;
  // Every reward, in the order they were produced.
  virtual void ApplyCommonRewards(const std::string& eventSourceType) = 0;
  // Each kind with its value, in the order they were produced.
  virtual std::vector<std::pair<CommonRewardType, int>> Entries() const = 0;
  // "Common: " and the entries separated by ",".
  virtual std::string ToString() const = 0;
};

}  // namespace quillmoor::level
