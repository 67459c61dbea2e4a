/*
 * Keeps the locator's whole state in one heap object that State() makes on first use: the
 * container and one atomic slot for each cached getter. A getter hands its slot to Cached, which
 * returns what the slot holds or else asks the container for the slot's interface and stores a
 * hit. ForgetCachedServices empties the slots but leaves the container and its registrations as
 * they are.
 */
#include "framework/container/services.h"

#include "framework/container/service_container.h"
#include "framework/container/services_reset.h"

namespace quillmoor::framework {
namespace {

// Created once, never destroyed: services may be reached during static destruction.
struct ServicesState {
  ServiceContainer container;
  // Each slot's element type picks the service, since Cached deduces T from it. A new slot also
  // needs its own line in ForgetCachedServices, or its getter would keep handing out the last
  // run's service after a reset.
  std::atomic<std::shared_ptr<analytics::IAdvertisingManager>> advertising_manager;
  std::atomic<std::shared_ptr<analytics::IAbTestService>> ab_test_service;
  std::atomic<std::shared_ptr<analytics::IAdvertisingManagerSettings>> advertising_manager_settings;
  std::atomic<std::shared_ptr<IStatisticsManager>> statistics_manager;
  std::atomic<std::shared_ptr<device::IAtTrackingManager>> at_tracking_manager;
  std::atomic<std::shared_ptr<analytics::IAnalyticsManager>> analytics_manager;
  std::atomic<std::shared_ptr<analytics::IAnalyticsProcessor>> analytics_processor;
  std::atomic<std::shared_ptr<analytics::IAnalyticsManagerSettings>> analytics_manager_settings;
  std::atomic<std::shared_ptr<device::INotificationManager>> notification_manager;
  std::atomic<std::shared_ptr<device::IPrivacyManager>> privacy_manager;
  std::atomic<std::shared_ptr<device::ISystemPopupService>> system_popup_service;
  std::atomic<std::shared_ptr<analytics::IEventsSamplingService>> events_sampling_service;
};

ServicesState& State() {
  // Initialising a function-local static is thread-safe, so racing first callers get the same
  // object. Only the pointer is static, so no destructor runs for the container at exit.
  static ServicesState* state = new ServicesState();
  return *state;
}

}  // namespace

IServiceContainer& Services::Container() { return State().container; }

// Drops only the locator's own references; a service lives on while the container or a caller
// still holds it. A getter called after this but before the new run has registered its service can
// find the old registration and cache it again.
void ForgetCachedServices() {
  auto& state = State();
  state.advertising_manager.store(nullptr);
  state.ab_test_service.store(nullptr);
  state.advertising_manager_settings.store(nullptr);
  state.statistics_manager.store(nullptr);
  state.at_tracking_manager.store(nullptr);
  state.analytics_manager.store(nullptr);
  state.analytics_processor.store(nullptr);
  state.analytics_manager_settings.store(nullptr);
  state.notification_manager.store(nullptr);
  state.privacy_manager.store(nullptr);
  state.system_popup_service.store(nullptr);
  state.events_sampling_service.store(nullptr);
}

// The caller shares ownership, so the result stays valid even after the slot is emptied. It is
// null while nothing is bound.
std::shared_ptr<analytics::IAdvertisingManager> Services::AdvertisingManager() {
  return Cached(State().advertising_manager);
}
std::shared_ptr<analytics::IAbTestService> Services::AbTestService() { return Cached(State().ab_test_service); }
std::shared_ptr<analytics::IAdvertisingManagerSettings> Services::AdvertisingManagerSettings() {
  return Cached(State().advertising_manager_settings);
}
std::shared_ptr<IStatisticsManager> Services::StatisticsManager() { return Cached(State().statistics_manager); }
std::shared_ptr<device::IAtTrackingManager> Services::AtTrackingManager() {
  return Cached(State().at_tracking_manager);
}
// The look-up key is the interface, so a manager bound only under its own class is not found here.
std::shared_ptr<analytics::IAnalyticsManager> Services::AnalyticsManager() { return Cached(State().analytics_manager); }
std::shared_ptr<analytics::IAnalyticsProcessor> Services::AnalyticsProcessor() {
  return Cached(State().analytics_processor);
}
std::shared_ptr<analytics::IAnalyticsManagerSettings> Services::AnalyticsManagerSettings() {
  return Cached(State().analytics_manager_settings);
}
std::shared_ptr<device::INotificationManager> Services::NotificationManager() {
  return Cached(State().notification_manager);
}
std::shared_ptr<device::IPrivacyManager> Services::PrivacyManager() { return Cached(State().privacy_manager); }
std::shared_ptr<device::ISystemPopupService> Services::SystemPopupService() {
  return Cached(State().system_popup_service);
}
std::shared_ptr<analytics::IEventsSamplingService> Services::EventsSamplingService() {
  return Cached(State().events_sampling_service);
}

}  // namespace quillmoor::framework
