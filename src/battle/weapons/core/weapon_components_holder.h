#pragma once
// The components of a weapon template sorted by the interfaces they implement, and the calls of
// one use on them in a fixed order.
//
// Collection: the first time an instance is asked for its lists, it collects from its own object
// and every child (inactive ones too), in depth-first order, the components implementing each
// interface; components carrying IHolderIgnorableComponent (the Weapon and the holder) are
// dropped, except from the splash damage dealers. The AI aim correction and the cast collision
// detection are looked up on the holder's own object only. Prepare rebuilds the run-time arrays
// from these lists at every use.
//
// The fixed step of one weapon:
//   1. every motion in order: UpdateVelocity(dt), then UpdateTranslation(dt) of that motion;
//   2. every fixed-updatable component in order: CustomFixedUpdate(dt) (they see this step's
//      velocities and translations before anything has moved);
//   3. every motion in order: UpdatePosition(dt), then UpdateRotation(dt).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class ILauncher {
 public:
  virtual ~ILauncher() = default;
  virtual const std::vector<std::shared_ptr<IMotion>>& Motions() = 0;
  // The first motion, or null.
  virtual std::shared_ptr<IMotion> MainMotion() = 0;
  // Launch(aimVector of the current iteration) on every motion, in order.
  virtual void Launch(const IShotData& shotData) = 0;
};

class WeaponComponentsHolder final : public engine::Component,
                                     public IHolderIgnorableComponent,
                                     public IPreparable,
                                     public IExternalSettingsReceiver,
                                     public IInitializable,
                                     public IDeinitializable,
                                     public ILauncher,
                                     public IFixedUpdatable,
                                     public IColorSchemeChanger,
                                     public IPoolBlocker,
                                     public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<WeaponComponentsHolder>&) {}

  // Collects the lists when they are not collected yet (see above).
  void CollectComponents() const;
  // Collects again, e.g. after components were added in code.
  void RecollectComponents();

  void Prepare() override;
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void ApplyColorScheme(const terrain::ColorScheme& colorScheme) override;
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  const std::vector<std::shared_ptr<IMotion>>& Motions() override;
  std::shared_ptr<IMotion> MainMotion() override;
  void Launch(const IShotData& shotData) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  // True when every pool-blocker component answers true (true without any).
  bool CanReturnToPool() const override;
  std::shared_ptr<engine::GameObject> SceneObject() const override;

  const std::vector<std::shared_ptr<ISplashDamageDealer>>& DamageDealers();
  std::shared_ptr<IAiAimCorrection> AiAimCorrection();
  std::shared_ptr<ICastCollisionDetection> CastCollisionDetection();

  // The collected lists, in the order their calls are made.
  struct Lists {
    std::vector<std::shared_ptr<IPreparable>> preparables;
    std::vector<std::shared_ptr<IExternalSettingsReceiver>> externalSettingsReceivers;
    std::vector<std::shared_ptr<IInitializable>> initables;
    std::vector<std::shared_ptr<IDeinitializable>> deinitializables;
    std::vector<std::shared_ptr<IFixedUpdatable>> fixedUpdatables;
    std::vector<std::shared_ptr<IMotion>> motions;
    std::vector<std::shared_ptr<IColorSchemeChanger>> colorSchemeChangers;
    std::vector<std::shared_ptr<IPoolBlockerComponent>> poolBlockers;
    std::vector<std::shared_ptr<IBonusApplier<IWeaponBonus>>> bonusAppliers;
    std::vector<std::shared_ptr<ISplashDamageDealer>> damageDealers;
    std::shared_ptr<IAiAimCorrection> aiAimCorrection;
    std::shared_ptr<ICastCollisionDetection> castCollisionDetection;
  };
  const Lists& AuthoredLists();

 private:
  // The fixed step's calls, read from one line of the holder instead of the lists and their two
  // buffers: the run-time motions and fixed updatables as raw pointers (runtime_ keeps them
  // alive), set by Prepare when they fit; otherwise the step walks the lists.
  struct alignas(64) Step {
    static constexpr std::size_t kMotions = 2;
    static constexpr std::size_t kUpdatables = 5;
    IMotion* motions[kMotions] = {};
    IFixedUpdatable* updatables[kUpdatables] = {};
    std::uint8_t motion_count = 0;
    std::uint8_t updatable_count = 0;
    bool fits = false;
  };
  Step step_;
  void ListStep();

  // Collected on first need, also from const queries.
  mutable Lists authored_;
  mutable bool collected_ = false;
  Lists runtime_;
};

// The holder's filter: `components` less those carrying IHolderIgnorableComponent and those in
// `excluded`.
struct ComponentHolderExtensions {
  template <class T>
  static std::vector<std::shared_ptr<T>> GetFilteredComponents(const std::vector<std::shared_ptr<T>>& components) {
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& component : components)
      if (dynamic_cast<const IHolderIgnorableComponent*>(component.get()) == nullptr) kept.push_back(component);
    return kept;
  }
  template <class T, class E>
  static std::vector<std::shared_ptr<T>> GetFilteredComponents(const std::vector<std::shared_ptr<T>>& components,
                                                               const std::vector<std::shared_ptr<E>>& excluded) {
    std::vector<std::shared_ptr<T>> remaining;
    for (const auto& component : components) {
      bool isExcluded = false;
      for (const auto& other : excluded)
        if (dynamic_cast<const void*>(other.get()) == dynamic_cast<const void*>(component.get())) isExcluded = true;
      if (!isExcluded) remaining.push_back(component);
    }
    return GetFilteredComponents(remaining);
  }
};

}  // namespace quillmoor::weapons
