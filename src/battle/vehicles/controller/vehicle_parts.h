#pragma once
// The narrow faces of the vehicle parts the controller and its flow drive but do not own the rules
// of: the skin, sound, haptics and visual effects, and what the level hands a vehicle when it is
// prepared. The skin, sound and haptics players implement these; a missing sound or haptics player
// is replaced by a silent one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/math.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::engine {
class Collider2D;
class Component;
class GameObject;
class Transform;
}  // namespace quillmoor::engine
namespace quillmoor::device {
class ISoundManager;
class ITapticService;
}  // namespace quillmoor::device
namespace quillmoor::foundation {
class IUpdaterService;
}
namespace quillmoor::level {
class AnchorsContainer;
class IFeedbackEvents;
class ILevelFlowEvents;
}  // namespace quillmoor::level
namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::terrain {
class ColorScheme;
class ITerrainEvents;
class TerrainFxController;
}  // namespace quillmoor::terrain

namespace quillmoor::vehicles {

class IAiManager;
class VehicleController;
class VehicleDeathConfig;

// What the controller asks of the vehicle's look: animations, facing, anchors and the death config it
// carries. The skeletal skin (battle/vehicles/skin) is driven through VehicleSkinAdapter.
class IControllerSkin {
 public:
  virtual ~IControllerSkin() = default;
  virtual VehicleDirection Direction() const = 0;
  virtual void SetDirection(VehicleDirection direction) = 0;
  // Turns the muzzle along the world aim vector.
  virtual void TurnMuzzle(engine::Vector2 worldAimVector) = 0;
  // Both of the above, in that order.
  virtual void Face(VehicleDirection direction, engine::Vector2 worldAimVector) {
    SetDirection(direction);
    TurnMuzzle(worldAimVector);
  }
  // Null falls back to the skin's own transform.
  virtual engine::Transform* WeaponSpawnAnchor() const = 0;
  virtual engine::Transform* PointerAnchor() const = 0;
  virtual engine::Collider2D* Collider() const = 0;
  // The skin's collider reports hits to `target` (the controller) from now on.
  virtual void ReportCollisionsTo(const std::shared_ptr<engine::Component>& target) = 0;
  // Null: the controller's fallback template is used.
  virtual std::shared_ptr<engine::GameObject> ExplosionTemplate() const = 0;
  // Null: the default death config.
  virtual const VehicleDeathConfig* DeathConfig() const = 0;

  virtual void PlayIdleAnimation() = 0;
  virtual void PlayMoveAnimation() = 0;
  virtual void PlayStopAnimation(MovementDirection direction) = 0;
  virtual void PlayShootAnimation() = 0;
  virtual void Bounce() = 0;
  virtual void Shake(int maxHealthPoints, int currentHealthPoints) = 0;
  virtual void ResetShake() = 0;
  virtual void SetFrozen(bool frozen) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Deinitialize() = 0;
};

class IVehicleSoundPlayer {
 public:
  virtual ~IVehicleSoundPlayer() = default;
  virtual void StartMovementSound() = 0;
  virtual void StopMovementSound() = 0;
  virtual void PlayDamageSound() = 0;
  virtual void StopDamageSound() = 0;
  virtual void PlayExplosionSound() = 0;
};

class IVehicleTapticPlayer {
 public:
  virtual ~IVehicleTapticPlayer() = default;
  virtual void Play(const std::string& tapticId) = 0;
  virtual void StartRepeating(const std::string& tapticId) = 0;
  virtual void StopRepeating(const std::string& tapticId) = 0;
};

// Silent stand-ins for the parts a vehicle may lack.
class SilentVehicleSoundPlayer final : public IVehicleSoundPlayer {
 public:
  void StartMovementSound() override {}
  void StopMovementSound() override {}
  void PlayDamageSound() override {}
  void StopDamageSound() override {}
  void PlayExplosionSound() override {}
};

class SilentVehicleTapticPlayer final : public IVehicleTapticPlayer {
 public:
  void Play(const std::string&) override {}
  void StartRepeating(const std::string&) override {}
  void StopRepeating(const std::string&) override {}
};

class IMoveDirectionDelegate {
 public:
  virtual ~IMoveDirectionDelegate() = default;
  virtual bool IsDirectionEnabled(float direction) const = 0;
};

// What the player sees of the vehicle.
struct VehiclePresentationSettings {
  bool IsAimTrajectoryVisible = true;
  bool IsHapticsEnabled = true;
  bool IsAffectSoundEnabled = true;
  bool IsControlsVisible = true;
  bool IsPerfectsVisible = true;
  bool IsAimInfoVisible = true;
  bool IsAudioAnnouncersEnabled = true;
};

// The presentation settings of one actor type; a missing value is an authoring gap.
struct VehiclePresentationSettingsByActorType {
  vehicles::ActorType ActorType = vehicles::ActorType::None;
  std::optional<VehiclePresentationSettings> PresentationSettings;
};

// The battle's services a vehicle is prepared with; all borrowed and outliving the vehicle.
struct VehicleInitializationData {
  // Where the vehicle entity creates its controller (null: the scene root).
  engine::Transform* LevelRoot = nullptr;
  // Null: computer-driven vehicles act nothing.
  IAiManager* AiManager = nullptr;
  // The object template holding the vehicle's controller.
  std::shared_ptr<engine::GameObject> ControllerTemplate;
  std::vector<VehiclePresentationSettingsByActorType> PresentationSettingsByActorTypes;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  terrain::ITerrainEvents* TerrainEvents = nullptr;
  const terrain::ColorScheme* ColorScheme = nullptr;
  // The terrain lighting the skin's renderers register with; null leaves them unlit.
  terrain::TerrainFxController* FxController = nullptr;
  // Null leaves the vehicle at z 0.
  const level::AnchorsContainer* Anchors = nullptr;
  settings::GameMode GameMode = settings::GameMode::Common;
  // Null means the game's updater service.
  std::shared_ptr<foundation::IUpdaterService> Updater;
  // The vehicle's sounds and vibrations go there; null means the game's sound manager and haptics
  // service.
  device::ISoundManager* SoundManager = nullptr;
  device::ITapticService* TapticService = nullptr;
  // The settings the battle's weapons manager gives each shot, so the aim preview flies as the shot
  // will; null means the game's settings service.
  settings::IExternalGameSettingsService* ShotSettings = nullptr;
};

}  // namespace quillmoor::vehicles
