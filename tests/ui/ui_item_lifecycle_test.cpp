/*
 * Takes items through their show, shown, hide and hidden phases and compares the exact order in
 * which followers, the item, one-shot callbacks and the caller's callbacks run. Items without an
 * animator go through the phases inside the Show or Hide call, while animated ones need frames to
 * be stepped. Most tests use the fixture's hand-built manager and read the shared journal. The
 * content test instead starts the manager as a service from its template and shows real item
 * types. The last test checks the alias table on its own, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "framework/container/service_container.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/startup/initialization_queue.h"
#include "ui/manager/simple_ui_item.h"
#include "ui/manager/ui_item_type.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/register_popups.h"
#include "ui_test_fixture.h"

namespace quillmoor::ui::testing {
namespace {

using Calls = std::vector<std::string>;

// Each "ref" names a child made by FollowerChildren, and "component" names the type on that child,
// so the two lists must be changed together.
nlohmann::json FollowerRefs() {
  return nlohmann::json::array({{{"ref", "All"}, {"component", "AllPhasesFollower"}},
                                {{"ref", "ShowHidden"}, {"component", "ShowHiddenFollower"}}});
}
nlohmann::json FollowerChildren() {
  return nlohmann::json::array({{{"name", "All"}, {"components", {{{"type", "AllPhasesFollower"}}}}},
                                {{"name", "ShowHidden"}, {"components", {{{"type", "ShowHiddenFollower"}}}}}});
}

// Adds one-shot callbacks to the fixture. UiManagerTest itself stays the suite for tests that
// don't need them.
class UiItemLifecycleTest : public UiManagerTest {
 protected:
  // Subscribes after Show has returned. An item without an animator has already passed show and
  // shown by then, so only "once.hide" and "once.hidden" can still appear for it; an animated item
  // still delivers all four.
  void Record(std::shared_ptr<TestScreen>& item) {
    item->AddShowCallback([] { Journal().push_back("once.show"); });
    item->AddShownCallback([] { Journal().push_back("once.shown"); });
    item->AddHideCallback([] { Journal().push_back("once.hide"); });
    item->AddHiddenCallback([] { Journal().push_back("once.hidden"); });
  }
};

TEST_F(UiItemLifecycleTest, WithoutAnimatorEveryPhaseRunsInsideTheCallInContractOrder) {
  AddTemplate("Screen", ItemJson("Screen", "TestScreen", false, FollowerRefs(), FollowerChildren()));
  auto item = ShowTest(
      "Screen", [] { Journal().push_back("caller.show"); }, [] { Journal().push_back("caller.shown"); });
  // Followers come before the item here because TestScreen::OnShow calls the base, which notifies
  // them, before it writes its own entry. "sh.shown" is absent since ShowHiddenFollower doesn't
  // implement that phase.
  EXPECT_EQ(Journal(), (Calls{"all.show", "sh.show", "item.show:Screen", "caller.show", "all.shown",
                              "item.shown:Screen", "caller.shown"}));
  EXPECT_TRUE(item->IsInteractable());

  Record(item);
  // Drops the show entries so that the next comparison covers the hide alone.
  Journal().clear();
  manager->Hide(
      "Screen", [] { Journal().push_back("caller.hide"); },
      [&] {
        // Records the active state at the moment of the callback, which proves that the object is
        // already switched off when the caller hears that the item is hidden.
        Journal().push_back(std::string("caller.hidden:") +
                            (item->GetGameObject().IsActiveSelf() ? "active" : "inactive"));
      });
  // The order is reversed against showing: TestScreen writes its entry before calling the base, so
  // the item precedes its followers. Deinitialize runs after the one-shot callbacks but before the
  // caller's hidden callback.
  EXPECT_EQ(Journal(), (Calls{"item.hide:Screen", "all.hide", "once.hide", "caller.hide", "item.hidden:Screen",
                              "all.hidden", "sh.hidden", "once.hidden", "deinit:Screen", "caller.hidden:inactive"}));
  EXPECT_FALSE(item->IsInteractable());
}

TEST_F(UiItemLifecycleTest, WithAnimatorPhasesFollowTheShowAndHideStates) {
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", true, FollowerRefs(), FollowerChildren()));
  // The caller's callbacks go to a list of their own here, so the journal holds just the entries
  // of followers, item and one-shot callbacks.
  Calls caller;
  auto item = ShowTest(
      "Popup", [&] { caller.push_back("show"); }, [&] { caller.push_back("shown"); });
  Record(item);
  // Show has returned, but with an animator the show phase waits for the first frame.
  EXPECT_TRUE(caller.empty());
  Frame();
  EXPECT_EQ(caller, (Calls{"show"}));
  // "once.show" stands before "item.show:Popup" because the one-shot callbacks run inside the base
  // OnShow, ahead of TestScreen's own entry.
  EXPECT_EQ(Journal(), (Calls{"all.show", "sh.show", "once.show", "item.show:Popup"}));
  Frames(20);
  EXPECT_EQ(caller, (Calls{"show", "shown"}));
  EXPECT_TRUE(item->GetAnimator()->GetCurrentStateInfo().IsName("Shown"));

  // A second pass through the show state finds no subscription and no callback.
  Journal().clear();
  // Forces the animator back into the show state. Phase notifications must be used up by the first
  // pass, otherwise "show" and "shown" would be delivered twice.
  item->GetAnimator()->Play("Showing");
  Frames(20);
  EXPECT_EQ(caller.size(), 2u);
  EXPECT_TRUE(Journal().empty());

  Journal().clear();
  bool hidden = false;
  manager->Hide(
      "Popup", [&] { caller.push_back("hide"); }, [&] { hidden = true; });
  // Hide only starts the animation; the caller's hide callback follows in the next frame, and the
  // object stays active until the hidden phase.
  EXPECT_EQ(caller.back(), "shown");
  Frame();
  EXPECT_EQ(caller.back(), "hide");
  EXPECT_FALSE(hidden);
  EXPECT_TRUE(item->GetGameObject().IsActiveSelf());
  Frames(20);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(item->deinitialized);
  // Deinitialize has already run, but the object itself goes away at the end of a frame, so one
  // more step is needed before checking destruction.
  Frame();
  EXPECT_TRUE(item->IsDestroyed());
  EXPECT_EQ(ItemObjectCount(), 0);
}

TEST_F(UiItemLifecycleTest, HideBeforeShownStillDeliversTheShownPhaseAfterTheHideStarted) {
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", true));
  Calls caller;
  ShowTest(
      "Popup", [&] { caller.push_back("show"); }, [&] { caller.push_back("shown"); });
  // Three frames are enough for the show phase but not for the shown one, so Hide arrives in the
  // middle of the show animation.
  Frames(3);
  manager->Hide(
      "Popup", [&] { caller.push_back("hide"); }, [&] { caller.push_back("hidden"); });
  Frames(30);
  // Hide was requested before "shown", yet the phases still arrive in full and in order: the
  // pending shown phase comes before the hide phase, for the caller and the item alike.
  EXPECT_EQ(caller, (Calls{"show", "shown", "hide", "hidden"}));
  EXPECT_EQ(Journal(),
            (Calls{"item.show:Popup", "item.shown:Popup", "item.hide:Popup", "item.hidden:Popup", "deinit:Popup"}));
}

TEST_F(UiItemLifecycleTest, InitializeRebuildsFollowersAndRuntimeFollowersCount) {
  AddTemplate("Screen", ItemJson("Screen", "TestScreen", true));
  auto item = ShowTest("Screen");
  Frames(20);
  // A follower added at run time, after the show phases are over, so hidden is the one phase it
  // can still record.
  auto extra = item->GetGameObject().AddComponent<ShowHiddenFollower>();
  item->AddFollower(extra);
  item->AddFollower(extra);  // once only
  Journal().clear();
  manager->Hide("Screen");
  Frames(30);
  // A single "sh.hidden" shows that the second AddFollower of the same follower had no effect.
  EXPECT_EQ(Journal(), (Calls{"item.hide:Screen", "item.hidden:Screen", "sh.hidden", "deinit:Screen"}));
}

// The label travels from Show through Initialize, where TestScreen reads it back as
// TestItemSettings; an untyped or lost settings object would leave settingsLabel empty.
TEST_F(UiItemLifecycleTest, SettingsReachTheItemTyped) {
  AddTemplate("Screen", ItemJson("Screen", "TestScreen", false));
  auto settings = std::make_shared<TestItemSettings>();
  settings->label = "hello";
  auto item = manager->Show<TestScreen, TestItemSettings>("Screen", settings);
  EXPECT_EQ(item->settingsLabel, "hello");
  EXPECT_EQ(item->Alias(), "Screen");
}

// The content templates: a screen by alias, a popup stacked over it, Escape to the popup only,
// the popup hidden through its animation and the screen without one.
TEST_F(UiManagerTest, ContentTemplatesShowStackAndHideThroughTheStartedService) {
  // Clears the scene that SetUp filled with the fixture's own manager, so that the manager started
  // from the content template is the one at work.
  engine::SceneManager::Reset();
  // The message popup is a CommonPopup (it shows its text).
  RegisterPopupComponents();
  framework::ServiceContainer container;
  framework::InitializationQueue queue(container);
  bool started = false;
  queue.AddService<UiManager>(engine::LoadTemplate("services/ui_manager")).SetOnComplete([&] { started = true; });
  queue.Apply();
  // Apply must have completed the service by the time it returns, as no frame is stepped in
  // between. The assertion stops the test before it uses a service that never started.
  ASSERT_TRUE(started);
  auto service = framework::GetService<IUiManager>(container);
  ASSERT_NE(service, nullptr);
  EXPECT_NE(service->UiCamera(), nullptr);
  // The test drives CustomLateUpdate by hand, and it does so through the concrete class.
  auto* uiManager = dynamic_cast<UiManager*>(service.get());
  ASSERT_NE(uiManager, nullptr);

  bool screenShown = false;
  auto screen = service->Show<SimpleUiItem, SimpleUiItemSettings>(
      UiItemType::MainScreen, std::make_shared<SimpleUiItemSettings>(), {}, [&] { screenShown = true; });
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screenShown);
  EXPECT_EQ(screen->GetSortingOrder(), 200);

  int closes = 0;
  bool popupShown = false;
  auto message = std::make_shared<CommonPopupSettings>();
  message->OnCloseRequested = [&] { ++closes; };
  auto popup = service->Show<CommonPopup, CommonPopupSettings>(UiItemType::MessagePopup, message, {},
                                                                [&] { popupShown = true; });
  EXPECT_EQ(popup->GetSortingOrder(), 300);
  auto* panel = popup->GetTransform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  // The panel has its own canvas, five above its popup: 300 + 5 = 305.
  EXPECT_EQ(panel->GetComponent<engine::Canvas>()->GetSortingOrder(), 305);
  EXPECT_FALSE(popupShown);
  Frames(20);
  EXPECT_TRUE(popupShown);

  // Escape: only the popup hears it, and only its first press closes.
  for (int press = 0; press < 2; ++press) {
    // Each pass presses and releases the key with a late update after both, so the second pass
    // counts as a new press and not as a key held down.
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Frame();
    uiManager->CustomLateUpdate(1.0f / 60.0f);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    Frame();
    uiManager->CustomLateUpdate(1.0f / 60.0f);
  }
  EXPECT_EQ(closes, 1);

  bool popupHidden = false;
  service->Hide(UiItemType::MessagePopup, {}, [&] { popupHidden = true; });
  // The alias stops being active as soon as Hide is called, even though the animation still runs:
  // 5 frames are too few for it, 25 are enough.
  EXPECT_FALSE(service->HasActiveItem(UiItemType::MessagePopup));
  Frames(5);
  EXPECT_FALSE(popupHidden);
  Frames(20);
  EXPECT_TRUE(popupHidden);

  bool screenHidden = false;
  service->Hide(UiItemType::MainScreen, {}, [&] { screenHidden = true; });
  // Without an animation the hidden callback has run before Hide returns; only the destruction
  // waits for the frame below.
  EXPECT_TRUE(screenHidden);
  Frame();
  EXPECT_TRUE(screen->IsDestroyed());
  EXPECT_TRUE(popup->IsDestroyed());
}

// After sorting, equal aliases would be neighbours, so adjacent_find reaching the end proves that
// none repeats. The texts below are those that don't follow from the constant's name, such as
// TankCardRewardPopup giving "Card_Reward_Popup". A new alias requires the count to be raised.
TEST(UiItemTypeTest, ListsEveryAliasOnceWithTheIrregularTexts) {
  const auto& keys = UiItemType::AllKeys();
  EXPECT_EQ(keys.size(), 77u);
  std::vector<std::string_view> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(UiItemType::TankCardRewardPopup, "Card_Reward_Popup");
  EXPECT_EQ(UiItemType::OfferStarterPackPopup, "Starter_Pack_Popup");
  EXPECT_EQ(UiItemType::CampaignResultScreenFail, "Campaign_Result_Screen_Lose");
  EXPECT_EQ(UiItemType::OfferWeaponTigerPopup, "Offer_Weapons_Tiger_Popup");
  EXPECT_EQ(UiItemType::OfferNoAdsPopup, "Offer_NoAds_Popup");
  EXPECT_EQ(UiItemType::ColorSchemeRewardPopup, "ColorScheme_Reward_Popup");
}

}  // namespace
}  // namespace quillmoor::ui::testing
