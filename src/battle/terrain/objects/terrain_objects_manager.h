#pragma once
// The battle's owner of the objects standing on the ground that are not vehicles. It places
// objects on random ground points chosen by a spawn config, tracks every object it made, and when
// one asks to be destroyed it reports animals and static props on the terrain-object hub, counts
// them, deinitialises the object and gives it back to the gameplay pool.
//
// Candidate points lie "pointGenerationStepX" apart along the ground between the config's "tfRange";
// a point is refused when its chance weight is below 0.01, when it lies within a vehicle's
// "tankNoSpawnExtentsX" (bounds included), within "nearbyNoSpawnExtentsX" of a status-effect zone
// or of another motion to keep away from, or when the ground there is tilted by "maxSlopeAngle" or
// more. Each placed object removes the candidates closer than the nearby extent plus half its
// width. A placement call synchronises the physics world once, after its last object.
//
// Spawn config file (JSON): {"templates": [{"weight": curve, "template": name}], "chanceCurve":
// curve, "minAmount": 0, "maxAmount": 10, "pointGenerationStepX": 2, "tfRange": [0.02, 0.98],
// "tankNoSpawnExtentsX": 10, "nearbyNoSpawnExtentsX": 5, "maxSlopeAngle": 30}; curves as
// foundation::AnimationCurve reads them. A step that is not positive is refused (it would never
// end). Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/objects/base_terrain_object.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "foundation/components/animation_curve.h"
#include "foundation/flow/callback_list.h"
#include "foundation/random/weighted_list.h"

namespace quillmoor::terrain {

class IMotionResolver;
class ITerrainMotion;

struct WeightedTemplate {
  foundation::AnimationCurve Weight;
  std::string TemplateName;
  std::shared_ptr<engine::GameObject> Template;
};

class TerrainObjectSpawnConfig {
 public:
  std::vector<WeightedTemplate> templates;
  foundation::AnimationCurve chanceCurve;
  int minAmount = 0;
  int maxAmount = 10;
  float pointGenerationStepX = 2.0f;
  float tfRangeMin = 0.02f;
  float tfRangeMax = 0.98f;
  float tankNoSpawnExtentsX = 10.0f;
  float nearbyNoSpawnExtentsX = 5.0f;
  float maxSlopeAngle = 30.0f;

