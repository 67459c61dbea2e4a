// The turn states one at a time, each entered in a small flow that goes on to a resting "next":
// the drop and its box camera, the death batches, the fatality zoom, the intro's timing, the
// viewpoints, the final report, and the states that pass without their manager.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_manager.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "battle/flow/states/drop_bonus_box_state.h"
#include "battle/flow/states/turn_states.h"
#include "battle/flow/turnflow/turn_flow_test_support.h"
#include "engine/scene/game_object.h"

namespace quillmoor::level::testing {
namespace {

// A drop that answers what the test set.
class ScriptedBoxManager final : public BonusBoxManager {
 public:
  std::optional<BonusBoxDataList> TryCreateBonusBoxes(const BonusBoxDebugData*) override { return next; }
  // Unset means no drop is due, while an empty list means a drop is due but nothing was placed.
  // The answer is given by copy, so it stays in force for each later call until the test changes
  // it.
  std::optional<BonusBoxDataList> next;
};

// The least a box needs to be created. Collecting it does nothing, so in these tests a box leaves
// a drop only when the test reports it to the hub by hand.
class TestBox final : public BonusBoxData {
 public:
  explicit TestBox(IBonusBoxEvents* events) : BonusBoxData(events, nullptr, "default", 0.5f) {}
  void OnCollect(vehicles::VehicleController&) override {}
};

class TurnStatesTest : public TurnFlowTest {
 protected:
  // The state under test as the entry of a flow whose only other state, "next", rests.
  template <class TState>
  std::shared_ptr<TState> Flow(const char* alias) {
    // A second call in the same test replaces the sequencer, and Current() then reads the newer
    // flow. Nothing is entered here: the test still has to call Initialize on the returned state
    // before Run, because the state does its work on entry.
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Test Flow");
    auto state = sequencer_->CreateState<TState>(alias);
    state->GoesTo(sequencer_->CreateState("next"));
    sequencer_->SetEntryState(state);
    return state;
  }
  std::string Current() const { return TurnFlowTest::Current(*sequencer_); }

  void TearDown() override {
    // Stopping makes the running state leave, and on leaving it still calls the camera (see
    // AnIntroLeftEarlyDropsItsWaits). This has to come before the base TearDown, while the camera,
    // hubs and teams it was given are still in place. The check covers a test that never built a
    // flow.
    if (sequencer_) sequencer_->Stop();
    sequencer_.reset();
    TurnFlowTest::TearDown();
  }

