/*
 * Runs one side's revival pass through a battle: check whether another wave is allowed, pick it,
 * bring it in, then clear the pass. The states hand results on through one shared flow-data
 * object, which the sequence owns and the states reach by raw pointer. Prepare and final close
 * themselves inside OnEnter, while selection may wait for the revival screen and creation for
 * capsule events. Each state must be initialized before it is entered, since the OnEnter bodies
 * use the flow data unchecked.
 */
#include "battle/flow/states/competition_revival_states.h"

#include <algorithm>

#include "battle/terrain/capsules/tank_capsules.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

namespace {

// Returns the side's list by value. A missing manager or missing matchmaking data reads as no
// waves, so the counts built on it become 0, which rules out both a revival and the screen.
std::vector<MatchmakingWaveDataPtr> WavesOf(const teams::TeamManager* teamManager, settings::TeamType team) {
  if (teamManager == nullptr || !teamManager->GetMatchmakingData()) return {};
  return (*teamManager->GetMatchmakingData())[team];
}

int CurrentWaveIndex(const teams::TeamManager& teamManager, settings::TeamType team) {
  return team == settings::TeamType::Left ? teamManager.LeftTeamWaveIndex() : teamManager.RightTeamWaveIndex();
}

}  // namespace

// ---- Reroll helper

TanksRerollHelper::TanksRerollHelper(const std::vector<MatchmakingWaveDataPtr>& targetWavesData,
                                     const MatchmakingWaveDataPtr& exceptData, int maxRerollCount)
    : max_reroll_count_(maxRerollCount) {
  // Waves are compared by pointer, not by content: from A, B, C with B excepted, A and C remain.
  // Null entries are dropped, so a null draw can only mean that the pool is empty.
  for (const auto& wave : targetWavesData)
    if (wave && wave != exceptData) target_waves_.push_back(wave);
}

MatchmakingWaveDataPtr TanksRerollHelper::GetRandomWaveData() {
  if (target_waves_.empty()) return nullptr;
  // The index is used unchecked, so this relies on Range leaving out its upper bound: with three
  // waves it must give 0, 1 or 2.
  const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(target_waves_.size())));
  auto wave = target_waves_[index];
  target_waves_.erase(target_waves_.begin() + static_cast<std::ptrdiff_t>(index));
  return wave;
}

// ---- Prepare

void PrepareRevivalState::Initialize(teams::TeamManager* teamManager, const CompetitionRevivalConfig* modeConfig,
                                     CompetitionRevivalFlowData* flowData, settings::TeamType targetTeamType) {
  team_manager_ = teamManager;
  mode_config_ = modeConfig;
  flow_data_ = flowData;
  target_team_ = targetTeamType;
}

bool PrepareRevivalState::IsMaxRevivalsCountReached() const {
  // Without a config the limit is 0, so the side counts as having used up its revivals from the
  // start. With a limit of 2, counts 0 and 1 pass and 2 is refused.
  const int most = mode_config_ != nullptr ? mode_config_->revivalsCount : 0;
  return flow_data_->CurrentRevivalsCount >= most;
}

bool PrepareRevivalState::IsTargetTeamDead() const {
  return team_manager_ != nullptr && team_manager_->Teams().at(target_team_)->IsTeamDead();
}

int PrepareRevivalState::TeamWavesCount() const { return static_cast<int>(WavesOf(team_manager_, target_team_).size()); }

bool PrepareRevivalState::HasTotallyDeadTeam() const {
  return team_manager_ != nullptr && team_manager_->HasTotallyDeadTeam();
}

void PrepareRevivalState::OnEnter() {
  SequencerState::OnEnter();
  // Must be set before the state closes, because the sequence chooses between selection and the
  // final state by this flag. It is worked out afresh on each entry, so nothing carries over from
  // an earlier pass.
  flow_data_->CanRevive = !IsMaxRevivalsCountReached() && IsTargetTeamDead() && HasExtraWaves() && !HasTotallyDeadTeam();
  CloseState();
}

// ---- Select

void SelectWaveState::Initialize(teams::TeamManager* teamManager, const CompetitionRevivalConfig* modeConfig,
                                 CompetitionRevivalFlowData* flowData, settings::ICurrencyPrefs* hardCurrency,
                                 settings::TeamType targetTeamType, ITankRevivalScreen* revivalScreen) {
  team_manager_ = teamManager;
  mode_config_ = modeConfig;
  flow_data_ = flowData;
  hard_currency_ = hardCurrency;
  target_team_ = targetTeamType;
  screen_ = revivalScreen;
}

int SelectWaveState::PlayerWavesCount() const { return static_cast<int>(WavesOf(team_manager_, target_team_).size()); }

