/*
 * Walks a weapon's object tree, sorts its components by interface and forwards each call of a
 * weapon's use to the matching list in walk order. authored_ holds the collected lists and is
 * filled on first need. Prepare copies it to runtime_, which settings, bonus, colours, Initialize,
 * Launch, the fixed step and Deinitialize go through, so on a new instance they reach nothing
 * before Prepare. The queries for motions, damage dealers, aim, casts and pool return read
 * authored_ and work without it. The fixed step has a short form in step_, whose raw pointers hold
 * only while runtime_ is unchanged.
 */
#include "battle/weapons/core/weapon_components_holder.h"

#include <memory>
#include <vector>

#include "battle/weapons/core/weapon_component_data.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"

namespace quillmoor::weapons {
namespace {

// One component of the subtree, as a walk of the object and then each child finds it.
struct Found {
  // Borrowed, so the walk touches no reference count; component lists must not change between Walk
  // and the last Collect.
  const std::shared_ptr<engine::Component>* component;
  // Worked out once per component, so each filtered Collect tests a flag instead of casting again.
  bool ignorable;
};

// The subtree's components in the order GetComponentsInChildren(true) lists them; the object
// outlives the collection, so the entries point into its own lists.
void Walk(const engine::GameObject& object, std::vector<Found>& out) {
  for (const auto& component : object.GetAllComponents())
    out.push_back({&component, engine::component_cast::Cast<IHolderIgnorableComponent>(component.get()) != nullptr});
  // Depth first: a root with children A and B, where A has a child C, is listed as root, A, C, B.
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) Walk(object.GetChild(i), out);
}

// What GetComponentsInChildren<T>(true), filtered or not, gives; one walk serves every interface.
template <class T>
std::vector<std::shared_ptr<T>> Collect(const std::vector<Found>& found, bool filtered) {
  std::vector<std::shared_ptr<T>> kept;
  for (const Found& entry : found) {
    if (filtered && entry.ignorable) continue;
    // The pointer kept below shares ownership of the whole component but points at its T part. A
    // component with several interfaces ends up in several lists.
    if (auto* match = engine::component_cast::Cast<T>(entry.component->get()))
      kept.emplace_back(*entry.component, match);
  }
  return kept;
}

}  // namespace

void WeaponComponentsHolder::CollectComponents() const {
  if (collected_) return;
  const engine::GameObject& root = GetGameObject();
  std::vector<Found> found;
  Walk(root, found);
  // Filled aside and moved in at the end: if a step throws, authored_ keeps its former content,
  // collected_ stays false and the next call collects anew.
  Lists lists;
  // The filter matters here: the holder is itself an IPreparable in this walk, and with its own
  // entry in the list Prepare would call itself without end.
  lists.preparables = Collect<IPreparable>(found, true);
  lists.externalSettingsReceivers = Collect<IExternalSettingsReceiver>(found, true);
  lists.initables = Collect<IInitializable>(found, true);
  lists.deinitializables = Collect<IDeinitializable>(found, true);
  lists.fixedUpdatables = Collect<IFixedUpdatable>(found, true);
  lists.motions = Collect<IMotion>(found, true);
  lists.colorSchemeChangers = Collect<IColorSchemeChanger>(found, true);
  lists.poolBlockers = Collect<IPoolBlockerComponent>(found, true);
  lists.damageDealers = Collect<ISplashDamageDealer>(found, false);
  lists.bonusAppliers = Collect<IBonusApplier<IWeaponBonus>>(found, true);
  lists.aiAimCorrection = root.GetComponent<IAiAimCorrection>();
  lists.castCollisionDetection = root.GetComponent<ICastCollisionDetection>();
  authored_ = std::move(lists);
  collected_ = true;
}

// Renews authored_ only. runtime_ and step_ keep the former components until the next Prepare, so
// one added in code gets no calls before that.
void WeaponComponentsHolder::RecollectComponents() {
  collected_ = false;
  CollectComponents();
}

const WeaponComponentsHolder::Lists& WeaponComponentsHolder::AuthoredLists() {
  CollectComponents();
  return authored_;
}

void WeaponComponentsHolder::Prepare() {
  CollectComponents();
  step_.fits = false;  // the lists change under it
  runtime_ = authored_;
  // Has to follow the copy, because it takes its raw pointers from runtime_.
  ListStep();
  for (const auto& preparable : runtime_.preparables) preparable->Prepare();
}

