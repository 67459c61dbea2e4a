/*
 * Drives the services initializer through scripted sub-services and records what it does and on
 * which thread. A test hands FakeService objects to Initialize; each one reports a status through
 * its event, at once, later or not at all, and the initializer gathers the reports into a list of
 * available services and one overall status. The completion hooks normally run on a later
 * FrameLoop::Step, so the tests step frames by hand and check the recorded events before and
 * after. Consent handling depends on a privacy manager that is registered for the whole process,
 * which makes the order of the last two tests matter.
 */
#include "framework/initializer/services_initializer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "contracts/device/services.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "framework/container/services.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

using engine::FrameLoop;
using Status = InitializationStatus;

// A sub-service whose start the test scripts.
class FakeService : public IInitializable {
 public:
  enum class Start { ReportAtOnce, ReportLater, Throw };

  // The status is used only with ReportAtOnce; with ReportLater the test passes one to Report
  // itself.
  FakeService(bool async, Start start, Status status = Status::Success)
      : async_(async), start_(start), status_(status) {}

  ServiceInitializedEvent& OnServiceInitialized() override { return event_; }
  bool IsAsyncInitializationEnabled() const override { return async_; }
  void PreInitialize() override { pre_initialized_on_main = engine::IsMainThread(); }
  void SetUserConsent(bool isConsentAvailable) override { consents.push_back(isConsentAvailable); }
  // The call is counted before a possible throw, so a failed start still shows up in
  // initialize_calls.
  void Initialize() override {
    ++initialize_calls;
    initialized_on_main = engine::IsMainThread();
    if (start_ == Start::Throw) throw std::runtime_error("start failed");
    if (start_ == Start::ReportAtOnce) Report(status_);
  }

  // Runs the listeners on the calling thread, which lets a test deliver a report from whichever
  // thread it likes.
  void Report(Status status) { event_.Invoke(this, status); }

  // Atomic because an asynchronous service is initialized on a worker thread while the test reads
  // the value on the main one.
  std::atomic<int> initialize_calls{0};
  // Empty until PreInitialize has run, so comparing it with true also proves that the call took
  // place.
  std::optional<bool> pre_initialized_on_main;
  // Starts as true so that a false reading can only come from an Initialize that ran off the main
  // thread.
  std::atomic<bool> initialized_on_main{true};
  std::vector<bool> consents;

 private:
  ServiceInitializedEvent event_;
  bool async_;
  Start start_;
  Status status_;
};

// Records the hooks; its worker facility runs the work on a real worker thread and waits for
// it, so the tests never wait on a clock.
class RecordingInitializer : public ServicesInitializer {
 public:
  RecordingInitializer() {
    // Subscribed in the constructor, so the event is recorded in its place between the Before and
    // After hooks, which write to the same list.
    OnInitialized.Add([this](Status status) {
      events.push_back("OnInitialized " + std::to_string(static_cast<int>(status)));
      completed_on_main = engine::IsMainThread();
    });
  }

  std::vector<InitializablePtr> Available() {
    // Reports may arrive on worker threads and change the list, so the copy is taken under the
    // initializer's own lock.
    std::lock_guard lock(serviceInitializationLock);
    return availableServices.Items();
  }

  std::vector<std::string> events;
  std::vector<std::string> changes;
  bool completed_on_main = false;

 protected:
  void BeforeInitializationCallback(Status status) override {
    events.push_back("Before " + std::to_string(static_cast<int>(status)));
  }
  void AfterInitializationCallback(Status status) override {
    events.push_back("After " + std::to_string(static_cast<int>(status)));
  }
  void AvailableServices_OnCollectionChanged(const ObservableServiceList& sender,
                                             const CollectionChange& change) override {
    // Count is read after the change has been made: the first add is logged as "add 0 of 1", and
    // removing the only item as "remove 0 of 1".
    changes.push_back((change.action == CollectionChange::Action::Add ? "add " : "remove ") +
                      std::to_string(change.index) + " of " + std::to_string(sender.Count()));
  }
  // The join means the work has finished by the time this returns. An exception that left the work
  // would end the process, as it does on any std::thread, so the work passed in has to catch what
  // a service throws.
  void RunOnWorkerThread(std::function<void()> work) override { std::thread(std::move(work)).join(); }
};

class ServicesInitializerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears scenes left by an earlier test, so that a Step here does not run their objects.
    engine::SceneManager::Reset();
    engine::Time::Reset();
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  static std::shared_ptr<FakeService> Sync(FakeService::Start start, Status status = Status::Success) {
    return std::make_shared<FakeService>(false, start, status);
  }
  static std::shared_ptr<FakeService> Async(FakeService::Start start, Status status = Status::Success) {
    return std::make_shared<FakeService>(true, start, status);
  }

  // Declared before the initializer, so the capture is already in place when the initializer is
  // built and is still there when it is destroyed.
  testing::LogCapture log;
  RecordingInitializer initializer;
};

