// The interstitial points: each asks for its placement and lets the flow go on whatever the answer,
// at once for a refused placement and only once a shown ad is closed; and the flow aliases of modes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/game_flow/advertising_manager_stand_in.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/level/interstitial_states.h"
#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::flow {
namespace {

using analytics::AdActionResultType;

TEST(InterstitialStatesTest, EveryAnswerLetsTheFlowGoOn) {
  for (auto answer : {AdActionResultType::Error, AdActionResultType::Success, AdActionResultType::Skip,
                      AdActionResultType::NoInternet, AdActionResultType::NotAvailable}) {
    auto ads = std::make_shared<AdvertisingManagerStandIn>();
    ads->SetAnswer(answer);
    foundation::FlowSequencer sequencer("Test Flow");
    auto point = sequencer.CreateState<StartLevelInterstitialState>("start_level_interstitial_state");
    auto next = sequencer.CreateState("next");
    point->AdvertisingManager = ads;
    point->GoesTo(next);
    sequencer.SetState(point);
    EXPECT_EQ(sequencer.GetCurrentState(), next) << engine::EnumToString(answer);
    EXPECT_EQ(point->LastAnswer(), answer);
    EXPECT_EQ(ads->RequestedPlacements(), std::vector<std::string>{"before_level"});
  }
}

TEST(InterstitialStatesTest, TheFlowWaitsForAShownAdToBeClosed) {
  auto ads = std::make_shared<AdvertisingManagerStandIn>();
  ads->SetAnswer(AdActionResultType::Success, true);
  foundation::FlowSequencer sequencer("Test Flow");
  auto point = sequencer.CreateState<PostResultInterstitialState>("post_result_interstitial");
  auto next = sequencer.CreateState("next");
  point->AdvertisingManager = ads;
  point->GoesTo(next);
  sequencer.SetState(point);
  EXPECT_EQ(sequencer.GetCurrentState(), point);
  // AnswerPending delivers the held answer and returns whether there was one. The order of these
  // three checks matters: the point is still current before the call, and the follower is current
  // straight after it.
  EXPECT_TRUE(ads->AnswerPending());
  EXPECT_EQ(sequencer.GetCurrentState(), next);
}

TEST(InterstitialStatesTest, EachPointNamesItsPlacement) {
  // The names mix two spellings, "before_level" beside "BeforeResult", and are compared verbatim,
  // so bringing them into one style would break this test.
  EXPECT_EQ(StartLevelInterstitialState().PlacementType(), "before_level");
  EXPECT_EQ(PreResultInterstitialState().PlacementType(), "BeforeResult");
  EXPECT_EQ(PostResultInterstitialState().PlacementType(), "AfterResult");
  EXPECT_EQ(PostTournamentInterstitialState().PlacementType(), "post_tournament");
}

TEST(TypeConverterTest, ModesAndOutcomesHaveTheirAliasesAndNoneHasNone) {
  const std::pair<GameMode, const char*> modes[] = {{GameMode::Common, "to_common_level"},
                                                    {GameMode::RandomInsanity, "to_random_insanity_level"},
                                                    {GameMode::Campaign, "to_campaign_mode"},
                                                    {GameMode::Competition, "to_competition_level"},
                                                    {GameMode::VersusFriend, "to_versus_friend_level"}};
  for (const auto& [mode, alias] : modes) EXPECT_EQ(TypeConverter::GetTransitionForGameMode(mode), alias);
  EXPECT_EQ(TypeConverter::GetTransitionForResult(LevelResultType::Draw), "to_level_draw_result");
  // A mode without an alias has to throw, and the message has to carry both the parameter name and
  // the offending value. FAIL covers the case where the call returns normally.
  try {
    TypeConverter::GetTransitionForGameMode(GameMode::None);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("gameMode"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("None"), std::string::npos);
  }
  try {
    TypeConverter::GetTransitionForResult(LevelResultType::None);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("levelResult"), std::string::npos);
  }
}

}  // namespace
}  // namespace quillmoor::flow
