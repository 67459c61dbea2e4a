/*
 * Builds a small battle world in code and drives shots through it with explicit steps. Fire puts a
 * shot on the level flow hub, the weapons manager set up on that hub takes part in the flight, and
 * Step advances the updater the manager was given. Results come back through two hub subscriptions
 * made in SetUp: one counts completed shots, the other collects explosion positions. The hubs,
 * settings and updater belong to the fixture and are handed to the managers mostly as pointers, so
 * teardown has to shut the managers down first.
 */
#pragma once
// The shot pipeline as a battle level puts it together, on a flat ground built in code: the
// terrain controller with its hubs, the weapons manager and affect manager on a level object, the
// weapon and affect hubs, the content's weapon settings and templates, and an updater stepped
// like the physics step. Small receivers stand in for vehicles and ground objects.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/controller/terrain_mesh_controllers.h"
#include "battle/terrain/controller/terrain_parts.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/affects/basic_affectable.h"
#include "battle/contracts/weapons/damage.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/shots/content_weapon_settings.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "battle/weapons/test_vehicle.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/spline/bezier_curve.h"
#include "engine/storage/preferences_store.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/updater/updater_service.h"
#include "framework/pools/pool_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::weapons::testing {

// One physics step in seconds. ResetWorld gives it to engine::Time and Step passes it to the
// updater, so both must keep using this constant or flights would be integrated with a different
// step than the engine reports.
constexpr float kStep = 0.02f;

// Everything touched here is static and would otherwise carry over into the next test of the same
// process, so call it before creating any object. Scene objects are dropped before the physics
// world is replaced. Template files name their components by type, so the content root and the
// registrations must be in place before the first LoadTemplate or LoadScene.
inline void ResetWorld() {
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Time::Reset();
  engine::Time::SetFixedDeltaTime(kStep);
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  terrain::RegisterTerrainControllerComponents();
  RegisterWeaponComponents();
  terrain::TerrainRefreshDataPool::Reset();
  framework::PoolManager::ResetInstance();
  foundation::PoolHolder::Reset();
}

// A vehicle or ground object as the splash sees it: the weapon tests' vehicle on team 2 with a
// larger health, standing on the ground as a 0.4 × 0.4 box (with its reporter, see MakeReceiver).
class TestReceiver : public TestVehicle {
 public:
  // Defaults for a receiver added directly; MakeReceiver overwrites the team afterwards but keeps
  // this health. At a base damage of 100 per shot, 10000 leaves room for many hits before it
  // reaches zero.
  TestReceiver() {
    team = 2;
    health = 10000;
  }
};

// Burns and freezes; takes its own damage.
class TestAffectable : public engine::Component,
                       public BasicAffectable,
                       public IFireAffectable,
                       public IFrostAffectable,
                       public IDamageReceiver {
 public:
  engine::Vector2 WorldPosition2D() const override {
    const engine::Vector3 p = GetTransform().GetPosition();
    return {p.x, p.y};
  }
  // Reports no width, so code that relies on it sees a single point at x, although MakeAffectable
  // also gives the object a 0.4 wide collider.
  float SizeX() const override { return 0.0f; }
  bool CanBeAffected() const override { return true; }
  // The object is its own damage receiver, so damage dealt through this pointer ends up in
  // ApplyDamage below. The cast is needed because the interface asks for a mutable receiver from a
  // const method.
  IDamageReceiver* DamageReceiver() const override { return const_cast<TestAffectable*>(this); }
  const std::vector<IDamageAffect*>& CurrentDamageAffects() const override { return held.Items(); }
  void SetDamageAffected(IDamageAffect& affect) override { held.Add(affect); }
  void StopCurrentDamageAffect(AffectType type) override { held.StopFirstOfType(type); }
  bool IsFrostAffected() const override { return frost != nullptr; }
  IFrostAffect* CurrentFrostAffect() const override { return frost; }
  // Keeps only the address. The affect stays owned elsewhere and must outlive this pointer or be
  // cleared through StopCurrentFrostAffect; a second affect simply replaces the first.
  void SetFrostAffected(IFrostAffect& affect) override { frost = &affect; }
  void StopCurrentFrostAffect() override { frost = nullptr; }
  bool IsEmptyHealthPoints() const override { return health <= 0; }
  int CurrentHealthPoints() const override { return health; }
  // Both counters move by the same clamped amount, and health is not floored: 1000 health after
  // 1100 damage is -100, which is why IsEmptyHealthPoints tests for zero or less.
  void ApplyDamage(const DamageDataPtr& damageData) override {
    taken += damageData->ClampedDamage();
    health -= damageData->ClampedDamage();
  }
  // Leaves taken as it was, so taken counts only what came through ApplyDamage.
  void ApplyFatalDamage() override { health = 0; }
  // Asks to be processed again, as a moving object does.
  void ReportChange() { RaiseAffectStateChanged(); }

  HeldDamageAffects held;
  IFrostAffect* frost = nullptr;
  int health = 1000;
  int taken = 0;
};

