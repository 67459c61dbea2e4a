// The five turn graphs: their states, entry and transitions in order, the dependency check before
// any state exists, and whole turns over a real team manager: the first turn's road, ten turns'
// numbers, a wave wiped out by status effects, the campaign's wave switch, the competition's
// revivals and timed action, and the random-insanity road.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/flow/turnflow/turn_flow_test_support.h"

namespace quillmoor::level::testing {
namespace {

using Edges = std::vector<std::string>;

// "from -> to" for every transition, states in registration order, transitions in their order.
Edges GraphOf(const foundation::FlowSequencer& sequencer) {
  // Aliases need not be unique: the competition registers two revival sequences under the same
  // four names. The position in the list is then what tells their edges apart. A transition
  // without a target prints "?", so it shows up as a readable mismatch and not as a crash.
  Edges edges;
  for (const auto& state : sequencer.GetStates()) {
    for (const auto& transition : state->GetTransitions()) {
      auto to = transition->GetTo();
      edges.push_back(state->GetStateAlias() + " -> " + (to ? to->GetStateAlias() : "?"));
    }
  }
  return edges;
}

std::vector<std::string> AliasesOf(const foundation::FlowSequencer& sequencer) {
  // Duplicates are kept and nothing is sorted, so a comparison also checks the order of
  // registration.
  std::vector<std::string> aliases;
  for (const auto& state : sequencer.GetStates()) aliases.push_back(state->GetStateAlias());
  return aliases;
}

// Registration order, not the order of play: "intro" stands before
// "terrain_interactable_objects_spawn", although the battle passes the spawn first. GraphOf()
// walks the states in this order, so moving a name here means moving its edges in SharedEdges()
// too.
const std::vector<std::string> kSharedStates = {
    "initialize_new_vehicles", "set_first_player", "intro",      "terrain_interactable_objects_spawn",
    "pre_turn",                "boosters",         "affects",    "player_action",
    "shoot",                   "refresh_weapons",  "death",      "affect_death",
    "post_turn",               "in_level_interstitial", "switch_player", "drop_bonus_box",
    "final"};

// The shared graph's edges, with the mode's death edges in place of `death`.
Edges SharedEdges(const Edges& death) {
  // Grouped by source state in the order of kSharedStates. The order within a group counts as
  // well: "affects -> affect_death" has to come before "affects -> player_action".
  Edges edges = {"initialize_new_vehicles -> set_first_player",
                 "set_first_player -> terrain_interactable_objects_spawn",
                 "intro -> drop_bonus_box",
                 "terrain_interactable_objects_spawn -> intro",
                 "pre_turn -> boosters",
                 "boosters -> affects",
                 "affects -> affect_death",
                 "affects -> player_action",
                 "player_action -> death",
                 "player_action -> shoot",
                 "player_action -> post_turn",
                 "shoot -> refresh_weapons",
                 "refresh_weapons -> death",
                 "refresh_weapons -> post_turn"};
  // The mode's edges belong at this point because "death" is registered between "refresh_weapons"
  // and "affect_death". "final" adds no edge: nothing leaves it.
  edges.insert(edges.end(), death.begin(), death.end());
  for (const char* edge : {"affect_death -> player_action", "affect_death -> post_turn", "post_turn -> final",
                           "post_turn -> in_level_interstitial", "in_level_interstitial -> switch_player",
                           "switch_player -> drop_bonus_box", "drop_bonus_box -> pre_turn"})
    edges.push_back(edge);
  return edges;
}

class LevelFlowBuildersTest : public TurnFlowTest {};

TEST_F(LevelFlowBuildersTest, EachBuilderMakesItsStatesEntryAndTransitionsInOrder) {
  CreateTeams(LineUp(1, 1));
  struct Case {
    const char* mode;
    // A factory and not a builder, because the fixture keeps one builder at a time; making them
    // all up front would leave references to builders already replaced.
    std::function<ILevelFlowBuilder&()> make;
    std::string sequencer;
    std::string entry;
    std::vector<std::string> states;
    Edges edges;
  };
  // The campaign adds its own state before the shared graph is built, so it leads the list.
  std::vector<std::string> campaignStates = {"switch_wave"};
  campaignStates.insert(campaignStates.end(), kSharedStates.begin(), kSharedStates.end());
  // Two sequences of four states, the player's and then the enemy's, registered ahead of the
  // shared states.
  std::vector<std::string> competitionStates = {"prepare_revival_state", "select_wave_state", "wave_creation_state",
                                                "final_revival_state",   "prepare_revival_state", "select_wave_state",
                                                "wave_creation_state",   "final_revival_state"};
  competitionStates.insert(competitionStates.end(), kSharedStates.begin(), kSharedStates.end());
  // Edges appear by registration order of their source state: the revival states come first.
  // Each revival's prepare state goes to the selection when the side may revive, else to its end.
  Edges competitionEdges = {"prepare_revival_state -> select_wave_state", "prepare_revival_state -> final_revival_state",
                            "select_wave_state -> wave_creation_state",   "wave_creation_state -> final_revival_state",
                            "final_revival_state -> prepare_revival_state", "prepare_revival_state -> select_wave_state",
                            "prepare_revival_state -> final_revival_state", "select_wave_state -> wave_creation_state",
                            "wave_creation_state -> final_revival_state", "final_revival_state -> post_turn"};
  // Read as a chain, a death leads to the first prepare state, the first final state leads to the
  // second prepare state, and the second final state leads to "post_turn". No death therefore
  // skips a side's check.
  const Edges shared = SharedEdges({"death -> prepare_revival_state"});
  competitionEdges.insert(competitionEdges.end(), shared.begin(), shared.end());
  // "switch_wave" sits between "death" and "post_turn" only. The edges of "affect_death" are the
  // shared ones, so a death by status effects does not pass through it.
  Edges campaignEdges = {"switch_wave -> post_turn"};
  const Edges campaignShared = SharedEdges({"death -> switch_wave"});
  campaignEdges.insert(campaignEdges.end(), campaignShared.begin(), campaignShared.end());

  // Common and versus friend have the same states and edges and differ in the sequencer's name.
  // Random insanity has a graph of its own: no boosters, weapon refresh or bonus box, one "death"
  // state for shots and effects alike, and vehicles that are created after the weapon selection.
  const std::vector<Case> cases = {
      {"common", [this]() -> ILevelFlowBuilder& { return MakeBuilder<CommonLevelFlowBuilder>(); },
       "Common Level Flow", "initialize_new_vehicles", kSharedStates, SharedEdges({"death -> post_turn"})},
      {"versus friend", [this]() -> ILevelFlowBuilder& { return MakeBuilder<VersusFriendLevelFlowBuilder>(); },
       "Versus Friend Level Flow", "initialize_new_vehicles", kSharedStates, SharedEdges({"death -> post_turn"})},
      {"campaign", [this]() -> ILevelFlowBuilder& { return MakeBuilder<CampaignLevelFlowBuilder>(); },
       "Campaign Level Flow", "initialize_new_vehicles", campaignStates, campaignEdges},
      {"competition", [this]() -> ILevelFlowBuilder& { return MakeCompetitionBuilder(15); },
       "Competition Level Flow", "initialize_new_vehicles", competitionStates, competitionEdges},
      {"random insanity", [this]() -> ILevelFlowBuilder& { return MakeRandomInsanityBuilder(); },
       "Random Insanity Level Flow", "set_first_player",
       {"set_first_player", "intro", "weapon_selection", "initialize_new_vehicles", "start_level", "pre_turn",
        "affects", "player_action", "shoot", "death", "post_turn", "switch_player", "final"},
       {"set_first_player -> intro", "intro -> weapon_selection", "weapon_selection -> initialize_new_vehicles",
        "initialize_new_vehicles -> start_level", "start_level -> pre_turn", "pre_turn -> affects",
        "affects -> death", "affects -> player_action", "player_action -> death", "player_action -> shoot",
        "player_action -> post_turn", "shoot -> death", "shoot -> post_turn", "death -> post_turn",
        "post_turn -> final", "post_turn -> switch_player", "switch_player -> pre_turn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ILevelFlowBuilder& builder = c.make();
    builder.Build();
    const foundation::FlowSequencer* sequencer = nullptr;
    // The sequencer is reached through the concrete type, and random insanity is asked for
    // separately from the builders with the shared base. The ASSERT catches a builder that matches
    // neither.
    if (auto* base = dynamic_cast<BaseLevelFlowBuilder*>(&builder)) sequencer = base->Sequencer().get();
    if (auto* ri = dynamic_cast<RandomInsanityLevelFlowBuilder*>(&builder)) sequencer = ri->Sequencer().get();
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->GetAlias(), c.sequencer);
    ASSERT_TRUE(sequencer->GetEntryState());
    EXPECT_EQ(sequencer->GetEntryState()->GetStateAlias(), c.entry);
    EXPECT_EQ(AliasesOf(*sequencer), c.states);
    EXPECT_EQ(GraphOf(*sequencer), c.edges);
    // With one priority throughout, no edge outranks another, which leaves their order as the only
    // ranking among the edges of one state.
    for (const auto& state : sequencer->GetStates())
      for (const auto& transition : state->GetTransitions())
        EXPECT_EQ(transition->GetPriority(), foundation::TransitionPriority::Medium);
  }
}

TEST_F(LevelFlowBuildersTest, TheCompetitionActsOnTheClockAndTheOthersDoNot) {
  CreateTeams(LineUp(1, 1));
  auto& competition = MakeCompetitionBuilder(15);
  competition.Build();
  // The clocked state is registered under the same alias as the plain one, so the graph looks
  // alike in both modes and the type has to be checked.
  auto timed = std::dynamic_pointer_cast<TimeLimitedPlayerActionState>(competition.Sequencer()->GetState("player_action"));
  ASSERT_TRUE(timed);
  EXPECT_EQ(timed->StateDurationSeconds(), 15);
  // Replaces the competition builder in the fixture, so `competition` must not be used from here
  // on.
  auto& common = MakeBuilder<CommonLevelFlowBuilder>();
  common.Build();
  EXPECT_FALSE(std::dynamic_pointer_cast<TimeLimitedPlayerActionState>(common.Sequencer()->GetState("player_action")));
}

TEST_F(LevelFlowBuildersTest, AMissingDependencyThrowsBeforeAnyStateOfTheSharedGraph) {
  CreateTeams(LineUp(1, 1));
  struct Case {
    const char* missing;
    teams::TeamManager* teams;
    // A flag and not a pointer, because the turn camera is handed over by SetTurnCamera() after
    // construction.
    bool camera;
    ILevelFlowEvents* flow;
    IReadOnlyFeedbackEvents* feedback;
    weapons::IExternalAffectEvents* affects;
    vehicles::IBoosterEvents* boosters;
  };
  // Each row leaves out one dependency and supplies the other five, so a throw can be traced to
  // that one.
  const Case cases[] = {
      {"team manager", nullptr, true, &flow_, &feedback_, &affects_, &boosters_},
      {"camera", &teams_, false, &flow_, &feedback_, &affects_, &boosters_},
      {"flow hub", &teams_, true, nullptr, &feedback_, &affects_, &boosters_},
      {"feedback hub", &teams_, true, &flow_, nullptr, &affects_, &boosters_},
      {"affect hub", &teams_, true, &flow_, &feedback_, nullptr, &boosters_},
      {"booster hub", &teams_, true, &flow_, &feedback_, &affects_, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    // Built directly and not through the fixture's helpers, since the row has to decide which
    // arguments are null.
    CommonLevelFlowBuilder common(c.teams, nullptr, nullptr, c.flow, c.feedback, &boxes_, c.affects, c.boosters,
                                  nullptr, nullptr, nullptr);
    if (c.camera) common.SetTurnCamera(&camera_);
    teams::testing::ExpectThrowMessage<LevelFlowDependenciesNotSetException>([&] { common.Build(); },
                                                                             "Level flow dependencies not set.");
    // The check runs before the first state is added, so a failed Build() leaves no half-made
    // graph behind.
    EXPECT_TRUE(common.Sequencer()->GetStates().empty());

    CampaignLevelFlowBuilder campaign(c.teams, nullptr, nullptr, c.flow, c.feedback, &boxes_, c.affects, c.boosters,
                                      nullptr, nullptr, nullptr);
    if (c.camera) campaign.SetTurnCamera(&camera_);
    EXPECT_THROW(campaign.Build(), LevelFlowDependenciesNotSetException);
    // The campaign's and the competition's own states are added before the shared build makes its
    // check. They are therefore still there after the throw: one for the campaign, two times four
    // for the competition.
    EXPECT_EQ(AliasesOf(*campaign.Sequencer()), std::vector<std::string>{"switch_wave"}) << "its own state first";

    CompetitionLevelFlowBuilder competition(c.teams, nullptr, nullptr, c.flow, c.feedback, &boxes_, c.affects,
                                            c.boosters, nullptr, nullptr, 15, &competition_, nullptr, nullptr);
    if (c.camera) competition.SetTurnCamera(&camera_);
    EXPECT_THROW(competition.Build(), LevelFlowDependenciesNotSetException);
    EXPECT_EQ(competition.Sequencer()->GetStates().size(), 8u) << "its two revival sequences first";

    // Random insanity needs no booster hub.
    RandomInsanityLevelFlowBuilder ri(c.teams, nullptr, c.flow, c.feedback, c.affects, nullptr, nullptr);
    if (c.camera) ri.SetTurnCamera(&camera_);
    // The row without a booster hub is the one that this builder accepts, having no "boosters"
    // state. In the other rows it throws before adding anything, as it has no states that go ahead
    // of the check.
    if (c.boosters == nullptr) {
      EXPECT_NO_THROW(ri.Build());
    } else {
      EXPECT_THROW(ri.Build(), LevelFlowDependenciesNotSetException);
      EXPECT_TRUE(ri.Sequencer()->GetStates().empty());
    }
  }
  // The boxes, the callbacks and the interactable objects are not checked.
  CommonLevelFlowBuilder bare(&teams_, nullptr, nullptr, &flow_, &feedback_, nullptr, &affects_, &boosters_, nullptr,
                              nullptr, nullptr);
  // The camera controller argument is null in this builder, so setting the turn camera is what
  // meets the camera requirement.
  bare.SetTurnCamera(&camera_);
  EXPECT_NO_THROW(bare.Build());
}

TEST_F(LevelFlowBuildersTest, ACommonBattleStartsOnceThenEveryTurnStartsAtTheDrop) {
  CreateTeams(LineUp(1, 1));
  auto& builder = MakeBuilder<CommonLevelFlowBuilder>();
  builder.Build();
  // Recording starts before Run(), so the road includes the states that are entered within that
  // call.
  Record(*builder.Sequencer());
  builder.Run();
  // These four are passed once per battle. The turn loop below comes back to "drop_bonus_box" and
  // never to them.
  const std::vector<std::string> start = {"initialize_new_vehicles", "set_first_player",
                                          "terrain_interactable_objects_spawn", "intro"};
  ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }, 50));
  std::vector<std::string> expected = start;
  for (const char* alias : {"drop_bonus_box", "pre_turn", "boosters", "affects", "player_action"})
    expected.push_back(alias);
  EXPECT_EQ(entered_, expected);
  EXPECT_EQ(camera_.Count("activate Intro_Level"), 1);

