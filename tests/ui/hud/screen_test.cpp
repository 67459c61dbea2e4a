// The shipped battle screen over real sides: which controls and weapon bar each player action
// shows, the fire button, the exit button and back key, and the weapon bar's cells, box row and
// fitter; the booster buttons and their purchase popup.

#include "support/log_capture.h"
#include "screen_test_support.h"

#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/core/frame_loop.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "engine/tween/tween.h"
#include "ui/hud/booster_purchase_popup.h"
#include "ui/hud/hud_exceptions.h"
#include "ui/hud/inventory_variants.h"

namespace quillmoor::ui::testing {
namespace {

// Runs one action for each side on the same screen. The left side is played by hand and gets its
// controls and bar; the right side is the computer's, so its start must leave hidden what the left
// side's end has just hidden.
TEST_F(ScreenTest, APlayerActionShowsItsSidesControlsAndBarAndTheFireButtonRequestsAShot) {
  Start();
  auto& screen = ShowScreen();
  EXPECT_TRUE(screen.GetAimController()->IsHidden());
  EXPECT_TRUE(screen.GetMoveController()->IsHidden());
  EXPECT_TRUE(screen.GetBoostersController()->IsHidden());
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  // The computer's side has no bar.
  EXPECT_EQ(screen.GetInventoryLoader()->CreatedCount(), 1u);
  EXPECT_FALSE(Bar(TeamType::Left).IsVisible());

  StartAction(TeamType::Left);
  EXPECT_FALSE(screen.GetAimController()->IsHidden());
  EXPECT_FALSE(screen.GetMoveController()->IsHidden());
  EXPECT_FALSE(screen.GetBoostersController()->IsHidden());
  // Compares addresses: the active bar has to be the very one the loader holds for this side, not
  // a second copy made for the action.
  ASSERT_EQ(screen.ActiveInventory(), &Bar(TeamType::Left));
  EXPECT_TRUE(Bar(TeamType::Left).IsVisible());
  EXPECT_TRUE(screen.GetAimController()->IsControlsEnabled());

  auto& tank = Tank(TeamType::Left);
  EXPECT_FALSE(tank.HasShootRequest);
  // The click goes through the widget, so this covers the path from the bar's button to the acting
  // tank. The request was false just before, so nothing but the click can have set it.
  Bar(TeamType::Left).ShootButton()->Click();
  EXPECT_TRUE(tank.HasShootRequest);

  flow_.CompletePlayerAction();
  EXPECT_TRUE(screen.GetAimController()->IsHidden());
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  EXPECT_FALSE(Bar(TeamType::Left).IsVisible());
  // Being out of sight is not enough: the fire button must also refuse input between actions, or a
  // late tap could still ask for a shot.
  EXPECT_FALSE(Bar(TeamType::Left).ShootButton()->GetInteractable());

  StartAction(TeamType::Right);
  EXPECT_TRUE(screen.GetAimController()->IsHidden());
  EXPECT_TRUE(screen.GetBoostersController()->IsHidden());
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  flow_.CompletePlayerAction();
}

TEST_F(ScreenTest, AStartWhileABarIsActiveHidesItFirstAndHidingTheScreenLeavesNoSubscription) {
  Start();
  auto& screen = ShowScreen();
  StartAction(TeamType::Left);
  // Kept to compare after the second start. The same side acts again, so its bar is hidden and
  // then shown once more, and the address must not change.
  auto* active = screen.ActiveInventory();
  // A second start without its completion: the stale bar goes first (logged), no throw that would
  // stop the hub's raise for the listeners after the screen.
  quillmoor::testing::LogCapture log;
  EXPECT_NO_THROW(StartAction(TeamType::Left));
  EXPECT_TRUE(log.Contains("Active inventory already exists"));
  EXPECT_EQ(screen.ActiveInventory(), active);
  // Counted while the screen still listens. Other listeners may share the hub, so the check below
  // asks for a lower number after the hide and not for zero.
  const auto startedBefore = flow_.OnPlayerActionStartedCount();
  screen.Hide({}, {});
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
  EXPECT_LT(flow_.OnPlayerActionStartedCount(), startedBefore);
  // Hiding the screen also lets go of the bars its loader created, so references taken from Bar()
  // must not be used after this point.
  EXPECT_EQ(screen.GetInventoryLoader()->CreatedCount(), 0u);
}

TEST_F(ScreenTest, WithoutTheExitButtonTheBackKeyDoesNothing) {
  Start();
  int exits = 0;
  auto settings = Settings();
  // A callback is set on purpose: the count staying at 0 then shows that the back key is held off
  // by the switch below, not by a lack of someone to call.
  settings->OnExitButtonClicked = [&] { ++exits; };
  settings->ShouldShowExitButton = false;
  auto& screen = ShowScreen(settings);
  EXPECT_FALSE(screen.GetExitButton()->GetGameObject().IsActiveSelf());
  screen.PressBack();
  EXPECT_EQ(exits, 0);
}

// Both ways out share one callback, so one click and one back press make 2. The settings are left
// at their defaults here, which show the button.
TEST_F(ScreenTest, TheExitButtonAndTheBackKeyAskToLeave) {
  Start();
  int exits = 0;
  auto settings = Settings();
  settings->OnExitButtonClicked = [&] { ++exits; };
  auto& screen = ShowScreen(settings);
  screen.GetExitButton()->Click();
  screen.PressBack();
  EXPECT_EQ(exits, 2);
}

TEST_F(ScreenTest, ASideWithoutABarGetsOneAtItsFirstControlledAction) {
  // The bars are built before the sides have acting vehicles: neither gets one.
  auto lineUp = LineUp();
  // Start() is not used here: the manager gets its team data now, but the new vehicles are brought
  // in only after the screen is shown. That order is what leaves the loader with 0 bars.
  manager_.Initialize([&] {
    auto d = TeamData(lineUp);
    return d;
  }());
  auto& screen = ShowScreen();
  EXPECT_EQ(screen.GetInventoryLoader()->CreatedCount(), 0u);
  manager_.InitializeNewVehicles();
  // The missing bar has to be made inside the handling of the start itself, so a failure there
  // would come out of this call.
  ASSERT_NO_THROW(StartAction(TeamType::Left));
  ASSERT_NE(screen.ActiveInventory(), nullptr);
  // The late bar must also be bound to the vehicle that acts now, as one built up front would be.
  EXPECT_EQ(screen.ActiveInventory()->CurrentActingEntity(), &Acting(TeamType::Left));
  flow_.CompletePlayerAction();
}

TEST_F(ScreenTest, ACooldownTwoCellIsLockedShowingTwoAndAReadyOneIsTappableShowingZero) {
  // The id "cool" matters: the fixture's config factory gives the cooldown inventory to that id
  // alone, and with another id the cast to CooldownInventoryController below would yield null.
  Start([] {
    std::vector<teams::MatchmakingWaveDataPtr> waves{
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, Copies("cool", ActorType::Player, 1)),
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Right, Copies("red", ActorType::Ai, 1))};
    return std::make_shared<teams::MatchmakingData>(waves, 1, 1);
  }());
  auto& screen = ShowScreen();
  auto* bar = dynamic_cast<CooldownInventoryController*>(&Bar(TeamType::Left));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->CreatedCurrentCells().size(), 1u);
  auto cell = std::dynamic_pointer_cast<CooldownCell>(bar->CreatedCurrentCells()[0]);
  ASSERT_NE(cell, nullptr);
  auto& weapon = cell->InventoryWeapon();
  ASSERT_NE(weapon->CooldownController(), nullptr);

  // The counter is written straight into the weapon between actions, so the cell has to pick the
  // value up when the action starts. With 2 left it is locked and reads "2".
  weapon->CooldownController()->CurrentCooldown = 2;
  StartAction(TeamType::Left);
  EXPECT_TRUE(cell->IsLocked());
  EXPECT_TRUE(cell->LockedCell()->IsActiveSelf());
  EXPECT_EQ(cell->CooldownLabel()->GetComponent<engine::Text>()->GetText(), "2");
  flow_.CompletePlayerAction();

  // Same cell, next action: at 0 the lock must go away again and the label must be rewritten, not
  // left at the earlier "2".
  weapon->CooldownController()->CurrentCooldown = 0;
  StartAction(TeamType::Left);
  EXPECT_FALSE(cell->IsLocked());
  EXPECT_EQ(cell->CooldownLabel()->GetComponent<engine::Text>()->GetText(), "0");
  EXPECT_EQ(screen.ActiveInventory(), bar);
  flow_.CompletePlayerAction();
}

