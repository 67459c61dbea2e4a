/*
 * Checks DataStateService, a tree of typed values in front of the player preferences. Get looks in
 * the tree, then in the store, and keeps the stored value or the default in the tree; Set writes
 * both unless told to stay in memory. The later tests check that the class-wide instance, the
 * service container and the start-up queue end up sharing one tree. CustomPlayerPrefs and the
 * instance slot are static, so the fixture attaches its own store for each test, and tests that
 * use the slot clear it before and after.
 */
#include "framework/datastate/data_state_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/preferences_store.h"
#include "framework/container/service_container.h"
#include "framework/container/services.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

struct Counters {
  int opened = 0;
  std::string label;
};
// Gives Counters a JSON form, so it is saved as one string such as {"opened":1,"label":"y"}.
QM_JSON_OBJECT(Counters, opened, label)

class DataStateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs in parallel processes out of each other's directory.
    dir_ = fs::temp_directory_path() / ("qm_ds_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_));
    CustomPlayerPrefs::SetStore(&store_);
  }
  void TearDown() override {
    // CustomPlayerPrefs holds a plain pointer to store_, so it is detached before the store closes
    // and the fixture is destroyed.
    CustomPlayerPrefs::SetStore(nullptr);
    store_.Close();
    fs::remove_all(dir_);
  }
  // Opens a second store on the same directory, which sees only what has been flushed; asking
  // store_ would also count unsaved changes.
  bool SavedOnDisk(const char* key) {
    engine::PreferencesStore disk;
    EXPECT_TRUE(disk.Open(dir_));
    return disk.HasKey(key);
  }

  fs::path dir_;
  engine::PreferencesStore store_;
  // Never handed store_ directly; it reaches the store through CustomPlayerPrefs.
  DataStateService service_;
};

TEST_F(DataStateServiceTest, GetReadsAMissingPathFromTheStoreOnce) {
  store_.SetInt("coins", 40);
  int calls = 0;
  service_.AddListener("coins", [&](const std::any& oldValue, const std::any& newValue) {
    ++calls;
    // Loading from the store notifies listeners like a set. The old value is the int zero, not the
    // default 5 passed to Get.
    EXPECT_EQ(std::any_cast<int>(oldValue), 0);
    EXPECT_EQ(std::any_cast<int>(newValue), 40);
  });
  int value = 0;
  EXPECT_FALSE(service_.TryGet("coins", value));  // the tree only
  // The stored 40 wins over the default 5 and is placed in the tree, which is why TryGet succeeds
  // on the next line.
  EXPECT_EQ(service_.Get("coins", 5), 40);
  EXPECT_TRUE(service_.TryGet("coins", value));
  EXPECT_EQ(calls, 1);
  // Later reads come from the tree, not the store.
  store_.SetInt("coins", 41);
  EXPECT_EQ(service_.Get("coins", 5), 40);
}

TEST_F(DataStateServiceTest, DefaultsLandInTheTreeWithoutWritingTheStore) {
  EXPECT_TRUE(service_.Get("x", true));
  EXPECT_FALSE(store_.HasKey("x"));
  // The default of the first call became the value of x, so the different default given here is
  // ignored.
  EXPECT_TRUE(service_.Get("x", false));
  EXPECT_EQ(service_.Get<std::string>("name", "anon"), "anon");
  EXPECT_EQ(service_.Get("when", engine::DateTime(2020, 1, 1)), engine::DateTime(2020, 1, 1));
  EXPECT_EQ(service_.Get("counters", Counters{2, "d"}).opened, 2);
  // None of the five paths left a key behind, so a default used once is not saved as if the player
  // had chosen it.
  EXPECT_EQ(store_.Count(), 0u);
}

