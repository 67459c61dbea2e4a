// The shipped "Game_Mode_Selection_Popup": locks and unlock counts, the campaign's progress and
// limit, what a tap reports and in which order, and the back key around a pending tutorial.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/register_render_components.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_layout.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "ui/common/register_common_ui.h"
#include "ui/manager/ui_manager.h"
#include "ui/popups/game_mode_selection_screen.h"
#include "ui/popups/register_popups.h"

namespace quillmoor::ui {
namespace {

// Drives the popup built from its shipped layout against small service doubles, so each test
// controls exactly what the popup reads. The fixture gathers those doubles, one shared battle
// count and the callbacks into a single settings object. A test adjusts the doubles first and then
// calls ShowPopup, which instantiates, initializes and shows the popup. The callbacks and the
// recording tutorial append to the same log, so comparing that one vector checks both what was
// reported and in which order.
template <class TInterface>
class ModeService : public TInterface {
 public:
  // At 0 a mode is open before any battle, since 0 >= 0; a test raises it to lock the mode.
  int unlock = 0;
  bool HasWind() override { return false; }
  int UnlockBattlesCount() const override { return unlock; }
  // As the shipped services answer: the saved completed battles against the unlock count.
  bool IsAvailable() const override { return completed != nullptr && completed->CompletedBattlesCount() >= unlock; }
  // Not owned: the fixture's statistics must outlive the service's use of it. While it is null the
  // mode counts as locked, whatever the unlock count.
  const settings::IBattleStatisticPrefs* completed = nullptr;
};
class CommonService final : public ModeService<flow::ICommonModeService> {
 public:
  int CurrentStageIndex() const override { return 1; }
  void IncrementStage() override {}
};
class CampaignService final : public ModeService<flow::ICampaignModeService> {
 public:
  // Nothing clamps current to max, so a test can express a finished campaign as 31 against 30.
  int current = 1, max = 30;
  int CurrentStageIndex() const override { return current; }
  int MaxStageIndex() const override { return max; }
};

// Keeps shows and triggers in the shared log, where their order against the popup's own reports
// matters, and part ids in a separate list.
class RecordingTutorial final : public IUiTutorialController {
 public:
  bool NoTutorialsLeft() const override { return !pending; }
  void Trigger(const std::string& alias) override { log->push_back("trigger " + alias); }
  void OnShow() override { log->push_back("tutorial shown"); }
  void SetInstantiateSettings(const std::string& partId, TutorialInstantiateSettings settings) override {
    parts.push_back(partId);
    // Overwritten on each call, so it tells only whether the latest settings carried a transform.
    placedOnCommonPanel = settings.Transform != nullptr;
  }
  bool pending = false;
  bool placedOnCommonPanel = false;
  std::vector<std::string> parts;
  // Borrowed, and dereferenced without a check by Trigger and OnShow, so it must be set before the
  // popup is shown; SetUp does that.
  std::vector<std::string>* log = nullptr;
};
class TutorialSettings final : public ITutorialSettings {
 public:
  // Hands out the same controller every time, so a test reading the field sees what the popup
  // recorded.
  std::shared_ptr<IUiTutorialController> UiTutorialController() const override { return controller; }
  std::shared_ptr<RecordingTutorial> controller = std::make_shared<RecordingTutorial>();
};

class GameModePopupTest : public ::testing::Test {
 protected:
  // Content root and component registrations must be in place before ShowPopup loads and
  // instantiates the layout. Clearing the layout cache keeps a layout loaded by an earlier test
  // from being reused.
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
    // This static setter receives the address of a fixture member, which is why TearDown puts null
    // back before that member is destroyed.
    framework::CustomPlayerPrefs::SetStore(&store_);
    // All four modes read the same statistics object, so one CompleteBattles call moves every lock
    // together.
    common_->completed = competition_->completed = versus_->completed = campaign_->completed = statistics_.get();
    settings_->CommonModeService = common_;
    settings_->CompetitionModeService = competition_;
    settings_->VersusFriendModeService = versus_;
    settings_->CampaignModeService = campaign_;
    settings_->BattleStatisticPrefs = statistics_;
    settings_->OnGameModeClicked = [this](GameMode mode) { log_.push_back("picked " + engine::EnumToString(mode)); };
    settings_->OnCloseButtonClicked = [this] { log_.push_back("close"); };
    // The tutorial is wired to the log but not placed in settings_; a test that wants it assigns
    // TutorialSettings itself.
    tutorial_->controller->log = &log_;
  }
  // popup_ is still null when a test skips before showing anything. Otherwise only the latest
  // popup is closed here, so a test that shows twice must close the first one itself.
  void TearDown() override {
    if (popup_) {
      popup_->Hide({}, {});
      popup_->Deinitialize();
    }
    popup_.reset();
    object_.reset();
    framework::CustomPlayerPrefs::SetStore(nullptr);
    engine::SceneManager::Reset();
  }
  // Adds to the battles already recorded; the unlock expectations rely on each pass raising the
  // completed count by exactly one.
  void CompleteBattles(int count) {
    for (int i = 0; i < count; ++i)
      statistics_->IncrementBattleStatistics("bruno", settings::LevelResultType::Success, settings::LevelType::Common);
  }
  // Replaces object_ and popup_, which keep the popup alive; the returned reference owns nothing.
  // Hide and deinitialize an earlier popup before calling this again. Every showing uses the same
  // settings_, so changes made to the doubles in between reach the next one.
  GameModeSelectionScreen& ShowPopup() {
    auto original = engine::LoadUiLayout("game_mode_selection_popup");
    object_ = engine::Instantiate(*original);
    popup_ = object_->GetComponent<GameModeSelectionScreen>();
    popup_->Initialize("Game_Mode_Selection_Popup", settings_);
    popup_->Show({}, {});
    return *popup_;
  }
  // Looks at the object's own flag, not its parents'. Null counts as inactive, so only an
  // expectation of true also proves that the object exists.
  static bool Active(engine::GameObject* object) { return object != nullptr && object->IsActiveSelf(); }
  // Reads the finished string from the text component on the same object, with the number already
  // filled in; without such a component it is empty.
  static std::string Text(FormattedTextField* field) {
    auto text = field->GetComponent<engine::Text>();
    return text ? text->GetText() : std::string();
  }

