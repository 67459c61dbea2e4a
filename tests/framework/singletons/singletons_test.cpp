/*
 * Covers two kinds of singleton made on first use: settings objects filled from a JSON resource
 * looked up by class name, and scene components placed under one shared root object. The settings
 * classes differ in how they are filled and in what the fixture's in-memory loader answers for
 * them, and the loader counts its calls to show when a lookup happens. The component tests drive
 * registration, destruction and re-creation through real game objects. The accessors are static,
 * so state kept per class can outlast a fixture; for that reason no singleton class is used by two
 * tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "framework/singletons/scriptable_singleton.h"
#include "framework/singletons/singleton_behaviour.h"

namespace quillmoor::singletontest {

// Filled by nlohmann's from_json.
class TargetSettings : public framework::ScriptableSingleton<TargetSettings> {
 public:
  int frame_rate = 30;
  std::string platform = "none";
};
// nlohmann finds this by argument-dependent lookup, so it has to stay in the namespace of
// TargetSettings. An absent key keeps the member's current value: {"frameRate": 60} alone would
// give 60 and "none".
inline void from_json(const nlohmann::json& json, TargetSettings& settings) {
  settings.frame_rate = json.value("frameRate", settings.frame_rate);
  settings.platform = json.value("platform", settings.platform);
}

// Filled by its FromJson override.
class MenuSettings : public framework::ScriptableSingleton<MenuSettings> {
 public:
  // at() throws when the key is absent, unlike value() above, so a resource without a title cannot
  // be half accepted.
  void FromJson(const nlohmann::json& data) override { title = data.at("title").get<std::string>(); }
  std::string title = "default";
};

// The fixture's loader has no resource of this name, so 7 is what the default copy must show.
class MissingSettings : public framework::ScriptableSingleton<MissingSettings> {
 public:
  int value = 7;
};

// Same reader as MenuSettings, but its resource lacks the title key, so FromJson throws while the
// object is being filled.
class BrokenSettings : public framework::ScriptableSingleton<BrokenSettings> {
 public:
  void FromJson(const nlohmann::json& data) override { title = data.at("title").get<std::string>(); }
  std::string title = "default";
};

class Runner : public framework::SingletonBehaviour<Runner> {};
class Debugger : public framework::SingletonBehaviour<Debugger> {};
class Timer : public framework::SingletonBehaviour<Timer> {};
class Sound : public framework::SingletonBehaviour<Sound> {};
class Loner : public framework::SingletonBehaviour<Loner> {
 public:
  // Returning false keeps the component out of the global instance count, and InstanceIfExist does
  // not find it.
  bool IsSingletonObject() const override { return false; }
};

}  // namespace quillmoor::singletontest

// The names match the strings the fixture's loader compares with and the object names the
// component tests expect; keep them in step.
QM_REGISTER_TYPE(quillmoor::singletontest::TargetSettings, "Quillmoor.Tests", "TargetSettings");
QM_REGISTER_TYPE(quillmoor::singletontest::MenuSettings, "Quillmoor.Tests", "MenuSettings");
QM_REGISTER_TYPE(quillmoor::singletontest::MissingSettings, "Quillmoor.Tests", "MissingSettings");
QM_REGISTER_TYPE(quillmoor::singletontest::BrokenSettings, "Quillmoor.Tests", "BrokenSettings");
QM_REGISTER_TYPE(quillmoor::singletontest::Runner, "Quillmoor.Tests", "Runner");
QM_REGISTER_TYPE(quillmoor::singletontest::Debugger, "Quillmoor.Tests", "Debugger");
QM_REGISTER_TYPE(quillmoor::singletontest::Timer, "Quillmoor.Tests", "Timer");
QM_REGISTER_TYPE(quillmoor::singletontest::Sound, "Quillmoor.Tests", "Sound");
QM_REGISTER_TYPE(quillmoor::singletontest::Loner, "Quillmoor.Tests", "Loner");

namespace quillmoor::framework {
namespace {

using namespace quillmoor::singletontest;

class ScriptableSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lookups that find nothing are counted too. The lambda captures the fixture, so it must not
    // stay installed after the test.
    SetSingletonResourceLoader([this](std::string_view name) -> std::optional<nlohmann::json> {
      ++loads;
      if (name == "TargetSettings") return nlohmann::json{{"frameRate", 60}, {"platform", "GooglePlay"}};
      if (name == "MenuSettings") return nlohmann::json{{"title", "Main"}};
      // Valid JSON with the wrong key: the error comes from BrokenSettings::FromJson and not from
      // the lookup.
      if (name == "BrokenSettings") return nlohmann::json{{"heading", 3}};
      return std::nullopt;
    });
  }
  void TearDown() override { SetSingletonResourceLoader(nullptr); }
  int loads = 0;
};

TEST_F(ScriptableSingletonTest, LoadsOnceByClassName) {
  EXPECT_EQ(TargetSettings::FileName(), "TargetSettings");
  auto settings = TargetSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->frame_rate, 60);
  EXPECT_EQ(settings->platform, "GooglePlay");
  EXPECT_EQ(TargetSettings::Instance(), settings);
  EXPECT_TRUE(TargetSettings::DoesInstanceExist());
  // Neither the second Instance() nor DoesInstanceExist() looked the resource up again.
  // MenuSettings is read after this check because its own lookup would make the count 2.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(MenuSettings::Instance()->title, "Main");
}

TEST_F(ScriptableSingletonTest, MissingResourceGivesOneDefaultCopy) {
  EXPECT_FALSE(MissingSettings::DoesInstanceExist());
  EXPECT_FALSE(MissingSettings::DoesInstanceExist());
  EXPECT_EQ(loads, 2);  // looked up again each time
  // The third lookup also finds nothing, and now a default object is made and kept. The calls
  // after it use that object, so the count stays at 3.
  auto settings = MissingSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->value, 7);
  EXPECT_EQ(MissingSettings::Instance(), settings);
  EXPECT_TRUE(MissingSettings::DoesInstanceExist());
  EXPECT_EQ(loads, 3);
}

TEST_F(ScriptableSingletonTest, UnreadableResourceCountsAsNone) {
  // The exception thrown by FromJson reaches neither caller: the first gets false, the second a
  // default object.
  EXPECT_FALSE(BrokenSettings::DoesInstanceExist());
  EXPECT_EQ(BrokenSettings::Instance()->title, "default");
}

TEST(ScriptableSingletonFileTest, DefaultLoaderReadsTheContentResources) {
  // The content root is shared by the whole process, so it is put back at the end.
  const auto previous_root = engine::GetContentRoot();
  const auto root = std::filesystem::temp_directory_path() / ("qm_singletons_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "resources");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader reads it.
  std::ofstream(root / "resources" / "FileSettings.json") << R"({"title": "from file"})";
  std::ofstream(root / "resources" / "Faulty.json") << "{ not json";
  engine::SetContentRoot(root);
  const auto loaded = LoadSingletonResource("FileSettings");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->at("title"), "from file");
  EXPECT_FALSE(LoadSingletonResource("Faulty").has_value());
  EXPECT_FALSE(LoadSingletonResource("NoSuchResource").has_value());
  EXPECT_FALSE(LoadSingletonResource("../escape").has_value());
  engine::SetContentRoot(previous_root);
  std::filesystem::remove_all(root);
}

class SingletonBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
  }
  void TearDown() override { engine::SceneManager::Reset(); }
};

TEST_F(SingletonBehaviourTest, InstanceIfExistNeverCreatesAndInstanceCreatesUnderTheRoot) {
  EXPECT_EQ(Runner::InstanceIfExist(), nullptr);
  EXPECT_FALSE(Runner::HasFoundInstance());
  EXPECT_EQ(engine::GameObject::Find("AutoSingletons"), nullptr);

  auto runner = Runner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(Runner::HasFoundInstance());
  EXPECT_EQ(Runner::Instance(), runner);
  EXPECT_EQ(Runner::InstanceIfExist(), runner);
  EXPECT_EQ(EngineSingleton<Runner>::GlobalInstanceCount(), 1);

  auto root = engine::GameObject::Find("AutoSingletons");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetScene()->IsPersistent());
  ASSERT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->GetChild(0).GetName(), "Runner");
  // Compared by address: the component sits on the child itself.
  EXPECT_EQ(&runner->GetGameObject(), &root->GetChild(0));

  // A second class shares the root.
  auto debugger = Debugger::Instance();
  EXPECT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(&debugger->GetTransform().GetParent()->GetGameObject(), root.get());
}

TEST_F(SingletonBehaviourTest, FirstRegisteredWinsAndADestroyedOneIsReplaced) {
  auto first_object = engine::GameObject::Create("first");
  auto first = first_object->AddComponent<Timer>();
  auto second = engine::GameObject::Create("second")->AddComponent<Timer>();
  EXPECT_EQ(EngineSingleton<Timer>::GlobalInstanceCount(), 2);
  EXPECT_EQ(Timer::Instance(), first);

  engine::DestroyImmediate(*first_object);
  EXPECT_EQ(EngineSingleton<Timer>::GlobalInstanceCount(), 1);
  // The remaining component is not promoted: one is still counted, yet no instance is found.
  EXPECT_FALSE(Timer::HasFoundInstance());
  auto created = Timer::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created, second);
  EXPECT_EQ(created->GetGameObject().GetName(), "Timer");
  // Instance() made a new object instead of adopting the second one, so the count rose from 1 to
  // 2.
  EXPECT_EQ(EngineSingleton<Timer>::GlobalInstanceCount(), 2);
  EXPECT_EQ(Timer::Instance(), created);
}

TEST_F(SingletonBehaviourTest, NeverRecreatedAfterTheLastOneWasDestroyed) {
  auto sound = Sound::Instance();
  ASSERT_NE(sound, nullptr);
  // This takes the count to zero, whereas the Timer test always had one left. From here Instance()
  // creates nothing, which the empty root confirms.
  engine::DestroyImmediate(sound->GetGameObject());
  EXPECT_TRUE(EngineSingleton<Sound>::DestroySingletonCalled());
  EXPECT_EQ(Sound::Instance(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("AutoSingletons")->GetChildCount(), 0);
  // A component placed later still registers.
  auto late = engine::GameObject::Create("late")->AddComponent<Sound>();
  EXPECT_EQ(Sound::Instance(), late);
}

TEST_F(SingletonBehaviourTest, ComponentsThatOptOutAreNotCounted) {
  engine::GameObject::Create("loner")->AddComponent<Loner>();
  EXPECT_EQ(EngineSingleton<Loner>::GlobalInstanceCount(), 0);
  EXPECT_EQ(Loner::InstanceIfExist(), nullptr);
}

}  // namespace
}  // namespace quillmoor::framework
