/*
 * Gives the tests built on CombatTest a common start state and the helpers to compose a shot. The
 * scene, physics world, clock and preference store are reached through static calls, so SetUp
 * resets them before a test and TearDown releases them after it; a derived SetUp has to call this
 * one before it creates objects. MakeVehicle builds something that can shoot or be hit, MakeShot
 * takes such a shooter, and MakeContext wraps the shot in the data a weapon component is
 * initialized with. TestMotion is stepped by hand: velocity, then translation, then position, with
 * corrections made in between.
 */
#pragma once
// Shared set-up of the damage and collision tests: a fresh scene, clock and physics world, small
// stand-ins for what other areas implement (a shooter that is a team member, a target that takes
// damage and push, a straight motion), and a flat ground built by the terrain's colliders.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/terrain_colliders_generator.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/contracts/weapons/damage.h"
#include "battle/weapons/combat/register_combat_components.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/test_vehicle.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/spline/bezier_curve.h"
#include "engine/storage/preferences_store.h"
#include "foundation/effects/collision_reporters.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::weapons::testing {

// A mine trigger that is nothing else.
class TestMineTrigger : public engine::Component, public IMineTrigger {};

// Constant velocity; the resolvers' corrections are recorded and applied.
class TestMotion : public engine::Component, public IMotion {
 public:
  float InitialSpeed() const override { return 0.0f; }
  engine::Vector2 Gravity() const override { return {}; }
  engine::Vector2 Velocity() const override { return velocity; }
  // In degrees, counter-clockwise from +x: a velocity of (0, 1) gives 90. A zero velocity gives 0,
  // since atan2(0, 0) is 0.
  float VelocityAngle() const override { return std::atan2(velocity.y, velocity.x) * 57.29578f; }
  engine::Vector2 Translation() const override { return translation; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::None; }
  engine::WiredEvent& OnSleep() override { return on_sleep; }
  bool IsRequireAiming() const override { return false; }
  void Launch(engine::Vector2 direction) override { velocity = direction; }
  // The change is only stored here; Velocity() keeps returning the old value until the next
  // UpdateVelocity. A second call before that step replaces the first.
  void QueueVelocityChange(engine::Vector2 newVelocity) override { queued = newVelocity; }
  // Has to run after UpdateTranslation and before UpdatePosition: the former overwrites the
  // translation, the latter moves the object by it.
  void CorrectTranslation(engine::Vector2 newTranslation) override { translation = newTranslation; }
  // Uses the stored step and not a delta passed by the caller, so a test that steps with another
  // delta must set `step` as well. With the default, a velocity of (6, 0) gives (0.1, 0).
  engine::Vector2 CalculateTranslation(engine::Vector2 targetVelocity) override { return targetVelocity * step; }
  // Zeroes the velocity but leaves a translation that is already computed, so an UpdatePosition in
  // the same step still moves the object. It does not raise on_sleep, and no method here clears
  // `asleep` again.
  void Sleep() override {
    asleep = true;
    velocity = {};
  }
  void UpdateVelocity(float deltaTime) override {
    if (asleep) return;
    if (queued) {
      // The exchange empties the queue, so a queued velocity is used for one step. Gravity is left
      // out of that step, which keeps the queued value exact.
      velocity = *std::exchange(queued, std::nullopt);
    } else {
      velocity += gravity * deltaTime;
    }
  }
  void UpdateTranslation(float deltaTime) override { translation = velocity * deltaTime; }
  void UpdatePosition(float /*deltaTime*/) override {
    const engine::Vector3 p = GetTransform().GetPosition();
    GetTransform().SetPosition({p.x + translation.x, p.y + translation.y, p.z});
  }
  void UpdateRotation(float /*deltaTime*/) override {}
  void ResetRotation() override {}
  bool TryGetAimVector(const ITeamMember&, engine::Vector2, engine::Vector2, engine::Vector2, terrain::TerrainSpline&,
                       std::optional<float>, engine::Vector2, engine::Vector2&, float&) override {
    return false;
  }

  engine::Vector2 velocity;
  engine::Vector2 gravity;
  engine::Vector2 translation;
  std::optional<engine::Vector2> queued;
  float step = 1.0f / 60.0f;
  bool asleep = false;
  engine::WiredEvent on_sleep;
};

