// One physics step of 50 live sub-weapons, each a circle cast detection sweeping its shell along
// this step's translation against a 2,000-sample ground (colliders in chunks of 80 segments),
// with the hits filtered and handed to a basic resolver. The shells hang at heights from 0.3 to
// 6 so that some casts reach the ground and clamp, the others sweep through empty air; they are
// not moved, so every step does the same work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "battle/terrain/terrain_colliders_generator.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/combat/cast_collision_detection.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/combat/register_combat_components.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/spline/bezier_curve.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"

namespace {

using namespace quillmoor;
using engine::Vector2;

// Builds a ground of polygon colliders with 50 trigger circles above it, then times repeated steps
// over them. Battle owns all that a step touches. For each shell the motion feeds the detection,
// the detection's collided event calls the resolver, and the resolver's own event raises the
// contact counter. The constructor also installs global state (scene, physics world, preferences
// store) that the destructor takes down, so two battles must not be alive at once.
constexpr int kWeapons = 50;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kWidth = 2000 * 0.25f;

// A constant-velocity motion: enough of the contract for a cast to sweep.
class SteadyMotion : public engine::Component, public weapons::IMotion {
 public:
  float InitialSpeed() const override { return 0.0f; }
  Vector2 Gravity() const override { return {}; }
  Vector2 Velocity() const override { return velocity; }
  // In degrees: the default velocity (6, -40) gives about -81.5.
  float VelocityAngle() const override { return std::atan2(velocity.y, velocity.x) * 57.29578f; }
  Vector2 Translation() const override { return translation; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return weapons::TrajectoryViewType::None; }
  engine::WiredEvent& OnSleep() override { return on_sleep; }
  bool IsRequireAiming() const override { return false; }
  void Launch(Vector2 direction) override { velocity = direction; }
  void QueueVelocityChange(Vector2 newVelocity) override { velocity = newVelocity; }
  void CorrectTranslation(Vector2 newTranslation) override { translation = newTranslation; }
  // Uses the constant step, so it agrees with UpdateTranslation only while that is called with
  // kStep, as Step does.
  Vector2 CalculateTranslation(Vector2 targetVelocity) override { return targetVelocity * kStep; }
  void Sleep() override {}
  void UpdateVelocity(float) override {}
  // Overwrites whatever CorrectTranslation stored in the step before, so a clamped shell sweeps
  // its full length again. At 1/60 s the default velocity gives (0.1, -0.667).
  void UpdateTranslation(float deltaTime) override { translation = velocity * deltaTime; }
  void UpdatePosition(float) override {}
  void UpdateRotation(float) override {}
  void ResetRotation() override {}
  bool TryGetAimVector(const weapons::ITeamMember&, Vector2, Vector2, Vector2, terrain::TerrainSpline&,
                       std::optional<float>, Vector2, Vector2&, float&) override {
    return false;
  }

  Vector2 velocity{6.0f, -40.0f};
  Vector2 translation;
  engine::WiredEvent on_sleep;
};

// Members are destroyed in reverse order, so the spline goes before the curve it was built from,
// and the store goes last.
struct Battle {
  engine::PreferencesStore store;
  std::unique_ptr<engine::BezierCurve> curve;
  std::unique_ptr<terrain::TerrainSpline> spline;
  std::shared_ptr<engine::GameObject> colliderTemplate;
  std::shared_ptr<engine::GameObject> groundParent;
  std::unique_ptr<terrain::TerrainCollidersGenerator> ground;
  std::vector<std::shared_ptr<SteadyMotion>> motions;
  std::vector<std::shared_ptr<weapons::CircleCastCollisionDetection>> detections;
  weapons::WeaponComponentData context;
  int contacts = 0;

  Battle() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    // The address of a member is handed to a global, which is why the destructor sets it back to
    // null.
    framework::CustomPlayerPrefs::SetStore(&store);
    weapons::RegisterCombatComponents();