TEST_F(ServicesInitializerTest, CompletionWaitsForTheNextSchedulerPass) {
  auto a = Sync(FakeService::Start::ReportAtOnce);
  auto b = Sync(FakeService::Start::ReportAtOnce);
  initializer.Initialize({a, b});
  // Both services have reported inside Initialize and are already listed as available, yet no hook
  // may run within that same call.
  EXPECT_TRUE(initializer.events.empty());
  EXPECT_EQ(initializer.Available(), (std::vector<InitializablePtr>{a, b}));

  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 1", "OnInitialized 1", "After 1"}));
  EXPECT_TRUE(initializer.completed_on_main);
  // A further pass must not repeat the completion: the count stays at three.
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events.size(), 3u);
}

TEST_F(ServicesInitializerTest, OneFailureMakesTheOverallStatusFailed) {
  auto failing = Sync(FakeService::Start::ReportAtOnce, Status::Failed);
  auto fine = Sync(FakeService::Start::ReportAtOnce, Status::Success);
  initializer.Initialize({failing, fine});
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 2", "OnInitialized 2", "After 2"}));
  // A failed service is left out of the available list, although its report counts towards
  // completion.
  EXPECT_EQ(initializer.Available(), std::vector<InitializablePtr>{fine});

  // The failure is never forgotten: a later run that only succeeds still reports Failed.
  initializer.events.clear();
  initializer.Initialize({Sync(FakeService::Start::ReportAtOnce)});
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 2", "OnInitialized 2", "After 2"}));
}

TEST_F(ServicesInitializerTest, AvailableListFollowsTheReports) {
  auto service = Sync(FakeService::Start::ReportLater);
  auto other = Sync(FakeService::Start::ReportLater);
  initializer.Initialize({service, other});
  // Neither service reports inside Initialize, so the recorded changes below come from these five
  // reports alone. Warning, Success and None each append; Skipped and Failed each remove one
  // entry.
  service->Report(Status::Warning);
  service->Report(Status::Success);  // a second report appends it again
  other->Report(Status::None);
  service->Report(Status::Skipped);  // drops the first copy
  service->Report(Status::Failed);
  EXPECT_EQ(initializer.Available(), std::vector<InitializablePtr>{other});
  // The list grows to service, service, other. Skipped takes out index 0 and leaves service,
  // other; Failed takes out index 0 again and leaves only other.
  EXPECT_EQ(initializer.changes,
            (std::vector<std::string>{"add 0 of 1", "add 1 of 2", "add 2 of 3", "remove 0 of 2", "remove 0 of 1"}));
}

TEST_F(ServicesInitializerTest, AsyncStartThatThrowsIsFailedAndTheNextStillStarts) {
  auto throwing = Async(FakeService::Start::Throw);
  auto next = Sync(FakeService::Start::ReportAtOnce);
  // Initialize returns while the asynchronous service is still unresolved, even though its worker
  // has already been joined. The result is picked up on a frame pass, and the services behind it
  // in the list wait for that.
  initializer.Initialize({throwing, next});
  EXPECT_EQ(throwing->pre_initialized_on_main, true);
  // PreInitialize ran on the main thread, while Initialize itself ran on the worker.
  EXPECT_FALSE(throwing->initialized_on_main);
  EXPECT_EQ(next->initialize_calls, 0);  // waits for the worker's result on the main thread

  FrameLoop::Step(0.016);  // the wait resumes: the failure is reported, the next one starts
  EXPECT_EQ(next->initialize_calls, 1);
  EXPECT_TRUE(next->initialized_on_main);
  EXPECT_EQ(initializer.Available(), std::vector<InitializablePtr>{next});
  // The second service reported during the previous pass, so the completion hooks come one pass
  // later.
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 2", "OnInitialized 2", "After 2"}));
}

TEST_F(ServicesInitializerTest, SyncStartThatThrowsCountsAsFailed) {
  auto throwing = Sync(FakeService::Start::Throw);
  auto next = Sync(FakeService::Start::ReportAtOnce);
  // The exception is turned into a Failed status inside Initialize. No frame is stepped before the
  // next check, so the service after it was started in the same call.
  EXPECT_NO_THROW(initializer.Initialize({throwing, next}));
  EXPECT_EQ(next->initialize_calls, 1);
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 2", "OnInitialized 2", "After 2"}));
}

