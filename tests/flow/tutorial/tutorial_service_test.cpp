// The introduction tutorial's service: the battle-count thresholds of its two modules, the menu
// tutorials' opening rules and saved completion, the element registry by alias and the highlight
// (wall under the element, the element raised above it, the hand's mirrored scale).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "flow/startup/startup_components.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/effects/color_changer.h"
#include "settings/saved/common/tutorial_prefs.h"
#include "support/fake_progression_service.h"
#include "support/log_capture.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::flow {
namespace {

// The saved tutorial state in memory, with the saved state's rules.
class MemoryTutorialPrefs final : public settings::ITutorialPrefs {
 public:
  // The fields are public so a test can seed a saved state before a module is built, or read what
  // the module wrote.
  bool completed = false;
  bool started = false;
  // Sequence id to the ids of its completed parts, in the order they were marked. A missing key
  // and an empty list are different states here: the lookups below take a shortcut for the missing
  // key.
  std::map<std::string, std::vector<std::string>> parts;

  bool IsIntroduceTutorialWasCompleted() const override { return completed; }
  void SetIsIntroduceTutorialWasCompleted(bool value) override { completed = value; }
  bool IsIntroduceTutorialWasStarted() const override { return started; }
  void SetIsIntroduceTutorialWasStarted(bool value) override { started = value; }
  // A sequence without an entry is incomplete even when `all` is empty. With an entry, each id of
  // `all` must be in the saved list; saved ids that are not in `all` are ignored.
  bool IsTutorialComplete(const std::string& sequenceId, const std::vector<std::string>& all) const override {
    auto found = parts.find(sequenceId);
    if (found == parts.end()) return false;
    return std::all_of(all.begin(), all.end(), [&](const std::string& id) {
      return std::find(found->second.begin(), found->second.end(), id) != found->second.end();
    });
  }
  // Marking a part twice leaves one entry, so the saved list can be compared exactly. The first
  // mark also creates the sequence's entry, which ends the missing-key shortcut for it.
  void MarkTutorialComplete(const std::string& sequenceId, const std::string& tutorialId) override {
    auto& list = parts[sequenceId];
    if (std::find(list.begin(), list.end(), tutorialId) == list.end()) list.push_back(tutorialId);
  }
  // The result keeps the order of `all`, not the order in which parts were saved, so open parts
  // come back in configuration order.
  std::vector<std::string> GetIncompleteTutorialIds(const std::string& sequenceId,
                                                    const std::vector<std::string>& all) const override {
    auto found = parts.find(sequenceId);
    if (found == parts.end()) return all;
    std::vector<std::string> open;
    for (const auto& id : all)
      if (std::find(found->second.begin(), found->second.end(), id) == found->second.end()) open.push_back(id);
    return open;
  }
  // An unknown sequence is left without an entry. For a known one the entry stays even when its
  // last id is erased, and the open list is then built by the filter rather than the shortcut.
  void MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& ids) override {
    auto found = parts.find(sequenceId);
    if (found == parts.end()) return;
    for (const auto& id : ids) std::erase(found->second, id);
  }
};

// The expected rows of the battle tests depend on these numbers. There are battle configs for
// indexes 0 and 1 but none for 2, which the null config check relies on.
TutorialGameConfigs Thresholds() {
  // The shipped values, in table order.
  return TutorialGameConfigs::FromJson(
      nlohmann::json::parse(R"({"tutorialGamesCount": 2, "gamesCountWithoutResult": 2, "gamesCountWithoutRewards": 1,
                                "continuousGamesCount": 2, "unskippableGamesCount": 1,
                                "configs": [{"battleIndex": 0, "parts": [{"stateId": "aim", "shouldShow": true}]},
                                            {"battleIndex": 1, "boxWeaponId": "nuke"}]})"),
      "test");
}

