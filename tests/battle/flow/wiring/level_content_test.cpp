// The common level scene's content: the battle's managers start in their fixed order and stop in
// theirs, the vehicles go only after the last teardown step, and battle after battle leaves
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/levels/level.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "support/log_capture.h"
#include "engine/core/random.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "battle/level/wind_power_calculator.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"
#include "foundation/creation/pool_ids.h"
#include "framework/pools/pool_manager.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

int CountTree(const engine::Transform& transform) {
  int count = 1;
  for (int i = 0; i < transform.GetChildCount(); ++i) count += CountTree(transform.GetChild(i));
  return count;
}

// Each root with its children's names and sizes, for a failure's message.
std::string DescribeObjects() {
  std::string text;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
      if (!root || root->IsDestroyed()) continue;
      text += root->GetName() + ":";
      for (int c = 0; c < root->GetTransform().GetChildCount(); ++c) {
        auto& child = root->GetTransform().GetChild(c);
        text += " " + child.GetGameObject().GetName() + "(" + std::to_string(CountTree(child)) + ")";
        if (child.GetChildCount() > 0 && child.GetChildCount() < 1000) {
          std::map<std::string, int> names;
          for (int g = 0; g < child.GetChildCount(); ++g) ++names[child.GetChild(g).GetGameObject().GetName()];
          for (const auto& [name, n] : names) text += " [" + name + " x" + std::to_string(n) + "]";
        }
      }
      text += "\n";
    }
  return text;
}

// Every object of the loaded scenes but the pools' idle copies (kept for the next battle to reuse).
int CountObjects() {
  int count = 0;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (root && !root->IsDestroyed() && root->GetName() != "PoolManager") count += CountTree(root->GetTransform());
  return count;
}

// The hubs that still have listeners, with their counts ("" when none has).
std::string HubsWithListeners(const CommonLevelContentController& content, const ILevelFlowEvents* flow) {
  std::string text;
  for (const auto& [hub, count] : content.HubSubscriberCounts())
    if (count > 0) text += hub + " " + std::to_string(count) + " ";
  if (const auto* hub = dynamic_cast<const LevelFlowEvents*>(flow); hub && LevelFlowSubscriberCount(*hub) > 0)
    text += "level_flow " + std::to_string(LevelFlowSubscriberCount(*hub));
  return text;
}

class LevelContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    engine::FrameLoop::ResetAccumulator();
    RegisterLevelComponents();
    engine::SceneManager::LoadScene("levels/common_level", engine::LoadSceneMode::Single);
    auto object = engine::GameObject::Find("Level");
    ASSERT_TRUE(object);
    level_ = object->GetComponent<CommonLevel>();
    ASSERT_TRUE(level_);
    content_ = engine::GameObject::Find("Content")->GetComponent<CommonLevelContentController>();
    ASSERT_TRUE(content_);
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
  }

  std::shared_ptr<CommonLevel> level_;
  std::shared_ptr<CommonLevelContentController> content_;
};

