#pragma once
// Shared set-up of the affect tests: affectables of every kind (each its own damage receiver), a
// flat ground from x = 0 to 40 with its motion resolver, the affect and level flow hubs and a level
// object carrying the affect manager.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "battle/weapons/affects/basic_affectable.h"
#include "battle/contracts/weapons/damage.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/spline/bezier_curve.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons::testing {

using foundation::MinMaxFloat;

// Each pair gets its own heap-allocated range, so two lists built from the same numbers share no
// objects. For example, {{0, 5}, {10, 12}} gives a list of two pointers.
inline MinMaxFloatList Ranges(std::initializer_list<std::pair<float, float>> pairs) {
  MinMaxFloatList list;
  for (const auto& [min, max] : pairs) list.push_back(std::make_shared<MinMaxFloat>(min, max));
  return list;
}

// Copies the values out from behind the pointers, so that an expectation compares bounds and not
// addresses. Order is kept, and an empty list gives an empty vector.
inline std::vector<std::pair<float, float>> Pairs(const MinMaxFloatList& ranges) {
  std::vector<std::pair<float, float>> pairs;
  for (const auto& range : ranges) pairs.emplace_back(range->MinValue(), range->MaxValue());
  return pairs;
}

// The damage side shared by the test affectables: it takes its own damage (with armour).
class TestDamageAffectable : public BasicAffectable, public virtual IDamageAffectable, public IArmoredDamageReceiver {
 public:
  engine::Vector2 WorldPosition2D() const override { return position; }
  float SizeX() const override { return sizeX; }
  bool CanBeAffected() const override { return canBeAffected; }

  // The accessor is const but must hand out a mutable receiver, hence the cast. The target is its
  // own receiver, so damage sent here changes the health and hits below.
  IDamageReceiver* DamageReceiver() const override { return const_cast<TestDamageAffectable*>(this); }
  const std::vector<IDamageAffect*>& CurrentDamageAffects() const override { return held.Items(); }
  void SetDamageAffected(IDamageAffect& affect) override { held.Add(affect); }
  void StopCurrentDamageAffect(AffectType type) override { held.StopFirstOfType(type); }

  // Health is not floored at zero, so the test is <= 0: a hit of 30 on 10 health leaves -20, which
  // still counts as empty.
  bool IsEmptyHealthPoints() const override { return health <= 0; }
  int CurrentHealthPoints() const override { return health; }
  // Armour is not applied here; it is only reported through ArmorMultiplier. What is subtracted is
  // the clamped damage the hit already carries.
  void ApplyDamage(const DamageDataPtr& damageData) override {
    hits.push_back(damageData);
    health -= damageData->ClampedDamage();
  }
  // Adds no entry to hits, so DamageTaken does not count it.
  void ApplyFatalDamage() override { health = 0; }
  float ArmorMultiplier() const override { return armor; }

  // Moves and asks to be processed again, as a driving vehicle does.
  void MoveTo(float x) {
    // The position changes before the event is raised, so a handler that reads WorldPosition2D
    // sees the new place. Only this field moves: the transform stays where MakeAffectable put it.
    // Assigning position directly raises nothing.
    position.x = x;
    RaiseAffectStateChanged();
  }
  // Sums the recorded hits and does not look at health: two hits of 10 give 20, while health goes
  // from 1000 to 980.
  int DamageTaken() const {
    int total = 0;
    for (const auto& hit : hits) total += hit->ClampedDamage();
    return total;
  }

  engine::Vector2 position;
  float sizeX = 0.0f;
  bool canBeAffected = true;
  int health = 1000;
  float armor = 0.0f;
  HeldDamageAffects held;
  std::vector<DamageDataPtr> hits;
};

// Exposed to every kind.
class TestAffectable : public engine::Component,
                       public TestDamageAffectable,
                       public IFireAffectable,
                       public IRadiationAffectable,
                       public IElectricityAffectable,
                       public IColdAffectable,
                       public IFrostAffectable {
 public:
  bool IsColdAffected() const override { return cold != nullptr; }
  IColdAffect* CurrentColdAffect() const override { return cold; }
  // There is a single slot, so a second cold affect replaces the first. The pointer is not owned,
  // and IsColdAffected is derived from it.
  void SetColdAffected(IColdAffect& affect) override { cold = &affect; }
  void StopCurrentColdAffect() override { cold = nullptr; }

  bool IsFrostAffected() const override { return frost != nullptr; }
  IFrostAffect* CurrentFrostAffect() const override { return frost; }
  void SetFrostAffected(IFrostAffect& affect) override { frost = &affect; }
  void StopCurrentFrostAffect() override { frost = nullptr; }

  IColdAffect* cold = nullptr;
  IFrostAffect* frost = nullptr;
};

