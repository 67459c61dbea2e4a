// The campaign, competition, versus-friend and random-insanity levels, each created through the
// level manager from its own level scene: the start in its order, the mode's turn graph played by
// the computer on both sides to one finish, the result data of the mode, the teardown (flow, then
// content, then anchors), and create/destroy cycles that leave nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "battle/flow/levels/campaign_level_content.h"
#include "battle/flow/levels/mode_levels.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/special/unit_configs.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "flow/level/level_manager.h"
#include "flow/startup/startup_components.h"
#include "foundation/creation/pool_ids.h"
#include "framework/assets/guid_mapper.h"
#include "framework/container/service_container.h"
#include "framework/pools/pool_manager.h"
#include "support/log_capture.h"
#include "teams/team_manager.h"

namespace quillmoor::flow {
namespace {

namespace fs = std::filesystem;
using level::LevelResultType;
using settings::LevelType;

// Plays the campaign, competition, versus-friend and random-insanity levels through the level
// manager, with the computer on both sides. The fixture builds a linked view of the content in
// which the left side also has an AI, and points the manager at the mode scenes in it.
// PlayOneBattle steps frames until the level finishes, then reads the path of the flow back from
// the log and compares it with the mode's ModeCase. Cycle creates and destroys levels and compares
// object, scene and tween counts. The tracing contents and the tests share the one list returned
// here, so it has to be cleared before each reading.
std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}

// A content controller that writes down what it finds at its start and teardown: the level's hub,
// its init data and its anchors (still registered at the teardown, so the anchors go after it).
template <class TLevel>
class ModeTraceContent : public level::CommonLevelContentController {
 public:
  // Empty because the trace scenes set no fields on this component.
  static void Describe(engine::ComponentType<ModeTraceContent>&) {}

  void Initialize(level::ILevelFlowEvents& events, engine::Transform& root,
                  const std::shared_ptr<level::ILevelInitData>& initData) override {
    auto level = root.GetGameObject().GetComponent<TLevel>();
    level_ = level;
    // Each phrase is added only when its condition holds, so one expected string checks all three,
    // and a failure shows which words are missing. The base Initialize is not called, so no battle
    // is built in a trace scene.
    Trace().push_back(std::string("content") + (initData && level->InitData() == initData ? " with init data" : "") +
                      (level->Anchors().Contains(level::AnchorType::Vehicle) ? " after anchors" : "") +
                      (level->GetLevelFlowEvents() == &events ? " with the hub" : ""));
  }
  void Deinitialize() override {
    // If the level were gone, or its anchors already removed, the phrase would be missing from the
    // line and the order check would fail.
    auto level = level_.lock();
    Trace().push_back(std::string("content down") +
                      (level && level->Anchors().Contains(level::AnchorType::Vehicle) ? " before anchors" : ""));
    CommonLevelContentController::Deinitialize();
  }

 private:
  // Weak, so that the content does not keep alive the level that owns its lifetime.
  std::weak_ptr<TLevel> level_;
};

// Pasted as it stands into the JSON of a trace scene. Vehicle is the entry the tracing content
// looks for at start and teardown.
const char* kAnchors = R"({"UnderUi": -9, "OverTerrain": -3, "UnderSplineShape": -1, "UnderTerrain": 1,
                           "Background": 20, "OverBackground": 15, "Vehicle": -2, "UnderVehicle": -1.5})";

// The tests expect 1 while a level runs and 0 after its teardown, so a scene loaded twice shows up
// as well as one left behind.
int LoadedScenesNamed(const std::string& name) {
  int count = 0;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    if (engine::SceneManager::GetSceneAt(i).GetName() == name) ++count;
  return count;
}

int CountTree(const engine::Transform& transform) {
  // Starts at 1 for the object itself: a root with two children, one of which has a child of its
  // own, gives 4.
  int count = 1;
  for (int i = 0; i < transform.GetChildCount(); ++i) count += CountTree(transform.GetChild(i));
  return count;
}