TEST_F(LevelContentTest, StartsTheBattleInItsOrderAndStopsItInItsOwn) {
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  // Without the game's sound, saved currency and experience services the announcer, the gameplay
  // rewards and the experience observer are skipped in their places (logged); the scene's own
  // line-up names no box settings, so its battle plays without boxes.
  const std::vector<std::string> started{"hubs",       "terrain_manager", "color_scheme",  "terrain",
                                         "decals_smoothing", "camera",   "wind",          "weapons",
                                         "vehicle_common_data", "affects", "teams",        "background",
                                         "terrain_objects", "ai",         "perfect",
                                         "boosters",   "sync_transforms"};
  EXPECT_EQ(content_->Steps(), started);
  // Both sides of the scene's own line-up stand on the ground, five a side.
  teams::TeamManager* teams = level_->GetTeamManager();
  ASSERT_NE(teams, nullptr);
  EXPECT_EQ(teams->AllVehicleEntities().size(), 10u);
  EXPECT_EQ(teams->LeftTeam().VehicleEntities().size(), 5u);
  EXPECT_EQ(level_->Terrain(), content_->GetTerrainController());
  EXPECT_FALSE(level_->TerrainId().empty());
  EXPECT_NE(level_->CurrentColorScheme(), nullptr);
  EXPECT_NE(level_->AffectEvents(), nullptr);
  EXPECT_NE(level_->BoosterEvents(), nullptr);
  EXPECT_NE(level_->GetWindPowerCalculator(), nullptr);
  EXPECT_NE(content_->GetWeaponsManager(), nullptr);

  std::vector<engine::Handle<vehicles::VehicleController>> vehicles;
  for (const auto& entity : teams->AllVehicleEntities())
    vehicles.emplace_back(std::dynamic_pointer_cast<vehicles::VehicleController>(entity->Controller()->shared_from_this()));
  level_->Deinitialize();
  std::vector<std::string> stopped;
  for (const auto& step : content_->Steps())
    if (step.rfind("teardown:", 0) == 0) stopped.push_back(step.substr(9));
  EXPECT_EQ(stopped, (std::vector<std::string>{"experience", "color_scheme", "terrain", "camera", "ai", "teams",
                                               "weapons", "affects", "background", "terrain_objects",
                                               "audio_announcer", "bonus_boxes", "perfect", "terrain_manager",
                                               "boosters", "capsules", "gameplay_rewards", "wind"}));
  EXPECT_FALSE(content_->IsInitialized());
  EXPECT_EQ(level_->GetTeamManager(), nullptr);
  EXPECT_EQ(level_->CurrentColorScheme(), nullptr);
  // The vehicles went after the last step.
  engine::FrameLoop::StepFrames(1);
  for (const auto& vehicle : vehicles) EXPECT_EQ(vehicle.Get(), nullptr);
  // A second teardown does nothing.
  EXPECT_NO_THROW(level_->Deinitialize());
}

TEST_F(LevelContentTest, TwentyBattlesLeaveNoObjectBehind) {
  // The first battle makes what lives for the game (the pools' holder).
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  level_->Deinitialize();
  engine::FrameLoop::StepFrames(1);
  const int before = CountObjects();
  const int tweens = engine::Tweens::ActiveCount();
  for (int battle = 0; battle < 20; ++battle) {
    level_->Initialize(std::make_shared<CommonLevelInitData>());
    ASSERT_EQ(level_->GetTeamManager()->AllVehicleEntities().size(), 10u) << "battle " << battle;
    engine::FrameLoop::StepFrames(3);
    level_->Deinitialize();
    EXPECT_EQ(HubsWithListeners(*content_, level_->GetLevelFlowEvents()), "") << "battle " << battle;
    engine::FrameLoop::StepFrames(1);
  }
  if (CountObjects() != before) {
    for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
      for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
        std::string names;
        for (int c = 0; c < root->GetTransform().GetChildCount(); ++c)
          names += root->GetTransform().GetChild(c).GetGameObject().GetName() + ", ";
        ADD_FAILURE() << root->GetName() << " " << CountTree(root->GetTransform()) << ": " << names.substr(0, 600);
      }
  }
  EXPECT_EQ(CountObjects(), before);
  EXPECT_EQ(engine::Tweens::ActiveCount(), tweens);
}

// The player's side is played through the battle screen only: the mouse and the keys reach no
// tank of the level itself.
TEST_F(LevelContentTest, TheMouseAndTheKeysReachNoTankOfTheLevel) {
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  teams::TeamManager* teams = level_->GetTeamManager();
  auto* tank = teams->ActingVehicleEntity() != nullptr ? teams->ActingVehicleEntity()->Controller() : nullptr;
  ASSERT_NE(tank, nullptr);
  tank->SetIsControlsEnabled(true);
  engine::FrameLoop::StepFrames(30);
  const engine::Vector2 aim = tank->AimVector();
  const engine::Vector3 before = tank->GetTransform().GetPosition();
  engine::Input::InjectMouseMove({100.0f, 600.0f});
  engine::Input::InjectMouseButtonDown(engine::MouseButton::Right, {100.0f, 600.0f});
  engine::Input::InjectKeyDown(engine::KeyCode::Space);
  engine::Input::InjectKeyDown(engine::KeyCode::Right);
  engine::FrameLoop::StepFrames(30);
  EXPECT_FALSE(tank->HasShootRequest);
  EXPECT_EQ(tank->AimVector(), aim);
  EXPECT_NEAR(tank->GetTransform().GetPosition().x, before.x, 1e-3f);
  engine::Input::InjectKeyUp(engine::KeyCode::Right);
  engine::Input::InjectKeyUp(engine::KeyCode::Space);
  engine::Input::InjectMouseButtonUp(engine::MouseButton::Right, {100.0f, 600.0f});
  level_->Deinitialize();
}

}  // namespace
}  // namespace quillmoor::level

