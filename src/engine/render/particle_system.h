#pragma once
// Particle systems: emitters simulated on the fixed game clock (one step per FixedUpdate of
// Time::GetFixedDeltaTime()), so a headless run and a window give the same particles for the
// same seed and the same steps. A ParticleSystemRenderer on the same object draws them
// (ParticleSystem adds one at Awake when the object has none).
//
// Each step: existing particles age, die at the end of their lifetime, fall with the gravity
// modifier (× 9.81 units/s² downwards in world space) and move; then, while emitting, bursts
// due by the system's time fire (each burst `cycleCount` times, `repeatInterval` apart; 0
// cycles repeat for the whole duration) and the rate over time emits its whole particles (the
// fraction carries over). At the end of `duration` a looping system starts its next cycle
// (bursts fire again); otherwise emission ends. Emission never goes past `maxParticles` live
// particles.
//
// States: Play starts emission (after `startDelay`) or resumes a paused system; Stop ends
// emission (live particles run out, or are removed with StopBehavior::StopEmittingAndClear);
// Clear removes the live particles; Pause freezes the simulation. A system is alive while it
// plays or has particles. When a played system has stopped emitting and its last particle is
// gone, its stopped listeners run once (the finish callback).
//
// Play, Stop, Clear, Pause and IsAlive take `withChildren` (default true): the same for every
// ParticleSystem below the object (inactive ones included).
//
// Scene file type "ParticleSystem", fields "main", "emission", "shape", "colorOverLifetime"
// (objects with the fields of the modules below, each optional), "onStopped" (wired event).
// "ParticleSystemRenderer": "texture" (default "shape:circle"), "sizeMultiplier", and the
// renderer fields. Main thread only.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/renderer.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::engine {

class Transform;

enum class ParticleSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleShapeType { Cone = 0, Circle = 1, Point = 2 };
enum class StopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

struct ParticleMainModule {
  float duration = 5.0f;
  bool looping = true;
  float startDelay = 0.0f;
  MinMax startLifetime{5.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  MinMax startRotation{0.0f};  // degrees
  Color startColor = Color::White();
  // With a second colour, each particle's start colour is random between the two.
  std::optional<Color> startColorMax;
  float gravityModifier = 0.0f;
  float simulationSpeed = 1.0f;
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleScalingMode scalingMode = ParticleScalingMode::Local;
  bool useAutoRandomSeed = true;  // seed from engine::Random at each play from stopped
  std::uint32_t randomSeed = 0;
};

struct ParticleBurst {
  float time = 0.0f;
  int count = 30;
  int cycleCount = 1;  // 0: every interval for the whole duration
  float repeatInterval = 0.01f;
  float probability = 1.0f;
};

struct ParticleEmissionModule {
  bool enabled = true;
  MinMax rateOverTime{10.0f};
  float rateOverTimeMultiplier = 1.0f;
  float rateOverDistanceMultiplier = 1.0f;  // kept for effect scaling; distance emission is not simulated
  std::vector<ParticleBurst> bursts;
};

// Where particles start and which way they fly (2D, in the system's space): a cone opens
// around +y by ±`angle` degrees from a line `radius` wide; a circle starts them inside a disc
// flying outwards; a point starts them at the centre flying along +y.
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float angle = 25.0f;
  float radius = 0.0f;
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;
};

// Gravity-modifier-style multipliers the effect tools scale; the simulation does not use them.
struct ParticleAuxiliaryModule {
  float noiseStrengthMultiplier = 1.0f;
  float noiseFrequency = 0.5f;
  float velocityLimitMultiplier = 1.0f;
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float rotation = 0.0f;  // degrees
  float angularVelocity = 0.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  float startLifetime = 1.0f;
  float age = 0.0f;
  std::uint32_t randomSeed = 0;

  float GetNormalizedAge() const noexcept { return startLifetime > 0 ? age / startLifetime : 1.0f; }
};

// Overrides for Emit; each one left empty keeps the system's own value.
struct EmitParams {
  std::optional<Vector3> position;    // in the simulation space
  bool applyShapeToPosition = false;  // with a position: the shape's offset is added to it
  std::optional<Vector3> velocity;
  std::optional<float> startSize;
  std::optional<Vector3> startSize3D;  // x is used
  std::optional<float> startLifetime;
  std::optional<Color> startColor;
  std::optional<float> rotation;
  std::optional<Vector3> rotation3D;  // z is used
  std::optional<float> angularVelocity;
  std::optional<Vector3> angularVelocity3D;  // z is used
  std::optional<Vector3> axisOfRotation;     // kept for callers; 2D particles turn about z
  std::optional<std::uint32_t> randomSeed;
};

