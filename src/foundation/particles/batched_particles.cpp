/*
 * Turns many light emitters into bursts of particles from one shared particle system. Every frame
 * Update passes the time step to Emit, which lets emitters build up fractional particles in their
 * own timers and spends the whole ones through the shared system, placed in its simulation space.
 * Awake must have found the particle system on the same object first; without it emitters are only
 * listed and nothing is emitted. Separately, an id-keyed table leads from an id to its emitter,
 * and answers only after its records have been refreshed.
 */
#include "foundation/particles/batched_particles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::foundation {

// The strings are the keys used in scene files, so renaming one breaks existing scenes. The
// running timer is registered beside the template values.
void BatchedParticleEmitter::Describe(engine::ComponentType<BatchedParticleEmitter>& type) {
  type.Field("emissionRate", &BatchedParticleEmitter::_emissionRate)
      .Field("useTransformAsEmitterPosition", &BatchedParticleEmitter::_useTransformAsEmitterPosition)
      .Field("applyEmitterShape", &BatchedParticleEmitter::_applyEmitterShape)
      .Field("angularVelocity", &BatchedParticleEmitter::_angularVelocity)
      .Field("angularVelocity3D", &BatchedParticleEmitter::_angularVelocity3D)
      .Field("axisOfRotation", &BatchedParticleEmitter::_axisOfRotation)
      .Field("randomSeed", &BatchedParticleEmitter::_randomSeed)
      .Field("rotation", &BatchedParticleEmitter::_rotation)
      .Field("rotation3D", &BatchedParticleEmitter::_rotation3D)
      .Field("startColor", &BatchedParticleEmitter::_startColor)
      .Field("startLifetime", &BatchedParticleEmitter::_startLifetime)
      .Field("startSize", &BatchedParticleEmitter::_startSize)
      .Field("startSize3D", &BatchedParticleEmitter::_startSize3D)
      .Field("velocity", &BatchedParticleEmitter::_velocity)
      .Field("emissionTimer", &BatchedParticleEmitter::EmissionTimer);
}

namespace {

// The emitter's world position in the target's simulation space. Inline: most frames of a batched
// system emit for each of its emitters, each paying the call and its register saves.
[[gnu::always_inline]] inline engine::Vector3 PositionIn(const engine::Transform& emitter,
                                                         const engine::ParticleSystem& targetSystem) {
  engine::Vector3 position = emitter.GetPosition();
  switch (targetSystem.GetMain().simulationSpace) {
    case engine::ParticleSimulationSpace::World: break;
    case engine::ParticleSimulationSpace::Custom:
      // Without a custom space the system's own transform stands in, which gives the same result
      // as Local. With that transform at (10, 0, 0), unrotated and unscaled, an emitter at (12, 0,
      // 0) yields (2, 0, 0).
      if (const engine::Transform* space = targetSystem.GetCustomSimulationSpace())
        position = space->InverseTransformPoint(position);
      else
        position = targetSystem.GetTransform().InverseTransformPoint(position);
      break;
    case engine::ParticleSimulationSpace::Local:
      position = targetSystem.GetTransform().InverseTransformPoint(position);
      break;
  }
  return position;
}

}  // namespace

// Must name every override that GetEmitParams applies: Emit takes a position-only path when this
// is false, so an override missing here would be silently ignored when enabled alone.
bool BatchedParticleEmitter::OverridesAny() const noexcept {
  return _angularVelocity.enabled || _angularVelocity3D.enabled || _axisOfRotation.enabled || _randomSeed.enabled ||
         _rotation.enabled || _rotation3D.enabled || _startColor.enabled || _startLifetime.enabled ||
         _startSize.enabled || _startSize3D.enabled || _velocity.enabled;
}

engine::EmitParams BatchedParticleEmitter::GetEmitParams(const engine::ParticleSystem& targetSystem) const {
  engine::EmitParams params;
  // With the flag off the position stays as EmitParams constructs it, and so does any property
  // below whose override is disabled.
  if (_useTransformAsEmitterPosition) params.position = PositionIn(GetTransform(), targetSystem);
  params.applyShapeToPosition = _applyEmitterShape;
  if (_angularVelocity.enabled) params.angularVelocity = _angularVelocity.value;
  if (_angularVelocity3D.enabled) params.angularVelocity3D = _angularVelocity3D.value;
  if (_axisOfRotation.enabled) params.axisOfRotation = _axisOfRotation.value;
  if (_randomSeed.enabled) params.randomSeed = _randomSeed.value;
  if (_rotation.enabled) params.rotation = _rotation.value;
  if (_rotation3D.enabled) params.rotation3D = _rotation3D.value;
  if (_startColor.enabled) params.startColor = _startColor.value.ToColor();
  if (_startLifetime.enabled) params.startLifetime = _startLifetime.value;
  if (_startSize.enabled) params.startSize = _startSize.value;
  if (_startSize3D.enabled) params.startSize3D = _startSize3D.value;
  if (_velocity.enabled) params.velocity = _velocity.value;
  return params;
}

void BatchedParticleSystem::Describe(engine::ComponentType<BatchedParticleSystem>&) {}