class ShotPipelineTest : public ::testing::Test {
 protected:
  static constexpr float kGroundLeft = -60.0f;
  static constexpr float kGroundRight = 60.0f;

  void SetUp() override {
    ResetWorld();
    // The preferences need a backing store before SetFriendlyFire writes to them. The store is a
    // member of the fixture, so each test starts with an empty one.
    framework::CustomPlayerPrefs::SetStore(&store_);
    SetFriendlyFire(false);
    // Must precede the services below, which read the level bounds and the motion resolver from
    // the finished terrain.
    BuildGround();
    settings_ = std::make_unique<ContentWeaponSettings>(QM_CONTENT_DIR);
    level_ = engine::GameObject::Create("Level");
    manager_ = engine::GameObject::Create("Weapons", &level_->GetTransform())->AddComponent<WeaponsManager>();
    affects_ = engine::GameObject::Create("Affects", &level_->GetTransform())->AddComponent<AffectManager>();
    WeaponsManagerServices services;
    services.WeaponBounds = terrain_->BoundsHolder()->LevelBounds();
    services.LevelFlowEvents = &flow_;
    services.WeaponEvents = &weapon_events_;
    services.AffectEvents = &affect_events_;
    services.TerrainEvents = &terrain_events_;
    services.MotionResolver = &terrain_->GetMotionResolver();
    services.ExternalGameSettingsService = settings_.get();
    services.ColorScheme = &scheme_;
    services.WindPowerCalculator = &wind_;
    services.Updater = updater_;
    manager_->Initialize(services);
    affects_->Initialize(affect_events_, terrain_->GetMotionResolver(), terrain_events_, flow_, nullptr, nullptr);
    // The only signal StepUntilCompleted watches; without this subscription every wait would run
    // to its step limit.
    flow_.SubscribeOnShootCompleted([this] { ++completed_; });
    terrain_events_.SubscribeOnExplosionCreated(
        [this](terrain::Explosion& explosion) { explosions_.push_back(explosion.WorldPosition()); });
  }

  // Managers and terrain let go of the hubs while the scene objects and the fixture's members
  // still exist. A test may already have deinitialized manager_ to stop it from reacting to spawn
  // requests, so that call has to tolerate being repeated. The store is detached last because
  // store_ dies with the fixture and the static pointer would dangle.
  void TearDown() override {
    manager_->Deinitialize();
    affects_->Deinitialize();
    terrain_->Deinitialize();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }

  static void SetFriendlyFire(bool enabled) { settings::WeaponPrefs().SetFriendlyFireEnabled(enabled); }

  // Flat ground at y = 0 from kGroundLeft to kGroundRight.
  void BuildGround() {
    auto root = engine::GameObject::Create("Terrain");
    terrain_ = root->AddComponent<terrain::TerrainController>();
    auto spline = engine::GameObject::Create("Spline", &root->GetTransform());
    terrain_->splineController = spline->AddComponent<terrain::SplineControllerComponent>();
    std::vector<engine::BezierControlPoint> controls{{{kGroundLeft, 0.0f, 0.0f}, {}, {}},
                                                     {{kGroundRight, 0.0f, 0.0f}, {}, {}}};
    terrain_->splineController->SetCurve(std::make_shared<engine::BezierCurve>(std::move(controls), 1));
    auto body = engine::GameObject::Create("Body", &root->GetTransform());
    body->AddComponent<engine::MeshRenderer>();
    terrain_->meshController = body->AddComponent<terrain::MeshController>();
    auto bottom = engine::GameObject::Create("Bottom", &body->GetTransform());
    bottom->AddComponent<engine::MeshRenderer>();
    terrain_->meshController->bottomMeshController = bottom->AddComponent<terrain::BottomMeshController>();
    auto strip = engine::GameObject::Create("Surface", &root->GetTransform());
    strip->AddComponent<engine::MeshRenderer>();
    terrain_->splineMeshController = strip->AddComponent<terrain::SplineMeshController>();
    terrain_->terrainSmoother = root->AddComponent<terrain::TerrainSmootherComponent>();
    // Comes last, once the spline, mesh, bottom, surface strip and smoother parts have all been
    // assigned.
    terrain_->Initialize(scheme_, flow_, terrain_events_);
  }

  // Reads the current surface rather than the initial one: 0 on untouched ground, negative where
  // an explosion has dug.
  float GroundHeight(float x) const { return terrain_->GetMotionResolver().GetPositionOnSplineFromPositionX(x).y; }

  static std::shared_ptr<Weapon> Template(const std::string& name) {
    return engine::LoadTemplate("weapons/" + name)->GetComponent<Weapon>();
  }

