// Tank promotion and commander upgrades: prices, results and what they take.

#include <climits>

#include "teams/garage/garage_fixture.h"

namespace quillmoor::teams::testing {
namespace {

TEST_F(GarageTest, PromotionFromSixToSevenSucceedsThenStopsAtTheMaximum) {
  StartGarage();
  tanks_->TryUnlockTank("vask", false);
  // Unlocking leaves the promotion at 0, so 6 is written directly to reach the last step without
  // paying for the earlier ones.
  tankPrefs_.SetTankPromotion("vask", 6);
  const int cards = *tanksUpgrade_->GetCardsCountToPromote("vask");
  const int coins = *tanksUpgrade_->GetCoinsCountToPromote("vask");
  // The price for the step from 6 to 7 is the entry for 7, the promotion being reached.
  EXPECT_EQ(cards, ContentSettings().PromotionContainer().GetConfigsByTankId("vask").GetConfigByLevel(7).CardsCount());
  // One card and five coins more than the price are given, so the leftovers of 1 and 5 prove that
  // exactly the price was taken.
  tanksUpgrade_->AddTankCards("vask", cards + 1, "test");
  GiveCoins(coins + 5);
  EXPECT_TRUE(tanksUpgrade_->IsPromotionAvailable("vask"));

  EXPECT_EQ(tanksUpgrade_->TryPromoteTank("vask"), TankUpgradeResult::Succeed);
  EXPECT_EQ(tanksUpgrade_->GetTankPromotion("vask"), 7);
  EXPECT_EQ(tanksUpgrade_->GetTankCardsCount("vask"), 1);
  EXPECT_EQ(coins_.ValidatedCurrency(), 5);
  ASSERT_EQ(analytics_.events.size(), 1u);
  EXPECT_EQ(analytics_.events[0].name, "upgrade_tank");
  // The event carries the promotion after the upgrade, as text: 7, not 6.
  EXPECT_EQ(analytics_.events[0].parameters,
            (analytics::ICustomAnalyticsService::EventParameters{{"tank_id", "vask"}, {"tank_crown", "7"}}));

  // One card and five coins are left, yet the answer is not a shortage: the maximum is checked
  // before the price, which no longer exists.
  EXPECT_EQ(tanksUpgrade_->TryPromoteTank("vask"), TankUpgradeResult::MaxPromotionReached);
  EXPECT_FALSE(tanksUpgrade_->GetCoinsCountToPromote("vask").has_value());
  // A missing price must count as unaffordable. Treating it as 0 would offer a promotion that
  // cannot happen.
  EXPECT_FALSE(tanksUpgrade_->AreEnoughCoinsToUpgrade("vask"));
  EXPECT_FALSE(tanksUpgrade_->IsPromotionAvailable("vask"));
}

TEST_F(GarageTest, PromotionChecksCardsBeforeCoinsAndTakesNothingWhenShort) {
  StartGarage();
  tanks_->TryUnlockTank("vask", false);
  const int cards = *tanksUpgrade_->GetCardsCountToPromote("vask");
  const int coins = *tanksUpgrade_->GetCoinsCountToPromote("vask");
  // Both amounts are one below the price, so the first result shows which check comes first, and
  // one more card moves the refusal on to the coins.
  tanksUpgrade_->AddTankCards("vask", cards - 1, "test");
  GiveCoins(coins - 1);
  EXPECT_EQ(tanksUpgrade_->TryPromoteTank("vask"), TankUpgradeResult::NotEnoughCards) << "short of both";
  tanksUpgrade_->AddTankCards("vask", 1, "test");
  // Holding exactly the price in cards is enough. The cards must still be there afterwards,
  // because nothing may be taken until both checks have passed.
  EXPECT_EQ(tanksUpgrade_->TryPromoteTank("vask"), TankUpgradeResult::NotEnoughCoins);
  EXPECT_EQ(tanksUpgrade_->GetTankCardsCount("vask"), cards);
  EXPECT_EQ(coins_.ValidatedCurrency(), coins - 1);
  EXPECT_EQ(tanksUpgrade_->GetTankPromotion("vask"), 0);
  EXPECT_TRUE(analytics_.events.empty());
}

TEST_F(GarageTest, PromotingALockedTankAnswersNoneAndTakesNothing) {
  StartGarage();
  // Cards can be collected for a tank that is still locked. The large amounts rule out a shortage,
  // so None comes from the lock alone.
  tanksUpgrade_->AddTankCards("bruno", 1000, "test");
  GiveCoins(100000);
  EXPECT_EQ(tanksUpgrade_->TryPromoteTank("bruno"), TankUpgradeResult::None);
  EXPECT_EQ(tanksUpgrade_->GetTankCardsCount("bruno"), 1000);
  EXPECT_EQ(coins_.ValidatedCurrency(), 100000);
  EXPECT_EQ(tanksUpgrade_->GetTankPromotion("bruno"), 0);
}

TEST_F(GarageTest, CardsAndUnlockPrices) {
  StartGarage();
  EXPECT_THROW(tanksUpgrade_->AddTankCards("vask", -1, "test"), TanksUpgradeServiceException);
  // A bad amount and an unknown tank raise different exception types, so a caller that catches
  // only one of them misses the other. An amount of 0 is accepted and changes nothing.
  EXPECT_THROW(tanksUpgrade_->AddTankCards("nope", 1, "test"), TanksServiceException);
  tanksUpgrade_->AddTankCards("vask", 0, "test");
  EXPECT_EQ(tanksUpgrade_->GetTankCardsCount("vask"), 0);
  // No value means that vask has no such price, which differs from a price of 0.
  EXPECT_FALSE(tanksUpgrade_->GetHardCurrencyPrice("vask").has_value());
  EXPECT_EQ(tanksUpgrade_->GetHardCurrencyPrice("bruno"), 150);
  EXPECT_FALSE(tanksUpgrade_->CanBeUnlockedWithCards("vask"));
  EXPECT_TRUE(tanksUpgrade_->CanBeUnlockedWithCards("bruno"));
  tanks_->TryUnlockTank("bruno", false);
  // Once the tank is unlocked the answer turns false, although its card price is unchanged.
  EXPECT_FALSE(tanksUpgrade_->CanBeUnlockedWithCards("bruno"));
}

TEST_F(GarageTest, WeaponAvailabilityByPromotionAndBoxDrop) {
  StartGarage();
  // vask: laser_beam needs promotion 2, napalm waits for a box drop.
  EXPECT_TRUE(tanksUpgrade_->GetWeaponData("vask", "cannon").IsAvailableByPromotion);
  EXPECT_FALSE(tanksUpgrade_->GetWeaponData("vask", "laser_beam").IsAvailableByPromotion);
  tankPrefs_.SetTankPromotion("vask", 2);
  // The data is fetched again after each change, as every call works out availability from the
  // state at that moment.
  EXPECT_TRUE(tanksUpgrade_->GetWeaponData("vask", "laser_beam").IsAvailableByPromotion);
  EXPECT_FALSE(tanksUpgrade_->GetWeaponData("vask", "napalm").IsAvailableByBoxDrop);
  weapons_->SetWeaponDroppedOnce("napalm", true);
  EXPECT_TRUE(tanksUpgrade_->GetWeaponData("vask", "napalm").IsAvailableByBoxDrop);
  EXPECT_THROW(tanksUpgrade_->GetWeaponData("vask", "tesla_orb"), TanksUpgradeServiceException);
  // An unknown weapon throws here instead of answering false, so a mistyped id does not pass for a
  // weapon that has not dropped.
  EXPECT_THROW(weapons_->HasWeaponDroppedOnce("ghost"), WeaponsServiceException);
}

TEST_F(GarageTest, CommanderUpgradesToThirtyThenStops) {
  StartGarage();
  // A stored level is all that makes a commander count as unlocked. Bruno has none, which gives
  // CommanderLocked at the end.
  commanderPrefs_.SetCommanderLevel("vask", 29);
  const int cards = *commandersUpgrade_->GetCommanderCardsCountToUpgrade("vask");
  const int coins = *commandersUpgrade_->GetCoinsCountToUpgrade("vask");
  // The setter takes no commander id: the cards are one pool for all commanders, unlike tank
  // cards, which are counted per tank.
  commanderPrefs_.SetCommanderCardsCount(cards);
  GiveCoins(coins);
  EXPECT_TRUE(commandersUpgrade_->IsCommanderUpgradeAvailable("vask"));
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("vask"), CommanderUpgradeResult::Succeed);
  EXPECT_EQ(commanders_->GetCommanderLevel("vask"), 30);
  EXPECT_EQ(commandersUpgrade_->GetCommanderCardsCount(), 0);
  EXPECT_EQ(coins_.ValidatedCurrency(), 0);
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("vask"), CommanderUpgradeResult::MaxLevelReached);
  // Starting from 0 shows that the call fills in the price itself. With no next level it reports
  // INT_MAX, so a caller that ignores the result does not see a free upgrade.
  int price = 0;
  EXPECT_FALSE(commandersUpgrade_->AreEnoughCoinsToUpgrade("vask", price));
  EXPECT_EQ(price, INT_MAX);
  EXPECT_FALSE(commandersUpgrade_->GetCommanderCardsCountToUpgrade("vask").has_value());
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("bruno"), CommanderUpgradeResult::CommanderLocked);
}

