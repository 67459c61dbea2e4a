/*
 * Creates effects, keeps them in an ordinary or an important list, and ends them from one place,
 * Kill. The updater calls CustomUpdate, which kills effects that have died out, while Spawn kills
 * the oldest ordinary ones to make room. An effect destroyed from outside reports itself through
 * OnStartDestroying instead. Being in a list marks an effect as not yet completed, and both ending
 * paths take it off before they run its callbacks.
 */
#include "foundation/particles/particle_systems_manager.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/creation/object_creator.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::foundation {

void ParticleSystemsManager::Describe(engine::ComponentType<ParticleSystemsManager>& type) {
  type.Field("maxParticlesCount", &ParticleSystemsManager::max_particles_count_);
}

void ParticleSystemsManager::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                               ErrorCallback) {
  spawn_enabled_ = true;
  if (auto updater = CachedServices::Updater()) {
    updater->Register(std::static_pointer_cast<ParticleSystemsManager>(shared_from_this()));
    // Set only when an updater was found, so OnDestroy unregisters only what was registered.
    registered_ = true;
  }
  if (onCompleteCallback) onCompleteCallback();
}

void ParticleSystemsManager::OnDestroy() {
  if (!registered_) return;
  if (auto updater = CachedServices::Updater())
    updater->Unregister(std::static_pointer_cast<ParticleSystemsManager>(shared_from_this()));
  registered_ = false;
}

std::shared_ptr<ParticleSystemWrapper> ParticleSystemsManager::Spawn(
    const std::shared_ptr<ParticleSystemWrapper>& wrapperTemplate, engine::Transform* root,
    const std::shared_ptr<framework::Pool>& pool, FinishCallback finishCallback, bool isImportant) {
  if (!spawn_enabled_ || !engine::IsAlive(wrapperTemplate) || wrapperTemplate->TryGetGameObject() == nullptr)
    return nullptr;
  auto wrapper = ObjectCreator::CreateObject<ParticleSystemWrapper>(wrapperTemplate->GetGameObjectPtr(), root, pool);
  if (!wrapper) return nullptr;
  // Initialize comes before Replay, which needs the collected trails, and the callback is replaced
  // each time, so a reused wrapper does not call its former owner.
  wrapper->Initialize(pool);
  wrapper->SetCompleteCallback(std::move(finishCallback));
  Subscribe(*wrapper);
  wrapper->Replay();
  if (isImportant) {
    important_.push_back(wrapper);
  } else {
    // Make room first, so the new effect is never the one cut.
    while (!active_.empty() && static_cast<std::int64_t>(active_.size()) + 1 > max_particles_count_) {
      auto oldest = active_.front();
      Kill(oldest);
    }
    active_.push_back(wrapper);
  }
  return wrapper;
}

// The wrapper leaves the lists before Complete, so if a callback destroys its object,
// OnWrapperDestroying finds it unlisted and does not complete it again. Unsubscribing before
// DestroyObject keeps the hand-back from being reported as an outside destruction.
void ParticleSystemsManager::Kill(const std::shared_ptr<ParticleSystemWrapper>& particleSystemWrapper) {
  if (!particleSystemWrapper) return;
  auto wrapper = particleSystemWrapper;  // the lists may hold the last owner
  wrapper->Stop();
  RemoveFromLists(*wrapper);
  wrapper->Complete();
  Unsubscribe(*wrapper);
  if (auto object = wrapper->TryGetGameObject())
    ObjectCreator::DestroyObject(object->GetPtr(), wrapper->GetTargetPool());
}

void ParticleSystemsManager::Kill(const ParticleId& id) {
  if (id.IsNull()) throw std::invalid_argument("Particle system killing by null id is not available");
  for (auto* list : {&active_, &important_}) {
    // Matches are copied out first, since Kill erases from the list being searched.
    std::vector<std::shared_ptr<ParticleSystemWrapper>> tagged;
    for (const auto& wrapper : *list)
      if (wrapper->GetId() == id) tagged.push_back(wrapper);
    for (const auto& wrapper : tagged) Kill(wrapper);
  }
}

void ParticleSystemsManager::CustomUpdate(float deltaTime) {
  UpdateList(active_, deltaTime);
  UpdateList(important_, deltaTime);
}

void ParticleSystemsManager::UpdateList(std::vector<std::shared_ptr<ParticleSystemWrapper>>& list, float deltaTime) {
  // Runs backwards because Kill erases the entry: with three effects, killing index 1 moves only
  // index 2, which has already been checked.
  for (std::size_t i = list.size(); i-- > 0;) {
    // A callback of an earlier kill may have shortened the list.
    if (i >= list.size()) continue;
    // Not held for the check: it reads the systems and touches no list (Kill holds its own).
    ParticleSystemWrapper& wrapper = *list[i];
    wrapper.CustomUpdate(deltaTime);
    if (!wrapper.IsInfinite() && !wrapper.IsAlive()) Kill(list[i]);
  }
}

void ParticleSystemsManager::Subscribe(ParticleSystemWrapper& wrapper) {
  // Leaves one handler per wrapper; overwriting the stored token would make the older handler
  // impossible to remove.
  Unsubscribe(wrapper);
  // Held weakly, so a wrapper that outlives the manager finds nothing to call and does not keep
  // the manager alive.
  std::weak_ptr<engine::Object> self = weak_from_this();
  destroy_tokens_[&wrapper] = wrapper.OnStartDestroying.Add([self](ParticleSystemWrapper* destroying) {
    if (auto manager = std::static_pointer_cast<ParticleSystemsManager>(self.lock()))
      manager->OnWrapperDestroying(destroying);
  });
}

void ParticleSystemsManager::Unsubscribe(ParticleSystemWrapper& wrapper) {
  auto found = destroy_tokens_.find(&wrapper);
  if (found == destroy_tokens_.end()) return;
  wrapper.OnStartDestroying.Remove(found->second);
  destroy_tokens_.erase(found);
}

bool ParticleSystemsManager::RemoveFromLists(const ParticleSystemWrapper& wrapper) {
  for (auto* list : {&active_, &important_}) {
    auto found = std::find_if(list->begin(), list->end(), [&](const auto& item) { return item.get() == &wrapper; });
    if (found != list->end()) {
      // Spawn puts a wrapper in one list only, so the first hit is enough. Erasing keeps the
      // order, and with it the oldest at the front.
      list->erase(found);
      return true;
    }
  }
  return false;
}

void ParticleSystemsManager::OnWrapperDestroying(ParticleSystemWrapper* wrapper) {
  if (wrapper == nullptr) return;
  Unsubscribe(*wrapper);
  // Keep it alive through its callbacks even when the list held the last reference.
  auto keep = std::static_pointer_cast<ParticleSystemWrapper>(wrapper->shared_from_this());
  // The object is already being destroyed, so nothing goes back to the pool here.
  if (RemoveFromLists(*wrapper)) wrapper->Complete();
}

}  // namespace quillmoor::foundation
