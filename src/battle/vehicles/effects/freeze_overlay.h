#pragma once
// The ice overlay of a frozen vehicle. FreezeOverlayController creates its overlay from the template
// at Initialize (no pool, placement reset, under FreezeOverlayRoot when one is set), keeps it on the
// controller's world position and rotation every frame while it shows (frozen, or its effect still
// alive after the thaw; through the updater service) and destroys it at Deinitialize. Freezing
// places it on the controller and replays the overlay's effect from the start; unfreezing stops it
// and clears the listed systems with their children. Template types "FreezeOverlay" (fields "vfx",
// "clearOnStopSystems") and "FreezeOverlayController" ("freezeOverlayTemplate"). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::vehicles {

class FreezeOverlay : public engine::Component {
 public:
  static void Describe(engine::ComponentType<FreezeOverlay>& type);

  void SetIsFrozen(bool frozen);
  void PlayVfx();
  void StopVfx();
  // Whether the effect still has particles or emits (false without one).
  bool IsVfxAlive() const;

  void SetVfx(std::shared_ptr<foundation::ParticleSystemWrapper> vfx) { vfx_ = std::move(vfx); }
  void SetClearOnStopSystems(std::vector<std::shared_ptr<engine::ParticleSystem>> systems) {
    clear_on_stop_systems_ = std::move(systems);
  }

 private:
  std::shared_ptr<foundation::ParticleSystemWrapper> vfx_;
  std::vector<std::shared_ptr<engine::ParticleSystem>> clear_on_stop_systems_;
};

class FreezeOverlayController : public engine::Component, public foundation::IUpdatable {
 public:
  static void Describe(engine::ComponentType<FreezeOverlayController>& type);

  void Initialize();
  void Deinitialize();
  void SetIsFrozen(bool frozen);
  // Follows the controller's world position and rotation while the overlay shows.
  void CustomUpdate(float deltaTime) override;

  const std::shared_ptr<FreezeOverlay>& Overlay() const noexcept { return overlay_; }
  void SetFreezeOverlayTemplate(std::shared_ptr<FreezeOverlay> overlayTemplate) {
    template_ = std::move(overlayTemplate);
  }
  engine::Transform* FreezeOverlayRoot() const noexcept { return root_; }
  void SetFreezeOverlayRoot(engine::Transform* root) noexcept { root_ = root; }

 protected:
  void OnDestroy() override;

 private:
  void Place();

  std::shared_ptr<FreezeOverlay> template_;
  std::shared_ptr<FreezeOverlay> overlay_;
  engine::Transform* root_ = nullptr;
  bool registered_ = false;
  // Frozen, or thawed with the effect still alive: a hidden overlay is left where it was, as nothing
  // of it is drawn (most vehicles are never frozen, and most frames of one that was are thawed).
  bool frozen_ = false;
  bool following_ = false;
  // The chains as the last placement left them: while neither moved, placing again would write the
  // same pose (resting vehicles are most of a battle's frames).
  const engine::Transform* placed_overlay_ = nullptr;
  std::uint64_t placed_own_chain_ = 0;
  std::uint64_t placed_overlay_chain_ = 0;
};

}  // namespace quillmoor::vehicles
