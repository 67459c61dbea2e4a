#pragma once
// The static locator: the one service container of the running game, typed look-ups,
// registration shortcuts and cached getters for the module services asked for most.
//
// The container is created on first use with default options and never replaced (nor
// destroyed: it lives until the process ends). A cached getter resolves until it finds its
// service and keeps it for the rest of the run, even if the registration changes later.
// The getters take no lock: two threads may both resolve and store the same service.

#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>

#include "contracts/analytics/services.h"
#include "contracts/device/services.h"
#include "framework/container/engine_fluent_descriptor.h"
#include "framework/container/fluent_descriptor.h"
#include "framework/container/service_provider.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/container/statistics_manager_interface.h"

namespace quillmoor::framework {

class Services {
 public:
  static IServiceContainer& Container();

  template <class T>
  static std::shared_ptr<T> GetService() {
    return framework::GetService<T>(Container());
  }
  template <class T>
  static std::shared_ptr<T> GetRequiredService() {
    return framework::GetRequiredService<T>(Container());
  }

  // A descriptor for TService bound to TInterface (option None), not yet applied.
  template <class TInterface, class TService>
  static TypedServiceFluentDescriptor<TService> CreateService() {
    TypedServiceFluentDescriptor<TService> descriptor(Container());
    descriptor.BindTo(engine::TypeOf<TInterface>());
    return descriptor;
  }
  template <class TInterface, class TService>
  static TypedServiceFluentDescriptor<TService> CreateService(std::shared_ptr<TService> instance) {
    auto descriptor = CreateService<TInterface, TService>();
    descriptor.SetImplementationInstance(std::move(instance));
    return descriptor;
  }
  // With an instance typed as the interface: nothing when it is not a TService.
  template <class TInterface, class TService>
  requires(!std::is_same_v<TInterface, TService>) static std::optional<
      TypedServiceFluentDescriptor<TService>> CreateService(std::shared_ptr<TInterface> instance) {
    auto service = std::dynamic_pointer_cast<TService>(instance);
    if (!service) return std::nullopt;
    return CreateService<TInterface, TService>(std::move(service));
  }

  template <class TInterface, class TService>
  static void CreateServiceScoped() {
    CreateService<TInterface, TService>().AsScoped();
  }
  template <class TInterface, class TService>
  static void CreateServiceSingleton() {
    CreateService<TInterface, TService>().AsSingleton();
  }
  template <class TInterface, class TService>
  static void CreateServiceSingleton(std::shared_ptr<TService> instance) {
    CreateService<TInterface, TService>(std::move(instance)).AsSingleton();
  }
  // Registers nothing, without error, when the instance is not a TService.
  template <class TInterface, class TService>
  requires(!std::is_same_v<TInterface, TService>) static void CreateServiceSingleton(
      std::shared_ptr<TInterface> instance) {
    if (auto descriptor = CreateService<TInterface, TService>(std::move(instance))) descriptor->AsSingleton();
  }

  template <class T>
  static EngineFluentDescriptor<T> CreateEngineService() {
    return EngineFluentDescriptor<T>(Container());
  }
  // Bound to TInterface, using the instance as it is (no loading, no cloning); not applied.
  template <class TInterface, class TService>
  static EngineFluentDescriptor<TService> CreateEngineService(std::shared_ptr<TService> instance) {
    EngineFluentDescriptor<TService> descriptor(Container());
    descriptor.BindTo(engine::TypeOf<TInterface>());
    descriptor.SetInstantiateOnDemand(false);
    descriptor.SetImplementationInstance(std::move(instance));
    descriptor.SetUseInstance();
    return descriptor;
  }

  // Cached getters.
  static std::shared_ptr<analytics::IAdvertisingManager> AdvertisingManager();
  static std::shared_ptr<analytics::IAbTestService> AbTestService();
  static std::shared_ptr<analytics::IAdvertisingManagerSettings> AdvertisingManagerSettings();
  static std::shared_ptr<IStatisticsManager> StatisticsManager();
  static std::shared_ptr<device::IAtTrackingManager> AtTrackingManager();
  static std::shared_ptr<analytics::IAnalyticsManager> AnalyticsManager();
  static std::shared_ptr<analytics::IAnalyticsProcessor> AnalyticsProcessor();
  static std::shared_ptr<analytics::IAnalyticsManagerSettings> AnalyticsManagerSettings();
  static std::shared_ptr<device::INotificationManager> NotificationManager();
  static std::shared_ptr<device::IPrivacyManager> PrivacyManager();
  static std::shared_ptr<device::ISystemPopupService> SystemPopupService();
  static std::shared_ptr<analytics::IEventsSamplingService> EventsSamplingService();

 private:
  template <class T>
  static std::shared_ptr<T> Cached(std::atomic<std::shared_ptr<T>>& slot) {
    if (auto service = slot.load(std::memory_order_acquire)) return service;
    auto service = GetService<T>();
    // A miss leaves the slot empty, so the next call tries again.
    if (service) slot.store(service, std::memory_order_release);
    return service;
  }
};

}  // namespace quillmoor::framework