namespace quillmoor::level {
namespace {

// Both sides computer-driven: the battle runs its start states, then turns, until "final" sends
// the teams' result through FinishLevel; twenty such battles leave no object, tween or hub listener
// behind.
TEST_F(LevelContentTest, ComputerBattlesPlayFromTheirFirstTurnToTheTeamsResult) {
  content_->leftAiDifficulty = 5;
  content_->rightAiDifficulty = 5;
  engine::Random::Seed(1);
  // The first battle makes what lives for the game (pools).
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  level_->Deinitialize();
  engine::FrameLoop::StepFrames(1);
  framework::PoolManager::Instance().ClearPool(std::string(foundation::PoolIds::GameplayPool), true);
  const int objects = CountObjects();
  const int tweens = engine::Tweens::ActiveCount();
  for (int battle = 0; battle < 20; ++battle) {
    SCOPED_TRACE("battle " + std::to_string(battle));
    testing::LogCapture log;
    std::vector<settings::LevelResultType> results;
    level_->Initialize(std::make_shared<CommonLevelInitData>());
    const int finished = level_->GetLevelFlowEvents()->SubscribeOnLevelFinished(
        [&](settings::LevelResultType result) { results.push_back(result); });
    // Twenty minutes of play at most (the longest of these battles lasts about twelve).
    for (int frame = 0; frame < 60 * 1200 && results.empty(); ++frame) engine::FrameLoop::StepFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front(), level_->GetTeamManager()->Result());
    EXPECT_TRUE(level_->GetTeamManager()->HasTotallyDeadTeam());
    std::vector<std::string> states;
    for (const auto& line : log.Lines()) {
      const auto arrow = line.text.find(" -> '");
      if (line.text.find("'Common Level Flow'") == std::string::npos || arrow == std::string::npos) continue;
      const auto start = arrow + 5;
      states.push_back(line.text.substr(start, line.text.find('\'', start) - start));
    }
    ASSERT_GE(states.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 5),
              (std::vector<std::string>{"initialize_new_vehicles", "set_first_player",
                                        "terrain_interactable_objects_spawn", "intro", "drop_bonus_box"}));
    EXPECT_EQ(states.back(), "final");
    EXPECT_NE(std::find(states.begin(), states.end(), "shoot"), states.end());
    // "final" stays: a frame later nothing more is sent.
    engine::FrameLoop::StepFrames(10);
    EXPECT_EQ(results.size(), 1u);
    level_->GetLevelFlowEvents()->UnsubscribeOnLevelFinished(finished);
    level_->Deinitialize();
    // Every manager let go of the battle's hubs.
    EXPECT_EQ(HubsWithListeners(*content_, level_->GetLevelFlowEvents()), "");
    engine::FrameLoop::StepFrames(1);
    // As the game's outcome chain does once the level is gone.
    framework::PoolManager::Instance().ClearPool(std::string(foundation::PoolIds::GameplayPool), true);
  }
  EXPECT_EQ(CountObjects(), objects) << DescribeObjects();
  EXPECT_EQ(engine::Tweens::ActiveCount(), tweens);
}

}  // namespace
}  // namespace quillmoor::level