// A point that pulls the particles of the systems it influences (see ParticleSystem's external
// forces): within `endRange` of it they accelerate towards it by `gravity` units/s², and with
// an `absorbRadius` they vanish once that close. Scene file type "ParticleSystemForceField".
class ParticleSystemForceField : public Component {
 public:
  float gravity = 1.0f;
  float endRange = 5.0f;
  float absorbRadius = 0.0f;

  static void Describe(ComponentType<ParticleSystemForceField>& type);
};

// The 32-bit Mersenne Twister (MT19937) an effect draws from: the same words as std::mt19937 for
// the same seed, with 32-bit state and the draw inline (an emitted particle takes several).
class ParticleRandom {
 public:
  explicit ParticleRandom(std::uint32_t seed = 5489u) { Seed(seed); }
  // The state is made from the seed only as far as the draws reach: a system seeds at every play,
  // and many plays end without a draw or after a few dozen words.
  void Seed(std::uint32_t seed) noexcept {
    words_[0] = seed;
    filled_ = 1;
    ready_ = 0;
    next_ = 0;
  }
  // Forced inline: the compiler kept it a call in the emitter, a dozen of them per particle.
  [[gnu::always_inline]] std::uint32_t operator()() noexcept {
    if (next_ >= ready_) [[unlikely]] Twist();
    return Temper(words_[next_++]);
  }
  // The next `count` words into `out`, the same as `count` draws: the state is checked once for
  // all of them (an emitted particle takes its words together).
  [[gnu::always_inline]] void Fill(std::uint32_t* out, int count) noexcept {
    if (next_ > ready_ - count) [[unlikely]] {
      for (int i = 0; i < count; ++i) out[i] = (*this)();
      return;
    }
    const std::uint32_t* words = words_ + next_;
    for (int i = 0; i < count; ++i) out[i] = Temper(words[i]);
    next_ += count;
  }
  // The draw of std::uniform_real_distribution<float>(0, 1) on a 32-bit engine, bit for bit: one
  // word to the nearest float, scaled by 2^-32 (exact), kept below 1.
  static float Unit(std::uint32_t word) noexcept {
    const float value = static_cast<float>(word) * 0x1p-32f;
    return value < 1.0f ? value : 0x1.fffffep-1f;
  }
  // Unit of each of 8 words, four lanes at a time where SSE2 is there.
  [[gnu::always_inline]] static void Units8(const std::uint32_t* words, float* units) noexcept {
#if defined(__SSE2__)
    for (int half = 0; half < 8; half += 4) {
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + half));
      // SSE2 converts signed words only: the high and low halves convert exactly, and their sum
      // rounds once, as the whole word's conversion does. Below 1 the minimum keeps the value.
      const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(y, 16));
      const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(y, _mm_set1_epi32(0xffff)));
      const __m128 value = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low), _mm_set1_ps(0x1p-32f));
      _mm_storeu_ps(units + half, _mm_min_ps(value, _mm_set1_ps(0x1.fffffep-1f)));
    }
#else
    for (int i = 0; i < 8; ++i) units[i] = Unit(words[i]);
#endif
  }
  // The next `count` (1 to 8) words into `out` and their Unit values into `units`, both with room
  // for 8: an emitted particle takes its words together, and four lanes at a time temper and
  // convert them in a few instructions instead of a dozen a word.
  [[gnu::always_inline]] void FillUnits(std::uint32_t* out, float* units, int count) noexcept {
#if defined(__SSE2__)
    if (next_ <= ready_ - count) [[likely]] {
      TemperLanes(out);
      Units8(out, units);
      next_ += count;
      return;
    }
#endif
    for (int i = 0; i < count; ++i) {
      out[i] = (*this)();
      units[i] = Unit(out[i]);
    }
  }
  // The next `count` (1 to 8) words into `out` (room for 8) as the state holds them, before their
  // tempering (Temper and Temper8 make the drawn words of them): a particle that waits reads one
  // of its words, and most die unread.
  [[gnu::always_inline]] void FillRaw(std::uint32_t* out, int count) noexcept {
    if (next_ <= ready_ - count) [[likely]] {
      std::memcpy(out, words_ + next_, 8 * sizeof(std::uint32_t));
      next_ += count;
      return;
    }
    for (int i = 0; i < count; ++i) {
      if (next_ >= ready_) Twist();
      out[i] = words_[next_++];
    }
  }
  // The drawn word of a word the state holds.
  static std::uint32_t Temper(std::uint32_t y) noexcept {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  // Temper of each of 8 words, four lanes at a time where SSE2 is there (`in` and `out` may be one).
  [[gnu::always_inline]] static void Temper8(const std::uint32_t* in, std::uint32_t* out) noexcept {
#if defined(__SSE2__)
    for (int half = 0; half < 8; half += 4) {
      __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + half));
      y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
      y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), _mm_set1_epi32(static_cast<int>(0x9d2c5680u))));
      y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), _mm_set1_epi32(static_cast<int>(0xefc60000u))));
      y = _mm_xor_si128(y, _mm_srli_epi32(y, 18));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + half), y);
    }
