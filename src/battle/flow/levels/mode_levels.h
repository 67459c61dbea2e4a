#pragma once
// The campaign, versus-friend and random-insanity battles: each is a level over the shared content
// controller with its mode's turn graph. The campaign adds "switch_wave" after a death; versus
// friend runs the common graph under its own name; random insanity has its own graph (no boxes,
// boosters, weapon refresh or interstitial) and is the only one that raises StartLevel. Each scene
// wires its level component as the common level's does ("anchors" and "content").

#include <memory>
#include <string>

#include "battle/flow/levels/level.h"
#include "battle/level/levels/mode_level_data.h"

namespace quillmoor::level {

// The shared wiring of a mode's turn flow over its content: the content's turn camera, the turns in
// the log, the drones' boxes read live from the content.
void WireLevelFlowBuilder(BaseLevelFlowBuilder& builder, const std::shared_ptr<CommonLevelContentController>& content);
void WireLevelFlowBuilder(RandomInsanityLevelFlowBuilder& builder,
                          const std::shared_ptr<CommonLevelContentController>& content);
// The content's managers are there to build a turn flow over (a content that started none, as in
// tests of the start order alone, gets the resting flow instead).
bool ContentHasManagers(const std::shared_ptr<CommonLevelContentController>& content);
// The common flow's resting form: "initialize_new_vehicles" alone.
std::unique_ptr<ILevelFlowBuilder> MakeRestingFlowBuilder(ILevelFlowEvents* events,
                                                          std::shared_ptr<ILevelCallbackSettings> callbacks);
// The line-up the battle was fought with and each side's wave at its end, read from the battle's
// teams (the init data's line-up and no waves without them).
struct LevelResultTeams {
  std::shared_ptr<flow::IMatchmakingData> MatchmakingData;
  WaveIndices CurrentWaveIndices;
};
LevelResultTeams ReadLevelResultTeams(const ILevelInitData* initData, const teams::TeamManager* teamManager);

class CampaignLevel : public BaseLevel<CampaignLevelInitData> {
 public:
  static constexpr const char* kLevelType = "CampaignLevel";
  static void Describe(engine::ComponentType<CampaignLevel>& type);
  static void Register();

  const std::string& Type() const override;
  const std::string& LevelName() const override { return Type(); }
  // The stage's config and index ride with the result.
  std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) override;

 protected:
  std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() override;
  void PostInitialize() override;
};

class VersusFriendLevel : public BaseLevel<VersusFriendLevelInitData> {
 public:
  static constexpr const char* kLevelType = "VersusFriendLevel";
  static void Describe(engine::ComponentType<VersusFriendLevel>& type);
  static void Register();

  const std::string& Type() const override;
  const std::string& LevelName() const override { return Type(); }
  std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) override;

 protected:
  std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() override;
  void PostInitialize() override;
};

class RandomInsanityLevel : public BaseLevel<RandomInsanityLevelInitData> {
 public:
  static constexpr const char* kLevelType = "RandomInsanityLevel";
  static void Describe(engine::ComponentType<RandomInsanityLevel>& type);
  static void Register();

  const std::string& Type() const override;
  const std::string& LevelName() const override { return Type(); }
  std::shared_ptr<ILevelResultData> GetResultData(LevelResultType levelResult) override;

 protected:
  std::unique_ptr<ILevelFlowBuilder> CreateLevelFlowBuilder() override;
  void PostInitialize() override;
};

}  // namespace quillmoor::level
