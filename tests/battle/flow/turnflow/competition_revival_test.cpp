// The competition's revival: the reroll offer and prices, when a side may take another wave, the
// player's choice on the revival screen with paid rerolls, and a wave brought in capsules over a
// real team manager, both as one sequence and inside the whole competition turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/flow/states/competition_revival_states.h"
#include "battle/flow/turnflow/turn_flow_test_support.h"
#include "battle/terrain/capsules/tank_capsules.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/random.h"
#include "engine/scene/serialization.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::level::testing {
namespace {

using teams::MatchmakingWaveData;

// Keeps the validated and the pending amount apart, so a test can tell which of the two a purchase
// looks at. AddCurrency and TakeCurrency move the validated amount alone; the pending one is a
// plain field that the test sets.
class FakeCurrency final : public settings::ICurrencyPrefs {
 public:
  explicit FakeCurrency(int validated) : validated_(validated) {}
  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return changed_; }
  int LastAddedCurrencyCount() const override { return 0; }
  int CurrencyCount() const override { return validated_ + pending; }
  int IncomeCurrencyCount() const override { return 0; }
  void AddCurrency(int count, std::string_view, bool, bool) override { validated_ += count; }
  // There is no floor at zero: a state that charged without checking first would leave a negative
  // Validated().
  void TakeCurrency(int count) override { validated_ -= count; }
  void ValidateCurrency() override {}
  void InvalidateCurrency() override {}
  // With 5 validated and 30 pending, a cost of 20 passes when considerInvalid is true (35 against
  // 20) and fails when it is false (5 against 20).
  bool IsEnoughCurrency(int cost, bool considerInvalid) const override {
    return (considerInvalid ? CurrencyCount() : validated_) >= cost;
  }
  int Validated() const { return validated_; }
  int pending = 0;

 private:
  // The fake never raises it, so code that waited for the event after a purchase would wait in
  // vain.
  framework::MulticastEvent<> changed_;
  int validated_;
};

// Records what the state shows; the test presses its actions.
class FakeRevivalScreen final : public ITankRevivalScreen {
 public:
  // Sharing the settings lets the test call RerollRequested and WaveSelected after Show has
  // returned, as a player would. A second Show replaces them, so a test that still needs the first
  // offer keeps its own copy of the pointer.
  void Show(std::shared_ptr<TankRevivalScreenSettings> s) override {
    ++shown;
    settings = std::move(s);
  }
  void Hide() override { ++hidden; }
  std::shared_ptr<TankRevivalScreenSettings> settings;
  int shown = 0;
  int hidden = 0;
};

// Indices run from 0 to count - 1 and match the position in the vector. The vehicle lists stay
// empty, because the reroll helper is tested on wave indices alone.
std::vector<teams::MatchmakingWaveDataPtr> Waves(int count, TeamType team = TeamType::Left) {
  std::vector<teams::MatchmakingWaveDataPtr> waves;
  for (int i = 0; i < count; ++i)
    waves.push_back(std::make_shared<MatchmakingWaveData>(i, team, teams::VehicleCreationDataList{}));
  return waves;
}

