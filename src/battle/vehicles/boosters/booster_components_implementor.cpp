/*
 * Forwards a vehicle's booster calls to its components in three steps. FillComponents gathers the
 * components into the two template arrays, Prepare turns those arrays into lists of ready-cast
 * faces, and the activate and deactivate calls walk the lists. A change to the arrays therefore
 * has no effect until Prepare runs again, and before the first Prepare both calls reach nothing.
 */
#include "battle/vehicles/boosters/booster_components_implementor.h"

#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/game_object.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::vehicles {

namespace {

// The faces are not engine components themselves, so the search takes every component under the
// root and tests each one by a dynamic cast.
template <class Face>
std::vector<engine::Handle<engine::Component>> CollectFaces(const engine::GameObject& root) {
  std::vector<engine::Handle<engine::Component>> collected;
  for (const auto& component : root.GetComponentsInChildren<engine::Component>(true)) {
    // Tested first, so a component that carries both this mark and the wanted face is still left
    // out.
    if (dynamic_cast<const weapons::IHolderIgnorableComponent*>(component.get()) != nullptr) continue;
    if (dynamic_cast<const Face*>(component.get()) != nullptr) collected.emplace_back(component);
  }
  return collected;
}

}  // namespace

void BoosterComponentsImplementor::Describe(engine::ComponentType<BoosterComponentsImplementor>& type) {
  type.Field("boosterActivatorComponents", &BoosterComponentsImplementor::boosterActivatorComponents)
      .Field("boosterDeactivatorComponents", &BoosterComponentsImplementor::boosterDeactivatorComponents);
}

void BoosterComponentsImplementor::FillComponents() {
  boosterActivatorComponents = CollectFaces<IBoosterActivator>(GetGameObject());
  boosterDeactivatorComponents = CollectFaces<IBoosterDeactivator>(GetGameObject());
}

template <class Face>
std::vector<BoosterComponentsImplementor::Prepared<Face>> BoosterComponentsImplementor::PrepareFaces(
    const std::vector<engine::Handle<engine::Component>>& components, const char* faceName) {
  std::vector<Prepared<Face>> prepared;
  prepared.reserve(components.size());
  for (const auto& handle : components) {
    engine::Component* component = handle.Get();
    // Casting a null pointer gives null, so a component that has gone and one of the wrong kind
    // end in the same warning.
    Face* face = dynamic_cast<Face*>(component);
    if (face == nullptr) {
      framework::CustomDebug::LogWarningFormat("Booster implementor: a {0} component is missing or of the wrong kind",
                                               faceName);
      continue;
    }
    prepared.push_back({handle, face});
  }
  return prepared;
}

// Both lists are replaced, not extended, so preparing twice does not make a component act twice.
void BoosterComponentsImplementor::Prepare() {
  booster_activators_ = PrepareFaces<IBoosterActivator>(boosterActivatorComponents, "booster activator");
  booster_deactivators_ = PrepareFaces<IBoosterDeactivator>(boosterDeactivatorComponents, "booster deactivator");
}

void BoosterComponentsImplementor::ActivateBooster(const settings::IBoosterData& settings,
                                                   weapons::IShooter* boosterActivator) {
  // The handle is tested before the face is touched, because the face is a bare pointer that
  // dangles once its component is gone.
  for (const auto& activator : booster_activators_)
    if (activator.component) activator.face->ActivateBooster(settings, boosterActivator);
}

void BoosterComponentsImplementor::DeactivateBooster(const settings::IBoosterData& settings) {
  for (const auto& deactivator : booster_deactivators_)
    if (deactivator.component) deactivator.face->DeactivateBooster(settings);
}

void RegisterBoosterComponents() {
  engine::ComponentRegistry::RegisterOnce<BoosterComponentsImplementor>("BoosterComponentsImplementor");
}

}  // namespace quillmoor::vehicles
