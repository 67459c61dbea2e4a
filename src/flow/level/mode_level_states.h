#pragma once
// The creation states of the campaign, competition, versus-friend and random-insanity battles: each
// builds its mode's init data from the preparation's look and line-up and has the level manager
// create the mode's level (CreateLevelState in level_states.h).

#include <functional>
#include <memory>
#include <optional>

#include "battle/flow/levels/mode_levels.h"
#include "flow/level/level_states.h"

namespace quillmoor::flow {

class CreateCampaignLevelState final : public CreateLevelState<level::CampaignLevelInitData, level::CampaignLevel> {
 public:
  using CreateLevelState::CreateLevelState;
  // The stage played: the preparation's (unset: a battle without a stage).
  std::function<CampaignStage()> StageCallback;

 protected:
  // A plain look (not the campaign's own) still starts the battle, without a fort.
  std::shared_ptr<level::CampaignLevelInitData> CreateLevelInitData() override;
};

class CreateCompetitionLevelState final
    : public CreateLevelState<level::CompetitionLevelInitData, level::CompetitionLevel> {
 public:
  using CreateLevelState::CreateLevelState;

 protected:
  std::shared_ptr<level::CompetitionLevelInitData> CreateLevelInitData() override;
};

class CreateVersusFriendLevelState final
    : public CreateLevelState<level::VersusFriendLevelInitData, level::VersusFriendLevel> {
 public:
  using CreateLevelState::CreateLevelState;

 protected:
  std::shared_ptr<level::VersusFriendLevelInitData> CreateLevelInitData() override;
};

class CreateRandomInsanityLevelState final
    : public CreateLevelState<level::RandomInsanityLevelInitData, level::RandomInsanityLevel> {
 public:
  using CreateLevelState::CreateLevelState;

 protected:
  std::shared_ptr<level::RandomInsanityLevelInitData> CreateLevelInitData() override;
};

}  // namespace quillmoor::flow
