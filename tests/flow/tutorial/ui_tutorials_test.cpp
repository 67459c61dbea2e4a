// The menu tutorials' controllers over the shipped tutorial storage.

#include "flow/tutorial/ui_tutorials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/scene_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/tutorial/tutorial_modules.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "settings/saved/common/tutorial_prefs.h"

namespace quillmoor::flow {
namespace {

class MemoryPrefs final : public settings::ITutorialPrefs {
 public:
  // Completed part ids by sequence, in the order they were marked, which some checks compare.
  std::map<std::string, std::vector<std::string>> done;
  bool completed = false, started = false;
  bool IsIntroduceTutorialWasCompleted() const override { return completed; }
  void SetIsIntroduceTutorialWasCompleted(bool value) override { completed = value; }
  bool IsIntroduceTutorialWasStarted() const override { return started; }
  void SetIsIntroduceTutorialWasStarted(bool value) override { started = value; }
  // Defined through the open list, so the two answers cannot disagree. An empty `all` counts as
  // complete, even for a sequence with no entry.
  bool IsTutorialComplete(const std::string& sequenceId, const std::vector<std::string>& all) const override {
    return GetIncompleteTutorialIds(sequenceId, all).empty();
  }
  void MarkTutorialComplete(const std::string& sequenceId, const std::string& id) override {
    auto& list = done[sequenceId];
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  }
  // A sequence with no entry has all its parts open. The order is that of `all`.
  std::vector<std::string> GetIncompleteTutorialIds(const std::string& sequenceId,
                                                    const std::vector<std::string>& all) const override {
    std::vector<std::string> open;
    const auto found = done.find(sequenceId);
    for (const auto& id : all)
      if (found == done.end() || std::find(found->second.begin(), found->second.end(), id) == found->second.end())
        open.push_back(id);
    return open;
  }
  // An unknown sequence may gain an empty entry here, which reads the same as having none.
  void MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& ids) override {
    for (const auto& id : ids) std::erase(done[sequenceId], id);
  }
};

// Stands in for a screen and keeps the last settings an initializer handed over, so a test can
// reach the controller inside them.
struct ScreenState final : ITutorialScreenState {
  std::shared_ptr<ITutorialSettings> settings;
  void SetTutorialSettings(std::shared_ptr<ITutorialSettings> given) override { settings = std::move(given); }
  void SetIsNeedResetTutorialSettingsOnExit(bool) override {}
};

class UiTutorialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    previous_root_ = engine::GetContentRoot();
    engine::SetContentRoot(QM_CONTENT_DIR);
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    service_ = std::make_shared<TutorialService>();
    // The battle count is fixed at 0: these tests drive controllers and initializers directly, not
    // the opening rules. The storage is the shipped one, so the part ids and aliases below must
    // exist in it.
    service_->Initialize(TutorialGameConfigs::LoadFile(), std::make_shared<UiTutorialsStorage>(UiTutorialsStorage::LoadFile()),
                         prefs_, [] { return 0; });
    // The event log is shared by the process; without the clear, the counts would include events
    // of earlier tests.
    LocalEventLog::Clear();
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_root_);
  }
  // Initialize works out the parts again from the current prefs on each call, so one initializer
  // can be asked repeatedly as parts are completed.
  std::vector<std::string> PartsOf(BaseTutorialStateInitializer& initializer) {
    initializer.Initialize();
    return initializer.TutorialPartIds();
  }
  // Builds the controller without showing it; a test calls OnShow itself to make the first part
  // active.
  std::shared_ptr<UiTutorialController> Controller(const std::string& sequence, const std::vector<std::string>& parts) {
    return std::make_shared<UiTutorialController>(sequence, parts, service_);
  }
  int Count(const std::string& event) const {
    const auto& sent = LocalEventLog::SentEvents();
    return static_cast<int>(std::count(sent.begin(), sent.end(), event));
  }

  std::filesystem::path previous_root_;
  std::shared_ptr<MemoryPrefs> prefs_ = std::make_shared<MemoryPrefs>();
  std::shared_ptr<TutorialService> service_;
  ScreenState state_;
};