// Relies on Prepare having cleared fits. With 2 motions and 5 updatables the arrays are filled;
// with 3 motions it returns early and the step walks the lists.
void WeaponComponentsHolder::ListStep() {
  const auto& motions = runtime_.motions;
  const auto& updatables = runtime_.fixedUpdatables;
  if (motions.size() > Step::kMotions || updatables.size() > Step::kUpdatables) return;
  step_.motion_count = static_cast<std::uint8_t>(motions.size());
  step_.updatable_count = static_cast<std::uint8_t>(updatables.size());
  for (std::size_t i = 0; i < motions.size(); ++i) step_.motions[i] = motions[i].get();
  for (std::size_t i = 0; i < updatables.size(); ++i) step_.updatables[i] = updatables[i].get();
  step_.fits = true;
}

void WeaponComponentsHolder::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  for (const auto& receiver : runtime_.externalSettingsReceivers) receiver->SetExternalSettings(settings);
}

void WeaponComponentsHolder::ApplyBonus(const IWeaponBonus& bonus) {
  for (const auto& applier : runtime_.bonusAppliers) applier->ApplyBonus(bonus);
}

void WeaponComponentsHolder::ApplyColorScheme(const terrain::ColorScheme& colorScheme) {
  for (const auto& changer : runtime_.colorSchemeChangers) changer->ApplyColorScheme(colorScheme);
}

void WeaponComponentsHolder::Initialize(const WeaponComponentData& data) {
  for (const auto& initable : runtime_.initables) initable->Initialize(data);
}

void WeaponComponentsHolder::Deinitialize() {
  for (const auto& deinitializable : runtime_.deinitializables) deinitializable->Deinitialize();
}

// The reference lasts as long as the holder, but RecollectComponents replaces what it refers to.
const std::vector<std::shared_ptr<IMotion>>& WeaponComponentsHolder::Motions() {
  CollectComponents();
  return authored_.motions;
}

std::shared_ptr<IMotion> WeaponComponentsHolder::MainMotion() {
  const auto& motions = Motions();
  return motions.empty() ? nullptr : motions.front();
}

void WeaponComponentsHolder::Launch(const IShotData& shotData) {
  // Read once, so every motion gets the same aim.
  const engine::Vector2 aim = shotData.CurrentIteration().AimVector();
  for (const auto& motion : runtime_.motions) motion->Launch(aim);
}

void WeaponComponentsHolder::CustomFixedUpdate(float fixedDeltaTime) {
  if (step_.fits) {
    const std::size_t motions = step_.motion_count, updatables = step_.updatable_count;
    for (std::size_t i = 0; i < motions; ++i) {
      step_.motions[i]->UpdateVelocity(fixedDeltaTime);
      step_.motions[i]->UpdateTranslation(fixedDeltaTime);
    }
    for (std::size_t i = 0; i < updatables; ++i) step_.updatables[i]->CustomFixedUpdate(fixedDeltaTime);
    for (std::size_t i = 0; i < motions; ++i) {
      step_.motions[i]->UpdatePosition(fixedDeltaTime);
      step_.motions[i]->UpdateRotation(fixedDeltaTime);
    }
    return;
  }
  // The same three passes for a weapon over either limit; a change of order has to be made in both
  // branches.
  for (const auto& motion : runtime_.motions) {
    motion->UpdateVelocity(fixedDeltaTime);
    motion->UpdateTranslation(fixedDeltaTime);
  }
  for (const auto& updatable : runtime_.fixedUpdatables) updatable->CustomFixedUpdate(fixedDeltaTime);
  for (const auto& motion : runtime_.motions) {
    motion->UpdatePosition(fixedDeltaTime);
    motion->UpdateRotation(fixedDeltaTime);
  }
}

bool WeaponComponentsHolder::CanReturnToPool() const {
  CollectComponents();
  for (const auto& blocker : authored_.poolBlockers)
    if (!blocker->CanReturnToPool()) return false;
  return true;
}

std::shared_ptr<engine::GameObject> WeaponComponentsHolder::SceneObject() const { return GetGameObjectPtr(); }

const std::vector<std::shared_ptr<ISplashDamageDealer>>& WeaponComponentsHolder::DamageDealers() {
  CollectComponents();
  return authored_.damageDealers;
}

std::shared_ptr<IAiAimCorrection> WeaponComponentsHolder::AiAimCorrection() {
  CollectComponents();
  return authored_.aiAimCorrection;
}

std::shared_ptr<ICastCollisionDetection> WeaponComponentsHolder::CastCollisionDetection() {
  CollectComponents();
  return authored_.castCollisionDetection;
}

}  // namespace quillmoor::weapons