class CombatTest : public ::testing::Test {
 protected:
  // Equal to the default TestMotion::step, so CalculateTranslation agrees with the clock's fixed
  // step.
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kStep);
    engine::FrameLoop::ResetAccumulator();
    framework::CustomPlayerPrefs::SetStore(&store_);
    RegisterCombatComponents();
  }
  void TearDown() override {
    // The generator was given the spline by reference and the parent's transform by pointer, so it
    // goes while both still exist, before the scene is reset.
    ground_.reset();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    // The store is a member of this fixture and dies with it; leaving its address set would give
    // later users a dangling pointer.
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }

  static void SetFriendlyFire(bool enabled) { settings::WeaponPrefs().SetFriendlyFireEnabled(enabled); }

  // A vehicle with one box collider (and its reporter) centred at `position`.
  std::shared_ptr<TestVehicle> MakeVehicle(const std::string& name, engine::Vector2 position, int team,
                                           engine::Vector2 size = {1.0f, 1.0f}) {
    auto object = engine::GameObject::Create(name);
    object->GetTransform().SetPosition({position.x, position.y, 0.0f});
    auto vehicle = object->AddComponent<TestVehicle>();
    vehicle->team = team;
    auto box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    // A plain pointer: the game object owns the collider, so the list is valid only while that
    // object lives.
    vehicle->colliders.push_back(box.get());
    // The reporter is the way from a collider that was hit back to the vehicle. A collider without
    // one is passed over by the splash.
    object->AddComponent<foundation::CollisionReporter2D>()->SetTarget(vehicle);
    return vehicle;
  }

  // A further collider of `vehicle` on a child object, with its own reporter naming the vehicle.
  static engine::Collider2D* AddCollider(TestVehicle& vehicle, engine::Vector2 position, engine::Vector2 size) {
    auto extra = engine::GameObject::Create("Turret", &vehicle.GetTransform());
    // Set after parenting and in world space: {1.5, 0} puts the collider's centre at x = 1.5
    // wherever the vehicle stands.
    extra->GetTransform().SetPosition({position.x, position.y, 0.0f});
    auto box = extra->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    // shared_from_this needs a vehicle already held by a shared_ptr, as those from MakeVehicle
    // are; the cast passes it on as a component.
    extra->AddComponent<foundation::CollisionReporter2D>()->SetTarget(
        std::static_pointer_cast<engine::Component>(vehicle.shared_from_this()));
    vehicle.colliders.push_back(box.get());
    return box.get();
  }

  // Flat ground at y = 0 from x = 0 to 40, 10 deep, in chunks of 20 units.
  void MakeGround() {
    collider_template_ = engine::GameObject::CreateDetached("Ground Collider");
    collider_template_->AddComponent<engine::PolygonCollider2D>();
    ground_parent_ = engine::GameObject::Create("Ground");
    std::vector<engine::BezierControlPoint> controls{{{0.0f, 0.0f, 0.0f}, {}, {}}, {{40.0f, 0.0f, 0.0f}, {}, {}}};
    curve_ = std::make_unique<engine::BezierCurve>(std::move(controls), 1);
    curve_->Initialize();
    // The curve goes into the spline by reference and the spline into the generator likewise. Both
    // are therefore kept as members, to last as long as ground_, instead of being locals of this
    // method.
    spline_ = std::make_unique<terrain::TerrainSpline>(*curve_, 0.25f);
    ground_ = std::make_unique<terrain::TerrainCollidersGenerator>(collider_template_, *spline_, 10.0f, 20.0f,
                                                                   &ground_parent_->GetTransform());
    ground_->InitializeAllColliders();
  }
  bool IsGround(const engine::Collider2D* collider) const {
    // Compares addresses, so it recognises the chunks of this ground alone. MakeGround must have
    // run, since ground_ is dereferenced unchecked.
    for (const auto& chunk : ground_->PolygonColliders())
      if (chunk.get() == collider) return true;
    return false;
  }

  // A shot of weapon "cannon" at level 1 fired by `shooter`.
  static ShotDataPtr MakeShot(const std::shared_ptr<IShooter>& shooter, int baseDamage = 100,
                              std::optional<float> weaponMultiplier = std::nullopt,
                              std::optional<float> vehicleMultiplier = std::nullopt, int level = 1) {
    return std::make_shared<ShotData>(shooter, "cannon", level, nullptr, baseDamage, weaponMultiplier,
                                      vehicleMultiplier, false);
  }
  static WeaponComponentData MakeContext(const ShotDataPtr& shot, std::vector<std::shared_ptr<IShooter>> team = {},
                                         int level = 1, int maxLevel = 5) {
    WeaponComponentData data;
    data.ShotData = shot;
    data.TeamShooters = std::move(team);
    // This level is separate from the one in the shot; a test at another level has to pass it to
    // both MakeShot and MakeContext.
    data.UpgradeData = level::UpgradeData{"cannon", level, maxLevel, 1};
    return data;
  }

  engine::PreferencesStore store_;
  std::shared_ptr<engine::GameObject> collider_template_;
  std::shared_ptr<engine::GameObject> ground_parent_;
  std::unique_ptr<engine::BezierCurve> curve_;
  std::unique_ptr<terrain::TerrainSpline> spline_;
  // Declared after the curve and spline, hence destroyed before them even if TearDown did not
  // reset it.
  std::unique_ptr<terrain::TerrainCollidersGenerator> ground_;
};

}  // namespace quillmoor::weapons::testing
