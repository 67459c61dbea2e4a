#pragma once
// A battle's two sides built by the real team manager from template tanks on a flat ground, with
// the battle's real flow and feedback hubs: the ground on which the observers and announcers of
// the battle are tested.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/contracts/weapons/damage.h"
#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "battle/level/perfect_events.h"
#include "battle/weapons/core/shot_data.h"
#include "contracts/teams/service_interfaces.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "teams/team_test_support.h"

namespace quillmoor::level::testing {

using settings::TeamType;
using teams::TeamManager;
using vehicles::ActorType;
using vehicles::VehicleController;
using vehicles::VehicleEntity;

class BattleSidesTest : public teams::testing::TemplateServicesTest {
 protected:
  void SetUp() override {
    TemplateServicesTest::SetUp();
    foundation::OverrideDevContentProperties::ResetForTests();
    manager_.tankControllerTemplate = controllerTemplate_;
    manager_.teamPositions = {{TeamType::Left, 0.3f, 3.0f, vehicles::VehicleDirection::Right},
                              {TeamType::Right, 0.7f, 3.0f, vehicles::VehicleDirection::Left}};
    SetPresentation({}, {});
  }
  void TearDown() override {
    manager_.Deinitialize();
    foundation::OverrideDevContentProperties::ResetForTests();
    TeamTest::TearDown();
  }

  void SetPresentation(vehicles::VehiclePresentationSettings player, vehicles::VehiclePresentationSettings ai) {
    manager_.tankPresentationSettingsByActorTypes = {{ActorType::Player, player}, {ActorType::Ai, ai}};
  }

  // `left` player tanks against `right` computer tanks, the left side acting first.
  void Start(int left, int right, int health = 100) {
    auto copies = [health](const std::string& id, ActorType actor, int count) {
      teams::VehicleCreationDataList list;
      for (int i = 0; i < count; ++i) list.push_back(CreationData(id, {.actor = actor, .baseHealth = health}));
      return list;
    };
    std::vector<teams::MatchmakingWaveDataPtr> waves{
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, copies("blue", ActorType::Player, left)),
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Right, copies("red", ActorType::Ai, right))};
    auto data = TeamData(std::make_shared<teams::MatchmakingData>(waves, left, right));
    manager_.Initialize(std::move(data));
    manager_.InitializeNewVehicles();
  }

  VehicleEntity& Entity(TeamType team, int index) {
    return *manager_.Teams().at(team)->VehicleEntities()[static_cast<std::size_t>(index)];
  }
  VehicleController& Tank(TeamType team, int index) { return *Entity(team, index).Controller(); }

  // The acting side's turn begins and its acting vehicle starts its action, as the turn states do.
  void BeginTurn() {
    VehicleEntity& acting = *manager_.ActingVehicleEntity();
    flow_.StartTurn(acting);
    flow_.StartPlayerAction(manager_.ActingTeam(), acting);
  }

  // A shot of the acting side with a first, damaging iteration of the arc shell.
  std::shared_ptr<weapons::ShotData> NewShot() {
    auto shot = std::make_shared<weapons::ShotData>(nullptr, "cannon", 1, nullptr, 100, std::nullopt, std::nullopt,
                                                    false);
    shot->AddIteration(
        std::make_shared<weapons::ShotIterationData>(Template("arc_shell"), engine::Vector2{}, engine::Vector2{1, 0}));
    return shot;
  }
  // The shot's next iteration (a sub-weapon): its hits are no longer the first damaging ones.
  void NextIteration(weapons::ShotData& shot) {
    shot.AddIteration(std::make_shared<weapons::ShotIterationData>(Template("arc_shell"), engine::Vector2{},
                                                                   engine::Vector2{1, 0}, shot.CurrentIteration(),
                                                                   nullptr));
  }
  static void Hit(VehicleController& tank, int amount, float fraction, const std::shared_ptr<weapons::ShotData>& shot) {
    tank.ApplyDamage(std::make_shared<weapons::ShotDamageData>("cannon", amount, amount, fraction, shot));
  }
  static void PlainHit(VehicleController& tank, int amount) {
    tank.ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, amount, amount));
  }

  TeamManager manager_;
  PerfectEvents perfect_events_;
};

}  // namespace quillmoor::level::testing