  // Ten turns in which the acting tank ends its action without firing.
  for (int turn = 1; turn < 10; ++turn) {
    entered_.clear();
    // With no shot, no death and no interstitial to wait for, the call runs through the next seven
    // states and into "player_action" without a frame.
    Acting().FinishAction();
    ASSERT_EQ(Current(*builder.Sequencer()), "player_action") << turn;
    EXPECT_EQ(entered_, (std::vector<std::string>{"post_turn", "in_level_interstitial", "switch_player",
                                                  "drop_bonus_box", "pre_turn", "boosters", "affects",
                                                  "player_action"}));
  }
  EXPECT_EQ(turns_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  auto interstitial = std::dynamic_pointer_cast<InLevelInterstitialState>(
      builder.Sequencer()->GetState("in_level_interstitial"));
  ASSERT_TRUE(interstitial);
  // The state was entered nine times, once per finished action, yet its count is ten, the number
  // of turns begun.
  EXPECT_EQ(interstitial->TurnsCount(), 10);
  // The effects act once in every turn, the first included, where they come right after the
  // opening states.
  EXPECT_EQ(affects_.acted, 10);
  EXPECT_TRUE(results_.empty());
}

TEST_F(LevelFlowBuildersTest, ATurnWithAShotFiresRefreshesAndPassesTheTurn) {
  CreateTeams(LineUp(1, 1));
  auto& builder = MakeBuilder<CommonLevelFlowBuilder>();
  builder.Build();
  builder.Run();
  ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }, 50));
  // Cleared and recorded from here, so the list starts with the shot and not with the opening of
  // the battle.
  entered_.clear();
  Record(*builder.Sequencer());
  VehicleController& shooter = Acting();
  // Behind the shooter, far from both tanks.
  AimAt(shooter, shooter.GetTransform().GetPosition().x - 12.0f);
  shooter.RequestShot();
  // The request changes the state at once. That matters for the wait below: it cannot be met by
  // the "player_action" that the shot was fired from.
  EXPECT_EQ(Current(*builder.Sequencer()), "shoot");
  ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }));
  // Compared with a turn without a shot, two states come first, "shoot" and "refresh_weapons";
  // from "post_turn" on the road is the same.
  EXPECT_EQ(entered_, (std::vector<std::string>{"shoot", "refresh_weapons", "post_turn", "in_level_interstitial",
                                                "switch_player", "drop_bonus_box", "pre_turn", "boosters",
                                                "affects", "player_action"}));
  EXPECT_EQ(teams_.ActingTeamType(), TeamType::Right);
}