TEST_F(UiTutorialsTest, TheUpgradeScreenGetsThePartsOfWhatIsStillOpenInOrder) {
  UpgradeStateInitializer upgrade(state_, service_);
  // Nothing is saved yet, so the full list for this screen comes back. "upgrade_open" is not in
  // it: that part belongs to the button on the main screen.
  EXPECT_EQ(PartsOf(upgrade), (std::vector<std::string>{"upgrade_tank_level_up", "upgrade_equipment_tab_open",
                                                         "upgrade_weapon_select", "upgrade_weapon_equip",
                                                         "upgrade_weapon_insert_to_slot", "upgrade_close"}));
  ASSERT_NE(state_.settings, nullptr);
  EXPECT_FALSE(state_.settings->TutorialController()->NoTutorialsLeft());

  prefs_->MarkTutorialComplete("upgrade", "upgrade_tank_level_up");
  EXPECT_EQ(PartsOf(upgrade), (std::vector<std::string>{"upgrade_equipment_tab_open", "upgrade_weapon_select",
                                                         "upgrade_weapon_equip", "upgrade_weapon_insert_to_slot",
                                                         "upgrade_close"}));
  // The weapon step is closed by its insert part alone: select, equip and close were never marked,
  // yet they disappear as well and the list is empty.
  prefs_->MarkTutorialComplete("upgrade", "upgrade_weapon_insert_to_slot");
  EXPECT_TRUE(PartsOf(upgrade).empty());
  // Each Initialize hands over new settings, so this controller is the one built from the empty
  // list.
  EXPECT_TRUE(state_.settings->TutorialController()->NoTutorialsLeft());

  // The progression screen with only the second reward open: that part and the close.
  ProgressionScreenStateInitializer progression(state_, service_);
  prefs_->MarkTutorialComplete("progression", "progression_get_first_reward_complete");
  EXPECT_EQ(PartsOf(progression),
            (std::vector<std::string>{"progression_get_second_reward_complete", "progression_close_progression_screen"}));
  GameModeScreenStateInitializer mode(state_, service_);
  EXPECT_EQ(PartsOf(mode), (std::vector<std::string>{"post_progression_select_mode"}));
}

TEST_F(UiTutorialsTest, AnotherAliasSendsItsEventWithoutAdvancingAndTheLastPartEndsTheController) {
  auto controller = Controller("upgrade", {"upgrade_open", "upgrade_tank_level_up"});
  controller->OnShow();
  EXPECT_EQ(controller->ActiveIndex(), 0);
  // The alias belongs to another part than the active one. Its event is sent, but the index stays
  // at 0 and nothing is saved.
  controller->ReportTrigger("upgrade_screen_equip_tab_button");
  EXPECT_EQ(controller->ActiveIndex(), 0);
  EXPECT_EQ(Count("tutor_equip_window"), 1);
  EXPECT_TRUE(prefs_->done["upgrade"].empty());

  // The alias of the active part does three things at once: it sends the event, saves the part and
  // moves on to the next.
  controller->ReportTrigger("main_screen_upgrade_button");
  EXPECT_EQ(controller->ActiveIndex(), 1);
  EXPECT_EQ(Count("tutor_upgrade_window"), 1);
  EXPECT_EQ(prefs_->done["upgrade"], (std::vector<std::string>{"upgrade_open"}));
  EXPECT_FALSE(controller->NoTutorialsLeft());

  controller->ReportTrigger("upgrade_screen_tank_level_up_button");
  EXPECT_TRUE(controller->NoTutorialsLeft());
  EXPECT_EQ(prefs_->done["upgrade"], (std::vector<std::string>{"upgrade_open", "upgrade_tank_level_up"}));
  // Nothing left: reports do nothing, not even their events.
  controller->ReportTrigger("main_screen_upgrade_button");
  EXPECT_EQ(Count("tutor_upgrade_window"), 1);

  // A wait part ends on ReportWaitOver; the settings button's hide records the active part.
  auto quests = Controller("quests_completing", {"quest_popup_open", "quest_popup_open_wait", "quest_popup_close"});
  quests->OnShow();
  quests->ReportTrigger("main_screen_quests_button");
  quests->ReportWaitOver();
  EXPECT_EQ(quests->ActiveIndex(), 2);
  // Hiding saves the active part as complete without moving on, so the index stays at 2.
  quests->HideActiveTutorial();
  EXPECT_EQ(quests->ActiveIndex(), 2);
  EXPECT_EQ(prefs_->done["quests_completing"].back(), "quest_popup_close");
  // Showing the screen again starts at its first part.
  quests->OnShow();
  EXPECT_EQ(quests->ActiveIndex(), 0);
}

