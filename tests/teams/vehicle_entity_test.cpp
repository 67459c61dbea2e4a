// A vehicle entity made from a controller template: its controller under the level root, the
// actor of its type, the matchmaking's numbers in its data, and its life cycle.

#include <gtest/gtest.h>

#include "battle/vehicles/actors/ai_actor.h"
#include "battle/vehicles/actors/player_actor.h"
#include "engine/core/frame_loop.h"
#include "team_test_support.h"
#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::teams::testing {
namespace {

using VehicleEntityTest = TeamTest;

// MakeEntity stops after the constructor, so everything checked here has to hold before Initialize
// is called.
TEST_F(VehicleEntityTest, ConstructionPreparesAControllerOfTheTemplateUnderTheLevelRootAndLeavesItIdle) {
  auto entity = MakeEntity("vask", settings::TeamType::Right, 2, {.x = 5.0f});
  VehicleController* controller = entity->Controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(&controller->GetGameObject(), controllerTemplate_.get()) << "a copy, not the template";
  EXPECT_EQ(controller->GetTransform().GetParent(), &level_->GetTransform());
  EXPECT_EQ(controller->TeamId(), static_cast<int>(settings::TeamType::Right));
  EXPECT_EQ(controller->OrderInTeam(), 2);
  EXPECT_EQ(controller->VehicleActorType(), ActorType::Player);
  EXPECT_EQ(controller->Data(), entity->VehicleData());
  EXPECT_EQ(controller->VehicleId(), "vask");
  EXPECT_NEAR(controller->GetTransform().GetPosition().x, 5.0f, 0.5f) << "on the ground at its start position";
  // The skin's collider has to come first in the controller's list.
  EXPECT_EQ(controller->CurrentSkin()->Collider(), controller->Colliders().front());
  // In the template one recorder serves as both sound and haptic player. If copies still pointed
  // at it, the calls of all vehicles would land in one list and Feedback could not tell them
  // apart.
  EXPECT_NE(controller->tapticPlayer, controllerTemplate_->GetComponent<VehicleController>()->tapticPlayer)
      << "each vehicle gets its own copy of the template's players";
  // The acting state can be read from the entity, the controller and the actor, and all three have
  // to start out false.
  EXPECT_FALSE(entity->IsActing());
  EXPECT_FALSE(controller->IsActing);
  EXPECT_FALSE(entity->Actor().CanAct);
  EXPECT_EQ(entity->CreationData()->Id, "vask");
}

TEST_F(VehicleEntityTest, TheActorOfTheCreationDataTakesItsNumbersIntoTheVehicle) {
  struct Case {
    const char* name;
    EntityOptions options;
    // For the computer opponent 101 * 0.5 = 50.5, and the vehicle has to report the whole number
    // 50.
    int maxHealth;
    // A multiplier of 0 is a real value and differs from an unset one: 0.25 * 0 gives 0, while
    // unset leaves 0.25. With 1.2 the result is 0.25 * 1.2 = 0.3.
    float armor;
  };
  // The config's armour is 0.25; only a computer opponent takes the preset's multipliers.
  const Case cases[] = {
      {"player ignores multipliers",
       {.actor = ActorType::Player, .baseHealth = 101, .healthMultiplier = 0.5f, .armorMultiplier = 0.0f},
       101,
       0.25f},
      {"ai takes them",
       {.actor = ActorType::Ai, .baseHealth = 101, .healthMultiplier = 0.5f, .armorMultiplier = 0.0f},
       50,
       0.0f},
      {"ai without multipliers", {.actor = ActorType::Ai, .baseHealth = 101}, 101, 0.25f},
      // The preset multiplies the config's armour: 1 keeps it (never all damage absorbed).
      {"ai with an armour multiplier of 1",
       {.actor = ActorType::Ai, .baseHealth = 101, .armorMultiplier = 1.0f},
       101,
       0.25f},
      {"ai with an armour multiplier of 1.2",
       {.actor = ActorType::Ai, .baseHealth = 101, .armorMultiplier = 1.2f},
       101,
       0.3f},
  };
  // These entities are never initialized, yet TearDown calls Deinitialize on each of them, so that
  // call has to cope with a vehicle that was only constructed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entity = MakeEntity("vask", settings::TeamType::Left, 0, c.options);
    EXPECT_EQ(entity->Actor().ActorType(), c.options.actor);
    // The data keeps the unmultiplied 101 in every case, even where the multiplier halves the
    // health; the multiplied value shows only in the controller's maximum.
    EXPECT_EQ(entity->VehicleData()->BaseHealth, 101);
    EXPECT_EQ(entity->VehicleData()->BaseDamage, 100);
    EXPECT_EQ(entity->VehicleData()->BonusData, entity->CreationData()->BonusData);
    EXPECT_EQ(entity->Controller()->MaxHealthPoints(), c.maxHealth);
    EXPECT_FLOAT_EQ(entity->Controller()->ArmorMultiplier(), c.armor);
    if (c.options.actor == ActorType::Ai) {
      // A cast to a reference throws when the actor has another type, so a wrong actor fails the
      // test here instead of being read as an AiActor.
      const auto& ai = dynamic_cast<vehicles::AiActor&>(entity->Actor());
      EXPECT_EQ(ai.TargetVehicleController(), entity->Controller());
      EXPECT_EQ(ai.AiManager(), &ai_manager_);
    } else {
      EXPECT_NE(dynamic_cast<vehicles::PlayerActor*>(&entity->Actor()), nullptr);
    }
  }
}