TEST_F(ServicesInitializerTest, ReportFromAWorkerThreadCompletesOnTheMainThread) {
  auto async = Async(FakeService::Start::ReportAtOnce);  // reports on its worker thread
  auto late = Sync(FakeService::Start::ReportLater);
  initializer.Initialize({async, late});
  // The late service stands behind an asynchronous one and is started only by this pass.
  FrameLoop::Step(0.016);
  // Without a started service the report below would test nothing, so the test stops here if the
  // start is missing.
  ASSERT_EQ(late->initialize_calls, 1);

  // Being the last outstanding report, this one settles the overall status, but from a foreign
  // thread. The join rules out a race: the events are still empty because the hooks wait for the
  // main thread's pass, not because the report has yet to arrive.
  std::thread([&] { late->Report(Status::Success); }).join();
  EXPECT_TRUE(initializer.events.empty());
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 1", "OnInitialized 1", "After 1"}));
  EXPECT_TRUE(initializer.completed_on_main);
  EXPECT_EQ(initializer.Available(), (std::vector<InitializablePtr>{async, late}));
}

TEST_F(ServicesInitializerTest, SilentServiceLeavesTheStatusPendingAndIsNotStartedTwice) {
  auto silent = Sync(FakeService::Start::ReportLater);
  initializer.Initialize({silent});
  initializer.Initialize({silent});  // still starting: skipped
  // Thirty passes without a report bring neither a completion nor a timeout.
  FrameLoop::StepFrames(30);
  EXPECT_TRUE(initializer.events.empty());
  EXPECT_EQ(silent->initialize_calls, 1);

  silent->Report(Status::Success);
  // A report ends the starting state, so the same object may go through Initialize again.
  initializer.Initialize({silent});  // reported before: started again
  EXPECT_EQ(silent->initialize_calls, 2);
}

TEST_F(ServicesInitializerTest, EmptyListCompletesAtOnceWithoutTheAfterHook) {
  // No Step follows: with nothing to wait for, the hooks run inside Initialize itself and carry
  // status 0.
  initializer.Initialize({});
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 0", "OnInitialized 0"}));
}

TEST_F(ServicesInitializerTest, ReportsAfterTheInitializerIsGoneAreDropped) {
  auto late = Sync(FakeService::Start::ReportLater);
  {
    // Destroyed at the end of this block while the service, which the test still owns, has not
    // reported. The service's event outlives its listener, so the later Report must not reach the
    // dead object.
    RecordingInitializer shortLived;
    shortLived.Initialize({late});
  }
  late->Report(Status::Success);
  // Gives any work left in the frame loop the chance to run, so that the log check below would
  // catch an error from it.
  FrameLoop::Step(0.016);  // nothing to call any more
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0);

  // The dropped report reached no one: a new initializer starts the service again and completes
  // once, on its own report only.
  initializer.Initialize({late});
  EXPECT_EQ(late->initialize_calls, 2);
  FrameLoop::Step(0.016);
  // The report made before this initializer took the service on must not count for it.
  EXPECT_TRUE(initializer.events.empty());
  late->Report(Status::Success);
  FrameLoop::Step(0.016);
  EXPECT_EQ(initializer.events, (std::vector<std::string>{"Before 1", "OnInitialized 1", "After 1"}));
  EXPECT_EQ(initializer.Available(), std::vector<InitializablePtr>{late});
}

// Runs after the tests above: a registered privacy manager stays cached for the whole run.
TEST_F(ServicesInitializerTest, ConsentIsNeverAssumed) {
  // With a manager present the initializer takes the other path, so the checks below would fail.
  // This happens, for example, when the tests are repeated within one process.
  if (Services::PrivacyManager() != nullptr) GTEST_SKIP() << "a privacy manager was registered earlier in this run";
  auto sync = Sync(FakeService::Start::ReportAtOnce);
  auto async = Async(FakeService::Start::ReportAtOnce);
  initializer.Initialize({sync, async});
  // Each service is told false outright, once, rather than being left without an answer.
  EXPECT_EQ(sync->consents, std::vector<bool>{false});
  EXPECT_EQ(async->consents, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("without user consent"));
}

// Needs no behaviour: its mere registration changes how the initializer treats consent.
class FakePrivacyManager : public engine::Object, public device::IPrivacyManager {};
QM_REGISTER_TYPE(FakePrivacyManager, "Quillmoor.Tests", "FakePrivacyManager");

TEST(ServicesInitializerPrivacyTest, RegisteredPrivacyManagerHandlesConsentItself) {
  // Registering only when none is there lets the test run more than once in the same process.
  if (Services::PrivacyManager() == nullptr) {
    Services::CreateServiceSingleton<device::IPrivacyManager, FakePrivacyManager>(
        std::make_shared<FakePrivacyManager>());
  }
  // This test does not use the fixture above, so it clears the scenes itself, before and after.
  engine::SceneManager::Reset();
  RecordingInitializer initializer;
  auto service = std::make_shared<FakeService>(false, FakeService::Start::ReportAtOnce);
  initializer.Initialize({service});
  // With a manager registered, the initializer does not call SetUserConsent at all.
  EXPECT_TRUE(service->consents.empty());
  FrameLoop::Step(0.016);
  // Leaving consent to the manager does not hold up completion: the three usual events still
  // arrive.
  EXPECT_EQ(initializer.events.size(), 3u);
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::framework
