/*
 * Checks which objects and scenes survive when scenes are loaded, unloaded or given new roots.
 * Each test starts from the fixture's reset manager, builds objects in the active scene, then
 * loads sample content or a file of its own. Results are read through object liveness, scene
 * counts, the active scene, listener events and the recorder journal.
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

using ::testing::ElementsAre;

// Finds the sample scene's other root from Awake: every object is in the scene by then.
class FindsTurretOnAwake : public Component {
 public:
  // Static because the test never holds the component that the loader creates; it has to be set to
  // false before each load.
  static inline bool found = false;

 protected:
  void Awake() override { found = GameObject::Find("Turret") != nullptr; }
};

class SceneManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SampleSpinner::Register();
    ComponentRegistry::Register<FindsTurretOnAwake>("FindsTurretOnAwake");
    SetContentRoot(QM_CONTENT_DIR);
  }
  void TearDown() override {
    // The base fixture does not undo registrations, so this one removes its own type.
    ComponentRegistry::Unregister("FindsTurretOnAwake");
    SetContentRoot("content");
    SceneTest::TearDown();
  }
};

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoadAndOthersAreDestroyed) {
  auto kept = GameObject::Create("Kept");
  kept->AddComponent<Recorder>();
  auto child = GameObject::Create("KeptChild", &kept->GetTransform());
  // Takes the whole tree along: KeptChild is reported in the persistent scene too, without a call
  // of its own.
  DontDestroyOnLoad(*kept);
  auto lost = GameObject::Create("Lost");
  lost->AddComponent<Recorder>();
  DontDestroyOnLoad(*child);  // not a root: ignored
  Scene& untitled = SceneManager::GetActiveScene();
  EXPECT_EQ(kept->GetScene(), &SceneManager::GetPersistentScene());
  EXPECT_EQ(child->GetScene(), &SceneManager::GetPersistentScene());
  // Drops the entries from the setup above, so the next journal holds only what the load causes.
  TakeJournal();

  auto loaded = SceneManager::LoadScene("samples/spinner_range", LoadSceneMode::Single);
  // Kept also has a Recorder, so its absence here shows that it was neither disabled nor
  // destroyed.
  EXPECT_THAT(TakeJournal(), ElementsAre("Lost.OnDisable", "Lost.OnDestroy"));
  EXPECT_FALSE(IsAlive(lost));
  EXPECT_TRUE(IsAlive(kept));
  EXPECT_TRUE(IsAlive(child));
  // The persistent scene still holds Kept but is not counted.
  EXPECT_EQ(SceneManager::GetSceneCount(), 1);
  EXPECT_EQ(&SceneManager::GetSceneAt(0), loaded.get());
  EXPECT_EQ(&SceneManager::GetActiveScene(), loaded.get());
  EXPECT_NE(&SceneManager::GetActiveScene(), &untitled);
  EXPECT_EQ(GameObject::Find("Kept"), kept);

  // Loading the same name again makes a new scene and unloads the first; the pointer in loaded
  // still allows asking the old one.
  SceneManager::LoadScene("samples/spinner_range", LoadSceneMode::Single);
  EXPECT_FALSE(loaded->IsLoaded());
  EXPECT_TRUE(IsAlive(kept));
  EXPECT_FALSE(SceneManager::UnloadScene(SceneManager::GetPersistentScene()));
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsScenesAndUnloadDestroysOnlyItsObjects) {
  auto first = GameObject::Create("First");
  Scene& untitled = SceneManager::GetActiveScene();
  std::vector<std::string> events;
  SceneManager::AddSceneLoadedListener([&](Scene& scene, LoadSceneMode mode) {
    events.push_back("loaded " + scene.GetName() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
  });
  SceneManager::AddSceneUnloadedListener([&](Scene& scene) { events.push_back("unloaded " + scene.GetName()); });

  auto added = SceneManager::LoadScene("samples/spinner_range", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::GetSceneCount(), 2);
  // An additive load does not change the active scene; that takes the explicit SetActiveScene
  // below.
  EXPECT_EQ(&SceneManager::GetActiveScene(), &untitled);
  auto turret = GameObject::Find("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->GetScene(), added.get());

  EXPECT_TRUE(SceneManager::SetActiveScene(*added));
  EXPECT_EQ(GameObject::Create("New")->GetScene(), added.get());
  // This unloads the active scene, so the manager has to fall back to the one that remains.
  EXPECT_TRUE(SceneManager::UnloadScene(*added));
  EXPECT_FALSE(IsAlive(turret));
  EXPECT_TRUE(IsAlive(first));
  EXPECT_EQ(&SceneManager::GetActiveScene(), &untitled);
  EXPECT_FALSE(SceneManager::UnloadScene(untitled));  // the last scene stays
  EXPECT_THAT(events, ElementsAre("loaded SpinnerRange additive", "unloaded SpinnerRange"));
}

TEST_F(SceneManagerTest, AwakeOfALoadedSceneSeesEveryObjectOfIt) {
  // A folder per process: test processes run side by side.
  auto folder = std::filesystem::path(::testing::TempDir()) / ("qm_scene_manager_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto file = folder / "qm_awake_scene.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load. Finder comes before Turret on purpose: if Awake ran as each object was built, Find would
  // return null.
  std::ofstream(file) << R"({"objects": [{"name": "Finder", "components": [{"type": "FindsTurretOnAwake"}]},
                                          {"template": "samples/spinner", "name": "Turret"}]})";
  FindsTurretOnAwake::found = false;
  auto scene = SceneManager::LoadSceneFromFile(file, LoadSceneMode::Additive);
  EXPECT_TRUE(FindsTurretOnAwake::found);
  // The JSON has no scene name, so the name comes from the file name without its extension.
  EXPECT_EQ(scene->GetName(), "qm_awake_scene");
  EXPECT_EQ(scene->GetPath(), file);
  std::filesystem::remove_all(folder);
}

TEST_F(SceneManagerTest, MovingARootBetweenScenes) {
  auto object = GameObject::Create("Mover");
  auto other = SceneManager::CreateScene("Other");
  SceneManager::MoveGameObjectToScene(*object, *other);
  EXPECT_EQ(object->GetScene(), other.get());
  EXPECT_EQ(other->GetRootCount(), 1);
  // Other holds one root, so a count of 0 also shows that CreateScene left the first scene active.
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 0);
  EXPECT_EQ(SceneManager::GetSceneByName("Other"), other);
}

}  // namespace
}  // namespace quillmoor::engine::testing
