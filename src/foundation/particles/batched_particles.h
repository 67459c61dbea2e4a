#pragma once
// Batched particles: one real particle system per kind of particle (BatchedParticleSystem)
// fed by any number of light emitters (BatchedParticleEmitter), each only a position, a rate
// and optional overrides of the particles it emits. The emitters of one movable effect sit on
// the children of one BatchedParticleSystemEmitter, keyed by the instance id of the source
// object whose batched system they feed. ParticleSystemBatcher builds all of it from a
// template (particle_system_batcher.h). Main thread only.
//
// Scene file types: "BatchedParticleSystem" (no fields; added by the batcher),
// "BatchedParticleEmitter" (fields "emissionRate", "useTransformAsEmitterPosition",
// "applyEmitterShape", and each override as {"enabled": bool, "value": …}: "angularVelocity",
// "angularVelocity3D", "axisOfRotation", "randomSeed", "rotation", "rotation3D", "startColor"
// ([r, g, b, a] bytes), "startLifetime", "startSize", "startSize3D", "velocity"),
// "BatchedParticleSystemEmitter" (field "emitters": [{"id": int, "emitter": reference}]).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {

// One optional override of an emitted particle's property.
template <class T>
struct EmitOverride {
  bool enabled = false;
  T value{};

  void Set(T newValue) {
    enabled = true;
    value = newValue;
  }
};

template <class T>
void to_json(nlohmann::json& json, const EmitOverride<T>& item) {
  json = nlohmann::json{{"enabled", item.enabled}};
  if constexpr (std::is_same_v<T, engine::Color32>)
    json["value"] = {item.value.r, item.value.g, item.value.b, item.value.a};
  else
    json["value"] = item.value;
}

template <class T>
void from_json(const nlohmann::json& json, EmitOverride<T>& item) {
  item.enabled = json.value("enabled", false);
  if (!json.contains("value")) return;
  const nlohmann::json& value = json.at("value");
  if constexpr (std::is_same_v<T, engine::Color32>) {
    if (!value.is_array() || value.size() != 4) throw std::invalid_argument("expected [r, g, b, a] bytes");
    item.value = engine::Color32(value[0].get<std::uint8_t>(), value[1].get<std::uint8_t>(),
                                 value[2].get<std::uint8_t>(), value[3].get<std::uint8_t>());
  } else {
    value.get_to(item.value);
  }
}

class BatchedParticleEmitter : public engine::Component {
 public:
  static void Describe(engine::ComponentType<BatchedParticleEmitter>& type);

  // Template values.
  float _emissionRate = 0.0f;  // particles per second
  // The particles owed but not yet emitted. Beside the rate (and the base's fields the frame's
  // test reads): most frames of an emitter read nothing else, and then touch one or two cache lines.
  float EmissionTimer = 0.0f;
  bool _useTransformAsEmitterPosition = true;
  bool _applyEmitterShape = false;
  EmitOverride<float> _angularVelocity;
  EmitOverride<engine::Vector3> _angularVelocity3D;
  EmitOverride<engine::Vector3> _axisOfRotation;
  EmitOverride<std::uint32_t> _randomSeed;
  EmitOverride<float> _rotation;
  EmitOverride<engine::Vector3> _rotation3D;
  EmitOverride<engine::Color32> _startColor;
  EmitOverride<float> _startLifetime;
  EmitOverride<float> _startSize;
  EmitOverride<engine::Vector3> _startSize3D;
  EmitOverride<engine::Vector3> _velocity;

  // One particle's parameters for `targetSystem`: at the emitter's world position taken into
  // the target's simulation space (when so set), shaped by the target exactly when
  // _applyEmitterShape is on, then every enabled override.
  engine::EmitParams GetEmitParams(const engine::ParticleSystem& targetSystem) const;
  // Whether any override is enabled.
  bool OverridesAny() const noexcept;
};

class BatchedParticleSystem : public engine::Component {
 public:
  static void Describe(engine::ComponentType<BatchedParticleSystem>& type);

  // Adds the emitter and raises the particle maximum by the system's own maximum (unless that
  // would overflow).
  void AddEmitter(const std::shared_ptr<BatchedParticleEmitter>& emitter);
  // Removes it and lowers the maximum again, never below the system's own maximum.
  void RemoveEmitter(const std::shared_ptr<BatchedParticleEmitter>& emitter);

  // One frame of emission for every emitter, in list order: an emitter owing less than one
  // particle adds rate × step to its timer; one owing n ≥ 1 emits n and keeps the fraction.
  void Emit(float deltaTime);

  const std::vector<std::shared_ptr<BatchedParticleEmitter>>& GetEmitters() const noexcept { return _emitters; }
  engine::ParticleSystem* GetParticleSystem() const noexcept { return _particleSystem.get(); }
  int GetDefaultMaxParticlesCount() const noexcept { return defaultMaxParticlesCount; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<std::shared_ptr<BatchedParticleEmitter>> _emitters;
  std::shared_ptr<engine::ParticleSystem> _particleSystem;
  int defaultMaxParticlesCount = 0;
};

class BatchedParticleSystemEmitter : public engine::Component {
 public:
  struct Emitter {
    std::int32_t id = 0;
    std::shared_ptr<BatchedParticleEmitter> emitter;
  };

  static void Describe(engine::ComponentType<BatchedParticleSystemEmitter>& type);

  void AddEmitter(std::int32_t id, std::shared_ptr<BatchedParticleEmitter> emitter);
  // Rebuilds the ids and the lookup from the records in list order (a later record of the same
  // id wins the lookup; the id list keeps both).
  void RefreshEmitters();
  // std::out_of_range for an id not entered by RefreshEmitters.
  const std::shared_ptr<BatchedParticleEmitter>& GetEmitterById(std::int32_t id) const;

  const std::vector<Emitter>& GetEmitterRecords() const noexcept { return emitters; }
  const std::vector<std::int32_t>& EmitterIds() const noexcept { return emitter_ids_; }

 private:
  std::vector<Emitter> emitters;  // copied with the object, so each copy carries its own
  std::unordered_map<std::int32_t, std::shared_ptr<BatchedParticleEmitter>> emittersDictionary;
  std::vector<std::int32_t> emitter_ids_;
};

}  // namespace quillmoor::foundation

namespace quillmoor::engine {

// Emitter records in files and clones: a clone's records lead to the clone's own emitters.
template <>
struct FieldCodec<foundation::BatchedParticleSystemEmitter::Emitter> {
  using Record = foundation::BatchedParticleSystemEmitter::Emitter;
  static void Read(const nlohmann::json& json, Record& value, ReadContext& context) {
    if (!json.is_object() || !json.contains("id") || !json.contains("emitter"))
      context.Fail("expected {\"id\": int, \"emitter\": reference}");
    FieldCodec<std::int32_t>::Read(json.at("id"), value.id, context);
    FieldCodec<std::shared_ptr<foundation::BatchedParticleEmitter>>::Read(json.at("emitter"), value.emitter, context);
  }
  static void Write(nlohmann::json& json, const Record& value, WriteContext& context) {
    json = nlohmann::json::object();
    json["id"] = value.id;
    FieldCodec<std::shared_ptr<foundation::BatchedParticleEmitter>>::Write(json["emitter"], value.emitter, context);
  }
  static void Remap(Record& value, const CloneContext& context) { value.emitter = context.Map(value.emitter); }
};

}  // namespace quillmoor::engine