TEST(TanksRerollTest, EveryDrawConsumesAWaveAndTheRerollStopsWhenWavesOrRerollsRunOut) {
  // The seed makes the draws repeat from run to run, but no expectation names a particular wave:
  // they hold for whichever three come out.
  engine::Random::Seed(7);
  // Five waves, the destroyed first one left out: four to offer, three cards, two reroll prices.
  const auto waves = Waves(5);
  TanksRerollHelper helper(waves, waves[0], 2);
  EXPECT_EQ(helper.RemainingWavesCount(), 4);
  std::set<int> drawn;
  // Four waves for three draws means that no call returns null here. Collecting in a set turns a
  // repeated wave into a smaller size, which the next check sees.
  for (int card = 0; card < 3; ++card) drawn.insert(helper.GetRandomWaveData()->WaveIndex());
  EXPECT_EQ(drawn.size(), 3u) << "no wave is offered twice";
  EXPECT_FALSE(drawn.contains(0)) << "the wave just destroyed is not offered";
  // Three of four waves are drawn and no reroll is used. One wave left is enough to allow the
  // reroll, though it cannot fill three cards.
  EXPECT_TRUE(helper.IsRerollAvailable());
  helper.IncrementRerollCount();
  // The reroll refills three cards from the one wave left: the other two cards stay empty.
  auto last = helper.GetRandomWaveData();
  ASSERT_TRUE(last);
  EXPECT_FALSE(drawn.contains(last->WaveIndex()));
  // An empty pool keeps answering null; it is not refilled with the waves already shown.
  EXPECT_EQ(helper.GetRandomWaveData(), nullptr);
  EXPECT_EQ(helper.GetRandomWaveData(), nullptr);
  EXPECT_FALSE(helper.HasEnoughWavesCount());
  EXPECT_FALSE(helper.IsRerollAvailable()) << "nothing left to draw";
  // One of the two rerolls is used, so the refusal above comes from the empty pool and not from
  // the count.
  EXPECT_FALSE(helper.IsMaxRerollCountReached());

  // The opposite limit: nine waves with none drawn, but the single allowed reroll already counted.
  // The null stands in the destroyed wave's place, so the helper has to accept that there is none
  // to leave out.
  TanksRerollHelper plenty(Waves(9), nullptr, 1);
  plenty.IncrementRerollCount();
  EXPECT_TRUE(plenty.IsMaxRerollCountReached());
  EXPECT_FALSE(plenty.IsRerollAvailable()) << "the rerolls are used up";
}

TEST(TanksRerollTest, APriceOutsideTheListFailsNamingTheReroll) {
  TanksRerollSettings settings{.rerollCosts = {10, 25}};
  // The number of rerolls is the length of the price list, so the valid arguments here are 0 and
  // 1.
  EXPECT_EQ(settings.RerollCount(), 2);
  EXPECT_EQ(settings.GetRerollCost(0), 10);
  EXPECT_EQ(settings.GetRerollCost(1), 25);
  // 2 is the first index past the end and -1 lies below the start. Both bounds need a check, since
  // a negative index turned unsigned would be a huge one.
  for (const int n : {2, -1}) {
    SCOPED_TRACE(n);
    teams::testing::ExpectThrowMessage<CompetitionException>([&] { settings.GetRerollCost(n); },
                                                             "Cost for reroll " + std::to_string(n) + " not found");
  }
}

// A real team manager on the turn fixture's flat ground, and the capsules of the game's template.
class CompetitionRevivalTest : public TurnFlowTest {
 protected:
  // Component types are registered before the manager is added and before a capsule can be made
  // from its template. The manager is only created here; a test that wants capsules calls
  // StartCapsules(), and the others leave it uninitialised.
  void SetUp() override {
    TurnFlowTest::SetUp();
    engine::RegisterAnimComponents();
    terrain::RegisterTankCapsuleComponents();
    // The cache is static and outlives a fixture, so it is emptied to keep one test's skeletons
    // out of the next.
    engine::SkeletonData::ClearCache();
    capsules_object_ = engine::GameObject::Create("Tank Capsules");
    capsules_ = capsules_object_->AddComponent<terrain::TankCapsulesManager>();
    capsules_->tankCapsuleTemplate = "capsules/tank_capsule";
    capsules_->capsulesSpawnDelay = 0.5f;
  }
  // The order follows who points at whom. The sequencer stops while all that its states use is
  // alive, then the sequence goes before the sequencer it was built on, and then the capsules that
  // the sequence's dependencies point to. The base fixture comes last, because it owns the teams
  // and the motion resolver.
  void TearDown() override {
    // Null in tests that never build a sequence and in those that reset it themselves.
    if (sequencer_) sequencer_->Stop();
    sequence_.reset();
    sequencer_.reset();
    capsules_->Deinitialize();
    capsules_.reset();
    capsules_object_.reset();
    TurnFlowTest::TearDown();
  }