TEST_F(LevelFlowBuildersTest, StatusEffectsThatWipeOutAWaveEndTheBattleOrLetTheTurnGoOn) {
  struct Case {
    const char* name;
    int rightWaves;
    bool campaign;
    std::vector<std::string> road;
  };
  // The same death with a different outcome. With one right wave it decides the battle, so
  // "affect_death" leads to "post_turn" and "final". With two waves the battle is still open and
  // the left tank gets its action.
  const Case cases[] = {
      {"the last wave: decided", 1, false, {"affects", "affect_death", "post_turn", "final"}},
      {"a wave left: the action goes on", 2, true, {"affects", "affect_death", "player_action"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    entered_.clear();
    results_.clear();
    CreateTeams(LineUp(1, 1, c.rightWaves));
    // The two builders are different types, so both branches are cast to their common base for the
    // conditional to compile.
    BaseLevelFlowBuilder& builder = c.campaign ? static_cast<BaseLevelFlowBuilder&>(MakeBuilder<CampaignLevelFlowBuilder>())
                                               : static_cast<BaseLevelFlowBuilder&>(MakeBuilder<CommonLevelFlowBuilder>());
    builder.Build();
    // Runs when the turn's effects act, so the tank dies inside the "affects" state. It is set
    // before Run(), because the first turn already has to use it.
    affects_.onAct = [this] { Tank(TeamType::Right, 0).ApplyFatalDamage(); };
    Record(*builder.Sequencer());
    builder.Run();
    // The death animation completes after a short delay.
    ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == c.road.back(); }, 500));
    // Only the end of the list is compared, since the opening states before it are covered by
    // another test. For the first row that is the last four entries.
    std::vector<std::string> tail(entered_.end() - static_cast<std::ptrdiff_t>(c.road.size()), entered_.end());
    EXPECT_EQ(tail, c.road);
    if (c.rightWaves == 1) {
      // The acting left side is the winner here, and the result is reported once.
      EXPECT_EQ(results_, std::vector<LevelResultType>{LevelResultType::Success});
    } else {
      EXPECT_TRUE(results_.empty());
      // The dead wave is still there: the campaign switches it after "death" only.
      EXPECT_TRUE(teams_.IsRightTeamDead());
    }
    // The hub lives on into the next row, so the hook is removed before the teams it acts on are
    // taken down.
    affects_.onAct = nullptr;
    // The builder goes before the teams, as its states work on them.
    builder_->Deinitialize();
    builder_.reset();
    teams_.Deinitialize();
  }
}

