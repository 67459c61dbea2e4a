/*
 * Checks how templates and scenes are read from JSON, copied, written back and refused. The first
 * tests load the sample content and fire on_spin, which shows that references and wired calls
 * reach the intended objects. The malformed-file tests write small files into a folder of their
 * own, load them and compare the error's file and message. The closing tests check that a failed
 * scene load leaves the existing scenes as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sample_spinner.h"
#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::HasSubstr;

class SceneSerializationTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Runs before every test with no matching Unregister, so registering the same type again has
    // to be accepted when tests share a process.
    SampleSpinner::Register();
    SetContentRoot(QM_CONTENT_DIR);
  }
  void TearDown() override {
    SetContentRoot("content");
    SceneTest::TearDown();
  }
};

TEST_F(SceneSerializationTest, SampleTemplateLoadsWithFieldsReferencesAndWiredEvents) {
  auto root = LoadTemplate("samples/spinner");
  // Two loads give the same object, so a change made through one pointer shows through the other.
  EXPECT_EQ(root, LoadTemplate("samples/spinner"));  // cached
  // A template belongs to no scene; only copies of it or loaded scene objects do.
  EXPECT_EQ(root->GetScene(), nullptr);
  EXPECT_EQ(root->GetName(), "Spinner");
  EXPECT_EQ(root->GetTag(), "Sample");
  EXPECT_EQ(root->GetTransform().GetLocalPosition(), Vector3(1, 2, 0.5f));
  EXPECT_FLOAT_EQ(root->GetTransform().GetLocalRotation(), 45);
  EXPECT_EQ(root->GetTransform().GetLocalScale(), Vector3(2, 2, 1));

  auto spinner = root->GetComponent<SampleSpinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->speed, 1.5f);
  EXPECT_EQ(spinner->turns, 3);
  EXPECT_EQ(spinner->label, "body");
  EXPECT_EQ(spinner->offset, Vector3(1, 0, 0));
  // The path is made of child names below this transform. Tip is inactive, so this also shows that
  // the lookup does not skip inactive objects.
  Transform* tip = root->GetTransform().Find("Barrel/Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->GetGameObject().IsActiveSelf());
  EXPECT_EQ(tip->GetGameObject().GetLayer(), 3);
  EXPECT_EQ(spinner->target.Get(), &tip->GetGameObject());
  auto barrel = root->GetChild(0).GetComponent<SampleSpinner>();
  EXPECT_FALSE(barrel->IsEnabled());
  // The field holds the ISpin base of the barrel's component, so the barrel pointer is cast to the
  // same type for the comparison.
  EXPECT_EQ(spinner->partner, std::static_pointer_cast<ISpin>(barrel));

  // One Invoke runs calls on two components: Spin adds 0.5 to the barrel's total, and CountTurn
  // takes the root's turns from 3 to 4. It acts on the cached template itself, not on a copy.
  spinner->on_spin.Invoke();
  EXPECT_FLOAT_EQ(barrel->total, 0.5f);
  EXPECT_EQ(spinner->turns, 4);
}

TEST_F(SceneSerializationTest, InstantiatedTemplateWiresToItsOwnParts) {
  auto copy = InstantiateTemplate("samples/spinner");
  auto spinner = copy->GetComponent<SampleSpinner>();
  auto barrel = copy->GetChild(0).GetComponent<SampleSpinner>();
  // The handle must point to the copy's own Tip. Had the copy kept the template's reference, this
  // address would differ.
  EXPECT_EQ(spinner->target.Get(), &copy->GetChild(0).GetChild(0));
  spinner->on_spin.Invoke();
  EXPECT_FLOAT_EQ(barrel->total, 0.5f);
  // total starts at 0 and no file can set it, so 0 here means the copy's event did not reach the
  // template's barrel.
  EXPECT_FLOAT_EQ(LoadTemplate("samples/spinner")->GetChild(0).GetComponent<SampleSpinner>()->total, 0);
}

TEST_F(SceneSerializationTest, SampleSceneLoadsTemplateCopiesAndCrossObjectReferences) {
  auto scene = SceneManager::LoadScene("samples/spinner_range");
  EXPECT_EQ(scene->GetName(), "SpinnerRange");
  EXPECT_EQ(&SceneManager::GetActiveScene(), scene.get());
  // The later lookups depend on both roots, so the test stops here if one is absent.
  ASSERT_EQ(scene->GetRootCount(), 2);
  auto turret = GameObject::Find("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->GetTransform().GetLocalPosition(), Vector3(5, 0, 0));
  // The position was overridden for this copy, yet the rotation is the template's 45 degrees: an
  // override replaces only the values it names.
  EXPECT_FLOAT_EQ(turret->GetTransform().GetLocalRotation(), 45);  // kept from the template

  auto range = GameObject::Find("Range")->GetComponent<SampleSpinner>();
  // The reference leads from one root into a child of another, and that child comes from a
  // template copy. It can only be resolved once both objects exist.
  EXPECT_EQ(range->target.Get(), GameObject::Find("Turret/Barrel").get());
  range->on_spin.Invoke();
  // The event reaches two objects: SetLabel gives Turret's spinner a text, and Follow hands
  // Range's own spinner the Turret object. Text and object arguments are both covered this way.
  EXPECT_EQ(turret->GetComponent<SampleSpinner>()->label, "fired");
  EXPECT_EQ(range->followed, turret.get());
}

TEST_F(SceneSerializationTest, WrittenFormReadsBackToTheSameTree) {
  const nlohmann::json written = SerializeObject(*LoadTemplate("samples/spinner"));
  auto again = DeserializeObject(written, "round trip");
  // Comparing the two written forms covers the whole tree without listing its fields; a value lost
  // in reading would be missing from the second form.
  EXPECT_EQ(SerializeObject(*again), written);
  auto spinner = again->GetComponent<SampleSpinner>();
  // Equal JSON does not prove where a handle points, so this checks that it leads into the new
  // tree and not back to the template.
  EXPECT_EQ(spinner->target.Get(), &again->GetChild(0).GetChild(0));
  // A reference is written as the object's path below the root plus the component type, not as a
  // copy of the component.
  EXPECT_EQ(written["components"][0]["fields"]["partner"],
            nlohmann::json::parse(R"({"ref": "Barrel", "component": "SampleSpinner"})"));
  // turns goes from 3 to 4, which requires the wired calls to have been written and read back as
  // well.
  spinner->on_spin.Invoke();
  EXPECT_EQ(spinner->turns, 4);
}

// One malformed template: name serves as both file name and test name, text is the file's content,
// and fragment is a part of the expected message.
struct BadFile {
  const char* name;
  const char* text;
  const char* fragment;
};
// GoogleTest finds this overload by argument type and prints the short name when it reports a
// parameter.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// Swaps the sample content for a folder that each test fills itself. Tests declared with TEST_F on
// this class have no parameter and must not call GetParam.
class SceneMalformedFileTest : public SceneSerializationTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void SetUp() override {
    SceneSerializationTest::SetUp();
    // The process id keeps test processes that run side by side from sharing or deleting each
    // other's files.
    root_ = std::filesystem::path(::testing::TempDir()) / ("qm_scene_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "templates");
    std::filesystem::create_directories(root_ / "scenes");
    // Must follow the base SetUp, which points the content root at the sample content.
    SetContentRoot(root_);
  }
  void TearDown() override {
    // The base moves the content root elsewhere and resets the scenes before the folder is
    // deleted.
    SceneSerializationTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& folder, const std::string& name, const std::string& text) {
    std::ofstream(root_ / folder / (name + ".json")) << text;
  }
  std::filesystem::path root_;
};

// Every case must fail with SceneFileError; another exception type is not caught here and fails
// the test. For "bad_layer" the error must name templates/bad_layer.json and say that the layer
// has to be from 0 to 31.
TEST_P(SceneMalformedFileTest, ErrorNamesTheFileAndTheFault) {
  const BadFile& bad = GetParam();
  Write("templates", bad.name, bad.text);
  try {
    LoadTemplate(bad.name);
    // FAIL also returns from the test, so a template that loads by mistake is reported once.
    FAIL() << "no error for " << bad.name;
  } catch (const SceneFileError& error) {
    EXPECT_THAT(error.GetFile(), HasSubstr(std::string("templates/") + bad.name + ".json"));
    EXPECT_THAT(error.what(), HasSubstr(std::string(bad.name) + ".json: "));
    EXPECT_THAT(error.what(), HasSubstr(bad.fragment));
  }
}

// Names become test name suffixes, so they must be unique and use only letters, digits and
// underscores. Some cases depend on theirs: "includes_itself" refers to its own file. In
// "missing_template" the error names both the outer file and the absent not_there.json. The value
// 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it tests the
// finite-number checks and not the JSON parser.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneMalformedFileTest,
    ::testing::Values(
        BadFile{"invalid_json", R"({"name": "X",)", "invalid JSON"},
        BadFile{"not_object", R"([1, 2])", "expected an object"},
        BadFile{"missing_name", R"({"components": []})", "missing \"name\""},
        BadFile{"unknown_key", R"({"name": "X", "colour": 1})", "unknown key 'colour'"},
        BadFile{"unknown_type", R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        BadFile{"unknown_field", R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"sped": 1}}]})",
                "object 'X', component 'SampleSpinner': unknown field 'sped'"},
        BadFile{"wrong_type",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"speed": "fast"}}]})",
                "field 'speed': expected a number"},
        BadFile{"fraction_for_integer",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"turns": 2.5}}]})",
                "field 'turns': expected an integer"},
        BadFile{"bad_vector", R"({"name": "X", "transform": {"position": [1]}})", "\"position\" must be"},
        BadFile{"bad_layer", R"({"name": "X", "layer": 40})", "\"layer\" must be an integer from 0 to 31"},
        BadFile{"bad_reference",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"target": {"ref": "Nowhere"}}}]})",
                "field 'target': no object at path 'Nowhere'"},
        BadFile{"reference_without_component",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"partner": {"ref": "C"}}}],
                    "children": [{"name": "C"}]})",
                "object 'C' has no matching component"},
        BadFile{"unknown_operation",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"onSpin": [
                   {"target": {"ref": "", "component": "SampleSpinner"}, "operation": "Fly"}]}}]})",
                "onSpin'[0]: SampleSpinner has no operation 'Fly'"},
        BadFile{"bad_argument",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"onSpin": [
                   {"target": {"ref": "", "component": "SampleSpinner"}, "operation": "Spin", "argument": "fast"}]}}]})",
                "the argument does not fit operation 'Spin'"},
        BadFile{"missing_argument",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"onSpin": [
                   {"target": {"ref": "", "component": "SampleSpinner"}, "operation": "Spin"}]}}]})",
                "needs an argument"},
        BadFile{"missing_template", R"({"template": "not_there"})", "not_there.json: the file does not exist"},
        BadFile{"includes_itself", R"({"name": "X", "children": [{"template": "includes_itself"}]})",
                "template 'includes_itself' includes itself"},
        BadFile{"template_outside_content", R"({"template": "../../etc/passwd"})", "not a content name"},
        BadFile{"negative_count",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"turns": -2}}]})",
                "field 'turns': is -2, allowed 0 or more"},
        BadFile{"infinite_number",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"speed": 1e39}}]})",
                "field 'speed': expected a finite number"},
        BadFile{"infinite_position", R"({"name": "X", "transform": {"position": [1e39, 0]}})",
                "\"position\" must hold finite numbers"},
        BadFile{"infinite_rotation", R"({"name": "X", "transform": {"rotation": -1e39}})",
                "\"rotation\" must be a finite number (degrees)"},
        BadFile{"infinite_vector_field",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"offset": [0, 1e39]}}]})",
                "field 'offset': expected a finite number"},
        BadFile{"text_in_vector_field",
                R"({"name": "X", "components": [{"type": "SampleSpinner", "fields": {"offset": [0, "up"]}}]})",
                "field 'offset': expected a number"},
        BadFile{"empty", "  \n", "the file is empty"},
        BadFile{"too_deep", R"({"name": "X", "children": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
                "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneMalformedFileTest, MissingFileAndUnsafeNamesAreRefused) {
  EXPECT_THROW(LoadTemplate("absent"), SceneFileError);
  // Each name must be refused for its form. Checking the message matters, because an absent file
  // throws the same exception type and would hide a name that had slipped through to the file
  // system.
  for (const char* name : {"../escape", "/etc/passwd", "a//b", "a\\b", "", "./x", "c:x"}) {
    try {
      LoadTemplate(name);
      // Unlike FAIL this does not return, so the remaining names are still tried.
      ADD_FAILURE() << "accepted " << name;
    } catch (const SceneFileError& error) {
      EXPECT_THAT(error.what(), HasSubstr("not a content name")) << name;
    }
  }
}

TEST_F(SceneMalformedFileTest, FaultySceneChangesNothing) {
  auto kept = GameObject::Create("Kept");
  Scene& before = SceneManager::GetActiveScene();
  // A is valid and comes before the faulty B, so a loader that added objects to the scene as it
  // read them would leave A behind for the last check to find.
  Write("scenes", "broken", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
  EXPECT_THROW(SceneManager::LoadScene("broken"), SceneFileError);
  // A load without a mode normally makes the new scene active, as the sample scene test shows, so
  // the fault must surface before the old scene is given up.
  EXPECT_EQ(&SceneManager::GetActiveScene(), &before);
  EXPECT_EQ(SceneManager::GetSceneCount(), 1);
  EXPECT_TRUE(IsAlive(kept));
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// A component that throws while the scene loads makes a strict load fail naming the file, the
// object and the step, and leaves no half-loaded scene behind.
class FailingStart : public Component {
 public:
  // The file itself is well formed; the failure comes only when the component starts, which is a
  // later stage than the parsing faults above.
  void Start() override { throw std::runtime_error("no ground to stand on"); }
};

TEST_F(SceneMalformedFileTest, StrictLoadFailsWhenAComponentThrowsWhileLoading) {
  ComponentRegistry::Register<FailingStart>("FailingStart");
  Write("scenes", "failing", R"({"objects": [{"name": "Ground", "components": [{"type": "FailingStart"}]}]})");
  Write("scenes", "fine", R"({"objects": [{"name": "Fine", "components": [{"type": "SampleSpinner"}]}]})");
  // Compared with the count after the failure, so the check does not depend on how many scenes the
  // fixture starts with.
  const int before = SceneManager::GetSceneCount();
  try {
    SceneManager::LoadSceneStrict("failing", LoadSceneMode::Additive);
    ADD_FAILURE() << "the failing scene loaded";
  } catch (const SceneFileError& error) {
    EXPECT_THAT(error.GetFile(), HasSubstr("scenes/failing.json"));
    // The message joins the step, the object's name and the text of the thrown exception.
    EXPECT_THAT(error.what(), HasSubstr("Start of a component on 'Ground': no ground to stand on"));
  }
  EXPECT_EQ(SceneManager::GetSceneCount(), before);
  EXPECT_EQ(GameObject::Find("Ground"), nullptr);
  // A strict load right after a failed one must succeed, which shows that the failure left nothing
  // behind that blocks or fails the next load.
  EXPECT_NE(SceneManager::LoadSceneStrict("fine", LoadSceneMode::Additive), nullptr);
  EXPECT_NE(GameObject::Find("Fine"), nullptr);
  // The fixture's TearDown does not remove this type, so the test does it here.
  ComponentRegistry::Unregister("FailingStart");
}

}  // namespace
}  // namespace quillmoor::engine::testing
