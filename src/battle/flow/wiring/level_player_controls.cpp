/*
 * Turns keyboard and mouse input into aim, fire, weapon, booster and drive requests for the acting
 * tank. Each request looks the tank up afresh through PlayerTank, so it does nothing while no tank
 * may be controlled. Update polls the input and goes through the same public methods that other
 * code can call. Firing and driving exclude each other: FireAt ends a drive before it requests the
 * shot, and Drive starts none while a shot is requested.
 */
#include "battle/flow/wiring/level_player_controls.h"

#include "battle/flow/levels/level_content.h"
#include "battle/vehicles/actors/vehicle_actor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

void LevelPlayerControls::Register() {
  engine::ComponentRegistry::RegisterOnce<LevelPlayerControls>("LevelPlayerControls");
}

CommonLevelContentController* LevelPlayerControls::Content() const {
  return GetComponent<CommonLevelContentController>().get();
}

// Walks from the level content to the team manager to the acting vehicle, and any missing link
// gives null. The manager must be initialized before it is asked for the acting vehicle. A
// non-null result also means that Content() and its team manager exist, which FireAt and Update
// rely on when they dereference them unchecked.
vehicles::TankController* LevelPlayerControls::PlayerTank() const {
  CommonLevelContentController* content = Content();
  teams::TeamManager* teams = content ? content->GetTeamManager() : nullptr;
  vehicles::VehicleEntity* acting = teams && teams->IsInitialized() ? teams->ActingVehicleEntity() : nullptr;
  if (acting == nullptr || acting->Actor().ActorType() != vehicles::ActorType::Player) return nullptr;
  auto* tank = dynamic_cast<vehicles::TankController*>(acting->Controller());
  if (tank == nullptr || !tank->IsAlive() || !tank->IsControlsEnabled()) return nullptr;
  return tank;
}

bool LevelPlayerControls::FireAt(engine::Vector2 target) {
  vehicles::TankController* tank = PlayerTank();
  if (tank == nullptr || tank->HasShootRequest || !tank->CanFireSelectedWeapon()) return false;
  // A driving tank would drop the request.
  Drive(0.0f);
  tank->SetAim(Content()->AimAt(*Content()->GetTeamManager()->ActingVehicleEntity(), target));
  tank->RequestShot();
  return tank->HasShootRequest;
}

// Any index is valid, negative ones included, because the remainder is shifted to be non-negative.
// With 4 weapons, -1 gives (-1 + 4) % 4 = 3, the last one; with 3 weapons, key 9 sends 8 and
// selects 2.
void LevelPlayerControls::SelectWeapon(int index) {
  vehicles::TankController* tank = PlayerTank();
  if (tank == nullptr || tank->WeaponsInventory() == nullptr) return;
  vehicles::BaseWeaponsInventory& inventory = *tank->WeaponsInventory();
  const auto available = inventory.CurrentAvailableWeapons();
  if (available.empty()) return;
  const int count = static_cast<int>(available.size());
  inventory.SelectWeapon(*available[static_cast<std::size_t>(((index % count) + count) % count)]);
}

void LevelPlayerControls::SelectNextWeapon() {
  vehicles::TankController* tank = PlayerTank();
  if (tank == nullptr || tank->WeaponsInventory() == nullptr) return;
  const auto available = tank->WeaponsInventory()->CurrentAvailableWeapons();
  const auto& selected = tank->WeaponsInventory()->SelectedInventoryWeapon();
  // Stays -1 when the selected weapon is not among the available ones, so the call below selects
  // index 0. From the last weapon, SelectWeapon wraps to the first.
  int current = -1;
  for (std::size_t i = 0; i < available.size(); ++i)
    if (available[i] == selected) current = static_cast<int>(i);
  SelectWeapon(current + 1);
}

bool LevelPlayerControls::RequestBooster(char kind) {
  CommonLevelContentController* content = Content();
  auto* boosters = content ? dynamic_cast<vehicles::BoosterEvents*>(content->BoosterEvents()) : nullptr;
  if (boosters == nullptr || PlayerTank() == nullptr) return false;
  switch (kind) {
    case 'H': return boosters->RequestHealBooster("heal_booster");
    case 'P': return boosters->RequestProtectBooster("protect_booster");
    case 'B': return boosters->RequestDamageBooster("damage_booster");
    default: return false;
  }
}

bool LevelPlayerControls::Drive(float direction) {
  vehicles::TankController* tank = PlayerTank();
  // Finishes a move only on the tank that this object set driving; driven_ is only compared, never
  // dereferenced. Changing from left to right therefore ends the old move before the new one
  // starts.
  if (tank != nullptr && driving_ != 0.0f && driven_ == tank) tank->FinishMove();
  driving_ = 0.0f;
  driven_ = nullptr;
  if (tank == nullptr || direction == 0.0f || tank->HasShootRequest) return false;
  if (!tank->TryToStartMove(direction)) return false;
  driving_ = direction;
  driven_ = tank;
  return true;
}

void LevelPlayerControls::Update() {
  using engine::Input;
  using engine::KeyCode;
  vehicles::TankController* tank = PlayerTank();
  if (tank == nullptr) {
    // Forgetting the key makes one still held when control returns count as a change, so the drive
    // then starts without a new press.
    drive_key_ = driving_ = 0.0f;
    driven_ = nullptr;
    return;
  }
  try {
    for (int i = 0; i < 9; ++i)
      if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) SelectWeapon(i);
    if (Input::GetKeyDown(KeyCode::Tab)) SelectNextWeapon();
    for (const auto [key, kind] : {std::pair{KeyCode::H, 'H'}, std::pair{KeyCode::P, 'P'}, std::pair{KeyCode::B, 'B'}})
      if (Input::GetKeyDown(key) && !RequestBooster(kind)) engine::LogInfo("The booster changed nothing");
    const bool left = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
    const bool right = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
    const float key = left == right ? 0.0f : (right ? 1.0f : -1.0f);
    // Only a change of direction reaches Drive. A start that was refused, or a drive that FireAt
    // ended, is not tried again while the same key stays held.
    if (key != drive_key_) {
      drive_key_ = key;
      Drive(key);
    }
    engine::Camera* camera = engine::Camera::GetMain();
    // Once a shot is requested the mouse no longer moves the aim, so the shot keeps the aim FireAt
    // set.
    if (camera == nullptr || tank->HasShootRequest) return;
    const engine::Vector3 world =
        camera->ScreenToWorldPoint(Input::GetMousePosition(), Input::GetScreenWidth(), Input::GetScreenHeight());
    const engine::Vector2 mouse{world.x, world.y};
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetMouseButtonDown(engine::MouseButton::Right))
      FireAt(mouse);
    else
      tank->SetAim(Content()->AimAt(*Content()->GetTeamManager()->ActingVehicleEntity(), mouse));
  } catch (...) {
    engine::LogCurrentException("level player controls");
  }
}

}  // namespace quillmoor::level
