// Scene loading: the engine builds additive scenes on a later frame, SceneExtensions waits for it
// with cancellation (and leaves no orphan scene behind a cancelled wait), ScenesLoader keeps one
// request at a time and waits for the cover before it unloads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "flow/scenes/scene_extensions.h"
#include "flow/scenes/scenes_loader.h"
#include "foundation/assets/assets_loader.h"
#include "foundation/services/cached_services.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::flow {
namespace {

namespace fs = std::filesystem;

// Counts every match instead of stopping at the first, so a duplicate load shows up as 2 and a
// scene left behind shows up as 1 where 0 is expected.
int LoadedScenesNamed(const std::string& name) {
  int count = 0;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    if (engine::SceneManager::GetSceneAt(i).GetName() == name) ++count;
  return count;
}

// Splits the fade into two steps the test controls: FadeIn only stores its callback, so the screen
// counts as covered when the test runs pendingIn, while FadeOut finishes at once. A second FadeIn
// replaces a callback that has not run yet. The three empty overrides leave no trace in calls.
class FakeCrossFade : public ICrossFadeService {
 public:
  std::vector<std::string> calls;
  std::function<void()> pendingIn;
  void FadeIn(std::optional<LoaderSettings>, std::function<void()> callback) override {
    calls.push_back("in");
    pendingIn = std::move(callback);
  }
  void FadeOut(std::function<void()> callback) override {
    calls.push_back("out");
    if (callback) callback();
  }
  void FadeInOut(std::optional<LoaderSettings>, std::function<void()>, std::function<void()>) override {}
  void FadeInForced(std::optional<LoaderSettings>) override {}
  void FadeOutForced() override {}
};

class SceneLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    // The test name in the path gives each test its own folder; two tests of the same name in
    // different fixtures would share one. Clearing it first drops what an interrupted run left
    // there.
    root_ = fs::temp_directory_path() /
            ("qm_scene_loading_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    Write("scenes/arena.json", R"({"name": "Arena", "objects": [{"name": "Ground"}]})");
    Write("scenes/other.json", R"({"name": "Other", "objects": []})");
    // The text stops inside the objects array: the file exists, so the failure comes from parsing
    // it and not from looking it up.
    Write("scenes/broken.json", R"({"name": "Broken", "objects": [)");
    // The guids that the ScenesLoader tests pass to Show and Hide. The paths start with "Assets/",
    // though the files lie directly under root_.
    Write("guids.json", R"({"g-arena": "Assets/scenes/arena.json", "g-other": "Assets/scenes/other.json"})");
    engine::SetContentRoot(root_);
    framework::GUIDMapper::Reset();
    engine::SceneManager::Reset();
  }
  void TearDown() override {
    // Loads and unloads still in progress get three frames to finish while the files and the
    // content root are in place; deleting the folder first could leave a late load without its
    // file.
    engine::FrameLoop::StepFrames(3);
    engine::MainThreadDispatcher::RunPending();
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_);
    framework::GUIDMapper::Reset();
    fs::remove_all(root_);
  }
  // The stream is a temporary, so it closes at the end of the statement and the text is on disk
  // before the engine reads it.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }

  fs::path root_, previous_;
};

TEST_F(SceneLoadingTest, TheEngineBuildsAnAsynchronousLoadOnALaterFrameAndUnloadsTheSame) {
  auto scene = engine::SceneManager::LoadSceneAsync("arena");
  EXPECT_FALSE(scene->IsLoaded());
  EXPECT_EQ(LoadedScenesNamed("Arena"), 0);
  engine::FrameLoop::StepFrames(1);
  ASSERT_TRUE(scene->IsLoaded());
  EXPECT_EQ(scene->GetName(), "Arena");
  EXPECT_EQ(scene->GetRootCount(), 1);
  auto unload = engine::SceneManager::UnloadSceneAsync(*scene);
  ASSERT_NE(unload, nullptr);
  EXPECT_FALSE(unload->IsDone());
  // The request alone changes nothing: the scene stays loaded until the next frame carries the
  // unload out.
  EXPECT_TRUE(scene->IsLoaded());
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(scene->IsLoaded());
  // The persistent scene cannot be unloaded, and the refusal is a null operation, so a caller must
  // check the pointer before asking IsDone().
  EXPECT_EQ(engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetPersistentScene()), nullptr);
}

TEST_F(SceneLoadingTest, LoadSceneWaitsForTheSceneAndUnloadSceneForItsRemoval) {
  auto load = SceneExtensions::LoadScene({"arena"}, {});
  EXPECT_FALSE(load.IsCompleted());
  // Three frames leave room for the engine to build the scene and for the waiting task to resume
  // afterwards; the exact frame is not part of the check.
  engine::FrameLoop::StepFrames(3);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  auto scene = load.Result();
  EXPECT_TRUE(scene->IsLoaded());
  EXPECT_EQ(LoadedScenesNamed("Arena"), 1);
  auto unload = SceneExtensions::UnloadScene(scene);
  EXPECT_FALSE(unload.IsCompleted());
  engine::FrameLoop::StepFrames(3);
  EXPECT_TRUE(unload.IsCompletedSuccessfully());
  EXPECT_EQ(LoadedScenesNamed("Arena"), 0);
}

