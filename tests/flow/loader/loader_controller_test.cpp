// The loader animations shown in turn: one at a time, the saved index rising by one at each show and
// carried into the next run; loaders off show nothing and never call back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/preferences_store.h"
#include "engine/tween/tween.h"
#include "flow/loader/loader_controller.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/common/common_prefs.h"
#include "ui/animations/graphics_fade_controller.h"

namespace quillmoor::flow {
namespace {

namespace fs = std::filesystem;

class LoaderControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    // Named after the process: the two tests run side by side under CTest.
    dir_ = fs::temp_directory_path() / ("qm_loader_controller_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    framework::CustomPlayerPrefs::SetStore(nullptr);
    engine::SceneManager::Reset();
    fs::remove_all(dir_);
  }
  // One run: the saved state opened, a controller with two loaders, `shows` shows; the active loader
  // after each.
  std::vector<int> Run(int shows) {
    engine::PreferencesStore store;
    EXPECT_TRUE(store.Open(dir_));
    framework::CustomPlayerPrefs::SetStore(&store);
    auto root = engine::GameObject::Create("LoaderRoot")->AddComponent<ui::GraphicsFadeController>();
    std::vector<std::shared_ptr<engine::GameObject>> loaders = {engine::GameObject::Create("Loader1"),
                                                                engine::GameObject::Create("Loader2")};
    auto controller = engine::GameObject::Create("Loader")->AddComponent<LoaderController>();
    controller->Setup(root, loaders, foundation::TweenSettings(0, 0.2f, engine::Ease::Linear),
                      foundation::TweenSettings(0, 0.2f, engine::Ease::Linear));
    controller->SetCommonPrefs(std::make_shared<settings::CommonPrefs>(nullptr));
    controller->Initialize();
    std::vector<int> shown;
    for (int i = 0; i < shows; ++i) {
      int called = 0;
      controller->Show(LoaderSettings::Active(), false, [&] { ++called; });
      for (int f = 0; f < 20; ++f) engine::FrameLoop::Step(1.0 / 60);
      EXPECT_EQ(called, 1);
      EXPECT_FLOAT_EQ(root->GetAlpha(), 1.0f);
      int active = 0;
      for (int l = 0; l < 2; ++l)
        if (loaders[l]->IsActiveSelf()) active = active == 0 ? l + 1 : -1;
      shown.push_back(active);
      controller->Hide(true);
      EXPECT_FALSE(root->GetGameObject().IsActiveSelf());
    }
    EXPECT_TRUE(store.Save());
    framework::CustomPlayerPrefs::SetStore(nullptr);
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    return shown;
  }
  fs::path dir_;
};

TEST_F(LoaderControllerTest, TwoLoadersShowInTurnAcrossRuns) {
  EXPECT_EQ(Run(3), (std::vector<int>{1, 2, 1}));
  // The next run goes on where the saved index stands (3).
  EXPECT_EQ(Run(2), (std::vector<int>{2, 1}));
}

TEST_F(LoaderControllerTest, LoadersOffShowNothingAndNeverCallBack) {
  auto root = engine::GameObject::Create("LoaderRoot")->AddComponent<ui::GraphicsFadeController>();
  auto controller = engine::GameObject::Create("Loader")->AddComponent<LoaderController>();
  controller->Setup(root, {engine::GameObject::Create("Loader1")}, {}, {});
  controller->Initialize();
  int called = 0;
  controller->Show(LoaderSettings::Default(), true, [&] { ++called; });
  engine::FrameLoop::StepFrames(10);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(root->GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace quillmoor::flow