void SelectWaveState::OnEnter() {
  SequencerState::OnEnter();
  // The same state object serves every revival of its side, so what the previous showing left is
  // dropped first.
  helper_.reset();
  screen_shown_ = false;
  if (!ShouldShowRevivalScreen() || screen_ == nullptr) {
    // Logged only when the player would have had a choice; the opponent's side takes this branch
    // as its normal path.
    if (ShouldShowRevivalScreen()) engine::LogInfo("Competition revival: no revival screen, the next wave in line comes");
    SelectNextWaveInLine();
    return;
  }
  // Only the wave just destroyed is left out: an earlier lost tank may come again.
  const auto waves = WavesOf(team_manager_, target_team_);
  // Getting here took at least two waves, which WavesOf reports only with a manager and
  // matchmaking data present, so both can be dereferenced.
  const auto current = team_manager_->GetMatchmakingData()->GetWaveData(target_team_, CurrentWaveIndex(*team_manager_, target_team_));
  TanksRerollSettings reroll = mode_config_ != nullptr ? mode_config_->rerollSettings : TanksRerollSettings{};
  // The reroll limit is read here, before the settings are moved into the screen's settings below.
  helper_ = std::make_shared<TanksRerollHelper>(waves, current, reroll.RerollCount());
  auto settings = std::make_shared<TankRevivalScreenSettings>();
  // No music service switches versions yet: the screen's show and hide only log.
  settings->OnShown = [] { engine::LogInfo("Competition revival: screen shown"); };
  settings->OnHidden = [] { engine::LogInfo("Competition revival: screen hidden"); };
  // Both actions capture this state by raw pointer, so it must outlive any call the screen makes
  // through them.
  settings->RerollRequested = [this](int cost) { HandleRerollRequest(cost); };
  settings->WaveSelected = [this](const MatchmakingWaveDataPtr& wave) { HandleWaveSelected(wave); };
  settings->HardCurrency = hard_currency_;
  settings->Helper = helper_;
  settings->RerollSettings = std::move(reroll);
  // Set before Show, so that a wave chosen while Show is still running finds the flag up, hides
  // the screen and leaves the flag cleared.
  screen_shown_ = true;
  screen_->Show(std::move(settings));
}

void SelectWaveState::SelectNextWaveInLine() {
  // Two things can be empty: the optional and the pointer inside it. Both, like a missing manager,
  // end in the exception.
  const auto next = team_manager_ != nullptr ? team_manager_->TryGetNextWaveData(target_team_) : std::nullopt;
  if (!next || !*next)
    throw LevelFlowException(engine::Format("Can not select next wave for team {0}", engine::EnumToString(target_team_)));
  flow_data_->SelectedWaveData = *next;
  CloseState();
}

// All the checks throw before currency is taken or the reroll counted, so a refused request
// changes neither. No wave is drawn here; that is done through the shared helper.
void SelectWaveState::HandleRerollRequest(int cost) {
  // The screen names the price it showed; the rules stay the state's: no reroll past the last one,
  // and the configured price, whatever the screen passed.
  if (!helper_ || !helper_->IsRerollAvailable()) throw LevelFlowException("No reroll available");
  if (mode_config_ != nullptr) {
    // The price is looked up by the rerolls already made: the first uses 0, the second 1. If the
    // screen asks 10 and the config says 25, the mismatch is logged and 25 is taken.
    const int price = mode_config_->rerollSettings.GetRerollCost(helper_->CurrentReroll());
    if (price != cost)
      engine::LogWarning(engine::Format("Competition revival: reroll asked at {0}, its price is {1}", cost, price));
    cost = price;
  }
  if (hard_currency_ == nullptr || !hard_currency_->IsEnoughCurrency(cost, false))
    throw LevelFlowException("Not enough currency to purchase reroll");
  hard_currency_->TakeCurrency(cost);
  // Counted after the price lookup; counting earlier would charge this reroll at the next one's
  // price.
  if (helper_) helper_->IncrementRerollCount();
}

void SelectWaveState::HandleWaveSelected(const MatchmakingWaveDataPtr& wave) {
  if (screen_shown_ && screen_ != nullptr) screen_->Hide();
  // Cleared before closing, so OnExit does not hide the screen a second time.
  screen_shown_ = false;
  flow_data_->SelectedWaveData = wave;
  CloseState();
}

void SelectWaveState::OnExit() {
  // Left by the battle's end while the screen waits: the screen goes with the state.
  if (screen_shown_ && screen_ != nullptr) screen_->Hide();
  screen_shown_ = false;
  // Drops only the state's own reference, as the screen's settings share the helper. A reroll
  // request arriving after this is refused, because the handler needs helper_.
  helper_.reset();
  SequencerState::OnExit();
}

// ---- Wave creation

void WaveCreationState::Initialize(teams::TeamManager* teamManager, terrain::TankCapsulesManager* tankCapsulesManager,
                                   CompetitionRevivalFlowData* flowData, ITurnCamera* cameraController) {
  team_manager_ = teamManager;
  capsules_ = tankCapsulesManager;
  flow_data_ = flowData;
  camera_ = cameraController;
}

