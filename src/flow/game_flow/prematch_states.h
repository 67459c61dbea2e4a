#pragma once
// The prematch screen around a battle's creation: the show state puts up the mode's prematch
// screen with the prepared look and line-up and closes once its show has finished; the level is
// then created behind it; the hide state takes it down and closes once it is hidden. Each vehicle
// of a side's first wave is one line: "<tank id>  <power>" (the localized "UI/Prematch/Vehicle"
// with both, when there is one). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/level/levels/level_config_data.h"
#include "contracts/flow/level_preparation.h"
#include "contracts/settings/enums.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::flow {

class CreatePrematchScreenState : public foundation::SequencerState {
 public:
  static constexpr const char* kCommonAlias = "Prematch_Screen_Common";
  static constexpr const char* kRandomInsanityAlias = "Prematch_Screen_Random_Insanity";
  using GetLevelConfigData = std::function<std::shared_ptr<level::ILevelConfigData>()>;
  using GetMatchmakingData = std::function<std::shared_ptr<IMatchmakingData>()>;

  explicit CreatePrematchScreenState(std::string alias = kCommonAlias) : alias_(std::move(alias)) {}
  void Initialize(GetLevelConfigData getLevelConfigData, GetMatchmakingData getMatchmakingData);
  const std::string& Alias() const noexcept { return alias_; }
  void OnEnter() override;

  // The side's first-wave lines of a line-up (none for a line-up without waves).
  static std::vector<std::string> SideLines(const IMatchmakingData* matchmaking, settings::TeamType team);

 private:
  std::string alias_;
  GetLevelConfigData get_level_config_data_;
  GetMatchmakingData get_matchmaking_data_;
};

class HidePrematchScreenState : public foundation::SequencerState {
 public:
  explicit HidePrematchScreenState(std::string alias = CreatePrematchScreenState::kCommonAlias)
      : alias_(std::move(alias)) {}
  void OnEnter() override;

 private:
  std::string alias_;
};

}  // namespace quillmoor::flow