// Every object of the loaded scenes but the pools' idle copies (kept for the next battle).
int CountObjects() {
  int count = 0;
  // Null roots and roots already destroyed but still listed are passed over, so only live trees
  // count.
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (root && !root->IsDestroyed() && root->GetName() != "PoolManager") count += CountTree(root->GetTransform());
  return count;
}

// The aliases a flow sequencer entered, in order, from its log lines.
std::vector<std::string> EnteredStates(const testing::LogCapture& log, const std::string& sequencerAlias) {
  std::vector<std::string> states;
  for (const auto& line : log.Lines()) {
    const auto arrow = line.text.find(" -> '");
    // The alias is matched together with its quotes, so it cannot match inside a longer one. Lines
    // without an arrow are not transitions and are skipped.
    if (line.text.find("'" + sequencerAlias + "'") == std::string::npos || arrow == std::string::npos) continue;
    // The arrow text is five characters long including the opening quote, so start is the first
    // letter of the state: from -> 'intro' the part up to the closing quote is intro.
    const auto start = arrow + 5;
    states.push_back(line.text.substr(start, line.text.find('\'', start) - start));
  }
  return states;
}

bool Contains(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// What each mode's level is and what its graph must and must not show.
struct ModeCase {
  LevelType type;
  // The file name under levels/, which is not the name the scene carries once it is loaded.
  std::string scene;
  // Checked against the level's type, its level name and the name of its loaded scene, so all
  // three have to agree.
  std::string levelType;
  // Has to match the sequencer's alias in the log to the letter; otherwise no entered state is
  // found.
  std::string sequencerAlias;
  // The exact beginning of the flow, in order and without gaps. What follows depends on how the
  // battle goes.
  std::vector<std::string> firstStates;
  std::vector<std::string> neverStates;
  // The state every "death" leads to.
  std::string afterDeath;
};

// Shared by three of the modes; random insanity has a start of its own, with the weapon selection
// before the vehicles.
const std::vector<std::string> kSharedStart{"initialize_new_vehicles", "set_first_player",
                                            "terrain_interactable_objects_spawn", "intro", "drop_bonus_box",
                                            "pre_turn", "boosters", "affects"};

const ModeCase& CaseOf(LevelType type) {
  // Built on the first call and kept, so callers may hold the returned reference. What tells the
  // modes apart most is the state after a death: the campaign switches waves, competition prepares
  // a revival, and the other two go on to the post turn.
  static const std::vector<ModeCase> cases{
      {LevelType::Campaign, "campaign_level", "CampaignLevel", "Campaign Level Flow", kSharedStart, {},
       "switch_wave"},
      {LevelType::Competition, "competition_level", "CompetitionLevel", "Competition Level Flow", kSharedStart,
       {"switch_wave"}, "prepare_revival_state"},
      {LevelType::VersusFriend, "versus_friend_level", "VersusFriendLevel", "Versus Friend Level Flow", kSharedStart,
       {"switch_wave", "prepare_revival_state"}, "post_turn"},
      {LevelType::RandomInsanity, "random_insanity_level", "RandomInsanityLevel", "Random Insanity Level Flow",
       {"set_first_player", "intro", "weapon_selection", "initialize_new_vehicles", "start_level", "pre_turn",
        "affects"},
       {"drop_bonus_box", "boosters", "refresh_weapons", "affect_death", "in_level_interstitial",
        "terrain_interactable_objects_spawn", "switch_wave"},
       "post_turn"},
  };
  for (const auto& entry : cases)
    if (entry.type == type) return entry;
  // Reached for a type without a row, such as the common level.
  throw std::out_of_range("no case");
}

// Init data with nothing prepared (the scene's own line-up and a look of the content's choosing).
template <class TInitData>
std::shared_ptr<TInitData> NewInitData() {
  return std::make_shared<TInitData>();
}
template <>
std::shared_ptr<level::VersusFriendLevelInitData> NewInitData() {
  // This type is built from three arguments, so the general version's call without arguments is
  // replaced by one that passes null for each.
  return std::make_shared<level::VersusFriendLevelInitData>(nullptr, nullptr, nullptr);
}

class ModeLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world, tweens, templates, skeletons and asset map are shared by the whole process, so
    // what an earlier test left there is dropped before anything is created.
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    engine::FrameLoop::ResetAccumulator();
    RegisterStartupComponents();
    // The component registry outlives a test, so the static flag lets the trace types in once per
    // process. The names are the ones the trace scenes use as component types.
    static bool registered = false;
    if (!registered) {
      registered = true;
      engine::ComponentRegistry::Register<ModeTraceContent<level::CampaignLevel>>("CampaignTraceContent");
      engine::ComponentRegistry::Register<ModeTraceContent<level::CompetitionLevel>>("CompetitionTraceContent");
      engine::ComponentRegistry::Register<ModeTraceContent<level::VersusFriendLevel>>("VersusFriendTraceContent");
      engine::ComponentRegistry::Register<ModeTraceContent<level::RandomInsanityLevel>>(
          "RandomInsanityTraceContent");
    }
    Trace().clear();
    // Has to run before a level is created, because it moves the content root to the patched copy
    // from which the scenes are loaded.
    UseComputerSides();
    manager_ = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    framework::ServiceContainer container;
    manager_->InitializeService(container, nullptr, nullptr);
    for (const LevelType type :
         {LevelType::Campaign, LevelType::Competition, LevelType::VersusFriend, LevelType::RandomInsanity})
      manager_->SetLevelScene(type, "levels/" + CaseOf(type).scene);
  }
  void TearDown() override {
    engine::FrameLoop::StepFrames(3);
    engine::MainThreadDispatcher::RunPending();
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
    framework::GUIDMapper::Reset();
    // The root leaves the temporary directory before that directory is deleted.
    engine::SetContentRoot(QM_CONTENT_DIR);
    // Removing a symbolic link deletes the link and not its target, so the game's own content
    // stays untouched.
    if (!temp_.empty()) fs::remove_all(temp_);
  }

  // The game's content seen through links, but with the mode scenes' own line-up played by the
  // computer on the left too (the scenes leave that side to the player).
  void UseComputerSides() {
    // Test name and process id together keep tests that run at the same time out of each other's
    // directory.
    temp_ = fs::temp_directory_path() /
            ("qm_mode_levels_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    fs::remove_all(temp_);
    const fs::path content = QM_CONTENT_DIR;
    // These two are real directories, not links, because changed and additional scene files are
    // written into them.
    fs::create_directories(temp_ / "scenes" / "levels");
    // Linking goes level by level: everything beside scenes here, everything beside levels in the
    // next loop, and the level files one by one in the last.
    for (const auto& entry : fs::directory_iterator(content))
      if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), temp_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "scenes"))
      if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), temp_ / "scenes" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "scenes" / "levels")) {
      if (entry.path().extension() != ".json") {
        fs::create_symlink(entry.path(), temp_ / "scenes" / "levels" / entry.path().filename());
        continue;
      }
      auto scene = nlohmann::json::parse(std::ifstream(entry.path()));
      // The difficulty is set only on an object named Content, and there only on the two content
      // controllers; the rest of the scene is written out as it was read.
      for (auto& object : scene["objects"])
        if (object["name"] == "Content")
          for (auto& component : object["components"])
            if (component["type"] == "CommonLevelContentController" ||
                component["type"] == "CampaignLevelContentController")
              component["fields"]["leftAiDifficulty"] = 5;
      // A regular file and not a link: writing through a link would change the game's own scene.
      std::ofstream(temp_ / "scenes" / "levels" / entry.path().filename()) << scene.dump(2);
    }
    engine::SetContentRoot(temp_);
  }
  // A test scene of its own beside the game's: the mode's level over a tracing content.
  void UseTraceScene(LevelType type, const std::string& levelComponent, const std::string& contentComponent) {
    // The suffix keeps the trace scene apart from the real one, and it lies directly under scenes,
    // not under levels.
    const std::string name = CaseOf(type).scene + "_trace";
    // The level component points at its content by object name, so the ref has to match the second
    // object in the list.
    std::ofstream(temp_ / "scenes" / (name + ".json")) << R"({"name": ")" + name + R"(", "objects": [
      {"name": "Level", "components": [{"type": ")" + levelComponent + R"(", "fields": {"anchors": )" + kAnchors +
                                                               R"(, "content": {"ref": "Content"}}}]},
      {"name": "Content", "components": [{"type": ")" + contentComponent + R"("}]}]})";
    // Replaces the scene that SetUp registered for this type, so later creations of that type in
    // the test use the trace scene.
    manager_->SetLevelScene(type, name);
  }

  template <class T>
  T Await(engine::Task<T> task) {
    // Twenty frames at most; a task that needs more fails the expectation below.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }

  // One whole battle of the mode's level, created and destroyed through the manager.
  template <class TLevel, class TInitData>
  void PlayOneBattle(LevelType type, std::shared_ptr<TInitData> initData,
                     const std::function<void(TLevel&, const level::ILevelResultData&)>& checkResult) {
    const ModeCase& mode = CaseOf(type);
    SCOPED_TRACE(mode.levelType);
    // Opened before the level is created, since the first states of the flow have to be in the log
    // for the comparison of the start.
    testing::LogCapture log;
    std::vector<LevelResultType> finished;
    const int token =
        manager_->AddOnLevelFinished([&](level::ILevel&, LevelResultType result) { finished.push_back(result); });
    auto level = Await(manager_->CreateLevel<TLevel, TInitData>(initData));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(manager_->CurrentLevelType(), type);
    EXPECT_EQ(level->Type(), mode.levelType);
    EXPECT_EQ(level->LevelName(), mode.levelType);
    // The very object that was passed in, which the result data is compared with later as well.
    EXPECT_EQ(level->InitData(), initData);
    EXPECT_EQ(level->BaseLevelFlowEvents(), level->GetLevelFlowEvents());
    EXPECT_TRUE(level->Anchors().Contains(level::AnchorType::Background));
    ASSERT_NE(level->GetTeamManager(), nullptr);
    EXPECT_NE(level->Terrain(), nullptr);
    EXPECT_NE(level->GetWindPowerCalculator(), nullptr);
    EXPECT_EQ(LoadedScenesNamed(mode.levelType), 1);

    // 60 * 600 is 36000 frames, ten minutes at 60 frames a second. The loop stops at the first
    // finish, so a short battle costs little.
    for (int frame = 0; frame < 60 * 600 && finished.empty(); ++frame) engine::FrameLoop::StepFrames(1);
    // Must hold before front() is used below; a battle that ran out of frames leaves the list
    // empty.
    ASSERT_EQ(finished.size(), 1u) << "no finish in ten minutes of play";
    EXPECT_EQ(finished.front(), level->GetTeamManager()->Result());
    EXPECT_TRUE(level->GetTeamManager()->HasTotallyDeadTeam());
    // "final" stays: nothing more is sent.
    engine::FrameLoop::StepFrames(10);
    EXPECT_EQ(finished.size(), 1u);

    const auto states = EnteredStates(log, mode.sequencerAlias);
    // Strictly more states than the expected start, so the range compared next lies inside the
    // list and the battle is known to have gone on.
    ASSERT_GT(states.size(), mode.firstStates.size());
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + static_cast<long>(mode.firstStates.size())),
              mode.firstStates);
    EXPECT_EQ(states.back(), "final");
    EXPECT_TRUE(Contains(states, "shoot"));
    EXPECT_TRUE(Contains(states, "death"));
    for (const auto& never : mode.neverStates) EXPECT_FALSE(Contains(states, never)) << never;
    // Stops one short of the end, because the body looks at the state after i.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
      if (states[i] == "death") {
        EXPECT_EQ(states[i + 1], mode.afterDeath) << "after death at " << i;
      }
    }
    // No other level's flow ran.
    for (const char* other : {"Common Level Flow", "Campaign Level Flow", "Competition Level Flow",
                              "Versus Friend Level Flow", "Random Insanity Level Flow"}) {
      // The right side is a std::string, so this compares the text and not two addresses.
      if (other != mode.sequencerAlias) {
        EXPECT_TRUE(EnteredStates(log, other).empty()) << other;
      }
    }

    // The level made its own mode's reward generator once it had started.
    ASSERT_NE(level->RewardGenerator(), nullptr);
    EXPECT_EQ(level->RewardGenerator()->Mode(), initData->Mode());
    // The finish event alone is not the result: completing the level is what stores the data that
    // is read next.
    manager_->CompleteLevel(finished.front());
    auto result = manager_->LastPlayedLevelResultData();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ResultType(), finished.front());
    EXPECT_EQ(result->InitData(), initData);
    EXPECT_EQ(result->GetMatchmakingData(), level->GetTeamManager()->GetMatchmakingData());
    EXPECT_EQ(result->CurrentWaveIndices(), level->GetTeamManager()->CurrentWaveIndices());
    // Runs while the level is still alive, so a check may use the level as well as its result.
    checkResult(*level, *result);

    // Taken just before the teardown. A single state entered during it or in the five frames after
    // it makes the second count larger.
    const std::size_t logged = EnteredStates(log, mode.sequencerAlias).size();
    Await(manager_->DestroyCurrentLevel());
    engine::FrameLoop::StepFrames(5);
    EXPECT_EQ(EnteredStates(log, mode.sequencerAlias).size(), logged) << "the flow ran on after its teardown";
    EXPECT_EQ(LoadedScenesNamed(mode.levelType), 0);
    EXPECT_EQ(manager_->CurrentLevel(), nullptr);
    // The callback refers to the local list finished, so it is unhooked before that list goes
    // away.
    manager_->RemoveOnLevelFinished(token);
  }

  // Create/destroy cycles of the mode's level with the battle's content.
  template <class TLevel, class TInitData>
  void Cycle(LevelType type, int cycles) {
    SCOPED_TRACE(CaseOf(type).levelType);
    // One level is created and destroyed before anything is counted, so that what the first
    // creation sets up for good is already part of the baseline.
    auto warmUp = Await(manager_->CreateLevel<TLevel, TInitData>(NewInitData<TInitData>()));
    ASSERT_NE(warmUp, nullptr);
    // The test's own handle is dropped before the teardown, so that it is not what keeps the level
    // alive.
    warmUp.reset();
    Await(manager_->DestroyCurrentLevel());
    engine::FrameLoop::StepFrames(1);
    framework::PoolManager::Instance().ClearPool(std::string(foundation::PoolIds::GameplayPool), true);
    // The three baselines are taken with the gameplay pool just cleared, the same state in which
    // each later cycle ends.
    const int scenes = engine::SceneManager::GetSceneCount();
    const int objects = CountObjects();
    const int tweens = engine::Tweens::ActiveCount();
    // Counts of objects and scenes cannot show a level kept alive by a stray reference; this weak
    // handle can.
    std::weak_ptr<TLevel> first;
    for (int cycle = 0; cycle < cycles; ++cycle) {
      auto level = Await(manager_->CreateLevel<TLevel, TInitData>(NewInitData<TInitData>()));
      ASSERT_NE(level, nullptr) << cycle;
      if (cycle == 0) first = level;
      // The finish is sent by hand, so a cycle costs a few frames and not a whole battle.
      level->GetLevelFlowEvents()->FinishLevel(LevelResultType::Draw);
      manager_->CompleteLevel(LevelResultType::Draw);
      level.reset();
      Await(manager_->DestroyCurrentLevel());
      engine::FrameLoop::StepFrames(1);
      // Clears the pool as the warm-up did. Without it, copies made during the cycles could be
      // mistaken for something left behind.
      framework::PoolManager::Instance().ClearPool(std::string(foundation::PoolIds::GameplayPool), true);
    }
    // Two more frames let work put off to the end of a frame finish before the counts are
    // compared.
    engine::FrameLoop::StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetSceneCount(), scenes);
    EXPECT_EQ(engine::SceneManager::PendingOperationsCount(), 0);
    EXPECT_EQ(CountObjects(), objects);
    EXPECT_EQ(engine::Tweens::ActiveCount(), tweens);
    // The first level has to be freed by now, not merely unloaded.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(manager_->CurrentLevel(), nullptr);
  }

  fs::path temp_;
  std::shared_ptr<LevelManager> manager_;
};

