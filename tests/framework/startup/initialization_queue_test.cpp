/*
 * Exercises the start-up queue, which starts services by their declared order, waits for each to
 * report and registers it in a service container under its bind type. The services here take their
 * behaviour from one process-wide Script and write to its journal; the fixture's queue handlers
 * write there too, so a single list shows how queue and services interleave. A test scripts the
 * replies, adds services and calls Apply; a service that answers later leaves its callback in the
 * script, and calling that callback drives the queue on. The last tests cover the configuration,
 * its platform flags and the attribute that declares a service's order, bind type and
 * dependencies.
 */
#include "framework/startup/initialization_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.h"
#include "framework/container/container_errors.h"
#include "framework/container/fluent_descriptor.h"
#include "framework/container/service_container.h"
#include "framework/logging/custom_debug.h"
#include "framework/startup/initialization_queue_configuration.h"
#include "support/log_capture.h"

namespace quillmoor::framework::startup_test {

// What the scripted services do when started, and what they saw.
struct Script {
  // CompleteAtOnce must stay first. A service with no scripted reply is looked up with operator[],
  // which inserts the zero value, so the first enumerator is the default for every service a test
  // does not mention.
  enum class Reply { CompleteAtOnce, CompleteLater, FailLater, Warning, Failed, Skipped, Throw };
  std::map<std::string, Reply> replies;
  // Lines have the forms "pre X", "begin X", "end X", "post" and "complete". Started() and the
  // exception test pick lines out by prefix, so a change of wording has to be made there too.
  std::vector<std::string> journal;
  // Keyed by service name, so a second start of the same class replaces the callback of the first.
  // A test that needs the older one copies it out before the next run.
  std::map<std::string, std::function<void()>> pendingCompletions;

  // One shared object, because the queue creates services through constructors that take no
  // arguments and so cannot be handed a script. It outlives each test and has to be replaced
  // before the next one.
  static Script& Get() {
    static Script script;
    return script;
  }
};

class IAlpha {
 public:
  virtual ~IAlpha() = default;
};
class IGamma {
 public:
  virtual ~IGamma() = default;
};
class IPlain {
 public:
  virtual ~IPlain() = default;
};
class ITemplated {
 public:
  virtual ~ITemplated() = default;
};
class IAsset {
 public:
  virtual ~IAsset() = default;
};

// Reports as its script says and writes "begin X" / "end X" around its start.
class ScriptedService : public engine::Object, public IInitializableService {
 public:
  explicit ScriptedService(std::string name) : engine::Object(std::move(name)) {}

  void InitializeService(IServiceContainer&, CompleteCallback onComplete, ErrorCallback onError) override {
    Script& script = Script::Get();
    const std::string& name = GetName();
    // Written before the reply is acted on, so a service that throws still leaves its "begin"
    // line.
    script.journal.push_back("begin " + name);
    switch (script.replies[name]) {
      case Script::Reply::CompleteAtOnce: onComplete(); break;
      // Returns without reporting: "end" is written while the queue is still waiting for this
      // service.
      case Script::Reply::CompleteLater: script.pendingCompletions[name] = onComplete; break;
      case Script::Reply::FailLater:
        script.pendingCompletions[name] = [this, onError] { onError(this, InitializationStatus::Failed); };
        break;
      case Script::Reply::Warning: onError(this, InitializationStatus::Warning); break;
      case Script::Reply::Failed: onError(this, InitializationStatus::Failed); break;
      case Script::Reply::Skipped: onError(this, InitializationStatus::Skipped); break;
      // Leaves the function before the "end" line is written. The message carries the service
      // name, which lets the tests tell whose cause the queue kept.
      case Script::Reply::Throw: throw std::runtime_error("duplicate key 'menu' in " + name);
    }
    // Reached only after the callback has returned. If onComplete started further services inside
    // that call, their lines come before this one.
    script.journal.push_back("end " + name);
  }
};

class Alpha : public ScriptedService, public IAlpha {
 public:
  Alpha() : ScriptedService("Alpha") {}
  QM_INIT_QUEUE_SERVICE(5, IAlpha)
};
class Beta : public ScriptedService {
 public:
  Beta() : ScriptedService("Beta") {}
  // The negative order puts Beta ahead of the other services here, whichever position it is added
  // in. With no bind type it is started but not registered.
  QM_INIT_QUEUE_SERVICE(-3)
};
class Gamma : public ScriptedService, public IGamma {
 public:
  Gamma() : ScriptedService("Gamma") {}
  // The first type is the one to bind to, the rest are dependencies, and void stands for an absent
  // one that the attribute drops. The order equals Alpha's, so between these two the sequence of
  // adding decides.
  QM_INIT_QUEUE_SERVICE(5, IGamma, IAlpha, void)
};
// Not an IInitializableService: completes as soon as it is started.
class Plain : public engine::Object, public IPlain {
 public:
  Plain() : engine::Object("Plain") {}
  QM_INIT_QUEUE_SERVICE(0, IPlain)
};
class Templated : public engine::Component, public ITemplated {
 public:
  // The name is set in the body, as nothing is passed to the base here; the "pre" lines and
  // Started() depend on it.
  Templated() { SetName("Templated"); }
  QM_INIT_QUEUE_SERVICE(2, ITemplated)
  int value = 0;
  // Copies through the copy constructor, so value travels with the copy: a template holding 42
  // yields a service holding 42.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Templated>(*this); }
};
class Asset : public engine::Object, public IAsset {
 public:
  Asset() : engine::Object("Asset") {}
  QM_INIT_QUEUE_SERVICE(3, IAsset)
};
// Declares no place in the queue.
class Unqueued : public engine::Object {
 public:
  Unqueued() : engine::Object("Unqueued") {}
};

}  // namespace quillmoor::framework::startup_test

