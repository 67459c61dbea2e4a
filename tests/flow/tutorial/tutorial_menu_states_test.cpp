// The menu tutorials handed out by the main screen's own flow over the shipped storage: which
// sequence's state the flow enters, which parts each screen gets, and the whole road of the
// "post_progression" sequence on the real mode popup: wall, hand and text over its quick battle
// panel, the panel tappable above the wall, and the part recorded when it is tapped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/register_render_components.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_layout.h"
#include "flow/game_flow/menu_states.h"
#include "flow/startup/startup_components.h"
#include "flow/tutorial/tutorial_menu_states.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/common/tutorial_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "ui/common/register_common_ui.h"
#include "ui/manager/ui_manager.h"
#include "ui/popups/game_mode_selection_screen.h"
#include "ui/popups/register_popups.h"

namespace quillmoor::flow {
namespace {

// Progress store kept in memory, so that tests can prepare recorded parts and read them back. They
// compare done directly, which makes the order of its lists matter.
class MemoryPrefs final : public settings::ITutorialPrefs {
 public:
  std::map<std::string, std::vector<std::string>> done;
  bool completed = false, started = false;
  bool IsIntroduceTutorialWasCompleted() const override { return completed; }
  void SetIsIntroduceTutorialWasCompleted(bool value) override { completed = value; }
  bool IsIntroduceTutorialWasStarted() const override { return started; }
  void SetIsIntroduceTutorialWasStarted(bool value) override { started = value; }
  bool IsTutorialComplete(const std::string& sequenceId, const std::vector<std::string>& all) const override {
    // A sequence without an entry is not complete even if the given list is empty. With an entry,
    // one open id is enough to make it incomplete.
    return done.contains(sequenceId) && GetIncompleteTutorialIds(sequenceId, all).empty();
  }
  void MarkTutorialComplete(const std::string& sequenceId, const std::string& id) override {
    auto& list = done[sequenceId];
    // Marking a part twice keeps a single entry, and entries stay in the order of marking, which
    // the tests rely on when they compare lists.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  }
  std::vector<std::string> GetIncompleteTutorialIds(const std::string& sequenceId,
                                                    const std::vector<std::string>& all) const override {
    std::vector<std::string> open;
    const auto found = done.find(sequenceId);
    // The result follows the order of all, not that of completion: with b recorded out of a, b and
    // c it is a, c. The test for a missing entry comes first in the condition, because the end
    // iterator must not be dereferenced.
    for (const auto& id : all)
      if (found == done.end() || std::find(found->second.begin(), found->second.end(), id) == found->second.end())
        open.push_back(id);
    return open;
  }
  void MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& ids) override {
    // Looked up with find, since operator[] would add an empty entry for an unknown sequence, and
    // IsTutorialComplete asks whether an entry exists.
    auto found = done.find(sequenceId);
    if (found == done.end()) return;
    for (const auto& id : ids) std::erase(found->second, id);
  }
};

// Records what the flow hands to a screen. It does not clear anything by itself, so settings from
// an earlier run stay until something replaces them.
struct ScreenState final : ITutorialScreenState {
  std::shared_ptr<ITutorialSettings> settings;
  bool resetOnExit = false;
  void SetTutorialSettings(std::shared_ptr<ITutorialSettings> given) override { settings = std::move(given); }
  void SetIsNeedResetTutorialSettingsOnExit(bool value) override { resetOnExit = value; }
  std::vector<std::string> Parts() const {
    std::vector<std::string> ids;
    // Missing settings and a controller of another type both end as null here, so an empty list
    // can mean either. Tests that need the difference look at settings itself.
    auto* controller = settings ? dynamic_cast<UiTutorialController*>(settings->TutorialController().get()) : nullptr;
    if (controller)
      for (const auto& tutorial : controller->Tutorials()) ids.push_back(tutorial->PartId());
    return ids;
  }
};

using Ids = std::vector<std::string>;
using settings::GameMode;

// Connects the shipped tutorial storage to a service whose inputs the tests control: prefs_ for
// recorded progress, battles_ for the count and two flags for the reward conditions. Four
// recording screens receive the hand-outs, and RunFlow reports which states led to them.
class TutorialMenuStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    previous_root_ = engine::GetContentRoot();
    engine::SetContentRoot(QM_CONTENT_DIR);
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    service_ = std::make_shared<TutorialService>();
    UiTutorialConditions conditions;
    // The conditions read the flags when they are asked, so a test can flip one between two
    // RunFlow calls without building a new service.
    conditions.isFirstProgressionRewardReachable = [this] { return progressionReady_; };
    conditions.isFirstQuestRewardWaiting = [this] { return questRewardWaiting_; };
    prefs_->started = true;
    service_->Initialize(TutorialGameConfigs::LoadFile(),
                         std::make_shared<UiTutorialsStorage>(UiTutorialsStorage::LoadFile()), prefs_,
                         [this] { return battles_; }, conditions);
    service_->SetLocalize([](const std::string& key) { return "text of " + key; });
  }
  void TearDown() override {
    TutorialUiElementBase::UseTutorialService(nullptr);
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_root_);
  }
  Ids RunFlow() {
    // The flow is new at each call, but service and screens are the same, so progress and
    // handed-out settings carry over from the run before. With nothing to hand out, the result is
    // just the entry and final states.
    MainScreenFlow flow({&main_, &progression_, &gameMode_, &upgrade_}, service_);
    flow.Run();
    return flow.Entered();
  }
  void Complete(const std::string& sequence) { service_->UiModule()->MarkUiTutorialComplete(sequence); }

  std::filesystem::path previous_root_;
  std::shared_ptr<MemoryPrefs> prefs_ = std::make_shared<MemoryPrefs>();
  std::shared_ptr<TutorialService> service_;
  int battles_ = 2;  // after the two tutorial battles: battle number 3
  bool progressionReady_ = false;
  bool questRewardWaiting_ = false;
  ScreenState main_, progression_, gameMode_, upgrade_;
};

