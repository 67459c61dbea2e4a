/*
 * Runs single weapon shots on a battle ground without a level around it. Build prepares the
 * ground, loads the settings, starts the two managers on shared hubs and subscribes to the end of
 * a shot; Start calls it, and so do the aiming and firing methods. Update turns input into FireAt,
 * which hands the shot to the ground's level flow; the completion callback then frees the range
 * for the next one. FixedUpdate steps the updater given to the managers, and Teardown undoes the
 * wiring while the ground is still held.
 */
#include "battle/weapons/shots/shot_range.h"

#include <cmath>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/shots/content_weapon_settings.h"
#include "battle/weapons/shots/ground_weapons.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::weapons {

namespace {

template <class T>
std::shared_ptr<T> ChildComponent(engine::Transform& parent, const char* name) {
  auto object = engine::GameObject::Create(name, &parent);
  return object->AddComponent<T>();
}

}  // namespace

// Both are defined here because the header only forward-declares ContentWeaponSettings, and its
// unique_ptr needs the complete type to delete it.
ShotRange::ShotRange() = default;
ShotRange::~ShotRange() = default;

terrain::BattleGround* ShotRange::Ground() const {
  if (auto* ground = battle_ground_.Get()) return ground;
  return GetComponent<terrain::BattleGround>().get();
}

// Usable from the first successful load on; Teardown leaves the settings in place.
settings::IExternalGameSettingsService& ShotRange::Settings() const {
  if (!settings_) throw WeaponException("The shot range is not built");
  return *settings_;
}

void ShotRange::Build() {
  if (built_) return;
  terrain::BattleGround* ground = Ground();
  if (ground == nullptr) throw WeaponException("The shot range needs a BattleGround");
  ground->Build();
  ground_ = std::dynamic_pointer_cast<terrain::BattleGround>(ground->shared_from_this());
  terrain::TerrainController* terrain = ground->Terrain();
  if (terrain == nullptr || ground->GetColorScheme() == nullptr)
    throw WeaponException("The shot range's battle ground has no terrain");

  settings_ = std::make_unique<ContentWeaponSettings>(engine::GetContentRoot());
  updater_ = std::make_shared<foundation::UpdaterService>();
  // A manager referenced by the scene is kept; a child is made only for an unset one, so a
  // repeated attempt reuses the earlier child.
  if (!weapons_manager_) weapons_manager_ = ChildComponent<WeaponsManager>(GetTransform(), "Weapons");
  if (!affect_manager_) affect_manager_ = ChildComponent<AffectManager>(GetTransform(), "Affects");

  // The list ends at the updater, so feedback events, camera controller and sound manager keep
  // their null defaults.
  StartGroundWeapons(*ground, {*weapons_manager_.Get(), *affect_manager_.Get(), weapon_events_, affect_events_,
                               *settings_, wind_, updater_});
  // The callback captures this, so Teardown must unsubscribe it by the token before the component
  // goes away.
  shot_completed_token_ = ground->GetLevelFlowEvents().SubscribeOnShootCompleted([this] {
    shot_in_flight_ = false;
    ++completed_shots_;
  });
  // Set only once the managers run and the subscription stands; a Build that threw before this
  // point starts over on the next call.
  built_ = true;

  // Seating needs the finished terrain for the surface height. The x and z of the shooter stay as
  // they were.
  if (auto* shooter = shooter_.Get()) {
    const engine::Vector2 point = ShooterPoint();
    const engine::Vector3 position = shooter->GetTransform().GetPosition();
    shooter->GetTransform().SetPosition({point.x, point.y, position.z});
  }
}

// With a shooter at x = 12 over a surface at y = 3 and a height of 1.5, the point is (12, 4.5).
// Without a shooter the range's own x counts, and without terrain the surface is taken as 0.
engine::Vector2 ShotRange::ShooterPoint() const {
  const engine::GameObject* shooter = shooter_.Get();
  const float x = shooter != nullptr ? shooter->GetTransform().GetPosition().x : GetTransform().GetPosition().x;
  const terrain::BattleGround* ground = Ground();
  float y = 0.0f;
  if (ground != nullptr && ground->Terrain() != nullptr)
    y = ground->Terrain()->GetMotionResolver().GetPositionOnSplineFromPositionX(x).y;
  return {x, y + shooterHeight};
}

std::shared_ptr<Weapon> ShotRange::SelectedTemplate() const {
  if (weaponTemplates.empty()) return nullptr;
  const int count = static_cast<int>(weaponTemplates.size());
  // The double remainder wraps negative numbers too: with 4 templates, 5 gives 1 and -1 gives 3.
  const int index = ((selectedWeapon % count) + count) % count;
  auto object = engine::LoadTemplate(weaponTemplates[static_cast<std::size_t>(index)]);
  auto weapon = object ? object->GetComponent<Weapon>() : nullptr;
  if (!weapon)
    throw WeaponException("Weapon template " + weaponTemplates[static_cast<std::size_t>(index)] + " has no Weapon");
  return weapon;
}

