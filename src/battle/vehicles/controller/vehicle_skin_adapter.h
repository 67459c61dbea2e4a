#pragma once
// Lets the controller drive the skeletal vehicle skin through the calls it makes of a skin:
// one-shot animations without callbacks, and the skin's authored death config (a skin without one
// gets the default config, its explosion offset still taken from the skin's death anchor).

#include <memory>

#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/skin/vehicle_skin.h"

namespace quillmoor::vehicles {

class VehicleSkinAdapter final : public IControllerSkin {
 public:
  // Initialises the skin on `layer` with the battle's colour scheme, terrain lighting and depth
  // anchors from the initialization data (each may be null).
  VehicleSkinAdapter(std::shared_ptr<IVehicleSkin> skin, int layer,
                     const VehicleInitializationData& initializationData);
  // The same with only a colour scheme (may be null): unlit, effects left at their own z.
  VehicleSkinAdapter(std::shared_ptr<IVehicleSkin> skin, int layer, const terrain::ColorScheme* colorScheme);

  IVehicleSkin& Skin() const noexcept { return *skin_; }

  VehicleDirection Direction() const override { return skin_->GetVehicleDirection(); }
  void SetDirection(VehicleDirection direction) override { skin_->SetVehicleDirection(direction); }
  void TurnMuzzle(engine::Vector2 worldAimVector) override { skin_->SetMuzzleAngle(worldAimVector); }
  void Face(VehicleDirection direction, engine::Vector2 worldAimVector) override {
    skin_->Face(direction, worldAimVector);
  }
  engine::Transform* WeaponSpawnAnchor() const override { return skin_->WeaponSpawnAnchor(); }
  engine::Transform* PointerAnchor() const override { return skin_->PointerAnchor(); }
  engine::Collider2D* Collider() const override { return skin_->Collider(); }
  void ReportCollisionsTo(const std::shared_ptr<engine::Component>& target) override {
    skin_->SetCollisionReporterTarget(target);
  }
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const override { return skin_->ExplosionTemplate(); }
  const VehicleDeathConfig* DeathConfig() const override;

  void PlayIdleAnimation() override { skin_->Idle(false, nullptr); }
  void PlayMoveAnimation() override { skin_->Move(true, nullptr); }
  void PlayStopAnimation(MovementDirection direction) override { skin_->Stop(direction, false, nullptr); }
  void PlayShootAnimation() override { skin_->Shoot(false, nullptr); }
  void Bounce() override { skin_->Bounce(); }
  void Shake(int maxHealthPoints, int currentHealthPoints) override {
    skin_->TryShake(maxHealthPoints, currentHealthPoints);
  }
  void ResetShake() override { skin_->ResetShake(); }
  void SetFrozen(bool frozen) override { skin_->SetIsFrozen(frozen); }
  void SetVisible(bool visible) override { skin_->SetActive(visible); }
  void Deinitialize() override { skin_->Deinitialize(); }

 private:
  std::shared_ptr<IVehicleSkin> skin_;
  // Used only when the skin has no death config of its own.
  VehicleDeathConfig default_death_config_;
};

}  // namespace quillmoor::vehicles