TEST_F(TutorialMenuStatesTest, TheMainScreenGetsTheFirstStepOfEachSequenceWhileItsLaterPartsAreOpen) {
  struct Case {
    const char* sequence;
    Ids done;
    Ids parts;
  };
  // A row gives the sequence, the parts recorded before and what the main screen should get. The
  // first three show the rule: with the first progression reward recorded the opening step is
  // still handed out, because the second is open; with both recorded the list is empty.
  const std::vector<Case> cases = {
      {"progression", {}, {"progression_open_progression_screen"}},
      {"progression", {"progression_get_first_reward_complete"}, {"progression_open_progression_screen"}},
      {"progression", {"progression_get_first_reward_complete", "progression_get_second_reward_complete"}, {}},
      {"post_progression", {}, {"post_progression_play"}},
      {"post_progression", {"post_progression_select_mode"}, {}},
      {"upgrade", {"upgrade_tank_level_up"}, {"upgrade_open"}},
      {"upgrade", {"upgrade_tank_level_up", "upgrade_weapon_insert_to_slot"}, {}},
      {"quests_completing",
       {"quest_item_complete"},
       {"quest_popup_open", "quest_popup_open_wait", "quest_item_complete", "quest_item_complete_wait", "quest_popup_close"}},
      {"quests_completing", {"quest_item_complete", "quest_item_complete_wait"}, {}},
  };
  for (const auto& c : cases) {
    // The rows share prefs_, so the progress of the previous one has to go first.
    prefs_->done.clear();
    for (const auto& id : c.done) prefs_->MarkTutorialComplete(c.sequence, id);
    // The initializer runs without MainScreenFlow, so the rows need no reward flag:
    // progressionReady_ is false here and "progression" still hands out its step.
    MainScreenStateInitializer initializer(c.sequence, main_, service_);
    initializer.Initialize();
    EXPECT_EQ(initializer.TutorialPartIds(), c.parts) << c.sequence << " with " << c.done.size() << " done";
    // main_ still holds the settings of the previous row, so a row that expects no parts also
    // proves that the old ones are gone.
    EXPECT_EQ(main_.Parts(), c.parts);
  }
}