  void StartCapsules() { capsules_->Initialize(nullptr, nullptr, common_->MotionResolver); }
  // A fatal hit, then the death shown as the "death" state does.
  void Kill(TeamType team) {
    // Vehicle 0 is the whole team, since the line-ups from Waves1 have one tank per wave.
    teams_.KillVehicle(team, 0);
    teams_.ShowNewDeath();
    // The team does not count as dead at once, so frames run until it does, up to 60. A failed
    // ASSERT leaves only this helper and not the test, so a caller that must not go on checks
    // HasFatalFailure() afterwards.
    ASSERT_TRUE(FramesUntil([&] { return teams_.Teams().at(team)->IsTeamDead(); }, 60));
  }

  // One side's sequence alone, followed by an "after" state that waits.
  CompetitionRevivalSequence& MakeSequence(TeamType team, bool withCapsules = true) {
    // Without capsules the dependency is null and the wave is created at once: Run() then reaches
    // "after" without a single frame. With capsules the sequence stays in "wave_creation_state"
    // until frames have passed.
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Revival");
    // These are plain pointers to fixture members, which therefore have to outlive the sequence.
    CompetitionRevivalSequence::Dependencies dependencies{.teamManager = &teams_,
                                                          .tankCapsulesManager = withCapsules ? capsules_.get() : nullptr,
                                                          .cameraController = &camera_,
                                                          .modeConfig = &config_,
                                                          .hardCurrency = &currency_,
                                                          .revivalScreen = &screen_};
    sequence_ = std::make_unique<CompetitionRevivalSequence>(*sequencer_, dependencies, team);
    auto after = sequencer_->CreateState("after");
    sequence_->FinalState()->GoesTo(after);
    sequencer_->SetEntryState(sequence_->StartState());
    // Recording is set up before the caller starts the sequencer, so entered_ also holds the start
    // state.
    Record(*sequencer_);
    return *sequence_;
  }

  // Both sides' line-ups: `leftWaves` and `rightWaves` waves of one tank each; a side loses when
  // all its waves are gone unless `rightMax` says more.
  static std::shared_ptr<teams::MatchmakingData> Waves1(int leftWaves, int rightWaves, int rightMax = 0) {
    // Indices start at 0 for either side, so a wave is identified by its team together with its
    // index.
    std::vector<teams::MatchmakingWaveDataPtr> waves;
    for (int w = 0; w < leftWaves; ++w)
      waves.push_back(std::make_shared<MatchmakingWaveData>(w, TeamType::Left, Copies("blue", ActorType::Player, 1)));
    for (int w = 0; w < rightWaves; ++w)
      waves.push_back(std::make_shared<MatchmakingWaveData>(w, TeamType::Right, Copies("red", ActorType::Ai, 1)));
    // Waves1(1, 3, 5) gives the right side three waves but a limit of five, so the battle stays
    // undecided even after all three are destroyed. With `rightMax` at 0 the limit is the number
    // of waves.
    return std::make_shared<teams::MatchmakingData>(waves, leftWaves, rightMax > 0 ? rightMax : rightWaves);
  }

  std::shared_ptr<engine::GameObject> capsules_object_;
  std::shared_ptr<terrain::TankCapsulesManager> capsules_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  // Declared after sequencer_, so member destruction, which runs in reverse, also drops the
  // sequence first.
  std::unique_ptr<CompetitionRevivalSequence> sequence_;
  // The same numbers as in the mode asset, which the first test of this fixture checks.
  CompetitionRevivalConfig config_{.revivalsCount = 2, .rerollSettings = {.rerollCosts = {10, 20}}};
  // 15 pays the first price of 10 and leaves 5, too little for the second price of 20.
  FakeCurrency currency_{15};
  FakeRevivalScreen screen_;
};

TEST_F(CompetitionRevivalTest, TheModeAssetCarriesRevivalsAndRerollPricesAndRefusesANegativePrice) {
  const auto config = LoadModeConfig(GameMode::Competition);
  // The loader returns the common config type; a null cast means that the asset was read as
  // another mode.
  const auto* competition = dynamic_cast<const CompetitionModeConfig*>(config.get());
  ASSERT_NE(competition, nullptr);
  EXPECT_EQ(competition->revivalsCount, 2);
  EXPECT_EQ(competition->rerollSettings.rerollCosts, (std::vector<int>{10, 20}));
  // The bad price is the second one, so the message has to name index 1 and not just the list.
  const auto json = nlohmann::json::parse(R"({"rerollSettings": {"rerollCosts": [5, -1]}})");
  try {
    CompetitionModeConfig::FromJson(json, "competition.json");
    ADD_FAILURE() << "a negative price was taken";
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("rerollCosts[1]"), std::string::npos) << error.what();
  }
}

