/*
 * Drives turn states and flow builders in tests without the level's own camera or affects. A test
 * lines up two sides, has the team manager build them, then runs a sequencer of its own or one
 * from a builder and steps frames. The states report through shared event hubs and the two
 * doubles, which append to plain vectors and counters that the test compares afterwards. Templates
 * and team positions go into the manager during SetUp, so line-ups can be created only after it.
 */
#pragma once
// The turn flow over a real team manager with real tanks on a flat ground (the teams tests' line-up
// of template tanks), a camera that records what the states ask of it, and the flow's hubs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/flow/builders/level_flow_builders.h"
#include "battle/flow/states/turn_camera.h"
#include "battle/level/competition_level_flow_events.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "battle/weapons/affects/affect_events.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/flow/flow_sequencer.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/team_manager.h"
#include "teams/team_test_support.h"

namespace quillmoor::level::testing {

using settings::LevelResultType;
using settings::TeamType;
using vehicles::ActorType;
using vehicles::VehicleController;

// These spellings become part of the strings in RecordingCamera::calls, which tests compare whole,
// so renaming one here breaks expectations elsewhere.
inline std::string CameraName(InGameCameraType type) {
  switch (type) {
    case InGameCameraType::None: return "None";
    case InGameCameraType::Vehicle_Main: return "Vehicle_Main";
    case InGameCameraType::Vehicle_Additional: return "Vehicle_Additional";
    case InGameCameraType::Weapon: return "Weapon";
    case InGameCameraType::Death: return "Death";
    case InGameCameraType::Intro_Level: return "Intro_Level";
    case InGameCameraType::Bonus_Box: return "Bonus_Box";
    case InGameCameraType::Tank_Capsule: return "Tank_Capsule";
  }
  // Reached only by a value with no case above. Leaving out a default lets compilers that check
  // enum switches point at a newly added camera type.
  return "?";
}

// What the states asked, in order: "activate Intro_Level", "reset Death", "follow Death <object>",
// "follow Bonus_Box none", "viewpoint", "intro Intro_Level", "return weapons".
class RecordingCamera final : public ITurnCamera {
 public:
  void ActivateCamera(InGameCameraType type) override { calls.push_back("activate " + CameraName(type)); }
  void ResetCamera(InGameCameraType type) override { calls.push_back("reset " + CameraName(type)); }
  // A null target is legal and is logged as "none"; otherwise the game object's name is logged.
  // The pointer is borrowed, and each call overwrites the last one, even with null.
  void SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) override {
    calls.push_back("follow " + CameraName(type) + " " + (target ? target->GetGameObject().GetName() : "none"));
    followed = target;
  }
  void SetupTankViewpoint(engine::Vector3 position) override {
    calls.push_back("viewpoint");
    // Shared with SetupIntroViewport, so positions from both calls sit in one list in call order;
    // match them to calls by sequence.
    viewpoints.push_back(position);
  }
  void SetupIntroViewport(InGameCameraType type, engine::Vector3 position) override {
    calls.push_back("intro " + CameraName(type));
    viewpoints.push_back(position);
  }
  InGameCameraType CurrentTankCameraType() const override { return tankCamera; }
  TurnCameraTuning Tuning() const override { return tuning; }
  float ScreenAspectRatio() const override { return aspectRatio; }
  std::optional<double> RemainingBlendSeconds() const override { return blend; }
  void ReturnAllWeaponCameras() override {
    calls.push_back("return weapons");
    // The time is kept so that a test can subtract its own start from it. This list and calls grow
    // independently: clearing one leaves the other as it was.
    returnTimes.push_back(engine::Time::GetTime());
  }