// Burns, and nothing else.
class FireOnlyAffectable : public engine::Component, public TestDamageAffectable, public IFireAffectable {};

class AffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene and physics state is global, so it is cleared before each test as well as after it.
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    std::vector<engine::BezierControlPoint> controls{{{0.0f, 0.0f, 0.0f}, {}, {}}, {{40.0f, 0.0f, 0.0f}, {}, {}}};
    curve_ = std::make_unique<engine::BezierCurve>(std::move(controls), 1);
    curve_->Initialize();
    spline_ = std::make_unique<terrain::TerrainSpline>(*curve_, 0.25f);
    resolver_.Initialize(*spline_, {{0.0f, -50.0f, -50.0f}, {40.0f, 200.0f, 50.0f}});
    level_ = engine::GameObject::Create("Level");
    manager_ = level_->AddComponent<AffectManager>();
  }
  void TearDown() override {
    // Deinitialized while the level object and the event hubs still exist, before the scene is
    // reset. This also runs for a test that never initialized the manager.
    manager_->Deinitialize();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  void InitializeManager() {
    manager_->Initialize(events_, resolver_, terrain_events_, flow_events_, nullptr, nullptr);
  }

  // Registered with the manager through the hub.
  template <class T = TestAffectable>
  std::shared_ptr<T> MakeAffectable(float x, float sizeX = 0.0f) {
    auto object = engine::GameObject::Create("Affectable");
    object->GetTransform().SetPosition({x, 0.0f, 0.0f});
    auto affectable = object->template AddComponent<T>();
    // Position and size are filled in before AddAffectable, so whoever handles the registration
    // finds them set.
    affectable->position = {x, 0.0f};
    affectable->sizeX = sizeX;
    events_.AddAffectable(*affectable);
    return affectable;
  }
  // A box collider with its reporter naming the affectable, for the frost circle to find.
  static void AddCollider(TestAffectable& affectable, engine::Vector2 size = {1.0f, 1.0f}) {
    auto& object = affectable.GetGameObject();
    object.AddComponent<engine::BoxCollider2D>()->SetSize(size);
    // shared_from_this needs a target already held by a shared_ptr, as those from MakeAffectable
    // are.
    object.AddComponent<foundation::CollisionReporter2D>()->SetTarget(
        std::static_pointer_cast<engine::Component>(affectable.shared_from_this()));
  }

  // The spawner is a local that dies when this call returns; the same holds for the cold and frost
  // helpers.
  void SpawnFire(MinMaxFloatList ranges, int level = 1, int rounds = 3, int damage = 10, IShooter* shooter = nullptr) {
    FireAffectSpawner spawner(level, rounds, std::move(ranges), damage, shooter);
    events_.SpawnAffect(spawner);
  }
  void SpawnCold(MinMaxFloatList ranges, int level = 1, int rounds = 3, float multiplier = 0.5f) {
    ColdAffectSpawner spawner(level, rounds, std::move(ranges), multiplier);
    events_.SpawnAffect(spawner);
  }
  void SpawnFrost(engine::Vector2 center, float radius, int rounds = 3,
                  std::optional<AffectablesChain> chain = std::nullopt) {
    FrostAffectSpawner spawner(center, radius, 1, rounds, engine::ContactFilter2D::NoFilter(), std::move(chain));
    events_.SpawnAffect(spawner);
  }

  // The index counts affects of every kind together. An index past the end throws, while an affect
  // of another type gives a null pointer, so check the result before using it.
  template <class T>
  std::shared_ptr<T> Active(std::size_t index) const {
    return std::dynamic_pointer_cast<T>(manager_->ActiveAffects().at(index));
  }

  // Members are destroyed in reverse order, so the spline goes before the curve it was built from,
  // and the manager and level go before the hubs and the resolver.
  std::unique_ptr<engine::BezierCurve> curve_;
  std::unique_ptr<terrain::TerrainSpline> spline_;
  terrain::MotionResolver resolver_;
  terrain::TerrainEvents terrain_events_;
  level::LevelFlowEvents flow_events_;
  AffectEvents events_;
  std::shared_ptr<engine::GameObject> level_;
  std::shared_ptr<AffectManager> manager_;
};

}  // namespace quillmoor::weapons::testing