// `upgradeKind` is pasted between two raw literals without escaping, so it has to be text that can
// stand inside a JSON string. Passing another kind than the default builds the storage for the
// wrong-kind case. The order of the sequences matters too: "post_progression" waits for the
// "progression" listed before it.
std::shared_ptr<UiTutorialsStorage> Storage(const std::string& upgradeKind = "upgrade_weapon") {
  return std::make_shared<UiTutorialsStorage>(UiTutorialsStorage::FromJson(
      nlohmann::json::parse(R"({"sequences": [
        {"sequenceId": "progression", "isEnabledAfterBattle": 3, "importantPartIds": ["p_first", "p_second"]},
        {"sequenceId": "post_progression", "isEnabledAfterBattle": 0, "importantPartIds": ["pp"]},
        {"sequenceId": "upgrade", "kind": ")" + upgradeKind + R"(", "tankId": "tank_bruno",
         "importantPartIds": ["upgrade_tank_level_up"]}]})"),
      "test"));
}

// gtest names are written with a leading `::` because inside `quillmoor` a plain `testing` finds
// `quillmoor::testing`, the namespace of the log capture and the fakes.
class TutorialServiceTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so the prefs and counters start fresh. The
  // scene, the content root, the emulator flag and the element hook are shared by the process and
  // have to be set here.
  void SetUp() override {
    engine::SceneManager::Reset();
    // Read before the root is replaced, since TearDown puts this value back.
    previous_root_ = engine::GetContentRoot();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterStartupComponents();
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    service_ = std::make_shared<TutorialService>();
    // The service keeps the callback, not a number, so a test changes `battles_` and the next
    // question sees it without a new Initialize. Of the three readiness callbacks the first gates
    // "progression"; "post_progression" opens with a null one, so null sets no condition.
    service_->Initialize(Thresholds(), Storage(), prefs_, [this] { return battles_; },
                         {[this] { return progressionReady_; }, nullptr, nullptr});
    service_->SetHighlightTemplates("tutorial/lock_wall", "tutorial/tutorial_hand", "tutorial/tutorial_text");
    // Elements are not handed a service: they find it through this static hook. It must therefore
    // be set before a test creates its first element.
    TutorialUiElementBase::UseTutorialService(service_);
  }
  // The hook and the emulator flag outlive the fixture object, so both are put back here, whatever
  // the test did with them. The hook is cleared before the scene reset destroys the remaining
  // elements.
  void TearDown() override {
    TutorialUiElementBase::UseTutorialService(nullptr);
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_root_);
  }
  // A button with its own canvas, raised through a lockable element, under a screen canvas.
  std::shared_ptr<SimpleTutorialUiElement> Button(const std::string& alias, engine::GameObject* parent = nullptr) {
    auto object = engine::GameObject::Create(alias);
    object->AddComponent<engine::RectTransform>();
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    auto canvas = object->AddComponent<engine::Canvas>();
    auto lockable = object->AddComponent<TutorialLockableElementWithAutoCanvas>();
    auto element = std::make_shared<SimpleTutorialUiElement>();
    element->Setup(alias, object);
    element->SetLockableElement(lockable);
    // Attached last, when the alias and the lockable element are already set, because an element
    // registers itself with the service under its alias.
    object->AttachComponent(element);
    return element;
  }
  // The service returns the module by its interface, while the tests ask questions of the concrete
  // class. The cast is unchecked and holds as long as the service builds an
  // IntroduceGameTutorialModule.
  const IntroduceGameTutorialModule& Game() const {
    return static_cast<const IntroduceGameTutorialModule&>(service_->IntroduceGameTutorialModule());
  }

  std::filesystem::path previous_root_;
  // Battles already counted, so the battle about to be played has the number `battles_ + 1`: a
  // value of 2 means battle number 3.
  int battles_ = 0;
  // Answer of the readiness callback for "progression" alone; the other sequences do not look at
  // it.
  bool progressionReady_ = true;
  std::shared_ptr<MemoryTutorialPrefs> prefs_ = std::make_shared<MemoryTutorialPrefs>();
  std::shared_ptr<TutorialService> service_;
};

