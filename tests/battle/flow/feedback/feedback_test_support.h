#pragma once
// A battle's two sides built by the real team manager from template tanks on a flat ground, with
// the battle's real flow and feedback hubs: the ground on which the observers and announcers of
// the battle are tested.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class TemplateVehicles final : public vehicles::IVehiclesService {
 public:
  std::function<std::shared_ptr<vehicles::IVehicleConfig>(const std::string&)> config;
  std::shared_ptr<engine::GameObject> skin;
  std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) override { return config(vehicleId); }
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string&) override { return skin; }
};

class TemplateWeapons final : public teams::IWeaponsService {
 public:
  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override {
    if (weaponId != teams::testing::kWeaponId) return nullptr;
    return std::make_shared<weapons::WeaponConfig>(weaponId, weaponId, "", "");
  }
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig&) override { return assets; }
  bool HasWeaponDroppedOnce(const std::string&) override { return false; }
  void SetWeaponDroppedOnce(const std::string&, bool) override {}
  std::shared_ptr<weapons::WeaponAssets> assets;
};

class BattleSidesTest : public teams::testing::TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    teams::MatchmakingDevOverrides::Reset();
    vehicles_.config = [this](const std::string& id) { return MakeTankConfig(id); };
    vehicles_.skin = skinTemplate_;
    weapons_.assets = std::make_shared<weapons::WeaponAssets>(Template("arc_shell")->GetGameObjectPtr());
    manager_.tankControllerTemplate = controllerTemplate_;
    manager_.teamPositions = {{TeamType::Left, 0.3f, 3.0f, vehicles::VehicleDirection::Right},
                              {TeamType::Right, 0.7f, 3.0f, vehicles::VehicleDirection::Left}};
    SetPresentation({}, {});
  }
  void TearDown() override {
    manager_.Deinitialize();
    teams::MatchmakingDevOverrides::Reset();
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
    teams::TeamManagerData data;
    data.LevelRoot = &level_->GetTransform();
    data.VehicleCommonData = common_;
    data.AiManager = &ai_manager_;
    data.LevelFlowEvents = &flow_;
    data.FeedbackEvents = &feedback_;
    data.TerrainEvents = &terrain_events_;
    data.ColorScheme = &scheme_;
    data.MatchmakingData = std::make_shared<teams::MatchmakingData>(waves, left, right);
    data.TanksService = &vehicles_;
    data.WeaponsService = &weapons_;
    data.ExternalGameSettingsService = settings_.get();
    data.MotionResolver = common_->MotionResolver;
    data.Updater = updater_;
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

  TemplateVehicles vehicles_;
  TemplateWeapons weapons_;
  TeamManager manager_;
  PerfectEvents perfect_events_;
};

}  // namespace quillmoor::level::testing