  // Reads the file and loads its templates; throws engine::ContentError naming the file and field.
  static TerrainObjectSpawnConfig Load(const std::string& contentName);
  static TerrainObjectSpawnConfig FromJson(const nlohmann::json& json, const std::string& source);
  // A weighted draw among the templates whose weight curve at `tf` is 0.01 or more; null for none.
  std::shared_ptr<engine::GameObject> GetNextTemplate(float tf) const;
};

class ITerrainObjectEvents {
 public:
  virtual ~ITerrainObjectEvents() = default;
  virtual void DestroyAnimal(engine::Vector2 destroyPosition) = 0;
  virtual void DestroyStaticObject() = 0;
};

class TerrainObjectEvents final : public ITerrainObjectEvents {
 public:
  void DestroyAnimal(engine::Vector2 destroyPosition) override { on_animal_destroyed_.Raise(destroyPosition); }
  void DestroyStaticObject() override { on_static_object_destroyed_.Raise(); }
  int SubscribeOnAnimalDestroyed(std::function<void(engine::Vector2)> callback) {
    return on_animal_destroyed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAnimalDestroyed(int token) { on_animal_destroyed_.Unsubscribe(token); }
  int SubscribeOnStaticObjectDestroyed(std::function<void()> callback) {
    return on_static_object_destroyed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnStaticObjectDestroyed(int token) { on_static_object_destroyed_.Unsubscribe(token); }

 private:
  foundation::CallbackList<engine::Vector2> on_animal_destroyed_;
  foundation::CallbackList<> on_static_object_destroyed_;
};

// The kinds the hub reports; an object says which it is.
enum class TerrainObjectKind { Other, Animal, StaticObject };

struct TerrainObjectsManagerConfig {
  const IMotionResolver* MotionResolver = nullptr;
  // The ground motions of the battle's vehicles, taken once.
  std::vector<const ITerrainMotion*> VehicleMotions;
  // The world-X ranges of the active status-effect zones, asked at each placement.
  std::function<std::vector<engine::Vector2>()> GetAffectPositionsCallback;
  ITerrainObjectEvents* TerrainObjectEvents = nullptr;
};

class TerrainObjectsManager : public engine::Component {
 public:
  // A candidate ground point: its distance along the ground and its chance weight.
  struct Candidate {
    float Distance = 0.0f;
    float ChanceWeight = 0.0f;
    float Weight() const noexcept { return ChanceWeight; }
  };
  using Candidates = foundation::WeightedList<Candidate>;
  using KindOf = std::function<TerrainObjectKind(const BaseTerrainObject&)>;

  static void Describe(engine::ComponentType<TerrainObjectsManager>&) {}

  void Initialize(TerrainObjectsManagerConfig config);
  // Every active object destroyed without events or counting; counters back to 0. Without
  // `returnToPool` the objects stay in this object's tree (which is going away with the level).
  void Deinitialize(bool returnToPool = true);
  bool IsInitialized() const noexcept { return config_.MotionResolver != nullptr; }

  Candidates PrepareRandomPositions(const TerrainObjectSpawnConfig& spawnConfig,
                                    const std::vector<const ITerrainMotion*>* additionalMotionsToExclude) const;
  // Removes the point at `positionIndex` and its neighbours strictly closer than `extentsToRemove`.
  static void RemoveNearbyPositions(int positionIndex, Candidates& positions, float extentsToRemove);

  // Places up to `amount` objects of `spawnConfig` (or of `overrideTemplate`); each new object of
  // type T is handed to `initializeCallback` with its ground parameter.
  template <class T>
  void MultipleSpawn(const TerrainObjectSpawnConfig& spawnConfig, int amount,
                     const std::function<void(T&, float)>& initializeCallback,
                     const std::vector<const ITerrainMotion*>* additionalMotionsToExclude = nullptr,
                     const std::shared_ptr<engine::GameObject>& overrideTemplate = nullptr) {
    MultipleSpawnObjects(
        spawnConfig, amount,
        [&](BaseTerrainObject& object, float tf) {
          auto* typed = dynamic_cast<T*>(&object);
          if (typed != nullptr && initializeCallback) initializeCallback(*typed, tf);
        },
        additionalMotionsToExclude, overrideTemplate);
  }
  // One object from `objectTemplate`, tracked from now on (the physics world synchronised).
  template <class T>
  std::shared_ptr<T> SingleSpawn(const std::shared_ptr<engine::GameObject>& objectTemplate) {
    auto object = SpawnTracked(objectTemplate);
    engine_sync();
    return std::dynamic_pointer_cast<T>(object);
  }
  // Deinitialises and returns to the pool without reporting (the owner takes it back).
  void Release(BaseTerrainObject& object);

  const std::vector<std::shared_ptr<BaseTerrainObject>>& ActiveObjects() const noexcept { return active_objects_; }
  int TotalTerrainObjectsDestroyed() const noexcept { return total_destroyed_; }
  int ActiveAnimalsCount() const noexcept { return active_animals_; }
  // How an object is reported; everything is "other" unless told.
  void SetKindOf(KindOf kindOf) { kind_of_ = std::move(kindOf); }
  // Called before an object goes back to the pool (unregistering it elsewhere).
  void SetOnReleased(std::function<void(BaseTerrainObject&)> callback) { on_released_ = std::move(callback); }
  const IMotionResolver* MotionResolver() const noexcept { return config_.MotionResolver; }

  // How many animals a top-up adds: uniform from max(0, min − active) to max − active; none when
  // the maximum is at or below the live count.
  static int AnimalsToRespawn(int minAnimals, int maxAnimals, int activeAnimals);

 protected:
  void OnDestroy() override;

 private:
  void MultipleSpawnObjects(const TerrainObjectSpawnConfig& spawnConfig, int amount,
                            const std::function<void(BaseTerrainObject&, float)>& initialize,
                            const std::vector<const ITerrainMotion*>* additionalMotionsToExclude,
                            const std::shared_ptr<engine::GameObject>& overrideTemplate);
  std::shared_ptr<BaseTerrainObject> SpawnTracked(const std::shared_ptr<engine::GameObject>& objectTemplate);
  void OnReadyToDestroy(BaseTerrainObject& target);
  void Destroy(std::size_t index, bool giveBack);
  static void engine_sync();

  TerrainObjectsManagerConfig config_;
  std::vector<std::shared_ptr<BaseTerrainObject>> active_objects_;
  std::vector<int> tokens_;
  KindOf kind_of_;
  std::function<void(BaseTerrainObject&)> on_released_;
  int total_destroyed_ = 0;
  int active_animals_ = 0;
};

}  // namespace quillmoor::terrain