TEST_F(TutorialMenuStatesTest, AfterTheTutorialBattlesTheFlowHandsOutPostProgressionToTheMainScreenAndTheModePopup) {
  // The battle before the sequence's first: nothing runs.
  battles_ = 1;
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "main_screen_flow_final"}));
  // Null, not an empty set of parts: without a tutorial state the main screen is not touched.
  EXPECT_EQ(main_.settings, nullptr);

  battles_ = 2;
  prefs_->MarkTutorialComplete("post_progression", "post_progression_play");  // left midway before
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "post_progression_tutorial_state", "main_screen_flow_final"}));
  EXPECT_EQ(main_.Parts(), Ids{"post_progression_play"});
  EXPECT_EQ(gameMode_.Parts(), Ids{"post_progression_select_mode"});
  // The two screens that got parts are told to drop them on exit; upgrade_ got none and keeps its
  // default.
  EXPECT_TRUE(main_.resetOnExit);
  EXPECT_TRUE(gameMode_.resetOnExit);
  EXPECT_FALSE(upgrade_.resetOnExit);
  // The handed-out parts play again from the start.
  EXPECT_TRUE(prefs_->done["post_progression"].empty());
  // The popup's contract answers through the same controller.
  auto* forUi = dynamic_cast<ui::ITutorialSettings*>(gameMode_.settings.get());
  ASSERT_NE(forUi, nullptr);
  // Both sides are converted to the same interface before they are compared, because pointers to
  // different bases of one object can differ in address.
  EXPECT_EQ(forUi->UiTutorialController().get(),
            dynamic_cast<ui::IUiTutorialController*>(gameMode_.settings->TutorialController().get()));
}

TEST_F(TutorialMenuStatesTest, EachSequenceWaitsForTheOneBeforeItAndForItsOwnCondition) {
  Complete("post_progression");
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "main_screen_flow_final"}));  // no medals for a reward yet
  // Nothing but the flag changes between the two runs, so the condition alone was holding the
  // sequence back.
  progressionReady_ = true;
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "progression_tutorial_state", "main_screen_flow_final"}));
  EXPECT_EQ(main_.Parts(), Ids{"progression_open_progression_screen"});
  EXPECT_EQ(progression_.Parts(),
            (Ids{"progression_get_second_reward_complete", "progression_get_first_reward_start",
                 "progression_get_first_reward_complete", "progression_close_progression_screen"}));
  EXPECT_FALSE(progression_.resetOnExit);  // the progression screens keep theirs

  // Upgrade with the promotion done and the weapon still to insert: the main screen opens the upgrade
  // screen, which gets the five weapon parts; those six play again, the promotion stays done.
  Complete("progression");
  battles_ = 3;
  prefs_->MarkTutorialComplete("upgrade", "upgrade_tank_level_up");
  // upgrade_close is recorded although the weapon is not inserted yet. It belongs to the parts
  // handed out below, so its record is cleared again, while upgrade_tank_level_up is not handed
  // out and keeps its own.
  prefs_->MarkTutorialComplete("upgrade", "upgrade_close");
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "tank_upgrading_tutorial_state", "main_screen_flow_final"}));
  EXPECT_EQ(main_.Parts(), Ids{"upgrade_open"});
  EXPECT_EQ(upgrade_.Parts(), (Ids{"upgrade_equipment_tab_open", "upgrade_weapon_select", "upgrade_weapon_equip",
                                   "upgrade_weapon_insert_to_slot", "upgrade_close"}));
  EXPECT_EQ(prefs_->done["upgrade"], Ids{"upgrade_tank_level_up"});

  // The quests one waits for its battle, a waiting reward and a complete upgrade sequence: while
  // upgrade is open, a waiting reward does not bring it after the upgrade state.
  battles_ = 4;
  questRewardWaiting_ = true;
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "tank_upgrading_tutorial_state", "main_screen_flow_final"}));
  EXPECT_EQ(main_.Parts(), Ids{"upgrade_open"});
  Complete("upgrade");
  questRewardWaiting_ = false;
  // With upgrade complete and the battle count unchanged, the missing reward is what keeps the
  // quests sequence from running; the next run, with the flag set, enters it.
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "main_screen_flow_final"}));
  questRewardWaiting_ = true;
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "quests_completing_tutorial_state", "main_screen_flow_final"}));
  EXPECT_EQ(main_.Parts().size(), 5u);
  EXPECT_EQ(main_.Parts().front(), "quest_popup_open");

  // Completed: no state at all, and the settings the screens hold stay.
  const auto held = main_.settings;
  prefs_->completed = true;
  EXPECT_EQ(RunFlow(), (Ids{"main_screen_flow_entry", "main_screen_flow_final"}));
  // Equal pointers: the screen still holds the very object from the run before.
  EXPECT_EQ(main_.settings, held);
}