TEST_F(TutorialServiceTest, TheBattleAnswersFollowTheCountedBattles) {
  struct Row {
    int battles;
    bool skipStart, skipResult, applyRewards, countLosses, tutorialLevel;
  };
  // The rows sit on both sides of each change. With 0 battles rewards are withheld (0 < 1) and the
  // result screen is skipped (0 < 2); with 1 rewards are applied but the skip remains; with 2 the
  // skip ends as well. The row with 7 shows that nothing changes again later.
  const Row rows[] = {{0, true, true, false, false, true}, {1, true, true, true, true, true},
                      {2, false, false, true, true, false}, {7, false, false, true, true, false}};
  for (const auto& row : rows) {
    battles_ = row.battles;
    // The battle count is streamed into each check, because a failure inside the loop would
    // otherwise not say which row it came from.
    EXPECT_EQ(Game().ShouldSkipStartScreen(), row.skipStart) << row.battles;
    EXPECT_EQ(Game().ShouldSkipResultScreen(), row.skipResult) << row.battles;
    EXPECT_EQ(Game().ShouldApplyRewards(), row.applyRewards) << row.battles;
    EXPECT_EQ(Game().ShouldIncrementBattleStatisticsOnFailOrExit(), row.countLosses) << row.battles;
    EXPECT_EQ(service_->UiModule()->ShouldLoadTutorialLevel(), row.tutorialLevel) << row.battles;
  }
}

TEST_F(TutorialServiceTest, UnderTheEmulatorNothingIsSkippedAndNoRewardIsApplied) {
  foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = true;
  // 0 and 1 lie below the skip threshold and 5 above it. At 1 and 5 rewards would normally be
  // applied, so the false there comes from the emulator flag and not from the count.
  for (int battles : {0, 1, 5}) {
    battles_ = battles;
    EXPECT_FALSE(Game().ShouldSkipStartScreen());
    EXPECT_FALSE(Game().ShouldSkipResultScreen());
    EXPECT_FALSE(Game().ShouldApplyRewards());
    EXPECT_FALSE(service_->UiModule()->ShouldLoadTutorialLevel());
    // Losses still count by the battles alone.
    EXPECT_EQ(Game().ShouldIncrementBattleStatisticsOnFailOrExit(), battles >= 1);
  }
}

TEST_F(TutorialServiceTest, AMenuTutorialOpensAtItsBattleNumberAfterTheOneBeforeIt) {
  auto& ui = *service_->UiModule();
  battles_ = 1;  // battle number 2
  // "progression" has isEnabledAfterBattle 3, and the number compared is that of the coming
  // battle: 1 + 1 = 2 is too early, 2 + 1 = 3 is enough.
  EXPECT_FALSE(ui.ShouldShowUiTutorial("progression"));
  battles_ = 2;  // battle number 3
  EXPECT_TRUE(ui.ShouldShowUiTutorial("progression"));
  // The readiness callback can hold the sequence back even when the battle number is reached. It
  // stays false for the rest of the test.
  progressionReady_ = false;
  EXPECT_FALSE(ui.ShouldShowUiTutorial("progression"));
  // The second sequence waits for the first, whatever the battle number.
  battles_ = 50;
  // Its own threshold is 0, so the unfinished "progression" is what keeps it closed.
  EXPECT_FALSE(ui.ShouldShowUiTutorial("post_progression"));
  // Without a part id the whole sequence is marked, that is both of its important parts.
  ui.MarkUiTutorialComplete("progression");
  EXPECT_TRUE(ui.IsUiTutorialComplete("progression"));
  EXPECT_TRUE(ui.ShouldShowUiTutorial("post_progression"));
  // Two conditions close it by now: it is complete, and `progressionReady_` is still false.
  EXPECT_FALSE(ui.ShouldShowUiTutorial("progression"));
}

