/*
 * Checks the loader view end to end on the shipped layout: progress values go in, and bar width,
 * alphas, scale, log text and hide callbacks are read back. MakeView builds the view with chosen
 * fade times and stores its object in root, which Child and Alpha read, so it has to run before
 * them. Time moves only when a test steps frames, so a check placed before any step sees what the
 * call itself did. The later tests build their own objects and leave root empty.
 */
#include "flow/loader/loader_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "flow/loader/rotator.h"
#include "flow/startup/loader_screen_manager.h"
#include "support/log_capture.h"

namespace quillmoor::flow {
namespace {

class LoaderScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    // The content root and the component registrations must be in place before a test loads a
    // layout, because layouts name their components by type string.
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    engine::RegisterUiComponents();
    LoaderScreenManager::Register();
    RegisterLoaderComponents();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }
  // Each step is a sixtieth of a second, so 30 frames make half a second.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }

  // The shipped layout with its fade times replaced.
  std::shared_ptr<LoaderScreen> MakeView(float fadeIn, float fadeOut, bool destroyOnHide = false) {
    // The fade times are set by editing the serialized JSON and building a new object from it, so
    // the view gets them as it would from a layout file.
    auto original = engine::LoadTemplateFile(engine::ResolveContentFile("ui", "loader_screen"));
    auto view = original->GetComponent<LoaderScreen>();
    nlohmann::json json = engine::SerializeObject(*original);
    for (auto& component : json["components"])
      if (component["type"] == "LoaderScreen") {
        component["fields"]["fadeInDuration"] = fadeIn;
        component["fields"]["fadeOutDuration"] = fadeOut;
        component["fields"]["destroyOnHide"] = destroyOnHide;
      }
    auto edited = engine::DeserializeObject(json, "loader test");
    root = engine::Instantiate(*edited);
    return root->GetComponent<LoaderScreen>();
  }
  // The path must exist under root, since the result of Find is dereferenced directly.
  engine::GameObject& Child(const char* path) const { return root->GetTransform().Find(path)->GetGameObject(); }
  float Alpha(const char* path) const { return Child(path).GetComponent<engine::Graphic>()->GetColor().a; }

  // Shared ownership keeps the object readable after its destruction, so a test can still ask
  // IsDestroyed.
  std::shared_ptr<engine::GameObject> root;
};

TEST_F(LoaderScreenTest, ProgressIsClampedAndLoggedAsGiven) {
  auto view = MakeView(0, 0);
  auto fill = Child("ProgressBar/Fill").GetComponent<engine::RectTransform>();
  testing::LogCapture log;
  const struct {
    float value;
    float shown;
  } cases[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  // For 1.7 the value is held at 1 and the fill is 800 wide; for 0.25 it is 200. NaN fails every
  // ordered comparison, so a plain min/max clamp may let it through; here it must read as 0.
  for (const auto& c : cases) {
    view->SetProgressValue(c.value);
    EXPECT_FLOAT_EQ(view->ProgressValue(), c.shown) << c.value;
    EXPECT_FLOAT_EQ(fill->GetSize().x, c.shown * 800.0f) << c.value;  // the bar is 800 wide
  }
  EXPECT_TRUE(log.Contains("<b>Loading progress 0.25</b>"));
  // The log keeps the raw 1.7 although the view shows 1.
  EXPECT_TRUE(log.Contains("<b>Loading progress 1.7</b>"));
}

TEST_F(LoaderScreenTest, ShowFadesTheSplashInAndGrowsIt) {
  auto view = MakeView(0.2f, 0);
  view->Show();
  EXPECT_FLOAT_EQ(Alpha("Splash"), 0.0f);
  EXPECT_FLOAT_EQ(Alpha("Background"), 1.0f);
  // Half a second is well past the 0.2 second fade.
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha("Splash"), 1.0f);
  const float scale = Child("Splash").GetTransform().GetLocalScale().x;
  EXPECT_GT(scale, 1.0f);
  EXPECT_LT(scale, 1.5f);
}