namespace quillmoor::framework::startup_test {
// A configuration names a class by both strings joined with a dot, such as "Quillmoor.Tests.Beta",
// so these must match the bindings in the tests below.
QM_REGISTER_TYPE(IAlpha, "Quillmoor.Tests", "IAlpha");
QM_REGISTER_TYPE(IGamma, "Quillmoor.Tests", "IGamma");
QM_REGISTER_TYPE(IPlain, "Quillmoor.Tests", "IPlain");
QM_REGISTER_TYPE(ITemplated, "Quillmoor.Tests", "ITemplated");
QM_REGISTER_TYPE(IAsset, "Quillmoor.Tests", "IAsset");
QM_REGISTER_TYPE(Alpha, "Quillmoor.Tests", "Alpha");
QM_REGISTER_TYPE(Beta, "Quillmoor.Tests", "Beta");
QM_REGISTER_TYPE(Gamma, "Quillmoor.Tests", "Gamma");
QM_REGISTER_TYPE(Plain, "Quillmoor.Tests", "Plain");
QM_REGISTER_TYPE(Templated, "Quillmoor.Tests", "Templated");
QM_REGISTER_TYPE(Asset, "Quillmoor.Tests", "Asset");
QM_REGISTER_TYPE(Unqueued, "Quillmoor.Tests", "Unqueued");
// Beta and Unqueued are the classes that reach a queue through a configuration in these tests;
// Unqueued is there to be refused. The others are started through AddService, which names the
// class directly.
QM_REGISTER_INIT_QUEUE_SERVICE(Beta);
QM_REGISTER_INIT_QUEUE_SERVICE(Unqueued);

namespace {

using ::testing::ElementsAre;
using Reply = Script::Reply;

class InitializationQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    // Drops replies, journal and stored callbacks of the previous test. The handlers below fetch
    // the script anew at each call, so they would also follow a later replacement.
    Script::Get() = Script{};
    queue_.AddOnServicePreInit([](const std::shared_ptr<engine::Object>& service) {
      Script::Get().journal.push_back("pre " + service->GetName());
    });
    queue_.AddOnServicePostInit([] { Script::Get().journal.push_back("post"); });
    queue_.SetOnComplete([this] {
      ++completions_;
      Script::Get().journal.push_back("complete");
    });
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  std::vector<std::string>& Journal() { return Script::Get().journal; }
  std::vector<std::string> Started() {
    std::vector<std::string> started;
    // rfind with position 0 matches only at the start of the line, which makes it a prefix test. A
    // service is listed once its start is announced, even if it has not completed.
    for (const auto& line : Journal())
      if (line.rfind("pre ", 0) == 0) started.push_back(line.substr(4));
    return started;
  }
  template <class T>
  std::shared_ptr<T> Resolve() {
    // A null result means that nothing is registered under T; the tests use it in that sense.
    return std::dynamic_pointer_cast<T>(container_->GetService(engine::TypeOf<T>()));
  }