// The developer weapons-panel switch reaches every bound cell at once and no unbound one; a
// shipped cell reports its hide when its animator leaves the hide state, not before.
TEST_F(ScreenTest, TheWeaponsPanelSwitchReachesBoundCellsAndAHideIsReportedAfterItsState) {
  using Overrides = foundation::OverrideDevContentProperties;
  Start([] {
    std::vector<teams::MatchmakingWaveDataPtr> waves{
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, Copies("cool", ActorType::Player, 1)),
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Right, Copies("red", ActorType::Ai, 1))};
    return std::make_shared<teams::MatchmakingData>(waves, 1, 1);
  }());
  auto& screen = ShowScreen();
  StartAction(TeamType::Left);
  auto* bar = dynamic_cast<CooldownInventoryController*>(&Bar(TeamType::Left));
  ASSERT_NE(bar, nullptr);
  // A copy of the list, not a reference. It keeps the cells alive after the screen is hidden, so
  // that the last check can still ask them whether they follow the switch.
  const auto cells = bar->CreatedCurrentCells();
  ASSERT_FALSE(cells.empty());
  // Counts the cells whose panel is up, so that one number covers the whole bar: either all of
  // them or 0, with no cell lagging behind.
  const auto shown = [&] {
    int count = 0;
    for (const auto& cell : cells) count += cell->IsPanelShown() ? 1 : 0;
    return count;
  };
  EXPECT_EQ(shown(), static_cast<int>(cells.size()));
  // The switch is static and outlives the test. It is turned back off here and again at the end,
  // or later tests would start with their panels hidden.
  Overrides::SetInGameWeaponsPanelDisabled(true);
  EXPECT_EQ(shown(), 0);
  Overrides::SetInGameWeaponsPanelDisabled(false);
  EXPECT_EQ(shown(), static_cast<int>(cells.size()));

  int hidden = 0;
  const int token = cells[0]->OnHidden.Subscribe([&](BaseInventoryCell&) { ++hidden; });
  engine::FrameLoop::StepFrames(2);
  // The report is tied to the animator leaving its state, which takes frames. The count is
  // therefore still 0 right after the call and becomes 1, not more, once 30 frames have run.
  cells[0]->PlayHideAnimation();
  EXPECT_EQ(hidden, 0) << "the hide state still runs";
  engine::FrameLoop::StepFrames(30);
  EXPECT_EQ(hidden, 1);
  // The handler writes to a local counter that is destroyed before the copied cells are, and the
  // screen is hidden below, so it is removed while both still exist.
  cells[0]->OnHidden.Unsubscribe(token);

  flow_.CompletePlayerAction();
  screen.Hide({}, {});
  Overrides::SetInGameWeaponsPanelDisabled(true);
  // A cell that was still bound would have dropped its panel at the line above and made this count
  // fall short.
  EXPECT_EQ(shown(), static_cast<int>(cells.size())) << "unbound cells no longer follow the switch";
  Overrides::SetInGameWeaponsPanelDisabled(false);
}

