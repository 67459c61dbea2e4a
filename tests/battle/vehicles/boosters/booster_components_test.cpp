// The vehicle side of the in-battle boosters: the implementor handing a booster to the vehicle's
// components, the damage receiver's health and armour boosters, and a booster's countdown.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/vehicles/boosters/booster.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/vehicle_events.h"
#include "battle/vehicles/effects/booster_effects_controller.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/game_object.h"
#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::vehicles {
namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// Leaving out rounds gives a booster with no countdown at all, which is different from a count of
// 0: BoosterTest shows that the first never expires, while the second is already spent.
settings::ExternalBoosterSettings Settings(const std::string& id, float multiplier,
                                           std::optional<int> rounds = std::nullopt) {
  settings::ExternalBoosterSettings settings;
  settings.SetId(id);
  settings.MultiplierJson = multiplier;
  settings.RoundsCountJson = rounds;
  return settings;
}

// Writes what it is asked into a shared log under its name.
class RecordingBoosterPart : public engine::Component, public IBoosterActivator, public IBoosterDeactivator {
 public:
  // The shooter is left unnamed because the log tells order and id alone; who activated a booster
  // is checked in the damage receiver's test, through the hit it reports.
  void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter*) override {
    log->push_back(name + " on " + settings.Id());
  }
  void DeactivateBooster(const settings::IBoosterData& settings) override {
    log->push_back(name + " off " + settings.Id());
  }
  std::string name;
  // Both hooks write through this pointer without a null check, so a test has to set it before the
  // first activation, and the log has to outlive the part's last call.
  Log* log = nullptr;
};

// A holder-ignored part, which the implementor must never collect.
class IgnoredBoosterPart final : public RecordingBoosterPart, public weapons::IHolderIgnorableComponent {};

class RecordingSkin final : public ISkinEffects {
 public:
  // The effects controller under test turns activation and deactivation into these calls. The
  // wording differs from that of the recording parts, so a log entry shows whether a booster
  // arrived directly or through the skin.
  void SpawnEffects(const std::string& id) override { log->push_back("glow on " + id); }
  void StopEffects(const std::string& id) override { log->push_back("glow off " + id); }
  void KillEffects(const std::string& id) override { log->push_back("glow killed " + id); }
  Log* log = nullptr;
};

// One log is shared by parts of different kinds, so a single comparison proves who was called,
// with which id and in which order: the vehicle's own components first, then those of its child,
// each group in the order it was added.
TEST(BoosterComponentsImplementorTest, PassesActivationAndDeactivationToItsComponentsInOrder) {
  Log log;
  auto vehicle = GameObject::CreateDetached("Vehicle");
  auto first = vehicle->AddComponent<RecordingBoosterPart>();
  first->name = "first";
  first->log = &log;
  auto damage = vehicle->AddComponent<VehicleDamageReceiver>();
  damage->applicableHealBoosterIds = {"heal_booster"};
  // No events object is passed, so the receiver has to work without one; the heal is observed
  // through OnHealed instead.
  damage->Initialize(nullptr, 100, 0.0f);
  // Takes health from 100 to 50 so that the heal has room. OnHealed is set after this hit, and the
  // log stays empty until the booster is activated.
  damage->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 50, 50));
  // The cast to int drops the decimals, so 20.0 is logged as "healed 20" and not as "healed
  // 20.000000".
  damage->OnHealed = [&log](float amount) { log.push_back("healed " + std::to_string(static_cast<int>(amount))); };
  auto implementor = vehicle->AddComponent<BoosterComponentsImplementor>();
  auto skinObject = GameObject::Create("Skin", &vehicle->GetTransform());
  RecordingSkin skin;
  skin.log = &log;
  skinObject->AddComponent<BoosterEffectsController>()->Initialize(&skin);
  auto ignored = skinObject->AddComponent<IgnoredBoosterPart>();
  ignored->name = "ignored";
  // The ignored part gets a working log on purpose: if it were collected, its entry would appear
  // and the comparison below would fail.
  ignored->log = &log;
  auto last = skinObject->AddComponent<RecordingBoosterPart>();
  last->name = "last";
  last->log = &log;
  skinObject->SetActive(false);  // inactive children are authored parts too

  // The parts are all attached by now. FillComponents gathers them into the implementor's list and
  // Prepare makes that list ready for use, so the two run in this order, before any activation.
  implementor->FillComponents();
  implementor->Prepare();
  // The multiplier is a share of maximum health: 0.2 of 100 heals 20, taking the vehicle from 50
  // to 70.
  const auto heal = Settings("heal_booster", 0.2f);
  implementor->ActivateBooster(heal, nullptr);
  implementor->DeactivateBooster(heal);
  // There are four entries for activation but three for deactivation, because a heal has nothing
  // to undo and the receiver stays silent. The ignored part appears in neither half.
  EXPECT_EQ(log, (Log{"first on heal_booster", "healed 20", "glow on heal_booster", "last on heal_booster",
                      "first off heal_booster", "glow off heal_booster", "last off heal_booster"}));
  EXPECT_EQ(damage->CurrentHealthPoints(), 70);

  // A part destroyed after preparation is passed over; one authored by mistake (not a booster part)
  // is left out at preparation.
  log.clear();
  // The local pointer still refers to the part, so the part has to be skipped because of its
  // destroyed mark, not because its memory has gone.
  last->MarkDestroyed();
  // The implementor itself serves as the wrong part: it is a component but no booster activator.
  // Placed at the front, it also shows that one bad entry does not stop the parts behind it from
  // being used.
  implementor->boosterActivatorComponents.insert(implementor->boosterActivatorComponents.begin(),
                                                 engine::Handle<engine::Component>(implementor));
  // The list was edited by hand, so it has to be prepared again before the change counts.
  implementor->Prepare();
  implementor->ActivateBooster(Settings("protect_booster", 0.1f), nullptr);
  // The receiver is still attached but lists only heal_booster, so it adds nothing for this id.
  EXPECT_EQ(log, (Log{"first on protect_booster", "glow on protect_booster"}));
}

