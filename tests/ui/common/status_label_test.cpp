/*
 * Drives a status label controller through show, expiry and hide while the engine is stepped in
 * frames of 1/60 s. SetUp writes two animator files to a temporary directory and makes it the
 * content root, so the name passed to MakeController decides whether the label's animation carries
 * the status_label behaviour. A table-backed localization turns keys into text, which the tests
 * read back from the label's Text. Expiry is checked from the controller's current label as well
 * as from the children left under Labels.
 */
#include "ui/common/status_label.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common_ui_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/transform.h"

namespace quillmoor::ui::testing {
namespace {

class TableLocalization : public foundation::ILocalizationService {
 public:
  int AddOnLanguageChanged(std::function<void()>) override { return 0; }
  void RemoveOnLanguageChanged(int) override {}
  std::vector<std::string> AvailableLanguages() const override { return {"English"}; }
  std::string CurrentLanguage() const override { return "English"; }
  // at() throws for a key outside the table, so a mistyped key fails the test instead of showing
  // empty text.
  std::string GetTextForKey(std::string_view key) const override { return texts.at(std::string(key)); }
  std::string GetTextForKey(std::string_view key, const std::vector<std::string>& parameters) const override {
    return engine::FormatComposite(texts.at(std::string(key)), parameters);
  }
  void ChangeLanguage(std::string_view) override {}

  std::map<std::string, std::string> texts{{"no_coins", "Not enough coins"}, {"need", "Need {0} more"}};
};

class TestStatusController : public BaseStatusLabelController {
 public:
  // Hands the concrete type to the base's description, so the registry can create this class from
  // the JSON in MakeController.
  static void Describe(engine::ComponentType<TestStatusController>& type) { DescribeController(type); }
};

class StatusLabelTest : public CommonUiTest {
 protected:
  void SetUp() override {
    CommonUiTest::SetUp();
    engine::RegisterAnimatorComponents();
    engine::ComponentRegistry::Register<TestStatusController>("TestStatusController");
    // The process id keeps test processes running side by side out of each other's directory.
    content = std::filesystem::path(::testing::TempDir()) / ("qm_status_label_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "animators");
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // animator reads it.
    std::ofstream(content / "animators" / "status_label_test.json") << R"({
      "defaultState": "Playing",
      "states": [{"name": "Playing", "duration": 0.5, "behaviours": ["status_label"]}, {"name": "Done"}],
      "transitions": [{"from": "Playing", "to": "Done", "exitTime": 1.0}]})";
    // Same states and timing as the file above, but without the behaviour entry.
    std::ofstream(content / "animators" / "status_label_plain.json") << R"({
      "defaultState": "Playing", "states": [{"name": "Playing", "duration": 0.5}, {"name": "Done"}],
      "transitions": [{"from": "Playing", "to": "Done", "exitTime": 1.0}]})";
    engine::SetContentRoot(content);
    engine::AnimatorController::ClearCache();
    engine::FrameLoop::ResetAccumulator();
  }
  void TearDown() override {
    CommonUiTest::TearDown();
    // The content root moves back before the directory is deleted, so it never names a removed
    // path.
    engine::AnimatorController::ClearCache();
    engine::SetContentRoot(QM_CONTENT_DIR);
    std::filesystem::remove_all(content);
  }

  std::shared_ptr<TestStatusController> MakeController(const std::string& animatorName) {
    nlohmann::json labelTemplate = {
        {"name", "Template"},
        {"components",
         {Rect(),
          {{"type", "Text"}},
          {{"type", "Animator"}, {"fields", {{"controller", animatorName}}}},
          {{"type", "StatusLabel"}, {"fields", {{"labelText", Ref("", "Text")}, {"animator", Ref("", "Animator")}}}}}}};
    root =
        Spawn({{"name", "Screen"},
               {"components", {Rect(), {{"type", "TestStatusController"}, {"fields", {{"labelRoot", Ref("Labels")}}}}}},
               {"children", {{{"name", "Labels"}, {"components", {Rect()}}}}}});
    auto controller = root->GetComponent<TestStatusController>();
    // A template in no scene, as loaded from its file.
    controller->SetStatusTemplate(engine::DeserializeObject(labelTemplate, "label"));
    controller->Initialize(localization);
    return controller;
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }
  // Counts scene children, which catches a label the controller has forgotten but not removed.
  int LabelCount() const { return root->GetTransform().Find("Labels")->GetChildCount(); }

  std::filesystem::path content;
  std::shared_ptr<TableLocalization> localization = std::make_shared<TableLocalization>();
  std::shared_ptr<engine::GameObject> root;
};

TEST_F(StatusLabelTest, OneLabelAtATimeUntilItsAnimationEnds) {
  auto controller = MakeController("status_label_test");
  controller->ShowStatus("no_coins");
  auto first = controller->GetCurrentStatusLabel();
  ASSERT_NE(first, nullptr);
  // A request made while a label is showing is dropped, not queued: the text stays the first one,
  // and "need" has to be asked for again later.
  controller->ShowStatus("need", {"5"});
  EXPECT_EQ(controller->GetCurrentStatusLabel(), first);
  EXPECT_EQ(first->GetComponent<engine::Text>()->GetText(), "Not enough coins");
  EXPECT_EQ(LabelCount(), 1);

  // 45 frames are 0.75 s, past the 0.5 s of the Playing state.
  Frames(45);
  EXPECT_EQ(controller->GetCurrentStatusLabel(), nullptr);
  EXPECT_EQ(first->TryGetGameObject(), nullptr);
  EXPECT_EQ(LabelCount(), 0);

  controller->ShowStatus("need", {"5"});
  ASSERT_NE(controller->GetCurrentStatusLabel(), nullptr);
  // The test still holds the old label, so its address cannot be reused and a different pointer
  // proves a new label.
  EXPECT_NE(controller->GetCurrentStatusLabel(), first);
  EXPECT_EQ(controller->GetCurrentStatusLabel()->GetComponent<engine::Text>()->GetText(), "Need 5 more");
}

TEST_F(StatusLabelTest, HidingTheScreenRemovesLabelAndClearsText) {
  auto controller = MakeController("status_label_test");
  controller->ShowStatus("no_coins");
  auto label = controller->GetCurrentStatusLabel();
  Frames(5);
  controller->OnHidden();
  EXPECT_EQ(controller->GetCurrentStatusLabel(), nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "");
  // Without the localization service nothing more is shown.
  controller->ShowStatus("no_coins");
  EXPECT_EQ(controller->GetCurrentStatusLabel(), nullptr);
  // One second of frames runs past the 0.5 s animation, so anything left over from the hidden
  // label would act here.
  Frames(60);
}

TEST_F(StatusLabelTest, LabelWithoutEndMarkerStaysUntilHidden) {
  auto controller = MakeController("status_label_plain");
  controller->ShowStatus("no_coins");
  // 90 frames are 1.5 s, three times the length of Playing, yet without the behaviour the label
  // stays.
  Frames(90);
  ASSERT_NE(controller->GetCurrentStatusLabel(), nullptr);
  controller->OnHidden();
  EXPECT_EQ(controller->GetCurrentStatusLabel(), nullptr);
}

TEST_F(StatusLabelTest, UninitializedControllerShowsNothing) {
  auto controller = MakeController("status_label_test");
  // Replaces the localization that MakeController has already passed in.
  controller->Initialize(nullptr);
  controller->ShowStatus("no_coins");
  EXPECT_EQ(controller->GetCurrentStatusLabel(), nullptr);
}

}  // namespace
}  // namespace quillmoor::ui::testing
