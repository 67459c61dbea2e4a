/*
 * Drives a root particle system, the systems below it and their trails as one effect. Initialize
 * collects the lists that the other methods work on, so it has to run before trails are switched
 * or CustomUpdate can find anything alive. Completion is reported through a callback and an event,
 * and the decision when to report it lies with the caller or, in the engine variant, with its own
 * Update.
 */
#include "foundation/particles/particle_system_wrapper.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "foundation/particles/particle_exceptions.h"

namespace quillmoor::foundation {

void ParticleSystemWrapper::Describe(engine::ComponentType<ParticleSystemWrapper>& type) {
  type.Field("rootSystem", &ParticleSystemWrapper::root_system_)
      .Field("infinite", &ParticleSystemWrapper::infinite_)
      .Operation("Play", &ParticleSystemWrapper::Play)
      .Operation("Stop", &ParticleSystemWrapper::Stop)
      .Operation("Replay", &ParticleSystemWrapper::Replay);
}

// The lists are rebuilt from empty on each call, so an object reused from a pool does not collect
// its systems twice. Without a root system they stay empty.
void ParticleSystemWrapper::Initialize(std::shared_ptr<framework::Pool> targetPool) {
  target_pool_ = std::move(targetPool);
  if (!root_system_) root_system_ = GetComponent<engine::ParticleSystem>();
  systems_.clear();
  trails_.clear();
  if (!root_system_) return;
  const engine::GameObject& root = root_system_->GetGameObject();
  root.GetComponentsInChildren(true, systems_);
  root.GetComponentsInChildren(true, trails_);
}

// The root's call covers its child systems; trails are separate components and are switched one by
// one.
void ParticleSystemWrapper::Play() {
  if (root_system_) root_system_->Play(true);
  for (const auto& trail : trails_) trail->SetEmitting(true);
}

void ParticleSystemWrapper::Stop() {
  if (root_system_) root_system_->Stop(true);
  for (const auto& trail : trails_) trail->SetEmitting(false);
}

void ParticleSystemWrapper::Clear() {
  if (root_system_) root_system_->Clear(true);
  for (const auto& trail : trails_) trail->Clear();
}

void ParticleSystemWrapper::Pause() {
  if (root_system_) root_system_->Pause(true);
}

// The Clear in the middle drops particles and trail points left from an earlier use.
void ParticleSystemWrapper::Replay() {
  Stop();
  Clear();
  Play();
}

void ParticleSystemWrapper::CustomUpdate(float) {
  is_alive_ = false;
  for (const auto& system : systems_) {
    // Children are left out of the question because systems_ already lists them; the first live
    // system ends the search.
    if (system->IsAlive(false)) {
      is_alive_ = true;
      return;
    }
  }
}

// Keeps no record of having run: each call notifies again, so running once per effect is up to the
// caller.
void ParticleSystemWrapper::Complete() {
  if (complete_callback_) complete_callback_(*this);
  OnComplete.Invoke(this);
}

// Throws before id_ is touched, so a failed call leaves the old id in place.
ParticleSystemWrapper& ParticleSystemWrapper::SetId(ParticleId id) {
  if (id.IsNull()) {
    const engine::GameObject* object = TryGetGameObject();
    throw WrapperIdCannotBeNullException(object != nullptr ? object->GetName() : GetName());
  }
  id_ = std::move(id);
  return *this;
}

void ParticleSystemWrapper::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  for (const auto& system : systems_)
    if (auto renderer = system->GetComponent<engine::ParticleSystemRenderer>()) renderer->SetSharedMaterial(material);
}

// Works on the current scale, so calls compound: a factor of 2 applied twice gives four times the
// size.
void ParticleSystemWrapper::MultiplyScale(float factor) {
  if (!root_system_) return;
  engine::Transform& transform = root_system_->GetTransform();
  transform.SetLocalScale(transform.GetLocalScale() * factor);
}

void ParticleSystemWrapper::OnDestroy() { OnStartDestroying.Invoke(this); }

void EngineParticleSystemWrapper::Describe(engine::ComponentType<EngineParticleSystemWrapper>& type) {
  type.Inherit<ParticleSystemWrapper>();
}

void EngineParticleSystemWrapper::Awake() { Initialize(nullptr); }

// The infinite flag plays no part here.
void EngineParticleSystemWrapper::Update() {
  CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
  if (!IsAlive()) Complete();
}

}  // namespace quillmoor::foundation
