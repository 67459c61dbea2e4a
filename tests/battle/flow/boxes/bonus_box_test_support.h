#pragma once
// A battle to drop supply boxes into: the tank duel's ground and teams (real tanks), a box manager
// with settings the test sets, spawn configs at fixed points, a garage stand-in that knows every
// weapon id, and the terrain objects' box module that makes the box objects.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/bonus_box_manager.h"
#include "battle/flow/boxes/bonus_box_module.h"
#include "battle/flow/boxes/register_bonus_box_components.h"
#include "battle/level/bonus_box_events.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/weapon_records.h"
#include "contracts/settings/player_prefs_service.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/serialization.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"
#include "support/duel_scene.h"
#include "teams/duel/duel_objects.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::level::testing {

// Drops at a point the test chooses.
class FixedSpawnConfig final : public settings::BonusBoxBaseSpawnConfig {
 public:
  FixedSpawnConfig(std::function<engine::Vector2()> point, float weight = 1.0f)
      : point_(std::move(point)), weight_(weight) {}
  float Weight() const override { return weight_; }
  bool TestAvailability(const settings::BonusBoxSpawnHelperData&) const override { return true; }
  engine::Vector2 GetTargetPosition(const settings::BonusBoxSpawnHelperData&) const override { return point_(); }
  std::string_view TypeName() const override { return "FixedSpawnConfig"; }
  void ReadJson(const settings::SettingsReader&) override {}

 private:
  std::function<engine::Vector2()> point_;
  float weight_;
};

// Knows every id; the gameplay template is the garage's arc shell.
class AnyWeaponsService final : public teams::IWeaponsService {
 public:
  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override {
    return std::make_shared<weapons::WeaponConfig>(weaponId, weaponId, "", "");
  }
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig&) override {
    ++loads;
    return std::make_shared<weapons::WeaponAssets>(engine::LoadTemplate("weapons/arc_shell"));
  }
  bool HasWeaponDroppedOnce(const std::string&) override { return false; }
  void SetWeaponDroppedOnce(const std::string&, bool) override {}
  int loads = 0;
};

class BoxBattle {
 public:
  explicit BoxBattle(int teamSize = 2)
      : scene_(::quillmoor::testing::DuelSceneOptions{.teamSize = teamSize}) {
    RegisterBonusBoxComponents();
    general_.FirstDropTurnWeightsJson = std::map<int, int>{{0, 1}};
    general_.NextDropTurnWeightsJson = std::map<int, int>{{3, 1}};
    general_.BoxWeaponsDropWeightJson = 0;
    general_.BoxHealsDropWeightJson = 100;
    general_.BoxResourcesDropWeightJson = 0;
    general_.BoxRandomDropWeightJson = 0;
    general_.BoxDamageAllTanksDropWeightJson = 0;
    general_.BoxDamageNearestTankDropWeightJson = 0;
    general_.MaxSpawnedBoxesCountJson = 3;
    general_.SimultaneousSpawnBoxesMaxCountJson = 1;
    general_.MaxSlopeAngleJson = 89;
    general_.SpawnBlockExtentsXJson = 2;
    spawn_.AllConfigsJson = std::vector<std::shared_ptr<settings::BonusBoxBaseSpawnConfig>>{};
    holder_ = engine::GameObject::Create("Bonus Boxes");
    manager_ = holder_->AddComponent<BonusBoxManager>();
  }
  ~BoxBattle() {
    if (module_) module_->Deinitialize();
    if (manager_) manager_->Deinitialize();
  }

  vehicles::TankDuel& Duel() { return scene_.Duel(); }
  teams::TeamManager& Teams() { return *Duel().Teams(); }
  terrain::IMotionResolver& Resolver() { return Duel().Ground()->Terrain()->GetMotionResolver(); }
  BonusBoxManager& Manager() { return *manager_; }
  BonusBoxEvents& Hub() { return hub_; }
  settings::BonusBoxGeneralSettingsContainer& General() { return general_; }
  AnyWeaponsService& Weapons() { return weapons_; }
  // What Start hands the manager to pay resource boxes.
  settings::IPlayerPrefsService* prefs = nullptr;

  // Drops at the points, in this order, each with weight 1.
  void DropAt(std::vector<std::function<engine::Vector2()>> points) {
    auto& configs = *spawn_.AllConfigsJson;
    configs.clear();
    for (auto& point : points) configs.push_back(std::make_shared<FixedSpawnConfig>(std::move(point)));
  }
  // A point on the ground at world x.
  engine::Vector2 Ground(float x) { return Resolver().GetPositionOnSplineFromPositionX(x); }
  // The ground between the two sides' acting tanks.
  engine::Vector2 Middle() {
    return Ground((Position(Teams().LeftTeamEntity()).x + Position(Teams().RightTeamEntity()).x) * 0.5f);
  }
  static engine::Vector2 Position(vehicles::VehicleEntity* entity) {
    return entity->Controller()->GetTransform().GetPosition().XY();
  }

  void Start(std::shared_ptr<ILevelInitData> initData = nullptr, BonusBoxManager::AffectPositionsCallback affects = {}) {
    manager_->Initialize(Resolver(), hub_, general_, spawn_, holder_->GetTransform(), Teams(), prefs,
                         std::move(affects), std::move(initData),
                         BonusBoxManagerServices{.Weapons = &weapons_});
  }
  // Box objects are made for every request from now on.
  void MakeObjects() {
    terrain::ModuleCommonSettings common;
    common.MainManager = Duel().BattlefieldObjects()->Manager();
    common.MotionResolver = &Resolver();
    common.TerrainEvents = &Duel().Ground()->GetTerrainEvents();
    common.LevelFlowEvents = &Duel().Ground()->GetLevelFlowEvents();
    module_ = std::make_unique<BonusBoxModule>(common, hub_);
  }
  BonusBoxModule& Module() { return *module_; }

  // Makes `side` the acting one.
  void ActAs(settings::TeamType side) {
    if (Teams().ActingTeamType() != side) Teams().SwitchActingTeam();
  }
  // One turn of `side`: the drop state's call.
  std::optional<BonusBoxManager::BonusBoxDataList> TurnOf(settings::TeamType side) {
    ActAs(side);
    return manager_->TryCreateBonusBoxes();
  }

  template <class Predicate>
  static bool StepUntil(Predicate done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::FrameLoop::StepFrames(1);
    }
    return done();
  }

 private:
  ::quillmoor::testing::DuelScene scene_;
  BonusBoxEvents hub_;
  settings::BonusBoxGeneralSettingsContainer general_;
  settings::BonusBoxSpawnSettingsContainer spawn_;
  AnyWeaponsService weapons_;
  std::shared_ptr<engine::GameObject> holder_;
  std::shared_ptr<BonusBoxManager> manager_;
  std::unique_ptr<BonusBoxModule> module_;
};

}  // namespace quillmoor::level::testing
