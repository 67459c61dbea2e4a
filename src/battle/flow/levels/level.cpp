/*
 * Supplies the common and the competition level's own steps around the shared Initialize: anchors
 * read from JSON, a turn flow built over the content's managers, and a result packed for the level
 * manager. The flow is built after the content has started, because the builder is handed raw
 * pointers to what the content made. The reward generator comes last, in PostInitialize, and
 * GetResultData needs it to add rewards. When the content has no team manager, both levels run a
 * resting flow made from the events and callbacks alone.
 */
#include "battle/flow/levels/level.h"

#include <set>

#include "battle/flow/levels/mode_levels.h"
#include "battle/level/levels/mode_configs.h"
#include "battle/terrain/capsules/tank_capsules.h"
#include "contracts/settings/player_prefs_service.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/team_manager.h"
#include "engine/core/type_enum.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

// Works on a local container and moves it over at the end, so when a throw cuts the reading short
// container_ keeps its earlier value.
void LevelAnchors::Initialize(const nlohmann::json& anchors) {
  if (!anchors.is_object()) throw AnchorsSetUpException();
  AnchorsContainer container;
  std::set<AnchorType> seen;
  for (const auto& [name, z] : anchors.items()) {
    const auto parsed = engine::EnumTryParse<AnchorType>(name);
    const AnchorType type = parsed.value_or(AnchorType::None);
    // The checks run left to right: a type enters the set only after its name and depth have
    // passed, and a failed insert means the type was already given.
    if (type == AnchorType::None || !z.is_number() || !seen.insert(type).second)
      throw AnchorsSetUpException();
    container.Register(type, z.get<float>());
  }
  // Repeats were refused above, so the size counts distinct types: an object with seven valid
  // entries ends here with 7 and throws.
  if (seen.size() != 8) throw AnchorsSetUpException();
  container_ = std::move(container);
}

// The two scene fields are protected members of the base template, so their addresses must be
// taken through the derived class, inside it.
void CommonLevel::Describe(engine::ComponentType<CommonLevel>& type) {
  type.Field("anchors", &CommonLevel::anchors_json_).Field("content", &CommonLevel::content_);
}
void CommonLevel::Register() { engine::ComponentRegistry::Register<CommonLevel>("CommonLevel"); }

const std::string& CommonLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

// The line-up and wave indices come from the live team manager where there is one, so ask for the
// result before the level is deinitialized.
std::shared_ptr<ILevelResultData> CommonLevel::GetResultData(LevelResultType levelResult) {
  auto teams = ReadLevelResultTeams(InitData().get(), GetTeamManager());
  return WithRewards(std::make_shared<CommonLevelResultData>(levelResult, InitData(), std::move(teams.MatchmakingData),
                                                             std::move(teams.CurrentWaveIndices)),
                     levelResult);
}

// Runs after the flow has been started. A result asked for during that first run finds no
// generator and carries no rewards.
void CommonLevel::PostInitialize() {
  BaseLevel::PostInitialize();
  CreateRewardGenerator<CommonLevelRewardGenerator>();
}

// Prefers the team manager, which also knows the current waves. The init data is the fallback and
// leaves the wave indices at their default; with neither, both parts stay default.
LevelResultTeams ReadLevelResultTeams(const ILevelInitData* initData, const teams::TeamManager* teamManager) {
  LevelResultTeams teams;
  if (teamManager != nullptr && teamManager->GetMatchmakingData()) {
    teams.MatchmakingData = teamManager->GetMatchmakingData();
    teams.CurrentWaveIndices = teamManager->CurrentWaveIndices();
  } else if (initData != nullptr) {
    teams.MatchmakingData = initData->GetMatchmakingData();
  }
  return teams;
}

// Tests the team manager alone. The camera controller, box manager and interactable objects may
// still be null and reach the builder that way.
bool ContentHasManagers(const std::shared_ptr<CommonLevelContentController>& content) {
  return content && content->GetTeamManager() != nullptr;
}

std::unique_ptr<ILevelFlowBuilder> MakeRestingFlowBuilder(ILevelFlowEvents* events,
                                                          std::shared_ptr<ILevelCallbackSettings> callbacks) {
  return std::make_unique<CommonLevelFlowBuilder>(events, std::move(callbacks));
}

void WireLevelFlowBuilder(BaseLevelFlowBuilder& builder, const std::shared_ptr<CommonLevelContentController>& content) {
  builder.SetTurnCamera(content->TurnCamera());
  // The turns show in the log, as the game flow's steps do.
  builder.Sequencer()->SetIsLoggingEnabled(true);
  builder.Sequencer()->SetIsReleaseLoggingEnabled(true);
  // The builder holds the content weakly, so the drone source does not prolong the content's life;
  // once it is gone the source answers with an empty list.
  std::weak_ptr<CommonLevelContentController> weak = content;
  builder.SetDroneBoxesSource([weak] {
    auto alive = weak.lock();
    return alive ? alive->DroneBoxes() : terrain::BoundsList{};
  });
}