TEST_F(SceneLoadingTest, ACancelledTokenStartsNoLoadAndNoUnload) {
  engine::CancellationTokenSource source;
  source.Cancel();
  auto load = SceneExtensions::LoadScene({"arena"}, {}, source.GetToken());
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_EQ(engine::SceneManager::PendingOperationsCount(), 0);
  // The strict load is finished when it returns, with no frame stepped, so the cancelled unload
  // below has a loaded scene to leave alone.
  auto scene = engine::SceneManager::LoadSceneStrict("other", engine::LoadSceneMode::Additive);
  EXPECT_TRUE(SceneExtensions::UnloadScene(scene, source.GetToken()).IsCanceled());
  EXPECT_EQ(engine::SceneManager::PendingOperationsCount(), 0);
  EXPECT_TRUE(scene->IsLoaded());
}

// Cancelled while the engine still builds it: the scene never stays loaded, so no second level with
// its anchors appears behind the flow's back.
TEST_F(SceneLoadingTest, ALoadCancelledWhileTheEngineLoadsLeavesNoOrphanScene) {
  engine::CancellationTokenSource source;
  auto load = SceneExtensions::LoadScene({"arena"}, {}, source.GetToken());
  // The cancel falls between the request and the first frame, when the engine already has the load
  // in hand. The four frames cover both the build and the unload that follows it.
  source.Cancel();
  engine::FrameLoop::StepFrames(4);
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_EQ(LoadedScenesNamed("Arena"), 0);
  EXPECT_EQ(engine::SceneManager::PendingOperationsCount(), 0);
}

TEST_F(SceneLoadingTest, ASceneTheEngineCannotBuildFailsTheLoadNamingTheFile) {
  auto load = SceneExtensions::LoadScene({"broken"}, {});
  engine::FrameLoop::StepFrames(3);
  // The assertion guards the rethrow, which needs a non-null exception pointer. An exception of
  // another type would pass the catch below and fail the test.
  ASSERT_TRUE(load.IsFaulted());
  try {
    std::rethrow_exception(load.Exception());
  } catch (const engine::SceneFileError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.json"), std::string::npos) << error.what();
  }
  // A name that climbs out of the content root is refused without any frame being stepped.
  EXPECT_THROW(SceneExtensions::LoadScene({"../outside"}, {}).Result(), engine::SceneFileError);
}

class ScenesLoaderTest : public SceneLoadingTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because it resets the SceneManager; the loader object has to be
    // created after that reset.
    SceneLoadingTest::SetUp();
    assets_ = std::make_shared<foundation::AssetsLoader>();
    fade_ = std::make_shared<FakeCrossFade>();
    loader_ = engine::GameObject::Create("ScenesLoader")->AddComponent<ScenesLoader>();
    loader_->SetAssetsLoader(assets_);
    loader_->SetCrossFade(fade_);
  }
  std::shared_ptr<foundation::AssetsLoader> assets_;
  std::shared_ptr<FakeCrossFade> fade_;
  std::shared_ptr<ScenesLoader> loader_;
};

TEST_F(ScenesLoaderTest, ShowTwiceRunsOnlyTheSecondCallbackAndUnloadsTheFirstScene) {
  std::vector<std::string> loaded;
  loader_->Show("g-arena", [&](std::shared_ptr<engine::Scene> scene) { loaded.push_back(scene->GetName()); }, false);
  // No frame passes between the two calls, so this one arrives while the first scene is still
  // loading. The first callback must then stay silent, which is why loaded holds one name and not
  // two.
  loader_->Show("g-other", [&](std::shared_ptr<engine::Scene> scene) { loaded.push_back(scene->GetName()); }, true);
  engine::FrameLoop::StepFrames(5);
  EXPECT_EQ(loaded, std::vector<std::string>{"Other"});
  EXPECT_EQ(LoadedScenesNamed("Arena"), 0);  // cancelled while loading: unloaded once loaded
  EXPECT_EQ(LoadedScenesNamed("Other"), 1);
  EXPECT_EQ(fade_->calls, std::vector<std::string>{"out"});  // the second asked to uncover
}

TEST_F(ScenesLoaderTest, HideWithTheCoverUnloadsOnlyOnceCovered) {
  loader_->Show("g-arena", nullptr, false);
  engine::FrameLoop::StepFrames(3);
  ASSERT_EQ(LoadedScenesNamed("Arena"), 1);
  int unloaded = 0;
  loader_->Hide("g-arena", [&] { ++unloaded; }, true);
  engine::FrameLoop::StepFrames(3);
  EXPECT_EQ(fade_->calls, std::vector<std::string>{"in"});
  EXPECT_EQ(LoadedScenesNamed("Arena"), 1) << "the unload began before the screen was covered";
  // Calling an empty std::function would throw, so the test stops here if no callback was stored.
  ASSERT_TRUE(fade_->pendingIn);
  // Running the stored callback stands for the cover being complete; only now may the unload
  // begin, and it still needs frames to finish.
  fade_->pendingIn();
  engine::FrameLoop::StepFrames(3);
  EXPECT_EQ(unloaded, 1);
  EXPECT_EQ(LoadedScenesNamed("Arena"), 0);
}

}  // namespace
}  // namespace quillmoor::flow
