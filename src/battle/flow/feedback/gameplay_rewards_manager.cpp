/*
 * Turns destroyed animals into soft currency. Initialize subscribes to the terrain-object hub, and
 * its events run through OnAnimalDestroyed, which checks whether rewards apply, draws and caps an
 * amount, credits it and then announces it. The running total in current_gained_reward_ starts at
 * zero with Initialize and limits later payments. The JSON functions convert the reward limits and
 * reject inconsistent ones.
 */
#include "battle/flow/feedback/gameplay_rewards_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/level/reward_announcers.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/scene/component_registry.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::level {

void to_json(nlohmann::json& json, const GameplayRewardConfig& config) {
  json = {{"softRewardMin", config.softRewardMin},
          {"softRewardMax", config.softRewardMax},
          {"maxRewardPerGame", config.maxRewardPerGame}};
}

// Absent keys keep the value already in config, and the check runs on the merged result: with the
// defaults, a softRewardMin of 12 given alone throws, because the maximum is still 10. The fields
// are assigned before the check, so a throw leaves config changed.
void from_json(const nlohmann::json& json, GameplayRewardConfig& config) {
  config.softRewardMin = json.value("softRewardMin", config.softRewardMin);
  config.softRewardMax = json.value("softRewardMax", config.softRewardMax);
  config.maxRewardPerGame = json.value("maxRewardPerGame", config.maxRewardPerGame);
  if (config.softRewardMin < 0 || config.softRewardMax < config.softRewardMin || config.maxRewardPerGame < 0)
    throw engine::ContentError("GameplayRewardConfig", "softRewardMin/softRewardMax/maxRewardPerGame out of order");
}

void GameplayRewardsManager::Initialize(terrain::TerrainObjectEvents* terrainObjectEvents,
                                        settings::ICurrencyPrefs& softCurrencyPrefs,
                                        std::function<bool()> isActingTeamPlayerCallback) {
  Deinitialize();
  terrain_object_events_ = terrainObjectEvents;
  soft_currency_ = &softCurrencyPrefs;
  is_acting_team_player_ = std::move(isActingTeamPlayerCallback);
  current_gained_reward_ = 0;
  if (terrain_object_events_ != nullptr)
    animal_token_ =
        terrain_object_events_->SubscribeOnAnimalDestroyed([this](engine::Vector2 at) { OnAnimalDestroyed(at); });
}

// Unsubscribing has to come before the hub pointer and token are cleared. The gained total stays
// readable until the next Initialize.
void GameplayRewardsManager::Deinitialize() {
  if (terrain_object_events_ != nullptr) terrain_object_events_->UnsubscribeOnAnimalDestroyed(animal_token_);
  animal_token_ = 0;
  terrain_object_events_ = nullptr;
  soft_currency_ = nullptr;
  is_acting_team_player_ = nullptr;
}

int GameplayRewardsManager::OnAnimalDestroyed(engine::Vector2 position) {
  if (soft_currency_ == nullptr || isAnimalKillingRewardsDisabled) return 0;
  // Calling an empty std::function would throw, so it is tested first; without a callback nothing
  // is paid.
  if (!is_acting_team_player_ || !is_acting_team_player_()) return 0;
  // With the default cap of 30 and 24 already paid, a draw of 9 pays min(9, 30 - 24) = 6, and the
  // next animal pays 0.
  const int drawn = engine::Random::Range(gameplayRewardConfig.softRewardMin, gameplayRewardConfig.softRewardMax);
  // Never below zero: a cap lowered under what was paid pays nothing instead of taking coins.
  const int amount = std::max(0, std::min(drawn, gameplayRewardConfig.maxRewardPerGame - current_gained_reward_));
  if (amount == 0) return 0;
  soft_currency_->AddCurrency(amount, EventSource, true, false);
  if (auto* announcers = announcersManager.Get()) announcers->Announce(amount, position);
  current_gained_reward_ += amount;
  return amount;
}

void GameplayRewardsManager::Describe(engine::ComponentType<GameplayRewardsManager>& type) {
  type.Field("gameplayRewardConfig", &GameplayRewardsManager::gameplayRewardConfig)
      .Field("isAnimalKillingRewardsDisabled", &GameplayRewardsManager::isAnimalKillingRewardsDisabled)
      .Field("announcersManager", &GameplayRewardsManager::announcersManager);
}

}  // namespace quillmoor::level