TEST_F(GarageTest, TwoCommandersDrawOnOneCardPool) {
  StartGarage();
  commanders_->UnlockCommander("vask");
  commanders_->UnlockCommander("bruno");
  const int cards = *commandersUpgrade_->GetCommanderCardsCountToUpgrade("vask");
  // Enough for one upgrade and about half of another. If the price were 10, the pool would be 15,
  // and vask's upgrade would leave 5, too few for bruno, who is at the same level.
  commanderPrefs_.SetCommanderCardsCount(cards + cards / 2);
  GiveCoins(1000000);
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("vask"), CommanderUpgradeResult::Succeed);
  EXPECT_EQ(commandersUpgrade_->GetCommanderCardsCount(), cards / 2);
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("bruno"), CommanderUpgradeResult::NotEnoughCards);
  EXPECT_EQ(commanders_->GetCommanderLevel("bruno"), 1);
  commanderPrefs_.SetCommanderCardsCount(cards);
  // The whole balance is taken while the cards now match the price exactly, so only the coins can
  // be the reason for the refusal.
  coins_.TakeCurrency(coins_.ValidatedCurrency());
  EXPECT_EQ(commandersUpgrade_->TryUpgradeCommander("bruno"), CommanderUpgradeResult::NotEnoughCoins);
}

}  // namespace
}  // namespace quillmoor::teams::testing