  // How often `call` was asked.
  int Count(const std::string& call) const {
    int n = 0;
    // Compares whole strings, so the arguments count too: "reset Vehicle_Main" does not count
    // "reset Vehicle_Additional".
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<engine::Vector3> viewpoints;
  std::vector<double> returnTimes;
  engine::Transform* followed = nullptr;
  InGameCameraType tankCamera = InGameCameraType::Vehicle_Main;
  // The intro waits nothing unless a test asks for it.
  TurnCameraTuning tuning{.introStartDelay = 0.0f, .introEndDelay = 0.0f};
  float aspectRatio = 0.5f;
  // Empty means no blend is running. The value does not count down as frames pass: set to 0.5, it
  // still answers 0.5 later. The camera test expects the return about 0.1 s after the start when
  // empty, and about 0.1 + 0.5 = 0.6 s after it with 0.5.
  std::optional<double> blend;
};

// The affects as a test wants them to act ("affects" calls ActAffects); everything else ignored.
class ScriptedAffects final : public weapons::IExternalAffectEvents {
 public:
  // The callback is dropped and every subscriber gets token 0, so nothing waiting for processed
  // affects is ever called from here.
  int SubscribeOnAffectableProcessed(weapons::ProcessedAffectsCallback) override { return 0; }
  void UnsubscribeOnAffectableProcessed(int) override {}
  void SpawnAffect(weapons::IAffectSpawner&) override {}
  void ActAffects() override {
    // Counted before the hook runs, so onAct already sees the current call included. The hook is
    // optional, and calling an empty std::function would throw.
    ++acted;
    if (onAct) onAct();
  }
  void AddAffectable(weapons::IAffectable&) override {}
  void RemoveAffectable(weapons::IAffectable&) override {}
  std::function<void()> onAct;
  int acted = 0;
};

class TurnFlowTest : public teams::testing::TemplateServicesTest {
 protected:
  void SetUp() override {
    TemplateServicesTest::SetUp();
    // Overrides are reset here and again in TearDown, so values set by one test cannot reach
    // another.
    foundation::OverrideDevContentProperties::ResetForTests();
    teams_.tankControllerTemplate = controllerTemplate_;
    teams_.tankPresentationSettingsByActorTypes = {{ActorType::Player, vehicles::VehiclePresentationSettings{}},
                                                   {ActorType::Ai, vehicles::VehiclePresentationSettings{}}};
    teams_.teamPositions = {{TeamType::Left, 0.3f, kSpacing, vehicles::VehicleDirection::Right},
                            {TeamType::Right, 0.7f, kSpacing, vehicles::VehicleDirection::Left}};
    turn_token_ = interactables_.SubscribeOnStartTurn([this](int turn) { turns_.push_back(turn); });
    finished_token_ = flow_.SubscribeOnLevelFinished([this](LevelResultType result) { results_.push_back(result); });
  }

  void TearDown() override {
    // The builder goes first, while the manager, hubs and camera it was given pointers to are
    // still alive.
    if (builder_) builder_->Deinitialize();
    builder_.reset();
    // Delayed calls of the action states live in the tween engine, not in the fixture, so they are
    // killed by id or they could fire during a later test.
    engine::Tweens::Kill(PlayerActionState::TweensId());
    engine::Tweens::Kill(TimeLimitedPlayerActionState::TweensId());
    interactables_.UnsubscribeOnStartTurn(turn_token_);
    flow_.UnsubscribeOnLevelFinished(finished_token_);
    teams_.Deinitialize();
    foundation::OverrideDevContentProperties::ResetForTests();
    TeamTest::TearDown();
  }

  static teams::VehicleCreationDataList Copies(const std::string& id, ActorType actor, int count) {
    teams::VehicleCreationDataList list;
    for (int i = 0; i < count; ++i) list.push_back(CreationData(id, {.actor = actor}));
    return list;
  }
  // Wave 0 of each side and optional further right waves; each side's battle maximum is all its waves.
  static std::shared_ptr<teams::MatchmakingData> LineUp(int left, int right, int rightWaves = 1,
                                                        ActorType rightActor = ActorType::Ai) {
    // The left side gets wave 0 only, whatever rightWaves is.
    std::vector<teams::MatchmakingWaveDataPtr> waves{std::make_shared<teams::MatchmakingWaveData>(
        0, TeamType::Left, Copies("blue", ActorType::Player, left))};
    for (int w = 0; w < rightWaves; ++w)
      waves.push_back(
          std::make_shared<teams::MatchmakingWaveData>(w, TeamType::Right, Copies("red", rightActor, right)));
    // The maxima cover all waves: LineUp(1, 2, 3) gives the left side 1 and the right side 2 * 3 =
    // 6.
    return std::make_shared<teams::MatchmakingData>(waves, left, right * rightWaves);
  }

  // The team manager built (vehicles placed, first side chosen), not yet "initialize_new_vehicles".
  void CreateTeams(std::shared_ptr<teams::MatchmakingData> lineUp) {
    auto data = TeamData(std::move(lineUp));
    // The manager gets the inherited affect hub, while the builders get the scripted affects_. A
    // hook set in affects_.onAct therefore runs through the flow's call, not through this pointer.
    data.AffectEvents = &affect_events_;
    teams_.Initialize(std::move(data));
  }
  // Built and initialized, as after "initialize_new_vehicles".
  void StartTeams(std::shared_ptr<teams::MatchmakingData> lineUp) {
    CreateTeams(std::move(lineUp));
    teams_.InitializeNewVehicles();
    // Comes after the vehicles are initialized, so that the sync covers their final placement.
    engine::PhysicsWorld::SyncTransforms();
  }