TEST_F(LevelFlowBuildersTest, ACampaignDeathSwitchesTheWaveAndACompetitionDeathPassesBothRevivals) {
  struct Case {
    const char* name;
    bool competition;
    std::vector<std::string> road;
  };
  const Case cases[] = {
      {"campaign", false, {"refresh_weapons", "death", "switch_wave", "post_turn", "in_level_interstitial"}},
      // No revivals set on the builder: both sequences pass straight to their end.
      {"competition", true,
       {"refresh_weapons", "death", "prepare_revival_state", "final_revival_state", "prepare_revival_state",
        "final_revival_state", "post_turn", "in_level_interstitial"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rows give the right side a second wave, so the difference in the outcome comes from the
    // mode and not from the line-up.
    CreateTeams(LineUp(1, 1, 2));
    // The 0 is the action time, the argument that is 15 in the test of the clock.
    BaseLevelFlowBuilder& builder =
        c.competition ? static_cast<BaseLevelFlowBuilder&>(MakeCompetitionBuilder(0))
                      : static_cast<BaseLevelFlowBuilder&>(MakeBuilder<CampaignLevelFlowBuilder>());
    builder.Build();
    builder.Run();
    ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }, 50));
    // Taken before the shot, while the tank is certainly in place.
    auto& opponent = Tank(TeamType::Right, 0);
    entered_.clear();
    Record(*builder.Sequencer());
    // The shot hits nothing; the opponent's health goes during the shot, so "death" follows the refresh.
    AimAt(Acting(), Acting().GetTransform().GetPosition().x - 12.0f);
    Acting().RequestShot();
    // Applied after the request, when the flow has already left "player_action". That state has an
    // edge to "death" of its own, which would bypass the shot and the refresh.
    opponent.ApplyFatalDamage();
    ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }, 2000));
    // Guards the range below. The first entry is "shoot", which is skipped, so the list has to be
    // longer than the road.
    ASSERT_GT(entered_.size(), c.road.size());
    EXPECT_EQ(std::vector<std::string>(entered_.begin() + 1, entered_.begin() + 1 + static_cast<std::ptrdiff_t>(c.road.size())),
              c.road);
    // The competition's right side has nothing alive (not revived): its turn passes through
    // "affect_death", "player_action" and "death" at once and the left acts again.
    EXPECT_EQ(teams_.ActingTeamType(), c.competition ? TeamType::Left : TeamType::Right);
    // In the campaign "switch_wave" replaces the dead wave 0 by wave 1, so the right side has a
    // living tank for the turn that it now gets.
    if (!c.competition) {
      EXPECT_EQ(teams_.RightTeamWaveIndex(), 1) << "the next wave came";
      EXPECT_FALSE(teams_.IsRightTeamDead());
    }
    builder_->Deinitialize();
    builder_.reset();
    teams_.Deinitialize();
  }
}