void WaveCreationState::CreateWave() {
  if (team_manager_ != nullptr && flow_data_->SelectedWaveData) team_manager_->TryCreatePredefinedWave(*flow_data_->SelectedWaveData);
  // Prepare compares this count with the limit on the next pass: with a limit of 1, the first wave
  // raises it from 0 to 1 and the next revival is refused.
  flow_data_->CurrentRevivalsCount += 1;
}

void WaveCreationState::OnEnter() {
  SequencerState::OnEnter();
  if (!flow_data_->SelectedWaveData) throw LevelFlowException("Can not create selected wave");
  // This path subscribes to nothing, so OnExit finds no token and leaves the camera alone.
  if (capsules_ == nullptr) {
    CreateWave();
    CloseState();
    return;
  }
  // The three subscriptions come before CreateCapsules, so events raised during that call are not
  // missed. The camera is given a pointer to the capsule's own transform, which OnExit has to
  // clear.
  created_token_ = capsules_->OnCapsuleCreated().Subscribe([this](terrain::TankCapsule& capsule) {
    if (camera_ != nullptr) camera_->SetVirtualCameraFollowTarget(InGameCameraType::Tank_Capsule, &capsule.GetTransform());
  });
  opened_token_ = capsules_->OnCapsulesOpened().Subscribe([this] { CreateWave(); });
  destroyed_token_ = capsules_->OnCapsulesDestroyed().Subscribe([this] { CloseState(); });
  const auto positions =
      teams::TeamManagerExtensions::GetWaveSpawnNormalizedPositions(*team_manager_, *flow_data_->SelectedWaveData);
  // The capsule camera is switched on before the capsules are made, so it is already active when
  // the first one becomes its target.
  if (camera_ != nullptr) camera_->ActivateCamera(InGameCameraType::Tank_Capsule);
  capsules_->CreateCapsules(positions);
}

void WaveCreationState::Unsubscribe() {
  if (capsules_ == nullptr) return;
  if (created_token_) capsules_->OnCapsuleCreated().Unsubscribe(*created_token_);
  if (opened_token_) capsules_->OnCapsulesOpened().Unsubscribe(*opened_token_);
  if (destroyed_token_) capsules_->OnCapsulesDestroyed().Unsubscribe(*destroyed_token_);
  // Emptying the tokens makes a second call harmless and lets the next entry subscribe anew.
  created_token_.reset();
  opened_token_.reset();
  destroyed_token_.reset();
}

void WaveCreationState::OnExit() {
  // Read before Unsubscribe, which empties the token that tells whether the capsule path was
  // taken.
  const bool subscribed = created_token_.has_value();
  Unsubscribe();
  if (subscribed && camera_ != nullptr) {
    camera_->ResetCamera(InGameCameraType::Tank_Capsule);
    // The followed capsule may be gone by now, so the camera must not keep a pointer to its
    // transform.
    camera_->SetVirtualCameraFollowTarget(InGameCameraType::Tank_Capsule, nullptr);
  }
  SequencerState::OnExit();
}

// ---- Final

void FinalRevivalState::OnEnter() {
  SequencerState::OnEnter();
  // CurrentRevivalsCount is left as it is, so the limit covers the whole battle and not a single
  // pass.
  flow_data_->CanRevive = false;
  flow_data_->SelectedWaveData.reset();
  CloseState();
}

// ---- Sequence

CompetitionRevivalSequence::CompetitionRevivalSequence(foundation::FlowSequencer& sequencer, Dependencies dependencies,
                                                       settings::TeamType targetTeamType)
    : team_(targetTeamType), flow_data_(std::make_unique<CompetitionRevivalFlowData>()) {
  auto prepare = sequencer.CreateState<PrepareRevivalState>("prepare_revival_state");
  select_ = sequencer.CreateState<SelectWaveState>("select_wave_state");
  auto creation = sequencer.CreateState<WaveCreationState>("wave_creation_state");
  auto final = sequencer.CreateState<FinalRevivalState>("final_revival_state");
  prepare->Initialize(dependencies.teamManager, dependencies.modeConfig, flow_data_.get(), targetTeamType);
  select_->Initialize(dependencies.teamManager, dependencies.modeConfig, flow_data_.get(), dependencies.hardCurrency,
                      targetTeamType, dependencies.revivalScreen);
  creation->Initialize(dependencies.teamManager, dependencies.tankCapsulesManager, flow_data_.get(),
                       dependencies.cameraController);
  final->Initialize(flow_data_.get());
  // The states and both predicates hold this raw pointer, so the sequence object must live as long
  // as the sequencer may run them.
  CompetitionRevivalFlowData* data = flow_data_.get();
  // The two conditions are opposites, so exactly one way out of prepare is open whatever the flag
  // says.
  prepare->GoesTo(select_, foundation::Predicates{[data] { return data->CanRevive; }});
  prepare->GoesTo(final, foundation::Predicates{[data] { return !data->CanRevive; }});
  select_->GoesTo(creation);
  creation->GoesTo(final);
  // Nothing here leads into the first state or out of the last; whoever builds the sequence links
  // these two into the battle's flow.
  start_ = prepare;
  final_ = final;
}

}  // namespace quillmoor::level
