// The level manager with the battle level: the stub common level scene created and destroyed through
// LevelManager, the order of a level's start and teardown, the first finish only, and the faults a
// level can throw at the manager (none may leave a level scene behind or hang the flow).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/levels/level.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "flow/level/level_manager.h"
#include "flow/startup/startup_components.h"
#include "framework/container/service_container.h"
#include "support/log_capture.h"

namespace quillmoor::flow {
namespace {

namespace fs = std::filesystem;
using level::CommonLevel;
using level::CommonLevelInitData;
using level::LevelResultType;

// The components that write here are created by the scene loader, not by the tests, so they share
// one static list. SetUp empties it, and a test may clear it midway to look at the teardown alone.
std::vector<std::string>& Trace() {
  static std::vector<std::string> lines;
  return lines;
}

// A content controller and a level that write down each step of the start and the teardown.
class TraceContent : public level::CommonLevelContentController {
 public:
  static void Describe(engine::ComponentType<TraceContent>&) {}
  bool throwOnDeinitialize = false;

  // The entry is put together from what already exists at this moment: init data, the Vehicle
  // anchor and the event hub. A step that ran too late drops its words from the text, and the
  // comparison in the order test fails.
  void Initialize(level::ILevelFlowEvents& events, engine::Transform& root,
                  const std::shared_ptr<level::ILevelInitData>& initData) override {
    auto levelObject = root.GetGameObject().GetComponent<TraceLevelBase>();
    Trace().push_back(std::string("content") + (initData ? " with init data" : "") +
                      (levelObject && levelObject->Anchors().Contains(level::AnchorType::Vehicle) ? " after anchors"
                                                                                                 : "") +
                      (levelObject && levelObject->GetLevelFlowEvents() == &events ? " with the hub" : ""));
    // The order alone: the battle's managers need the shipped content, not this folder's.
  }
  // No root is passed on teardown, so the level is looked up through the scene, and an object
  // outside any scene simply finds none. The entry is written first, while the anchors can still
  // be inspected.
  void Deinitialize() override {
    auto levelObject = GetGameObject().GetScene() ? FindLevel() : nullptr;
    Trace().push_back(std::string("content down") +
                      (levelObject && levelObject->Anchors().Contains(level::AnchorType::Vehicle) ? " before anchors"
                                                                                                 : ""));
    CommonLevelContentController::Deinitialize();
    // Thrown after the base class has done its own teardown, so the test sees an error on top of a
    // finished cleanup rather than a half-done one.
    if (throwOnDeinitialize) throw std::runtime_error("content teardown failed");
  }

  // A level type that the content can name without knowing TraceLevel, which is defined later and
  // derives from it. Component lookups by this type find the derived level.
  class TraceLevelBase : public CommonLevel {
   public:
    using CommonLevel::Anchors;
  };

 private:
  std::shared_ptr<TraceLevelBase> FindLevel() const {
    // Only root objects are searched, so the level has to sit at the top of its scene, as
    // LevelScene places it.
    for (const auto& root : GetGameObject().GetScene()->GetRootGameObjects())
      if (auto found = root->GetComponent<TraceLevelBase>()) return found;
    return nullptr;
  }
};

class TraceFlowBuilder : public level::ILevelFlowBuilder {
 public:
  void Build() override { Trace().push_back("flow built"); }
  void Run() override { Trace().push_back("flow runs"); }
  void Deinitialize() override { Trace().push_back("flow down"); }
};

class TraceLevel : public TraceContent::TraceLevelBase {
 public:
  static void Describe(engine::ComponentType<TraceLevel>& type) {
    // These names must match the field names that LevelScene writes, since they bind the scene's
    // anchors and content to the level's members.
    type.Field("anchors", &TraceLevel::anchors_json_).Field("content", &TraceLevel::content_);
  }

 protected:
  void PreInitialize() override {
    // The words "before all" appear only while neither the hub nor the init data is set, so this
    // step is shown to precede both.
    Trace().push_back(std::string("pre") + (GetLevelFlowEvents() == nullptr && !InitData() ? " before all" : ""));
  }
  std::unique_ptr<level::ILevelFlowBuilder> CreateLevelFlowBuilder() override {
    // Creating the builder is noted apart from its Build and Run, so the trace also shows that the
    // content was initialized before the builder was made.
    Trace().push_back("flow builder made");
    return std::make_unique<TraceFlowBuilder>();
  }
  void PostInitialize() override { Trace().push_back("post"); }
};

// Content that finds the competition's timer hub already made when it starts.
class TimerContent : public level::CommonLevelContentController {
 public:
  static void Describe(engine::ComponentType<TimerContent>&) {}
  bool sawTimerHub = false;
  void Initialize(level::ILevelFlowEvents&, engine::Transform& root,
                  const std::shared_ptr<level::ILevelInitData>&) override {
    // Noted during the start itself, so a hub made afterwards cannot turn the answer true. Under a
    // level that is not a CompetitionLevel the lookup finds nothing and the flag stays false.
    auto competition = root.GetGameObject().GetComponent<level::CompetitionLevel>();
    sawTimerHub = competition && competition->GetCompetitionLevelFlowEvents() != nullptr;
  }
};

// A set complete enough for a level to start. With Vehicle alone the start throws
// AnchorsNotSetUpException, which the failure test makes use of.
const char* kAnchors = R"({"UnderUi": -9, "OverTerrain": -3, "UnderSplineShape": -1, "UnderTerrain": 1,
                           "Background": 20, "OverBackground": 15, "Vehicle": -2, "UnderVehicle": -1.5})";

