/*
 * Checks the event hub that carries bonus box records, and how a record gets its skin. Each test
 * builds its own hub and config, then constructs a record from both. Raising an event hands the
 * shared record to the subscribers in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_records.h"
#include "battle/level/bonus_box_events.h"

namespace quillmoor::level {
namespace {

// Gives six kinds a skin named after the enum value, so Resources maps to "Resources";
// constructing a record whose kind has no entry throws.
BonusBoxGeneralConfig SkinsConfig() {
  BonusBoxGeneralConfig config;
  for (auto type : {BonusBoxType::Heals, BonusBoxType::Weapon, BonusBoxType::Resources, BonusBoxType::Random,
                    BonusBoxType::DamageAllTanks, BonusBoxType::DamageNearestTank})
    config.skinSettings.push_back({type, engine::EnumToString(type)});
  return config;
}

TEST(BonusBoxEventsTest, RaisingWithoutListenersDoesNothing) {
  BonusBoxEvents events;
  const auto config = SkinsConfig();
  auto data = std::make_shared<HealsBonusBoxData>(&events, nullptr, config, 0.5f, HealsBoxData{});
  EXPECT_NO_THROW(events.RequestBonusBox(data));
  EXPECT_NO_THROW(events.SendBonusBoxDestroyed(data));
}

TEST(BonusBoxEventsTest, RecordsTakeTheirKindsSkinAndRaiseInSubscriptionOrder) {
  BonusBoxEvents events;
  const auto config = SkinsConfig();
  auto data = std::make_shared<ResourceBonusBoxData>(&events, nullptr, config, 0.25f, ResourcesBoxData{});
  EXPECT_EQ(data->BoxType(), BonusBoxType::Resources);
  EXPECT_EQ(data->SkinName(), "Resources");
  std::vector<std::string> order;
  // Only this id is kept, since it is the one later used to unsubscribe.
  const int first = events.SubscribeOnBonusBoxRequested([&](const BonusBoxDataPtr&) { order.push_back("first"); });
  events.SubscribeOnBonusBoxRequested([&](const BonusBoxDataPtr& raised) {
    EXPECT_EQ(raised, data);
    order.push_back("second");
  });
  events.RequestBonusBox(data);
  events.UnsubscribeOnBonusBoxRequested(first);
  events.RequestBonusBox(data);
  // The first raise reaches both listeners, the second only the remaining one, hence three
  // entries.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(events.OnBonusBoxRequestedCount(), 1u);
}

TEST(BonusBoxEventsTest, AKindWithoutSkinFailsNamingIt) {
  BonusBoxEvents events;
  BonusBoxGeneralConfig config;
  // Caught by hand rather than with EXPECT_THROW so the message text can be compared.
  try {
    HealsBonusBoxData data(&events, nullptr, config, 0.0f, HealsBoxData{});
    FAIL() << "no skin for heals";
  } catch (const BonusBoxException& error) {
    EXPECT_STREQ(error.what(), "Can't find for bonus box type Heals skin settings");
  }
}

}  // namespace
}  // namespace quillmoor::level
