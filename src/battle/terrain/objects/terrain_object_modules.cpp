#include "battle/terrain/objects/terrain_object_modules.h"

#include "battle/terrain/interactables/terrain_interactable_object.h"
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

// ---- Interactable objects

TerrainInteractableObjectsModule::TerrainInteractableObjectsModule(
    const ModuleCommonSettings& common, ITerrainInteractableObjectExternalEvents& externalEvents,
    ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme)
    : common_(common), external_(&externalEvents), internal_(&internalEvents), color_scheme_(colorScheme) {
  const auto start = [this](BaseTerrainDamageableObject& object, const InteractableDataPtr& data, auto where) {
    if (common_.TerrainEvents == nullptr || common_.MotionResolver == nullptr) return;
    object.SetAnchors(common_.Anchors);
    try {
      object.Initialize(common_.VfxRoot(), common_.FxController, where, *common_.TerrainEvents,
                        *common_.MotionResolver, data, *internal_, color_scheme_);
    } catch (...) {
      engine::LogCurrentException("interactable object '" + object.GetGameObject().GetName() + "'");
      common_.MainManager->Release(object);
    }
  };
  random_token_ = externalEvents.SubscribeOnRequestedSpawnInRandomPositions(
      [this, start](const InteractableDataPtr& data, const TerrainObjectSpawnConfig& spawnConfig) {
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        common_.MainManager->MultipleSpawn<BaseTerrainDamageableObject>(
            spawnConfig, spawnConfig.maxAmount,
            [&](BaseTerrainDamageableObject& object, float tf) { start(object, data, tf); }, nullptr, data->Template());
      });
  fixed_token_ = externalEvents.SubscribeOnRequestedSpawnInFixedPositions(
      [this, start](const InteractableDataPtr& data, const std::vector<float>& positions) {
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        for (const float tf : positions)
          if (auto object = common_.MainManager->SingleSpawn<BaseTerrainDamageableObject>(data->Template()))
            start(*object, data, tf);
      });
  bounds_token_ = externalEvents.SubscribeOnRequestedSpawnInFixedBounds(
      [this, start](const InteractableDataPtr& data, const BoundsList& boxes) {
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        for (const auto& box : boxes)
          if (auto object = common_.MainManager->SingleSpawn<BaseTerrainDamageableObject>(data->Template()))
            start(*object, data, box);
      });
}

TerrainInteractableObjectsModule::~TerrainInteractableObjectsModule() { Deinitialize(); }

void TerrainInteractableObjectsModule::Deinitialize() {
  if (external_ == nullptr) return;
  external_->UnsubscribeOnRequestedSpawnInRandomPositions(random_token_);
  external_->UnsubscribeOnRequestedSpawnInFixedPositions(fixed_token_);
  external_->UnsubscribeOnRequestedSpawnInFixedBounds(bounds_token_);
  external_ = nullptr;
}

}  // namespace quillmoor::terrain
