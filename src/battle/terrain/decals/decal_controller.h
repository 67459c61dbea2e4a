#pragma once
// The decals of one battle, a component of the terrain. The terrain controller initialises it
// with the level flow events, the terrain hub, the colour scheme and the terrain lighting; from
// then on:
// - the hub's OnDecalCreated makes a still decal (from the "GameplayPool", under the controller's
//   object, at the request's position, local scale = request scale × 1/12), tints it, fades out
//   every other still decal within nearbyDecalsCleanUpThreshold of it, and fades it out itself
//   after the request's DelayToDestroy when it has one;
// - OnLineDecalStarted makes a line decal at the position (scale 1) and starts it following the
//   target under the request's id; OnLineDecalEnded stops that line (it stays on the ground); an
//   unknown id is ignored;
// - the flow's OnTurnStarted fades every decal with nothing of contactFilter's layers under it
//   any more, then the oldest ones beyond maxDecalsCount (fading decals still count).
// A decal leaves the active list only when its fade has ended, and is then returned to the pool.
// Deinitialize unsubscribes and returns every decal at once.
//
// Scene file type "DecalController", fields "maxDecalsCount", "contactFilter",
// "nearbyDecalsCleanUpThreshold". Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/terrain/decals/decal.h"
#include "battle/terrain/decals/decal_data.h"
#include "battle/terrain/decals/line_decal.h"
#include "battle/terrain/terrain_events.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
}
namespace quillmoor::foundation {
class IUpdaterService;
}
namespace quillmoor::framework {
class Pool;
}

namespace quillmoor::terrain {

class ColorScheme;
class TerrainFxController;

class DecalController : public engine::Component {
 public:
  static constexpr bool UsePooling = true;
  static constexpr float DefaultScaleCoefficient = 1.0f / 12.0f;
  static constexpr std::int32_t DefaultMaxDecalsCount = 30;
  static constexpr float DefaultNearbyDecalsCleanUpThreshold = 5.0f;

  static void Describe(engine::ComponentType<DecalController>& type);

  // The events must outlive Deinitialize; the colour scheme and the lighting may be null (no tint,
  // nothing to register with) and must outlive the decals. Line decals get their per-frame calls
  // from `updaterService` (the game's updater when null).
  void Initialize(level::IReadOnlyLevelFlowEvents& levelFlowEvents, IReadOnlyTerrainEvents& terrainEvents,
                  const ColorScheme* colorScheme, TerrainFxController* fxController,
                  std::shared_ptr<foundation::IUpdaterService> updaterService = nullptr);
  // Unsubscribes, returns every decal to the pool and kills the controller's tweens. Safe to call
  // twice or without Initialize.
  void Deinitialize();
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }

  // A decal from the template, set up as the hub's requests are (see the top of the file), and
  // appended to the active list. Throws TerrainException for a null template.
  std::shared_ptr<Decal> CreateDecal(const std::shared_ptr<Decal>& decalTemplate, engine::Vector3 position,
                                     engine::Vector3 scale);
  std::shared_ptr<LineDecal> CreateLineDecal(const std::shared_ptr<LineDecal>& decalTemplate, engine::Vector3 position,
                                             engine::Vector3 scale);
  // Deinitialises the decal and returns it to the pool; takes it out of the active list when asked.
  void DestroyDecal(const std::shared_ptr<BaseDecal>& target, bool removeFromList);
  void DestroyAllDecals();
  // Starts the decal's fade; it is destroyed when the fade ends.
  void FadeOutDecal(const std::shared_ptr<BaseDecal>& target);
  void FadeOutDecalWithDelay(const std::shared_ptr<BaseDecal>& target, float delay);

  // The hub's handlers (public so the level's own wiring and tests can drive them directly).
  void OnDecalCreated(const DecalData& data);
  void OnLineDecalStarted(const LineDecalStartData& data);
  void OnLineDecalEnded(const LineDecalEndData& data);
  void OnTurnStarted();

  // In creation order, line decals included.
  const std::vector<std::shared_ptr<BaseDecal>>& ActiveDecals() const noexcept { return active_decals_; }
  // Lines still being drawn, by id.
  const std::unordered_map<std::int32_t, std::shared_ptr<LineDecal>>& ActiveLineDecals() const noexcept {
    return active_line_decals_;
  }

  std::int32_t MaxDecalsCount() const noexcept { return max_decals_count_; }
  void SetMaxDecalsCount(std::int32_t count) noexcept { max_decals_count_ = count; }
  const engine::ContactFilter2D& ContactFilter() const noexcept { return contact_filter_; }
  void SetContactFilter(const engine::ContactFilter2D& filter) noexcept { contact_filter_ = filter; }
  float NearbyDecalsCleanUpThreshold() const noexcept { return nearby_decals_clean_up_threshold_; }
  void SetNearbyDecalsCleanUpThreshold(float distance) noexcept { nearby_decals_clean_up_threshold_ = distance; }

 protected:
  void OnDestroy() override;

 private:
  template <class T>
  std::shared_ptr<T> Spawn(const std::shared_ptr<T>& decalTemplate, engine::Vector3 position, engine::Vector3 scale);
  void Unsubscribe();
  void CleanUpNearbyDecals(const BaseDecal& newDecal);
  void CleanUpRedundantDecals();
  void CleanUpExcessiveDecals();

  std::int32_t max_decals_count_ = DefaultMaxDecalsCount;
  engine::ContactFilter2D contact_filter_;
  float nearby_decals_clean_up_threshold_ = DefaultNearbyDecalsCleanUpThreshold;

  std::vector<std::shared_ptr<BaseDecal>> active_decals_;
  std::unordered_map<std::int32_t, std::shared_ptr<LineDecal>> active_line_decals_;
  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  IReadOnlyTerrainEvents* terrain_events_ = nullptr;
  const ColorScheme* color_scheme_ = nullptr;
  TerrainFxController* fx_controller_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_service_;
  std::shared_ptr<framework::Pool> pool_;
  int decal_created_token_ = 0;
  int line_started_token_ = 0;
  int line_ended_token_ = 0;
  int turn_started_token_ = 0;
};

}  // namespace quillmoor::terrain