  // A receiver standing on the ground, centred at x.
  std::shared_ptr<TestReceiver> MakeReceiver(const std::string& name, float x, int team, float armor = 0.0f,
                                             engine::Vector2 size = {0.4f, 0.4f}) {
    auto object = engine::GameObject::Create(name);
    // Lifts the centre by half the box height so its lower edge touches the ground: a height of
    // 0.4 on flat ground puts the centre at y = 0.2.
    object->GetTransform().SetPosition({x, GroundHeight(x) + 0.5f * size.y, 0.0f});
    auto receiver = object->AddComponent<TestReceiver>();
    receiver->team = team;
    receiver->armor = armor;
    auto box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    receiver->colliders.push_back(box.get());
    object->AddComponent<foundation::CollisionReporter2D>()->SetTarget(receiver);
    // Pushes the new position to the physics world at once, so a query made before the next
    // physics step finds the collider where it was placed.
    engine::PhysicsWorld::SyncTransforms();
    return receiver;
  }

  // Registered with the affect hub; with a collider and reporter for the frost circle.
  std::shared_ptr<TestAffectable> MakeAffectable(float x) {
    auto object = engine::GameObject::Create("Affectable");
    // The 0.2 is half of the 0.4 box set below; change both together to keep the object resting on
    // the ground.
    object->GetTransform().SetPosition({x, GroundHeight(x) + 0.2f, 0.0f});
    auto affectable = object->AddComponent<TestAffectable>();
    object->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    object->AddComponent<foundation::CollisionReporter2D>()->SetTarget(affectable);
    engine::PhysicsWorld::SyncTransforms();
    affect_events_.AddAffectable(*affectable);
    return affectable;
  }

  // The shot of weapon `weaponId` at level 1 with base damage 100, launched through the flow.
  ShotDataPtr Fire(const std::shared_ptr<Weapon>& weaponTemplate, engine::Vector2 start, engine::Vector2 aim,
                   const std::shared_ptr<IShooter>& shooter = nullptr) {
    // The settings id comes from the template itself, so the shot and its weapon look up the same
    // settings. The iteration must be added before StartShot, since it carries the template, start
    // point and aim. Without a shooter argument the shot has none.
    auto shot = std::make_shared<ShotData>(shooter, weaponTemplate->ExternalSettingsId(), 1, nullptr, 100, std::nullopt,
                                           std::nullopt, true);
    shot->AddIteration(std::make_shared<ShotIterationData>(weaponTemplate, start, aim));
    flow_.StartShot(shot);
    return shot;
  }

  // Advances only the updater. Tweens and the engine's frame loop stand still, so tests with
  // delayed spawns must step engine::FrameLoop as well.
  void Step() { updater_->CustomFixedUpdate(kStep); }
  // Steps until the shot completes; answers the steps taken (-1 when it never does).
  int StepUntilCompleted(int maxSteps = 1000) {
    // Compares against the count at entry, so it works for several shots in one test: with 2
    // completed before, it stops at 3. A shot that completed before this call is not noticed. The
    // default 1000 steps cover 20 seconds of flight.
    const int before = completed_;
    for (int i = 1; i <= maxSteps; ++i) {
      Step();
      if (completed_ > before) return i;
    }
    return -1;
  }

  // Where an arc of the remote settings of `settingsId` launched at `aim` from `start` comes down
  // to height 0 (the analytic flight).
  engine::Vector2 PredictedLanding(const std::string& settingsId, engine::Vector2 start, engine::Vector2 aim) {
    const auto& s = settings_->GetWeaponSettings(settingsId, false);
    // Samples height as start + velocity * t + half gravity * t squared, without wind. With speed
    // 10, gravity -10, start (0, 0) and aim (0.6, 0.8), y is 8t - 5t², which returns to 0 at t =
    // 1.6, so x is about 9.6. Starting at 0.01 keeps a launch from height 0 from counting as a
    // landing.
    for (float t = 0.01f; t < 30.0f; t += 0.001f) {
      const float y = start.y + aim.y * s.MaxSpeed() * t + 0.5f * s.Gravity() * t * t;
      if (y <= 0.0f) return {start.x + aim.x * s.MaxSpeed() * t, 0.0f};
    }
    // No landing within 30 seconds, for example when gravity does not pull down; the start point
    // then stands for "none".
    return start;
  }

  // Members are destroyed in reverse order, so the managers and level declared further down
  // release their references before the settings, hubs and store they point to. Keep new hubs
  // above the managers.
  engine::PreferencesStore store_;
  terrain::ColorScheme scheme_;
  terrain::TerrainEvents terrain_events_;
  level::LevelFlowEvents flow_;
  level::WindPowerCalculator wind_;
  WeaponEvents weapon_events_;
  AffectEvents affect_events_;
  std::unique_ptr<ContentWeaponSettings> settings_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<terrain::TerrainController> terrain_;
  std::shared_ptr<engine::GameObject> level_;
  std::shared_ptr<WeaponsManager> manager_;
  std::shared_ptr<AffectManager> affects_;
  // Running total for the whole test, never set back; compare it with an earlier value instead of
  // expecting 1.
  int completed_ = 0;
  // World positions in the order the explosions were raised, so back() is the latest.
  std::vector<engine::Vector2> explosions_;
};

}  // namespace quillmoor::weapons::testing