// The vehicle whose turn it is, as a booster's activator: only its identity matters here.
class StubShooter final : public weapons::IShooter {
 public:
  bool IsDead() const override { return false; }
  bool IsReadyToDie() const override { return false; }
  // A reference has to refer to something and the stub has no place in a scene. Throwing makes a
  // use of its position fail the test at once.
  engine::Transform& Transform() const override { throw std::logic_error("not placed"); }
  std::vector<engine::Collider2D*> Colliders() const override { return {}; }
  terrain::ITerrainMotion* Motion() const override { return nullptr; }
  weapons::ActorType ActorType() const override { return weapons::ActorType::Player; }
  void PlayShootAnimation() override {}
  void Kill() override {}
};

// What the damage receiver does with each booster id it lists (an id it does not list does nothing).
TEST(VehicleDamageReceiverBoosterTest, HealsProtectsAndDamagesByItsListsWithHalvesToEven) {
  struct Case {
    const char* name;
    // Each flag puts the one id "booster" into the matching list of the receiver. With no flag set
    // the lists stay empty and the id is unknown.
    bool heal, protect, damage;
    int maxHealth, health;
    float armor, multiplier;
    int healthAfter;
    float armorWhileActive;
    std::vector<int> reported;  // OnVehicleDamaged amounts, heals negative
  };
  // Heals take their share from maximum health, damage from current health. For 101 maximum and
  // 0.5, a heal of 50.5 becomes 50, so 1 rises to 51. For 7 health and 0.5, damage of 3.5 becomes
  // 4 and leaves 3; a share of the maximum 100 would have been 50. The capped heal asks for 10,
  // but 95 has room for 5, so -5 is reported.
  const std::vector<Case> cases{
      {"heal capped at the maximum", true, false, false, 100, 95, 0.0f, 0.1f, 100, 0.0f, {-5}},
      {"heal at full health raises nothing", true, false, false, 100, 100, 0.0f, 0.5f, 100, 0.0f, {}},
      {"heal rounds 50.5 to 50", true, false, false, 101, 1, 0.0f, 0.5f, 51, 0.0f, {-50}},
      {"damage rounds 3.5 to 4 and ignores armour", false, false, true, 100, 7, 0.5f, 0.5f, 3, 0.5f, {4}},
      {"damage rounds 50.5 to 50", false, false, true, 200, 101, 0.0f, 0.5f, 51, 0.0f, {50}},
      {"protect adds the multiplier while active", false, true, false, 100, 100, 0.3f, 0.25f, 100, 0.55f, {}},
      {"an id in two lists gets both", true, true, false, 100, 50, 0.3f, 0.25f, 75, 0.55f, {-25}},
      {"an unlisted id does nothing", false, false, false, 100, 50, 0.3f, 0.5f, 50, 0.3f, {}},
  };
  StubShooter activator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = GameObject::CreateDetached("Vehicle");
    auto receiver = object->AddComponent<VehicleDamageReceiver>();
    if (c.heal) receiver->applicableHealBoosterIds = {"booster"};
    if (c.protect) receiver->applicableProtectBoosterIds = {"booster"};
    if (c.damage) receiver->applicableDamageBoosterIds = {"booster"};
    VehicleEvents events;
    receiver->Initialize(&events, c.maxHealth, c.armor);
    // Brings health down to the case's starting value; a case at full health needs no hit. The
    // installed armour does not reduce this hit: the case with armour 0.5 takes 93 and has to
    // start at exactly 7.
    if (c.health < c.maxHealth)
      receiver->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, c.maxHealth - c.health, 0));
    std::vector<int> reported;
    // Subscribed after the preparing hit, so the list holds just what the booster itself causes.
    events.SubscribeOnVehicleDamaged([&](const weapons::DamageData& hit) {
      reported.push_back(hit.ClampedDamage());
      EXPECT_EQ(hit.FullDamage(), hit.ClampedDamage());
      EXPECT_EQ(hit.DamageSourceId(), "");
      // A booster's damage comes from the vehicle whose turn it is; a heal from nobody.
      EXPECT_EQ(hit.Shooter(), hit.ClampedDamage() > 0 ? &activator : nullptr);
    });
    const auto booster = Settings("booster", c.multiplier);
    receiver->ActivateBooster(booster, &activator);
    EXPECT_EQ(receiver->CurrentHealthPoints(), c.healthAfter);
    EXPECT_FLOAT_EQ(receiver->ArmorMultiplier(), c.armorWhileActive);
    EXPECT_EQ(reported, c.reported);
    // The same settings go to both calls, so the multiplier taken off equals the one added: 0.3
    // rises to 0.55 and returns to 0.3.
    receiver->DeactivateBooster(booster);
    EXPECT_FLOAT_EQ(receiver->ArmorMultiplier(), c.armor) << "deactivation restores the armour";
    EXPECT_EQ(receiver->CurrentHealthPoints(), c.healthAfter) << "heal and damage have nothing to undo";
  }
}