#else
    for (int i = 0; i < 8; ++i) out[i] = Temper(in[i]);
#endif
  }

 private:
  static constexpr int kWords = 624;
  // Makes the next words drawable (next_ < ready_ after it).
  void Twist() noexcept;
#if defined(__SSE2__)
  // The eight words from next_ tempered into `out` (the array has room for them past its last
  // word); lanes past the ready words are garbage nobody takes.
  [[gnu::always_inline]] void TemperLanes(std::uint32_t* out) const noexcept { Temper8(words_ + next_, out); }
#endif
  // The counters before the words: a draw reads them and the next words, next to what precedes.
  int next_ = 0;          // the word the next draw tempers
  int ready_ = 0;         // words_[0, ready_) are twisted, ready to draw
  int filled_ = kWords;   // words_[0, filled_) hold the state made from the seed or twisted before
  // Past the state: room for FillUnits' eight lanes from the last word.
  std::uint32_t words_[kWords + 8] = {};
};

class ParticleSystem : public Component {
 public:
  ParticleSystem();

  ParticleMainModule& GetMain() noexcept { return main_; }
  const ParticleMainModule& GetMain() const noexcept { return main_; }
  ParticleEmissionModule& GetEmission() noexcept { return emission_; }
  const ParticleEmissionModule& GetEmission() const noexcept { return emission_; }
  ParticleShapeModule& GetShape() noexcept { return shape_; }
  ParticleColorOverLifetimeModule& GetColorOverLifetime() noexcept { return color_over_lifetime_; }
  const ParticleColorOverLifetimeModule& GetColorOverLifetime() const noexcept { return color_over_lifetime_; }
  ParticleAuxiliaryModule& GetAuxiliary() noexcept { return auxiliary_; }
  // The transform of ParticleSimulationSpace::Custom (Local when it is missing).
  void SetCustomSimulationSpace(const std::shared_ptr<Transform>& space) { custom_space_ = space; }
  Transform* GetCustomSimulationSpace() const { return custom_space_.Get(); }

  // External forces: fields that pull this system's particles (added, never replaced).
  // File field "forceInfluences" (references).
  void AddForceInfluence(const std::shared_ptr<ParticleSystemForceField>& field);
  int GetForceInfluenceCount() const noexcept { return static_cast<int>(force_influences_.size()); }
  // Null for a slot out of range or a field that is gone.
  ParticleSystemForceField* GetForceInfluence(int index) const;
  // Trigger module: colliders by slot (the list grows to the index); they are recorded for
  // the effect code, the simulation does not test them. File field "triggerColliders".
  void SetTriggerCollider(int index, const std::shared_ptr<Component>& collider);
  Component* GetTriggerCollider(int index) const;
  int GetTriggerColliderCount() const noexcept { return static_cast<int>(trigger_colliders_.size()); }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Inline on its own: effect wrappers ask every system of theirs every frame.
  bool IsAlive(bool withChildren = true) const { return withChildren ? IsAliveInFamily() : IsAliveSelf(); }

  bool IsPlaying() const noexcept { return playing_; }
  bool IsEmitting() const noexcept { return emitting_; }
  bool IsPaused() const noexcept { return paused_; }
  bool IsStopped() const noexcept { return !playing_ && !paused_ && live_ == 0; }
  // Seconds into the current cycle.
  double GetTime() const noexcept { return time_; }
  int GetParticleCount() const noexcept { return live_; }
  std::span<const Particle> GetParticles() const {
    SettleMotion();
    return particles_;
  }

  // Emits now, whether or not the system plays (within maxParticles).
  void Emit(int count);
  void Emit(const EmitParams& params, int count);
  // Emit(params, count) for params of a position alone (and applyShapeToPosition): the batched
  // emitters' case, the same particles without making and testing the whole set of overrides.
  void EmitAt(const Vector3& position, bool applyShapeToPosition, int count);

  // Advances the simulation by `seconds` of game time (FixedUpdate calls this with the fixed
  // step); does nothing while paused.
  void Simulate(double seconds);

