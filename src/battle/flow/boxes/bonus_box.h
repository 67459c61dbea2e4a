#pragma once
// A dropped supply box: a ground object standing at its drop point. Its skeleton shows it falling
// and hitting the ground; once landed, any tank that touches it collects it (the hub reports the
// collection first, so the gift is applied before the box animates away), and any hit destroys it
// with its effect. Either way the hub hears that it is gone and the terrain objects manager takes
// it back. Touching the screen or releasing Space while it falls lands it at once.
//
// Template fields: those of every ground object plus "skin" (the visual root, where the destroy
// effect appears), "motion", "collision", "damageReceiver", "animationController", "skinController",
// "soundsPlayer" and "fallConfig" ({"rotationTweenSettings": {"duration", "delay", "ease"}}).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_parts.h"
#include "battle/level/bonus_box_events.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
class Collider2D;
}
namespace quillmoor::device {
class ISoundManager;
}
namespace quillmoor::terrain {
class IMotionResolver;
class ITerrainEvents;
class TerrainFxController;
class TerrainObjectStaticMotionController;
class TerrainObjectDamageReceiver;
}  // namespace quillmoor::terrain

namespace quillmoor::level {

class BonusBoxCollision;
class BonusBoxAnimationController;
class BonusBoxSkinController;
class BonusBoxSoundsPlayer;
class BonusBoxFlow;

class BonusBox : public terrain::BaseTerrainObject {
 public:
  static void Describe(engine::ComponentType<BonusBox>& type);

  engine::Handle<engine::Transform> skin;
  engine::Handle<terrain::TerrainObjectStaticMotionController> motion;
  engine::Handle<BonusBoxCollision> collision;
  engine::Handle<terrain::TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<BonusBoxAnimationController> animationController;
  engine::Handle<BonusBoxSkinController> skinController;
  engine::Handle<BonusBoxSoundsPlayer> soundsPlayer;
  BonusBoxFallConfig fallConfig;

  ~BonusBox() override;

  // Stands the box at `splineTf` and starts its fall; throws std::invalid_argument without data or
  // without its wired motion and damage receiver.
  void Initialize(float splineTf, terrain::IMotionResolver& motionResolver, engine::Transform* vfxRoot,
                  BonusBoxDataPtr data, IBonusBoxEvents& bonusBoxEvents, terrain::ITerrainEvents& terrainEvents,
                  terrain::TerrainFxController* fxController, device::ISoundManager* soundManager);
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return data_ != nullptr; }
  // Forgets the colliders the box ignores until their contact breaks (at every shot start).
  void ResetCollision();

  const BonusBoxDataPtr& Data() const noexcept { return data_; }
  // The collision's bounds size (its box collider's).
  engine::Vector2 BoundsSize() const override;

  // Whether it stands on the ground and may be collected.
  bool IsLanded() const noexcept;
  // The flow state's alias ("fall_state", "idle_state", "collect_state"); empty before Initialize.
  const std::string& CurrentStateAlias() const;

 protected:
  // Once a frame: the fall's skip input.
  void Update() override;

 private:
  void HandleLanding();
  void HandleCollision(const std::vector<engine::Collider2D*>& colliders);
  void HandleDamaged();
  void PerformDestroy(bool createDestroyVfx);

  BonusBoxDataPtr data_;
  IBonusBoxEvents* bonus_box_events_ = nullptr;
  std::shared_ptr<BonusBoxFlow> flow_;
  int collision_token_ = 0;
  int damaged_token_ = 0;
  bool destroyed_ = false;
  bool landed_ = false;
};

}  // namespace quillmoor::level
