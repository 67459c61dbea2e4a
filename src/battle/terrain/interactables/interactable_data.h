/*
 * Carries hazard and pick-up happenings between the terrain and the battle without either side
 * calling the other directly. A config is copied into a data object, which is shared by the
 * spawned objects; when one of them is hit or touched, it calls its data, and the data raises the
 * event of its kind on the hub. The hub's three interfaces are crossed: what is sent through one
 * side is generally subscribed to on another. Spawn requests go from the manager side to external
 * subscribers, turn starts from the external side to internal ones, and object events from the
 * internal side to manager subscribers. Data objects keep a plain pointer to the hub, so it has to
 * outlive them.
 */
#pragma once
// The battlefield's hazards and pick-ups as the terrain sees them: their kinds, their authored
// configs, the data one spawn request shares among its objects, and the interactable-object hub
// (handed out as its external, internal and manager sides). An object never acts on the battle by
// itself: its data sends a typed event on the hub's internal side and the interactable objects
// manager (above the terrain) fires the weapon or gives the booster. The collector of a pick-up is
// the vehicle's controller, passed as a component. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/settings/enums.h"
#include "engine/core/type_enum.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/flow/event_hub.h"
#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::terrain {

class TerrainObjectSpawnConfig;

// The values are written out, so a kind added in the middle does not renumber the others.
enum class TerrainInteractableObjectType : std::int32_t {
  None = 0,
  Barrel = 1,
  Mine = 2,
  ResourcesPack = 3,
  HealPack = 4,
  Drone = 5
};
// The names are listed by hand, so a new kind has to be added here as well as in the enum.
QM_ENUM_NAMES(TerrainInteractableObjectType, None, Barrel, Mine, ResourcesPack, HealPack, Drone);

// The heal booster a heal pack gives (the least form of a bonus box's heal data).
class HealsBoxData final : public settings::IBoosterData {
 public:
  // A default object has the id "heal_pack" and a multiplier of 0; both can be set only through
  // the other constructor, as the class has no setters.
  HealsBoxData() = default;
  HealsBoxData(std::string id, float multiplier) : id_(std::move(id)), multiplier_(multiplier) {}
  const std::string& Id() const override { return id_; }
  float Multiplier() const override { return multiplier_; }

 private:
  std::string id_ = "heal_pack";
  float multiplier_ = 0.0f;
};

// The currency a resources pack pays.
struct ResourcesBoxData {
  // The member has the same name as its type, so the type is written with its namespace.
  settings::CurrencyType CurrencyType = settings::CurrencyType::Soft;
  std::int32_t Amount = 0;
};

// The part common to all kinds. The data classes pass Template on to their base, while Id and
// TemplateName travel along inside the copied config.
struct TerrainInteractableObjectConfig {
  std::string Id;
  std::string TemplateName;
  std::shared_ptr<engine::GameObject> Template;
};

// Two weapons, since being damaged and being collided with are separate events. The barrel's data
// does not choose between them: it sends a different event for each, and the receiver reads the
// template from Config(). There is no turn count here, and BarrelData gives its base 0.
struct BarrelConfig : TerrainInteractableObjectConfig {
  std::shared_ptr<engine::GameObject> WeaponTemplateOnDamaged;
  std::shared_ptr<engine::GameObject> WeaponTemplateOnCollided;
};

// Delay is reported through CollisionReactionDelay and the turn count through the base class, so a
// terrain object can use both without knowing that it is a mine.
struct MineConfig : TerrainInteractableObjectConfig {
  float Delay = 0.0f;
  std::shared_ptr<engine::GameObject> WeaponTemplate;
  std::int32_t TurnsCountToActivation = 0;
};

// The booster is held by value and is copied with the config, so each data object has its own,
// while the templates stay shared.
struct HealPackConfig : TerrainInteractableObjectConfig {
  HealsBoxData BoosterData;
  std::shared_ptr<engine::GameObject> WeaponTemplate;
  std::int32_t TurnsCountToActivation = 0;
};