TEST_F(DataStateServiceTest, EveryKindReadsWithThePrefsEncodings) {
  CustomPlayerPrefs::SetInt("b1", 1);
  CustomPlayerPrefs::SetInt("b2", 2);
  CustomPlayerPrefs::SetFloat("f", 2.5f);
  const engine::DateTime when(2024, 2, 3, 4, 5, 6, engine::DateTimeKind::Utc);
  CustomPlayerPrefs::SetDateTime("d", when);
  CustomPlayerPrefs::SetObjectValue("o", Counters{3, "x"});
  EXPECT_TRUE(service_.Get("b1", false));
  // The stored 2 reads as false even with a default of true: a bool is true for 1, not for every
  // nonzero number.
  EXPECT_FALSE(service_.Get("b2", true));
  EXPECT_EQ(service_.Get("f", 0.0f), 2.5f);
  EXPECT_EQ(service_.Get("d", engine::DateTime()), when);
  EXPECT_EQ(service_.Get("o", Counters{}).label, "x");

  // A corrupt saved date reads as the default (the prefs warn about it).
  CustomPlayerPrefs::SetString("bad_date", "soon");
  EXPECT_EQ(service_.Get("bad_date", when), when);
  // No lenient second read here.
  CustomPlayerPrefs::SetString("bad_object", R"({"opened":"three"})");
  // Unlike the corrupt date, an object whose field has the wrong type throws and does not fall
  // back to the default.
  EXPECT_THROW(service_.Get("bad_object", Counters{}), JsonMapperError);
}

TEST_F(DataStateServiceTest, SetWritesTheStoreUnflushedThenTheTree) {
  int calls = 0;
  service_.AddListener("x", [&](const std::any&, const std::any&) { ++calls; });
  service_.Set("x", 3);
  EXPECT_EQ(store_.GetInt("x"), 3);
  EXPECT_EQ(store_.GetKind("x"), engine::PreferenceKind::Int);
  // The open store already has x, but the files do not until the preferences are saved.
  EXPECT_FALSE(SavedOnDisk("x"));
  EXPECT_EQ(calls, 1);
  // The tree remembers that x is an int, so a bool read throws, even though the store keeps bools
  // as ints too.
  EXPECT_THROW(service_.Get("x", false), InvalidCastError);

  service_.Set("flag", true);
  service_.Set("name", "tank");
  // A date is saved as the decimal text of its ToBinary value, so the kind, here Utc, is kept
  // along with the ticks.
  service_.Set("when", engine::DateTime(5, engine::DateTimeKind::Utc));
  service_.Set("counters", Counters{1, "y"});
  // The false keeps the value out of the store; it lives only in the tree.
  service_.Set("memory_only", 1, false);
  EXPECT_EQ(store_.GetInt("flag"), 1);
  EXPECT_EQ(store_.GetString("name"), "tank");
  EXPECT_EQ(store_.GetString("when"), std::to_string(engine::DateTime(5, engine::DateTimeKind::Utc).ToBinary()));
  EXPECT_EQ(store_.GetString("counters"), R"({"opened":1,"label":"y"})");
  EXPECT_FALSE(store_.HasKey("memory_only"));
  EXPECT_EQ(service_.Get("memory_only", 0), 1);
}

TEST_F(DataStateServiceTest, AFailedSetLeavesStoreAndTreeAlone) {
  service_.Set("x", 3);
  // A bool is saved as an int, so writing the store ahead of the type check would leave 1 there
  // while the tree still held 3.
  EXPECT_THROW(service_.Set("x", true), InvalidCastError);
  EXPECT_EQ(store_.GetKind("x"), engine::PreferenceKind::Int);
  EXPECT_EQ(service_.Get("x", 0), 3);
}

TEST_F(DataStateServiceTest, RemoveDeletesKeyAndValueWithoutFlushing) {
  service_.Set("a", 1);
  service_.Set("a.b", 2);
  CustomPlayerPrefs::Save();
  // In the tree this drops a together with a.b below it, but the store loses only the key a. A
  // later Get of a.b would therefore load the saved 2 again.
  service_.Remove("a");
  EXPECT_FALSE(store_.HasKey("a"));
  EXPECT_TRUE(store_.HasKey("a.b"));  // only the key of the path itself
  int value = 0;
  EXPECT_FALSE(service_.TryGet("a.b", value));
  // Both keys were flushed by Save, and Remove does not flush, so the files still hold a.
  EXPECT_TRUE(SavedOnDisk("a"));
}