  // The index is not checked, so it must be below the side's vehicle count. Tests go on using the
  // same index for a tank after its death.
  VehicleController& Tank(TeamType team, int index) {
    return *teams_.Teams().at(team)->VehicleEntities()[static_cast<std::size_t>(index)]->Controller();
  }
  // Needs a current acting vehicle. Fetch it again after a death or a side switch, because the
  // role can pass to a teammate, and do not assume index 0: in a line of three the tests expect
  // index 1.
  VehicleController& Acting() { return *teams_.ActingVehicleEntity()->Controller(); }

  // A builder over the fixture's hubs, the recording camera in place of the level's.
  template <class TBuilder>
  TBuilder& MakeBuilder() {
    auto builder = std::make_unique<TBuilder>(&teams_, nullptr, nullptr, &flow_, &feedback_, &boxes_, &affects_,
                                              &boosters_, nullptr, nullptr, &interactables_);
    builder->SetTurnCamera(&camera_);
    // Taken before the move empties the local pointer. The reference stays good until TearDown or
    // the next Make call, which replaces the builder held.
    auto& ref = *builder;
    builder_ = std::move(builder);
    return ref;
  }
  // Adds the turn length and the competition hub, over which the turn timer's start and stop are
  // heard.
  CompetitionLevelFlowBuilder& MakeCompetitionBuilder(int turnDurationSeconds) {
    auto builder = std::make_unique<CompetitionLevelFlowBuilder>(&teams_, nullptr, nullptr, &flow_, &feedback_,
                                                                 &boxes_, &affects_, &boosters_, nullptr, nullptr,
                                                                 turnDurationSeconds, &competition_, nullptr,
                                                                 &interactables_);
    builder->SetTurnCamera(&camera_);
    auto& ref = *builder;
    builder_ = std::move(builder);
    return ref;
  }
  RandomInsanityLevelFlowBuilder& MakeRandomInsanityBuilder() {
    // This constructor takes neither the bonus box hub nor the booster hub, so boxes_ and
    // boosters_ are not handed to this builder.
    auto builder = std::make_unique<RandomInsanityLevelFlowBuilder>(&teams_, nullptr, &flow_, &feedback_, &affects_,
                                                                    nullptr, &interactables_);
    builder->SetTurnCamera(&camera_);
    auto& ref = *builder;
    builder_ = std::move(builder);
    return ref;
  }

  // Records every state the sequencer enters, by alias.
  void Record(foundation::FlowSequencer& sequencer) {
    // Subscribe before the sequencer runs, or the entry state is missing from entered_. The
    // callback captures the fixture, so the sequencer must not enter states after the fixture is
    // gone.
    sequencer.OnEnterState().Subscribe(
        [this](const foundation::StatePtr& state) { entered_.push_back(state->GetStateAlias()); });
  }
  std::string Current(const foundation::FlowSequencer& sequencer) const {
    // A sequencer without a current state gives an empty alias, so a comparison fails instead of
    // dereferencing null.
    return sequencer.GetCurrentState() ? sequencer.GetCurrentState()->GetStateAlias() : "";
  }

  // Frames until `done` holds, at most `limit`; answers whether it held.
  bool FramesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      // Checked before each frame, so a condition that already holds costs no frame.
      if (done()) return true;
      Frames(1);
    }
    // Catches a condition met by the very last frame. With a limit of 2 the order is check, frame,
    // check, frame, check, so done may be called limit + 1 times.
    return done();
  }

  static constexpr float kSpacing = 3.0f;
  teams::TeamManager teams_;
  RecordingCamera camera_;
  ScriptedAffects affects_;
  vehicles::BoosterEvents boosters_;
  BonusBoxEvents boxes_;
  terrain::TerrainInteractableObjectEvents interactables_;
  CompetitionLevelFlowEvents competition_;
  std::unique_ptr<ILevelFlowBuilder> builder_;
  std::vector<std::string> entered_;
  std::vector<int> turns_;
  std::vector<LevelResultType> results_;
  int turn_token_ = 0;
  int finished_token_ = 0;
};

}  // namespace quillmoor::level::testing
