/*
 * Exercises the start-up check that lets the application run or refuses it by a flag in A/B test
 * data, along with the typed lookup that supplies the data and the storage that names the required
 * data classes. The service tests put a fake A/B service in a container, run InitializeService and
 * look at which callback fired; the queue test drives the same check through an
 * InitializationQueue. The popup service is found through the static Services locator instead of
 * the container, so the order of registration matters inside that test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/analytics/services.h"
#include "contracts/device/services.h"
#include "engine/scene/serialization.h"
#include "framework/container/service_container.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/container/services.h"
#include "framework/contracts/remote_availability_ab_test_data.h"
#include "framework/logging/custom_debug.h"
#include "framework/module_services/remote_availability_service.h"
#include "framework/module_services/required_ab_data_storage.h"
#include "framework/startup/initialization_queue.h"
#include "support/log_capture.h"

namespace quillmoor::framework::availability_test {

// An A/B test service holding whichever data objects a test gives it.
class FakeAbTestService : public engine::Object, public analytics::IAbTestService {
 public:
  // The key is the static type T, so a second call for the same T replaces the first object.
  // Ownership is shared: a test that keeps its own pointer can change the data later and the fake
  // hands out the changed object.
  template <class T>
  void Set(std::shared_ptr<T> data) {
    data_[engine::TypeOf<T>()] = std::move(data);
  }

 protected:
  // Null means "not held". GetTestData turns that into a fresh default object, as the lookup test
  // at the end of the AB tests shows.
  std::shared_ptr<void> FindTestData(engine::TypeId type) override {
    auto it = data_.find(type);
    return it == data_.end() ? nullptr : it->second;
  }

 private:
  // shared_ptr<void> forgets the type but keeps the deleter it was made with, so each object is
  // still destroyed as its real type.
  std::unordered_map<engine::TypeId, std::shared_ptr<void>> data_;
};

class RecordingPopups : public engine::Object, public device::ISystemPopupService {
 public:
  void ShowPopupWithoutButtons(const std::string& title, const std::string& message) override {
    // Title and text are joined with a bar so that one string comparison checks both, as in
    // "Error|Sorry, ...".
    shown.push_back(title + "|" + message);
  }
  std::vector<std::string> shown;
};

// A later start-up step that records whether the queue reached it.
class LaterService : public engine::Object, public IInitializableService {
 public:
  // Order 4 puts this step behind the availability check, whose order is 3.
  QM_INIT_QUEUE_SERVICE(4);
  // Static because the queue is given only the type, which leaves a test no instance to ask. The
  // count outlives a queue, so it has to be zeroed before a run that checks it.
  static inline int started = 0;
  void InitializeService(IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) override {
    ++started;
    onCompleteCallback();
  }
};

// A data class the fake is never given, used for the default path of the lookup and as a second
// name in the storage.
class UnrelatedAbData {
 public:
  int value = 0;
};

}  // namespace quillmoor::framework::availability_test

QM_REGISTER_TYPE(quillmoor::framework::availability_test::FakeAbTestService, "Quillmoor.Tests", "FakeAbTestService");
QM_REGISTER_TYPE(quillmoor::framework::availability_test::RecordingPopups, "Quillmoor.Tests", "RecordingPopups");
QM_REGISTER_TYPE(quillmoor::framework::availability_test::LaterService, "Quillmoor.Tests", "LaterService");
// The two texts are joined with a dot: this class is known as "Quillmoor.Tests.UnrelatedAbData",
// the name the storage test compares and parses.
QM_REGISTER_TYPE(quillmoor::framework::availability_test::UnrelatedAbData, "Quillmoor.Tests", "UnrelatedAbData");

namespace quillmoor::framework::availability_test {
namespace {

// What one InitializeService call reported. The two vectors run in parallel: the same index in
// both belongs to the same error call.
struct Outcome {
  bool completed = false;
  std::vector<InitializationStatus> errors;
  std::vector<IInitializableService*> reporters;
};

// The callbacks hold a reference to a local, so this works only for a service that reports before
// InitializeService returns. A late call would write to an object that is gone.
Outcome Initialize(RemoteAvailabilityService& service, IServiceContainer& container) {
  Outcome outcome;
  service.InitializeService(
      container, [&] { outcome.completed = true; },
      [&](IInitializableService* reporter, InitializationStatus status) {
        outcome.reporters.push_back(reporter);
        outcome.errors.push_back(status);
      });
  return outcome;
}

TEST(RemoteAvailabilityServiceTest, RunsWithoutAnAbServiceAndWithTheCodeDefaults) {
  testing::LogCapture log;
  RemoteAvailabilityService service;
  // With no A/B service there is nothing to ask, and the check lets the start go on.
  ServiceContainer empty;
  auto outcome = Initialize(service, empty);
  EXPECT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.errors.empty());

  // A service that holds no availability data hands out the class's defaults: enabled.
  ServiceContainer container;
  AddSingletonService<FakeAbTestService, analytics::IAbTestService>(container, std::make_shared<FakeAbTestService>());
  outcome = Initialize(service, container);
  EXPECT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.errors.empty());
  // The message is looked for only in builds where CustomDebug is compiled in.
  if constexpr (CustomDebug::Enable) {
    EXPECT_TRUE(log.Contains("Application is allowed to run"));
  }

  EXPECT_EQ(RemoteAvailabilityService::GetInitQueueServiceAttribute().order, 3);
  EXPECT_TRUE(RemoteAvailabilityService::GetInitQueueServiceAttribute().bindTo.IsEmpty());
}

TEST(RemoteAvailabilityServiceTest, SwitchedOffApplicationFailsWithOrWithoutAPopupService) {
  testing::LogCapture log;
  RemoteAvailabilityService service;
  ServiceContainer container;
  auto abTests = std::make_shared<FakeAbTestService>();
  auto data = std::make_shared<RemoteAvailabilityAbTestData>();
  data->IsApplicationEnabled = false;
  // The fake now shares this object, so setting the flag through data further down changes what
  // the next run reads without registering anything again.
  abTests->Set(data);
  AddSingletonService<FakeAbTestService, analytics::IAbTestService>(container, abTests);

  // No popup service registered yet (the locator's getter keeps one once found, so this comes first).
  ASSERT_EQ(Services::SystemPopupService(), nullptr);
  auto outcome = Initialize(service, container);
  EXPECT_FALSE(outcome.completed);
  ASSERT_EQ(outcome.errors, std::vector<InitializationStatus>{InitializationStatus::Failed});
  // front() is valid here because the fatal check above proved one error, and an error call fills
  // both vectors.
  EXPECT_EQ(outcome.reporters.front(), &service);
  if constexpr (CustomDebug::Enable) {
    EXPECT_TRUE(log.Contains("Application is not allowed to run"));
    EXPECT_FALSE(log.Contains("Application is allowed to run"));
  }

  auto popups = std::make_shared<RecordingPopups>();
  // Registering the test's own pointer lets it read the popups afterwards.
  Services::CreateServiceSingleton<device::ISystemPopupService, RecordingPopups>(popups);
  outcome = Initialize(service, container);
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.errors, std::vector<InitializationStatus>{InitializationStatus::Failed});
  // One entry only: the first refused run had no popup service to show anything.
  EXPECT_EQ(popups->shown, std::vector<std::string>{"Error|Sorry, this game is unavailable in your country"});

  // Switched back on by the data: the start goes on and no popup is added.
  data->IsApplicationEnabled = true;
  outcome = Initialize(service, container);
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(popups->shown.size(), 1u);
}

TEST(RemoteAvailabilityServiceTest, ASwitchedOffApplicationStopsTheStartUpQueue) {
  testing::LogCapture log;
  ServiceContainer container;
  auto abTests = std::make_shared<FakeAbTestService>();
  auto data = std::make_shared<RemoteAvailabilityAbTestData>();
  data->IsApplicationEnabled = false;
  abTests->Set(data);
  AddSingletonService<FakeAbTestService, analytics::IAbTestService>(container, abTests);

  bool completed = false;
  std::vector<InitializationStatus> errors;
  InitializationQueue queue(container);
  // LaterService is added first on purpose. The queue sorts by the order attribute, 3 before 4, so
  // the check still runs ahead of it.
  queue.AddService<LaterService>()
      .AddService<RemoteAvailabilityService>()
      .SetOnComplete([&] { completed = true; })
      .SetOnError([&](IInitializableService*, InitializationStatus status) { errors.push_back(status); });
  LaterService::started = 0;
  queue.Apply();
  EXPECT_FALSE(completed);
  EXPECT_EQ(errors, std::vector<InitializationStatus>{InitializationStatus::Failed});
  EXPECT_EQ(LaterService::started, 0);  // the step after the check never starts

  data->IsApplicationEnabled = true;
  // A second queue on the same container. completed is still false from the refused run, so
  // finding it true proves that this run set it.
  InitializationQueue allowed(container);
  allowed.AddService<LaterService>().AddService<RemoteAvailabilityService>().SetOnComplete([&] { completed = true; });
  allowed.Apply();
  EXPECT_TRUE(completed);
  EXPECT_EQ(LaterService::started, 1);
}

TEST(AbTestServiceTest, GetTestDataGivesTheHeldObjectOrAFreshDefault) {
  FakeAbTestService abTests;
  auto held = std::make_shared<RemoteAvailabilityAbTestData>();
  held->IsAppsflyerInitializationEnabled = false;
  abTests.Set(held);
  // Compares pointers, so an equal copy would not pass.
  EXPECT_EQ(abTests.GetTestData<RemoteAvailabilityAbTestData>(), held);
  auto fallback = abTests.GetTestData<UnrelatedAbData>();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->value, 0);
}

TEST(RequiredAbDataStorageTest, KeepsNamesOnceInOrderAndMapsUnknownNamesToEmpty) {
  RequiredAbDataStorage storage;
  storage.AddTestData(engine::TypeOf<RemoteAvailabilityAbTestData>());
  storage.AddTestData(engine::TypeOf<UnrelatedAbData>());
  // Adding a class again neither repeats it nor moves it: A, B, A leaves A, B.
  storage.AddTestData(engine::TypeOf<RemoteAvailabilityAbTestData>());
  EXPECT_EQ(storage.RequiredAbDataClasses(),
            (std::vector<std::string>{"Quillmoor.Framework.RemoteAvailabilityAbTestData",
                                      "Quillmoor.Tests.UnrelatedAbData"}));
  EXPECT_EQ(storage.GetAllTestDataTypes(), (std::vector<engine::TypeId>{engine::TypeOf<RemoteAvailabilityAbTestData>(),
                                                                        engine::TypeOf<UnrelatedAbData>()}));

  storage.RemoveTestData(engine::TypeOf<RemoteAvailabilityAbTestData>());
  storage.RemoveTestData(engine::TypeOf<RemoteAvailabilityAbTestData>());  // absent: nothing
  EXPECT_EQ(storage.RequiredAbDataClasses(), std::vector<std::string>{"Quillmoor.Tests.UnrelatedAbData"});

  // Read from the asset form: repeated names and non-texts dropped, unknown names kept as empty entries.
  storage.FromJson(nlohmann::json::parse(
      R"({"requiredAbDataClasses": ["Quillmoor.Tests.NoSuchData", 5, "Quillmoor.Tests.UnrelatedAbData",
          "Quillmoor.Tests.NoSuchData"]})"));
  EXPECT_EQ(storage.RequiredAbDataClasses(),
            (std::vector<std::string>{"Quillmoor.Tests.NoSuchData", "Quillmoor.Tests.UnrelatedAbData"}));
  // Types line up with names by index. The unregistered name at 0 gives an empty type id instead
  // of being skipped, which would shift UnrelatedAbData from 1 to 0.
  const auto types = storage.GetAllTestDataTypes();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_TRUE(types[0].IsEmpty());
  EXPECT_EQ(types[1], engine::TypeOf<UnrelatedAbData>());
  // A round trip must not lose the name that has no type behind it.
  RequiredAbDataStorage reread;
  reread.FromJson(storage.ToJson());
  EXPECT_EQ(reread.RequiredAbDataClasses(), storage.RequiredAbDataClasses());
}

TEST(RequiredAbDataStorageTest, TheShippedAssetNamesTheAvailabilityData) {
  // The content root is shared by the whole process, so it is put back before the result is
  // checked.
  const auto previous = engine::GetContentRoot();
  engine::SetContentRoot(QM_CONTENT_DIR);
  const auto types = RequiredAbDataStorage::Instance()->GetAllTestDataTypes();
  engine::SetContentRoot(previous);
  EXPECT_EQ(types, std::vector<engine::TypeId>{engine::TypeOf<RemoteAvailabilityAbTestData>()});
}

}  // namespace
}  // namespace quillmoor::framework::availability_test