  // The finish callback (see the top of this file). Returns an id for RemoveStoppedListener.
  int AddStoppedListener(std::function<void(ParticleSystem&)> listener);
  void RemoveStoppedListener(int id);
  WiredEvent& GetOnStopped() noexcept { return on_stopped_; }

  // The colour a particle shows now (start colour × colour over lifetime).
  Color GetParticleColor(const Particle& particle) const;
  // Simulation space → world, and back.
  Vector3 ToWorld(Vector3 point) const;
  Vector3 FromWorld(Vector3 point) const;

  static void Describe(ComponentType<ParticleSystem>& type);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void PlayAll() { Play(); }
  void StopAll() { Stop(); }
  void ClearAll() { Clear(); }
  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  bool IsAliveSelf() const noexcept { return playing_ || emitting_ || live_ > 0; }
  bool IsAliveInFamily() const;
  // `position` (in the simulation space) and `applyShape` as in EmitParams; the other overrides
  // are read only with kOverrides.
  // `waiting` (the emission's kept look, or kNoLook, and turn) lets the particle wait as its words
  // (see recipes_).
  struct Waiting;
  template <bool kOverrides>
  void EmitOne(const EmitParams* params, const Vector3* position, bool applyShape, const Waiting& waiting);
  // The look an emission of these arguments may wait with and the turn of its directions, or
  // kNoLook when it must be made now (overrides, ageing one by one, or a space whose transform it
  // would read whole).
  Waiting WaitingLook(const Vector3* position, bool applyShape);
  // Makes the waiting particles from their words, in order, after the made ones.
  void MakeWaiting() const;
  // The step a particle of this lifetime dies at (kNeverDies: never, or ages one by one).
  std::uint32_t DeathStep(float lifetime);
  // Ages, drops and moves the live particles by one step of `dt` seconds. Without force fields
  // the move itself is owed (the step's fall and length are kept) until positions are read:
  // nothing but drawing reads them, and a particle that dies first never needs it. The owed
  // steps are made later with the same operations in the same order, so the bits are the same.
  //
  // Ages are owed the same way. While every step of a particle's life has the same length, its
  // age after n steps is the nth float sum of that length from zero, the same for every particle:
  // one table of those sums gives each particle's age when read and, at emission, the step it
  // dies at. A step then only counts the deaths due; the dead leave the list when it is read or
  // once they outnumber the living a few times over. A step of another length or a force field ages the
  // particles one by one again (as the table would have) until the system is empty.
  void MoveParticles(float dt);
  // The gravity of the system's space, kept for the local space (see fall_kept_).
  Vector3 Gravity();
  // A step of kept ages: the deaths due are counted and the move is owed.
  void StepKeptAges(const Vector3& fall, float dt);
  // The steps that gather force fields or age one by one.
  void MoveWithFieldsOrOneByOne(const Vector3& fall, float dt);
  // At the bound of owed steps: drops the ones no living particle still takes, or makes them all.
  void ForgetOrMakeOwedSteps();
  void SettleMotion() const;
  // Drops the dead from the list, keeping the order of the living.
  void DropDead() const;
  // Steps from emission to death at the table's step length, kNeverDies for a life the sums never
  // reach, or kAgesOneByOne for one longer than the table keeps.
  std::uint32_t StepsToLive(float lifetime);
  void AgeOneByOne();
  void CountDeath(std::uint32_t step);
  void ClearParticles() noexcept;
  float Random01();
  // Simulate's step.
  void Step(double seconds);
  // The bursts due by time_ in a cycle of `duration` seconds.
  void FireBursts(double duration);
  void FinishIfDone();

  struct OwedStep {
    Vector3 fall;
    float dt;
  };
  // What a waiting particle's start reads besides its words and turn, as it was at its emission:
  // the modules may change before anything reads the particle. The turn is the recipe's, as an
  // emitter on a moving object turns from one frame to the next while its modules stay.
  // The start ranges and colour lie in one block, as in ParticleMainModule: an emission tests
  // the block and the shape in a few wide compares instead of a dozen field by field.
  struct Look {
    MinMax lifetime, speed, size, rotation;  // main's start* values, in its order
    Color color;
    ParticleShapeModule shape;
    std::optional<Color> color_max;
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
  };
  // A particle emitted but not made: nothing but drawing and tests reads a particle's start, and
  // most die unread. Its words are drawn at emission, so the system's stream goes on the same.
  struct Recipe {
    // Not zeroed first: the emission sets every field it later reads.
    Recipe() noexcept {}
    std::uint32_t words[8];  // as the generator's state held them, before their tempering
    double turn_cs, turn_sn;  // the world turn of its directions (world space)
    Vector3 position;  // the given position, or where it was placed (placed)
    std::uint32_t look;
    bool given;
    bool placed;  // world space without a given position
    bool apply_shape;
  };
  static constexpr std::uint32_t kNoLook = 0xffffffffu;
  struct Waiting {
    std::uint32_t look = kNoLook;
    double turn_cs = 1, turn_sn = 0;
  };
  static bool SameLook(const Look& look, const ParticleMainModule& main, const ParticleShapeModule& shape) noexcept;
  struct Life {
    std::uint32_t born;  // the steps made before its emission
    std::uint32_t dies;  // the step it dies at (kept ages)
  };

