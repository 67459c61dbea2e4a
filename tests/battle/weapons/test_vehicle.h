#pragma once
// A vehicle as the weapon tests see it: a component that is a shooter, a team member and a damage and
// push receiver, recording the hits and pushes it was given.

#include <cstdint>
#include <vector>

#include "battle/contracts/weapons/damage.h"
#include "battle/weapons/core/shot_data.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace quillmoor::weapons::testing {

// A vehicle as far as weapons see it: shooter, team member, damage and push receiver.
class TestVehicle : public engine::Component,
                    public IShooter,
                    public ITeamMember,
                    public IArmoredDamageReceiver,
                    public IPushReceiver {
 public:
  struct Push {
    float force;
    engine::Vector2 point;
    float fraction;
  };

  // IShooter
  bool IsDead() const override { return health <= 0; }
  bool IsReadyToDie() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::vector<engine::Collider2D*> Colliders() const override { return colliders; }
  terrain::ITerrainMotion* Motion() const override { return nullptr; }
  weapons::ActorType ActorType() const override { return ActorType::Player; }
  void PlayShootAnimation() override {}
  void Kill() override { health = 0; }
  // ITeamMember
  std::int32_t TeamId() const override { return team; }
  std::int32_t OrderInTeam() const override { return 0; }
  // IArmoredDamageReceiver
  bool IsEmptyHealthPoints() const override { return health <= 0; }
  int CurrentHealthPoints() const override { return health; }
  void ApplyDamage(const DamageDataPtr& damageData) override {
    records.push_back(damageData);
    taken += damageData->ClampedDamage();
    health -= damageData->ClampedDamage();
  }
  void ApplyFatalDamage() override { health = 0; }
  float ArmorMultiplier() const override { return armor; }
  // IPushReceiver
  void RequestPush(float pushForce, engine::Vector2 hitPoint, float pushForceFraction) override {
    pushes.push_back({pushForce, hitPoint, pushForceFraction});
  }

  int team = 0;
  int health = 1000;
  float armor = 0.0f;
  std::vector<engine::Collider2D*> colliders;
  std::vector<DamageDataPtr> records;
  // The damage taken so far.
  int taken = 0;
  std::vector<Push> pushes;
};

}  // namespace quillmoor::weapons::testing
