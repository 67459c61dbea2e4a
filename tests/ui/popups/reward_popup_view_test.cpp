// The shipped reward popup templates: each shows its title and one line per entry (the rank where
// there is one), and its close button or the back key asks to close once per showing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/frame_loop.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "ui/common/register_common_ui.h"
#include "ui/manager/ui_manager.h"
#include "ui/popups/register_popups.h"
#include "ui/popups/reward_popups.h"

namespace quillmoor::ui {
namespace {

class RewardPopupViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearUiLayoutCache();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimatorComponents();
    RegisterUiManagerComponents();
    RegisterCommonUiComponents();
    RegisterPopupComponents();
  }
  void TearDown() override {
    objects_.clear();
    engine::SceneManager::Reset();
  }
  RewardPopup& Show(const std::string& layout, const std::shared_ptr<RewardPopupViewSettings>& settings) {
    auto original = engine::LoadUiLayout(layout);
    objects_.push_back(engine::Instantiate(*original));
    auto popup = objects_.back()->GetComponent<RewardPopup>();
    EXPECT_NE(popup, nullptr) << layout;
    popup->Initialize(layout, settings);
    popup->Show({}, {});
    // The show animation runs over a few frames before the buttons listen.
    engine::FrameLoop::StepFrames(30);
    return *popup;
  }
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
};

TEST_F(RewardPopupViewTest, EachTemplateShowsItsLinesAndClosesOncePerShowing) {
  for (const std::string layout : {"multiple_reward_popup", "chest_open_popup", "reward_popup"}) {
    SCOPED_TRACE(layout);
    int closes = 0;
    auto settings = std::make_shared<RewardPopupViewSettings>();
    settings->Title = "Battle rewards";
    settings->Lines = {"Medals +12", "Coins +100"};
    settings->OnCloseRequested = [&] { ++closes; };
    if (layout == "reward_popup") settings->Rank = 7;
    auto& popup = Show(layout, settings);
    EXPECT_EQ(popup.TitleText(), "Battle rewards");
    EXPECT_EQ(popup.LinesText(), "Medals +12\nCoins +100");
    EXPECT_EQ(popup.RankText(), layout == "reward_popup" ? "7" : "");
    ASSERT_NE(popup.GetCloseButton(), nullptr);
    popup.GetCloseButton()->Click();
    popup.GetCloseButton()->Click();
    popup.HandleHardwareBackButtonClicked();
    EXPECT_EQ(closes, 1);
    // A new showing may close again, by the close button this time.
    popup.Hide({}, {});
    engine::FrameLoop::StepFrames(30);
    popup.Initialize(layout, settings);
    popup.Show({}, {});
    engine::FrameLoop::StepFrames(30);
    popup.GetCloseButton()->Click();
    EXPECT_EQ(closes, 2);
    popup.Hide({}, {});
    engine::FrameLoop::StepFrames(30);
  }
}

}  // namespace
}  // namespace quillmoor::ui
