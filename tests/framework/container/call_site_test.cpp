/*
 * Checks how the container picks and calls constructors, and how scopes cache, share and dispose
 * what was built. Small services are declared first, then registered by name together with the
 * parameter types of their constructors, and the tests add them to a container, resolve them and
 * compare the instance or the error text. Registering and resolving are separate steps: a type
 * that cannot be built is accepted by the first and refused by the second. Each test makes its own
 * container, but the counter in Counted is static and has to be reset by the test that reads it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "container_test_types.h"
#include "framework/container/container_errors.h"
#include "framework/container/service_container.h"
#include "framework/container/service_descriptor.h"
#include "framework/container/service_provider_engine.h"
#include "framework/container/service_provider_extensions.h"

namespace quillmoor::injectiontest {

using containertest::IA;
using containertest::IB;
using containertest::IC;

// Half of a dependency loop: CycleX implements this and asks for IY, while CycleY implements IY
// and asks for this.
class IX {
 public:
  virtual ~IX() = default;
};
class IY {
 public:
  virtual ~IY() = default;
};

// Constructors (A, B) and (A).
class TwoOrOne : public engine::Object {
 public:
  // Inside the parentheses the names mean the parameters, so each pointer is moved from the
  // argument into the member of the same name. The string in used tells which constructor ran,
  // which a null b alone could not show.
  TwoOrOne(std::shared_ptr<IA> a, std::shared_ptr<IB> b) : a(std::move(a)), b(std::move(b)), used("AB") {}
  explicit TwoOrOne(std::shared_ptr<IA> a) : a(std::move(a)), used("A") {}
  std::shared_ptr<IA> a;
  std::shared_ptr<IB> b;
  std::string used;
};

// Constructors (A, B) and (C).
class TwoOrOther : public engine::Object {
 public:
  TwoOrOther(std::shared_ptr<IA> a, std::shared_ptr<IB> b) : a(std::move(a)), b(std::move(b)), used("AB") {}
  // The argument is dropped because a test needs to know just that this constructor was chosen; a
  // and b stay null.
  explicit TwoOrOther(std::shared_ptr<IC>) : used("C") {}
  std::shared_ptr<IA> a;
  std::shared_ptr<IB> b;
  std::string used;
};

// The protected constructor cannot be called from outside the class, so the type can be registered
// but not activated.
class Hidden : public engine::Object {
 protected:
  Hidden() = default;
};

// The implicit public constructor takes nothing, so resolving this type depends on no other
// registration.
class Plain : public engine::Object {};

// Has one constructor with one dependency, so it fails to resolve until IA is bound. Keeping the
// pointer lets a test see which instance was injected.
class NeedsA : public engine::Object {
 public:
  explicit NeedsA(std::shared_ptr<IA> a) : a(std::move(a)) {}
  std::shared_ptr<IA> a;
};

class CycleX : public engine::Object, public IX {
 public:
  explicit CycleX(std::shared_ptr<IY>) {}
};
class CycleY : public engine::Object, public IY {
 public:
  explicit CycleY(std::shared_ptr<IX>) {}
};

// Takes a whole list instead of a single service. The vector parameter is described to the
// container as engine::IReadOnlyList<IA> in the registrations below.
class AllOfA : public engine::Object {
 public:
  explicit AllOfA(std::vector<std::shared_ptr<IA>> all) : all(std::move(all)) {}
  std::vector<std::shared_ptr<IA>> all;
};

// Its constructor is public and needs nothing, so selection succeeds and the failure comes from
// the constructor call itself.
class Throwing : public engine::Object {
 public:
  Throwing() { throw std::runtime_error("constructor failed"); }
};

// Counts constructions across all containers in the process, which shows whether a singleton was
// built more than once.
class Counted : public engine::Object, public IA {
 public:
  Counted() { ++created; }
  // Atomic because the constructor may be reached from several threads at once. The value outlives
  // a test, so a test must zero it before counting.
  static inline std::atomic<int> created{0};
};

}  // namespace quillmoor::injectiontest

namespace quillmoor::injectiontest {
// The two strings are joined with a dot in error messages, as in 'Quillmoor.Tests.CycleX', so
// changing one here breaks the expected texts below.
QM_REGISTER_TYPE(IX, "Quillmoor.Tests", "IX");
QM_REGISTER_TYPE(IY, "Quillmoor.Tests", "IY");
QM_REGISTER_TYPE(TwoOrOne, "Quillmoor.Tests", "TwoOrOne");
QM_CONSTRUCTORS(TwoOrOne, (IA, IB), (IA));
QM_REGISTER_TYPE(TwoOrOther, "Quillmoor.Tests", "TwoOrOther");
// Repeats the C++ constructors with the abstraction in place of the shared pointer. The ambiguity
// message prints these lists in this order, so swapping them would change the expected text.
QM_CONSTRUCTORS(TwoOrOther, (IA, IB), (IC));
// No constructor list goes with Hidden, Plain, Throwing or Counted, since none of their
// constructors takes a parameter.
QM_REGISTER_TYPE(Hidden, "Quillmoor.Tests", "Hidden");
QM_REGISTER_TYPE(Plain, "Quillmoor.Tests", "Plain");
QM_REGISTER_TYPE(NeedsA, "Quillmoor.Tests", "NeedsA");
QM_CONSTRUCTORS(NeedsA, (IA));
QM_REGISTER_TYPE(CycleX, "Quillmoor.Tests", "CycleX");
QM_CONSTRUCTORS(CycleX, (IY));
QM_REGISTER_TYPE(CycleY, "Quillmoor.Tests", "CycleY");
QM_CONSTRUCTORS(CycleY, (IX));
QM_REGISTER_TYPE(AllOfA, "Quillmoor.Tests", "AllOfA");
QM_CONSTRUCTORS(AllOfA, (engine::IReadOnlyList<IA>));
QM_REGISTER_TYPE(Throwing, "Quillmoor.Tests", "Throwing");
QM_REGISTER_TYPE(Counted, "Quillmoor.Tests", "Counted");
}  // namespace quillmoor::injectiontest

namespace quillmoor::framework {
namespace {

using namespace quillmoor::containertest;
using namespace quillmoor::injectiontest;
using engine::TypeOf;

// Returns the text of the exception that the action throws. When nothing is thrown the fixed text
// "(no error)" comes back, so a missing error shows up as a failed comparison. An exception not
// derived from std::exception passes through to the test framework.
template <class F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

// Registers T with neither instance nor factory, which forces the container to find a constructor.
// With one template argument the type is bound to itself; AddType<A1, IA> binds A1 to IA instead.
template <class T, class TAbstraction = T>
void AddType(IServiceContainer& container, ServiceLifetime lifetime = ServiceLifetime::Transient) {
  container.AddService(
      ServiceDescriptor(lifetime, TypeOf<T>(), {{TypeOf<TAbstraction>(), ServiceBindingOptions::None}}));
}

// Tells two failures apart: Hidden has no public constructor at all, while NeedsA has one whose
// parameter nothing can supply. Both registrations succeed, and the error appears when the service
// is asked for.
TEST(CallSiteTest, ParameterlessAndMissingConstructors) {
  ServiceContainer container;
  AddType<Plain>(container);
  AddType<Hidden>(container);
  EXPECT_NE(GetService<Plain>(container), nullptr);
  EXPECT_EQ(
      MessageOf([&] { container.GetService(TypeOf<Hidden>()); }),
      "A suitable constructor for type 'Quillmoor.Tests.Hidden' could not be located. Ensure the type is concrete "
      "and services are registered for all parameters of a public constructor.");
  AddType<NeedsA>(container);
  EXPECT_EQ(MessageOf([&] { container.GetService(TypeOf<NeedsA>()); }),
            "No constructor for type 'Quillmoor.Tests.NeedsA' can be instantiated using services from the service "
            "container and default values.");
}

// With IA and IB bound, TwoOrOne can use both its constructors, and two parameters beat one.
// TwoOrOther has just (A, B) left to choose, because nothing supplies IC.
TEST(CallSiteTest, TheConstructorWithMostResolvableParametersIsChosen) {
  ServiceContainer container;
  AddType<A1, IA>(container);
  AddType<B1, IB>(container);
  AddType<TwoOrOne>(container);
  AddType<TwoOrOther>(container);
  auto two_or_one = GetService<TwoOrOne>(container);
  ASSERT_NE(two_or_one, nullptr);
  EXPECT_EQ(two_or_one->used, "AB");
  EXPECT_NE(two_or_one->a, nullptr);
  EXPECT_NE(two_or_one->b, nullptr);
  // (C) is not usable while C is not registered.
  EXPECT_EQ(GetService<TwoOrOther>(container)->used, "AB");
}

// Now all three abstractions are bound, so (A, B) and (C) are both usable. Length alone does not
// decide: IC is not among the types of the longer constructor, so neither covers the other. The
// (A) constructor of TwoOrOne causes no such conflict, as IA is part of (A, B).
TEST(CallSiteTest, ConstructorsWhoseTypesAreNotWithinTheChosenOneAreAmbiguous) {
  ServiceContainer container;
  AddType<A1, IA>(container);
  AddType<B1, IB>(container);
  AddType<C1, IC>(container);
  AddType<TwoOrOther>(container);
  EXPECT_EQ(MessageOf([&] { container.GetService(TypeOf<TwoOrOther>()); }),
            "Unable to activate type 'Quillmoor.Tests.TwoOrOther'. The following constructors are ambiguous:\n"
            "Void .ctor(Quillmoor.Tests.IA, Quillmoor.Tests.IB)\n"
            "Void .ctor(Quillmoor.Tests.IC)");
}

// IB is left unbound on purpose. With defaults allowed, (A, B) still counts as usable and receives
// null for b, so "AB" together with a null b shows that the shorter (A) constructor was passed
// over.
TEST(CallSiteTest, InjectingDefaultsTakesTheLongestConstructor) {
  ServiceContainerOptions options;
  options.AllowToInjectDefaults = true;
  ServiceContainer container(options);
  AddType<A1, IA>(container);
  AddType<TwoOrOne>(container);
  auto service = GetService<TwoOrOne>(container);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->used, "AB");
  EXPECT_NE(service->a, nullptr);
  EXPECT_EQ(service->b, nullptr);
}

// Asking for IX leads to CycleX, which needs IY, which leads to CycleY, which needs IX again. The
// path names the implementation types rather than the abstractions, and it ends with the type it
// began with.
TEST(CallSiteTest, CircularDependencyNamesThePath) {
  ServiceContainer container;
  AddType<CycleX, IX>(container);
  AddType<CycleY, IY>(container);
  const std::string expected =
      "A circular dependency was detected for the service of type 'Quillmoor.Tests.CycleX'.\n"
      "Quillmoor.Tests.CycleX ->\n"
      "Quillmoor.Tests.CycleY ->\n"
      "Quillmoor.Tests.CycleX";
  EXPECT_EQ(MessageOf([&] { container.GetService(TypeOf<IX>()); }), expected);
  // No call site was kept, so the next resolution fails the same way.
  EXPECT_EQ(MessageOf([&] { container.GetService(TypeOf<IX>()); }), expected);
}

// The first attempt fails because IA is unbound. Adding A1 afterwards must be enough for the same
// registration to work, so the container may not remember the failure.
TEST(CallSiteTest, AFailedBuildIsRetriedOnTheNextResolution) {
  ServiceContainer container;
  AddType<NeedsA>(container);
  EXPECT_THROW(container.GetService(TypeOf<NeedsA>()), InvalidOperationError);
  AddType<A1, IA>(container);
  auto service = GetService<NeedsA>(container);
  ASSERT_NE(service, nullptr);
  EXPECT_NE(service->a, nullptr);
}

// Singletons are used so that pointers from separate calls can be compared; transients would give
// new objects each time.
TEST(CallSiteTest, ListParametersReceiveEveryBoundService) {
  ServiceContainer container;
  AddType<A1, IA>(container, ServiceLifetime::Singleton);
  AddType<A2, IA>(container, ServiceLifetime::Singleton);
  AddType<AllOfA>(container);
  auto service = GetService<AllOfA>(container);
  ASSERT_NE(service, nullptr);
  ASSERT_EQ(service->all.size(), 2u);
  // The list follows registration order, so A1 is at index 0 and A2 at index 1. A single request
  // for IA gives the last one bound, which is the A2 at index 1.
  EXPECT_EQ(service->all[0], GetServices<IA>(container)[0]);
  EXPECT_EQ(service->all[1], GetService<IA>(container));
}

// The exact text matters: an error that wrapped the original one in a message of its own would
// fail the comparison.
TEST(CallSiteTest, ConstructorErrorsReachTheCallerUnwrapped) {
  ServiceContainer container;
  AddType<Throwing>(container);
  EXPECT_EQ(MessageOf([&] { container.GetService(TypeOf<Throwing>()); }), "constructor failed");
}

TEST(CallSiteTest, LifetimeOutsideTheThreeIsRefused) {
  ServiceContainer container;
  // Neither the descriptor nor AddService objects to the value 7; the refusal comes with the first
  // resolution.
  container.AddService(ServiceDescriptor(static_cast<ServiceLifetime>(7), TypeOf<Plain>(),
                                         {{TypeOf<Plain>(), ServiceBindingOptions::None}}));
  try {
    container.GetService(TypeOf<Plain>());
    // Without this line the test would pass when nothing is thrown, because the check in the
    // handler would simply not run.
    ADD_FAILURE() << "no error";
  } catch (const ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.GetParamName(), "descriptorLifetime");
  }
}

TEST(CallSiteTest, FactoriesReceiveTheResolvingScope) {
  ServiceContainer container;
  // Filled in by the factory below, which captures it by reference, and so stays null unless the
  // factory runs.
  IServiceProvider* seen = nullptr;
  container.AddService(ServiceDescriptor(ServiceLifetime::Transient, TypeOf<A1>(),
                                         {{TypeOf<IA>(), ServiceBindingOptions::None}},
                                         MakeServiceFactory([&seen](IServiceProvider& provider) {
                                           seen = &provider;
                                           return std::make_shared<A1>();
                                         })));
  auto scope = container.CreateScope();
  scope->GetService(TypeOf<IA>());
  // Both sides are compared as IServiceProvider pointers, so the factory must have been handed the
  // scope itself and not the root provider. The container reported by the scope is the engine, not
  // the ServiceContainer object around it.
  EXPECT_EQ(seen, static_cast<IServiceProvider*>(scope.get()));
  EXPECT_EQ(&scope->GetServiceContainer(), static_cast<IServiceContainer*>(&container.GetEngine()));
}

// Compares one singleton and one scoped service across two scopes and the container. The singleton
// is the same object from all three places, while the scoped one is stable within a scope and
// differs between them.
TEST(ScopeTest, SingletonsAreSharedAndScopedServicesArePerScope) {
  ServiceContainer container;
  AddType<A1, IA>(container, ServiceLifetime::Singleton);
  AddType<B1, IB>(container, ServiceLifetime::Scoped);
  auto first = container.CreateScope();
  auto second = container.CreateScope();
  EXPECT_EQ(first->GetService(TypeOf<IA>()), second->GetService(TypeOf<IA>()));
  EXPECT_EQ(first->GetService(TypeOf<IA>()), container.GetService(TypeOf<IA>()));
  auto scoped = first->GetService(TypeOf<IB>());
  EXPECT_EQ(first->GetService(TypeOf<IB>()), scoped);
  EXPECT_NE(second->GetService(TypeOf<IB>()), scoped);
  // Resolved from the container, a scoped service lives in the root scope.
  auto root = container.GetService(TypeOf<IB>());
  EXPECT_EQ(container.GetService(TypeOf<IB>()), root);
  EXPECT_NE(root, scoped);
}

// Puts three origins side by side: an instance passed in, a singleton built by a factory and a
// transient built by a factory. Under the default options just the built singleton is disposed
// with the container; the other two stay with whoever holds them.
TEST(ScopeTest, DisposalOrderAndWhatIsCaptured) {
  auto log = std::make_shared<DisposeLog>();
  ServiceContainer container;
  auto given = std::make_shared<DisposableA>("given", log);
  container.AddService(ServiceDescriptor(given, {{TypeOf<IA>(), ServiceBindingOptions::None}}));
  container.AddService(ServiceDescriptor(
      ServiceLifetime::Singleton, TypeOf<DisposableB>(), {{TypeOf<IB>(), ServiceBindingOptions::None}},
      MakeServiceFactory([log](IServiceProvider&) { return std::make_shared<DisposableB>("singleton", log); })));
  container.AddService(ServiceDescriptor(
      ServiceLifetime::Transient, TypeOf<DisposableC>(), {{TypeOf<IC>(), ServiceBindingOptions::None}},
      MakeServiceFactory([log](IServiceProvider&) { return std::make_shared<DisposableC>("transient", log); })));
  // The singleton has to be resolved before Dispose, since it is built on demand and an unbuilt
  // one would leave nothing to log.
  container.GetService(TypeOf<IB>());
  container.GetService(TypeOf<IA>());
  // Holding this pointer keeps the transient alive, so its counter can still be read after the
  // container is disposed.
  auto transient = std::dynamic_pointer_cast<DisposableC>(container.GetService(TypeOf<IC>()));
  container.Dispose();
  EXPECT_EQ(log->entries, std::vector<std::string>{"singleton"});
  EXPECT_EQ(given->dispose_count, 0);
  EXPECT_EQ(transient->dispose_count, 0);
}

TEST(ScopeTest, CapturedServicesAreDisposedLastFirstAndOnce) {
  auto log = std::make_shared<DisposeLog>();
  ServiceContainerOptions options;
  // Makes the scope that resolves a disposable transient responsible for disposing it, unlike in
  // the test before.
  options.CaptureDisposableTransientServices = true;
  ServiceContainer container(options);
  // The inner lambda runs long after this one has returned, so it keeps its own copies of log and
  // name. The name is a bare pointer, which stays valid because string literals are passed.
  auto factory_of = [log](const char* name) {
    return MakeServiceFactory([log, name](IServiceProvider&) { return std::make_shared<DisposableA>(name, log); });
  };
  container.AddService(ServiceDescriptor(ServiceLifetime::Transient, TypeOf<DisposableA>(),
                                         {{TypeOf<IA>(), ServiceBindingOptions::None}}, factory_of("transient")));
  container.AddService(ServiceDescriptor(
      ServiceLifetime::Scoped, TypeOf<DisposableB>(), {{TypeOf<IB>(), ServiceBindingOptions::None}},
      MakeServiceFactory([log](IServiceProvider&) { return std::make_shared<DisposableB>("scoped", log); })));
  container.AddService(ServiceDescriptor(
      ServiceLifetime::Singleton, TypeOf<DisposableC>(), {{TypeOf<IC>(), ServiceBindingOptions::None}},
      MakeServiceFactory([log](IServiceProvider&) { return std::make_shared<DisposableC>("singleton", log); })));
  auto scope = container.CreateScope();
  // The order of these calls decides the log. The scope captures "scoped" and then "transient", so
  // disposing it in reverse writes "transient" first.
  scope->GetService(TypeOf<IB>());
  scope->GetService(TypeOf<IC>());  // cached and captured in the root scope
  scope->GetService(TypeOf<IA>());
  scope->Dispose();
  // A second Dispose must add nothing, so the log below still has two entries.
  scope->Dispose();
  EXPECT_EQ(log->entries, (std::vector<std::string>{"transient", "scoped"}));
  try {
    scope->GetService(TypeOf<IA>());
    ADD_FAILURE() << "no error";
  } catch (const ObjectDisposedError& error) {
    // A disposed scope reports itself under this name, while a disposed container uses
    // "IServiceContainer".
    EXPECT_EQ(error.GetObjectName(), "IServiceProvider");
  }

  // The root scope: the singleton was captured first, the transients later.
  container.GetService(TypeOf<IA>());
  // The root scope captured "singleton" through the earlier scope and then one new "transient", so
  // reversing them adds "transient", "singleton" to the two entries already there.
  container.Dispose();
  EXPECT_EQ(log->entries, (std::vector<std::string>{"transient", "scoped", "transient", "singleton"}));
}

// The throwing service is resolved last and therefore disposed first. The entry "first" in the log
// shows that disposal went on after the error, and the caught message shows that the error still
// reached the caller.
TEST(ScopeTest, AFailingDisposeDoesNotStopTheOthers) {
  class Failing : public engine::Object, public IDisposable {
   public:
    void Dispose() override { throw std::runtime_error("dispose failed"); }
  };
  auto log = std::make_shared<DisposeLog>();
  ServiceContainer container;
  container.AddService(ServiceDescriptor(
      ServiceLifetime::Singleton, TypeOf<DisposableA>(), {{TypeOf<IA>(), ServiceBindingOptions::None}},
      MakeServiceFactory([log](IServiceProvider&) { return std::make_shared<DisposableA>("first", log); })));
  // Failing is a local type with no registered name, so the descriptor states B1 while its factory
  // returns a Failing.
  container.AddService(
      ServiceDescriptor(ServiceLifetime::Singleton, TypeOf<B1>(), {{TypeOf<IB>(), ServiceBindingOptions::None}},
                        MakeServiceFactory([](IServiceProvider&) { return std::make_shared<Failing>(); })));
  container.GetService(TypeOf<IA>());
  container.GetService(TypeOf<IB>());
  EXPECT_EQ(MessageOf([&] { container.Dispose(); }), "dispose failed");
  EXPECT_EQ(log->entries, std::vector<std::string>{"first"});
}

TEST(ScopeTest, ARegistrationRemovedAndAddedAgainKeepsTheCachedInstance) {
  ServiceContainer container;
  ServiceDescriptor by_type(ServiceLifetime::Scoped, TypeOf<A1>(), {{TypeOf<IA>(), ServiceBindingOptions::None}});
  container.AddService(by_type);
  auto scope = container.CreateScope();
  // Both scopes must build their instance before the registration is removed; otherwise there
  // would be nothing cached to find again.
  auto in_root = container.GetService(TypeOf<IA>());
  auto in_scope = scope->GetService(TypeOf<IA>());
  ASSERT_TRUE(container.RemoveService(by_type));
  EXPECT_EQ(container.GetService(TypeOf<IA>()), nullptr);
  container.AddService(ServiceDescriptor(ServiceLifetime::Scoped, TypeOf<A1>(),
                                         {{TypeOf<IA>(), ServiceBindingOptions::None}},
                                         MakeServiceFactory([](IServiceProvider&) { return std::make_shared<A1>(); })));
  // The new registration has a factory, yet both scopes hand out the objects built earlier by
  // type. The cached instances thus outlive their registration, even though IA resolved to null in
  // between.
  EXPECT_EQ(container.GetService(TypeOf<IA>()), in_root);
  EXPECT_EQ(scope->GetService(TypeOf<IA>()), in_scope);
}

// Eight threads make 50 requests each, 400 in all, for a transient that needs the singleton.
// However they interleave, the Counted constructor may run just once.
TEST(ScopeTest, ConcurrentResolutionsBuildOneSingleton) {
  ServiceContainer container;
  AddType<Counted, IA>(container, ServiceLifetime::Singleton);
  AddType<NeedsA>(container);
  Counted::created = 0;
  std::vector<std::thread> threads;
  // Sized up front so that no thread makes the vector grow. Each thread writes to its own slot,
  // which is why no lock is needed.
  std::vector<ServicePtr> results(8);
  for (int i = 0; i < 8; ++i) {
    // The index is captured by value, because the loop changes i while earlier threads are
    // running.
    threads.emplace_back([&, i] {
      for (int n = 0; n < 50; ++n) {
        auto needs = GetService<NeedsA>(container);
        // IA and Object are unrelated bases of the same instance, so getting from one to the other
        // takes a dynamic cast.
        results[static_cast<std::size_t>(i)] = std::dynamic_pointer_cast<engine::Object>(needs->a);
      }
    });
  }
  // The results may be read only after all threads have finished, and destroying a thread that was
  // not joined would end the program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Counted::created.load(), 1);
  for (const auto& result : results) EXPECT_EQ(result, results[0]);
}

}  // namespace
}  // namespace quillmoor::framework
