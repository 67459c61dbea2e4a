/*
 * Exercises the static Services front end against the container behind it: cached getters, the
 * CreateService and CreateServiceSingleton shortcuts, scoped resolution and engine services. A
 * test makes a fake, describes it with a ServiceDescriptor, applies the descriptor and resolves
 * the interface again through Services or a scope. Registrations can outlast the test that made
 * them, so counts are compared with a value taken at the start instead of with fixed numbers.
 */
#include "framework/container/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "container_test_types.h"
#include "framework/container/container_errors.h"
#include "framework/container/service_descriptor.h"

namespace quillmoor::locatortest {

class PrivacyManager : public engine::Object, public device::IPrivacyManager {};
class PopupService : public engine::Object, public device::ISystemPopupService {
 public:
  void ShowPopupWithoutButtons(const std::string&, const std::string&) override {}
};
class IGreeter {
 public:
  virtual ~IGreeter() = default;
};
class Greeter : public engine::Object, public IGreeter {};
class OtherGreeter : public engine::Object, public IGreeter {};
class IScopedThing {
 public:
  virtual ~IScopedThing() = default;
};
class ScopedThing : public engine::Object, public IScopedThing {};

}  // namespace quillmoor::locatortest

QM_REGISTER_TYPE(quillmoor::locatortest::PrivacyManager, "Quillmoor.Tests", "PrivacyManager");
QM_REGISTER_TYPE(quillmoor::locatortest::PopupService, "Quillmoor.Tests", "PopupService");
QM_REGISTER_TYPE(quillmoor::locatortest::IGreeter, "Quillmoor.Tests", "IGreeter");
QM_REGISTER_TYPE(quillmoor::locatortest::Greeter, "Quillmoor.Tests", "Greeter");
QM_REGISTER_TYPE(quillmoor::locatortest::OtherGreeter, "Quillmoor.Tests", "OtherGreeter");
QM_REGISTER_TYPE(quillmoor::locatortest::IScopedThing, "Quillmoor.Tests", "IScopedThing");
QM_REGISTER_TYPE(quillmoor::locatortest::ScopedThing, "Quillmoor.Tests", "ScopedThing");

namespace quillmoor::framework {
namespace {

using namespace quillmoor::locatortest;
using engine::TypeOf;

// The locator's container is process-wide; each test uses its own types.

TEST(ServicesTest, CachedGetterTriesUntilFoundThenKeepsIt) {
  // A miss must not be cached: if this null stuck, the manager added below would never be
  // returned.
  EXPECT_EQ(Services::PrivacyManager(), nullptr);
  auto manager = std::make_shared<PrivacyManager>();
  ServiceDescriptor descriptor(manager, {{TypeOf<device::IPrivacyManager>(), ServiceBindingOptions::None}});
  Services::Container().AddService(descriptor);
  EXPECT_EQ(Services::PrivacyManager().get(), static_cast<device::IPrivacyManager*>(manager.get()));
  // After the removal a plain GetService finds nothing, yet the cached getter still hands out the
  // manager. Nothing here resets that cache, so a later test in the same process cannot count on a
  // null PrivacyManager.
  ASSERT_TRUE(Services::Container().RemoveService(descriptor));
  EXPECT_EQ(Services::GetService<device::IPrivacyManager>(), nullptr);
  EXPECT_EQ(Services::PrivacyManager().get(), static_cast<device::IPrivacyManager*>(manager.get()));
}

TEST(ServicesTest, SingletonShortcuts) {
  // OtherGreeter fits the IGreeter pointer, so this compiles, but it is not the Greeter named as
  // implementation. The mismatch shows only at run time: nothing is registered, nothing is thrown,
  // and CreateService returns an empty optional.
  std::shared_ptr<IGreeter> not_a_greeter_impl = std::make_shared<OtherGreeter>();
  const int before = Services::Container().Count();
  Services::CreateServiceSingleton<IGreeter, Greeter>(not_a_greeter_impl);
  EXPECT_EQ(Services::Container().Count(), before);
  EXPECT_FALSE((Services::CreateService<IGreeter, Greeter>(not_a_greeter_impl).has_value()));

  std::shared_ptr<IGreeter> greeter = std::make_shared<Greeter>();
  Services::CreateServiceSingleton<IGreeter, Greeter>(greeter);
  EXPECT_EQ(Services::GetRequiredService<IGreeter>(), greeter);
  // IGreeter is bound by now, so another singleton throws, with or without an instance passed in.
  EXPECT_THROW((Services::CreateServiceSingleton<IGreeter, Greeter>()), InvalidOperationError);
  EXPECT_THROW((Services::CreateServiceSingleton<IGreeter, Greeter>(std::make_shared<Greeter>())),
               InvalidOperationError);
}

TEST(ServicesTest, DescriptorsAreAppliedOnlyWhenAsked) {
  const int before = Services::Container().Count();
  // Without an instance the result is the descriptor itself, not an optional. It stays outside the
  // container until AsScoped adds it.
  auto descriptor = Services::CreateService<IScopedThing, ScopedThing>();
  EXPECT_EQ(Services::Container().Count(), before);
  ASSERT_EQ(descriptor.Bindings().size(), 1u);
  EXPECT_EQ(descriptor.Bindings()[0].Type, TypeOf<IScopedThing>());
  descriptor.AsScoped();
  EXPECT_EQ(Services::Container().Count(), before + 1);
  auto scope = Services::Container().CreateScope();
  EXPECT_NE(scope->GetService(TypeOf<IScopedThing>()), nullptr);
  // Two lookups in one scope share one instance.
  EXPECT_EQ(scope->GetService(TypeOf<IScopedThing>()), scope->GetService(TypeOf<IScopedThing>()));
  // Nothing provides this interface: the required lookup throws where GetService would return
  // null.
  EXPECT_THROW(Services::GetRequiredService<analytics::IAbTestService>(), InvalidOperationError);
}

TEST(ServicesTest, EngineServiceWithAnInstanceUsesItAsItIs) {
  auto popup = std::make_shared<PopupService>();
  auto descriptor = Services::CreateEngineService<device::ISystemPopupService, PopupService>(popup);
  // With an instance given there is no factory, so the singleton is popup itself and no second
  // PopupService is built.
  EXPECT_EQ(descriptor.ImplementationFactory(), nullptr);
  EXPECT_EQ(descriptor.ImplementationInstance(), popup);
  descriptor.AsSingleton();
  EXPECT_EQ(Services::SystemPopupService().get(), static_cast<device::ISystemPopupService*>(popup.get()));
}

}  // namespace
}  // namespace quillmoor::framework
