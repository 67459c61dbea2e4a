/*
 * Supplies the components that the test templates name and the journal they write to. TestScreen
 * puts its entries around the base class calls, and the followers write theirs when the base
 * notifies them, so the journal shows the real order of the phases. RegisterTestItems has to run
 * before a template is deserialized.
 */
#pragma once
// Items and followers of the UI manager tests; each records what reaches it in a shared journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui::testing {

// The static inside an inline function is one vector for the whole test program, so all test files
// and components share it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class TestItemSettings : public IUiItemSettings {
 public:
  std::string label;
};

// An item that exposes what happened to it through public fields, and opens up some base members
// for the tests.
class TestScreen : public UiItem<TestItemSettings> {
 public:
  static void Describe(engine::ComponentType<TestScreen>& type) { DescribeItem(type); }

  int backCount = 0;
  bool deinitialized = false;
  // The order as seen inside Initialize, kept apart from the current one to show that it was
  // assigned beforehand.
  int initializedOrder = 0;
  std::string settingsLabel;
  using UiBaseItem::GetAnimator;
  using UiBaseItem::GetCanvas;
  using UiBaseItem::WasHardwareBackButtonClicked;

  // The base runs first, because the typed settings are read back from it afterwards. Null
  // settings leave settingsLabel empty.
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override {
    UiItem::Initialize(alias, std::move(itemSettings));
    initializedOrder = GetSortingOrder();
    if (auto settings = ItemSettings()) settingsLabel = settings->label;
  }
  void Deinitialize() override {
    deinitialized = true;
    Journal().push_back("deinit:" + Alias());
  }

 protected:
  // Tells a first click from a repeated one by the base's flag, which is not yet set during the
  // first.
  void HandleHardwareBackButtonClickedInternal() override {
    ++backCount;
    Journal().push_back("back:" + Alias() + ":" + (WasHardwareBackButtonClicked() ? "again" : "first"));
  }
  // The entry follows the base call, so followers and one-shot callbacks appear before the item.
  // OnShown works the same way.
  void OnShow() override {
    UiItem::OnShow();
    Journal().push_back("item.show:" + Alias());
  }
  void OnShown() override {
    UiItem::OnShown();
    Journal().push_back("item.shown:" + Alias());
  }
  // Here the entry precedes the base call, so the item appears before its followers. OnHidden does
  // the same; swapping the lines would change the sequences the tests expect.
  void OnHide() override {
    Journal().push_back("item.hide:" + Alias());
    UiItem::OnHide();
  }
  void OnHidden() override {
    Journal().push_back("item.hidden:" + Alias());
    UiItem::OnHidden();
  }
};

// Exists to be requested where the template holds a TestScreen, so that Show meets a type
// mismatch.
class OtherTestItem : public UiItem<TestItemSettings> {
 public:
  static void Describe(engine::ComponentType<OtherTestItem>& type) { DescribeItem(type); }

 protected:
  void HandleHardwareBackButtonClickedInternal() override {}
};

// Hears every phase.
class AllPhasesFollower : public engine::Component,
                          public IUiShowable,
                          public IUiShownable,
                          public IUiHideable,
                          public IUiHiddenable {
 public:
  void OnShow() override { Journal().push_back("all.show"); }
  void OnShown() override { Journal().push_back("all.shown"); }
  void OnHide() override { Journal().push_back("all.hide"); }
  void OnHidden() override { Journal().push_back("all.hidden"); }
};

// Hears the show and hidden phases only.
class ShowHiddenFollower : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  void OnShow() override { Journal().push_back("sh.show"); }
  void OnHidden() override { Journal().push_back("sh.hidden"); }
};

// These names must match the "type" and "component" strings in the JSON templates.
inline void RegisterTestItems() {
  engine::ComponentRegistry::Register<TestScreen>("TestScreen");
  engine::ComponentRegistry::Register<OtherTestItem>("OtherTestItem");
  engine::ComponentRegistry::Register<AllPhasesFollower>("AllPhasesFollower");
  engine::ComponentRegistry::Register<ShowHiddenFollower>("ShowHiddenFollower");
}

}  // namespace quillmoor::ui::testing