// The main screen state runs its flow at each entry; its play button reports the part's trigger
// before it opens the mode popup, and its settings go when it is left.
TEST_F(TutorialMenuStatesTest, TheMainScreenStateHandsOutAtEntryAndItsPlayButtonEndsItsPart) {
  foundation::FlowSequencer sequencer("Game Flow");
  auto main = sequencer.CreateState<MainScreenState>("main_screen");
  auto gameMode = sequencer.CreateState<GameModeScreenState>("game_mode");
  // Service, screen states and transition are all set before Run, because entering the main state
  // already runs the tutorial flow. The mode screen is a real state here; progression_ and
  // upgrade_ remain recorders.
  main->SetTutorialService(service_);
  main->SetTutorialScreenStates(&progression_, gameMode.get(), &upgrade_);
  main->GoesTo(gameMode, "to_game_mode_select");
  int opened = 0;
  // The transition leaves the main state, and leaving it drops the settings. If the trigger came
  // after this callback, the controller that records the part would no longer be held by the
  // state.
  main->OnGameModeClicked = [&] {
    ++opened;
    sequencer.ExecuteTransition("to_game_mode_select");
  };
  sequencer.SetEntryState(main);
  sequencer.Run();
  EXPECT_EQ(main->LastScreenFlow(),
            (Ids{"main_screen_flow_entry", "post_progression_tutorial_state", "main_screen_flow_final"}));
  EXPECT_FALSE(main->TutorialController()->NoTutorialsLeft());
  ASSERT_NE(gameMode->GetTutorialSettings(), nullptr);
  EXPECT_TRUE(gameMode->IsNeedResetTutorialSettingsOnExit());

  main->PressPlay();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(prefs_->done["post_progression"], Ids{"post_progression_play"});
  EXPECT_EQ(main->GetTutorialSettings(), nullptr) << "kept after leaving";
}

// The shipped mode popup with the "post_progression" part handed out by the flow.
template <class TInterface>
class ModeService : public TInterface {
 public:
  // Fixed answers for the calls that the mode interfaces share: available, with no battles needed
  // to unlock. As a template, one set of overrides serves four interfaces.
  bool HasWind() override { return false; }
  int UnlockBattlesCount() const override { return 0; }
  bool IsAvailable() const override { return true; }
};
// Adds the stage calls; the stage stays at 1 because IncrementStage does nothing.
class CommonService final : public ModeService<ICommonModeService> {
 public:
  int CurrentStageIndex() const override { return 1; }
  void IncrementStage() override {}
};
class CampaignService final : public ModeService<ICampaignModeService> {};

