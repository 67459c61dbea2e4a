/*
 * Finds battle rewards in two steps, first the game mode in a table, then the battle result within
 * that mode. A missing table or mode throws, while a missing result is an ordinary answer.
 */
#include "settings/rewards/game_mode_rewards_container.h"

#include "engine/core/format.h"

namespace quillmoor::settings {
namespace {

// The reference points into the table, so it holds only while that entry stays in place.
template <class V>
const V& ModeEntry(const std::optional<EnumKeyedMap<GameMode, V>>& modeRewards, GameMode mode) {
  if (!modeRewards) throw ExternalSettingsException("modeRewards is null");
  const V* entry = modeRewards->Find(mode);
  if (entry == nullptr)
    throw ExternalSettingsException(engine::Format("Unexpected game mode: {0}", engine::EnumToString(mode)));
  return *entry;
}

int ResultValue(const std::optional<EnumKeyedMap<GameMode, GameModeReward>>& modeRewards, GameMode mode,
                LevelResultType result) {
  const int* value = ModeEntry(modeRewards, mode).Find(result);
  // A stored 0 and an absent result look the same to the caller.
  return value == nullptr ? 0 : *value;
}

}  // namespace

int GameModeRewardsContainer::TryGetMedals(GameMode mode, LevelResultType result) const {
  return ResultValue(MedalRewards, mode, result);
}

int GameModeRewardsContainer::TryGetTournamentPoints(GameMode mode, LevelResultType result) const {
  return ResultValue(TournamentPointsRewards, mode, result);
}

int GameModeRewardsContainer::TryGetSoftCurrency(GameMode mode, LevelResultType result) const {
  return ResultValue(SoftCurrencyRewards, mode, result);
}

std::optional<LevelReward> GameModeRewardsContainer::TryGetContentReward(GameMode mode, LevelResultType result) const {
  const LevelReward* reward = ModeEntry(ContentRewardsJson, mode).Find(result);
  if (reward == nullptr) return std::nullopt;
  // Copied out, so the caller's reward does not depend on the table's lifetime.
  return *reward;
}

}  // namespace quillmoor::settings
