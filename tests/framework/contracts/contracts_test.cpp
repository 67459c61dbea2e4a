/*
 * Checks the contracts that framework modules share: event types sent through the static
 * EventDispatcher, the remote availability flags read from JSON, and the persistent
 * SharedBehaviour singleton. The event tests subscribe, dispatch and unsubscribe within one test,
 * because their handlers write to local variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/scene.h"
#include "framework/contracts/module_events.h"
#include "framework/contracts/remote_availability_ab_test_data.h"
#include "framework/contracts/shared_behaviour.h"
#include "framework/events/event_dispatcher.h"

namespace quillmoor::framework {
namespace {

TEST(ModuleEventsTest, SoundStateChangesReachEverySubscriberInOrder) {
  std::vector<std::string> first, second;
  auto record = [](std::vector<std::string>& into) {
    // The handler refers to the caller's vector and does not copy it, so the subscription must end
    // before that vector goes out of scope.
    return [&into](const ChangeSoundStateEvent& evt) {
      into.push_back(std::string(evt.IsMuted ? "muted" : "unmuted") + ":" + evt.Reason);
    };
  };
  auto a = EventDispatcher::Subscribe<ChangeSoundStateEvent>(record(first));
  auto b = EventDispatcher::Subscribe<ChangeSoundStateEvent>(record(second));

  EventDispatcher::Dispatch(ChangeSoundStateEvent(true, "AdvertisingManager"));
  EventDispatcher::Dispatch(ChangeSoundStateEvent(false, "AdvertisingManager"));
  EventDispatcher::Unsubscribe(a);
  EventDispatcher::Unsubscribe(b);

  const std::vector<std::string> expected{"muted:AdvertisingManager", "unmuted:AdvertisingManager"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  // Checked at compile time: an existing event cannot be overwritten by assigning another to it.
  static_assert(!std::is_assignable_v<ChangeSoundStateEvent&, const ChangeSoundStateEvent&>);
}

TEST(ModuleEventsTest, PrivacyEventsAreDistinctTypes) {
  int ready = 0, deleted = 0;
  auto a = EventDispatcher::Subscribe<PrivacyFirstGdprPopupReadyToShow>(
      [&](const PrivacyFirstGdprPopupReadyToShow&) { ++ready; });
  auto b = EventDispatcher::Subscribe<PrivacyPersonalDataDeletingDetected>(
      [&](const PrivacyPersonalDataDeletingDetected&) { ++deleted; });
  // Only the first type is dispatched, so deleted must stay 0 although its handler is subscribed
  // at the time.
  EventDispatcher::Dispatch(PrivacyFirstGdprPopupReadyToShow{});
  EventDispatcher::Unsubscribe(a);
  EventDispatcher::Unsubscribe(b);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(deleted, 0);
}

TEST(RemoteAvailabilityAbTestDataTest, FlagsAreTrueUntilTheManifestSaysOtherwise) {
  RemoteAvailabilityAbTestData data;
  EXPECT_TRUE(data.IsApplicationEnabled);
  EXPECT_TRUE(data.IsAppsflyerInitializationEnabled);

  // A manifest without either key leaves both flags as they were.
  nlohmann::json::parse(R"({"unrelated": 1})").get_to(data);
  EXPECT_TRUE(data.IsApplicationEnabled);
  EXPECT_TRUE(data.IsAppsflyerInitializationEnabled);

  // Keys match regardless of case, so the lower-case one sets its flag to false. The string "no"
  // is not a boolean and leaves the other flag true instead of throwing.
  nlohmann::json::parse(R"({"isapplicationenabled": false, "IsAppsflyerInitializationEnabled": "no"})").get_to(data);
  EXPECT_FALSE(data.IsApplicationEnabled);
  EXPECT_TRUE(data.IsAppsflyerInitializationEnabled);
  // Writing uses the declared spelling of the keys and real booleans, whatever the input looked
  // like.
  EXPECT_EQ(nlohmann::json(data),
            nlohmann::json::parse(R"({"IsApplicationEnabled": false, "IsAppsflyerInitializationEnabled": true})"));
  EXPECT_EQ(engine::TypeOf<RemoteAvailabilityAbTestData>().Name(), "RemoteAvailabilityAbTestData");
}

TEST(SharedBehaviourTest, CreatedOnceUnderThePersistentRoot) {
  auto shared = SharedBehaviour::Instance();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(SharedBehaviour::Instance(), shared);
  auto& object = shared->GetGameObject();
  EXPECT_EQ(object.GetName(), "SharedBehaviour");
  // Asserted, not expected, because the next line dereferences the parent.
  ASSERT_NE(object.GetParent(), nullptr);
  EXPECT_EQ(object.GetParent()->GetName(), "AutoSingletons");
  EXPECT_TRUE(object.GetScene()->IsPersistent());
}

}  // namespace
}  // namespace quillmoor::framework