engine::Vector2 ShotRange::AimAt(const Weapon& weaponTemplate, engine::Vector2 target) {
  Build();
  const engine::Vector2 start = ShooterPoint();
  const auto aim = AimWeaponAt(*settings_, weaponTemplate.ExternalSettingsId(), Ground()->Terrain()->Spline(), start,
                               target, wind_.GetWindPowerVector());
  if (aim) return *aim;
  // Reached when no arc fits: an offset of (3, 4) becomes (0.6, 0.8), and a target on the shooter
  // point itself gives (1, 0) instead of a division by zero.
  const engine::Vector2 direct = target - start;
  const float length = direct.Magnitude();
  return length > 1e-6f ? engine::Vector2{direct.x / length, direct.y / length} : engine::Vector2{1.0f, 0.0f};
}

bool ShotRange::FireAt(engine::Vector2 target) {
  Build();
  if (shot_in_flight_) return false;
  const auto weaponTemplate = SelectedTemplate();
  if (!weaponTemplate) return false;
  const engine::Vector2 aim = AimAt(*weaponTemplate, target);
  auto shot = std::make_shared<ShotData>(nullptr, weaponTemplate->ExternalSettingsId(), weaponLevel, nullptr,
                                         baseVehicleDamage, std::nullopt, std::nullopt, false);
  shot->AddIteration(std::make_shared<ShotIterationData>(weaponTemplate, ShooterPoint(), aim));
  // Must precede StartShot: if the shot completed inside that call, setting the flag afterwards
  // would overwrite the callback's false and block further shots.
  shot_in_flight_ = true;
  Ground()->GetLevelFlowEvents().StartShot(shot);
  return true;
}

void ShotRange::Start() {
  // A failed Build is logged instead of leaving Start; built_ then stays false and Update and
  // FixedUpdate do nothing.
  try {
    Build();
  } catch (...) {
    engine::LogCurrentException("shot range");
  }
}

void ShotRange::Update() {
  if (!built_) return;
  using engine::Input;
  using engine::KeyCode;
  const int count = static_cast<int>(weaponTemplates.size());
  // Key 3 selects index 2, which relies on the digit key codes being consecutive; digits beyond
  // the template list are ignored.
  for (int i = 0; i < 9 && i < count; ++i)
    if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) selectedWeapon = i;
  if (Input::GetKeyDown(KeyCode::Tab) && count > 0) selectedWeapon = (selectedWeapon + 1) % count;
  if (Input::GetKeyDown(KeyCode::Return)) ActAffects();
  if (!Input::GetKeyDown(KeyCode::Space) && !Input::GetMouseButtonDown(engine::MouseButton::Right)) return;
  engine::Camera* camera = engine::Camera::GetMain();
  if (camera == nullptr) return;
  const engine::Vector3 world =
      camera->ScreenToWorldPoint(Input::GetMousePosition(), Input::GetScreenWidth(), Input::GetScreenHeight());
  try {
    FireAt({world.x, world.y});
  } catch (...) {
    // FireAt may throw after raising the flag, and no completion would then come to lower it.
    shot_in_flight_ = false;
    engine::LogCurrentException("shot range");
  }
}

void ShotRange::FixedUpdate() {
  if (built_ && updater_) updater_->CustomFixedUpdate(engine::Time::GetFixedDeltaTime());
}

// The managers are deinitialised first, while ground_ still keeps the hubs they use alive; the
// ground is released last. Clearing built_ at the top makes a second call do nothing.
void ShotRange::Teardown() {
  if (!built_) return;
  built_ = false;
  if (auto* manager = weapons_manager_.Get()) manager->Deinitialize();
  if (auto* affects = affect_manager_.Get()) affects->Deinitialize();
  if (ground_) ground_->GetLevelFlowEvents().UnsubscribeOnShootCompleted(shot_completed_token_);
  shot_completed_token_ = 0;
  shot_in_flight_ = false;
  ground_.reset();
}

void ShotRange::OnDestroy() { Teardown(); }

void ShotRange::Describe(engine::ComponentType<ShotRange>& type) {
  // These strings are the keys of the scene file, so renaming one detaches the values saved under
  // it.
  type.Field("battleGround", &ShotRange::battle_ground_)
      .Field("weaponsManager", &ShotRange::weapons_manager_)
      .Field("affectManager", &ShotRange::affect_manager_)
      .Field("shooter", &ShotRange::shooter_)
      .Field("weaponTemplates", &ShotRange::weaponTemplates)
      .Field("selectedWeapon", &ShotRange::selectedWeapon)
      .Field("weaponLevel", &ShotRange::weaponLevel)
      .Field("baseVehicleDamage", &ShotRange::baseVehicleDamage, engine::kNonNegative)
      .Field("shooterHeight", &ShotRange::shooterHeight);
}

}  // namespace quillmoor::weapons