TEST_F(CompetitionRevivalTest, ASideIsRevivedOnlyWhenDeadWithWavesAndRevivalsLeftAndTheBattleUndecided) {
  struct Case {
    const char* name;
    int rightWaves;
    bool killRight;
    bool killLeft;  // the left's only wave: the battle is decided
    int revivalsDone;
    bool revived;
  };
  // The left side has one wave in all rows, so killing it decides the battle. The single-wave row
  // is decided too, as the right side then has lost all it had. "Revivals used up" keeps two waves
  // in reserve, so that the count of 2 against the configured 2 is what stops it.
  const Case cases[] = {
      {"dead, a second wave, revivals left", 2, true, false, 0, true},
      {"a single wave is never revived", 1, true, false, 0, false},
      {"still alive", 2, false, false, 0, false},
      {"revivals used up", 3, true, false, 2, false},
      {"the battle is decided", 2, true, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartTeams(Waves1(1, c.rightWaves));
    if (c.killRight) Kill(TeamType::Right);
    if (c.killLeft) Kill(TeamType::Left);
    // Kill() can fail without ending the test, and a sequence over a living team would only add
    // misleading failures.
    ASSERT_FALSE(HasFatalFailure());
    auto& sequence = MakeSequence(TeamType::Right, false);
    // FlowData() is read-only from outside; the cast presets the count, which spares two real
    // revivals. It has to happen before Run(), where the prepare state decides.
    const_cast<CompetitionRevivalFlowData&>(sequence.FlowData()).CurrentRevivalsCount = c.revivalsDone;
    entered_.clear();
    sequencer_->Run();
    // A refusal skips the selection and the creation but still passes the final state, so the flow
    // after the sequence is the same either way.
    const std::vector<std::string> road =
        c.revived ? std::vector<std::string>{"prepare_revival_state", "select_wave_state", "wave_creation_state",
                                             "final_revival_state", "after"}
                  : std::vector<std::string>{"prepare_revival_state", "final_revival_state", "after"};
    EXPECT_EQ(entered_, road);
    EXPECT_EQ(teams_.RightTeamWaveIndex(), c.revived ? 1 : 0);
    // The count outlives the run, whereas the final state resets the other two fields. That is how
    // revivals add up towards the limit over several deaths.
    EXPECT_EQ(sequence.FlowData().CurrentRevivalsCount, c.revivalsDone + (c.revived ? 1 : 0));
    EXPECT_FALSE(sequence.FlowData().CanRevive) << "cleared by the final state";
    EXPECT_FALSE(sequence.FlowData().SelectedWaveData);
    // The next row builds new teams, so the sequence goes first, then its sequencer, and last the
    // teams they worked on.
    sequencer_->Stop();
    sequence_.reset();
    sequencer_.reset();
    teams_.Deinitialize();
  }
}

TEST_F(CompetitionRevivalTest, TheWaveComesInCapsulesThatTheCameraFollowsAndOnlyOnceTheyHaveOpened) {
  StartTeams(Waves1(1, 2));
  StartCapsules();
  Kill(TeamType::Right);
  MakeSequence(TeamType::Right);
  std::vector<engine::Transform*> capsules;
  bool deadWhenLanded = false;
  bool aliveWhenGone = false;
  // Subscribed before Run(), because the capsule is made inside that call. Its landing can only be
  // subscribed to from here, since no capsule exists earlier.
  capsules_->OnCapsuleCreated().Subscribe([&](terrain::TankCapsule& capsule) {
    capsules.push_back(&capsule.GetTransform());
    capsule.OnLanded().Subscribe([&](terrain::TankCapsule&) { deadWhenLanded = teams_.IsRightTeamDead(); });
    // Under way: a second drop is refused.
    EXPECT_THROW(capsules_->CreateCapsules({0.5f}), terrain::TankCapsuleException);
  });
  capsules_->OnCapsulesDestroyed().Subscribe([&] { aliveWhenGone = !teams_.IsRightTeamDead(); });
  // Taken before the run, for wave 1, which is next in line: the capsule has to come down where
  // that wave's tank would spawn.
  const auto expected = teams::TeamManagerExtensions::GetWaveSpawnNormalizedPositions(
      teams_, *teams_.GetMatchmakingData()->GetWaveData(TeamType::Right, 1));
  camera_.calls.clear();
  sequencer_->Run();
  EXPECT_EQ(Current(*sequencer_), "wave_creation_state");
  ASSERT_EQ(capsules.size(), 1u);
  // The normalised position becomes a spline position and then a world point. Only x is compared,
  // as the height depends on how far the capsule has dropped.
  EXPECT_NEAR(capsules[0]->GetPosition().x,
              common_->MotionResolver->ResolvePosition(common_->MotionResolver->GetSplinePosition(expected[0]), 0.0f).x,
              1e-3f);
  EXPECT_TRUE(teams_.IsRightTeamDead()) << "no vehicle before the capsule opened";
  ASSERT_TRUE(FramesUntil([&] { return Current(*sequencer_) == "after"; }, 600));
  EXPECT_TRUE(deadWhenLanded) << "no vehicle while the capsule stands closed";
  EXPECT_TRUE(aliveWhenGone) << "the vehicle came when the capsule opened";
  EXPECT_FALSE(teams_.IsRightTeamDead());
  EXPECT_EQ(teams_.RightTeamWaveIndex(), 1);
  EXPECT_TRUE(capsules_->CreatedCapsules().empty()) << "the capsules went";
  // The camera is released in pairs: the capsule camera is activated and given a target, then
  // reset and its target cleared, so it does not keep following a destroyed object.
  EXPECT_EQ(camera_.calls, (std::vector<std::string>{"activate Tank_Capsule", "follow Tank_Capsule Tank Capsule(Clone)",
                                                     "reset Tank_Capsule", "follow Tank_Capsule none"}));
  EXPECT_EQ(camera_.followed, nullptr);
  // A subscription left behind would call into the state again at the next drop.
  EXPECT_EQ(capsules_->OnCapsulesOpened().Count(), 0u) << "the state let go of the manager's events";
}

TEST_F(CompetitionRevivalTest, TheOpponentTakesTheNextWaveInLineAndFailsWhenThereIsNone) {
  StartTeams(Waves1(1, 3, 5));
  Kill(TeamType::Right);
  auto& sequence = MakeSequence(TeamType::Right, false);
  sequencer_->Run();
  EXPECT_EQ(screen_.shown, 0) << "the opponent never sees a screen";
  EXPECT_EQ(teams_.RightTeamWaveIndex(), 1);

  // Wave 2 of 3 was the last: the prepare state still allows (three waves), the selection finds none.
  Kill(TeamType::Right);
  // Wave 2 is brought in past the sequence, so the count stays at 1 of 2 revivals and the prepare
  // state still lets the side through.
  teams_.TryCreatePredefinedWave(*teams_.GetMatchmakingData()->GetWaveData(TeamType::Right, 2));
  Kill(TeamType::Right);
  sequencer_->Stop();
  // Wave 2 is the current one and index 3 does not exist. States are entered within SetState(), so
  // the exception reaches the caller.
  teams::testing::ExpectThrowMessage<LevelFlowException>([&] { sequencer_->SetState(sequence.StartState()); },
                                                         "Can not select next wave for team Right");
  // Entered without a wave, the creation fails before asking for capsules.
  auto creation = std::dynamic_pointer_cast<WaveCreationState>(sequencer_->GetState("wave_creation_state"));
  ASSERT_TRUE(creation);
  // The failed selection left no wave in the flow data, which is the condition that this direct
  // call needs.
  teams::testing::ExpectThrowMessage<LevelFlowException>([&] { creation->OnEnter(); }, "Can not create selected wave");
}

TEST_F(CompetitionRevivalTest, ThePlayerChoosesOnTheScreenAndPaysForRerollsThatRestartAtTheFirstPrice) {
  engine::Random::Seed(3);
  StartTeams(Waves1(4, 1));
  StartCapsules();
  Kill(TeamType::Left);
  auto& sequence = MakeSequence(TeamType::Left);
  sequencer_->Run();
  EXPECT_EQ(Current(*sequencer_), "select_wave_state") << "the state waits for the player";
  ASSERT_EQ(screen_.shown, 1);
  // A copy of the pointer, since the second revival replaces screen_.settings.
  auto settings = screen_.settings;
  ASSERT_TRUE(settings && settings->Helper);
  EXPECT_EQ(settings->Helper->RemainingWavesCount(), 3) << "every wave but the one destroyed";
  EXPECT_EQ(settings->HardCurrency, &currency_);
  EXPECT_EQ(settings->RerollSettings.GetRerollCost(settings->Helper->CurrentReroll()), 10);

  // 15 validated: the first reroll (10) is paid, the second (20) is not, also with 10 pending.
  settings->RerollRequested(10);
  EXPECT_EQ(currency_.Validated(), 5);
  EXPECT_EQ(settings->Helper->CurrentReroll(), 1);
  // 5 validated and 30 pending make 35, which would cover the price of 20, yet the purchase goes
  // by the validated 5 alone. A refusal takes no currency and uses up no reroll.
  currency_.pending = 30;
  teams::testing::ExpectThrowMessage<LevelFlowException>([&] { settings->RerollRequested(20); },
                                                         "Not enough currency to purchase reroll");
  EXPECT_EQ(currency_.Validated(), 5);
  EXPECT_EQ(settings->Helper->CurrentReroll(), 1);

  // Wave 2 and not wave 1, so that the result differs from what the next in line would give.
  const auto chosen = teams_.GetMatchmakingData()->GetWaveData(TeamType::Left, 2);
  settings->WaveSelected(chosen);
  EXPECT_EQ(screen_.hidden, 1);
  EXPECT_EQ(Current(*sequencer_), "wave_creation_state");
  ASSERT_TRUE(FramesUntil([&] { return Current(*sequencer_) == "after"; }, 600));
  EXPECT_EQ(teams_.LeftTeamWaveIndex(), 2) << "the chosen tank came, not the next in line";

  // The second revival: a new offer (wave 2 left out, wave 0 back) at the first price again.
  Kill(TeamType::Left);
  // Re-enters the same sequence as another death would; one of the two revivals is used by now.
  sequencer_->SetState(sequence.StartState());
  ASSERT_EQ(screen_.shown, 2);
  EXPECT_EQ(screen_.settings->Helper->CurrentReroll(), 0);
  EXPECT_EQ(screen_.settings->RerollSettings.GetRerollCost(screen_.settings->Helper->CurrentReroll()), 10);

  // The configured price is charged whatever the screen asks, and no reroll comes past the last.
  currency_.AddCurrency(100, "test", false, false);
  const int before = currency_.Validated();
  // The arguments 1 and 0 are ignored in favour of the listed 10 and 20, so 105 becomes 75. The
  // third request would be affordable, but both rerolls are used.
  screen_.settings->RerollRequested(1);
  screen_.settings->RerollRequested(0);
  EXPECT_EQ(currency_.Validated(), before - 10 - 20);
  EXPECT_EQ(screen_.settings->Helper->CurrentReroll(), 2);
  teams::testing::ExpectThrowMessage<LevelFlowException>([&] { screen_.settings->RerollRequested(30); },
                                                         "No reroll available");
  EXPECT_EQ(currency_.Validated(), before - 30);

  // Draws until the helper returns null. A paid reroll itself draws nothing, that being left to
  // the screen, so the full offer is still in the pool after two of them.
  std::set<int> offered;
  while (auto wave = screen_.settings->Helper->GetRandomWaveData()) offered.insert(wave->WaveIndex());
  EXPECT_EQ(offered, (std::set<int>{0, 1, 3}));
}

TEST_F(CompetitionRevivalTest, WithoutAScreenThePlayerTakesTheNextWaveInLine) {
  StartTeams(Waves1(2, 1));
  Kill(TeamType::Left);
  // Built by hand because MakeSequence() always passes the screen. Camera, currency and capsules
  // are left out as well, so the sequence has to manage with the team manager and the config.
  sequencer_ = std::make_shared<foundation::FlowSequencer>("Revival");
  sequence_ = std::make_unique<CompetitionRevivalSequence>(
      *sequencer_, CompetitionRevivalSequence::Dependencies{.teamManager = &teams_, .modeConfig = &config_},
      TeamType::Left);
  sequencer_->CreateState("after");
  sequence_->FinalState()->GoesTo(sequencer_->GetState("after"));
  sequencer_->SetEntryState(sequence_->StartState());
  sequencer_->Run();
  EXPECT_EQ(Current(*sequencer_), "after");
  EXPECT_EQ(teams_.LeftTeamWaveIndex(), 1);
}

// The whole competition turn: the opponent's tank dies, its next wave drops in capsules between
// "death" and "post_turn", and the new tank takes the next turn.
TEST_F(CompetitionRevivalTest, ADeathInTheCompetitionBringsTheNextWaveInCapsulesBeforeThePostTurn) {
  CreateTeams(Waves1(1, 2));
  StartCapsules();
  auto builder = std::make_unique<CompetitionLevelFlowBuilder>(&teams_, nullptr, nullptr, &flow_, &feedback_, &boxes_,
                                                               &affects_, &boosters_, nullptr, capsules_.get(), 0,
                                                               &competition_, nullptr, &interactables_);
  builder->SetTurnCamera(&camera_);
  // Has to be set for a revival to happen: without it both sequences pass straight to their end.
  builder->SetRevivalsCount(2);
  // builder_ takes over the ownership under a more general type, so a reference to the concrete
  // builder is kept for the calls below.
  auto& competition = *builder;
  builder_ = std::move(builder);
  competition.Build();
  competition.Run();
  ASSERT_TRUE(FramesUntil([&] { return Current(*competition.Sequencer()) == "player_action"; }, 50));
  ASSERT_EQ(teams_.ActingTeamType(), TeamType::Left);
  entered_.clear();
  Record(*competition.Sequencer());
  int capsulesMade = 0;
  capsules_->OnCapsuleCreated().Subscribe([&](terrain::TankCapsule&) { ++capsulesMade; });
  // The aim is 12 units behind the shooter, so the opponent dies from the fatal damage below and
  // not from the shot.
  AimAt(Acting(), Acting().GetTransform().GetPosition().x - 12.0f);
  Acting().RequestShot();
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  ASSERT_TRUE(FramesUntil([&] { return Current(*competition.Sequencer()) == "player_action"; }, 3000));
  // The two revivals run one after the other. The left side's comes first and goes straight to its
  // end, as that tank lives; the right side's then selects and creates the wave.
  const std::vector<std::string> road = {"refresh_weapons",       "death",               "prepare_revival_state",
                                         "final_revival_state",   "prepare_revival_state", "select_wave_state",
                                         "wave_creation_state",   "final_revival_state", "post_turn"};
  // Guards the range below, which skips the leading "shoot" and needs as many entries after it as
  // the road has.
  ASSERT_GT(entered_.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(entered_.begin() + 1, entered_.begin() + 1 + static_cast<std::ptrdiff_t>(road.size())),
            road);
  EXPECT_EQ(capsulesMade, 1);
  EXPECT_EQ(teams_.RightTeamWaveIndex(), 1);
  EXPECT_EQ(teams_.ActingTeamType(), TeamType::Right) << "the new tank acts";
  // Each side's sequence has its own flow data, so a revival of one does not use up the other's.
  EXPECT_EQ(competition.EnemyRevivalSequence()->FlowData().CurrentRevivalsCount, 1);
  EXPECT_EQ(competition.PlayerRevivalSequence()->FlowData().CurrentRevivalsCount, 0);
  EXPECT_TRUE(results_.empty()) << "the battle goes on";
}

}  // namespace
}  // namespace quillmoor::level::testing
