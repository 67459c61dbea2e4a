/*
 * Checks the registration side of the container: adding, removing, counting, binding rules, list
 * requests and the errors for misuse. Descriptors go in through AddService, come out through
 * RemoveService by equal content, and are looked up by abstraction. The expected counts start from
 * the 3 services that a new container already holds for itself. The last test works directly on
 * the collection that stores the services bound to one abstraction.
 */
#include "framework/container/service_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "container_test_types.h"
#include "framework/container/container_errors.h"
#include "framework/container/service_descriptor.h"
#include "framework/container/service_provider_engine.h"
#include "framework/container/service_provider_extensions.h"

namespace quillmoor::framework {
namespace {

using namespace quillmoor::containertest;
using engine::TypeOf;

ServiceBinding Bind(engine::TypeId type, ServiceBindingOptions options = ServiceBindingOptions::None) {
  return {type, options};
}

// Gives the error text, or "(no error)" when the action returns normally, so a missing exception
// fails the comparison with a readable value.
template <class F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(ServiceContainerTest, FreshContainerResolvesItselfUnderItsThreeAbstractions) {
  ServiceContainer container;
  EXPECT_EQ(container.Count(), 3);
  auto provider = container.GetService(TypeOf<IServiceProvider>());
  auto as_container = GetService<IServiceContainer>(container);
  auto factory = GetService<IServiceScopeFactory>(container);
  ASSERT_NE(as_container, nullptr);
  // The container resolves to its inner engine, not to the ServiceContainer object. The casts
  // below are needed because the addresses of the engine's base classes can differ from that of
  // the engine.
  EXPECT_EQ(provider.get(), &container.GetEngine());
  EXPECT_EQ(as_container.get(), static_cast<IServiceContainer*>(&container.GetEngine()));
  EXPECT_EQ(factory.get(), static_cast<IServiceScopeFactory*>(&container.GetEngine()));
  // The engine answers every container operation.
  as_container->AddService(ServiceDescriptor(std::make_shared<A1>(), {Bind(TypeOf<IA>())}));
  EXPECT_EQ(container.Count(), 4);
  EXPECT_NE(GetService<IA>(container), nullptr);
}

// Two services share IA. A single request gives the newest, a list request gives both from oldest
// to newest, and removing the newest brings the older one back.
TEST(ServiceContainerTest, LastBindingWinsAndListsKeepRegistrationOrder) {
  ServiceContainer container;
  auto first = std::make_shared<A1>();
  auto second = std::make_shared<A2>();
  container.AddService(ServiceDescriptor(first, {Bind(TypeOf<IA>())}));
  // Kept in a variable so that the same description can be used for the removal further down.
  ServiceDescriptor second_descriptor(second, {Bind(TypeOf<IA>())});
  container.AddService(second_descriptor);

  EXPECT_EQ(GetService<IA>(container).get(), static_cast<IA*>(second.get()));
  auto all = GetServices<IA>(container);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].get(), static_cast<IA*>(first.get()));
  EXPECT_EQ(all[1].get(), static_cast<IA*>(second.get()));
  // The three list forms give the same array.
  for (auto type : {TypeOf<engine::IReadOnlyList<IA>>(), TypeOf<engine::IReadOnlyCollection<IA>>(),
                    TypeOf<engine::IEnumerable<IA>>()}) {
    auto array = std::dynamic_pointer_cast<engine::ObjectArray>(container.GetService(type));
    ASSERT_NE(array, nullptr);
    // The array carries the abstraction as its element type, not the types A1 and A2 of the items.
    EXPECT_EQ(array->GetElementType(), TypeOf<IA>());
    EXPECT_EQ(array->GetItems().size(), 2u);
  }

  EXPECT_TRUE(container.RemoveService(second_descriptor));
  EXPECT_EQ(GetService<IA>(container).get(), static_cast<IA*>(first.get()));
  EXPECT_EQ(GetServices<IA>(container).size(), 1u);
}