struct ResourcesPackConfig : TerrainInteractableObjectConfig {
  ResourcesBoxData BoosterData;
  std::int32_t TurnsCountToActivation = 0;
};

// The rate is a share of a vehicle's maximum health in the form HealthFor takes, so 0.25 means a
// quarter. MaxDelay is handed to the drone's motion controller after initialization and is the
// upper limit of its random rest between moves, not a fixed wait.
struct DroneConfig : TerrainInteractableObjectConfig {
  std::shared_ptr<engine::GameObject> FallingForceTemplate;
  float HealthPointTankRate = 0.25f;
  float MaxDelay = 2.0f;
};

// One authored map placement: a config of a kind at each listed ground parameter (0…1).
struct InteractableObjectsSpawnSettings {
  TerrainInteractableObjectType InteractableObjectType = TerrainInteractableObjectType::None;
  std::string InteractableObjectId;
  std::vector<float> Positions;
};

// Declared ahead because the event lists and interfaces below refer to the data classes, while
// those classes call the internal interface in their inline methods. References are enough until
// the definitions follow.
class ITerrainInteractableObjectInternalEvents;
class BarrelData;
class MineData;
class HealPackData;
class ResourcesPackData;
class DroneData;

// What one kind of object does when something happens to it. One instance serves several objects,
// so it holds nothing about a single one: the handlers are given the transform of the object
// concerned, and any state of a particular object belongs in that object.
class TerrainInteractableObjectData {
 public:
  // The maximum health defaults to 1, and the drone is the only kind below that passes its own.
  // The hub is taken by reference, so it cannot be left out, and is stored as a pointer.
  TerrainInteractableObjectData(ITerrainInteractableObjectInternalEvents& events,
                                std::shared_ptr<engine::GameObject> objectTemplate, std::int32_t turnsCountToActivation,
                                std::int32_t maxHealthPoints = 1)
      : events_(&events),
        template_(std::move(objectTemplate)),
        turns_count_to_activation_(turnsCountToActivation),
        max_health_points_(maxHealthPoints) {}
  virtual ~TerrainInteractableObjectData() = default;

  const std::shared_ptr<engine::GameObject>& Template() const noexcept { return template_; }
  std::int32_t TurnsCountToActivation() const noexcept { return turns_count_to_activation_; }
  std::int32_t MaxHealthPoints() const noexcept { return max_health_points_; }

  virtual TerrainInteractableObjectType Type() const = 0;
  // The defaults describe a kind that reacts to a collision without delay and has no turn timer;
  // kinds that differ override them.
  virtual float CollisionReactionDelay() const { return 0.0f; }
  virtual bool HasGameTurnsTimer() const { return false; }
  // The collector may matter to a kind or not: packs pass it on, while barrels, mines and drones
  // ignore it.
  virtual void HandleCollided(engine::Component* collector, engine::Transform& transform) = 0;
  virtual void HandleDamaged(engine::Transform& transform) = 0;

 protected:
  // A const method that returns a mutable hub, because the pointer is const here and not the hub
  // behind it.
  ITerrainInteractableObjectInternalEvents& Events() const { return *events_; }

 private:
  // Not owned: the hub must live as long as any data object that can still send an event.
  ITerrainInteractableObjectInternalEvents* events_;
  std::shared_ptr<engine::GameObject> template_;
  std::int32_t turns_count_to_activation_;
  std::int32_t max_health_points_;
};

using InteractableDataPtr = std::shared_ptr<TerrainInteractableObjectData>;
using BoundsList = std::vector<foundation::Bounds>;

// Each entry names an event and its argument types, and the hub macros expand the same list into
// subscriptions and listener lists. These three are raised by the manager side's RequestSpawn
// methods, one for each way of placing objects: random positions, given ground parameters or
// boxes.
#define QM_INTERACTABLE_EXTERNAL_EVENTS(X)                                                 \
  X(RequestedSpawnInRandomPositions, const InteractableDataPtr&, const TerrainObjectSpawnConfig&) \
  X(RequestedSpawnInFixedPositions, const InteractableDataPtr&, const std::vector<float>&)        \
  X(RequestedSpawnInFixedBounds, const InteractableDataPtr&, const BoundsList&)

