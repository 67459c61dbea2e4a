/*
 * Fills the ground with objects through the shared TerrainObjectsManager: props once, animals at
 * start and again after turns, interactable objects on request. Each module spawns through the
 * manager, then sets anchors and initializes the object in a callback; an object whose Initialize
 * throws is logged and released, and the rest carry on. The animal and interactable modules
 * subscribe with callbacks that hold a raw this, so their destructors unsubscribe through
 * Deinitialize, and the event hubs must still exist at that point.
 */
#include "battle/terrain/objects/terrain_object_modules.h"

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/terrain/animals/animal.h"
#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "battle/terrain/props/static_terrain_object.h"
#include "engine/core/log.h"

namespace quillmoor::terrain {

FoliageModule::FoliageModule(const ModuleCommonSettings& common, const TerrainObjectSpawnConfig& foliageSpawnConfig) {
  if (common.MainManager == nullptr || common.TerrainEvents == nullptr || common.MotionResolver == nullptr) return;
  TerrainObjectsManager& manager = *common.MainManager;
  const float maxSlopeAngle = foliageSpawnConfig.maxSlopeAngle;
  // Nothing is kept after the constructor: the callback refers to the caller's settings, whereas
  // the other two modules copy them because their callbacks run later.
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

// ---- Animals

AnimalsModule::AnimalsModule(const ModuleCommonSettings& common, TerrainObjectSpawnConfig animalsSpawnConfig,
                             std::vector<const ITerrainMotion*> tankMotions)
    : common_(common), config_(std::move(animalsSpawnConfig)), tank_motions_(std::move(tankMotions)) {
  min_ = config_.minAmount;
  // An override replaces only the upper bound; it also sets how many animals the first placement
  // asks for.
  max_ = foundation::OverrideDevContentProperties::TerrainAnimalMaxCount().value_or(config_.maxAmount);
  if (common_.LevelFlowEvents != nullptr)
    post_turn_token_ = common_.LevelFlowEvents->SubscribeOnPostTurnStarted([this](vehicles::VehicleEntity&) {
      // Caught here so that a failed top-up does not throw into whoever raises the turn event.
      try {
        RespawnAnimals();
      } catch (...) {
        engine::LogCurrentException("animals: the post-turn top-up");
      }
    });
  // No animals are placed yet, so there is nothing to keep away from.
  Spawn(max_, nullptr);
}

AnimalsModule::~AnimalsModule() { Deinitialize(); }

void AnimalsModule::Deinitialize() {
  // Token 0 means no subscription; clearing it afterwards lets the destructor repeat this call
  // harmlessly.
  if (common_.LevelFlowEvents != nullptr && post_turn_token_ != 0)
    common_.LevelFlowEvents->UnsubscribeOnPostTurnStarted(post_turn_token_);
  post_turn_token_ = 0;
}

void AnimalsModule::Spawn(int amount, const std::vector<const ITerrainMotion*>* keepAwayFrom) {
  if (common_.MainManager == nullptr || common_.TerrainEvents == nullptr || common_.MotionResolver == nullptr) return;
  TerrainObjectsManager& manager = *common_.MainManager;
  manager.MultipleSpawn<AnimalTerrainObject>(
      config_, amount,
      [this, &manager](AnimalTerrainObject& animal, float tf) {
        animal.SetAnchors(common_.Anchors);
        // Handling the failure per animal lets the remaining ones of the same batch still be
        // placed.
        try {
          animal.Initialize(tf, *common_.TerrainEvents, common_.Affectables, *common_.MotionResolver, common_.VfxRoot(),
                            tank_motions_, common_.FxController, common_.SoundManager);
        } catch (...) {
          engine::LogCurrentException("animals: an animal could not start");
          manager.Release(animal);
        }
      },
      keepAwayFrom);
}

void AnimalsModule::RespawnAnimals() {
  if (common_.MainManager == nullptr) return;
  // With bounds 2 and 5 and one live animal, between 1 and 4 are added; with five live, none.
  const int add = TerrainObjectsManager::AnimalsToRespawn(min_, max_, common_.MainManager->ActiveAnimalsCount());
  if (add <= 0) return;
  std::vector<const ITerrainMotion*> live;
  // The manager's list mixes object kinds, so the cast picks out the animals. The vector is local,
  // so the pointer handed to Spawn is good only during that call.
  for (const auto& object : common_.MainManager->ActiveObjects())
    if (auto* animal = dynamic_cast<const AnimalTerrainObject*>(object.get())) live.push_back(animal->Motion());
  Spawn(add, &live);
}

// ---- Interactable objects

TerrainInteractableObjectsModule::TerrainInteractableObjectsModule(
    const ModuleCommonSettings& common, ITerrainInteractableObjectExternalEvents& externalEvents,
    ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme)
    : common_(common), external_(&externalEvents), internal_(&internalEvents), color_scheme_(colorScheme) {
  // Shared by the three subscriptions. The type of where, a ground parameter or a box, selects the
  // Initialize overload. MainManager is used unchecked in the catch because each subscription
  // tests it before spawning.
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
        // A request without data or a template is dropped, as there would be nothing to spawn.
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        common_.MainManager->MultipleSpawn<BaseTerrainDamageableObject>(
            spawnConfig, spawnConfig.maxAmount,
            [&](BaseTerrainDamageableObject& object, float tf) { start(object, data, tf); }, nullptr, data->Template());
      });
  fixed_token_ = externalEvents.SubscribeOnRequestedSpawnInFixedPositions(
      [this, start](const InteractableDataPtr& data, const std::vector<float>& positions) {
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        // One spawn is tried per entry, so a position listed twice is tried twice; a spawn that
        // gives null is skipped and the loop goes on.
        for (const float tf : positions)
          if (auto object = common_.MainManager->SingleSpawn<BaseTerrainDamageableObject>(data->Template()))
            start(*object, data, tf);
      });
  bounds_token_ = externalEvents.SubscribeOnRequestedSpawnInFixedBounds(
      [this, start](const InteractableDataPtr& data, const BoundsList& boxes) {
        if (!data || !data->Template() || common_.MainManager == nullptr) return;
        // Same as for fixed positions, but the whole box is passed on and the object's own
        // Initialize settles where in it to sit.
        for (const auto& box : boxes)
          if (auto object = common_.MainManager->SingleSpawn<BaseTerrainDamageableObject>(data->Template()))
            start(*object, data, box);
      });
}

TerrainInteractableObjectsModule::~TerrainInteractableObjectsModule() { Deinitialize(); }

void TerrainInteractableObjectsModule::Deinitialize() {
  // A null external_ marks the module as already shut down, so an explicit call followed by the
  // destructor unsubscribes once.
  if (external_ == nullptr) return;
  external_->UnsubscribeOnRequestedSpawnInRandomPositions(random_token_);
  external_->UnsubscribeOnRequestedSpawnInFixedPositions(fixed_token_);
  external_->UnsubscribeOnRequestedSpawnInFixedBounds(bounds_token_);
  external_ = nullptr;
}

}  // namespace quillmoor::terrain
