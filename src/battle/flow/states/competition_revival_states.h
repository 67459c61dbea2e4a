#pragma once
// One side's revival in the competition, four states in the battle's sequencer:
// "prepare_revival_state" decides whether the side may take another wave, "select_wave_state"
// picks it (the player on the revival screen, the opponent the next in line),
// "wave_creation_state" drops it in capsules and creates its vehicles once they have opened, and
// "final_revival_state" clears the pass. Both sides' sequences share the four aliases: the states
// are told apart by identity. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/flow/states/stand_in_states.h"
#include "battle/flow/states/turn_camera.h"
#include "battle/level/levels/mode_configs.h"
#include "contracts/settings/enums.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/sequencer_state.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::settings {
class ICurrencyPrefs;
}
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::terrain {
class TankCapsulesManager;
}

namespace quillmoor::level {

using teams::MatchmakingWaveDataPtr;

// What the four states of one side share.
struct CompetitionRevivalFlowData {
  bool CanRevive = false;
  // Only grows during a battle.
  int CurrentRevivalsCount = 0;
  MatchmakingWaveDataPtr SelectedWaveData;
};

// What the revival reads of the mode (CompetitionModeConfig).
struct CompetitionRevivalConfig {
  int revivalsCount = 0;
  TanksRerollSettings rerollSettings;
};

// The waves one showing of the revival screen may still offer; each draw takes one out.
class TanksRerollHelper {
 public:
  // Every wave of `targetWavesData` but `exceptData` (the one just destroyed).
  TanksRerollHelper(const std::vector<MatchmakingWaveDataPtr>& targetWavesData, const MatchmakingWaveDataPtr& exceptData,
                    int maxRerollCount);

  // A uniformly drawn wave, not offered again; null once none is left.
  MatchmakingWaveDataPtr GetRandomWaveData();
  void IncrementRerollCount() noexcept { ++current_reroll_; }

  int CurrentReroll() const noexcept { return current_reroll_; }
  int RemainingWavesCount() const noexcept { return static_cast<int>(target_waves_.size()); }
  bool HasEnoughWavesCount() const noexcept { return RemainingWavesCount() > 0; }
  bool IsMaxRerollCountReached() const noexcept { return current_reroll_ >= max_reroll_count_; }
  bool IsRerollAvailable() const noexcept { return RemainingWavesCount() >= 1 && current_reroll_ < max_reroll_count_; }

 private:
  std::vector<MatchmakingWaveDataPtr> target_waves_;
  int max_reroll_count_;
  int current_reroll_ = 0;
};

// What "Competition_Revival_Screen" is shown with. The screen fills its cards from the helper,
// offers a reroll while `Helper->IsRerollAvailable()` and the currency covers
// `RerollSettings.GetRerollCost(Helper->CurrentReroll())`, calls `RerollRequested(cost)` and
// refills, and calls `WaveSelected(wave)` for a pressed card.
struct TankRevivalScreenSettings {
  std::function<void()> OnShown;
  std::function<void()> OnHidden;
  std::function<void(int)> RerollRequested;
  std::function<void(const MatchmakingWaveDataPtr&)> WaveSelected;
  settings::ICurrencyPrefs* HardCurrency = nullptr;
  std::shared_ptr<TanksRerollHelper> Helper;
  TanksRerollSettings RerollSettings;
};

// The seam to the revival screen of the battle screens.
class ITankRevivalScreen {
 public:
  virtual ~ITankRevivalScreen() = default;
  virtual void Show(std::shared_ptr<TankRevivalScreenSettings> settings) = 0;
  virtual void Hide() = 0;
};

// "prepare_revival_state": CanRevive when the side has revivals left, no vehicle alive, at least
// two waves in the line-up and the battle is not decided.
class PrepareRevivalState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager, const CompetitionRevivalConfig* modeConfig,
                  CompetitionRevivalFlowData* flowData, settings::TeamType targetTeamType);
  void OnEnter() override;

  bool IsMaxRevivalsCountReached() const;
  bool IsTargetTeamDead() const;
  int TeamWavesCount() const;
  bool HasExtraWaves() const { return TeamWavesCount() > 1; }
  bool HasTotallyDeadTeam() const;

 private:
  teams::TeamManager* team_manager_ = nullptr;
  const CompetitionRevivalConfig* mode_config_ = nullptr;
  CompetitionRevivalFlowData* flow_data_ = nullptr;
  settings::TeamType target_team_ = settings::TeamType::None;
};