TEST_F(ModeLevelsTest, EachModeLevelStartsInOrderAndTearsDownFlowThenContentThenAnchors) {
  struct Row {
    LevelType type;
    std::string level, content;
    // Each mode needs its own template arguments for CreateLevel; the function hides them, so one
    // loop can handle all four through ILevel.
    std::function<std::shared_ptr<level::ILevel>()> create;
  };
  const std::vector<Row> rows{
      {LevelType::Campaign, "CampaignLevel", "CampaignTraceContent",
       [&] {
         return Await(manager_->CreateLevel<level::CampaignLevel, level::CampaignLevelInitData>(
             std::make_shared<level::CampaignLevelInitData>()));
       }},
      {LevelType::Competition, "CompetitionLevel", "CompetitionTraceContent",
       [&] {
         return Await(manager_->CreateLevel<level::CompetitionLevel, level::CompetitionLevelInitData>(
             std::make_shared<level::CompetitionLevelInitData>()));
       }},
      {LevelType::VersusFriend, "VersusFriendLevel", "VersusFriendTraceContent",
       [&] {
         return Await(manager_->CreateLevel<level::VersusFriendLevel, level::VersusFriendLevelInitData>(
             NewInitData<level::VersusFriendLevelInitData>()));
       }},
      {LevelType::RandomInsanity, "RandomInsanityLevel", "RandomInsanityTraceContent",
       [&] {
         return Await(manager_->CreateLevel<level::RandomInsanityLevel, level::RandomInsanityLevelInitData>(
             std::make_shared<level::RandomInsanityLevelInitData>()));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    // The list is shared by all rows, so it is emptied before each creation and again before each
    // teardown.
    Trace().clear();
    UseTraceScene(row.type, row.level, row.content);
    auto level = row.create();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Type(), row.level);
    // Compared with a list of one line, so a content that starts twice fails just as one that
    // starts with a part missing.
    EXPECT_EQ(Trace(), std::vector<std::string>{"content with init data after anchors with the hub"});
    Trace().clear();
    // Let go before the teardown, so that the manager's side decides when the level ends.
    level.reset();
    Await(manager_->DestroyCurrentLevel());
    EXPECT_EQ(Trace(), std::vector<std::string>{"content down before anchors"});
    EXPECT_EQ(LoadedScenesNamed(CaseOf(row.type).scene + "_trace"), 0);
  }
}

TEST_F(ModeLevelsTest, TheCampaignLevelPlaysItsGraphToOneFinishAndKeepsItsStage) {
  // A fixed seed makes the engine's random draws, and with them the course of the battle, the same
  // from run to run.
  engine::Random::Seed(11);
  settings::CampaignLevelConfig stage;
  // The stage says it has no drones, and this has to be visible both in the init data now and in
  // the result's stage config after the battle.
  stage.HasDronesJson = false;
  // The last argument is the stage index; the result data must return the same 3 at the end.
  auto initData = std::make_shared<level::CampaignLevelInitData>(nullptr, nullptr, nullptr, stage, 3);
  EXPECT_FALSE(initData->HasPredefinedDrones());
  PlayOneBattle<level::CampaignLevel, level::CampaignLevelInitData>(
      LevelType::Campaign, initData, [](level::CampaignLevel&, const level::ILevelResultData& result) {
        const auto* campaign = dynamic_cast<const level::CampaignLevelResultData*>(&result);
        // Leaves only this callback when it fails, and protects the uses of the pointer below.
        ASSERT_NE(campaign, nullptr);
        EXPECT_EQ(campaign->CurrentStageIndex(), 3);
        ASSERT_TRUE(campaign->LevelConfig().has_value());
        EXPECT_FALSE(campaign->LevelConfig()->HasDrones());
      });
}

TEST_F(ModeLevelsTest, ACampaignStageWithAFortEndsTheMotionAtTheFortAndOneWithoutLoadsThePlainTerrain) {
  // The same prepared terrain twice: without and with the stage's fort.
  auto motionEnd = [this](bool hasFort, std::string& terrainId, bool& contentHasFort) {
    auto look = std::make_shared<level::CampaignLevelConfigData>(
        level::LevelConfigData("", "twin_peaks", nullptr, nullptr, false));
    // The one difference between the two runs, so a change in the bounds can come from nothing
    // else.
    look->SetHasFort(hasFort);
    auto initData = std::make_shared<level::CampaignLevelInitData>(look, nullptr, nullptr, std::nullopt, 1);
    auto level = Await(manager_->CreateLevel<level::CampaignLevel, level::CampaignLevelInitData>(initData));
    // An expectation and not an assertion, because a fatal assertion needs a function returning
    // void and this one returns a float. The null case is handled by the if below.
    EXPECT_NE(level, nullptr);
    float end = 0.0f;
    if (level) {
      std::shared_ptr<level::CampaignLevelContentController> content;
      // The content is a separate root object of the level's scene, not a component of the level's
      // own object, so the roots are searched for it.
      for (const auto& root : level->GetGameObject().GetScene()->GetRootGameObjects())
        if (auto found = root->GetComponent<level::CampaignLevelContentController>()) content = found;
      EXPECT_NE(content, nullptr) << "the campaign scene has the campaign content";
      if (content) {
        terrainId = content->TerrainId();
        contentHasFort = content->HasFort();
        // The right end of the range in which vehicles may move, read before the level is
        // destroyed.
        end = content->GetTerrainController()->BoundsHolder()->MotionBounds().max.x;
      }
    }
    Await(manager_->DestroyCurrentLevel());
    return end;
  };
  std::string plainTerrain, fortTerrain;
  // Each flag starts at the opposite of what is expected, so a run that never reaches the content
  // fails the checks.
  bool plainFort = true, fortFort = false;
  const float plain = motionEnd(false, plainTerrain, plainFort);
  const float fort = motionEnd(true, fortTerrain, fortFort);
  EXPECT_EQ(plainTerrain, "twin_peaks");
  EXPECT_EQ(fortTerrain, "twin_peaks");
  EXPECT_FALSE(plainFort);
  EXPECT_TRUE(fortFort);
  EXPECT_LT(fort, plain) << "the vehicles stop at the fort";
}

// The stage's fort stands at the terrain's fort position, and that ground lies well inside what the
// camera may show (a flattened side far below it left the fort at the screen's bottom edge).
TEST_F(ModeLevelsTest, ACampaignStagesFortStandsAtTheTerrainsFortPositionOnGroundInView) {
  // Two terrains, so that a position that happens to fit one of them does not pass for the rule.
  for (const char* terrainId : {"twin_peaks", "rolling_hills"}) {
    SCOPED_TRACE(terrainId);
    auto look = std::make_shared<level::CampaignLevelConfigData>(
        level::LevelConfigData("", terrainId, nullptr, nullptr, false));
    look->SetHasFort(true);
    auto initData = std::make_shared<level::CampaignLevelInitData>(look, nullptr, nullptr, std::nullopt, 1);
    auto level = Await(manager_->CreateLevel<level::CampaignLevel, level::CampaignLevelInitData>(initData));
    ASSERT_NE(level, nullptr);
    terrain::TerrainController* terrain = level->Terrain();
    ASSERT_NE(terrain, nullptr);
    auto* sides = dynamic_cast<teams::CampaignTeamManager*>(level->GetTeamManager());
    ASSERT_NE(sides, nullptr) << "the campaign's sides place a fort at the fort position";
    // The position has to come from the loaded terrain and reach the sides unchanged.
    EXPECT_FLOAT_EQ(sides->Data().FortPosition, terrain->FortSplinePosition());
    const vehicles::FortCreationData fort;
    ASSERT_NE(sides->RightTeam().GetTeamPlacer(), nullptr);
    // The placer is asked with the data of a fort, and has to answer with the terrain's fort
    // position.
    EXPECT_FLOAT_EQ(sides->RightTeam().GetTeamPlacer()->GetVehiclePosition(fort, 0, 1), terrain->FortSplinePosition());
    const terrain::MotionResolver& resolver = terrain->GetMotionResolver();
    // The fort position is a place along the spline. It is turned into a spline point first and
    // then into a world position, which can be compared with the view.
    const engine::Vector3 ground = resolver.ResolvePosition(resolver.GetSplinePosition(terrain->FortSplinePosition()));
    const foundation::Bounds& visible = terrain->BoundsHolder()->VisibleBounds();
    // With the view's bottom at -10, for example, the ground would have to lie above -2.
    EXPECT_GT(ground.y - visible.min.y, 8.0f) << "the fort's ground at " << ground.y << ", the view's bottom at "
                                               << visible.min.y;
    // If the ground were at x = 60, the view would have to reach beyond 75.
    EXPECT_GT(visible.max.x - ground.x, 15.0f) << "ground to the fort's right in view";
    // Each round ends with its level destroyed, so the next terrain starts without a current
    // level.
    Await(manager_->DestroyCurrentLevel());
  }
}

// The revival after each death is checked inside PlayOneBattle, through the mode's afterDeath
// state; the callback adds the level's own event hub and its result type.
TEST_F(ModeLevelsTest, TheCompetitionLevelRunsItsRevivalsAfterEachDeathAndHasItsTimerHubFirst) {
  engine::Random::Seed(12);
  PlayOneBattle<level::CompetitionLevel, level::CompetitionLevelInitData>(
      LevelType::Competition, std::make_shared<level::CompetitionLevelInitData>(),
      [](level::CompetitionLevel& level, const level::ILevelResultData& result) {
        EXPECT_NE(level.GetCompetitionLevelFlowEvents(), nullptr);
        EXPECT_NE(dynamic_cast<const level::CompetitionLevelResultData*>(&result), nullptr);
      });
}

// Versus friend starts with the same states as campaign and competition, so its alias in the log
// is what tells its flow from theirs.
TEST_F(ModeLevelsTest, TheVersusFriendLevelPlaysTheSharedGraphUnderItsOwnName) {
  engine::Random::Seed(13);
  PlayOneBattle<level::VersusFriendLevel, level::VersusFriendLevelInitData>(
      LevelType::VersusFriend, NewInitData<level::VersusFriendLevelInitData>(),
      [](level::VersusFriendLevel&, const level::ILevelResultData& result) {
        EXPECT_NE(dynamic_cast<const level::VersusFriendLevelResultData*>(&result), nullptr);
      });
}

// The missing boxes, boosters and refresh come from the mode's neverStates, which are searched for
// in the whole battle and not just its start.
TEST_F(ModeLevelsTest, TheRandomInsanityLevelPlaysItsOwnGraphWithoutBoxesBoostersOrRefresh) {
  engine::Random::Seed(14);
  PlayOneBattle<level::RandomInsanityLevel, level::RandomInsanityLevelInitData>(
      LevelType::RandomInsanity, std::make_shared<level::RandomInsanityLevelInitData>(),
      [](level::RandomInsanityLevel&, const level::ILevelResultData& result) {
        EXPECT_NE(dynamic_cast<const level::RandomInsanityLevelResultData*>(&result), nullptr);
      });
}

// With the warm-up this makes 101 levels. One object lost in each cycle would show as a difference
// of 100, far from any chance variation.
TEST_F(ModeLevelsTest, CampaignCyclesLeaveNoSceneObjectOrTween) {
  Cycle<level::CampaignLevel, level::CampaignLevelInitData>(LevelType::Campaign, 100);
}
TEST_F(ModeLevelsTest, CompetitionCyclesLeaveNoSceneObjectOrTween) {
  Cycle<level::CompetitionLevel, level::CompetitionLevelInitData>(LevelType::Competition, 100);
}
TEST_F(ModeLevelsTest, VersusFriendCyclesLeaveNoSceneObjectOrTween) {
  Cycle<level::VersusFriendLevel, level::VersusFriendLevelInitData>(LevelType::VersusFriend, 100);
}
// This mode has its own graph, so a clean result for the other three would say nothing about it.
TEST_F(ModeLevelsTest, RandomInsanityCyclesLeaveNoSceneObjectOrTween) {
  Cycle<level::RandomInsanityLevel, level::RandomInsanityLevelInitData>(LevelType::RandomInsanity, 100);
}

}  // namespace
}  // namespace quillmoor::flow