namespace quillmoor::level {
namespace {

// The acting tank's aim preview is the path its real shell then flies (the wind given to both):
// each point the shell passes lies on the predicted arc. A template alone predicts nothing, as it
// never gets the remote speed and gravity a shot's copy gets.
TEST_F(LevelContentTest, TheAimPreviewIsThePathTheShellFlies) {
  struct Aim {
    float degrees;
    float strength;
  };
  // Steep enough to clear the neighbours of the line-up.
  const Aim aims[] = {{60.0f, 1.0f}, {70.0f, 0.8f}, {85.0f, 0.6f}};
  for (const Aim& row : aims) {
    SCOPED_TRACE(std::to_string(row.degrees) + " degrees, strength " + std::to_string(row.strength));
    level_->Initialize(std::make_shared<CommonLevelInitData>());
    auto* tank = level_->GetTeamManager()->ActingVehicleEntity()->Controller();
    ASSERT_NE(tank, nullptr);
    tank->SetIsControlsEnabled(true);
    const float side = tank->Direction() == vehicles::VehicleDirection::Left ? -1.0f : 1.0f;
    const float radians = row.degrees * 3.14159265f / 180.0f;
    tank->SetAimVector(engine::Vector2{side * std::cos(radians), std::sin(radians)} * row.strength);
    const engine::Vector2 aim = tank->AimVector();
    const auto prediction = tank->SelectedWeaponPrediction();
    ASSERT_NE(prediction, nullptr);
    const engine::Vector2 wind = level_->GetWindPowerCalculator()->GetWindPowerVector();

    // Fire as the shoot state does, then follow the shell after every fixed step.
    const vehicles::BaseWeaponsInventory& inventory = *tank->WeaponsInventory();
    const auto& weapon = inventory.SelectedInventoryWeapon();
    const engine::Vector3 anchor = tank->WeaponSpawnAnchor().GetPosition();
    const engine::Vector2 spawn{anchor.x, anchor.y};
    auto shot = std::make_shared<weapons::ShotData>(
        tank->AsShooter(), weapon->ConfigId(), inventory.SelectedWeaponLevel(), weapon->Data()->WeaponBonus,
        tank->Data()->BaseDamage, inventory.SelectedWeaponDamageMultiplier(), tank->Data()->DamageMultiplier(), false);
    shot->AddIteration(std::make_shared<weapons::ShotIterationData>(
        inventory.SelectedWeaponTemplate(), spawn, aim, weapons::ShotIterationData::FirstIterationNumber,
        weapons::ShotIterationData::FirstCameraPriority));
    std::vector<engine::Vector2> path;
    std::weak_ptr<weapons::Weapon> shell;
    const int hook = engine::FrameLoop::AddHook(engine::FramePhase::PhysicsStep, 1000000, [&] {
      const auto current = shell.lock();
      if (!current) return;
      const engine::Vector3 position = current->GetTransform().GetPosition();
      path.push_back(engine::Vector2{position.x, position.y} - spawn);
    });
    level_->GetLevelFlowEvents()->StartShot(shot);
    const auto& active = content_->GetWeaponsManager()->ActiveWeapons();
    ASSERT_FALSE(active.empty());
    shell = active.front();
    for (int frame = 0; frame < 36 && !shell.expired(); ++frame) engine::FrameLoop::StepFrames(1);
    engine::FrameLoop::RemoveHook(hook);

    ASSERT_GE(path.size(), 10u);
    EXPECT_GT(path.back().Magnitude(), 3.0f) << "the shell hardly left the muzzle";
    for (const engine::Vector2 point : path) {
      float nearest = 1e9f;
      for (float t = 0.0f; t < 3.0f; t += 1.0f / 480.0f) {
        const engine::Vector3 predicted = prediction->PredictTrajectoryAtTime(t, aim, wind);
        nearest = std::min(nearest, (engine::Vector2{predicted.x, predicted.y} - point).Magnitude());
      }
      EXPECT_LT(nearest, 0.1f) << "shell at (" << point.x << ", " << point.y << ")";
    }
    level_->Deinitialize();
    engine::FrameLoop::StepFrames(1);
  }
}

}  // namespace
}  // namespace quillmoor::level