TEST_F(ScreenTest, ABoxWeaponPickedUpWhileHiddenTakesThePlaceholdersPlaceAndItReturnsOnRemoval) {
  Start();
  ShowScreen();
  auto& bar = Bar(TeamType::Left);
  ASSERT_FALSE(bar.IsVisible());
  EXPECT_EQ(bar.BoxWeapons()->PlaceholderCount(), 1);
  EXPECT_TRUE(bar.CreatedBoxCells().empty());
  auto& tank = Tank(TeamType::Left);
  // The pick-up goes through the tank, not the bar, and no action is running. The bar must
  // therefore follow the inventory while hidden, without waiting to be shown.
  tank.AddBoxWeapon(WeaponData());
  ASSERT_EQ(bar.CreatedBoxCells().size(), 1u);
  EXPECT_EQ(bar.BoxWeapons()->PlaceholderCount(), 0);
  // The new cell must sit under the box root, the place the placeholder had; a cell created
  // elsewhere would pass the size check alone.
  EXPECT_EQ(bar.CreatedBoxCells()[0]->GetTransform().GetParent(), &bar.BoxCellsRoot()->GetTransform());
  const auto held = tank.WeaponsInventory()->CurrentBoxWeapons();
  tank.WeaponsInventory()->RemoveBoxWeapons(held);
  EXPECT_TRUE(bar.CreatedBoxCells().empty());
  // Cells and placeholder trade places in both directions: 0 cells with 1 placeholder, then 1 with
  // 0, then back to 0 with 1.
  EXPECT_EQ(bar.BoxWeapons()->PlaceholderCount(), 1);
}