TEST_F(LoaderScreenTest, ZeroFadeOutHidesWithinTheCall) {
  auto view = MakeView(0, 0);
  view->Show();
  int hidden = 0;
  // Added before Hide, because with a zero fade the callback fires inside that call.
  view->OnLoaderHide().Add([&] { ++hidden; });
  view->Hide();
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(Child("Background").IsActiveSelf());
  EXPECT_FALSE(Child("ProgressBar").IsActiveSelf());
  // A second Hide on a hidden view must not call back again, so the count stays 1.
  view->Hide();
  EXPECT_EQ(hidden, 1);
}

TEST_F(LoaderScreenTest, FadeOutEndsInHideAndOptionallyDestroysTheView) {
  auto view = MakeView(0.5f, 0.2f, true);
  view->Show();
  // Five frames are about 0.08 of the 0.5 second fade-in, so Hide arrives while the splash is
  // still fading in.
  Frames(5);
  int hidden = 0;
  view->OnLoaderHide().Add([&] { ++hidden; });
  view->Hide();
  EXPECT_EQ(hidden, 0);
  // Three frames are 0.05 of the 0.2 second fade-out: partly faded, with the label matching the
  // background.
  Frames(3);
  const float fading = Alpha("Background");
  EXPECT_LT(fading, 1.0f);
  EXPECT_FLOAT_EQ(Alpha("Label"), fading);
  Frames(20);
  EXPECT_EQ(hidden, 1);
  // The destruction is checked one frame after the hide callback has been seen.
  Frames(1);
  EXPECT_TRUE(root->IsDestroyed());
}

TEST_F(LoaderScreenTest, TheEntryLoaderFindsTheLayoutsView) {
  auto layout =
      engine::DeserializeObject({{"name", "Loader"},
                                 {"components",
                                  {{{"type", "LoaderScreenLayout"}, {"fields", {{"layout", "loader_screen"}}}},
                                   {{"type", "LoaderScreenManager"}}}}},
                                "entry loader");
  auto instance = engine::Instantiate(*layout);
  auto manager = instance->GetComponent<LoaderScreenManager>();
  auto view = instance->GetComponentInChildren<LoaderScreen>(true);
  ASSERT_NE(view, nullptr);
  manager->StartLoad();
  EXPECT_FLOAT_EQ(view->ProgressValue(), manager->Progress());
  EXPECT_GT(view->ProgressValue(), 0.0f);
  bool hidden = false;
  manager->OnHidden.Add([&](LoaderScreenManager&) { hidden = true; });
  manager->Hide();
  // The shipped fade times apply here, so the hide has to finish within 40 frames, about 0.67
  // seconds.
  Frames(40);
  EXPECT_TRUE(hidden);
}

TEST_F(LoaderScreenTest, MissingLayoutLeavesNoViewAndStartUpGoesOn) {
  testing::LogCapture log;
  // The layout name points outside the layout folder; instantiating must still return an object,
  // with no view and a log entry.
  auto layout = engine::DeserializeObject(
      {{"name", "Loader"}, {"components", {{{"type", "LoaderScreenLayout"}, {"fields", {{"layout", "../secrets"}}}}}}},
      "bad loader");
  auto instance = engine::Instantiate(*layout);
  EXPECT_EQ(instance->GetComponentInChildren<LoaderScreen>(true), nullptr);
  EXPECT_TRUE(log.Contains("LoaderScreenLayout"));
}

TEST_F(LoaderScreenTest, RotatorTurnsByItsZSpeed) {
  auto spinner = engine::GameObject::Create("Spinner");
  spinner->AddComponent<Rotator>()->SetSpeed({0, 0, 90});
  Frames(60);
  // Sixty frames at 90 degrees a second give 90 degrees; the tolerance of 1.5 is one frame's turn.
  EXPECT_NEAR(spinner->GetTransform().GetLocalRotation(), 90.0f, 1.5f);
}

}  // namespace
}  // namespace quillmoor::flow