TEST_F(DataStateServiceTest, InitializeTakesTheClassWideSlotOnlyWhenNothingResolves) {
  DataStateService::SetInstance(nullptr);
  ServiceContainer container;
  auto queued = std::make_shared<DataStateService>();
  bool completed = false;
  // The container is empty, so the interface does not resolve and the service puts itself in the
  // slot. Completion is reported before the call returns.
  queued->InitializeService(
      container, [&] { completed = true; }, nullptr);
  EXPECT_TRUE(completed);
  EXPECT_EQ(DataStateService::Instance(), queued);

  // A container that already resolves the interface leaves the slot alone.
  auto first = std::make_shared<DataStateService>();
  CreateService<DataStateService>(container, first).BindTo<IDataStateService>().AsSingleton();
  auto second = std::make_shared<DataStateService>();
  // Null callbacks are accepted. Since first already answers for the interface, second does not
  // replace queued in the slot.
  second->InitializeService(container, nullptr, nullptr);
  EXPECT_EQ(DataStateService::Instance(), queued);
  DataStateService::SetInstance(nullptr);
}

TEST_F(DataStateServiceTest, InstanceBeforeTheQueueStillLeavesOneTree) {
  DataStateService::SetInstance(nullptr);
  // Nothing registered yet: Instance creates and registers one.
  ASSERT_FALSE(Services::GetService<IDataStateService>());
  const auto early = DataStateService::Instance();
  ASSERT_TRUE(early);
  EXPECT_EQ(DataStateService::Instance(), early);
  EXPECT_EQ(Services::GetService<IDataStateService>(), early);
  early->Set("memory", 1, false);

  // The queued service starts, finds the interface resolvable, keeps out of the class-wide
  // slot and works on the early service's tree.
  auto queued = std::make_shared<DataStateService>();
  bool completed = false;
  queued->InitializeService(
      Services::Container(), [&] { completed = true; }, nullptr);
  EXPECT_TRUE(completed);
  EXPECT_EQ(DataStateService::Instance(), early);
  int value = 0;
  EXPECT_TRUE(queued->TryGet("memory", value));
  EXPECT_EQ(value, 1);
  // Sharing works in both directions: a write through the queued service is visible through the
  // early one.
  queued->Set("later", 2, false);
  EXPECT_TRUE(early->TryGet("later", value));
  // Compares addresses, so two trees with equal contents would not pass. The cast is needed
  // because early is held by its interface.
  EXPECT_EQ(&queued->State(), &std::dynamic_pointer_cast<DataStateService>(early)->State());
  DataStateService::SetInstance(nullptr);
}

// The same through the real start-up queue: the early instance is the queued service, and the
// queue neither fails on registering it twice nor starts a second one.
TEST_F(DataStateServiceTest, InstanceBeforeTheQueueIsTheQueuedService) {
  DataStateService::SetInstance(nullptr);
  const auto early = DataStateService::Instance();
  early->Set("memory", 1, false);

  // Uses the same container that Instance registered the early service in; with a separate one the
  // queue could not find it.
  InitializationQueue queue(Services::Container());
  bool completed = false;
  std::vector<InitializationStatus> errors;
  std::vector<std::shared_ptr<engine::Object>> started;
  queue.SetOnComplete([&] { completed = true; });
  queue.SetOnError([&](IInitializableService*, InitializationStatus status) { errors.push_back(status); });
  // Records each service the queue is about to start, which shows that exactly one starts and that
  // it is the early object.
  queue.AddOnServicePreInit([&](const std::shared_ptr<engine::Object>& service) { started.push_back(service); });
  queue.AddService<DataStateService>();
  queue.Apply();

  EXPECT_TRUE(completed);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], std::dynamic_pointer_cast<engine::Object>(early));
  EXPECT_EQ(Services::GetService<IDataStateService>(), early);
  EXPECT_EQ(DataStateService::Instance(), early);
  int value = 0;
  EXPECT_TRUE(DataStateService::Instance()->TryGet("memory", value));
  EXPECT_EQ(value, 1);
  DataStateService::SetInstance(nullptr);
}

TEST(DataStateServiceQueueTest, DeclaresItsPlaceInTheStartUpQueue) {
  const InitQueueServiceAttribute attribute = DataStateService::GetInitQueueServiceAttribute();
  EXPECT_EQ(attribute.order, -667);
  // The queue entry names the interface that Instance and GetService look up, not the concrete
  // class.
  EXPECT_EQ(attribute.bindTo, engine::TypeOf<IDataStateService>());
}

}  // namespace
}  // namespace quillmoor::framework