TEST_F(UiTutorialsTest, ScreensWithoutATutorialAndWrongPartsAreHandled) {
  // Null settings give a controller that does nothing, so a screen can call it without asking
  // whether it has a tutorial.
  auto empty = UiTutorialControllerInitializer::Initialize(nullptr);
  ASSERT_NE(dynamic_cast<EmptyUiController*>(empty.get()), nullptr);
  EXPECT_TRUE(empty->NoTutorialsLeft());
  // This alias has an event in the upgrade sequence, so the count of 0 below shows that the empty
  // controller sends none.
  empty->ReportTrigger("main_screen_upgrade_button");
  empty->OnShow();
  EXPECT_EQ(Count("tutor_upgrade_window"), 0);
  auto given = Controller("upgrade", {"upgrade_open"});
  // With settings the result is the very controller inside them, not a copy.
  EXPECT_EQ(UiTutorialControllerInitializer::Initialize(std::make_shared<TutorialSettings>(given, service_)), given);
  EXPECT_TRUE(Controller("upgrade", {})->NoTutorialsLeft());

  try {
    // Part ids are looked up in the storage when the controller is built, so a misspelt id fails
    // here and not when the part is shown.
    Controller("upgrade", {"no_such_part"});
    FAIL() << "no error";
  } catch (const UiTutorialException& error) {
    EXPECT_STREQ(error.what(), "Couldn't find part with id no_such_part");
  }
  try {
    // This part is in the controller but cannot create an object, and that is an error.
    given->SetInstantiateSettings("upgrade_open", std::make_shared<TutorialInstantiateSettings>());
    FAIL() << "no error";
  } catch (const UiTutorialException& error) {
    EXPECT_STREQ(error.what(), "Selected tutorial is not IInstantiatableTutorial");
  }
  // A part that is not in the controller at all is passed over quietly; the call stands outside a
  // try, so a throw would fail the test.
  given->SetInstantiateSettings("not_in_this_controller", std::make_shared<TutorialInstantiateSettings>());
}

TEST_F(UiTutorialsTest, AnInstantiatingPartOwnsItsObjectFromShowToHidden) {
  auto controller = Controller("upgrade", {"upgrade_weapon_select", "upgrade_weapon_equip"});
  auto parent = engine::GameObject::Create("Cell");
  auto templ = engine::GameObject::Create("Tutorial Template");
  auto settings = std::make_shared<TutorialInstantiateSettings>();
  settings->tutorialTemplate = templ;
  settings->transform = &parent->GetTransform();
  // Handed over before OnShow, because the first part creates its object as soon as it is shown.
  controller->SetInstantiateSettings("upgrade_weapon_select", settings);
  auto* first = dynamic_cast<InstantiatingUiTutorial*>(controller->Tutorials()[0].get());
  ASSERT_NE(first, nullptr);
  controller->OnShow();
  ASSERT_NE(first->TutorialInstance(), nullptr);
  EXPECT_EQ(first->TutorialInstance()->GetTransform().GetParent(), &parent->GetTransform());
  // Kept aside because the part drops its own reference when it is hidden, and the object's end
  // still has to be checked.
  auto instance = first->TutorialInstance();
  controller->ReportTrigger("upgrade_screen_weapon_cell_button");
  EXPECT_EQ(first->TutorialInstance(), nullptr);
  // The part forgets the object at once, but the object is gone only after the next frame.
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(instance));
  // The next part was handed nothing: it is shown without an object of its own.
  EXPECT_EQ(controller->ActiveIndex(), 1);
}

}  // namespace
}  // namespace quillmoor::flow
