// The battle background made from the colour scheme's template: its parallax manager follows the
// camera, the developer switch hides and shows it at once, and teardown removes it; a template
// without a parallax manager ends the level's creation.

#include "battle/flow/feedback/background_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/flow/feedback/feedback_components.h"
#include "battle/level/damage_announcers.h"
#include "battle/terrain/color_scheme.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::level {
namespace {

// Runs a background controller on real content with a bare camera and a colour scheme that holds
// only a template name. The controller instantiates that template under its own object, and the
// tests reach the result through the parallax manager it hands back. The developer switch and the
// template cache are static, so both are put back between tests.
class BackgroundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::RegisterRenderComponents();
    RegisterFeedbackComponents();
    // Needed for the refusal test, whose template is the damage announcers' and has to load before
    // its missing parallax manager can be noticed.
    engine::ComponentRegistry::RegisterOnce<DamageAnnouncersManager>("DamageAnnouncersManager");
    engine::ClearTemplateCache();
    camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    controller_ = engine::GameObject::Create("Background")->AddComponent<BackgroundController>();
  }
  void TearDown() override {
    // Called even when a test has already deinitialised the controller or its Initialize() threw,
    // so Deinitialize() must bear being repeated.
    controller_->Deinitialize();
    foundation::OverrideDevContentProperties::SetEnableBackground(true);
    engine::ClearTemplateCache();
    engine::SceneManager::Reset();
  }
  static terrain::ColorScheme Scheme(const std::string& background) {
    return terrain::ColorScheme::FromJson({{"backgroundTemplate", background}});
  }

  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<BackgroundController> controller_;
};

TEST_F(BackgroundControllerTest, TheSchemesBackgroundFollowsTheCameraAndTheDeveloperSwitch) {
  // The same controller serves both templates, so the second pass also proves that it can be
  // initialised again after a teardown.
  for (const char* name : {"backgrounds/Background_Meadow", "backgrounds/Background_Winter"}) {
    controller_->Initialize(camera_.get(), Scheme(name));
    ParallaxManager* parallax = controller_->CreatedBackground();
    ASSERT_NE(parallax, nullptr) << name;
    EXPECT_TRUE(parallax->IsInitialized());
    EXPECT_FALSE(parallax->layers.empty()) << name;
    // A shared pointer keeps the object readable after its destruction, for the IsDestroyed()
    // check below. The raw parallax pointer is not used after Deinitialize().
    const std::shared_ptr<engine::GameObject> background = parallax->GetGameObjectPtr();
    EXPECT_EQ(background->GetTransform().GetParent(), &controller_->GetTransform());
    EXPECT_TRUE(background->IsActiveSelf());

    foundation::OverrideDevContentProperties::SetEnableBackground(false);
    EXPECT_FALSE(background->IsActiveSelf()) << "hidden at once";
    foundation::OverrideDevContentProperties::SetEnableBackground(true);
    EXPECT_TRUE(background->IsActiveSelf());

    controller_->Deinitialize();
    EXPECT_EQ(controller_->CreatedBackground(), nullptr);
    // Destruction is deferred, so one frame has to pass before the object counts as destroyed.
    engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(background->IsDestroyed()) << "gone at the frame's end";
    foundation::OverrideDevContentProperties::SetEnableBackground(false);  // no longer heard
    foundation::OverrideDevContentProperties::SetEnableBackground(true);
  }
}

TEST_F(BackgroundControllerTest, ATemplateWithoutAParallaxManagerIsRefusedByName) {
  try {
    controller_->Initialize(camera_.get(), Scheme("level/damage_announcers"));
    ADD_FAILURE() << "expected a BackgroundException";
  } catch (const BackgroundException& error) {
    EXPECT_EQ(std::string(error.what()),
              "There is no parallax manager attached to the background template level/damage_announcers");
  }
  // Checked without stepping a frame: the refused template must leave no child behind as soon as
  // the exception arrives.
  EXPECT_EQ(controller_->GetTransform().GetChildCount(), 0);
}

}  // namespace
}  // namespace quillmoor::level