// A damage modifier that halves every hit, as the tutorial installs one.
class HalvingModifier final : public IDamageModifier {
 public:
  weapons::DamageDataPtr ModifyDamage(const weapons::DamageDataPtr& damageData) override {
    // Integer division rounds towards zero, so a hit of 1 becomes 0, which the no-damage test
    // below relies on. The hit passed in is left unchanged; a new one carries its source and
    // shooter on.
    const int half = damageData->ClampedDamage() / 2;
    return std::make_shared<weapons::DamageData>(damageData->DamageSourceId(), damageData->Shooter(), half, half);
  }
};

// Fatal damage equals current health and then passes through the modifier like another hit: 80 is
// halved to 40 and the vehicle survives. Without the modifier the second call takes the remaining
// 40. Had it been worth the maximum of 80, health would have ended at -40.
TEST(VehicleDamageReceiverTest, FatalDamagePassesThroughTheInstalledModifier) {
  auto object = GameObject::CreateDetached("Vehicle");
  auto receiver = object->AddComponent<VehicleDamageReceiver>();
  VehicleEvents events;
  receiver->Initialize(&events, 80, 0.0f);
  int lethal = 0;
  events.SubscribeOnLethalDamage([&lethal] { ++lethal; });
  HalvingModifier halving;
  // The modifier is handed over by address, so it has to live for as long as it is installed.
  receiver->SetDamageModifier(&halving);
  receiver->ApplyFatalDamage();
  EXPECT_EQ(receiver->CurrentHealthPoints(), 40);
  EXPECT_EQ(lethal, 0);
  receiver->ResetDamageModifier();
  receiver->ApplyFatalDamage();
  EXPECT_EQ(receiver->CurrentHealthPoints(), 0);
  EXPECT_EQ(lethal, 1);
  EXPECT_TRUE(receiver->IsEmptyHealthPoints());
}