  // Must be declared before the queue, which is built from *container_. Members are destroyed in
  // reverse, so the container also outlives the queue.
  std::shared_ptr<ServiceContainer> container_ = std::make_shared<ServiceContainer>();
  InitializationQueue queue_{*container_};
  int completions_ = 0;
};

TEST_F(InitializationQueueTest, StartsByOrderWithEqualOrdersInTheSequenceAdded) {
  queue_.AddService<Alpha>().AddService<Beta>().AddService<Gamma>();
  EXPECT_EQ(queue_.ServicesCount(), 3);
  queue_.Apply();
  // The orders are 5, -3 and 5 in the sequence added. Sorting moves Beta to the front and must
  // leave Alpha before Gamma.
  EXPECT_THAT(Started(), ElementsAre("Beta", "Alpha", "Gamma"));
  EXPECT_EQ(completions_, 1);
  // The entries stay after applying.
  EXPECT_EQ(queue_.ServicesCount(), 3);
}

TEST_F(InitializationQueueTest, ServicesCompletingAtOnceRunAsNestedCalls) {
  queue_.AddService<Alpha>().AddService<Gamma>();
  // Each onComplete returns only when everything after it has run, so the call depth grows with
  // every service that completes at once, and the "end" lines come out in reverse.
  queue_.Apply();
  // Gamma starts inside Alpha's start, after Alpha's post event; the completion callback runs
  // innermost, once.
  EXPECT_THAT(Journal(), ElementsAre("pre Alpha", "begin Alpha", "post", "pre Gamma", "begin Gamma", "post", "complete",
                                     "end Gamma", "end Alpha"));
  EXPECT_EQ(completions_, 1);
}

TEST_F(InitializationQueueTest, ALaterCompletionResumesTheQueue) {
  Script::Get().replies["Alpha"] = Reply::CompleteLater;
  queue_.AddService<Alpha>().AddService<Gamma>();
  queue_.Apply();
  EXPECT_THAT(Started(), ElementsAre("Alpha"));
  // A service is registered when it reports, not when it is started.
  EXPECT_EQ(Resolve<IAlpha>(), nullptr);
  EXPECT_EQ(completions_, 0);

  // This one call registers Alpha, starts Gamma and runs the completion callback before it
  // returns.
  Script::Get().pendingCompletions.at("Alpha")();
  EXPECT_THAT(Started(), ElementsAre("Alpha", "Gamma"));
  EXPECT_NE(Resolve<IAlpha>(), nullptr);
  EXPECT_EQ(completions_, 1);
}

TEST_F(InitializationQueueTest, CompletedServicesAreRegisteredUnderTheirBindToOnly) {
  std::vector<std::shared_ptr<engine::Object>> started;
  // Added beside the fixture's handler, not in place of it. It keeps the very objects that were
  // started; by order these are Beta (-3), Plain (0) and Alpha (5), which gives the indexes used
  // below.
  queue_.AddOnServicePreInit([&](const std::shared_ptr<engine::Object>& service) { started.push_back(service); });
  queue_.AddService<Alpha>().AddService<Beta>().AddService<Plain>();
  queue_.Apply();
  ASSERT_EQ(started.size(), 3u);

  // A plain class completes at once and is registered like the others.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Object>(Resolve<IPlain>()), started[1]);
  // IAlpha and engine::Object are unrelated bases of Alpha, so the pointers are brought to one
  // type by a cross-cast before they are compared.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Object>(Resolve<IAlpha>()), started[2]);
  // Beta has no bindTo: it started, but nothing resolves it.
  EXPECT_EQ(started[0]->GetName(), "Beta");
  // Not even its own class resolves it.
  EXPECT_EQ(container_->GetService(engine::TypeOf<Beta>()), nullptr);
}

// A run ended and the game started again in one process: the reset takes out what the queue
// registered (nothing else), a late report of the old run changes nothing, and the next run queues,
// creates and registers its own services, a template's copy included.
TEST_F(InitializationQueueTest, AResetRemovesWhatItRegisteredAndTheNextRunRegistersItsOwn) {
  // Registered directly and not through the queue, as the control that Reset must leave alone.
  CreateService<Unqueued>(*container_, std::make_shared<Unqueued>()).BindTo<Unqueued>().AsSingleton();
  const int before = container_->Count();
  auto templated = engine::GameObject::CreateDetached("TemplatedService");
  templated->AddComponent<Templated>();
  Script::Get().replies["Gamma"] = Reply::CompleteLater;
  queue_.AddService<Alpha>().AddService<Plain>().AddService<Templated>(templated).AddService<Gamma>();
  queue_.Apply();
  // The run goes Plain (0), Templated (2), Alpha (5), Gamma (5). The first three are registered;
  // Gamma has started but not reported, so it is not counted.
  ASSERT_EQ(container_->Count(), before + 3);
  // Holding these pointers keeps the first run's objects alive, so an object of the next run
  // cannot reuse their address and pass for them in the comparisons below.
  const auto firstAlpha = Resolve<IAlpha>();
  const auto firstTemplated = Resolve<ITemplated>();
  ASSERT_NE(firstTemplated, nullptr);
  auto lateGamma = Script::Get().pendingCompletions.at("Gamma");

  queue_.Reset();
  EXPECT_EQ(container_->Count(), before);
  EXPECT_EQ(queue_.ServicesCount(), 0);
  EXPECT_EQ(queue_.RegisteredCount(), 0);
  EXPECT_EQ(Resolve<IAlpha>(), nullptr);
  EXPECT_EQ(Resolve<ITemplated>(), nullptr);
  EXPECT_NE(container_->GetService(engine::TypeOf<Unqueued>()), nullptr) << "not the queue's to remove";
  // The report arrives for a run that no longer exists: nothing is registered and the completion
  // callback stays silent.
  lateGamma();
  EXPECT_EQ(Resolve<IGamma>(), nullptr);
  EXPECT_EQ(completions_, 0);

  // The first run's template copy still stands: the next run's own copy is registered beside it.
  Script::Get().replies["Gamma"] = Reply::CompleteAtOnce;
  // Set for the new run. A callback set here replaces any earlier one, so the run is counted once.
  queue_.SetOnComplete([this] { ++completions_; });
  queue_.AddService<Alpha>().AddService<Plain>().AddService<Templated>(templated).AddService<Gamma>();
  queue_.Apply();
  EXPECT_FALSE(queue_.HasFailed()) << queue_.FailureCause();
  EXPECT_EQ(completions_, 1);
  // Gamma now completes at once, so all four services are registered: one more than in the first
  // run.
  EXPECT_EQ(container_->Count(), before + 4);
  ASSERT_NE(Resolve<IAlpha>(), nullptr);
  EXPECT_NE(Resolve<IAlpha>(), firstAlpha);
  ASSERT_NE(Resolve<ITemplated>(), nullptr);
  EXPECT_NE(Resolve<ITemplated>(), firstTemplated);
  EXPECT_NE(Resolve<IGamma>(), nullptr);
}

// Services of a reset run that report late (one fails, one completes) do not touch the run started
// after it.
TEST_F(InitializationQueueTest, LateReportsOfAResetRunLeaveTheNextRunGoing) {
  Script::Get().replies["Alpha"] = Reply::FailLater;
  queue_.AddService<Alpha>();
  queue_.Apply();
  // Copied out now, because the second run stores its own callback under the same key.
  auto lateFailure = Script::Get().pendingCompletions.at("Alpha");
  queue_.Reset();
  Script::Get().replies["Alpha"] = Reply::CompleteLater;
  queue_.AddService<Alpha>();
  queue_.Apply();
  auto lateCompletion = Script::Get().pendingCompletions.at("Alpha");
  queue_.Reset();

  Script::Get().replies["Gamma"] = Reply::CompleteLater;
  queue_.SetOnComplete([this] { ++completions_; });
  queue_.AddService<Gamma>();
  queue_.Apply();
  // The third run has to be waiting here, otherwise the two late reports would have nothing to
  // disturb.
  ASSERT_EQ(queue_.WaitingServiceName(), "Gamma");
  // Taken as current, this report would set HasFailed, and the next would register Alpha or end
  // the wait for Gamma.
  lateFailure();
  lateCompletion();
  EXPECT_FALSE(queue_.HasFailed());
  EXPECT_EQ(queue_.WaitingServiceName(), "Gamma");
  EXPECT_EQ(Resolve<IAlpha>(), nullptr);
  // Gamma's own report still counts, which shows that the run was left intact and not merely
  // blocked.
  Script::Get().pendingCompletions.at("Gamma")();
  EXPECT_TRUE(queue_.IsCompleted());
  EXPECT_EQ(completions_, 1);
  EXPECT_NE(Resolve<IGamma>(), nullptr);
}

TEST_F(InitializationQueueTest, WarningReportsThenRegistersAndGoesOn) {
  Script::Get().replies["Alpha"] = Reply::Warning;
  std::vector<InitializationStatus> errors;
  // Starts as true so that the check below also catches a callback that was never called.
  bool registeredWhenReported = true;
  queue_.SetOnError([&](IInitializableService* service, InitializationStatus status) {
    errors.push_back(status);
    EXPECT_NE(dynamic_cast<Alpha*>(service), nullptr);
    // Looked up inside the callback, since Alpha is registered soon after it returns and a later
    // look could not show the order.
    registeredWhenReported = Resolve<IAlpha>() != nullptr;
  });
  queue_.AddService<Alpha>().AddService<Gamma>();
  queue_.Apply();
  EXPECT_THAT(errors, ElementsAre(InitializationStatus::Warning));
  EXPECT_FALSE(registeredWhenReported);
  EXPECT_NE(Resolve<IAlpha>(), nullptr);
  EXPECT_THAT(Started(), ElementsAre("Alpha", "Gamma"));
  EXPECT_EQ(completions_, 1);
}

TEST_F(InitializationQueueTest, AnyOtherErrorStopsTheQueue) {
  for (Reply reply : {Reply::Failed, Reply::Skipped}) {
    SCOPED_TRACE(static_cast<int>(reply));
    // Each pass has its own container and queue, so a stopped queue does not affect the next
    // reply. The fixture's handlers are not attached to it, which is why the journal holds no
    // "pre" or "post" lines.
    auto container = std::make_shared<ServiceContainer>();
    InitializationQueue queue(*container);
    Script::Get() = Script{};
    Script::Get().replies["Beta"] = reply;
    int completions = 0;
    std::vector<InitializationStatus> errors;
    queue.SetOnComplete([&] { ++completions; });
    queue.SetOnError([&](IInitializableService*, InitializationStatus status) { errors.push_back(status); });
    queue.AddService<Alpha>().AddService<Beta>().AddService<Gamma>();
    queue.Apply();

    // Beta is added second but starts first, so its error keeps both others from starting. Its
    // "end" line is present because onError returned normally.
    EXPECT_THAT(Script::Get().journal, ElementsAre("begin Beta", "end Beta"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], reply == Reply::Failed ? InitializationStatus::Failed : InitializationStatus::Skipped);
    EXPECT_EQ(container->GetService(engine::TypeOf<IAlpha>()), nullptr);
    EXPECT_EQ(container->GetService(engine::TypeOf<IGamma>()), nullptr);
    EXPECT_EQ(completions, 0);
  }
}

// What a failure looked like to the error callback, and what the queue kept of it.
struct SeenFailure {
  std::string service;
  InitializationStatus status;
  std::string cause;
  std::string failedName;
};

// Whatever throws while a service starts or registers ends the start with one Failed report that
// keeps the cause, however the service was reached: from Apply, or from a later completion
// whose caller (a task's continuation) would drop an exception.
TEST_F(InitializationQueueTest, AnExceptionWhileAServiceStartsFailsItWithItsCause) {
  struct Case {
    const char* name;
    std::function<void(ServiceContainer&)> prepare;
    std::map<std::string, Reply> replies;
    // The service that must be named in the report, which is also the last one to begin. Where
    // registration is what fails, that is Alpha, although it started and completed without
    // trouble.
    const char* failing;
    const char* cause;
  };
  const Case cases[] = {
      {"throws in its own start", nullptr, {{"Gamma", Reply::Throw}}, "Gamma", "duplicate key 'menu' in Gamma"},
      {"throws when started from a later completion",
       nullptr,
       {{"Alpha", Reply::CompleteLater}, {"Gamma", Reply::Throw}},
       "Gamma",
       "duplicate key 'menu' in Gamma"},
      // Alpha's class is already registered by type, so registering the started one fails.
      {"cannot be registered", [](ServiceContainer& c) { CreateService<Alpha>(c).AsSingleton(); }, {}, "Alpha",
       "Unable to add a new service of type"},
      {"cannot be registered after a later completion", [](ServiceContainer& c) { CreateService<Alpha>(c).AsSingleton(); },
       {{"Alpha", Reply::CompleteLater}}, "Alpha", "Unable to add a new service of type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto container = std::make_shared<ServiceContainer>();
    // Some cases leave this empty, and calling an empty std::function throws. It runs before the
    // queue starts so that the clashing registration is already in place.
    if (c.prepare) c.prepare(*container);
    InitializationQueue queue(*container);
    Script::Get() = Script{};
    Script::Get().replies = c.replies;
    int completions = 0;
    std::vector<SeenFailure> failures;
    queue.SetOnComplete([&] { ++completions; });
    queue.SetOnError([&](IInitializableService* service, InitializationStatus status) {
      const auto* object = dynamic_cast<engine::Object*>(service);
      // Cause and name are read from the queue during the callback, so the queue must have stored
      // both before it reports.
      failures.push_back({object ? object->GetName() : "", status, queue.FailureCause(), queue.FailedServiceName()});
    });
    // Beta is added last but starts first and completes in each case, so at least one "begin" line
    // exists whatever fails later.
    queue.AddService<Alpha>().AddService<Gamma>().AddService<Beta>();
    EXPECT_NO_THROW(queue.Apply());
    // Only the cases where Alpha completes later leave a callback here; in the others the failure
    // has already happened inside Apply.
    if (auto pending = Script::Get().pendingCompletions.find("Alpha"); pending != Script::Get().pendingCompletions.end()) {
      EXPECT_NO_THROW(pending->second());
    }

    // One report, even where starts are nested: when Alpha completes at once, Gamma throws inside
    // Alpha's start, and Alpha must not be reported as well.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].service, c.failing);
    EXPECT_EQ(failures[0].failedName, c.failing);
    EXPECT_EQ(failures[0].status, InitializationStatus::Failed);
    EXPECT_THAT(failures[0].cause, ::testing::HasSubstr(c.cause));
    EXPECT_TRUE(queue.HasFailed());
    EXPECT_EQ(completions, 0);
    // Nothing after it started (Beta, first by order, did).
    std::vector<std::string> begun;
    for (const auto& line : Script::Get().journal)
      if (line.rfind("begin ", 0) == 0) begun.push_back(line.substr(6));
    ASSERT_FALSE(begun.empty());
    // With Alpha failing, a "begin Gamma" line would be last here and show that the queue had gone
    // on.
    EXPECT_EQ(begun.back(), c.failing);
  }
}

// The launcher's error callback throws on purpose; that exception reaches Apply's caller once,
// and is not taken for a failure of the services whose starts it unwinds through.
TEST_F(InitializationQueueTest, AThrowingErrorCallbackReachesTheCallerOnce) {
  Script::Get().replies["Gamma"] = Reply::Throw;
  std::vector<std::string> reported;
  queue_.SetOnError([&](IInitializableService* service, InitializationStatus) {
    reported.push_back(dynamic_cast<engine::Object*>(service)->GetName());
    // A different type from the runtime_error that Gamma throws, so the check on Apply can tell
    // the callback's exception from the service's.
    throw std::logic_error("start-up stopped");
  });
  queue_.AddService<Alpha>().AddService<Gamma>();
  EXPECT_THROW(queue_.Apply(), std::logic_error);
  // Gamma starts inside Alpha's start, so the exception unwinds through both. Were it caught on
  // the way and taken for a failure, Alpha would be listed too.
  EXPECT_THAT(reported, ElementsAre("Gamma"));
  EXPECT_EQ(completions_, 0);
}

TEST_F(InitializationQueueTest, WithoutAnErrorCallbackTheFailureIsLogged) {
  // The fixture sets no error callback, so the failure goes to the log, with service name, status
  // and cause in one line.
  testing::LogCapture log;
  Script::Get().replies["Alpha"] = Reply::Throw;
  queue_.AddService<Alpha>();
  EXPECT_NO_THROW(queue_.Apply());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("service Alpha initialization failed with status Failed: duplicate key 'menu' in Alpha"));
}

// A service silent for 10 s of real time is named once; the queue goes on waiting and completes
// when it reports.
TEST_F(InitializationQueueTest, ASilentServiceIsNamedAfterTenSecondsAndStillAwaited) {
  testing::LogCapture log;
  double now = 100.0;
  // The clock reads now by reference, so the test moves time by changing the variable and does not
  // have to wait.
  queue_.SetClock([&] { return now; });
  Script::Get().replies["Alpha"] = Reply::CompleteLater;
  queue_.AddService<Alpha>().AddService<Gamma>();
  queue_.Apply();
  EXPECT_EQ(queue_.WaitingServiceName(), "Alpha");
  // 9.9 s of silence is still under the limit; the next step makes it 10.1 s. Exactly 10 is
  // avoided, as sums of such doubles need not be exact.
  now += 9.9;
  queue_.CheckSilentService();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  now += 0.2;
  queue_.CheckSilentService();
  // The second check in the same wait adds no warning.
  queue_.CheckSilentService();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Alpha has not reported after 10 s"));

  Script::Get().pendingCompletions.at("Alpha")();
  EXPECT_EQ(completions_, 1);
  EXPECT_TRUE(queue_.IsCompleted());
  EXPECT_EQ(queue_.WaitingServiceName(), "");
  // Nobody is awaited any more, so even a further minute adds no warning.
  now += 60;
  queue_.CheckSilentService();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(InitializationQueueTest, TemplateServicesComeFromAPersistentCopy) {
  auto serviceTemplate = engine::GameObject::CreateDetached("TemplatedService");
  auto original = serviceTemplate->AddComponent<Templated>();
  // Differs from the default 0, so finding it in the service shows that the component was copied
  // and not built anew.
  original->value = 42;
  auto withoutComponent = engine::GameObject::CreateDetached("Empty");

  // Two entries of one class: the first template has the component, the second has not.
  queue_.AddService<Templated>(serviceTemplate).AddService<Templated>(withoutComponent);
  queue_.Apply();

  auto service = Resolve<ITemplated>();
  ASSERT_NE(service, nullptr);
  auto* templated = dynamic_cast<Templated*>(service.get());
  // The template's own component is left out of use; the service is a separate object.
  EXPECT_NE(templated, original.get());
  EXPECT_EQ(templated->value, 42);
  ASSERT_NE(templated->TryGetGameObject(), nullptr);
  EXPECT_EQ(templated->GetGameObject().GetScene(), &engine::SceneManager::GetPersistentScene());
  // The copy without the component is skipped silently.
  EXPECT_THAT(Started(), ElementsAre("Templated"));
  // The skipped entry does not hold back completion.
  EXPECT_EQ(completions_, 1);
}

TEST_F(InitializationQueueTest, AnAssetIsTheServiceItself) {
  auto asset = std::make_shared<Asset>();
  queue_.AddService<Asset>(asset);
  queue_.Apply();
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Object>(Resolve<IAsset>()), asset);
}

TEST_F(InitializationQueueTest, AnEmptyQueueCompletesAtOnce) {
  queue_.Apply();
  EXPECT_EQ(completions_, 1);
  EXPECT_THAT(Journal(), ElementsAre("complete"));

  // So does a queue whose every entry was skipped.
  queue_.AddService<Templated>(engine::GameObject::CreateDetached("Empty"));
  // The same queue is applied again, so the count goes from 1 to 2.
  queue_.Apply();
  EXPECT_EQ(completions_, 2);
}

TEST_F(InitializationQueueTest, CallbacksAndHandlersCanBeReplacedAndRemoved) {
  int first = 0;
  int second = 0;
  int posts = 0;
  queue_.SetOnComplete([&] { ++first; }).SetOnComplete([&] { ++second; });
  // Post handlers add up, unlike the completion callback, and the returned id is what removes this
  // one.
  const auto id = queue_.AddOnServicePostInit([&] { ++posts; });
  queue_.AddService<Beta>();
  queue_.Apply();
  EXPECT_EQ(posts, 1);
  queue_.RemoveOnServicePostInit(id);
  // The entry stays queued, so Beta runs a second time. It binds to nothing, so neither run
  // registers anything. The completion callback is called again, while the removed handler stays
  // at 1.
  queue_.Apply();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(posts, 1);
}

TEST_F(InitializationQueueTest, ConfigurationQueuesKnownClassesForThisPlatform) {
  testing::LogCapture log;
  InitializationQueueConfiguration configuration;
  // No class has this name. The entry is passed over with a log message and does not stop the
  // others.
  configuration.AddBinding({"Quillmoor.Tests.Missing", nullptr, nullptr, SupportedPlarforms::All});
  configuration.AddBinding({"Quillmoor.Tests.Beta", nullptr, nullptr, SupportedPlarforms::Huawei});
  // The same class as the line above, given by type instead of by name. Both address one binding,
  // so Huawei is replaced by Google, which suits the GooglePlay target.
  configuration.AddBinding(engine::TypeOf<Beta>(), nullptr, nullptr, SupportedPlarforms::Google);
  configuration.AddBinding(engine::TypeOf<Templated>(), nullptr, nullptr, SupportedPlarforms::iOS);
  queue_.Apply(configuration);

  // The first binding of Beta was overwritten with the Google flag; iOS does not suit.
  EXPECT_EQ(queue_.ServicesCount(), 1);
  EXPECT_THAT(Started(), ElementsAre("Beta"));
  EXPECT_EQ(completions_, 1);
  // The message is behind a compile-time switch; the rest of the test holds with the switch off.
  if constexpr (CustomDebug::Enable) {
    EXPECT_TRUE(
        log.Contains("Type Quillmoor.Tests.Missing doesn't exists. Check your Initialization Queue Configurator"));
  }
}

TEST_F(InitializationQueueTest, AClassWithoutTheAttributeIsRefused) {
  InitializationQueueConfiguration configuration;
  configuration.AddBinding(engine::TypeOf<Unqueued>(), nullptr, nullptr);
  try {
    queue_.Apply(configuration);
    // Reached only if Apply returns normally; without it a missing exception would go unnoticed.
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Type Unqueued must implement by InitQueueServiceAttribute attribute!");
  }
  // The class is refused before anything is queued or started.
  EXPECT_EQ(queue_.ServicesCount(), 0);
  EXPECT_TRUE(Journal().empty());
}

TEST(SuitsPlatform, EachStoreTargetNeedsItsFlag) {
  using device::AndroidTarget;
  // Some flag being set is not enough: iOS with Amazon does not suit GooglePlay. Samsung and None
  // are refused even with All.
  struct Case {
    SupportedPlarforms platforms;
    AndroidTarget target;
    bool suits;
  };
  const Case cases[] = {
      {SupportedPlarforms::All, AndroidTarget::GooglePlay, true},
      {SupportedPlarforms::Google, AndroidTarget::GooglePlay, true},
      {SupportedPlarforms::iOS | SupportedPlarforms::Amazon, AndroidTarget::GooglePlay, false},
      {SupportedPlarforms::Amazon, AndroidTarget::Amazon, true},
      {SupportedPlarforms::Google, AndroidTarget::Amazon, false},
      {SupportedPlarforms::Huawei, AndroidTarget::Huawei, true},
      {SupportedPlarforms::All, AndroidTarget::Samsung, false},
      {SupportedPlarforms::All, AndroidTarget::None, false},
      {SupportedPlarforms::None, AndroidTarget::GooglePlay, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SuitsPlatform(c.platforms, c.target), c.suits)
        << static_cast<int>(c.platforms) << " on " << static_cast<int>(c.target);
  // The configuration test above relies on this target when it expects the Google binding to be
  // queued.
  EXPECT_EQ(device::PlatformInfo::AndroidTarget(), AndroidTarget::GooglePlay);
}

TEST(InitializationQueueConfiguration, ReadsBindingsFromJson) {
  // The flags may be absent, which means All, or a list of names that are combined, or a plain
  // number taken as the flag value: 4 reads as Huawei.
  const auto configuration = InitializationQueueConfiguration::FromJson(nlohmann::json::parse(R"({
    "serviceBindings": [
      {"serviceClass": "Quillmoor.Tests.Beta"},
      {"serviceClass": "Quillmoor.Tests.Alpha", "supportedPlarforms": ["Google", "Amazon"]},
      {"serviceClass": "Quillmoor.Tests.Gamma", "supportedPlarforms": 4}
    ]})"));
  const auto& bindings = configuration.GetServiceBindings();
  ASSERT_EQ(bindings.size(), 3u);
  EXPECT_EQ(bindings[0].supportedPlarforms, SupportedPlarforms::All);
  EXPECT_EQ(bindings[1].supportedPlarforms, SupportedPlarforms::Google | SupportedPlarforms::Amazon);
  EXPECT_EQ(bindings[2].supportedPlarforms, SupportedPlarforms::Huawei);
  // The binding was read with a class name only, yet it is found by type.
  ASSERT_NE(configuration.GetBinding(engine::TypeOf<Alpha>()), nullptr);
  EXPECT_EQ(configuration.GetBinding(engine::TypeOf<Alpha>())->serviceClass, "Quillmoor.Tests.Alpha");
  EXPECT_EQ(configuration.GetBinding(engine::TypeOf<Plain>()), nullptr);

  // Each text is valid JSON, so the exception comes from FromJson and not from the parser. The
  // cases are a missing class, a class that is not a string, an unknown flag name, a number
  // outside the known flags, and an array where an object is expected.
  for (const char* bad : {R"({"serviceBindings": [{}]})", R"({"serviceBindings": [{"serviceClass": 3}]})",
                          R"({"serviceBindings": [{"serviceClass": "A", "supportedPlarforms": "Mars"}]})",
                          R"({"serviceBindings": [{"serviceClass": "A", "supportedPlarforms": 64}]})", "[]"}) {
    EXPECT_THROW(InitializationQueueConfiguration::FromJson(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
  }
}

TEST(InitializationQueueConfiguration, AddBindingOverwritesAndRemoveBindingRemoves) {
  InitializationQueueConfiguration configuration;
  auto serviceTemplate = engine::GameObject::CreateDetached("T");
  configuration.AddBinding(engine::TypeOf<Alpha>(), nullptr, nullptr);
  configuration.AddBinding(engine::TypeId{}, nullptr, nullptr);  // no class: nothing added
  // The second call for Alpha changes template and flags in place, so the size stays 1.
  configuration.AddBinding(engine::TypeOf<Alpha>(), serviceTemplate, nullptr, SupportedPlarforms::Amazon);
  ASSERT_EQ(configuration.GetServiceBindings().size(), 1u);
  const auto* binding = configuration.GetBinding(engine::TypeOf<Alpha>());
  EXPECT_EQ(binding->serviceTemplate, serviceTemplate);
  EXPECT_EQ(binding->supportedPlarforms, SupportedPlarforms::Amazon);
  // Removing a class that has no binding changes nothing.
  configuration.RemoveBinding(engine::TypeOf<Gamma>());
  EXPECT_EQ(configuration.GetServiceBindings().size(), 1u);
  configuration.RemoveBinding(engine::TypeOf<Alpha>());
  EXPECT_TRUE(configuration.GetServiceBindings().empty());
}

TEST(InitQueueServiceAttribute, DropsAbsentDependencies) {
  const auto attribute = Gamma::GetInitQueueServiceAttribute();
  EXPECT_EQ(attribute.order, 5);
  EXPECT_EQ(attribute.bindTo, engine::TypeOf<IGamma>());
  // Declared as IAlpha and void; only IAlpha is left, so a reader of the list meets no empty type.
  EXPECT_THAT(attribute.dependencies, ElementsAre(engine::TypeOf<IAlpha>()));
  EXPECT_FALSE(Beta::GetInitQueueServiceAttribute().bindTo);
  // Checked while compiling: giving Unqueued an order would stop the build here, and the refusal
  // test above depends on its having none.
  static_assert(!HasInitQueueServiceAttribute<Unqueued>);
}

}  // namespace
}  // namespace quillmoor::framework::startup_test
