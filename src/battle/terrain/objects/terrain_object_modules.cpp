#include "battle/terrain/objects/terrain_object_modules.h"

#include "battle/terrain/props/static_terrain_object.h"
#include "engine/core/log.h"

namespace quillmoor::terrain {

FoliageModule::FoliageModule(const ModuleCommonSettings& common, const TerrainObjectSpawnConfig& foliageSpawnConfig) {
  if (common.MainManager == nullptr || common.TerrainEvents == nullptr || common.MotionResolver == nullptr) return;
  TerrainObjectsManager& manager = *common.MainManager;
  const float maxSlopeAngle = foliageSpawnConfig.maxSlopeAngle;
  manager.MultipleSpawn<StaticTerrainObject>(
      foliageSpawnConfig, foliageSpawnConfig.maxAmount, [&common, &manager, maxSlopeAngle](StaticTerrainObject& prop, float tf) {
        prop.SetAnchors(common.Anchors);
        try {
          prop.Initialize(tf, *common.TerrainEvents, *common.MotionResolver, common.VfxRoot(), maxSlopeAngle,
                          common.FxController, common.SoundManager);
        } catch (...) {
          engine::LogCurrentException("foliage: a prop could not start");
          manager.Release(prop);
        }
      });
}

}  // namespace quillmoor::terrain