// An exclusive binding is refused when the abstraction already has a service, and a later service
// is refused once an exclusive one is there. The two cases have different messages.
TEST(ServiceContainerTest, ExclusiveBindingsAndTheirMessages) {
  ServiceContainer container;
  container.AddService(ServiceDescriptor(std::make_shared<A1>(), {Bind(TypeOf<IA>())}));
  EXPECT_EQ(MessageOf([&] {
              container.AddService(
                  ServiceDescriptor(std::make_shared<A2>(), {Bind(TypeOf<IA>(), ServiceBindingOptions::Exclusive)}));
            }),
            "Unable to make an exclusive binding between a service of type 'Quillmoor.Tests.A2' and a service "
            "abstraction of type 'Quillmoor.Tests.IA' because the abstraction is already reserved by other services.");

  container.AddService(
      ServiceDescriptor(std::make_shared<B1>(), {Bind(TypeOf<IB>(), ServiceBindingOptions::Exclusive)}));
  // A2 binds IC first, then fails on IB: nothing of it stays.
  EXPECT_THROW(
      container.AddService(ServiceDescriptor(std::make_shared<A2>(), {Bind(TypeOf<IC>()), Bind(TypeOf<IB>())})),
      InvalidOperationError);
  EXPECT_EQ(MessageOf([&] { container.AddService(ServiceDescriptor(std::make_shared<A2>(), {Bind(TypeOf<IB>())})); }),
            "Unable to make a binding between a service of type 'Quillmoor.Tests.A2' and a service abstraction of type "
            "'Quillmoor.Tests.IB' because the abstraction is already reserved by another service and marked as "
            "exclusive.");
  // Three built-in services plus A1 and B1; the refused attempts with A2 leave no trace.
  EXPECT_EQ(container.Count(), 5);
  EXPECT_EQ(container.GetService(TypeOf<IC>()), nullptr);

  // The failed type registers fine with other bindings.
  container.AddService(ServiceDescriptor(std::make_shared<A2>(), {Bind(TypeOf<IC>())}));
  EXPECT_EQ(container.Count(), 6);
  EXPECT_NE(container.GetService(TypeOf<IC>()), nullptr);
}

// The second attempt differs in lifetime and abstraction, and is still refused because A1 is
// taken. IB stays unbound, so the check comes before any binding survives.
TEST(ServiceContainerTest, ImplementationTypeRegistersOnlyOnce) {
  ServiceContainer container;
  container.AddService(ServiceDescriptor(ServiceLifetime::Singleton, TypeOf<A1>(), {Bind(TypeOf<IA>())}));
  EXPECT_EQ(MessageOf([&] {
              container.AddService(ServiceDescriptor(ServiceLifetime::Transient, TypeOf<A1>(), {Bind(TypeOf<IB>())}));
            }),
            "Unable to add a new service of type 'Quillmoor.Tests.A1'. The service container already contains a "
            "service with the same type.");
  EXPECT_EQ(container.GetService(TypeOf<IB>()), nullptr);
  // A descriptor without an implementation type is refused as a missing argument, even with an
  // empty binding list.
  EXPECT_THROW(container.AddService(ServiceDescriptor(ServiceLifetime::Singleton, engine::TypeId(), {})),
               ArgumentNullError);
}