    std::vector<engine::BezierControlPoint> points;
    for (float x = 0.0f; x < kWidth + 1.0f; x += 2.0f)
      points.push_back({{x, 2.0f * std::sin(x * 0.05f), 0.0f}, {}, {}});
    curve = std::make_unique<engine::BezierCurve>(std::move(points), 1);
    curve->Initialize();
    spline = std::make_unique<terrain::TerrainSpline>(*curve, 0.25f);
    colliderTemplate = engine::GameObject::CreateDetached("Ground Collider");
    colliderTemplate->AddComponent<engine::PolygonCollider2D>();
    groundParent = engine::GameObject::Create("Ground");
    // A chunk of 80 segments at the spline's 0.25 step is 20 units long.
    ground = std::make_unique<terrain::TerrainCollidersGenerator>(colliderTemplate, *spline, 20.0f, 20.0f,
                                                                  &groundParent->GetTransform());
    ground->InitializeAllColliders();

    context.ShotData =
        std::make_shared<weapons::ShotData>(nullptr, "cluster", 1, nullptr, 100, std::nullopt, std::nullopt, false);
    for (int i = 0; i < kWeapons; ++i) {
      // Shells stand at x = 100 to 296, well inside the ground, and their spacing of 4 is far more
      // than their 0.5 diameter.
      const float x = 100.0f + 4.0f * static_cast<float>(i);
      // Runs from 0.3 for the first shell to 6.18 for the last. The remainder only matters if
      // kWeapons grows past 50; the heights then repeat.
      const float height = 0.3f + 0.12f * static_cast<float>(i % 50);
      auto shell = engine::GameObject::Create("Fragment");
      // The added 0.25 is the circle's radius, so height is the vertical gap under the shell. With
      // a drop of 0.667 per step, level ground would be reached from gaps of 0.3, 0.42, 0.54 and
      // 0.66, the first four shells.
      shell->GetTransform().SetPosition({x, 2.0f * std::sin(x * 0.05f) + 0.25f + height, 0.0f});
      auto motion = shell->AddComponent<SteadyMotion>();
      auto circle = shell->AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(0.25f);
      circle->SetIsTrigger(true);
      auto detection = shell->AddComponent<weapons::CircleCastCollisionDetection>();
      detection->SetCircleCollider(circle);
      detection->SetMotion(motion);
      auto resolver = shell->AddComponent<weapons::BasicCollisionResolver>();
      resolver->SetActiveMotion(motion);
      detection->OnCollided().AddWiredListener(resolver, "ResolveCollisions");
      // Captures this, so the battle has to stay at one address for as long as the shells can
      // report contacts.
      resolver->OnCollided().AddListener([this](const weapons::ContactData&) { ++contacts; });
      // Comes after the circle, motion and resolver are wired and the context has its shot data.
      detection->Initialize(context);
      motions.push_back(motion);
      detections.push_back(detection);
    }
  }
  ~Battle() {
    // The generator goes while the scene that holds its parent object still exists.
    ground.reset();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }

  // The holder's order for every weapon: motions, then the detection.
  void Step() {
    for (int i = kWeapons - 1; i >= 0; --i) {
      // The detection reads the motion's translation, so it has to be refreshed first; otherwise
      // the first sweep would have zero length.
      motions[i]->UpdateTranslation(kStep);
      detections[i]->CustomFixedUpdate(kStep);
    }
  }
};

void BM_FiftySubWeaponsCircleCastStep(benchmark::State& state) {
  // Built ahead of the loop, which leaves the set-up out of the timing.
  Battle battle;
  for (auto _ : state) {
    battle.Step();
    benchmark::DoNotOptimize(battle.contacts);
  }
  // The counter adds up over all steps, so the division gives the mean per step.
  state.counters["contacts_per_step"] =
      benchmark::Counter(static_cast<double>(battle.contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FiftySubWeaponsCircleCastStep);

}  // namespace