TEST_F(TutorialServiceTest, CompletionIsSavedPartByPartAndEndsEveryTutorial) {
  auto& ui = *service_->UiModule();
  // No saved list: every important part is open, in configuration order.
  EXPECT_EQ(ui.GetIncompleteUiTutorialIds("progression"), (std::vector<std::string>{"p_first", "p_second"}));
  // The second part is marked first on purpose: parts may be completed out of order, and the first
  // one stays open.
  ui.MarkUiTutorialComplete("progression", "p_second");
  EXPECT_EQ(ui.GetIncompleteUiTutorialIds("progression"), std::vector<std::string>{"p_first"});
  ui.MarkUiTutorialsIncomplete("progression", {"p_second"});
  // The saved list exists but is empty again, and that has to read the same as no saved list: both
  // parts are open.
  EXPECT_EQ(ui.GetIncompleteUiTutorialIds("progression").size(), 2u);
  // Completing the last open sequence also sets the saved overall flag; nothing in the test sets
  // it directly.
  for (const char* id : {"progression", "post_progression", "upgrade"}) ui.MarkUiTutorialComplete(id);
  EXPECT_TRUE(ui.IsTutorialCompleteFully());
  EXPECT_TRUE(prefs_->completed);
  battles_ = 2;
  EXPECT_FALSE(ui.ShouldShowUiTutorial("post_progression"));
  // The answer joins the saved flag with the battle count. With the flag set, 2 battles give true
  // and 1 gives false, so a saved completion does not count while the tutorial battles are still
  // running.
  EXPECT_TRUE(ui.IsIntroduceTutorialWasCompleted());
  battles_ = 1;  // still in the tutorial battles
  EXPECT_FALSE(ui.IsIntroduceTutorialWasCompleted());
}

TEST_F(TutorialServiceTest, TheStartCheckRunsOnceAndCompletesAPlayerPastTheProgressionTutorials) {
  // A separate store is needed because `prefs_` has already been through Initialize in SetUp, and
  // the start check runs once per saved state.
  auto prefs = std::make_shared<MemoryTutorialPrefs>();
  prefs->parts = {{"progression", {"p_first", "p_second"}}, {"post_progression", {"pp"}}};
  // The check runs in the constructor and needs no battle counter, hence the null. It sets
  // `completed` although "upgrade" has no saved parts: the two progression sequences are enough.
  IntroduceUiTutorialModule first(Thresholds(), Storage(), prefs, nullptr);
  EXPECT_TRUE(prefs->started);
  EXPECT_TRUE(prefs->completed);
  // Cleared by hand so a second run of the check would show. `started` is already true, so the
  // second module skips the check and the flag stays false.
  prefs->completed = false;
  IntroduceUiTutorialModule second(Thresholds(), Storage(), prefs, nullptr);
  EXPECT_FALSE(prefs->completed);
}

TEST_F(TutorialServiceTest, UnknownSequencesAndAnUpgradeOfTheWrongKindAreReported) {
  try {
    // An unknown id is an error and not a plain false. The whole message is compared, so a change
    // of its wording has to be made here too.
    service_->UiModule()->ShouldShowUiTutorial("nope");
    FAIL() << "no error";
  } catch (const UiTutorialException& error) {
    EXPECT_STREQ(error.what(), "Sequence id nope is not present in ui tutorials storage");
  }
  // Opened before the module is built, so the message is caught whether the constructor or the
  // later question logs it.
  testing::LogCapture log;
  // A wrong kind does not throw: the module is still built, logs the mismatch and refuses to start
  // the upgrade sequence.
  IntroduceUiTutorialModule wrong(Thresholds(), Storage("basic"), std::make_shared<MemoryTutorialPrefs>(), nullptr);
  EXPECT_FALSE(wrong.CanStartUpgradeSequence());
  EXPECT_TRUE(log.Contains("is not an upgrade_weapon sequence"));
}