  // What every step reads comes first, then the modules, then what emitting reads, then the
  // rest: a step then touches a few neighbouring cache lines instead of lines all over the
  // object (and the wrappers' alive test one line). Order of declaration only; no value depends on it.
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool finish_pending_ = false;
  int live_ = 0;
  bool ages_one_by_one_ = false;
  // The local-space fall of the last step, kept with the two things it was made of (the world
  // rotation and the gravity modifier): most emitters keep both for their whole life.
  bool fall_kept_ = false;
  std::uint32_t steps_ = 0;      // steps made while the system had particles
  float last_dt_ = -1.0f;        // the length of the last step simulated (-1: none yet)
  float ages_dt_ = 0.0f;         // the step length of ages_
  float fall_rotation_ = 0.0f;
  float fall_modifier_ = 0.0f;
  Vector3 fall_gravity_;
  mutable int dead_ = 0;                // dead particles still in the list
  mutable std::uint32_t owed_base_ = 0;  // the step before owed_steps_[0]
  double time_ = 0.0;
  double delay_left_ = 0.0;
  double rate_owed_ = 0.0;
  mutable std::vector<OwedStep> owed_steps_;
  std::vector<int> deaths_due_;  // deaths by step, a ring of a power of two slots
  std::vector<Handle<ParticleSystemForceField>> force_influences_;
  std::vector<int> burst_cycles_fired_;

  ParticleMainModule main_;
  ParticleEmissionModule emission_;
  ParticleShapeModule shape_;

  mutable std::vector<Particle> particles_;  // the made: the living, and the dead not yet dropped
  mutable std::vector<Life> lives_;          // per particle: the made, then the waiting
  // The waiting particles, after the made ones in lives_ (none while ageing one by one), and the
  // looks they were emitted with: looks_[0] has the serial look_base_.
  mutable std::vector<Recipe> recipes_;
  mutable std::vector<Look> looks_;
  mutable std::uint32_t look_base_ = 0;
  std::vector<float> ages_;                  // ages_[n]: the age after n steps of ages_dt_
  ParticleRandom rng_{0u};

  ParticleColorOverLifetimeModule color_over_lifetime_;
  ParticleAuxiliaryModule auxiliary_;
  Handle<Transform> custom_space_;
  WiredEvent on_stopped_;
  std::vector<Handle<Component>> trigger_colliders_;
  std::vector<std::pair<int, std::function<void(ParticleSystem&)>>> stopped_listeners_;
  int next_listener_id_ = 1;
};

// Draws the particles of the ParticleSystem on its object as textured quads, each of the
// particle's size (× sizeMultiplier, × the transform's x scale in Hierarchy and Local scaling)
// and colour, turned by its rotation.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer();
  const std::shared_ptr<Texture>& GetTexture() const noexcept { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  float GetSizeMultiplier() const noexcept { return size_multiplier_; }
  void SetSizeMultiplier(float multiplier) noexcept { size_multiplier_ = multiplier; }

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<ParticleSystemRenderer>& type);

 private:
  std::shared_ptr<Texture> texture_;
  float size_multiplier_ = 1.0f;
};

void to_json(nlohmann::json& json, const ParticleMainModule& value);
void from_json(const nlohmann::json& json, ParticleMainModule& value);
void to_json(nlohmann::json& json, const ParticleBurst& value);
void from_json(const nlohmann::json& json, ParticleBurst& value);
void to_json(nlohmann::json& json, const ParticleEmissionModule& value);
void from_json(const nlohmann::json& json, ParticleEmissionModule& value);
void to_json(nlohmann::json& json, const ParticleShapeModule& value);
void from_json(const nlohmann::json& json, ParticleShapeModule& value);
void to_json(nlohmann::json& json, const ParticleColorOverLifetimeModule& value);
void from_json(const nlohmann::json& json, ParticleColorOverLifetimeModule& value);

}  // namespace quillmoor::engine
