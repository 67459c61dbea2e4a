#pragma once
// One shot: the whole consequence of one firing. Every weapon object of a shot holds its own
// copy of the shot data; its last iteration says which template it is, where it starts and how it
// is aimed. Also the small records that weapon components pass to each other: who fired, team
// membership, contacts, payloads and cast hits. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon_bonus.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

namespace quillmoor::engine {
class Transform;
class Collider2D;
}  // namespace quillmoor::engine
namespace quillmoor::terrain {
class ITerrainMotion;
}

namespace quillmoor::weapons {

class Weapon;
class ITeamMember;

enum class ActorType : std::int32_t { None = 0, Player = 1, Ai = 2 };

// Whatever fires a shot (vehicles, drones).
class IShooter {
 public:
  virtual ~IShooter() = default;
  virtual bool IsDead() const = 0;
  virtual bool IsReadyToDie() const = 0;
  virtual engine::Transform& Transform() const = 0;
  virtual std::vector<engine::Collider2D*> Colliders() const = 0;
  // The shooter's ground motion; null when it has none.
  virtual terrain::ITerrainMotion* Motion() const = 0;
  virtual weapons::ActorType ActorType() const = 0;
  virtual void PlayShootAnimation() = 0;
  virtual void Kill() = 0;
  // What a cross-cast to ITeamMember gives; a shooter that is one answers without the cast (a
  // splash asks at every hit, and the cast walks a vehicle's many bases).
  virtual const ITeamMember* AsTeamMember() const;
};

class ITeamMember {
 public:
  virtual ~ITeamMember() = default;
  virtual std::int32_t TeamId() const = 0;
  virtual std::int32_t OrderInTeam() const = 0;
};

inline const ITeamMember* IShooter::AsTeamMember() const { return dynamic_cast<const ITeamMember*>(this); }

// Marker of the extra data a spawning component hands to the weapon it spawns.
class IPayload {
 public:
  virtual ~IPayload() = default;
};
using PayloadPtr = std::shared_ptr<const IPayload>;

// The target to home on or to stick to. Held weakly: a destroyed collider reads as null.
class ColliderPayload final : public IPayload {
 public:
  explicit ColliderPayload(const std::shared_ptr<engine::Collider2D>& targetCollider);
  engine::Collider2D* TargetCollider() const;

 private:
  engine::Handle<engine::Collider2D> target_collider_;
};

class PositionPayload final : public IPayload {
 public:
  explicit PositionPayload(engine::Vector2 position) : position_(position) {}
  engine::Vector2 Position() const noexcept { return position_; }

 private:
  engine::Vector2 position_;
};

class ShiftPayload final : public IPayload {
 public:
  ShiftPayload(float maxShiftValue, float shiftTime) : max_shift_value_(maxShiftValue), shift_time_(shiftTime) {}
  float MaxShiftValue() const noexcept { return max_shift_value_; }
  // Seconds.
  float ShiftTime() const noexcept { return shift_time_; }

 private:
  float max_shift_value_;
  float shift_time_;
};

// An immutable contact: a world point and an optional payload.
class ContactData {
 public:
  ContactData() = default;
  explicit ContactData(engine::Vector2 point, PayloadPtr payload = nullptr)
      : point_(point), payload_(std::move(payload)) {}
  engine::Vector2 Point() const noexcept { return point_; }
  const PayloadPtr& Payload() const noexcept { return payload_; }

 private:
  engine::Vector2 point_;
  PayloadPtr payload_;
};

// The hits one cast collision detection found in one step. The list belongs to the detection and
// is reused from step to step: read it during the event only.
struct CollisionData {
  const std::vector<engine::RaycastHit2D>* CollisionResults = nullptr;
};

// One weapon object of a shot.
class ShotIterationData {
 public:
  static constexpr std::int32_t FirstIterationNumber = 1;
  static constexpr std::int32_t FirstCameraPriority = 2000;

  // The explicit form; first iterations use number 1, camera priority 2000 and no payload.
  ShotIterationData(std::shared_ptr<Weapon> weaponTemplate, engine::Vector2 spawnPosition, engine::Vector2 aimVector,
                    std::int32_t iterationNumber = FirstIterationNumber,
                    std::int32_t cameraPriority = FirstCameraPriority, PayloadPtr payload = nullptr);
  // The chained form: numbered one above `previous`, with its camera priority.
  ShotIterationData(std::shared_ptr<Weapon> weaponTemplate, engine::Vector2 spawnPosition, engine::Vector2 aimVector,
                    const ShotIterationData& previous, PayloadPtr payload);