TEST_F(TutorialServiceTest, TheBattleConfigIsTheOneOfTheCountedBattles) {
  battles_ = 1;
  // The lookup uses the count as the battleIndex: 1 finds the second config. ASSERT stops the test
  // here on null, since the next line dereferences the result.
  ASSERT_NE(service_->GetTutorialGameConfig(), nullptr);
  EXPECT_EQ(service_->GetTutorialGameConfig()->BoxWeaponId, "nuke");
  battles_ = 2;
  // No config has index 2. That is a normal answer, reported as null without an error.
  EXPECT_EQ(service_->GetTutorialGameConfig(), nullptr);
}

TEST_F(TutorialServiceTest, ResettingTheBattleRewardsRunsTheSetActionElseResetsTheMedalProgression) {
  int actions = 0;
  service_->SetResetBattleRewardsAction([&] { ++actions; });
  service_->ResetBattleRewards();
  EXPECT_EQ(actions, 1);
  // Null removes the action, and the service goes back to its default way, resetting through the
  // progression service.
  service_->SetResetBattleRewardsAction(nullptr);
  {
    // The braces end the capture before a service is supplied. With neither an action nor a
    // progression service the call logs and returns.
    quillmoor::testing::LogCapture log;
    service_->ResetBattleRewards();
    EXPECT_TRUE(log.Contains("no progression service to reset the battle's medals in"));
  }
  // Overrides the one service needed here. The fake is a public member, so the number of resets
  // can be read after the container has been replaced.
  class WithProgression final : public foundation::CachedServicesContainer {
   public:
    std::shared_ptr<meta::IProgressionService> ProgressionService() override { return progression; }
    std::shared_ptr<quillmoor::testing::FakeProgressionService> progression =
        std::make_shared<quillmoor::testing::FakeProgressionService>();
  };
  auto services = std::make_shared<WithProgression>();
  foundation::CachedServices::OverrideServicesContainer(services);
  service_->ResetBattleRewards();
  // The container is shared by the process, so a plain one is put in as soon as the call is made.
  // `services` keeps the fake alive for the checks that follow.
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  EXPECT_EQ(services->progression->resets, 1);
  // Still 1: neither of the calls after the action was removed ran it.
  EXPECT_EQ(actions, 1);
}

