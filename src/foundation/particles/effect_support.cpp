/*
 * Plays, kills, restarts, resizes and sorts particle effects from scene components. The spawner
 * sends each effect to a manager and tags it with its own identity, and that tag is what lets its
 * destruction find the same effects again. The rect fitter works once, when its object awakes,
 * while the scaler and the sorting fixer act on request and walk the systems and trails under
 * their own object. The scaler multiplies the values it finds, so its result depends on how often
 * it has run.
 */
#include "foundation/particles/effect_support.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "foundation/creation/pool_ids.h"
#include "foundation/creation/pool_selector.h"
#include "foundation/particles/trail_renderer.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::foundation {

namespace {

// Searches depth first and returns the first match, so a deep match under an early child wins over
// a direct child that comes later. The parent itself is never tested.
engine::GameObject* FindChildNamed(engine::GameObject& parent, std::string_view name) {
  for (int i = 0, n = parent.GetChildCount(); i < n; ++i) {
    engine::GameObject& child = parent.GetChild(i);
    if (child.GetName() == name) return &child;
    if (engine::GameObject* found = FindChildNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void VfxSpawner::Describe(engine::ComponentType<VfxSpawner>& type) {
  type.Field("vfxWrapperTemplates", &VfxSpawner::vfxWrapperTemplates)
      .Field("rootTransform", &VfxSpawner::rootTransform)
      .Field("poolId", &VfxSpawner::poolId)
      .Operation("SpawnFX", &VfxSpawner::SpawnFX)
      .Operation("SpawnFxAll", &VfxSpawner::SpawnFxAll)
      .Operation("SpawnFxRandom", &VfxSpawner::SpawnFxRandom);
}

const std::vector<std::string>& VfxSpawner::AllIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> all{std::string(kNoPool)};
    for (std::string_view id : PoolIds::AllConstantValues()) all.emplace_back(id);
    return all;
  }();
  return ids;
}

std::shared_ptr<IParticleSystemsManager> VfxSpawner::Manager() const {
  return manager_ ? manager_ : CachedServices::ParticleSystemsManager();
}

// An empty template or a missing manager ends the call quietly. The tag is built from
// shared_from_this() here and in OnDestroy; ids made from objects compare by address, so both
// places must keep using the same expression for the kill to match.
void VfxSpawner::Spawn(const std::shared_ptr<ParticleSystemWrapper>& vfxTemplate) {
  if (!vfxTemplate) return;
  auto manager = Manager();
  if (!manager) return;
  auto pool = PoolSelector{poolId}.GetPool();
  auto effect = manager->Spawn(vfxTemplate, rootTransform.Get(), pool, nullptr, false);
  if (effect) effect->SetId(ParticleId(shared_from_this()));
}

void VfxSpawner::SpawnFX(int vfxIndex) {
  if (vfxIndex < 0 || vfxIndex >= static_cast<int>(vfxWrapperTemplates.size())) return;
  Spawn(vfxWrapperTemplates[static_cast<std::size_t>(vfxIndex)]);
}

void VfxSpawner::SpawnFxAll() {
  for (const auto& vfxTemplate : vfxWrapperTemplates) Spawn(vfxTemplate);
}

// The empty check comes first so that no index is drawn from an empty range.
void VfxSpawner::SpawnFxRandom() {
  if (vfxWrapperTemplates.empty()) return;
  SpawnFX(engine::Random::Range(0, static_cast<int>(vfxWrapperTemplates.size())));
}

void VfxSpawner::OnDestroy() {
  if (auto manager = Manager()) manager->Kill(ParticleId(shared_from_this()));
}

void ParticleSystemRestarter::Describe(engine::ComponentType<ParticleSystemRestarter>& type) {
  type.Field("particleSystemWrapper", &ParticleSystemRestarter::particleSystemWrapper);
}

void ParticleSystemRestarter::OnEnable() {
  if (particleSystemWrapper) particleSystemWrapper->Replay();
}

void VfxScaleRectFitter::Describe(engine::ComponentType<VfxScaleRectFitter>& type) {
  type.Field("wrapper", &VfxScaleRectFitter::wrapper)
      .Field("targetRectTransform", &VfxScaleRectFitter::targetRectTransform)
      .Field("referenceRectSize", &VfxScaleRectFitter::referenceRectSize);
}

// Compares the squared diagonal, so no root is needed: the default 100 by 100 gives 20000. A
// reference near zero is refused because Fit divides by it.
bool VfxScaleRectFitter::IsNotValid() const {
  const float reference = referenceRectSize.x * referenceRectSize.x + referenceRectSize.y * referenceRectSize.y;
  return !wrapper || !targetRectTransform || reference < 1e-10f;
}

void VfxScaleRectFitter::Fit() {
  if (IsNotValid()) return;
  const engine::Vector2 size = targetRectTransform->GetRect().Size();
  const float reference = referenceRectSize.x * referenceRectSize.x + referenceRectSize.y * referenceRectSize.y;
  // The root is taken after dividing the squared diagonals: a 200 by 200 target against 100 by 100
  // gives 80000 / 20000 = 4, so the factor is 2.
  wrapper->MultiplyScale(std::sqrt((size.x * size.x + size.y * size.y) / reference));
}

void VfxScaleRectFitter::Awake() {
  if (!wrapper) wrapper = GetComponent<ParticleSystemWrapper>();
  Fit();
}

void VfxScaler::Describe(engine::ComponentType<VfxScaler>& type) {
  type.Field("fxRootName", &VfxScaler::fxRootName)
      .Field("newScale", &VfxScaler::newScale)
      .Operation("Rescale", &VfxScaler::Rescale);
}

// The root is looked up before anything changes, so a throw leaves the effect untouched. Running
// it twice with newScale 2 scales by 4 in all. Only the named root is resized, but systems and
// trails are adjusted under the whole object, including those outside that root.
void VfxScaler::Rescale() {
  engine::GameObject* root = FindChildNamed(GetGameObject(), fxRootName);
  if (root == nullptr) throw std::runtime_error("Couldn't find fxRoot!");
  root->GetTransform().SetLocalScale(root->GetTransform().GetLocalScale() * newScale);

  for (const auto& system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    engine::ParticleMainModule& main = system->GetMain();
    main.scalingMode = engine::ParticleScalingMode::Hierarchy;
    main.gravityModifier *= newScale;
    // Systems that simulate in another space are finished here; only world space ones have their
    // noise, velocity limit and emission over distance adjusted as well.
    if (main.simulationSpace != engine::ParticleSimulationSpace::World) continue;
    engine::ParticleAuxiliaryModule& aux = system->GetAuxiliary();
    aux.noiseStrengthMultiplier *= newScale;
    // Frequency is divided where strength is multiplied: at scale 2 the noise is twice as strong
    // and half as frequent. A zero scale divides by 1 instead, leaving the frequency as it was.
    aux.noiseFrequency /= newScale == 0.0f ? 1.0f : newScale;
    aux.velocityLimitMultiplier *= newScale;
    // A scale close to zero leaves the rate alone rather than blowing it up through the division.
    if (!engine::Approximately(newScale, 0.0f)) system->GetEmission().rateOverDistanceMultiplier /= newScale;
  }
  for (const auto& trail : GetGameObject().GetComponentsInChildren<TrailRenderer>(true)) {
    trail->SetWidthMultiplier(trail->GetWidthMultiplier() * newScale);
    trail->SetMinVertexDistance(trail->GetMinVertexDistance() * newScale);
  }
}

void VfxSortingLayerFixer::Describe(engine::ComponentType<VfxSortingLayerFixer>& type) {
  type.Field("sortingLayerName", &VfxSortingLayerFixer::sortingLayerName)
      .Field("orderInLayer", &VfxSortingLayerFixer::orderInLayer)
      .Operation("Fix", &VfxSortingLayerFixer::Fix);
}

// Systems without a renderer are skipped, and trails get the same layer and order so that the
// parts of one effect sort together.
void VfxSortingLayerFixer::Fix() {
  for (const auto& system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (auto renderer = system->GetComponent<engine::ParticleSystemRenderer>()) {
      renderer->SetSortingLayerName(sortingLayerName);
      renderer->SetSortingOrder(orderInLayer);
    }
  }
  for (const auto& trail : GetGameObject().GetComponentsInChildren<TrailRenderer>(true)) {
    trail->SetSortingLayerName(sortingLayerName);
    trail->SetSortingOrder(orderInLayer);
  }
}

void RegisterEffectSupportComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<VfxSpawner>("VfxSpawner");
  ComponentRegistry::RegisterOnce<ParticleSystemRestarter>("ParticleSystemRestarter");
  ComponentRegistry::RegisterOnce<VfxScaleRectFitter>("VfxScaleRectFitter");
  ComponentRegistry::RegisterOnce<VfxScaler>("VfxScaler");
  ComponentRegistry::RegisterOnce<VfxSortingLayerFixer>("VfxSortingLayerFixer");
}

}  // namespace quillmoor::foundation
