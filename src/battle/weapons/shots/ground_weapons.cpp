#include "battle/weapons/shots/ground_weapons.h"

#include <cmath>

#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/affects/affects_sound_player.h"
#include "battle/weapons/affects/affects_visualizer.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/motion/ground_profile.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::weapons {

namespace {

// The last stretch before the target, in X, where a fallback arc is not held to the ground margin.
constexpr float kLandingStretch = 3.0f;

engine::Vector2 Normalized(engine::Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-6f ? engine::Vector2{v.x / length, v.y / length} : engine::Vector2{1.0f, 0.0f};
}

// The aim at a fixed launch angle that brings the analytic arc exactly onto the target, from the
// flattest angle up; none when the target is out of reach. With a ground, the first angle whose arc
// clears what lies between (the ground as the aim solver sees it, lifted under the static decals)
// up to the landing stretch is taken, so the shell does not stop on an obstacle the aim ignored;
// when none clears, the flattest reachable one.
std::optional<engine::Vector2> FixedAngleAim(engine::Vector2 start, engine::Vector2 target, float maxSpeed,
                                             float gravityY, const terrain::TerrainSpline* spline) {
  const float dx = std::fabs(target.x - start.x);
  const float dy = target.y - start.y;
  const float side = target.x >= start.x ? 1.0f : -1.0f;
  if (dx < 1e-3f || gravityY >= 0.0f || maxSpeed <= 0.0f) return std::nullopt;
  // The samples from the start to the landing stretch (the arc comes down to the target's height
  // there, inside any margin).
  int begin = -1, end = -1;
  if (spline != nullptr && spline->SplinePointsCount() > 0 && dx > kLandingStretch) {
    const float stop = target.x - side * kLandingStretch;
    begin = side > 0.0f ? spline->GetPointIndicesFromPositionX(start.x).second
                        : spline->GetPointIndicesFromPositionX(start.x).first;
    end = side > 0.0f ? spline->GetPointIndicesFromPositionX(stop).first
                      : spline->GetPointIndicesFromPositionX(stop).second;
    if ((end - begin) * side < 0.0f) begin = end = -1;
  }
  std::optional<engine::Vector2> flattest;
  for (float degrees = 45.0f; degrees <= 85.0f; degrees += 5.0f) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float rise = dx * std::tan(a) - dy;
    if (rise <= 0.0f) continue;
    // dy = dx tan a + g dx² / (2 s² cos² a), solved for the launch speed s.
    const float speed = std::sqrt(-gravityY * dx * dx / (2.0f * std::cos(a) * std::cos(a) * rise));
    const float strength = speed / maxSpeed;
    if (strength > 1.0f) continue;
    const engine::Vector2 aim{side * std::cos(a) * strength, std::sin(a) * strength};
    if (!flattest) flattest = aim;
    if (begin < 0) return aim;
    float walked = 0.0f;
    if (GroundProfile::Of(*spline).Check(begin, end, aim * maxSpeed, {0.0f, gravityY}, start, walked)) return aim;
  }
  return flattest;
}

}  // namespace

void StartGroundWeapons(terrain::BattleGround& ground, const GroundWeapons& weapons) {
  terrain::TerrainController* terrain = ground.Terrain();
  WeaponsManagerServices services;
  if (const auto* bounds = terrain->BoundsHolder()) services.WeaponBounds = bounds->LevelBounds();
  services.LevelFlowEvents = &ground.GetLevelFlowEvents();
  services.WeaponEvents = &weapons.weaponEvents;
  services.AffectEvents = &weapons.affectEvents;
  services.TerrainEvents = &ground.GetTerrainEvents();
  services.MotionResolver = &terrain->GetMotionResolver();
  services.ExternalGameSettingsService = &weapons.settings;
  services.ColorScheme = ground.GetColorScheme();
  services.FxController = terrain->FxController();
  services.WindPowerCalculator = &weapons.wind;
  services.Updater = weapons.updater;
  services.FeedbackEvents = weapons.feedbackEvents;
  services.WeaponCameraController = weapons.cameraController;
  services.SoundManager = weapons.soundManager;
  // The weapons manager before the affect manager, as a level starts them.
  weapons.weaponsManager.Initialize(services);
  // The zones' visuals stand on the manager's object when the scene gives it one.
  if (auto visualizer = weapons.affectManager.GetGameObject().GetComponent<AffectsVisualizer>())
    weapons.affectManager.SetVisualizer(visualizer);
  if (auto sound = weapons.affectManager.GetGameObject().GetComponent<AffectsSoundPlayer>())
    weapons.affectManager.SetSoundPlayer(sound);
  weapons.affectManager.Initialize(weapons.affectEvents, terrain->GetMotionResolver(), ground.GetTerrainEvents(),
                                   ground.GetLevelFlowEvents(), terrain->FxController(), weapons.soundManager);
}

std::optional<engine::Vector2> AimWeaponAt(settings::IExternalGameSettingsService& settings,
                                           const std::string& weaponId, terrain::TerrainSpline* spline,
                                           engine::Vector2 start, engine::Vector2 target, engine::Vector2 wind) {
  if (settings.GetWeaponConfig(weaponId, false).MotionType() != WeaponMotionTypes::Arc)
    return Normalized(target - start);
  const auto& weaponSettings = settings.GetWeaponSettings(weaponId, false);
  engine::Vector2 aim;
  float length = 0.0f;
  if (spline != nullptr && ArcTrajectory::TryGetAimVector(*spline, std::nullopt, weaponSettings.MaxSpeed(),
                                                          engine::Vector2{0.0f, weaponSettings.Gravity()}, {0.0f, 1.0f},
                                                          start, target, wind, aim, length)) {
    return aim;
  }
  return FixedAngleAim(start, target, weaponSettings.MaxSpeed(), weaponSettings.Gravity(), spline);
}

}  // namespace quillmoor::weapons