TEST_F(TutorialServiceTest, ALaterRegistrationReplacesTheEarlierAndEitherUnregisters) {
  EXPECT_FALSE(service_->IsUiElementRegistered("FireButton"));
  std::vector<std::string> events;
  // Subscribed before the first button exists, because registration happens while the button is
  // being built and its event would be missed.
  service_->GetTutorialGameEvents().OnUiElementRegistered.Subscribe(
      [&](const std::string& alias, TutorialUiElementBase&) { events.push_back("+" + alias); });
  service_->GetTutorialGameEvents().OnUiElementUnregistered.Subscribe(
      [&](const std::string& alias, TutorialUiElementBase&) { events.push_back("-" + alias); });
  auto first = Button("FireButton");
  auto second = Button("FireButton");
  // Both buttons share the alias, and the call reaches the one registered last; the first stays
  // visible.
  service_->HideUiElement("FireButton");
  EXPECT_FALSE(second->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(first->GetGameObject().IsActiveSelf());
  // Unregistering goes by alias and not by object: destroying the replaced first button also
  // removes the entry that pointed to the second, which is still alive.
  engine::DestroyImmediate(first->GetGameObject());
  EXPECT_FALSE(service_->IsUiElementRegistered("FireButton"));
  // The replacement itself raises no "-" event, so there are two registrations and a single
  // removal.
  EXPECT_EQ(events, (std::vector<std::string>{"+FireButton", "+FireButton", "-FireButton"}));
  try {
    service_->ShowUiElement("FireButton");
    FAIL() << "no error";
  } catch (const TutorialServiceException& error) {
    EXPECT_STREQ(error.what(), "Tutorial ui element was not registered by alias FireButton");
  }
}

TEST_F(TutorialServiceTest, ALockedHighlightPutsTheWallUnderTheRaisedElementAndTheHandBeside) {
  auto screen = engine::GameObject::Create("Screen");
  screen->AddComponent<engine::RectTransform>();
  screen->AddComponent<engine::Canvas>();
  auto element = Button("main_screen_play_button", screen.get());
  UiTutorialPartConfig part;
  part.UiElementAlias = "main_screen_play_button";
  part.ShouldLock = true;
  part.Hand.HandAnimation = "tap";
  part.Hand.Scale = {1.2f, 1.0f};
  part.Hand.IsFlippedHorizontally = true;
  part.Text.LocalizationKey = "tutorial_play";
  service_->HighlightUiElement(part);

  // The pointers to the wall and the hand are kept past the reset below, which hides these objects
  // instead of destroying them.
  auto* wall = service_->LockWall();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->GetGameObject().IsActiveSelf());
  // The wall sorts at 400 and the element at 402, so the element is drawn over the wall.
  EXPECT_EQ(wall->GetCanvas()->GetSortingOrder(), 400);
  // The wall hangs under the screen and covers it as a whole, while the hand is a child of the
  // element and moves with it.
  EXPECT_EQ(wall->GetTransform().GetParent(), &screen->GetTransform());
  auto canvas = element->GetGameObject().GetComponent<engine::Canvas>();
  EXPECT_TRUE(canvas->GetOverrideSorting());
  EXPECT_EQ(canvas->GetSortingOrder(), 402);
  auto* hand = service_->Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->GetTransform().GetParent(), &element->GetTransform());
  const auto scale = hand->GetTransform().GetLocalScale();
  // The horizontal flip turns the configured x scale of 1.2 into -1.2; y is kept, and z, which the
  // config does not have, is 1.
  EXPECT_FLOAT_EQ(scale.x, -1.2f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);
  EXPECT_FLOAT_EQ(scale.z, 1.0f);
  EXPECT_EQ(hand->PlayingAnimation(), "tap");
  ASSERT_NE(service_->Text(), nullptr);
  EXPECT_TRUE(service_->Text()->GetGameObject().IsActiveSelf());

  service_->ResetUiElementHighlight("main_screen_play_button");
  EXPECT_FALSE(wall->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(hand->GetGameObject().IsActiveSelf());
  // The reset gives the element's own canvas its normal sorting back, or the button would stay
  // above the rest of the screen.
  EXPECT_FALSE(canvas->GetOverrideSorting());

  // A battle step's hand, mirrored back by a negative scale and no reversal; the same objects reused.
  service_->HighlightUiElement("main_screen_play_button", false, "tap", {0, 0}, 15.0f, {-1.2f, 1.0f});
  // The same pointer as before: one hand serves each highlight, so what the last one left behind,
  // here the mirrored scale, has to be overwritten.
  EXPECT_EQ(service_->Hand(), hand);
  EXPECT_FLOAT_EQ(hand->GetTransform().GetLocalScale().x, 1.2f);
  // The second argument asks for no lock. The hand is shown, but the wall stays hidden and the
  // element is not raised.
  EXPECT_FALSE(wall->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(canvas->GetOverrideSorting());
}

// Inside an instantiated menu tutorial template: the parent is what shows, hides and rises; a parent
// without a canvas gets one for as long as the element lives.
TEST_F(TutorialServiceTest, AMenuTutorialElementGivesItsParentACanvasForItsLifetime) {
  auto parent = engine::GameObject::Create("QuestsButton");
  parent->AddComponent<engine::RectTransform>();
  auto child = engine::GameObject::Create("TutorialElement");
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  // Kept inactive while the components are added and wired. Activating the child is what starts
  // the element, and by then its lockable element must be set.
  child->SetActive(false);
  auto lockable = child->AddComponent<TutorialLockableElementWithMutableCanvas>();
  auto element = child->AddComponent<UiTutorialUiElement>();
  element->SetLockableElement(lockable);
  child->SetActive(true);
  // The alias is empty here (set in templates); the element registered under it.
  EXPECT_TRUE(service_->IsUiElementRegistered(""));
  EXPECT_EQ(element->Target(), parent.get());
  // The test added no canvas to the parent; this one was created by the element and is the same
  // one the lockable raises.
  auto canvas = parent->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(lockable->TargetCanvas(), canvas.get());
  EXPECT_TRUE(element->Highlight(true, 401));
  // The element sorts one above the number it is given: 401 becomes 402.
  EXPECT_EQ(canvas->GetSortingOrder(), 402);
  service_->HideUiElement("");
  EXPECT_FALSE(parent->IsActiveSelf());
  // The child sits under the hidden parent, so the parent is shown again before the child is
  // destroyed.
  service_->ShowUiElement("");
  engine::DestroyImmediate(*child);
  // One frame is stepped before the canvas is looked for, so a removal queued for the end of the
  // frame is done by then.
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(parent->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_FALSE(service_->IsUiElementRegistered(""));
}

// A held control releases before it hides: a pointer-up, then the trigger disabled.
class HeldControl final : public engine::Component, public engine::IPointerUpHandler {
 public:
  static void Describe(engine::ComponentType<HeldControl>&) {}
  std::vector<std::string> log;
  // Writes down whether the control was still enabled when the pointer-up came, which turns the
  // order of the two steps into something the log can prove.
  void OnPointerUp(engine::PointerEventData&) override { log.push_back(IsEnabled() ? "up while enabled" : "up"); }
};

TEST_F(TutorialServiceTest, HidingATriggerElementReleasesItFirst) {
  auto object = engine::GameObject::Create("Fire");
  auto group = object->AddComponent<engine::CanvasGroup>();
  auto control = object->AddComponent<HeldControl>();
  auto element = std::make_shared<TriggerTutorialUiElement>();
  // Given a canvas group instead of an object, the element hides through the group's alpha and
  // raycasts.
  element->Setup("FireButton", group);
  element->SetTrigger(control);
  object->AttachComponent(element);
  service_->HideUiElement("FireButton");
  // One entry with this text means the release was sent once and before the control was disabled.
  EXPECT_EQ(control->log, std::vector<std::string>{"up while enabled"});
  EXPECT_FALSE(control->IsEnabled());
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f);
  EXPECT_FALSE(group->GetBlocksRaycasts());
  service_->ShowUiElement("FireButton");
  EXPECT_TRUE(control->IsEnabled());
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
  EXPECT_TRUE(group->GetInteractable());
}

TEST_F(TutorialServiceTest, TheShippedSettingsRead) {
  // Reads the real settings under the content root set in SetUp. A deliberate change to those
  // values has to be repeated here.
  const auto configs = TutorialGameConfigs::LoadFile();
  EXPECT_EQ(configs.TutorialGamesCount, 2);
  EXPECT_EQ(configs.GamesCountWithoutRewards, 1);
  EXPECT_EQ(configs.ContinuousGamesCount, 2);
  const auto storage = UiTutorialsStorage::LoadFile();
  ASSERT_EQ(storage.Configs.size(), 4u);
  // The "kind" in the file selects the class of the sequence config, so the cast shows that the
  // upgrade entry was read as the special type.
  EXPECT_NE(dynamic_cast<const UpgradeWeaponUiTutorialSequenceConfig*>(storage.ConfigsDictionary.at("upgrade").get()),
            nullptr);
  try {
    // The JSON is given inline; the path is just the name to print. The error must lead to the
    // exact spot, file plus "sequences[0].kind".
    UiTutorialsStorage::FromJson(nlohmann::json::parse(R"({"sequences": [{"sequenceId": "a", "kind": "odd"}]})"),
                                 "content/tutorial/x.json");
    FAIL() << "no error";
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("content/tutorial/x.json: sequences[0].kind"), std::string::npos)
        << error.what();
  }
}