// Pastes its arguments into the JSON without escaping, so names must be plain text and `anchors`
// must be a JSON object itself. The level refers to "Content" by name although that object comes
// later in the list. Both are root objects, and tests look them up as "Level" and "Content".
std::string LevelScene(const std::string& name, const std::string& levelType, const std::string& contentType,
                       const std::string& anchors) {
  return R"({"name": ")" + name + R"(", "objects": [
    {"name": "Level", "components": [{"type": ")" + levelType + R"(", "fields": {"anchors": )" + anchors +
         R"(, "content": {"ref": "Content"}}}]},
    {"name": "Content", "components": [{"type": ")" + contentType + R"("}]}]})";
}

// Compares the name given inside the scene, not its file: common.json holds a scene called
// "Common". A count is returned so that a scene loaded twice shows up as 2.
int LoadedScenesNamed(const std::string& name) {
  int count = 0;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    if (engine::SceneManager::GetSceneAt(i).GetName() == name) ++count;
  return count;
}

class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    // Scenes are reset before the manager's object is created, and the component types are
    // registered before any level scene is loaded, because the scenes name them as text.
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterStartupComponents();
    // The registry outlives the fixture, so the flag is static and the test's own types are
    // registered once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      engine::ComponentRegistry::Register<TraceContent>("TraceContent");
      engine::ComponentRegistry::Register<TraceLevel>("TraceLevel");
      engine::ComponentRegistry::Register<TimerContent>("TimerContent");
    }
    Trace().clear();
    manager_ = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    framework::ServiceContainer container;
    manager_->InitializeService(container, nullptr, nullptr);
    // Starts with the common level only. Tests that need other scenes, or a competition level,
    // change the mapping through UseTestScenes.
    manager_->SetLevelScene(settings::LevelType::Common, "levels/common_level");
  }
  // Frames run first so that loads and unloads under way can finish, then the work queued for the
  // main thread, and only then are the scenes reset. The temporary folder goes last, once it is no
  // longer the content root.
  void TearDown() override {
    engine::FrameLoop::StepFrames(3);
    engine::MainThreadDispatcher::RunPending();
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_);
    if (!temp_.empty()) fs::remove_all(temp_);
  }
  // Level scenes of the test's own, in a content folder of its own.
  void UseTestScenes(const std::string& commonScene, const std::string& competitionScene = {}) {
    // Named after the running test, so that tests running side by side in separate processes do
    // not write into each other's scenes.
    temp_ = fs::temp_directory_path() /
            ("qm_level_manager_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, such as a competition scene that the
    // present test does not supply.
    fs::remove_all(temp_);
    fs::create_directories(temp_ / "scenes");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(temp_ / "scenes" / "common.json") << commonScene;
    if (!competitionScene.empty()) std::ofstream(temp_ / "scenes" / "competition.json") << competitionScene;
    engine::SetContentRoot(temp_);
    manager_->SetLevelScene(settings::LevelType::Common, "common");
    // Mapped even when no competition scene was written; that matters only to a test that creates
    // such a level.
    manager_->SetLevelScene(settings::LevelType::Competition, "competition");
  }
  template <class T>
  T Await(engine::Task<T> task) {
    // At most ten frames are stepped, so a task that hangs is reported as a failed expectation
    // instead of looping forever. Result passes on the task's own exception, which is why tests of
    // failing tasks step the frames themselves.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  std::shared_ptr<CommonLevel> Create() {
    return Await(manager_->CreateLevel<CommonLevel, CommonLevelInitData>(std::make_shared<CommonLevelInitData>()));
  }

  fs::path previous_, temp_;
  std::shared_ptr<LevelManager> manager_;
};

