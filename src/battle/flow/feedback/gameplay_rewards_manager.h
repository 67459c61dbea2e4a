#pragma once
// Pays soft currency at once for every animal destroyed while the player's side acts, a random
// amount per animal up to a cap per battle, and shows the amount over the battlefield.
//
// Level-object component "GameplayRewardsManager", fields: "gameplayRewardConfig" {"softRewardMin",
// "softRewardMax" (the amount is drawn from min up to but not including max), "maxRewardPerGame"},
// "isAnimalKillingRewardsDisabled", "announcersManager" (a RewardAnnouncersManager, may be unset).
// Main thread only.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::settings {
class ICurrencyPrefs;
}
namespace quillmoor::terrain {
class TerrainObjectEvents;
}

namespace quillmoor::level {

class RewardAnnouncersManager;

struct GameplayRewardConfig {
  int softRewardMin = 5;
  int softRewardMax = 10;
  int maxRewardPerGame = 30;
};
void to_json(nlohmann::json& json, const GameplayRewardConfig& config);
// Throws engine::ContentError for negative values or a maximum below the minimum.
void from_json(const nlohmann::json& json, GameplayRewardConfig& config);

class GameplayRewardsManager : public engine::Component {
 public:
  static constexpr const char* EventSource = "gameplay_rewards";

  GameplayRewardConfig gameplayRewardConfig;
  bool isAnimalKillingRewardsDisabled = false;
  engine::Handle<RewardAnnouncersManager> announcersManager;

  // Borrowed, outliving Deinitialize; a null hub hears nothing. The content controller passes
  // TeamManager::IsActingTeamPlayer as the callback.
  void Initialize(terrain::TerrainObjectEvents* terrainObjectEvents, settings::ICurrencyPrefs& softCurrencyPrefs,
                  std::function<bool()> isActingTeamPlayerCallback);
  void Deinitialize();
  bool IsInitialized() const noexcept { return soft_currency_ != nullptr; }

  // What this battle has paid so far.
  int CurrentGainedReward() const noexcept { return current_gained_reward_; }
  // What one animal at `position` pays (0 when nothing is paid); pays and announces it.
  int OnAnimalDestroyed(engine::Vector2 position);

  static void Describe(engine::ComponentType<GameplayRewardsManager>& type);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  terrain::TerrainObjectEvents* terrain_object_events_ = nullptr;
  settings::ICurrencyPrefs* soft_currency_ = nullptr;
  std::function<bool()> is_acting_team_player_;
  int animal_token_ = 0;
  int current_gained_reward_ = 0;
};

}  // namespace quillmoor::level
