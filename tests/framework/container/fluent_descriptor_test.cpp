/*
 * Checks the chained calls that describe a service and then register it. The setters collect type,
 * instance, factory and bindings, and the registration takes place at the closing AsSingleton or
 * AsTransient call. The second half covers descriptors that load a resource by path and may clone
 * it, with a fixture that replaces loading and cloning by counting functions.
 */
#include "framework/container/fluent_descriptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "container_test_types.h"
#include "framework/container/container_errors.h"
#include "framework/container/engine_fluent_descriptor.h"
#include "framework/container/service_container.h"
#include "framework/container/service_provider_extensions.h"

namespace quillmoor::fluenttest {

// Base and Derived let the tests tell the declared type of a service from the run-time type of its
// instance.
class Base : public engine::Object, public containertest::IA {};
class Derived : public Base {};

// A stand-in for an engine resource: a template object that clones itself.
class Template : public engine::Object, public containertest::IB {
 public:
  explicit Template(std::string name = "template") : Object(std::move(name)) {}
};

}  // namespace quillmoor::fluenttest

QM_REGISTER_TYPE(quillmoor::fluenttest::Base, "Quillmoor.Tests", "Base");
QM_REGISTER_TYPE(quillmoor::fluenttest::Derived, "Quillmoor.Tests", "Derived");
QM_REGISTER_TYPE(quillmoor::fluenttest::Template, "Quillmoor.Tests", "Template");

namespace quillmoor::framework {
namespace {

using namespace quillmoor::containertest;
using namespace quillmoor::fluenttest;
using engine::TypeOf;

// The second chain uses a new object, yet it fails because its run-time type Derived is already
// taken. Binding to IB instead of IA does not help, as the conflict is about the implementation
// type.
TEST(FluentDescriptorTest, UntypedInstanceRegistersUnderItsRunTimeType) {
  ServiceContainer container;
  auto x = std::make_shared<Derived>();
  CreateService(container, x).BindTo<IA>().AsSingleton();
  EXPECT_EQ(GetService<IA>(container).get(), static_cast<IA*>(x.get()));
  try {
    CreateService(container, std::make_shared<Derived>()).BindTo<IB>().AsSingleton();
    ADD_FAILURE() << "no error";
  } catch (const InvalidOperationError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unable to add a new service of type 'Quillmoor.Tests.Derived'. The service container already contains a "
              "service with the same type.");
  }
}

TEST(FluentDescriptorTest, StartUpQueueShapeWithAnExplicitType) {
  ServiceContainer container;
  // Held as a ServicePtr, so the static type says nothing about Derived and the type has to be set
  // by hand.
  ServicePtr instance = std::make_shared<Derived>();
  CreateService(container, instance)
      .SetImplementationType(TypeOf<Base>())
      .BindTo(TypeOf<IA>(), ServiceBindingOptions::None)
      .AsSingleton();
  EXPECT_EQ(container.GetService(TypeOf<IA>()), instance);
  // Blocked under the type that was set, not the run-time one.
  EXPECT_THROW(CreateService(container, TypeOf<Base>()).AsTransient(), InvalidOperationError);
  CreateService(container, TypeOf<Derived>()).BindTo<IB>().AsTransient();
  // Three built-in services, one under Base and one under Derived make 5; the refused second Base
  // adds nothing.
  EXPECT_EQ(container.Count(), 5);
}

// The template argument fixes the type as Base although the object is a Derived, so Derived can
// still be registered separately.
TEST(FluentDescriptorTest, TypedDescriptorKeepsItsTypeForADerivedInstance) {
  ServiceContainer container;
  auto x = std::make_shared<Derived>();
  CreateService<Base>(container, x).BindTo<IA>().AsSingleton();
  // Derived is still free; Base is taken.
  CreateService(container, std::make_shared<Derived>()).AsSingleton();
  EXPECT_THROW(CreateService<Base>(container).AsSingleton(), InvalidOperationError);
  EXPECT_EQ(GetService<IA>(container).get(), static_cast<IA*>(x.get()));
}

TEST(FluentDescriptorTest, DescriptorWithoutBindingsCountsAndBlocksItsType) {
  ServiceContainer container;
  CreateService<A1>(container).AsSingleton();
  // The count goes from the 3 built-in services to 4, although no abstraction leads to the new
  // one.
  EXPECT_EQ(container.Count(), 4);
  EXPECT_EQ(container.GetService(TypeOf<IA>()), nullptr);
  EXPECT_THROW(CreateService<A1>(container).BindTo<IA>().AsSingleton(), InvalidOperationError);
}

// The type that a factory will return is not known in advance, and without a type the registration
// is refused. The count stays at the 3 built-in services.
TEST(FluentDescriptorTest, UntypedFactoryAloneHasNoTypeAndIsRefused) {
  ServiceContainer container;
  EXPECT_THROW(CreateService(container)
                   .SetImplementationFactory([](IServiceProvider&) { return std::make_shared<A1>(); })
                   .BindTo<IA>()
                   .AsSingleton(),
               ArgumentNullError);
  EXPECT_EQ(container.Count(), 3);
}

TEST(FluentDescriptorTest, LastValueWinsAndLifetimesApply) {
  ServiceContainer container;
  auto descriptor = CreateService<A1>(container);
  // The first factory gives null and is replaced by the second, so the non-null result below
  // proves which one is used.
  descriptor.SetImplementationFactory([](IServiceProvider&) { return nullptr; })
      .SetImplementationFactory([](IServiceProvider&) { return std::make_shared<A1>(); })
      .BindTo<IA>()
      .BindTo<IB>()
      .SetLifetime(ServiceLifetime::Scoped);
  EXPECT_EQ(descriptor.Bindings().size(), 2u);
  EXPECT_EQ(descriptor.Lifetime(), ServiceLifetime::Scoped);
  // Replaces the Scoped lifetime set above and registers the service. Two requests therefore give
  // different objects, where a scoped one would be shared within the root scope.
  descriptor.AsTransient();
  EXPECT_NE(container.GetService(TypeOf<IA>()), nullptr);
  EXPECT_NE(container.GetService(TypeOf<IA>()), container.GetService(TypeOf<IA>()));
  // The applied descriptor removes its own registration.
  EXPECT_TRUE(container.RemoveService(descriptor));
}

// Replaces the engine functions with ones that count calls and put the load number into the object
// name, so a name such as "loaded 1 clone" tells how the object was made. The framework creates a
// new fixture for each test, so the counters start at zero.
class EngineFluentDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEngineResourceLoader([this](engine::TypeId type, const std::string& path) -> ServicePtr {
      // Counted before the path is checked, so a request for a missing resource also counts as a
      // load.
      ++loads;
      last_type = type;
      if (path != "resources/template") return nullptr;
      return std::make_shared<Template>("loaded " + std::to_string(loads));
    });
    SetEngineObjectInstantiator([this](const ServicePtr& original) -> ServicePtr {
      ++clones;
      return std::make_shared<Template>(original->GetName() + " clone");
    });
  }
  // The functions installed in SetUp capture this fixture and are not tied to a container, so they
  // must be cleared before the fixture is destroyed.
  void TearDown() override {
    SetEngineResourceLoader(nullptr);
    SetEngineObjectInstantiator(nullptr);
  }
  int loads = 0;
  int clones = 0;
  engine::TypeId last_type;
};