TEST_F(ScreenTest, TheStaticBarNeverOffersASpentBoxWeapon) {
  Start();
  ShowScreen();
  auto& bar = Bar(TeamType::Left);
  auto& tank = Tank(TeamType::Left);
  auto* inventory = tank.WeaponsInventory();
  // Pins the kind of inventory, because the steps below rest on how the static one drops a used
  // box weapon.
  ASSERT_NE(dynamic_cast<vehicles::StaticInventory*>(inventory), nullptr);
  tank.AddBoxWeapon(WeaponData());
  ASSERT_EQ(bar.CreatedBoxCells().size(), 1u);
  inventory->SelectWeaponOptimized(*inventory->CurrentBoxWeapons()[0]);
  // The static inventory lets a fired box weapon go without a word to the bar.
  inventory->Refresh();
  ASSERT_TRUE(inventory->CurrentBoxWeapons().empty());
  // The two sides now disagree: the inventory holds 0 box weapons while the bar still has 1 cell.
  // This is the state that the next action's start has to repair.
  ASSERT_EQ(bar.CreatedBoxCells().size(), 1u);
  StartAction(TeamType::Left);
  EXPECT_TRUE(bar.CreatedBoxCells().empty());
  EXPECT_EQ(bar.BoxWeapons()->PlaceholderCount(), 1);
  // The spent weapon was also the selected one, so clearing its cell is not enough; the selection
  // has to move to a regular weapon.
  ASSERT_NE(bar.SelectedCell(), nullptr);
  EXPECT_FALSE(bar.SelectedCell()->InventoryWeapon()->IsBox());
  flow_.CompletePlayerAction();
}

TEST_F(ScreenTest, ReTappingTheSelectedWeaponKeepsItsMarkAndIsNoSwitch) {
  Start();
  ShowScreen();
  StartAction(TeamType::Left);
  auto* bar = dynamic_cast<StaticInventoryController*>(&Bar(TeamType::Left));
  ASSERT_NE(bar, nullptr);
  auto* selected = bar->SelectedCell();
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->IsSelected());
  EXPECT_FALSE(bar->IsInventoryOpened());
  // One pass opens the panel and taps the cell that is already selected. Two passes are needed,
  // since only the second can show that a repeat does not count as a switch.
  for (int tap = 0; tap < 2; ++tap) {
    bar->WeaponButton()->Click();
    ASSERT_TRUE(bar->IsInventoryOpened());
    selected->Click();
    // Choosing the weapon already selected still closes the panel.
    EXPECT_FALSE(bar->IsInventoryOpened());
  }
  EXPECT_EQ(bar->SelectedCell(), selected);
  EXPECT_TRUE(selected->IsSelected());
  // Both taps are reported, even the one that changes nothing. Telling a switch from a repeat is
  // left to the receiver.
  EXPECT_EQ(switches_.given.size(), 2u);
  EXPECT_EQ(switches_.switches, 1);  // the first tap names the weapon; the second is the same one
  flow_.CompletePlayerAction();
  // The mark belongs to the running action and is taken off at its end.
  EXPECT_FALSE(selected->IsSelected());
}

