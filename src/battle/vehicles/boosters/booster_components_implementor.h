#pragma once
// The vehicle's booster implementor: it passes a booster's activation to each of the vehicle's
// authored activator components and its deactivation to each deactivator component, in array
// order (the damage receiver for health and armour, the booster effects for the glow).
//
// Template type "BoosterComponentsImplementor", fields "boosterActivatorComponents" and
// "boosterDeactivatorComponents" (references to components of the vehicle). The vehicle
// controller calls Prepare while preparing the vehicle. Main thread only.

#include <vector>

#include "battle/vehicles/boosters/booster_interfaces.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class BoosterComponentsImplementor final : public engine::Component, public IBoosterImplementor {
 public:
  static void Describe(engine::ComponentType<BoosterComponentsImplementor>& type);

  // Template values.
  std::vector<engine::Handle<engine::Component>> boosterActivatorComponents;
  std::vector<engine::Handle<engine::Component>> boosterDeactivatorComponents;

  // Fills both arrays with this object's and its children's components (inactive ones too) that
  // implement each face, leaving out the ones marked to be ignored by holders. The authoring step
  // of a vehicle template; a vehicle built in code calls it once its components are added.
  void FillComponents();

  // Sees the authored components through their faces. A component that has gone or does not
  // implement the face is left out with a warning.
  void Prepare();

  // Every activator in array order.
  void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter* boosterActivator) override;
  // Every deactivator in array order.
  void DeactivateBooster(const settings::IBoosterData& settings) override;

  std::size_t ActivatorCount() const noexcept { return booster_activators_.size(); }
  std::size_t DeactivatorCount() const noexcept { return booster_deactivators_.size(); }

 private:
  // The face next to the component that carries it, so a destroyed component is skipped.
  template <class Face>
  struct Prepared {
    engine::Handle<engine::Component> component;
    Face* face;
  };
  template <class Face>
  static std::vector<Prepared<Face>> PrepareFaces(const std::vector<engine::Handle<engine::Component>>& components,
                                                  const char* faceName);

  std::vector<Prepared<IBoosterActivator>> booster_activators_;
  std::vector<Prepared<IBoosterDeactivator>> booster_deactivators_;
};

// Registers the vehicle's booster component types; safe to call again.
void RegisterBoosterComponents();

}  // namespace quillmoor::vehicles