// Removal compares the whole description. Each refused attempt below differs from a stored
// registration in one respect, except the last, whose type was not registered at all.
TEST(ServiceContainerTest, RemoveNeedsAnEqualRegistration) {
  ServiceContainer container;
  auto instance = std::make_shared<A1>();
  // Kept in a variable because the removal needs this same factory; a second lambda does not count
  // as equal.
  auto factory = MakeServiceFactory([](IServiceProvider&) { return std::make_shared<B1>(); });
  container.AddService(ServiceDescriptor(instance, {Bind(TypeOf<IA>()), Bind(TypeOf<IB>())}));
  container.AddService(ServiceDescriptor(ServiceLifetime::Transient, TypeOf<B1>(), {Bind(TypeOf<IB>())}, factory));

  // Same instance and same bindings, but in the other order, which is enough to be refused.
  EXPECT_FALSE(container.RemoveService(ServiceDescriptor(instance, {Bind(TypeOf<IB>()), Bind(TypeOf<IA>())})));
  // Same type and bindings, but another object.
  EXPECT_FALSE(
      container.RemoveService(ServiceDescriptor(std::make_shared<A1>(), {Bind(TypeOf<IA>()), Bind(TypeOf<IB>())})));
  EXPECT_FALSE(container.RemoveService(
      ServiceDescriptor(instance, {Bind(TypeOf<IA>(), ServiceBindingOptions::Exclusive), Bind(TypeOf<IB>())})));
  EXPECT_FALSE(
      container.RemoveService(ServiceDescriptor(ServiceLifetime::Transient, TypeOf<B1>(), {Bind(TypeOf<IB>())},
                                                MakeServiceFactory([](IServiceProvider&) { return nullptr; }))));
  // Same type, binding and factory, but Singleton where Transient was registered.
  EXPECT_FALSE(container.RemoveService(
      ServiceDescriptor(ServiceLifetime::Singleton, TypeOf<B1>(), {Bind(TypeOf<IB>())}, factory)));
  EXPECT_FALSE(container.RemoveService(ServiceDescriptor(ServiceLifetime::Singleton, TypeOf<C1>(), {})));
  // Three built-in services plus the two added above, so none of the refused attempts removed
  // anything.
  EXPECT_EQ(container.Count(), 5);

  // A newly built descriptor works as long as its content matches; it need not be the object used
  // for adding. Both bindings go together, and IB is then left to B1 alone.
  EXPECT_TRUE(container.RemoveService(ServiceDescriptor(instance, {Bind(TypeOf<IA>()), Bind(TypeOf<IB>())})));
  EXPECT_EQ(container.Count(), 4);
  EXPECT_EQ(container.GetService(TypeOf<IA>()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<B1>(container.GetService(TypeOf<IB>())), nullptr);
  EXPECT_TRUE(container.RemoveService(
      ServiceDescriptor(ServiceLifetime::Transient, TypeOf<B1>(), {Bind(TypeOf<IB>())}, factory)));
  EXPECT_EQ(container.GetService(TypeOf<IB>()), nullptr);
}

TEST(ServiceContainerTest, MissingServicesAndTheRequiredForms) {
  ServiceContainer container;
  // The untyped form answers null when nothing is bound, while the typed one gives an empty
  // vector. The required forms throw instead.
  EXPECT_EQ(GetServices(container, TypeOf<IA>()), nullptr);
  EXPECT_TRUE(GetServices<IA>(container).empty());
  EXPECT_EQ(MessageOf([&] { GetRequiredServices<IA>(container); }),
            "There is no service of type 'Quillmoor.Tests.IA'.");
  EXPECT_EQ(MessageOf([&] { GetRequiredService<IA>(container); }), "There is no service of type 'Quillmoor.Tests.IA'.");
  EXPECT_THROW(GetRequiredService(container, TypeOf<IB>()), InvalidOperationError);

  // A factory that gives null resolves to null, and the required form reports it missing.
  container.AddService(ServiceDescriptor(ServiceLifetime::Singleton, TypeOf<A1>(), {Bind(TypeOf<IA>())},
                                         MakeServiceFactory([](IServiceProvider&) { return nullptr; })));
  // The plain form cannot tell a null result from a missing registration, and the required form
  // treats both as missing.
  EXPECT_EQ(container.GetService(TypeOf<IA>()), nullptr);
  EXPECT_THROW(GetRequiredService<IA>(container), InvalidOperationError);

  // An instance that is not a T reads as null through the typed form.
  container.AddService(ServiceDescriptor(std::make_shared<C1>(), {Bind(TypeOf<IB>())}));
  EXPECT_NE(container.GetService(TypeOf<IB>()), nullptr);
  EXPECT_EQ(GetService<IB>(container), nullptr);
  EXPECT_EQ(MessageOf([&] { GetRequiredService<IB>(container); }), "There is no service of type 'Quillmoor.Tests.IB'.");
  // For lists the registration counts, not its result: IA has one service, so the call succeeds
  // and returns a single null item.
  auto required = GetRequiredServices<IA>(container);
  ASSERT_EQ(required.size(), 1u);
  EXPECT_EQ(required[0], nullptr);
}

// IReadOnlyList<IA> is bound directly to one object, which then replaces the collected list for
// that form. IEnumerable<IA> has no binding of its own and still gives the array.
TEST(ServiceContainerTest, AnExactRegistrationOfAListTypeComesFirst) {
  ServiceContainer container;
  container.AddService(ServiceDescriptor(std::make_shared<A1>(), {Bind(TypeOf<IA>())}));
  auto exact = std::make_shared<A2>();
  container.AddService(ServiceDescriptor(exact, {Bind(TypeOf<engine::IReadOnlyList<IA>>())}));
  EXPECT_EQ(container.GetService(TypeOf<engine::IReadOnlyList<IA>>()), exact);
  EXPECT_NE(std::dynamic_pointer_cast<engine::ObjectArray>(container.GetService(TypeOf<engine::IEnumerable<IA>>())),
            nullptr);
}

// After Dispose the count can still be read, and the built-in services remain in it.
TEST(ServiceContainerTest, DisposedContainerRefusesEverythingButCount) {
  ServiceContainer container;
  container.Dispose();
  EXPECT_EQ(container.Count(), 3);
  ServiceDescriptor descriptor(std::make_shared<A1>(), {Bind(TypeOf<IA>())});
  // Takes any call and requires the disposed error with the container's name. The explicit failure
  // covers a call that returns without throwing.
  auto expect_disposed = [](auto&& action) {
    try {
      action();
      ADD_FAILURE() << "no error";
    } catch (const ObjectDisposedError& error) {
      EXPECT_EQ(error.GetObjectName(), "IServiceContainer");
    }
  };
  expect_disposed([&] { container.AddService(descriptor); });
  expect_disposed([&] { container.RemoveService(descriptor); });
  expect_disposed([&] { container.GetService(TypeOf<IA>()); });
  expect_disposed([&] { container.CreateScope(); });
  // Disposing again is allowed, unlike the four calls above.
  container.Dispose();
}

TEST(ServiceContainerTest, OnlyTheMultiThreadModeIsSupported) {
  ServiceContainerOptions options;
  // The cast forces a value other than the supported mode. The constructor refuses it, and the
  // message is nothing more than the option's name.
  options.Mode = static_cast<ServiceContainerMode>(1);
  EXPECT_EQ(MessageOf([&] { ServiceContainer container(options); }), "Mode");
  // Braces are needed here: with parentheses the statement would declare a new variable called
  // options instead of building a container from it.
  EXPECT_THROW(ServiceContainer{options}, NotSupportedError);
}

// The helpers bind the first type to the second in one call. Asking twice shows the lifetime: the
// same object for singleton and scoped, since both requests go to the root scope, and different
// ones for transient.
TEST(ServiceContainerTest, OneLineRegistrations) {
  ServiceContainer container;
  AddSingletonService<A1, IA>(container);
  AddTransientService<B1, IB>(container);
  AddScopedService<C1, IC>(container, [](IServiceProvider&) { return std::make_shared<C1>(); });
  EXPECT_EQ(container.Count(), 6);
  EXPECT_EQ(GetService<IA>(container), GetService<IA>(container));
  EXPECT_NE(GetService<IB>(container), GetService<IB>(container));
  EXPECT_EQ(GetService<IC>(container), GetService<IC>(container));
  auto a2 = std::make_shared<A2>();
  AddSingletonService<A2, IA>(container, a2);
  // A2 was bound to IA after A1, so the single request now gives the instance passed in.
  EXPECT_EQ(GetService<IA>(container).get(), static_cast<IA*>(a2.get()));
  // A1 is already registered under IA, so binding it to IB is refused too. The extra parentheses
  // keep the comma between the template arguments from splitting the macro's arguments.
  EXPECT_THROW((AddSingletonService<A1, IB>(container)), InvalidOperationError);
}

// Walks the collection from empty to two entries and back, because the step from one to two and
// its reverse are where storage changes. Reading past the end throws at every size tried here, and
// so does a negative index.
TEST(ServiceEntityCollectionTest, HoldsOneInlineAndAListFromTheSecond) {
  // The entities have equal content and differ just in address, so the checks below depend on
  // identity.
  auto make = [] {
    return std::make_shared<ServiceEntity>(ServiceLifetime::Singleton, std::vector<ServiceBinding>{}, TypeOf<A1>(),
                                           nullptr, nullptr);
  };
  ServiceEntityCollection collection;
  EXPECT_TRUE(collection.Empty());
  // An empty collection answers null here instead of throwing, unlike the index operator.
  EXPECT_EQ(collection.Last(), nullptr);
  auto first = make();
  auto second = make();
  collection.Add(first, ServiceBindingOptions::None);
  EXPECT_EQ(collection.Count(), 1);
  EXPECT_EQ(collection[0], first);
  EXPECT_THROW(collection[1], std::out_of_range);
  collection.Add(second, ServiceBindingOptions::Exclusive);
  EXPECT_EQ(collection.Count(), 2);
  EXPECT_EQ(collection.Last(), second);
  // The first entry was added with None and the second with Exclusive, and the collection as a
  // whole now reports Exclusive.
  EXPECT_EQ(collection.Options(), ServiceBindingOptions::Exclusive);
  EXPECT_THROW(collection[2], std::out_of_range);
  EXPECT_THROW(collection[-1], std::out_of_range);
  EXPECT_TRUE(collection.Remove(second.get()));
  // The second removal of the same entity finds nothing and returns false, leaving the remaining
  // entry in place at index 0.
  EXPECT_FALSE(collection.Remove(second.get()));
  EXPECT_EQ(collection.Count(), 1);
  EXPECT_EQ(collection[0], first);
  EXPECT_TRUE(collection.Remove(first.get()));
  EXPECT_TRUE(collection.Empty());
}

}  // namespace
}  // namespace quillmoor::framework