// The first request loads the template and keeps it; the second clones the kept one. Hence one
// load, two clones and two distinct objects.
TEST_F(EngineFluentDescriptorTest, KeptReferenceLoadsOnce) {
  ServiceContainer container;
  CreateEngineService<Template>(container)
      .SetPathToResource("resources/template")
      .SetKeepReferenceToResource(true)
      .BindTo<IB>()
      .AsTransient();
  auto first = container.GetService(TypeOf<IB>());
  auto second = container.GetService(TypeOf<IB>());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(clones, 2);
  EXPECT_EQ(last_type, TypeOf<Template>());
  EXPECT_EQ(first->GetName(), "loaded 1 clone");
  EXPECT_NE(first, second);
}

// With cloning switched off the loaded object itself is handed out. Nothing is kept between
// requests, so the second one loads again and gives "loaded 2".
TEST_F(EngineFluentDescriptorTest, WithoutKeepingEveryProductionLoadsAgain) {
  ServiceContainer container;
  CreateEngineService<Template>(container)
      .SetPathToResource("resources/template")
      .SetInstantiateOnDemand(false)
      .BindTo<IB>()
      .AsTransient();
  auto first = container.GetService(TypeOf<IB>());
  auto second = container.GetService(TypeOf<IB>());
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(clones, 0);
  EXPECT_EQ(first->GetName(), "loaded 1");
  EXPECT_EQ(second->GetName(), "loaded 2");
}

TEST_F(EngineFluentDescriptorTest, AGivenReferenceIsUsedUntilItIsDestroyed) {
  ServiceContainer container;
  auto reference = std::make_shared<Template>("given");
  CreateEngineService<Template>(container)
      .SetPathToResource("resources/template")
      .SetReferenceToResource(reference)
      .BindTo<IB>()
      .AsTransient();
  EXPECT_EQ(container.GetService(TypeOf<IB>())->GetName(), "given clone");
  EXPECT_EQ(loads, 0);
  // The test still holds the pointer, so it is not null; the destroyed mark alone makes the
  // descriptor drop the reference and fall back to the path.
  reference->MarkDestroyed();
  EXPECT_EQ(container.GetService(TypeOf<IB>())->GetName(), "loaded 1 clone");
  // A missing resource gives null.
  ServiceContainer other;
  // The instantiator in the fixture uses its argument without a check, so a failed load must end
  // in null before any cloning is tried.
  CreateEngineService<Template>(other).SetPathToResource("resources/missing").BindTo<IB>().AsSingleton();
  EXPECT_EQ(other.GetService(TypeOf<IB>()), nullptr);
}

// A path and an instance are both given, and the zero load count shows that the path was not
// touched.
TEST_F(EngineFluentDescriptorTest, AnInstanceWinsOverTheFactory) {
  ServiceContainer container;
  auto instance = std::make_shared<Template>("instance");
  CreateEngineService<Template>(container)
      .SetPathToResource("resources/template")
      .SetImplementationInstance(instance)
      .BindTo<IB>()
      .AsSingleton();
  EXPECT_EQ(container.GetService(TypeOf<IB>()), instance);
  EXPECT_EQ(loads, 0);

  // This container just gives the descriptor something to belong to; nothing is registered in it.
  // The descriptor starts out with a factory, and switching to instance use clears it.
  ServiceContainer used;
  auto descriptor = CreateEngineService<Template>(used);
  EXPECT_NE(descriptor.ImplementationFactory(), nullptr);
  descriptor.SetUseInstance();
  EXPECT_EQ(descriptor.ImplementationFactory(), nullptr);
}

}  // namespace
}  // namespace quillmoor::framework