TEST_F(LevelManagerTest, TheStubLevelStartsAndIsTornDownThroughTheManager) {
  std::vector<std::string> events;
  // The suffixes record the hub's state at the moment of each event: it exists when "created" is
  // raised and is still there when "destroyed" is raised, so listeners can still use it.
  manager_->AddOnLevelCreated([&](level::ILevel& created) {
    events.push_back("created " + created.Type() + (created.GetLevelFlowEvents() ? " running" : ""));
  });
  manager_->AddOnLevelDestroyed([&](level::ILevel& gone) {
    events.push_back(std::string("destroyed") + (gone.GetLevelFlowEvents() ? " intact" : ""));
  });
  auto level = Create();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(manager_->CurrentLevel(), level);
  EXPECT_EQ(manager_->CurrentLevelType(), settings::LevelType::Common);
  EXPECT_EQ(level->Type(), "CommonLevel");
  EXPECT_EQ(level->LevelName(), "CommonLevel");
  // Both accessors must give the same hub, or listeners added through one would miss events raised
  // through the other.
  EXPECT_EQ(level->BaseLevelFlowEvents(), level->GetLevelFlowEvents());
  EXPECT_FLOAT_EQ(level->Anchors().GetPositionZ(level::AnchorType::Background), 20.0f);
  EXPECT_EQ(LoadedScenesNamed("CommonLevel"), 1);
  Await(manager_->DestroyCurrentLevel());
  EXPECT_EQ(events, (std::vector<std::string>{"created CommonLevel running", "destroyed intact"}));
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
  EXPECT_EQ(manager_->CurrentLevelType(), settings::LevelType::None);
  EXPECT_EQ(LoadedScenesNamed("CommonLevel"), 0);
}

TEST_F(LevelManagerTest, InitializeAndDeinitializeRunTheirStepsInOrder) {
  UseTestScenes(LevelScene("Common", "TraceLevel", "TraceContent", kAnchors));
  auto level = Create();
  ASSERT_NE(level, nullptr);
  // Read as a contract: hub, init data and anchors are in place before the content starts, the
  // flow is built and run after the content, and PostInitialize comes last.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"pre before all", "content with init data after anchors with the hub",
                                               "flow builder made", "flow built", "flow runs", "post"}));
  Trace().clear();
  Await(manager_->DestroyCurrentLevel());
  // The flow stops before its content is taken down, and the anchors are still present at that
  // point.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"flow down", "content down before anchors"}));
  EXPECT_EQ(LoadedScenesNamed("Common"), 0);
}

TEST_F(LevelManagerTest, TheCompetitionTimerHubExistsBeforeTheContentStarts) {
  UseTestScenes(LevelScene("Common", "CommonLevel", "TimerContent", kAnchors),
                LevelScene("Competition", "CompetitionLevel", "TimerContent", kAnchors));
  auto level = Await(manager_->CreateLevel<level::CompetitionLevel, level::CompetitionLevelInitData>(
      std::make_shared<level::CompetitionLevelInitData>()));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Type(), "CompetitionLevel");
  // Found by name, which is unambiguous because only the competition scene has been loaded,
  // although both scenes contain a "Content" object.
  auto content = engine::GameObject::Find("Content")->GetComponent<TimerContent>();
  EXPECT_TRUE(content->sawTimerHub);
}

// The hub passes every FinishLevel on; the manager acts on the first only, so two outcome
// transitions are never attempted for one battle.
TEST_F(LevelManagerTest, OnlyTheFirstFinishOfALevelReachesTheManagersListeners) {
  testing::LogCapture log;
  std::vector<LevelResultType> finished;
  manager_->AddOnLevelFinished([&](level::ILevel&, LevelResultType result) { finished.push_back(result); });
  auto level = Create();
  int hubListeners = 0;
  // Listens at the hub directly, past the manager, so it counts both calls and ends at 2, while
  // the manager's listener receives Success alone and the later Fail is only logged.
  level->BaseLevelFlowEvents()->SubscribeOnLevelFinished([&](LevelResultType) { ++hubListeners; });
  level->GetLevelFlowEvents()->FinishLevel(LevelResultType::Success);
  level->GetLevelFlowEvents()->FinishLevel(LevelResultType::Fail);
  EXPECT_EQ(finished, std::vector<LevelResultType>{LevelResultType::Success});
  EXPECT_EQ(hubListeners, 2);
  EXPECT_TRUE(log.Contains("only its first finish counts"));
}

TEST_F(LevelManagerTest, ACompletedLevelKeepsItsResultPastItsDestruction) {
  // Kept in a variable so that the same object can be recognised later, first as the current init
  // data and then inside the result.
  auto initData = std::make_shared<CommonLevelInitData>();
  auto level = Await(manager_->CreateLevel<CommonLevel, CommonLevelInitData>(initData));
  EXPECT_EQ(manager_->CurrentLevelInitData(), initData);
  manager_->CompleteLevel(LevelResultType::Success);
  // Completing already moves the init data out of the current level and into the result, before
  // the level is destroyed.
  EXPECT_EQ(manager_->CurrentLevelInitData(), nullptr);
  Await(manager_->DestroyCurrentLevel());
  auto result = manager_->LastPlayedLevelResultData();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->ResultType(), LevelResultType::Success);
  EXPECT_EQ(result->InitData(), initData);
  EXPECT_NE(dynamic_cast<level::CommonLevelResultData*>(result.get()), nullptr);
  // A new level clears it once it runs.
  Create();
  // Create has run a new level by now, so the earlier Success must no longer be reported.
  EXPECT_EQ(manager_->LastPlayedLevelResultData(), nullptr);
}