TEST_F(VehicleEntityTest, InitializeSetsUpTheWeaponsThenTheControllerAndActingReachesActorAndController) {
  auto entity = MakeEntity("vask", settings::TeamType::Left, 1, {.actor = ActorType::Ai});
  entity->Initialize();
  const auto& weapon = *entity->VehicleData()->Weapons().front();
  // Level 3 and rarity 2 come from the weapon entry in CreationData; Initialize carries them over
  // to the weapon already loaded in the vehicle data.
  EXPECT_EQ(weapon.CurrentLevel, 3);
  EXPECT_EQ(weapon.CurrentRarity, 2);
  EXPECT_EQ(weapon.WeaponBonus, entity->CreationData()->BonusData->WeaponBonuses.front());
  VehicleController* controller = entity->Controller();
  // Flow serves as the sign of an initialized controller: set after Initialize, null again after
  // Deinitialize.
  EXPECT_NE(controller->Flow(), nullptr) << "the controller is initialized";
  EXPECT_NE(controller->GetGameObject().GetName().find("vask 1 1"), std::string::npos);

  entity->SetIsActing(true);
  EXPECT_TRUE(controller->IsActing);
  // The computer actor hands its own controller to the manager, which appends it to a list, so the
  // list's size counts the actions that got through.
  entity->Actor().TryAct();
  ASSERT_EQ(ai_manager_.acted.size(), 1u);
  EXPECT_EQ(ai_manager_.acted.front(), controller);
  entity->SetIsActing(false);
  entity->Actor().TryAct();
  EXPECT_EQ(ai_manager_.acted.size(), 1u) << "a vehicle that is not acting does not act";
  EXPECT_FALSE(controller->IsActing);

  entity->Deinitialize();
  EXPECT_EQ(controller->Flow(), nullptr);
  // Destroyed at once rather than at the end of the frame, so the entity has to report a null
  // controller on the very next line.
  engine::DestroyImmediate(controller->GetGameObject());
  EXPECT_EQ(entity->Controller(), nullptr);
  entity->Deinitialize();  // the controller is gone: nothing to tear down
  // Changing the acting state must also be harmless once the controller is gone.
  entity->SetIsActing(true);
}

TEST_F(VehicleEntityTest, AnActorTypeWithoutPresentationSettingsOrATemplateWithoutControllerFails) {
  auto init = InitializationData({});
  // One table covers both refusals: Player has no entry at all, while Ai has two, the first of
  // them empty. The entries keep their order and may repeat a type.
  init.PresentationSettingsByActorTypes = {{ActorType::Ai, std::nullopt},
                                           {ActorType::Ai, vehicles::VehiclePresentationSettings{}}};
  const auto data = VehicleData("vask", 0.0f, TankConfig("vask"));
  ExpectThrowMessage<VehicleActorTypeException>(
      [&] { TankEntity(1, 0, data, init, CreationData("vask", {.actor = ActorType::Player})); },
      "Presentation settings for vehicle actor type Player not exist");
  // The first entry of the type decides, even when a later one has settings.
  ExpectThrowMessage<VehicleActorTypeException>(
      [&] { TankEntity(1, 0, data, init, CreationData("vask", {.actor = ActorType::Ai})); },
      "Presentation settings for vehicle actor type Ai not exist");

  // Fresh data brings back the settings for both actor types, so the missing controller is the
  // only reason left to refuse.
  init = InitializationData({});
  init.ControllerTemplate = engine::GameObject::CreateDetached("Empty");
  // Counted before the attempt, because the level root may already have children of its own.
  const int childrenBefore = init.LevelRoot->GetChildCount();
  EXPECT_THROW(TankEntity(1, 0, data, init, CreationData("vask")), VehicleActorTypeException);
  engine::FrameLoop::RunPhase(engine::FramePhase::EndOfFrame);  // destruction is deferred to here
  int alive = 0;
  // A child marked as destroyed may still be attached to the root, so only the living ones are
  // counted.
  for (int i = 0; i < init.LevelRoot->GetChildCount(); ++i)
    if (!init.LevelRoot->GetChild(i).GetGameObject().IsDestroyed()) ++alive;
  EXPECT_EQ(alive, childrenBefore) << "the refused copy leaves the level";
}

}  // namespace
}  // namespace quillmoor::teams::testing