// Three cases: 500 / 1000 gives 0.5; 1000 / 500 would give 2 but is capped at 1, so a row is never
// enlarged; a width of 0 cannot be divided by and gives 1.
TEST(InventoryScaleFitterTest, ScaleIsSpaceOverWidthUpToOneAndAZeroWidthTargetKeepsOne) {
  EXPECT_EQ(InventoryScaleFitter::CalculateScale(500.0f, 1000.0f), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(InventoryScaleFitter::CalculateScale(1000.0f, 500.0f), (engine::Vector2{1.0f, 1.0f}));
  EXPECT_EQ(InventoryScaleFitter::CalculateScale(500.0f, 0.0f), (engine::Vector2{1.0f, 1.0f}));
}

TEST_F(ScreenTest, ARowTooWideShrinksToFitItsSpace) {
  Start();
  auto fitterObject = Element("Fitter", *screen_, {400.0f, 100.0f});
  auto row = Element("Row", *fitterObject, {1000.0f, 100.0f});
  // The fitter is 400 wide and its target, found by the name "Row", is 1000 wide, so the expected
  // scale is 400 / 1000 = 0.4.
  nlohmann::json json = {{"name", "Fitter"},
                         {"components",
                          {Rect({400, 100}),
                           {{"type", "InventoryScaleFitter"},
                            {"fields", {{"target", {{"ref", "Row"}, {"component", "RectTransform"}}}, {"fitScaleDuration", 0.1}}}}}},
                         {"children", {{{"name", "Row"}, {"components", {Rect({1000, 100})}}}}}};
  auto built = Build(json, *screen_);
  auto fitter = built->GetComponent<InventoryScaleFitter>();
  auto target = fitter->Target();
  // Setting the flag asks for a new fit, and the fitter clears it by itself. The scale is eased
  // over fitScaleDuration, so frames must run before it is read.
  fitter->IsDirty = true;
  Frames(30);
  EXPECT_FALSE(fitter->IsDirty);
  EXPECT_NEAR(target->GetTransform().GetLocalScale().x, 0.4f, 1e-4f);
  EXPECT_NEAR(target->GetTransform().GetLocalScale().y, 0.4f, 1e-4f);
  // Only x and y are fitted; z keeps its 1.
  EXPECT_FLOAT_EQ(target->GetTransform().GetLocalScale().z, 1.0f);
  // Narrow again: back to 1.
  target->SetSizeDelta({300.0f, 100.0f});
  // 400 / 300 is about 1.33, which the cap brings down to 1.
  fitter->IsDirty = true;
  Frames(30);
  EXPECT_NEAR(target->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

class BoosterTest : public ScreenTest {
 protected:
  // Needs a shown screen, since the buttons are read from it. An unknown id throws with its name
  // instead of handing back a null to trip over later.
  BoosterButton& Button(const std::string& id) {
    for (auto& handle : screen_item_->GetBoostersController()->Buttons())
      if (handle->BoosterId() == id) return *handle.Get();
    throw std::runtime_error("no booster button " + id);
  }
};

TEST_F(BoosterTest, StockZeroShowsPlusAndOpensThePopupWithoutARequest) {
  Start();
  int heals = 0;
  // The handler would accept a request, so a count of 0 means that none was sent, not that one was
  // turned down.
  booster_events_.SubscribeOnHealBoosterRequested([&](const std::string&) { ++heals; return true; });
  ShowScreen();
  StartAction(TeamType::Left);
  auto& heal = Button("heal_booster");
  EXPECT_EQ(heal.CountLabel()->GetText(), "+");
  heal.GetButton()->Click();
  EXPECT_EQ(heals, 0);
  ASSERT_EQ(ui_manager_->shown, (std::vector<std::string>{"Booster_Purchase_Popup"}));
  // The recording manager opens nothing but keeps the settings it was given. The test can then act
  // as the popup and call its purchase callback directly.
  auto popup = std::dynamic_pointer_cast<BoosterPurchasePopupSettings>(ui_manager_->lastSettings);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->BoosterId, "heal_booster");

  // A pack of 3 for 50: the stock becomes 3, the label follows, the popup closes; nothing is used.
  wallet_.validated = 80;
  settings::ExternalBoosterPriceSettings price;
  price.PriceJson = 50;
  price.CountJson = 3;
  // The wallet goes from 80 to 80 - 50 = 30 and the stock from 0 to 3. The open screen must
  // refresh its label without a new action.
  popup->OnPurchaseRequested(price);
  EXPECT_EQ(wallet_.validated, 30);
  EXPECT_EQ(stock_->GetCount("heal_booster"), 3);
  EXPECT_EQ(heal.CountLabel()->GetText(), "3");
  EXPECT_EQ(ui_manager_->hidden, (std::vector<std::string>{"Booster_Purchase_Popup"}));
  EXPECT_EQ(heals, 0);

  // Not enough validated currency: nothing taken, added or hidden.
  EXPECT_THROW(popup->OnPurchaseRequested(price), InGameScreenException);
  EXPECT_EQ(wallet_.validated, 30);
  EXPECT_EQ(stock_->GetCount("heal_booster"), 3);
  EXPECT_EQ(ui_manager_->hidden.size(), 1u);
  flow_.CompletePlayerAction();
}

TEST_F(BoosterTest, StockOneRequestsTheBoosterAndThenShowsPlus) {
  Start();
  // Set before the screen is shown, because the label is expected to read "1" as soon as it is up.
  stock_->stock["protect_booster"] = 1;
  std::vector<std::string> asked;
  booster_events_.SubscribeOnProtectBoosterRequested([&](const std::string& id) {
    asked.push_back(id);
    // True tells the button that the battle used the booster, and only then is one taken: 1
    // becomes 0 and the label turns to "+".
    return true;
  });
  ShowScreen();
  auto& protect = Button("protect_booster");
  EXPECT_EQ(protect.CountLabel()->GetText(), "1");
  StartAction(TeamType::Left);
  protect.GetButton()->Click();
  EXPECT_EQ(asked, (std::vector<std::string>{"protect_booster"}));
  EXPECT_EQ(stock_->GetCount("protect_booster"), 0);
  EXPECT_EQ(protect.CountLabel()->GetText(), "+");
  EXPECT_TRUE(ui_manager_->shown.empty());
  flow_.CompletePlayerAction();
}

TEST_F(BoosterTest, ABoosterTheBattleCouldNotUseIsNotSpent) {
  Start();
  stock_->stock["damage_booster"] = 2;
  // False means the battle had no use for the booster, so the count must stay at 2 and the label
  // with it.
  booster_events_.SubscribeOnDamageBoosterRequested([](const std::string&) { return false; });
  ShowScreen();
  StartAction(TeamType::Left);
  Button("damage_booster").GetButton()->Click();
  EXPECT_EQ(stock_->GetCount("damage_booster"), 2);
  EXPECT_EQ(Button("damage_booster").CountLabel()->GetText(), "2");
  flow_.CompletePlayerAction();
}

// Needs no screen: the id alone decides. The hub passed in is a real one, so the throw comes from
// the id and not from a null pointer.
TEST(ScreenBoostersHelperTest, AnUnknownIdIsRefused) {
  vehicles::BoosterEvents events;
  EXPECT_THROW(ScreenBoostersHelper::RequestBoosterById("speed_booster", &events), InGameScreenException);
}

}  // namespace
}  // namespace quillmoor::ui::testing