TEST_F(LevelFlowBuildersTest, ARandomInsanityBattleSelectsWeaponsAfterTheIntroAndStartsTheLevel) {
  CreateTeams(LineUp(1, 1));
  int started = 0;
  // The handler holds a reference to the local counter while the hub belongs to the fixture, so it
  // is removed at the end, before the counter goes out of scope.
  const int token = flow_.SubscribeOnLevelStarted([&] { ++started; });
  auto& builder = MakeRandomInsanityBuilder();
  builder.Build();
  Record(*builder.Sequencer());
  builder.Run();
  ASSERT_TRUE(FramesUntil([&] { return Current(*builder.Sequencer()) == "player_action"; }, 50));
  // The vehicles come after "weapon_selection", so the choice is made before any tank is created,
  // and "start_level" follows once they exist.
  EXPECT_EQ(entered_, (std::vector<std::string>{"set_first_player", "intro", "weapon_selection",
                                                "initialize_new_vehicles", "start_level", "pre_turn", "affects",
                                                "player_action"}));
  EXPECT_EQ(started, 1);
  entered_.clear();
  Acting().FinishAction();
  // A later turn has five states. It goes from "switch_player" straight to "pre_turn", so the
  // level start is not announced a second time.
  EXPECT_EQ(entered_, (std::vector<std::string>{"post_turn", "switch_player", "pre_turn", "affects", "player_action"}));
  flow_.UnsubscribeOnLevelStarted(token);
}

}  // namespace
}  // namespace quillmoor::level::testing