  engine::PreferencesStore store_;
  std::shared_ptr<settings::BattleStatisticPrefs> statistics_ = std::make_shared<settings::BattleStatisticPrefs>();
  std::shared_ptr<CommonService> common_ = std::make_shared<CommonService>();
  std::shared_ptr<ModeService<flow::ICompetitionModeService>> competition_ =
      std::make_shared<ModeService<flow::ICompetitionModeService>>();
  std::shared_ptr<ModeService<flow::IVersusFriendModeService>> versus_ =
      std::make_shared<ModeService<flow::IVersusFriendModeService>>();
  std::shared_ptr<CampaignService> campaign_ = std::make_shared<CampaignService>();
  std::shared_ptr<GameModeSelectionScreenSettings> settings_ = std::make_shared<GameModeSelectionScreenSettings>();
  std::shared_ptr<TutorialSettings> tutorial_ = std::make_shared<TutorialSettings>();
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<GameModeSelectionScreen> popup_;
  std::vector<std::string> log_;
};

// With 3 battles completed, an unlock count of 3 is met, 4 leaves 4 - 3 = 1 to go and 6 leaves 3.
TEST_F(GameModePopupTest, EqualCountsUnlockOneFewerShowsOneAndALockedPanelIgnoresTaps) {
  common_->unlock = 3;
  competition_->unlock = 4;
  versus_->unlock = 6;
  campaign_->unlock = 3;
  CompleteBattles(3);
  auto& popup = ShowPopup();
  ASSERT_EQ(popup.ModePanels().size(), 4u);
  auto* common = popup.Panel(GameMode::Common);
  auto* competition = popup.Panel(GameMode::Competition);
  EXPECT_FALSE(Active(common->LockPanel()));
  EXPECT_FALSE(Active(common->LockIcon()));
  EXPECT_FALSE(common->UnlockText()->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(Active(competition->LockPanel()));
  EXPECT_TRUE(Active(competition->LockIcon()));
  EXPECT_EQ(Text(competition->UnlockText()), "1 more battles");
  EXPECT_EQ(Text(popup.Panel(GameMode::VersusFriend)->UnlockText()), "3 more battles");
  // The locked panel is tapped first, while the log is still empty, so any report could only have
  // come from it.
  competition->GetButton()->Click();
  EXPECT_TRUE(log_.empty());
  common->GetButton()->Click();
  EXPECT_EQ(log_, std::vector<std::string>{"picked Common"});
}

TEST_F(GameModePopupTest, TheCampaignShowsItsStagesAndWhenAllAreDoneItsLimitPanelYetStillReportsCampaign) {
  campaign_->current = 3;
  auto& popup = ShowPopup();
  auto* campaign = dynamic_cast<LimitedModePanel*>(popup.Panel(GameMode::Campaign));
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(campaign->ProgressLabel()->GetGameObject().IsActiveSelf());
  EXPECT_EQ(Text(campaign->ProgressLabel()), "Stage 3 of 30");
  EXPECT_FALSE(Active(campaign->LimitedPanel()));
  // Ends the first showing by hand, because the next ShowPopup drops the fixture's hold on this
  // popup.
  popup.Hide({}, {});
  popup.Deinitialize();

  // One past the maximum of 30, so no stage is left to play.
  campaign_->current = 31;
  auto& finished = ShowPopup();
  // The panel must be looked up again, since the earlier pointer belongs to the first popup.
  campaign = dynamic_cast<LimitedModePanel*>(finished.Panel(GameMode::Campaign));
  EXPECT_TRUE(campaign->IsLimitReached());
  EXPECT_TRUE(Active(campaign->LimitedPanel()));
  EXPECT_FALSE(campaign->ProgressLabel()->GetGameObject().IsActiveSelf());
  // Reaching the limit is not a lock: the unlock count is still 0, so the tap goes through.
  campaign->GetButton()->Click();
  EXPECT_EQ(log_, std::vector<std::string>{"picked Campaign"});
}

TEST_F(GameModePopupTest, APickReportsTheTutorialTriggerFirstAndTheModeSecond) {
  settings_->TutorialSettings = tutorial_;
  auto& popup = ShowPopup();
  EXPECT_EQ(tutorial_->controller->parts, std::vector<std::string>{"post_progression_select_mode"});
  EXPECT_TRUE(tutorial_->controller->placedOnCommonPanel);
  EXPECT_EQ(log_, std::vector<std::string>{"tutorial shown"});
  popup.Panel(GameMode::Common)->GetButton()->Click();
  EXPECT_EQ(log_, (std::vector<std::string>{"tutorial shown", "trigger mode_screen_select_play_mode", "picked Common"}));
}

TEST_F(GameModePopupTest, TheBackKeyWaitsForAPendingTutorialAndClosesOncePerShowing) {
  settings_->TutorialSettings = tutorial_;
  tutorial_->controller->pending = true;
  auto& popup = ShowPopup();
  // Drops the "tutorial shown" entry written while showing, so the checks below see only key
  // presses and clicks.
  log_.clear();
  // The ignored press must not use up the showing's single close, which the click below still
  // gets.
  popup.PressBack();
  EXPECT_TRUE(log_.empty());
  // The close button is the tutorial's to allow; the back key does not count on its own.
  popup.GetCloseButton()->Click();
  EXPECT_EQ(log_, std::vector<std::string>{"close"});
  popup.Hide({}, {});
  popup.Deinitialize();

  tutorial_->controller->pending = false;
  auto& again = ShowPopup();
  log_.clear();
  // Two presses in one showing yield one report; the close in the previous showing does not count
  // against this one.
  again.PressBack();
  again.PressBack();
  EXPECT_EQ(log_, std::vector<std::string>{"close"});
}

// No tutorial writes to the log here, so it needs no clearing before the comparison.
TEST_F(GameModePopupTest, WithoutTutorialSettingsNothingIsPendingAndTheBackKeyCloses) {
  auto& popup = ShowPopup();
  popup.PressBack();
  EXPECT_EQ(log_, std::vector<std::string>{"close"});
}

// The popup as the player sees it (needs OpenGL: the CTest entry "GameModePopupPixelTest.UnderXvfb"
// runs it under a virtual X server): the unlocked quick battle bright orange, the locked
// competition under its dark lock panel, the battle dimmed behind the popup.
TEST_F(GameModePopupTest, GameModePopupPixelTest) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  auto camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  // Nearly white, about 230 of 255 per channel, so a dark reading beside the panels must come from
  // the popup's shade.
  camera->SetBackgroundColor({0.9f, 0.9f, 0.9f, 1.0f});
  // No battle is completed, so 0 >= 5 fails and competition alone is locked.
  competition_->unlock = 5;
  ShowPopup();
  engine::FrameLoop::StepFrames(2);
  constexpr int kWidth = 270, kHeight = 480;
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  // Saved before the colour checks, so a failing one still leaves a picture to look at.
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "game_mode_popup.png");
  // Panel centres: (±235, 230) from the screen's centre in 1080×1920, a quarter of that here.
  const auto common = image->GetPixel(30, 195);
  // The bounds describe a range of orange, strong red, medium green and little blue, rather than
  // one exact colour.
  EXPECT_GT(common.r, 180) << "the quick battle panel is not shown unlocked";
  EXPECT_GT(common.g, 100);
  EXPECT_LT(common.b, 90);
  // The panel's centre is at x = 135 + 235 / 4, about 194; x = 240 samples it some 46 pixels
  // further out, mirroring x = 30 on the other side.
  const auto competition = image->GetPixel(240, 195);
  EXPECT_LT(competition.r, 90) << "the competition panel is not under its lock";
  EXPECT_LT(competition.g, 90);
  // Close to the picture's left edge, well outside both sampled panels.
  const auto behind = image->GetPixel(4, 470);
  EXPECT_LT(behind.r, 120) << "the battle behind the popup is not dimmed";
}

}  // namespace
}  // namespace quillmoor::ui
