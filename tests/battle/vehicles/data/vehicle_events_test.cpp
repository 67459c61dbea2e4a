/*
 * Exercises the vehicle event hub, in which each send method raises one event to the handlers
 * subscribed to it. Handlers append to a local list, and the order and content of that list are
 * the evidence. Subscribing returns an id that is later used to unsubscribe. The tests also cover
 * handlers that subscribe or unsubscribe while an event is being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_events.h"

namespace quillmoor::vehicles {
namespace {

// The payload types belong to other parts of the battle; the hub only passes references on, so
// stand-in addresses are enough to see that the very object arrives.
alignas(std::max_align_t) unsigned char g_payload[64];
VehicleController& Controller() { return *reinterpret_cast<VehicleController*>(g_payload); }
const weapons::DamageData& Damage() { return *reinterpret_cast<const weapons::DamageData*>(g_payload + 16); }
const terrain::TankGraveData& Grave() { return *reinterpret_cast<const terrain::TankGraveData*>(g_payload + 32); }

TEST(VehicleEventsTest, EachSenderReachesItsEventWithItsPayload) {
  VehicleEvents hub;
  IReadOnlyVehicleEvents& listen = hub;
  std::vector<std::string> log;
  // The name is captured by value because the returned handler outlives this call; the log is
  // captured by reference and outlives the sends.
  const auto plain = [&log](const char* name) { return [&log, name] { log.push_back(name); }; };
  // A question mark is appended when a different controller arrives, so a wrong payload shows in
  // the log comparison.
  const auto withController = [&log](const char* name) {
    return [&log, name](VehicleController& c) { log.push_back(std::string(name) + (&c == &Controller() ? "" : "?")); };
  };
  listen.SubscribeOnMoveStarted(plain("move started"));
  listen.SubscribeOnMoveFinished(plain("move finished"));
  listen.SubscribeOnFuelRefreshRequested(plain("fuel refresh"));
  listen.SubscribeOnFuelRanOut(plain("fuel ran out"));
  listen.SubscribeOnShotReady(withController("shot ready"));
  listen.SubscribeOnActionFinished(plain("action finished"));
  listen.SubscribeOnVehicleDamaged(
      [&log](const weapons::DamageData& d) { log.push_back(&d == &Damage() ? "damaged" : "damaged?"); });
  listen.SubscribeOnLethalDamage(plain("lethal"));
  listen.SubscribeOnVehicleKilled(withController("killed"));
  listen.SubscribeOnVehicleGraveRequested(
      [&log](const terrain::TankGraveData& g) { log.push_back(&g == &Grave() ? "grave" : "grave?"); });
  listen.SubscribeOnVehicleDeathCompleted(withController("death completed"));
  listen.SubscribeOnMovementBlockingChanged(plain("blocking"));
  listen.SubscribeOnAimMoved(withController("aim"));
  listen.SubscribeOnControlsStateChanged(withController("controls"));

  IVehicleEvents& send = hub;
  send.StartMove();
  send.FinishMove();
  send.RefreshFuel();
  send.DispatchOnFuelRanOut();
  send.SendShotReady(Controller());
  hub.FinishAction();
  send.SendVehicleDamaged(Damage());
  send.SendLethalDamage();
  send.KillVehicle(Controller());
  send.RequestVehicleGrave(Grave());
  send.CompleteVehicleDeath(Controller());
  send.SendMovementBlockingChanged();
  hub.SendAimMoved(Controller());
  send.SendControlsStateChanged(Controller());

  // One entry per send, in sending order. A sender wired to the wrong event, or raising twice,
  // would change the list.
  EXPECT_EQ((std::vector<std::string>{"move started", "move finished", "fuel refresh", "fuel ran out", "shot ready",
                                      "action finished", "damaged", "lethal", "killed", "grave", "death completed",
                                      "blocking", "aim", "controls"}),
            log);
}

TEST(VehicleEventsTest, SubscribersRunInOrderAndARemovedOneStillGetsTheCurrentRaise) {
  VehicleEvents hub;
  std::vector<int> calls;
  // Captured by reference: the first handler is created before the id exists, and reads it only
  // once the event is raised.
  int second = 0;
  hub.SubscribeOnLethalDamage([&] {
    calls.push_back(1);
    hub.UnsubscribeOnLethalDamage(second);
  });
  second = hub.SubscribeOnLethalDamage([&] { calls.push_back(2); });
  const int third = hub.SubscribeOnLethalDamage([&] { calls.push_back(3); });

  // The first handler removes the second during this raise, yet 2 is still recorded; the removal
  // counts from the next raise on.
  hub.SendLethalDamage();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), calls);
  hub.UnsubscribeOnLethalDamage(third);
  calls.clear();
  // Handler 1 unsubscribes the same id once more here, which must have no effect. With 2 and 3
  // gone, only 1 is recorded and one subscriber remains.
  hub.SendLethalDamage();
  EXPECT_EQ((std::vector<int>{1}), calls);
  EXPECT_EQ(1u, hub.OnLethalDamageCount());
}

// The aim report skips its raise while no one listens; listeners that come, go and come again
// hear every report made while they listen.
TEST(VehicleEventsTest, AimReportsReachWhoeverListensAtTheTime) {
  VehicleEvents hub;
  std::vector<std::string> heard;
  hub.SendAimMoved(Controller());
  const int first =
      hub.SubscribeOnAimMoved([&](VehicleController& c) { heard.push_back(&c == &Controller() ? "first" : "?"); });
  hub.SendAimMoved(Controller());
  hub.UnsubscribeOnAimMoved(first);
  hub.SendAimMoved(Controller());
  // The late handler is added in the middle of a raise and must not hear that one. The reports
  // then give second, followed by late on the next; if late joined at once, it would appear twice.
  const int second = hub.SubscribeOnAimMoved([&](VehicleController&) {
    heard.push_back("second");
    hub.SubscribeOnAimMoved([&](VehicleController&) { heard.push_back("late"); });
  });
  hub.SendAimMoved(Controller());
  hub.UnsubscribeOnAimMoved(second);
  hub.SendAimMoved(Controller());
  EXPECT_EQ((std::vector<std::string>{"first", "second", "late"}), heard);
  EXPECT_EQ(1u, hub.OnAimMovedCount());
}

TEST(VehicleEventsTest, RaisingWithoutSubscribersDoesNothing) {
  // Covers plain events, events with a payload, and unsubscribing the id 42, which was never
  // handed out; none of these may throw or change the count.
  VehicleEvents hub;
  EXPECT_NO_THROW({
    hub.StartMove();
    hub.SendShotReady(Controller());
    hub.SendVehicleDamaged(Damage());
    hub.RequestVehicleGrave(Grave());
    hub.UnsubscribeOnMoveStarted(42);
  });
  EXPECT_EQ(0u, hub.OnMoveStartedCount());
}

}  // namespace
}  // namespace quillmoor::vehicles
