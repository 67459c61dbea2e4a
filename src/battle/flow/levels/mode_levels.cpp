/*
 * Supplies what sets the campaign, versus-friend and random-insanity battles apart on top of the
 * shared level base: the scene fields, the result data, the reward generator and the turn flow. At
 * the end of a battle the line-up and wave indices are read from the teams, moved into the mode's
 * result type and passed through WithRewards. The turn flow is built over the content's managers,
 * or falls back to the resting flow when the content has none.
 */
#include "battle/flow/levels/mode_levels.h"

#include "battle/flow/levels/campaign_level_content.h"

#include "engine/scene/component_registry.h"

namespace quillmoor::level {

namespace {

// Serves the modes whose builders take the same constructor arguments, campaign and versus friend.
// Random insanity's builder takes a different set, so that level assembles its own.
template <class TBuilder, class TInitData>
std::unique_ptr<ILevelFlowBuilder> MakeSharedGraphBuilder(ILevelFlowEvents* events,
                                                          const std::shared_ptr<CommonLevelContentController>& content,
                                                          const std::shared_ptr<TInitData>& initData) {
  // Without init data the callbacks stay null and the flow is still built.
  auto callbacks = initData ? initData->GetLevelCallbackSettings() : nullptr;
  if (!ContentHasManagers(content)) return MakeRestingFlowBuilder(events, std::move(callbacks));
  auto builder = std::make_unique<TBuilder>(
      content->GetTeamManager(), content->GetCameraController(), content->GetBonusBoxManager(), events,
      content->GetFeedbackEvents(), content->BonusBoxEvents(), content->AffectEvents(), content->BoosterEvents(),
      std::move(callbacks), content->TerrainInteractableObjectsManager(),
      content->TerrainInteractableObjectExternalEvents());
  // The turn camera and the live drone boxes are not among the constructor's arguments, so a
  // builder returned without this call would lack them.
  WireLevelFlowBuilder(*builder, content);
  return builder;
}

}  // namespace

void CampaignLevel::Describe(engine::ComponentType<CampaignLevel>& type) {
  type.Field("anchors", &CampaignLevel::anchors_json_).Field("content", &CampaignLevel::content_);
}
void CampaignLevel::Register() {
  // The campaign registers its own content controller along with the level, so registering the
  // level is enough for a scene that uses both; the other two modes register the level alone.
  CampaignLevelContentController::Register();
  engine::ComponentRegistry::Register<CampaignLevel>("CampaignLevel");
}

const std::string& CampaignLevel::Type() const {
  // Type returns a reference, so the string has to outlive the call; the static is made once, on
  // the first call.
  static const std::string type = kLevelType;
  return type;
}

std::shared_ptr<ILevelResultData> CampaignLevel::GetResultData(LevelResultType levelResult) {
  // Works without a team manager too: the line-up then comes from the init data and there are no
  // wave indices. The struct is a local copy, which is why its members can be moved into the
  // result below.
  auto teams = ReadLevelResultTeams(InitData().get(), GetTeamManager());
  auto result = std::make_shared<CampaignLevelResultData>(levelResult, InitData(), std::move(teams.MatchmakingData),
                                                   std::move(teams.CurrentWaveIndices));
  return WithRewards(std::move(result), levelResult);
}

void CampaignLevel::PostInitialize() {
  BaseLevel::PostInitialize();
  // The stage's config decides the campaign's medals. Without init data the generator gets an
  // empty config, and the battle then earns 0 medals but can still earn its charge.
  CreateRewardGenerator<CampaignLevelRewardGenerator>(InitData() ? InitData()->LevelConfig() : std::nullopt);
}

std::unique_ptr<ILevelFlowBuilder> CampaignLevel::CreateLevelFlowBuilder() {
  return MakeSharedGraphBuilder<CampaignLevelFlowBuilder>(GetLevelFlowEvents(), Content(), InitData());
}

void VersusFriendLevel::Describe(engine::ComponentType<VersusFriendLevel>& type) {
  type.Field("anchors", &VersusFriendLevel::anchors_json_).Field("content", &VersusFriendLevel::content_);
}
void VersusFriendLevel::Register() { engine::ComponentRegistry::Register<VersusFriendLevel>("VersusFriendLevel"); }

const std::string& VersusFriendLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

std::shared_ptr<ILevelResultData> VersusFriendLevel::GetResultData(LevelResultType levelResult) {
  auto teams = ReadLevelResultTeams(InitData().get(), GetTeamManager());
  auto result = std::make_shared<VersusFriendLevelResultData>(levelResult, InitData(), std::move(teams.MatchmakingData),
                                                       std::move(teams.CurrentWaveIndices));
  return WithRewards(std::move(result), levelResult);
}

void VersusFriendLevel::PostInitialize() {
  BaseLevel::PostInitialize();
  // Needs no stage data, unlike the campaign's: the amount is looked up by mode and result alone.
  CreateRewardGenerator<VersusFriendLevelRewardGenerator>();
}

std::unique_ptr<ILevelFlowBuilder> VersusFriendLevel::CreateLevelFlowBuilder() {
  return MakeSharedGraphBuilder<VersusFriendLevelFlowBuilder>(GetLevelFlowEvents(), Content(), InitData());
}

void RandomInsanityLevel::Describe(engine::ComponentType<RandomInsanityLevel>& type) {
  type.Field("anchors", &RandomInsanityLevel::anchors_json_).Field("content", &RandomInsanityLevel::content_);
}
void RandomInsanityLevel::Register() {
  engine::ComponentRegistry::Register<RandomInsanityLevel>("RandomInsanityLevel");
}

const std::string& RandomInsanityLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

std::shared_ptr<ILevelResultData> RandomInsanityLevel::GetResultData(LevelResultType levelResult) {
  auto teams = ReadLevelResultTeams(InitData().get(), GetTeamManager());
  auto result = std::make_shared<RandomInsanityLevelResultData>(levelResult, InitData(), std::move(teams.MatchmakingData),
                                                         std::move(teams.CurrentWaveIndices));
  return WithRewards(std::move(result), levelResult);
}

void RandomInsanityLevel::PostInitialize() {
  BaseLevel::PostInitialize();
  CreateRewardGenerator<RandomInsanityLevelRewardGenerator>();
}

std::unique_ptr<ILevelFlowBuilder> RandomInsanityLevel::CreateLevelFlowBuilder() {
  auto content = Content();
  // Checked before the builder is made, since its constructor arguments are read through the
  // content pointer.
  if (!ContentHasManagers(content))
    return MakeRestingFlowBuilder(GetLevelFlowEvents(), InitData() ? InitData()->GetLevelCallbackSettings() : nullptr);
  // No box manager, box events or booster events are passed, as this graph has no such states. It
  // takes the whole init data where the shared graphs take only the callback settings.
  auto builder = std::make_unique<RandomInsanityLevelFlowBuilder>(
      content->GetTeamManager(), content->GetCameraController(), GetLevelFlowEvents(), content->GetFeedbackEvents(),
      content->AffectEvents(), InitData(), content->TerrainInteractableObjectExternalEvents());
  // Resolves to the overload for this builder's own type, not the one the shared graphs use.
  WireLevelFlowBuilder(*builder, content);
  return builder;
}

}  // namespace quillmoor::level