// A hit that the modifier turns into nothing changes nothing and tells nobody; each further hit on a
// tank already at 0 health reports the lethal damage again (health goes on falling below 0).
TEST(VehicleDamageReceiverTest, NoDamageRaisesNothingAndEveryHitBelowOneIsLethalAgain) {
  auto object = GameObject::CreateDetached("Vehicle");
  auto receiver = object->AddComponent<VehicleDamageReceiver>();
  VehicleEvents events;
  receiver->Initialize(&events, 10, 0.0f);
  int damaged = 0, lethal = 0;
  events.SubscribeOnVehicleDamaged([&damaged](const weapons::DamageData&) { ++damaged; });
  events.SubscribeOnLethalDamage([&lethal] { ++lethal; });

  HalvingModifier halving;
  receiver->SetDamageModifier(&halving);
  receiver->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 1, 1));  // halved to 0
  EXPECT_EQ(receiver->CurrentHealthPoints(), 10);
  EXPECT_EQ(damaged, 0);
  EXPECT_EQ(lethal, 0);

  receiver->ResetDamageModifier();
  receiver->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 10, 10));
  // Reaching exactly 0 is already lethal; health does not have to fall below it.
  EXPECT_EQ(lethal, 1);
  receiver->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 3, 3));
  // Two and not three: the hit halved to 0 was not reported, while the hit on the tank already at
  // 0 was.
  EXPECT_EQ(damaged, 2);
  EXPECT_EQ(lethal, 2);
  EXPECT_EQ(receiver->CurrentHealthPoints(), -3);
}

// Gives the booster an implementor to refer to while its countdown is tested; the countdown itself
// calls neither method.
class SilentImplementor final : public IBoosterImplementor {
 public:
  void ActivateBooster(const settings::IBoosterData&, weapons::IShooter*) override {}
  void DeactivateBooster(const settings::IBoosterData&) override {}
};

TEST(BoosterTest, CountsItsRoundsDownAndFailsBelowOne) {
  // Kept in a shared pointer that is the sole owner, so the reset at the end of the test really
  // destroys it.
  auto implementor = std::make_shared<SilentImplementor>();
  auto settings = Settings("protect_booster", 0.25f, 2);
  Booster booster(implementor, settings);
  settings.RoundsCountJson = 9;  // the booster keeps its own count
  EXPECT_EQ(booster.BoosterId(), "protect_booster");
  EXPECT_EQ(booster.Implementor(), implementor);

  booster.TryReduceRounds();
  EXPECT_EQ(booster.RoundsCount(), 1);
  EXPECT_FALSE(booster.IsExpired());
  booster.TryReduceRounds();
  EXPECT_EQ(booster.RoundsCount(), 0);
  EXPECT_TRUE(booster.IsExpired());
  // Caught by hand instead of with a throw macro, because the message is checked as well as the
  // type.
  try {
    booster.TryReduceRounds();
    ADD_FAILURE() << "reducing a spent booster must fail";
  } catch (const BoosterException& error) {
    EXPECT_STREQ(error.what(), "Can not reduce booster rounds count");
  }
  // The refused call must leave the count at 0; it may not go to -1 before failing.
  EXPECT_EQ(booster.RoundsCount(), 0);

  // Without a rounds count it never runs out.
  Booster lasting(implementor, Settings("heal_booster", 0.5f));
  for (int i = 0; i < 3; ++i) lasting.TryReduceRounds();
  EXPECT_FALSE(lasting.RoundsCount().has_value());
  EXPECT_FALSE(lasting.IsExpired());

  // The vehicle's implementor is not kept alive by the record.
  implementor.reset();
  // Both boosters are still alive here, so a null answer shows that neither of them owned the
  // implementor. Callers have to expect null once the vehicle is gone.
  EXPECT_EQ(booster.Implementor(), nullptr);
}

}  // namespace
}  // namespace quillmoor::vehicles