// The highlight as the player sees it (needs OpenGL: the CTest entry
// "TutorialHighlightPixelTest.UnderXvfb" runs it under a virtual X server): the button bright above
// the darkening wall, the hand beside it and the hint text above it.
TEST_F(TutorialServiceTest, TutorialHighlightPixelTest) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  // A machine without OpenGL skips the test and gives the reason, instead of failing.
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  auto cameraObject = engine::GameObject::Create("Main Camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5.0f);
  camera->SetBackgroundColor({0.5f, 0.7f, 0.9f, 1.0f});
  const auto file = std::filesystem::path(::testing::TempDir()) / "tutorial_highlight_screen.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the template is loaded from it. The reference resolution of 320 by 180 equals the size
  // of the capture, so one canvas unit is one pixel.
  std::ofstream(file) << R"({"name": "Screen", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [320, 180], "matchWidthOrHeight": 1}}],
    "children": [
      {"name": "Back", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": [0.9, 0.9, 0.9, 1]}}]},
      {"name": "PlayButton", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [80, 40]}},
        {"type": "Image", "fields": {"color": [0.2, 0.8, 0.3, 1]}},
        {"type": "Canvas"},
        {"type": "TutorialLockableElementWithAutoCanvas"},
        {"type": "SimpleTutorialUiElement", "fields": {"uiElementAlias": "main_screen_play_button",
                                                       "target": {"ref": "PlayButton"},
                                                       "lockableElement": {"ref": "PlayButton",
                                                         "component": "TutorialLockableElementWithAutoCanvas"}}}]}]})";
  auto screen = engine::Instantiate(*engine::LoadTemplateFile(file));
  // Checked with ASSERT because the highlight throws for an alias that is not registered.
  ASSERT_TRUE(service_->IsUiElementRegistered("main_screen_play_button"));
  UiTutorialPartConfig part;
  part.UiElementAlias = "main_screen_play_button";
  part.ShouldLock = true;
  part.Hand.HandAnimation = "tap";
  // Offsets count from the centre of the button, pixel (160, 90), with y up while image rows run
  // down. The hand lands at 160 + 90 = 250 and 90 + 60 = 150, the text at row 90 - 75 = 15. These
  // are the pixels read below.
  part.Hand.Position = {90.0f, -60.0f};
  part.Text.LocalizationKey = "tutorial_play";
  part.Text.Position = {0.0f, 75.0f};
  part.Text.Width = 140.0f;
  service_->HighlightUiElement(part);
  engine::FrameLoop::StepFrames(2);

  constexpr int kWidth = 320, kHeight = 180;
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  // Saved before the colour checks, so a failing run leaves a picture to look at.
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "tutorial_highlight.png");
  const auto button = image->GetPixel(160, 90);
  // The button's green of 0.8 is about 204 when nothing covers it; under the wall it would be
  // darker than 180.
  EXPECT_GT(button.g, 180) << "the button is not above the wall";
  EXPECT_LT(button.r, 80);
  // A corner far from the button, hand and text. The background there is 0.9, about 230, so a
  // value below 110 can only come from the wall.
  const auto walled = image->GetPixel(10, 170);
  EXPECT_LT(walled.r, 110) << "the wall does not darken the screen";
  EXPECT_LT(walled.g, 110);
  const auto hand = image->GetPixel(250, 150);
  EXPECT_GT(hand.r, 200) << "no hand beside the button";
  EXPECT_GT(hand.g, 170);
  const auto text = image->GetPixel(110, 15);
  EXPECT_GT(text.r, 220) << "no hint text above the button";
  EXPECT_GT(text.b, 180);

  // Reset: the wall goes, the screen is light again.
  service_->ResetUiElementHighlight("main_screen_play_button");
  engine::FrameLoop::StepFrames(1);
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto after = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(after.has_value());
  EXPECT_GT(after->GetPixel(10, 170).r, 200);
  // Scene objects and cached textures hold OpenGL resources, which have to be released while the
  // context exists. The context therefore goes last, and TearDown would be too late.
  engine::SceneManager::Reset();
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::flow