// Puts the shipped mode popup on top of the base fixture, using the settings that the flow gave to
// gameMode_. A test calls ShowPopupAfterPlay before CommonPanel, since object_ and popup_ are null
// until then.
class ModePopupTutorialTest : public TutorialMenuStatesTest {
 protected:
  void SetUp() override {
    // The base comes first: it sets the content root that the layout is loaded from and creates
    // service_, which is used further down.
    TutorialMenuStatesTest::SetUp();
    engine::ClearUiLayoutCache();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimatorComponents();
    ui::RegisterUiManagerComponents();
    ui::RegisterCommonUiComponents();
    ui::RegisterPopupComponents();
    RegisterStartupComponents();
    // This hands out a pointer to a member of the fixture, so TearDown has to clear it before
    // store_ is gone.
    framework::CustomPlayerPrefs::SetStore(&store_);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    service_->SetHighlightTemplates("tutorial/lock_wall", "tutorial/tutorial_hand", "tutorial/tutorial_text");
    TutorialUiElementBase::UseTutorialService(service_);
  }
  void TearDown() override {
    // popup_ is null when a test was skipped or failed before showing it. Otherwise it is hidden
    // and deinitialized while the service is still connected; the base TearDown, called last,
    // disconnects it.
    if (popup_) {
      popup_->Hide({}, {});
      popup_->Deinitialize();
    }
    popup_.reset();
    object_.reset();
    framework::CustomPlayerPrefs::SetStore(nullptr);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    TutorialMenuStatesTest::TearDown();
  }
  // The flow's hand-out, the main screen's play button pressed, then the popup shown.
  void ShowPopupAfterPlay() {
    // Index 1 exists even when nothing is handed out, as the flow then has its final state there.
    // A missing tutorial therefore shows up as a failed comparison and not as a read past the end.
    ASSERT_EQ(RunFlow()[1], "post_progression_tutorial_state");
    auto mainController = main_.settings->TutorialController();
    // Plays the main screen's half of the sequence: after OnShow the trigger completes
    // post_progression_play, its one part, and leaves the popup's part as the next one open.
    mainController->OnShow();
    mainController->ReportTrigger("main_screen_play_button");
    ASSERT_TRUE(mainController->NoTutorialsLeft());
    auto settings = std::make_shared<ui::GameModeSelectionScreenSettings>();
    settings->CommonModeService = std::make_shared<CommonService>();
    settings->CompetitionModeService = std::make_shared<ModeService<ICompetitionModeService>>();
    settings->VersusFriendModeService = std::make_shared<ModeService<IVersusFriendModeService>>();
    settings->CampaignModeService = std::make_shared<CampaignService>();
    settings->BattleStatisticPrefs = statistics_;
    settings->OnGameModeClicked = [this](GameMode mode) { picked_.push_back(mode); };
    // gameMode_ holds the settings through the flow's interface. The cast finds the popup's
    // interface on the same object and shares its ownership.
    settings->TutorialSettings = std::dynamic_pointer_cast<ui::ITutorialSettings>(gameMode_.settings);
    // object_ owns the instance and popup_ is the screen component on it. The settings go in
    // through Initialize before Show.
    object_ = engine::Instantiate(*engine::LoadUiLayout("game_mode_selection_popup"));
    popup_ = object_->GetComponent<ui::GameModeSelectionScreen>();
    popup_->Initialize("Game_Mode_Selection_Popup", settings);
    popup_->Show({}, {});
    engine::FrameLoop::StepFrames(2);
  }
  engine::GameObject* CommonPanel() const {
    auto* panel = object_->GetTransform().Find("Panel/CommonModePanel");
    return panel ? &panel->GetGameObject() : nullptr;
  }

  engine::PreferencesStore store_;
  std::shared_ptr<settings::BattleStatisticPrefs> statistics_ = std::make_shared<settings::BattleStatisticPrefs>();
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<ui::GameModeSelectionScreen> popup_;
  std::vector<GameMode> picked_;
};

TEST_F(ModePopupTutorialTest, TheQuickBattlePanelRisesAboveTheWallWithTheHandAndIsTappedThrough) {
  // This size puts the centre at (540, 960), from which the tap positions are counted: (305, 1190)
  // for the quick battle panel and (775, 1190) for the competition one.
  engine::Input::SetScreenSize(1080, 1920);
  ShowPopupAfterPlay();
  auto* panel = CommonPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(service_->IsUiElementRegistered("mode_screen_select_play_mode"));
  auto canvas = panel->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr) << "the panel got no canvas of its own";
  // Sorting of its own is what lifts the panel out of the popup's order and over the wall.
  EXPECT_TRUE(canvas->GetOverrideSorting());
  EXPECT_EQ(canvas->GetSortingOrder(), 402);
  ASSERT_NE(service_->LockWall(), nullptr);
  EXPECT_TRUE(service_->LockWall()->GetGameObject().IsActiveInHierarchy());
  ASSERT_NE(service_->Hand(), nullptr);
  EXPECT_EQ(service_->Hand()->PlayingAnimation(), "tap");
  ASSERT_NE(service_->Hand()->Graphic(), nullptr);
  // The hand's own record and track 0 of its skeleton are checked apart, as the name could be set
  // without the animation playing.
  EXPECT_EQ(service_->Hand()->Graphic()->GetSkeleton()->GetCurrent(0)->GetAnimationName(), "tap");
  ASSERT_NE(service_->Text(), nullptr);
  EXPECT_TRUE(service_->Text()->GetGameObject().IsActiveInHierarchy());

  // Over the wall a tap elsewhere reaches nothing; on the raised panel it picks the mode.
  const engine::Vector2 competition{540 + 235, 960 + 230};
  // Touch and release come in separate frames, so that the event system sees a press and then a
  // release. The blocked tap has to come first: once the part is done, the wall is hidden.
  engine::Input::InjectTouchBegan(1, competition);
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectTouchEnded(1);
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(picked_.empty()) << "a panel under the wall took the tap";
  const engine::Vector2 common{540 - 235, 960 + 230};
  engine::Input::InjectTouchBegan(1, common);
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectTouchEnded(1);
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(picked_, std::vector<GameMode>{GameMode::Common});
  // One tap both picks the mode and records the part, and as the other part was recorded at the
  // play button, the sequence is complete.
  EXPECT_EQ(prefs_->done["post_progression"], (Ids{"post_progression_play", "post_progression_select_mode"}));
  EXPECT_TRUE(service_->UiModule()->IsUiTutorialComplete("post_progression"));
  EXPECT_FALSE(service_->LockWall()->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(service_->IsUiElementRegistered("mode_screen_select_play_mode"));
  // The canvas was added for the step, so it has to go with it; otherwise the panel would keep its
  // raised order.
  EXPECT_EQ(panel->GetComponent<engine::Canvas>(), nullptr) << "the run-time canvas stayed";
}