// Raised by SendStartTurn on the external side, so objects that hold only the internal side can
// follow the turns.
#define QM_INTERACTABLE_INTERNAL_EVENTS(X) X(StartTurn, int)

// The first entry is raised by ProcessSettingsAndSpawn on the external side and the others by the
// internal side's Send methods. A new entry also needs a sending method on an interface and its
// override in the hub, as the macros do not produce those. The pack collisions carry the
// collector, because the receiver has to know who gets the reward.
#define QM_INTERACTABLE_MANAGER_EVENTS(X)                                         \
  X(RequestedProcessSettingsAndSpawn, const InteractableObjectsSpawnSettings&)    \
  X(BarrelCollided, const BarrelData&, engine::Transform&)                        \
  X(BarrelDamaged, const BarrelData&, engine::Transform&)                         \
  X(MineCollided, const MineData&, engine::Transform&)                            \
  X(HealPackCollided, const HealPackData&, engine::Transform&, engine::Component*) \
  X(HealPackDamaged, const HealPackData&, engine::Transform&)                     \
  X(ResourcesPackCollided, const ResourcesPackData&, engine::Transform&, engine::Component*) \
  X(DroneLethalDamaged, const DroneData&, engine::Transform&, engine::Component*)

// The side for the battle's flow: it sends turn starts and authored placements in, and its
// subscribers receive the resulting spawn requests.
class ITerrainInteractableObjectExternalEvents {
 public:
  virtual ~ITerrainInteractableObjectExternalEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_INTERACTABLE_EXTERNAL_EVENTS)
  // The turn flow, at each turn start: the number of turns started in this battle, from 1.
  virtual void SendStartTurn(int turn) = 0;
  virtual void ProcessSettingsAndSpawn(const InteractableObjectsSpawnSettings& settings) = 0;
};

// The side the data objects hold. Each Send method takes the concrete data type, so a subscriber
// can read that kind's config without a cast.
class ITerrainInteractableObjectInternalEvents {
 public:
  virtual ~ITerrainInteractableObjectInternalEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_INTERACTABLE_INTERNAL_EVENTS)
  virtual void SendBarrelCollided(const BarrelData& data, engine::Transform& transform) = 0;
  virtual void SendBarrelDamaged(const BarrelData& data, engine::Transform& transform) = 0;
  virtual void SendMineCollided(const MineData& data, engine::Transform& transform) = 0;
  virtual void SendHealPackCollided(const HealPackData& data, engine::Transform& transform,
                                    engine::Component* collector) = 0;
  virtual void SendHealPackDamaged(const HealPackData& data, engine::Transform& transform) = 0;
  virtual void SendResourcesPackCollided(const ResourcesPackData& data, engine::Transform& transform,
                                         engine::Component* collector) = 0;
  virtual void SendDroneLethalDamaged(const DroneData& data, engine::Transform& transform,
                                      engine::Component* shooter) = 0;
};

// The side that answers: its subscribers hear of placements and object events, and its methods ask
// for the objects to be spawned.
class ITerrainInteractableObjectManagerEvents {
 public:
  virtual ~ITerrainInteractableObjectManagerEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_INTERACTABLE_MANAGER_EVENTS)
  virtual void RequestSpawnInRandomPositions(const InteractableDataPtr& data,
                                             const TerrainObjectSpawnConfig& spawnConfig) = 0;
  virtual void RequestSpawnInFixedPositions(const InteractableDataPtr& data, const std::vector<float>& positions) = 0;
  virtual void RequestSpawnInFixedBounds(const InteractableDataPtr& data, const BoundsList& boxes) = 0;
};

