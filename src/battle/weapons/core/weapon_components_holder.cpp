#include "battle/weapons/core/weapon_components_holder.h"

#include "battle/weapons/core/weapon_component_data.h"
#include "engine/scene/game_object.h"

namespace quillmoor::weapons {
namespace {

template <class T>
std::vector<std::shared_ptr<T>> Collect(const engine::GameObject& root, bool filtered) {
  auto found = root.GetComponentsInChildren<T>(true);
  return filtered ? ComponentHolderExtensions::GetFilteredComponents(found) : found;
}

}  // namespace

void WeaponComponentsHolder::CollectComponents() const {
  if (collected_) return;
  const engine::GameObject& root = GetGameObject();
  Lists lists;
  lists.preparables = Collect<IPreparable>(root, true);
  lists.externalSettingsReceivers = Collect<IExternalSettingsReceiver>(root, true);
  lists.initables = Collect<IInitializable>(root, true);
  lists.deinitializables = Collect<IDeinitializable>(root, true);
  lists.fixedUpdatables = Collect<IFixedUpdatable>(root, true);
  lists.motions = Collect<IMotion>(root, true);
  lists.colorSchemeChangers = Collect<IColorSchemeChanger>(root, true);
  lists.poolBlockers = Collect<IPoolBlockerComponent>(root, true);
  lists.damageDealers = Collect<ISplashDamageDealer>(root, false);
  lists.bonusAppliers = Collect<IBonusApplier<IWeaponBonus>>(root, true);
  lists.aiAimCorrection = root.GetComponent<IAiAimCorrection>();
  lists.castCollisionDetection = root.GetComponent<ICastCollisionDetection>();
  authored_ = std::move(lists);
  collected_ = true;
}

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
  runtime_ = authored_;
  for (const auto& preparable : runtime_.preparables) preparable->Prepare();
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

const std::vector<std::shared_ptr<IMotion>>& WeaponComponentsHolder::Motions() {
  CollectComponents();
  return authored_.motions;
}

std::shared_ptr<IMotion> WeaponComponentsHolder::MainMotion() {
  const auto& motions = Motions();
  return motions.empty() ? nullptr : motions.front();
}

void WeaponComponentsHolder::Launch(const IShotData& shotData) {
  const engine::Vector2 aim = shotData.CurrentIteration().AimVector();
  for (const auto& motion : runtime_.motions) motion->Launch(aim);
}

void WeaponComponentsHolder::CustomFixedUpdate(float fixedDeltaTime) {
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