// What the player sees (needs OpenGL: the CTest entry "ModePopupHandPixelTest.UnderXvfb" runs it
// under a virtual X server): the quick battle panel bright above the darkened popup, the hand's
// skeleton pointing at it and the hint above the panels.
TEST_F(ModePopupTutorialTest, ModePopupHandPixelTest) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  // Without a context the test is skipped before the popup is built, and TearDown then finds
  // popup_ null.
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  auto cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  // Where nothing covers it, this colour comes out near (128, 179, 230). It would fail both the
  // panel check, which wants red above 190, and the wall check, which wants the brightest channel
  // below 120.
  camera->SetBackgroundColor({0.5f, 0.7f, 0.9f, 1.0f});
  ShowPopupAfterPlay();
  engine::FrameLoop::StepFrames(20);  // the tap pressed down

  constexpr int kWidth = 270, kHeight = 480;  // a quarter of the popup's 1080 × 1920
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  // Saved before the pixel checks, so the picture is there when one of them fails.
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "mode_popup_tutorial_hand.png");
  // The quick battle panel (canvas (305, 1190), 440 wide) keeps its orange above the wall.
  const auto panel = image->GetPixel(40, 190);
  // A pixel is a quarter of a canvas unit, with y counted from the top: pixel (40, 190) is canvas
  // (160, 1160), as (480 - 190) * 4 = 1160. The panel spans x from 85 to 525, so this is in its
  // left part.
  EXPECT_GT(panel.r, 190) << "the quick battle panel is not above the wall";
  EXPECT_GT(panel.g, 110);
  // The competition panel beside it lies under the wall.
  const auto walled = image->GetPixel(160, 190);
  // Pixel (160, 190) is canvas (640, 1160). Testing the largest channel means that red, green and
  // blue must all be dark.
  EXPECT_LT(std::max({walled.r, walled.g, walled.b}), 120) << "the wall does not darken the popup";
  // The hand's fist below and right of the fingertip (canvas (375, 1150) + 1.4 × (16, -110)).
  int skin = 0;
  // The fist is at canvas (375 + 22.4, 1150 - 154) = (397.4, 996), about pixel (99, 231), which
  // lies inside this window of 30 × 30.
  for (int y = 205; y < 235; ++y)
    for (int x = 85; x < 115; ++x) {
      const auto pixel = image->GetPixel(x, y);
      if (pixel.r > 220 && pixel.g > 180 && pixel.g < 230 && pixel.b > 140 && pixel.b < 200) ++skin;
    }
  // More than 60 of the 900 pixels must match the skin range, so a few stray ones do not pass for
  // a hand.
  EXPECT_GT(skin, 60) << "no hand pointing at the panel";
  // The hint box above the panels (canvas (540, 1610)), left of its words.
  const auto hint = image->GetPixel(70, 77);
  EXPECT_GT(hint.r, 220) << "no hint text above the panels";
  EXPECT_GT(hint.b, 180);
  // Cached textures are released while the OpenGL context they were made in still exists, so this
  // comes before context.reset().
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::flow