// One object implements all three sides, which is how an event sent through one interface reaches
// subscribers of another. It cannot be copied, since a copy would be a second hub separate from
// the one that data objects point to.
class TerrainInteractableObjectEvents final : public ITerrainInteractableObjectExternalEvents,
                                              public ITerrainInteractableObjectInternalEvents,
                                              public ITerrainInteractableObjectManagerEvents {
 public:
  TerrainInteractableObjectEvents() = default;
  TerrainInteractableObjectEvents(const TerrainInteractableObjectEvents&) = delete;
  TerrainInteractableObjectEvents& operator=(const TerrainInteractableObjectEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_INTERACTABLE_EXTERNAL_EVENTS)
  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_INTERACTABLE_INTERNAL_EVENTS)
  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_INTERACTABLE_MANAGER_EVENTS)

  void SendStartTurn(int turn) override { on_StartTurn_.Raise(turn); }
  // Only passes the settings on; turning them into data objects and spawn requests is left to the
  // subscribers.
  void ProcessSettingsAndSpawn(const InteractableObjectsSpawnSettings& settings) override {
    on_RequestedProcessSettingsAndSpawn_.Raise(settings);
  }
  void SendBarrelCollided(const BarrelData& data, engine::Transform& transform) override {
    on_BarrelCollided_.Raise(data, transform);
  }
  void SendBarrelDamaged(const BarrelData& data, engine::Transform& transform) override {
    on_BarrelDamaged_.Raise(data, transform);
  }
  void SendMineCollided(const MineData& data, engine::Transform& transform) override {
    on_MineCollided_.Raise(data, transform);
  }
  void SendHealPackCollided(const HealPackData& data, engine::Transform& transform,
                            engine::Component* collector) override {
    on_HealPackCollided_.Raise(data, transform, collector);
  }
  void SendHealPackDamaged(const HealPackData& data, engine::Transform& transform) override {
    on_HealPackDamaged_.Raise(data, transform);
  }
  void SendResourcesPackCollided(const ResourcesPackData& data, engine::Transform& transform,
                                 engine::Component* collector) override {
    on_ResourcesPackCollided_.Raise(data, transform, collector);
  }
  void SendDroneLethalDamaged(const DroneData& data, engine::Transform& transform,
                              engine::Component* shooter) override {
    on_DroneLethalDamaged_.Raise(data, transform, shooter);
  }
  void RequestSpawnInRandomPositions(const InteractableDataPtr& data,
                                     const TerrainObjectSpawnConfig& spawnConfig) override {
    on_RequestedSpawnInRandomPositions_.Raise(data, spawnConfig);
  }
  void RequestSpawnInFixedPositions(const InteractableDataPtr& data, const std::vector<float>& positions) override {
    on_RequestedSpawnInFixedPositions_.Raise(data, positions);
  }
  void RequestSpawnInFixedBounds(const InteractableDataPtr& data, const BoundsList& boxes) override {
    on_RequestedSpawnInFixedBounds_.Raise(data, boxes);
  }

 private:
  // Defines the on_..._ members that the methods above raise. They are private, so an event can be
  // raised only through a sending method.
  QM_HUB_DEFINE_LISTS(QM_INTERACTABLE_EXTERNAL_EVENTS)
  QM_HUB_DEFINE_LISTS(QM_INTERACTABLE_INTERNAL_EVENTS)
  QM_HUB_DEFINE_LISTS(QM_INTERACTABLE_MANAGER_EVENTS)
};

// ---- The kinds' data

class BarrelData final : public TerrainInteractableObjectData {
 public:
  // The config is copied, so later changes to the caller's config do not reach objects already
  // spawned. The 0 is the turn count, and HasGameTurnsTimer keeps its default of false.
  BarrelData(ITerrainInteractableObjectInternalEvents& events, const BarrelConfig& config)
      : TerrainInteractableObjectData(events, config.Template, 0), config_(config) {}
  const BarrelConfig& Config() const noexcept { return config_; }
  TerrainInteractableObjectType Type() const override { return TerrainInteractableObjectType::Barrel; }
  void HandleCollided(engine::Component*, engine::Transform& transform) override {
    Events().SendBarrelCollided(*this, transform);
  }
  void HandleDamaged(engine::Transform& transform) override { Events().SendBarrelDamaged(*this, transform); }

 private:
  BarrelConfig config_;
};