TEST_F(LevelManagerTest, ALevelThatFailsToStartHasItsSceneUnloadedBeforeTheErrorIsReported) {
  UseTestScenes(LevelScene("Common", "TraceLevel", "TraceContent", R"({"Vehicle": -2})"));
  auto task = manager_->CreateLevel<CommonLevel, CommonLevelInitData>(std::make_shared<CommonLevelInitData>());
  bool sceneGoneWhenReported = false;
  // Observe the moment the failure is reported.
  auto watcher = [](engine::Task<std::shared_ptr<CommonLevel>> created, bool* gone) -> engine::Task<void> {
    // The task and the flag are passed as parameters because a coroutine keeps its parameters
    // while suspended; captures would vanish with the temporary lambda. The scenes are counted
    // inside the catch, so the flag tells whether the unload came before the error was delivered,
    // not merely before the test looked.
    try {
      co_await created;
    } catch (const level::AnchorsNotSetUpException&) {
      *gone = LoadedScenesNamed("Common") == 0;
    }
  }(task, &sceneGoneWhenReported);
  for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), level::AnchorsNotSetUpException);
  EXPECT_TRUE(sceneGoneWhenReported);
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
  // An exception of another type would escape the catch and leave the watcher faulted.
  EXPECT_TRUE(watcher.IsCompletedSuccessfully());
  try {
    task.Result();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Anchors not set up correctly!");
  }
}

TEST_F(LevelManagerTest, AFailingTeardownIsLoggedAndTheSceneStillGoes) {
  testing::LogCapture log;
  UseTestScenes(LevelScene("Common", "TraceLevel", "TraceContent", kAnchors));
  Create();
  // Set once the level is running, so the start is unaffected and only the teardown fails.
  engine::GameObject::Find("Content")->GetComponent<TraceContent>()->throwOnDeinitialize = true;
  auto destroy = manager_->DestroyCurrentLevel();
  for (int i = 0; i < 10 && !destroy.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
  // The teardown error ends in the log and does not reach whoever awaits the destruction, so the
  // flow can go on.
  EXPECT_TRUE(destroy.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("content teardown failed"));
  EXPECT_EQ(LoadedScenesNamed("Common"), 0);
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
}

TEST_F(LevelManagerTest, ACancelledCreationLeavesNoLevelScene) {
  engine::CancellationTokenSource source;
  auto task = manager_->CreateLevel<CommonLevel, CommonLevelInitData>(std::make_shared<CommonLevelInitData>(),
                                                                       source.GetToken());
  // Cancelled before the test steps a single frame. The five frames that follow give a load
  // already begun time to finish and be unloaded again.
  source.Cancel();
  engine::FrameLoop::StepFrames(5);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(LoadedScenesNamed("CommonLevel"), 0);
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
}

TEST_F(LevelManagerTest, AModeWithoutALevelIsRefused) {
  try {
    manager_->GetLevelType(settings::GameMode::None);
    // Reached only when the call returns normally. An exception of another type is not caught here
    // and fails the test as well.
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("Unexpected game mode type: None"), std::string::npos) << error.what();
  }
}

TEST_F(LevelManagerTest, AHundredCyclesLeaveNoSceneObjectOrSubscription) {
  // Taken after SetUp, so it counts what is already loaded; the cycles must come back to exactly
  // this number.
  const int scenesBefore = engine::SceneManager::GetSceneCount();
  std::weak_ptr<CommonLevel> first;
  for (int cycle = 0; cycle < 100; ++cycle) {
    auto level = Create();
    ASSERT_NE(level, nullptr) << cycle;
    // A weak pointer does not keep the level alive. The strong one ends with each pass, so if
    // `first` has expired at the end, neither the manager nor a leftover subscription still holds
    // that level.
    if (cycle == 0) first = level;
    level->GetLevelFlowEvents()->FinishLevel(LevelResultType::Draw);
    manager_->CompleteLevel(LevelResultType::Draw);
    Await(manager_->DestroyCurrentLevel());
  }
  // Two more frames let removals that were put off to a later frame take place before the counts
  // are compared.
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(engine::SceneManager::GetSceneCount(), scenesBefore);
  EXPECT_EQ(engine::SceneManager::PendingOperationsCount(), 0);
  EXPECT_EQ(engine::GameObject::Find("Level"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Content"), nullptr);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
}

}  // namespace
}  // namespace quillmoor::flow