  std::int32_t IterationNumber() const noexcept { return iteration_number_; }
  // The template's root component (on a template object, in no scene; the template cache keeps
  // the object alive).
  const std::shared_ptr<Weapon>& WeaponTemplate() const noexcept { return weapon_template_; }
  engine::Vector2 SpawnPosition() const noexcept { return spawn_position_; }
  // Launch direction; its length (at most 1) is the launch strength.
  engine::Vector2 AimVector() const noexcept { return aim_vector_; }
  const PayloadPtr& Payload() const noexcept { return payload_; }
  std::int32_t CameraPriority() const noexcept { return camera_priority_; }
  void SetCameraPriority(std::int32_t value) noexcept { camera_priority_ = value; }

 private:
  std::int32_t iteration_number_;
  std::shared_ptr<Weapon> weapon_template_;
  engine::Vector2 spawn_position_;
  engine::Vector2 aim_vector_;
  PayloadPtr payload_;
  std::int32_t camera_priority_;
};
using ShotIterationPtr = std::shared_ptr<ShotIterationData>;

class IShotData {
 public:
  virtual ~IShotData() = default;
  // Throw WeaponDataException "<WeaponId> shot data has no iterations" while there is none.
  virtual const std::vector<ShotIterationPtr>& Iterations() const = 0;
  // Null once the shooter is gone.
  virtual IShooter* Shooter() const = 0;
  virtual const std::string& WeaponId() const = 0;
  virtual std::int32_t WeaponLevel() const = 0;
  // Never null: a shot without bonus carries an empty one.
  virtual const IWeaponBonus& WeaponBonus() const = 0;
  virtual std::int32_t BaseVehicleDamage() const = 0;
  virtual std::optional<float> WeaponDamageMultiplier() const = 0;
  virtual std::optional<float> VehicleDamageMultiplier() const = 0;
  virtual ShotIterationData& CurrentIteration() const = 0;
  virtual bool IsCurrentIterationFirstDamaging() const = 0;
  virtual void AddIteration(ShotIterationPtr iteration) = 0;
  // An independent list holding the same iteration records.
  virtual std::shared_ptr<IShotData> Clone() const = 0;
  virtual bool IgnoreShooterCollider() const = 0;
};
using ShotDataPtr = std::shared_ptr<IShotData>;

class ShotData final : public IShotData {
 public:
  // The shooter is held weakly (a mine may outlive its vehicle); a null bonus means none.
  ShotData(const std::shared_ptr<IShooter>& shooter, std::string weaponId, std::int32_t weaponLevel,
           std::shared_ptr<const IWeaponBonus> weaponBonus, std::int32_t baseVehicleDamage,
           std::optional<float> weaponDamageMultiplier, std::optional<float> vehicleDamageMultiplier,
           bool ignoreShooterCollider);

  const std::vector<ShotIterationPtr>& Iterations() const override;
  IShooter* Shooter() const override { return shooter_.lock().get(); }
  const std::string& WeaponId() const override { return weapon_id_; }
  std::int32_t WeaponLevel() const override { return weapon_level_; }
  const IWeaponBonus& WeaponBonus() const override { return *weapon_bonus_; }
  std::int32_t BaseVehicleDamage() const override { return base_vehicle_damage_; }
  std::optional<float> WeaponDamageMultiplier() const override { return weapon_damage_multiplier_; }
  std::optional<float> VehicleDamageMultiplier() const override { return vehicle_damage_multiplier_; }
  ShotIterationData& CurrentIteration() const override;
  bool IsCurrentIterationFirstDamaging() const override;
  // The first iteration whose template can deal damage is recorded as the first damaging one.
  void AddIteration(ShotIterationPtr iteration) override;
  std::shared_ptr<IShotData> Clone() const override;
  bool IgnoreShooterCollider() const override { return ignore_shooter_collider_; }

  std::optional<std::int32_t> FirstDamagingShotIteration() const noexcept { return first_damaging_shot_iteration_; }

 private:
  std::vector<ShotIterationPtr> iterations_;
  std::optional<std::int32_t> first_damaging_shot_iteration_;
  std::weak_ptr<IShooter> shooter_;
  std::string weapon_id_;
  std::int32_t weapon_level_;
  std::shared_ptr<const IWeaponBonus> weapon_bonus_;
  std::int32_t base_vehicle_damage_;
  std::optional<float> weapon_damage_multiplier_;
  std::optional<float> vehicle_damage_multiplier_;
  bool ignore_shooter_collider_;
};

}  // namespace quillmoor::weapons