// Sets the turn camera and both logging switches as the other overload does, but gives this
// builder no drone box source.
void WireLevelFlowBuilder(RandomInsanityLevelFlowBuilder& builder,
                          const std::shared_ptr<CommonLevelContentController>& content) {
  builder.SetTurnCamera(content->TurnCamera());
  builder.Sequencer()->SetIsLoggingEnabled(true);
  builder.Sequencer()->SetIsReleaseLoggingEnabled(true);
}

std::unique_ptr<ILevelFlowBuilder> CommonLevel::CreateLevelFlowBuilder() {
  auto content = Content();
  auto callbacks = InitData() ? InitData()->GetLevelCallbackSettings() : nullptr;
  // The callbacks are moved only on the branch that returns, so they are still whole for the full
  // builder below.
  if (!ContentHasManagers(content)) return MakeRestingFlowBuilder(GetLevelFlowEvents(), std::move(callbacks));
  auto builder = std::make_unique<CommonLevelFlowBuilder>(
      content->GetTeamManager(), content->GetCameraController(), content->GetBonusBoxManager(), GetLevelFlowEvents(),
      content->GetFeedbackEvents(), content->BonusBoxEvents(), content->AffectEvents(), content->BoosterEvents(),
      std::move(callbacks), content->TerrainInteractableObjectsManager(),
      content->TerrainInteractableObjectExternalEvents());
  WireLevelFlowBuilder(*builder, content);
  return builder;
}

void CompetitionLevel::Describe(engine::ComponentType<CompetitionLevel>& type) {
  type.Field("anchors", &CompetitionLevel::anchors_json_).Field("content", &CompetitionLevel::content_);
}
void CompetitionLevel::Register() { engine::ComponentRegistry::Register<CompetitionLevel>("CompetitionLevel"); }

const std::string& CompetitionLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

// The hub must exist before CreateLevelFlowBuilder, which passes its raw pointer on. The level's
// Deinitialize leaves it in place, and the next Initialize replaces it.
void CompetitionLevel::PreInitialize() {
  BaseLevel::PreInitialize();
  competition_level_flow_events_ = std::make_unique<CompetitionLevelFlowEvents>();
}

std::shared_ptr<ILevelResultData> CompetitionLevel::GetResultData(LevelResultType levelResult) {
  auto teams = ReadLevelResultTeams(InitData().get(), GetTeamManager());
  return WithRewards(std::make_shared<CompetitionLevelResultData>(levelResult, InitData(),
                                                                  std::move(teams.MatchmakingData),
                                                                  std::move(teams.CurrentWaveIndices)),
                     levelResult);
}

void CompetitionLevel::PostInitialize() {
  BaseLevel::PostInitialize();
  CreateRewardGenerator<CompetitionLevelRewardGenerator>();
}

std::unique_ptr<ILevelFlowBuilder> CompetitionLevel::CreateLevelFlowBuilder() {
  auto content = Content();
  auto callbacks = InitData() ? InitData()->GetLevelCallbackSettings() : nullptr;
  if (!ContentHasManagers(content)) return MakeRestingFlowBuilder(GetLevelFlowEvents(), std::move(callbacks));
  // The turn length is the mode asset's (the mode service holds no config yet).
  const auto config = LoadModeConfig(GameMode::Competition);
  // A missing config and one of another kind both give null here, and the turn length is then 0.
  // The pointer is valid only while the local config lives.
  const auto* competition = dynamic_cast<const CompetitionModeConfig*>(config.get());
  const int turnSeconds = competition ? competition->turnDurationSeconds : 0;
  auto builder = std::make_unique<CompetitionLevelFlowBuilder>(
      content->GetTeamManager(), content->GetCameraController(), content->GetBonusBoxManager(), GetLevelFlowEvents(),
      content->GetFeedbackEvents(), content->BonusBoxEvents(), content->AffectEvents(), content->BoosterEvents(),
      std::move(callbacks), content->GetTankCapsulesManager(), turnSeconds, competition_level_flow_events_.get(),
      content->TerrainInteractableObjectsManager(), content->TerrainInteractableObjectExternalEvents());
  // Without the mode's config the builder keeps its own revival and reroll values.
  if (competition != nullptr) {
    builder->SetRevivalsCount(competition->revivalsCount);
    builder->SetRerollSettings(competition->rerollSettings);
  }
  if (const auto prefs = foundation::CachedServices::PlayerPrefs()) builder->SetHardCurrency(prefs->HardCurrency().get());
  WireLevelFlowBuilder(*builder, content);
  return builder;
}

// The flag makes repeated calls harmless. The content's Register also brings in the duel, camera
// and feedback components.
void RegisterLevelComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  CommonLevelContentController::Register();
  CommonLevel::Register();
  CompetitionLevel::Register();
  terrain::RegisterTankCapsuleComponents();
  CampaignLevel::Register();
  VersusFriendLevel::Register();
  RandomInsanityLevel::Register();
}

}  // namespace quillmoor::level