  std::shared_ptr<foundation::FlowSequencer> sequencer_;
};

TEST_F(TurnStatesTest, ATurnWithoutBoxesPassesTheDropWithoutTouchingTheCamera) {
  auto manager = engine::GameObject::Create("Boxes")->AddComponent<ScriptedBoxManager>();
  // The order matters: the first pass needs the manager's answer still unset, and the second sets
  // it to an empty list, which then stays.
  for (const bool dueButEmpty : {false, true}) {
    SCOPED_TRACE(dueButEmpty ? "due, nothing placed" : "no drop due");
    if (dueButEmpty) manager->next = BonusBoxManager::BonusBoxDataList{};
    auto drop = Flow<DropBonusBoxState>("drop_bonus_box");
    drop->Initialize(&boxes_, manager.get(), &camera_);
    sequencer_->Run();
    EXPECT_EQ(Current(), "next");
    // The call list is not cleared between the passes, so the second check covers both.
    EXPECT_TRUE(camera_.calls.empty());
    EXPECT_FALSE(drop->BonusBoxesData());
  }
}

TEST_F(TurnStatesTest, TheBoxCameraFollowsTheSecondBoxAndTheDropClosesAfterBothAreDown) {
  auto manager = engine::GameObject::Create("Boxes")->AddComponent<ScriptedBoxManager>();
  auto first = engine::GameObject::Create("box A");
  auto second = engine::GameObject::Create("box B");
  auto a = std::make_shared<TestBox>(&boxes_);
  auto b = std::make_shared<TestBox>(&boxes_);
  // The camera log names the object a transform belongs to, so each box needs its transform before
  // Run for the expected "box A" and "box B" entries.
  a->SetBoxTransform(&first->GetTransform());
  b->SetBoxTransform(&second->GetTransform());
  manager->next = BonusBoxManager::BonusBoxDataList{a, b};
  auto drop = Flow<DropBonusBoxState>("drop_bonus_box");
  drop->Initialize(&boxes_, manager.get(), &camera_);
  sequencer_->Run();
  // Both boxes are followed in list order within Run itself, and the last call wins, which is why
  // the camera stays on box B.
  EXPECT_EQ(camera_.calls,
            (std::vector<std::string>{"activate Bonus_Box", "follow Bonus_Box box A", "follow Bonus_Box box B"}));
  EXPECT_EQ(camera_.followed, &second->GetTransform());

  // The drop waits for the set {a, b}. The first report of a leaves {b}, the second report of a
  // and the report of an unknown box change nothing, and the report of b empties the set and
  // closes the state. A plain counter would have closed at the second report.
  boxes_.SendBonusBoxDestroyed(a);
  EXPECT_EQ(Current(), "drop_bonus_box") << "one box still in the air";
  boxes_.SendBonusBoxDestroyed(a);
  EXPECT_EQ(Current(), "drop_bonus_box") << "a box reported twice counts once";
  boxes_.SendBonusBoxDestroyed(std::make_shared<TestBox>(&boxes_));
  EXPECT_EQ(Current(), "drop_bonus_box") << "a box of another drop is not this drop's";
  boxes_.SendBonusBoxDestroyed(b);
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(std::vector<std::string>(camera_.calls.end() - 2, camera_.calls.end()),
            (std::vector<std::string>{"reset Bonus_Box", "follow Bonus_Box none"}));
  // The hub outlives the state, so the state must drop its handlers on leaving. A handler left
  // behind would go on hearing the boxes of later drops.
  EXPECT_EQ(boxes_.OnBonusBoxLandedCount(), 0u);
  EXPECT_EQ(boxes_.OnBonusBoxDestroyedCount(), 0u);
  EXPECT_FALSE(drop->BonusBoxesData()) << "the list is held only during the drop";
}

TEST_F(TurnStatesTest, TwoDeathsOfOneShotDieTogetherAndTheStateWaitsForTheLastAnimation) {
  StartTeams(LineUp(1, 3));
  auto death = Flow<DeathState>("death");
  death->Initialize(&feedback_, &teams_, &camera_);
  // Fatal damage only marks a tank, and IsDead() turns true when the death state shows the death.
  // Both tanks are marked before Run so that they fall into one batch; right tank 1 is left alive.
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  Tank(TeamType::Right, 2).ApplyFatalDamage();
  sequencer_->Run();
  EXPECT_TRUE(Tank(TeamType::Right, 0).IsDead());
  EXPECT_TRUE(Tank(TeamType::Right, 2).IsDead()) << "one ShowNewDeath kills the whole batch";
  EXPECT_EQ(camera_.Count("follow Death " + Tank(TeamType::Right, 2).GetGameObject().GetName()), 1)
      << "the camera ends on the last vehicle killed";
  EXPECT_EQ(Current(), "death");

  // Ends the death animation by hand. No frames are stepped in this test, so the tanks' own flow
  // cannot complete a death first and the order of the two completions is certain.
  Tank(TeamType::Right, 0).CompleteVehicleDeath();
  EXPECT_EQ(Current(), "death") << "the other animation still runs";
  Tank(TeamType::Right, 2).CompleteVehicleDeath();
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(std::vector<std::string>(camera_.calls.end() - 2, camera_.calls.end()),
            (std::vector<std::string>{"reset Death", "follow Death none"}));
  EXPECT_EQ(feedback_.OnCameraFatalityZoomRequestedCount(), 0u);
}

TEST_F(TurnStatesTest, ADeathDuringAnAnimationIsPlayedAsTheNextBatch) {
  StartTeams(LineUp(1, 3));
  auto death = Flow<DeathState>("death");
  death->Initialize(&feedback_, &teams_, &camera_);
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  sequencer_->Run();
  // Marked while tank 0 is still dying, so it misses the first batch. Completing tank 0 then
  // starts the second batch inside that same call, and the state stays in "death" instead of
  // moving on.
  Tank(TeamType::Right, 1).ApplyFatalDamage();
  EXPECT_FALSE(Tank(TeamType::Right, 1).IsDead()) << "waits for the running batch";
  Tank(TeamType::Right, 0).CompleteVehicleDeath();
  EXPECT_TRUE(Tank(TeamType::Right, 1).IsDead());
  EXPECT_EQ(Current(), "death");
  // The tank flow completes the second death itself after its delay.
  ASSERT_TRUE(FramesUntil([&] { return Current() == "next"; }, 500));
}

TEST_F(TurnStatesTest, WithNothingToDieTheDeathStateClosesAtOnce) {
  StartTeams(LineUp(1, 1));
  // The same state class under another alias. With no tank marked there is no animation to wait
  // for, so Run alone carries the flow to "next" and no zoom handler stays behind.
  auto death = Flow<DeathState>("affect_death");
  death->Initialize(&feedback_, &teams_, &camera_);
  sequencer_->Run();
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(feedback_.OnCameraFatalityZoomRequestedCount(), 0u);
}

TEST_F(TurnStatesTest, TheFatalityZoomShowsOnlyADecidedBattle) {
  StartTeams(LineUp(1, 2));
  auto death = Flow<DeathState>("death");
  death->Initialize(&feedback_, &teams_, &camera_);
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  sequencer_->Run();
  // This request reaches the state but is ignored, since the right side is not totally dead yet.
  feedback_.RequestCameraFatalityZoom();
  EXPECT_EQ(camera_.Count("activate Death"), 0) << "the right side still has a tank";
  // Tank 1 has to be marked before tank 0 completes. With nothing left to die, that completion
  // would close the state, and the second zoom request would find no listener.
  Tank(TeamType::Right, 1).ApplyFatalDamage();
  Tank(TeamType::Right, 0).CompleteVehicleDeath();  // the next batch: the last tank dies
  ASSERT_TRUE(teams_.HasTotallyDeadTeam());
  feedback_.RequestCameraFatalityZoom();
  EXPECT_EQ(camera_.Count("activate Death"), 1);
}

TEST_F(TurnStatesTest, TheIntroHoldsHighResetsAfterItsStartDelayAndClosesAfterItsEndDelay) {
  StartTeams(LineUp(1, 1));
  // The expected times below rest on these default delays, so a change to the defaults has to be
  // carried over to them.
  camera_.tuning = TurnCameraTuning{};  // 0.5 s, then 2.2 s
  auto intro = Flow<IntroState>("intro");
  intro->Initialize(&teams_, &camera_);
  const engine::Vector3 left = Tank(TeamType::Left, 0).GetTransform().GetPosition();
  const engine::Vector3 right = Tank(TeamType::Right, 0).GetTransform().GetPosition();
  const double start = engine::Time::GetTime();
  sequencer_->Run();
  EXPECT_EQ(camera_.calls, (std::vector<std::string>{"intro Intro_Level", "activate Intro_Level"}));
  ASSERT_EQ(camera_.viewpoints.size(), 1u);
  EXPECT_NEAR(camera_.viewpoints[0].x, (left.x + right.x) / 2, 1e-3f);
  // The viewpoint is the midpoint of the two tanks raised by 88 * 0.5 = 44 units. Tanks at heights
  // 2 and 4 would give 3 + 44 = 47.
  EXPECT_NEAR(camera_.viewpoints[0].y, (left.y + right.y) / 2 + 88.0f * 0.5f, 1e-3f);

  ASSERT_TRUE(FramesUntil([&] { return camera_.Count("reset Intro_Level") == 1; }, 200));
  EXPECT_NEAR(engine::Time::GetTime() - start, 0.5, 0.05);
  EXPECT_EQ(Current(), "intro");
  ASSERT_TRUE(FramesUntil([&] { return Current() == "next"; }, 400));
  // Counted from Run and not from the reset: the end delay starts after the start delay, so 0.5 +
  // 2.2 = 2.7 s.
  EXPECT_NEAR(engine::Time::GetTime() - start, 2.7, 0.06);
  EXPECT_EQ(camera_.calls.back(), "follow Intro_Level none");
}

TEST_F(TurnStatesTest, AnIntroLeftEarlyDropsItsWaits) {
  StartTeams(LineUp(1, 1));
  camera_.tuning = TurnCameraTuning{};
  auto intro = Flow<IntroState>("intro");
  intro->Initialize(&teams_, &camera_);
  sequencer_->Run();
  Frames(5);
  sequencer_->Stop();
  // Gives a wait that outlived Stop the time to fire. It would show as a "reset" entry or as a
  // second "follow none", while the single "follow none" comes from leaving the state.
  Frames(200);
  EXPECT_EQ(camera_.Count("reset Intro_Level"), 0);
  EXPECT_EQ(camera_.Count("follow Intro_Level none"), 1);
}

TEST_F(TurnStatesTest, TheFirstAndTheSwitchedViewpointsLieBetweenTheActingTankAndItsOpponent) {
  StartTeams(LineUp(1, 1));
  int switched = 0;
  // The handler runs inside the switch, so it can check that the acting side has already changed
  // when the event goes out.
  const int token = flow_.SubscribeOnSwitchPlayerState([&] {
    ++switched;
    EXPECT_EQ(teams_.ActingTeamType(), TeamType::Right) << "sent after the switch";
  });
  camera_.tankCamera = InGameCameraType::Vehicle_Additional;
  auto first = Flow<SetFirstPlayerState>("set_first_player");
  first->Initialize(&teams_, &camera_);
  // The line starts at the acting tank's aim point, not at its position, and ends at the
  // opponent's position.
  const engine::Vector3 aim = Tank(TeamType::Left, 0).AimStartPoint();
  const engine::Vector3 right = Tank(TeamType::Right, 0).GetTransform().GetPosition();
  sequencer_->Run();
  EXPECT_EQ(camera_.calls, (std::vector<std::string>{"viewpoint", "activate Vehicle_Additional"}));
  EXPECT_NEAR(camera_.viewpoints.back().x, aim.x + (right.x - aim.x) * 0.5f, 1e-3f);
  // Halfway along the line plus 10 * 0.5 = 5 units of height. From an aim height of 2 to an
  // opponent at 4 that gives 3 + 5 = 8.
  EXPECT_NEAR(camera_.viewpoints.back().y, aim.y + (right.y - aim.y) * 0.5f + 10.0f * 0.5f, 1e-3f);

  // Only the call log is cleared. The viewpoints pile up over both states, which is why the checks
  // read the last one.
  camera_.calls.clear();
  // Unclamped, 7 would put the viewpoint far beyond the opponent. At 1 it lands on the opponent's
  // position.
  camera_.tuning.switchPlayerViewpointPositionLerpCoefficient = 7.0f;  // clamped to 1
  auto switchPlayer = Flow<SwitchPlayerState>("switch_player");
  switchPlayer->Initialize(&flow_, &teams_, &camera_);
  sequencer_->Run();
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(camera_.calls, (std::vector<std::string>{"viewpoint", "activate Vehicle_Additional"}));
  const engine::Vector3 left = Tank(TeamType::Left, 0).GetTransform().GetPosition();
  EXPECT_NEAR(camera_.viewpoints.back().x, left.x, 1e-3f) << "all the way to the opponent, no height";
  EXPECT_NEAR(camera_.viewpoints.back().y, left.y, 1e-3f);
  // The handler holds references to this test's locals, so it must be gone from the fixture's hub
  // before they go out of scope.
  flow_.UnsubscribeOnSwitchPlayerState(token);
}

TEST_F(TurnStatesTest, FinalReportsTheResultOnceAndStays) {
  StartTeams(LineUp(1, 1));
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  // This flow has no death state, so the test shows the death itself. Without it the right side
  // would not yet count as dead when the final state asks for the result.
  teams_.ShowNewDeath();
  auto final = Flow<FinalState>("final");
  final->Initialize(&flow_, &teams_);
  sequencer_->Run();
  // The flow does have a transition to "next", so the frames show that the final state does not
  // take it.
  Frames(20);
  EXPECT_EQ(Current(), "final");
  sequencer_->SetState("final");  // entered again: nothing more goes out
  EXPECT_EQ(results_, std::vector<LevelResultType>{LevelResultType::Success});
  EXPECT_TRUE(final->HasFinished());
}

TEST_F(TurnStatesTest, StatesWithoutTheirManagerOrHubPass) {
  StartTeams(LineUp(1, 1));
  auto spawn = Flow<TerrainInteractableObjectsSpawnState>("terrain_interactable_objects_spawn");
  spawn->Initialize(nullptr);
  EXPECT_NO_THROW(sequencer_->Run());
  EXPECT_EQ(Current(), "next");

  auto boosters = Flow<BoostersActionState>("boosters");
  int reported = 0;
  const int token = boosters_.SubscribeOnBoostersActionReported([&] { ++reported; });
  boosters->Initialize(&boosters_);
  sequencer_->Run();
  // The test sends nothing to the hub itself, so the one report comes from the state.
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(Current(), "next");
  boosters_.UnsubscribeOnBoostersActionReported(token);

  auto wave = Flow<SwitchWaveState>("switch_wave");
  wave->Initialize(&teams_);
  sequencer_->Run();
  EXPECT_EQ(teams_.RightTeamWaveIndex(), 0) << "a side with vehicles alive keeps its wave";
  EXPECT_EQ(Current(), "next");
}

}  // namespace
}  // namespace quillmoor::level::testing