class MineData final : public TerrainInteractableObjectData {
 public:
  MineData(ITerrainInteractableObjectInternalEvents& events, const MineConfig& config)
      : TerrainInteractableObjectData(events, config.Template, config.TurnsCountToActivation), config_(config) {}
  const MineConfig& Config() const noexcept { return config_; }
  TerrainInteractableObjectType Type() const override { return TerrainInteractableObjectType::Mine; }
  float CollisionReactionDelay() const override { return config_.Delay; }
  bool HasGameTurnsTimer() const override { return true; }
  void HandleCollided(engine::Component*, engine::Transform& transform) override {
    Events().SendMineCollided(*this, transform);
  }
  // Damage sends no event for a mine; only a collision does.
  void HandleDamaged(engine::Transform&) override {}

 private:
  MineConfig config_;
};

class HealPackData final : public TerrainInteractableObjectData {
 public:
  HealPackData(ITerrainInteractableObjectInternalEvents& events, const HealPackConfig& config)
      : TerrainInteractableObjectData(events, config.Template, config.TurnsCountToActivation), config_(config) {}
  const HealPackConfig& Config() const noexcept { return config_; }
  TerrainInteractableObjectType Type() const override { return TerrainInteractableObjectType::HealPack; }
  bool HasGameTurnsTimer() const override { return true; }
  // Passes the collector on, unlike the damage handler below, where nobody picks the pack up and
  // only the place is needed.
  void HandleCollided(engine::Component* collector, engine::Transform& transform) override {
    Events().SendHealPackCollided(*this, transform, collector);
  }
  void HandleDamaged(engine::Transform& transform) override { Events().SendHealPackDamaged(*this, transform); }

 private:
  HealPackConfig config_;
};

class ResourcesPackData final : public TerrainInteractableObjectData {
 public:
  ResourcesPackData(ITerrainInteractableObjectInternalEvents& events, const ResourcesPackConfig& config)
      : TerrainInteractableObjectData(events, config.Template, config.TurnsCountToActivation), config_(config) {}
  const ResourcesPackConfig& Config() const noexcept { return config_; }
  TerrainInteractableObjectType Type() const override { return TerrainInteractableObjectType::ResourcesPack; }
  bool HasGameTurnsTimer() const override { return true; }
  void HandleCollided(engine::Component* collector, engine::Transform& transform) override {
    Events().SendResourcesPackCollided(*this, transform, collector);
  }
  // Damage has no effect through this data, so a resources pack reports only its collection.
  void HandleDamaged(engine::Transform&) override {}

 private:
  ResourcesPackConfig config_;
};

// A drone's collision and ordinary damage send nothing. Its one event is the lethal hit, which
// DroneObject reports directly through HandleLethalDamaged; that method is not part of the base
// class, so the caller has to cast to this type first.
class DroneData final : public TerrainInteractableObjectData {
 public:
  DroneData(ITerrainInteractableObjectInternalEvents& events, const DroneConfig& config, std::int32_t maxHealthPoints)
      : TerrainInteractableObjectData(events, config.Template, 0, maxHealthPoints), config_(config) {}
  const DroneConfig& Config() const noexcept { return config_; }
  TerrainInteractableObjectType Type() const override { return TerrainInteractableObjectType::Drone; }
  void HandleCollided(engine::Component*, engine::Transform&) override {}
  void HandleDamaged(engine::Transform&) override {}
  void HandleLethalDamaged(engine::Transform& transform, engine::Component* shooter) {
    Events().SendDroneLethalDamaged(*this, transform, shooter);
  }
  // The drone's health: the rate of the vehicle's, cut toward zero.
  static std::int32_t HealthFor(float healthPointTankRate, std::int32_t vehicleMaxHealthPoints) {
    // A rate of 0.25 on 1003 health gives 250.75 and so 250. A small product can come out as 0:
    // the same rate on 3 health gives 0.75, which is cut to 0.
    return static_cast<std::int32_t>(healthPointTankRate * static_cast<float>(vehicleMaxHealthPoints));
  }

 private:
  DroneConfig config_;
};

}  // namespace quillmoor::terrain