void BatchedParticleSystem::Awake() {
  _particleSystem = GetComponent<engine::ParticleSystem>();
  if (!_particleSystem) return;
  int& maximum = _particleSystem->GetMain().maxParticles;
  // Taken before the raise, because this value is the unit that later adds and removes count in.
  // An own maximum of 100 leaves here as 200, and one emitter added afterwards makes it 300.
  defaultMaxParticlesCount = maximum;
  if (maximum <= std::numeric_limits<int>::max() - defaultMaxParticlesCount) maximum += defaultMaxParticlesCount;
}

// Duplicates are not rejected: an emitter listed twice is visited twice per Emit, so its timer
// advances twice as fast.
void BatchedParticleSystem::AddEmitter(const std::shared_ptr<BatchedParticleEmitter>& emitter) {
  if (!emitter) return;
  _emitters.push_back(emitter);
  // Before Awake the emitter is listed without raising the maximum.
  if (!_particleSystem) return;
  int& maximum = _particleSystem->GetMain().maxParticles;
  // Only when the sum grows, so an overflow leaves the maximum as it is.
  if (maximum <= std::numeric_limits<int>::max() - defaultMaxParticlesCount) maximum += defaultMaxParticlesCount;
}

// Takes out only the first match and keeps the others in order. Like AddEmitter, it must not run
// while Emit is walking the list, since changing the vector invalidates the loop.
void BatchedParticleSystem::RemoveEmitter(const std::shared_ptr<BatchedParticleEmitter>& emitter) {
  auto found = std::find(_emitters.begin(), _emitters.end(), emitter);
  if (found == _emitters.end()) return;
  _emitters.erase(found);
  if (!_particleSystem) return;
  int& maximum = _particleSystem->GetMain().maxParticles;
  // The floor matters when an emitter was listed without a raise, before Awake or near overflow.
  // With an own maximum of 100 and two emitters listed before Awake, the maximum goes 200, 100,
  // and stays 100 at the second removal.
  maximum = std::max(defaultMaxParticlesCount, maximum - defaultMaxParticlesCount);
}

// Adding and emitting happen in different calls. At rate 6 and step 0.25 the first call brings the
// timer to 1.5, the second emits one particle and leaves 0.5, the third reaches 2.0 and the fourth
// emits two.
void BatchedParticleSystem::Emit(float deltaTime) {
  if (!_particleSystem) return;
  for (const auto& emitter : _emitters) {
    // Destroyed or detached emitters are passed over but stay listed, still counted in the
    // maximum, until RemoveEmitter is called.
    if (!engine::IsAlive(emitter) || emitter->TryGetGameObject() == nullptr) continue;
    // The floor reaches 1 exactly when the timer does (NaN neither), so most frames skip it.
    if (!(emitter->EmissionTimer >= 1.0f)) {
      emitter->EmissionTimer += emitter->_emissionRate * deltaTime;
      continue;
    }
    // From 1 up to 2^23 the truncation is the floor and converts back exactly: a few instructions
    // instead of the library's floor. Beyond, every float is whole, or infinite.
    const float timer = emitter->EmissionTimer;
    const float owed = timer < 0x1p23f ? static_cast<float>(static_cast<int>(timer)) : std::floor(timer);
    // A rate far beyond any frame's need cannot make one frame emit without bound.
    const int count = owed > 1e6f ? 1000000 : static_cast<int>(owed);
    // One set of parameters for all of them: emitting reads, never moves, the transforms they
    // are made from. A position alone (the batcher's emitters override nothing) needs no set.
    if (emitter->_useTransformAsEmitterPosition && !emitter->OverridesAny())
      _particleSystem->EmitAt(PositionIn(emitter->GetTransform(), *_particleSystem), emitter->_applyEmitterShape, count);
    else
      _particleSystem->Emit(emitter->GetEmitParams(*_particleSystem), count);
    // Subtracts what was owed, not the capped count, so particles beyond the cap are dropped
    // instead of being carried into later frames.
    emitter->EmissionTimer -= owed;
  }
}

void BatchedParticleSystem::Update() { Emit(static_cast<float>(engine::Time::GetDeltaTime())); }

void BatchedParticleSystemEmitter::Describe(engine::ComponentType<BatchedParticleSystemEmitter>& type) {
  type.Field("emitters", &BatchedParticleSystemEmitter::emitters);
}

// Only the record is added; the id list and GetEmitterById don't know it until RefreshEmitters
// runs.
void BatchedParticleSystemEmitter::AddEmitter(std::int32_t id, std::shared_ptr<BatchedParticleEmitter> emitter) {
  emitters.push_back({id, std::move(emitter)});
}

// Needed after loading too, since only the records are a registered field. Both tables are cleared
// first, so repeated calls don't pile up ids. Two records of id 7 give the ids 7, 7, and looking
// up either yields the second emitter.
void BatchedParticleSystemEmitter::RefreshEmitters() {
  emitter_ids_.clear();
  emittersDictionary.clear();
  for (const auto& record : emitters) {
    emitter_ids_.push_back(record.id);
    emittersDictionary[record.id] = record.emitter;
  }
}

const std::shared_ptr<BatchedParticleEmitter>& BatchedParticleSystemEmitter::GetEmitterById(std::int32_t id) const {
  auto found = emittersDictionary.find(id);
  if (found == emittersDictionary.end())
    throw std::out_of_range("The batched emitter has no emitter of id " + std::to_string(id));
  // The reference points into the table and dies at the next RefreshEmitters; copy the pointer to
  // keep it. It is null if the record held no emitter.
  return found->second;
}

}  // namespace quillmoor::foundation