// "select_wave_state": the player (two waves or more) chooses on the revival screen; otherwise, or
// while no screen is registered, the side's next wave in line is taken.
// Throws LevelFlowException "Can not select next wave for team {0}" when there is none, and from
// a reroll the currency does not cover "Not enough currency to purchase reroll".
class SelectWaveState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager, const CompetitionRevivalConfig* modeConfig,
                  CompetitionRevivalFlowData* flowData, settings::ICurrencyPrefs* hardCurrency,
                  settings::TeamType targetTeamType, ITankRevivalScreen* revivalScreen);
  void OnEnter() override;
  void OnExit() override;

  int PlayerWavesCount() const;
  bool IsTargetTeamLeft() const noexcept { return target_team_ == settings::TeamType::Left; }
  bool ShouldShowRevivalScreen() const { return PlayerWavesCount() >= 2 && IsTargetTeamLeft(); }

  // The screen's actions (also what a test presses).
  void HandleRerollRequest(int cost);
  void HandleWaveSelected(const MatchmakingWaveDataPtr& wave);
  const std::shared_ptr<TanksRerollHelper>& Helper() const noexcept { return helper_; }

 private:
  void SelectNextWaveInLine();

  teams::TeamManager* team_manager_ = nullptr;
  const CompetitionRevivalConfig* mode_config_ = nullptr;
  CompetitionRevivalFlowData* flow_data_ = nullptr;
  settings::ICurrencyPrefs* hard_currency_ = nullptr;
  settings::TeamType target_team_ = settings::TeamType::None;
  ITankRevivalScreen* screen_ = nullptr;
  std::shared_ptr<TanksRerollHelper> helper_;
  bool screen_shown_ = false;
};

// "wave_creation_state": one capsule per vehicle of the selected wave at the positions its side's
// placer gives; the capsule camera follows each new capsule; the wave's vehicles come when all have
// opened and the state closes when they are gone. Without a capsules manager the wave comes at once.
// Throws LevelFlowException "Can not create selected wave" without a selected wave.
class WaveCreationState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager, terrain::TankCapsulesManager* tankCapsulesManager,
                  CompetitionRevivalFlowData* flowData, ITurnCamera* cameraController);
  void OnEnter() override;
  void OnExit() override;

 private:
  void CreateWave();
  void Unsubscribe();

  teams::TeamManager* team_manager_ = nullptr;
  terrain::TankCapsulesManager* capsules_ = nullptr;
  CompetitionRevivalFlowData* flow_data_ = nullptr;
  ITurnCamera* camera_ = nullptr;
  std::optional<int> created_token_;
  std::optional<int> opened_token_;
  std::optional<int> destroyed_token_;
};

// "final_revival_state": clears CanRevive and the selected wave.
class FinalRevivalState final : public foundation::SequencerState {
 public:
  void Initialize(CompetitionRevivalFlowData* flowData) { flow_data_ = flowData; }
  void OnEnter() override;

 private:
  CompetitionRevivalFlowData* flow_data_ = nullptr;
};

// The four states of one side, built into `sequencer` and wired: prepare → select when CanRevive,
// else → final; select → wave creation → final.
class CompetitionRevivalSequence {
 public:
  struct Dependencies {
    teams::TeamManager* teamManager = nullptr;
    terrain::TankCapsulesManager* tankCapsulesManager = nullptr;
    ITurnCamera* cameraController = nullptr;
    const CompetitionRevivalConfig* modeConfig = nullptr;
    settings::ICurrencyPrefs* hardCurrency = nullptr;
    ITankRevivalScreen* revivalScreen = nullptr;
  };

  CompetitionRevivalSequence(foundation::FlowSequencer& sequencer, Dependencies dependencies,
                             settings::TeamType targetTeamType);

  settings::TeamType Team() const noexcept { return team_; }
  const foundation::StatePtr& StartState() const noexcept { return start_; }
  const foundation::StatePtr& FinalState() const noexcept { return final_; }
  const std::shared_ptr<SelectWaveState>& SelectState() const noexcept { return select_; }
  const CompetitionRevivalFlowData& FlowData() const noexcept { return *flow_data_; }

 private:
  settings::TeamType team_;
  std::unique_ptr<CompetitionRevivalFlowData> flow_data_;
  foundation::StatePtr start_;
  std::shared_ptr<SelectWaveState> select_;
  foundation::StatePtr final_;
};

}  // namespace quillmoor::level
