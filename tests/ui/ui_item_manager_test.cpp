/*
 * Checks how the manager keeps its set of active items: which sorting order a new item gets, which
 * item hears the back key, and what happens when Show or Hide cannot do its work. Each test
 * registers templates under short aliases, shows them through the fixture and steps frames where
 * an animation or a destruction has to finish. A recurring rule is that an item stops being active
 * when its hide starts, although its object lives on until the animation ends. Failures are
 * compared by their full message text, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/container/service_container.h"
#include "support/log_capture.h"
#include "ui/manager/ui_item_type.h"
#include "ui_test_fixture.h"

namespace quillmoor::ui::testing {
namespace {

using Calls = std::vector<std::string>;

// The first item gets 200 and each later one goes above the largest order among active items. An
// item in its hide animation doesn't count, so its order can be given out again.
TEST_F(UiManagerTest, StacksItemsByTheLargestActiveOrderAndRestartsWhenAllAreGone) {
  AddTemplate("A", ItemJson("A", "TestScreen", false));
  AddTemplate("B", ItemJson("B", "TestScreen", true));
  AddTemplate("C", ItemJson("C", "TestScreen", false));
  AddTemplate("D", ItemJson("D", "TestScreen", false));

  auto a = ShowTest("A");
  auto b = ShowTest("B");
  EXPECT_EQ(a->GetSortingOrder(), 200);
  EXPECT_EQ(b->GetSortingOrder(), 300);
  // The item already knows its order when its own initialization runs.
  EXPECT_EQ(b->initializedOrder, 300);
  EXPECT_TRUE(b->GetCanvas().GetOverrideSorting());

  // B hides with its animation, so it is still there; hiding items are not counted.
  Frames(20);
  manager->Hide("B");
  EXPECT_FALSE(manager->HasActiveItem("B"));
  auto c = ShowTest("C");
  // A at 200 is the only active item left, so C gets 300, the same order as B, which is still
  // hiding.
  EXPECT_EQ(c->GetSortingOrder(), 300);

  manager->Hide("A");
  manager->Hide("C");
  Frames(30);
  auto d = ShowTest("D");
  // With no active item the numbering starts over at 200 instead of continuing after 300.
  EXPECT_EQ(d->GetSortingOrder(), 200);
}

TEST_F(UiManagerTest, AnItemThatRaisesItsOwnOrderPushesTheNextOneAbove) {
  AddTemplate("A", ItemJson("A", "TestScreen", false));
  AddTemplate("B", ItemJson("B", "TestScreen", false));
  auto a = ShowTest("A");
  a->SetSortingOrder(750);
  // The next order is the next full hundred above 750, which is 800, and not 750 + 100 = 850.
  EXPECT_EQ(ShowTest("B")->GetSortingOrder(), 800);
}

// With nothing active the first order is start plus step: 100 + 100 = 200, and -100 + 100 = 0. A
// step of 0 is accepted and puts all three items on the start value, 50.
TEST_F(UiManagerTest, StartAndStepComeFromTheItemManager) {
  struct Case {
    int start, step;
    std::vector<int> expected;
  };
  for (const Case& test : {Case{100, 100, {200, 300, 400}}, Case{0, 10, {10, 20, 30}}, Case{50, 0, {50, 50, 50}},
                           Case{-100, 100, {0, 100, 200}}}) {
    SCOPED_TRACE(test.start);
    itemManager->SetStartSortingOrder(test.start);
    itemManager->SetSortingOrderChangeStep(test.step);
    std::vector<int> orders;
    for (const char* alias : {"X", "Y", "Z"}) {
      // The template table survives from one case to the next and AddLink doesn't look for
      // existing keys, so the templates are added in the first case only.
      if (!itemManager->GetItemTemplates().ContainsKey(alias)) AddTemplate(alias, ItemJson(alias, "TestScreen", false));
      orders.push_back(ShowTest(alias)->GetSortingOrder());
    }
    EXPECT_EQ(orders, test.expected);
    // Every case must begin without active items, otherwise its first order would build on the
    // previous case's and not on the new start value.
    for (const char* alias : {"X", "Y", "Z"}) manager->Hide(alias);
    Frame();
  }
}

// Each way for Show to fail must throw a UiException with its exact text, run neither callback and
// leave the active set as it was. Template names differ from their aliases so that a message
// mixing up the two is noticed.
TEST_F(UiManagerTest, ShowFailuresThrowTheirMessagesAndLeaveNothingBehind) {
  AddTemplate("Screen", ItemJson("ScreenTemplate", "TestScreen", false));
  AddTemplate("Bare", ItemJson("BareTemplate", "", false));
  // A link whose loader yields null. The message names the link's guid, not the alias.
  AddLink("Missing", std::make_shared<UiTemplateLink>("0123abcd", [] { return nullptr; }));
  AddTemplate("NullFollower", ItemJson("NullFollowerTemplate", "TestScreen", false, nlohmann::json::array({nullptr})));
  // CanvasGroup is a real component but implements none of the follower phases.
  AddTemplate("NotFollower", ItemJson("NotFollowerTemplate", "TestScreen", false,
                                      nlohmann::json::array({{{"ref", ""}, {"component", "CanvasGroup"}}})));
  // Both entries point to the same component on the one child "F", which makes the second a
  // duplicate.
  AddTemplate("Twice",
              ItemJson("TwiceTemplate", "TestScreen", false,
                       nlohmann::json::array({{{"ref", "F"}, {"component", "AllPhasesFollower"}},
                                              {{"ref", "F"}, {"component", "AllPhasesFollower"}}}),
                       nlohmann::json::array({{{"name", "F"}, {"components", {{{"type", "AllPhasesFollower"}}}}}})));
  // Stays shown during all cases: it makes the first case fail on an active alias, and it is the
  // single active item counted after each attempt.
  auto shown = ShowTest("Screen");

  struct Case {
    std::string alias;
    // Asks for OtherTestItem although the template holds a TestScreen, to reach the type mismatch.
    bool asOtherClass;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Screen", false, "Ui item has already showing (alias: Screen)"},
      {"Nowhere", false, "Ui Item template: \"Nowhere\" doesn't set!"},
      {"Missing", false, "UI template not loaded (guid: 0123abcd)"},
      {"Bare", false, "Item template \"BareTemplate\" doesn't contain \"IUiItem\" component (item alias: \"Bare\")."},
      {"Screen2", true,
       "Argument types mismatching (current ui item type: 'TestScreen', expected ui item type: 'OtherTestItem')."},
      {"NullFollower", false, "One or more followers is null."},
      {"NotFollower", false, "One or more followers is not followers."},
      {"Twice", false, "Duplicates is not allowed"},
  };
  AddTemplate("Screen2", ItemJson("Screen2Template", "TestScreen", false));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.alias);
    bool called = false;
    try {
      if (test.asOtherClass) {
        manager->Show<OtherTestItem, TestItemSettings>(
            test.alias, nullptr, [&] { called = true; }, [&] { called = true; });
      } else {
        ShowTest(
            test.alias, [&] { called = true; }, [&] { called = true; });
      }
      // Reached only if Show returned normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const UiException& error) {
      EXPECT_EQ(std::string(error.what()), test.message);
    }
    EXPECT_FALSE(called);
    // "Screen" is exempt because it was active before its failed second Show; no other alias may
    // have become active.
    EXPECT_FALSE(manager->HasActiveItem(test.alias) && test.alias != "Screen");
    EXPECT_EQ(itemManager->GetActiveItems().size(), 1u);
  }
  // The failed objects are destroyed at the end of the frame; only the shown item stays.
  Frame();
  EXPECT_EQ(ItemObjectCount(), 1);
  EXPECT_TRUE(shown->IsActiveAndEnabled());
  EXPECT_EQ(shown->GetSortingOrder(), 200);
}

// A plain Show throws for an active alias, while ShowAsync must carry the same error inside its
// task, so a caller sees it on the task and not at the call.
TEST_F(UiManagerTest, ShowAsyncOfAnActiveAliasReturnsAFaultedTaskInsteadOfThrowing) {
  AddTemplate("Screen", ItemJson("Screen", "TestScreen", false));
  auto first = manager->ShowAsync<TestScreen, TestItemSettings>("Screen", engine::CancellationToken::None(), nullptr);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_NE(first.Result(), nullptr);
  // Declared outside the try block so that the task can still be inspected after it.
  engine::Task<std::shared_ptr<TestScreen>> second;
  try {
    second = manager->ShowAsync<TestScreen, TestItemSettings>("Screen", engine::CancellationToken::None(), nullptr);
  } catch (...) {
    ADD_FAILURE() << "ShowAsync threw";
  }
  // Has to hold before the rethrow below, since std::rethrow_exception requires a non-null
  // exception pointer.
  ASSERT_TRUE(second.IsFaulted());
  try {
    std::rethrow_exception(second.Exception());
  } catch (const UiException& error) {
    EXPECT_STREQ(error.what(), "Ui item has already showing (alias: Screen)");
  }
}

// Adding a key twice is allowed; the duplicates are reported later, when the service is
// initialized, and its completion callback then never runs.
TEST_F(UiManagerTest, TemplateTableRejectsDuplicateKeysAtStart) {
  AddTemplate("A", ItemJson("A", "TestScreen", false));
  AddTemplate("B", ItemJson("B", "TestScreen", false));
  EXPECT_NO_THROW(itemManager->Initialize());
  AddTemplate("A", ItemJson("A2", "TestScreen", false));
  AddTemplate("B", ItemJson("B2", "TestScreen", false));
  AddTemplate("A", ItemJson("A3", "TestScreen", false));
  // A key is listed once however often it repeats: "A" has three entries here and "B" two.
  EXPECT_EQ(itemManager->GetItemTemplates().Duplicates(), (std::vector<std::string>{"A", "B"}));
  bool completed = false;
  framework::ServiceContainer container;
  try {
    manager->InitializeService(
        container, [&] { completed = true; }, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const UiException& error) {
    EXPECT_STREQ(error.what(), "Items container cannot has any duplicates.");
  }
  EXPECT_FALSE(completed);
  // The first entry of a key wins for lookups.
  EXPECT_EQ(ShowTest("A")->GetGameObject().GetName(), "A(Clone)");
}

// A caller waiting for its callbacks must not be left hanging, so both run inside the call even
// when there is nothing to hide. "Nothing" was never registered, and "Popup" is already hiding and
// so no longer active.
TEST_F(UiManagerTest, HideOfAMissingOrHidingAliasRunsBothCallbacksAndLogsAnError) {
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", true));
  ShowTest("Popup");
  Frames(20);
  manager->Hide("Popup");
  for (const char* alias : {"Nothing", "Popup"}) {
    SCOPED_TRACE(alias);
    // Created anew in each pass, so the count of one exception entry below applies to a single
    // Hide call.
    quillmoor::testing::LogCapture log;
    std::vector<std::string> calls;
    manager->Hide(
        alias, [&] { calls.push_back("hide"); }, [&] { calls.push_back("hidden"); });
    EXPECT_EQ(calls, (Calls{"hide", "hidden"}));
    EXPECT_TRUE(log.Contains(std::string("No active items with alias '") + alias + "'"));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
  }
  quillmoor::testing::LogCapture log;
  int calls = 0;
  Frames(30);
  // With no active item HideLast also runs both callbacks, but unlike Hide with an alias it logs
  // nothing.
  manager->HideLast([&] { ++calls; }, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Lines().size(), 0u);
}

// The alias is free as soon as the hide starts. Both objects then exist side by side, and the end
// of the first hide must deinitialize and remove the first item without touching the second.
TEST_F(UiManagerTest, SameAliasMayBeShownAgainWhileItsPreviousItemStillHides) {
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", true));
  auto first = ShowTest("Popup");
  Frames(20);
  bool firstHidden = false;
  manager->Hide("Popup", {}, [&] { firstHidden = true; });
  auto second = ShowTest("Popup");
  EXPECT_NE(first, second);
  EXPECT_EQ(ItemObjectCount(), 2);
  Frames(30);
  EXPECT_TRUE(firstHidden);
  EXPECT_TRUE(first->deinitialized);
  EXPECT_FALSE(second->deinitialized);
  EXPECT_TRUE(manager->HasActiveItem("Popup"));
  EXPECT_EQ(ItemObjectCount(), 1);
}

// The receiver is chosen by the order of showing among active items; neither the sorting order nor
// the interactable flag plays a part.
TEST_F(UiManagerTest, BackKeyReachesOnlyTheMostRecentlyShownActiveItem) {
  AddTemplate("Screen", ItemJson("Screen", "TestScreen", false));
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", true));
  PressBack();  // nothing active: nothing happens
  auto screen = ShowTest("Screen");
  auto popup = ShowTest("Popup");
  // The screen lies above the popup now, and the popup does not take input: it still gets the key.
  screen->SetSortingOrder(900);
  popup->SetInteractable(false);
  Frames(20);
  Journal().clear();
  PressBack();
  PressBack();
  // The click flag is still unset while the first press is handled and set for the second, hence
  // "first" and then "again".
  EXPECT_EQ(Journal(), (Calls{"back:Popup:first", "back:Popup:again"}));
  EXPECT_EQ(screen->backCount, 0);
  EXPECT_EQ(popup->backCount, 2);

  // Hiding: the popup ignores the key and the screen is not the last active item until the
  // popup's hide has started; after it, the screen gets it.
  Journal().clear();
  // Calls the handler directly, without the manager. It counts while the popup is shown (2 becomes
  // 3) and is ignored once Hide has started.
  popup->HandleHardwareBackButtonClicked();
  manager->Hide("Popup");
  popup->HandleHardwareBackButtonClicked();
  EXPECT_EQ(popup->backCount, 3);
  PressBack();
  EXPECT_EQ(screen->backCount, 1);
  EXPECT_EQ(popup->backCount, 3);
}

TEST_F(UiManagerTest, RelativeSortingOrdersFollowTheItemsOrderAndLayer) {
  // Set before the item is shown, as the layer is expected on both the item and its inner canvas
  // afterwards.
  itemManager->SetSortingLayerName("Ui");
  auto children = nlohmann::json::array({{{"name", "Inner"},
                                          {"active", false},
                                          {"components",
                                           {{{"type", "RectTransform"}},
                                            {{"type", "Canvas"}, {"fields", {{"overrideSorting", true}}}},
                                            {{"type", "RelativeSortingOrder"}, {"fields", {{"order", 7}}}}}}}});
  AddTemplate("Popup", ItemJson("Popup", "TestScreen", false, nlohmann::json::array(), children));
  auto popup = ShowTest("Popup");
  auto* inner = popup->GetTransform().Find("Inner");
  ASSERT_NE(inner, nullptr);
  auto canvas = inner->GetComponent<engine::Canvas>();
  // The item's 200 plus the relative 7. The inner object is inactive, so the order has to reach
  // inactive children too.
  EXPECT_EQ(canvas->GetSortingOrder(), 207);
  EXPECT_EQ(canvas->GetSortingLayerName(), "Ui");
  EXPECT_EQ(popup->GetSortingLayerName(), "Ui");
}

}  // namespace
}  // namespace quillmoor::ui::testing
