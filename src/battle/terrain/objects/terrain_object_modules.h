#pragma once
// What the terrain objects manager's modules share, and the modules that need nothing above the
// terrain: the foliage (placed once per battle). The graves module lives with the vehicles, whose
// death requests it hears.

#include <memory>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/terrain/terrain_events.h"
#include "contracts/device/deinitializable.h"
#include "contracts/device/game_service_interfaces.h"
#include "battle/contracts/weapons/affect_contracts.h"
#include "engine/scene/transform.h"

namespace quillmoor::terrain {

class TerrainFxController;

struct ModuleCommonSettings {
  TerrainObjectsManager* MainManager = nullptr;
  IMotionResolver* MotionResolver = nullptr;
  level::IReadOnlyLevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  ITerrainEvents* TerrainEvents = nullptr;
  ITerrainObjectEvents* TerrainObjectEvents = nullptr;
  engine::Transform* LevelRoot = nullptr;
  TerrainFxController* FxController = nullptr;
  device::ISoundManager* SoundManager = nullptr;
  device::ITapticService* TapticService = nullptr;
  const level::AnchorsContainer* Anchors = nullptr;
  // Where animals register their body and perception zone with the status effects (may be null).
  weapons::IAffectablesRegistry* Affectables = nullptr;

  // Every object a module makes takes the manager's own transform as its effects root.
  engine::Transform* VfxRoot() const { return MainManager != nullptr ? &MainManager->GetTransform() : nullptr; }
};

class ITerrainObjectManagerModule : public device::IDeinitializable {};

// Places the scheme's foliage once, in its constructor: up to maxAmount props on random points.
class FoliageModule final : public ITerrainObjectManagerModule {
 public:
  FoliageModule(const ModuleCommonSettings& common, const TerrainObjectSpawnConfig& foliageSpawnConfig);
  void Deinitialize() override {}
};

// Places the scheme's animals (up to maxAmount) at start and tops them up at every post-turn
// start: between max(0, minAmount − live) and max − live more, away from the live ones.
class AnimalsModule final : public ITerrainObjectManagerModule {
 public:
  AnimalsModule(const ModuleCommonSettings& common, TerrainObjectSpawnConfig animalsSpawnConfig,
                std::vector<const ITerrainMotion*> tankMotions);
  ~AnimalsModule() override;
  void Deinitialize() override;
  void RespawnAnimals();

 private:
  void Spawn(int amount, const std::vector<const ITerrainMotion*>* keepAwayFrom);

  ModuleCommonSettings common_;
  TerrainObjectSpawnConfig config_;
  std::vector<const ITerrainMotion*> tank_motions_;
  int post_turn_token_ = 0;
  int min_ = 0;
  int max_ = 0;
};

class ColorScheme;
class ITerrainInteractableObjectExternalEvents;
class ITerrainInteractableObjectInternalEvents;

// Places interactable objects when the interactable-object hub asks: on random ground points (the
// data's template overriding the config's), at fixed ground parameters, or within boxes.
class TerrainInteractableObjectsModule final : public ITerrainObjectManagerModule {
 public:
  TerrainInteractableObjectsModule(const ModuleCommonSettings& common,
                                   ITerrainInteractableObjectExternalEvents& externalEvents,
                                   ITerrainInteractableObjectInternalEvents& internalEvents,
                                   const ColorScheme* colorScheme);
  ~TerrainInteractableObjectsModule() override;
  void Deinitialize() override;

 private:
  ModuleCommonSettings common_;
  ITerrainInteractableObjectExternalEvents* external_;
  ITerrainInteractableObjectInternalEvents* internal_;
  const ColorScheme* color_scheme_;
  int random_token_ = 0;
  int fixed_token_ = 0;
  int bounds_token_ = 0;
};

}  // namespace quillmoor::terrain
