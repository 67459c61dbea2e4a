#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Whole particles owed by the rate: sums of steps land a hair under whole numbers.
constexpr double kOwedTolerance = 1e-6;
// Burst times and durations are floats; the clock sums doubles.
constexpr double kTimeTolerance = 1e-5;
// Steps of motion a system may owe its particles before it makes them (a bound on the kept steps).
constexpr std::size_t kMostOwedSteps = 1024;
// Steps of one particle's life the age table holds at most (18 minutes at 60 steps a second);
// a longer life makes the system age its particles one by one.
constexpr std::size_t kMostAgeSteps = std::size_t{1} << 16;
constexpr std::uint32_t kNeverDies = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kAgesOneByOne = kNeverDies - 1;
// Dead particles a list keeps before they are dropped (also: more than kDeadPerLiving times the
// living). Dropping copies the living up, so letting more of the dead wait makes fewer copies.
constexpr int kFewDead = 32;
constexpr int kDeadPerLiving = 3;

// --- module file forms: every key optional, unknown keys are errors ---

struct JsonReader {
  const nlohmann::json& json;
  std::set<std::string> known;

  template <class F>
  JsonReader& operator()(const char* key, F& field) {
    known.insert(key);
    if (auto found = json.find(key); found != json.end()) {
      if constexpr (requires {
                      typename F::value_type;
                      field.has_value();
                    }) {
        if (found->is_null())
          field.reset();
        else
          field = found->template get<typename F::value_type>();
      } else {
        found->get_to(field);
      }
    }
    return *this;
  }
  void Finish() const {
    if (!json.is_object()) throw std::invalid_argument("expected an object");
    for (const auto& [key, value] : json.items())
      if (!known.contains(key)) throw std::invalid_argument("unknown field '" + key + "'");
  }
};

struct JsonWriter {
  nlohmann::json& json;
  template <class F>
  JsonWriter& operator()(const char* key, const F& field) {
    if constexpr (requires { field.has_value(); }) {
      if (field.has_value())
        json[key] = *field;
      else
        json[key] = nullptr;
    } else {
      json[key] = field;
    }
    return *this;
  }
};

template <class V, class M>
void VisitMain(V&& v, M& m) {
  v("duration", m.duration)("looping", m.looping)("startDelay", m.startDelay)("startLifetime", m.startLifetime)(
      "startSpeed", m.startSpeed)("startSize", m.startSize)("startRotation", m.startRotation)(
      "startColor", m.startColor)("startColorMax", m.startColorMax)("gravityModifier", m.gravityModifier)(
      "simulationSpeed", m.simulationSpeed)("maxParticles", m.maxParticles)("playOnAwake", m.playOnAwake)(
      "simulationSpace", m.simulationSpace)("scalingMode", m.scalingMode)("useAutoRandomSeed", m.useAutoRandomSeed)(
      "randomSeed", m.randomSeed);
}
template <class V, class M>
void VisitBurst(V&& v, M& m) {
  v("time", m.time)("count", m.count)("cycleCount", m.cycleCount)("repeatInterval", m.repeatInterval)("probability",
                                                                                                      m.probability);
}
template <class V, class M>
void VisitEmission(V&& v, M& m) {
  v("enabled", m.enabled)("rateOverTime", m.rateOverTime)("rateOverTimeMultiplier", m.rateOverTimeMultiplier)(
      "rateOverDistanceMultiplier", m.rateOverDistanceMultiplier)("bursts", m.bursts);
}
template <class V, class M>
void VisitShape(V&& v, M& m) {
  v("enabled", m.enabled)("shapeType", m.shapeType)("angle", m.angle)("radius", m.radius);
}
template <class V, class M>
void VisitColorOverLifetime(V&& v, M& m) {
  v("enabled", m.enabled)("color", m.color);
}

template <class M, class Visit>
void ReadModule(const nlohmann::json& json, M& module, Visit visit) {
  JsonReader reader{json, {}};
  if (!json.is_object()) throw std::invalid_argument("expected an object");
  visit(reader, module);
  reader.Finish();
}

Vector2 Rotate(Vector2 v, float degrees) {
  const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}


}  // namespace

void to_json(nlohmann::json& json, const ParticleMainModule& value) {
  json = nlohmann::json::object();
  VisitMain(JsonWriter{json}, value);
}
void from_json(const nlohmann::json& json, ParticleMainModule& value) {
  ReadModule(json, value, [](auto& v, auto& m) { VisitMain(v, m); });
}
void to_json(nlohmann::json& json, const ParticleBurst& value) {
  json = nlohmann::json::object();
  VisitBurst(JsonWriter{json}, value);
}
void from_json(const nlohmann::json& json, ParticleBurst& value) {
  ReadModule(json, value, [](auto& v, auto& m) { VisitBurst(v, m); });
}
void to_json(nlohmann::json& json, const ParticleEmissionModule& value) {
  json = nlohmann::json::object();
  VisitEmission(JsonWriter{json}, value);
}
void from_json(const nlohmann::json& json, ParticleEmissionModule& value) {
  ReadModule(json, value, [](auto& v, auto& m) { VisitEmission(v, m); });
}
void to_json(nlohmann::json& json, const ParticleShapeModule& value) {
  json = nlohmann::json::object();
  VisitShape(JsonWriter{json}, value);
}
void from_json(const nlohmann::json& json, ParticleShapeModule& value) {
  ReadModule(json, value, [](auto& v, auto& m) { VisitShape(v, m); });
}
void to_json(nlohmann::json& json, const ParticleColorOverLifetimeModule& value) {
  json = nlohmann::json::object();
  VisitColorOverLifetime(JsonWriter{json}, value);
}
void from_json(const nlohmann::json& json, ParticleColorOverLifetimeModule& value) {
  ReadModule(json, value, [](auto& v, auto& m) { VisitColorOverLifetime(v, m); });
}

// --- ParticleRandom ---

void ParticleRandom::Twist() noexcept {
  constexpr int kShift = 397;
  // The twist runs in order, in place, so it can stop at any word and go on from there later.
  // Right after a seed it makes a run of words twice as long as the last each time (the first
  // ones need the seed's state only kShift words ahead); later generations are made whole.
  constexpr int kFirstRun = 32;
  if (ready_ == kWords) ready_ = next_ = 0;
  const int end = filled_ < kWords ? std::min(kWords, std::max(kFirstRun, 2 * ready_)) : kWords;
  int filled = filled_;
  for (const int need = std::min(kWords, end + kShift); filled < need; ++filled)
    words_[filled] = 1812433253u * (words_[filled - 1] ^ (words_[filled - 1] >> 30)) + static_cast<std::uint32_t>(filled);
  filled_ = filled;
  constexpr std::uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu, kMatrix = 0x9908b0dfu;
  auto mixed = [](std::uint32_t high, std::uint32_t low) {
    const std::uint32_t y = (high & kUpper) | (low & kLower);
    return (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
  };
  int i = ready_;
  for (const int stop = std::min(end, kWords - kShift); i < stop; ++i)
    words_[i] = words_[i + kShift] ^ mixed(words_[i], words_[i + 1]);
  for (const int stop = std::min(end, kWords - 1); i < stop; ++i)
    words_[i] = words_[i + kShift - kWords] ^ mixed(words_[i], words_[i + 1]);
  if (end == kWords) words_[kWords - 1] = words_[kShift - 1] ^ mixed(words_[kWords - 1], words_[0]);
  ready_ = end;
}

// --- ParticleSystem ---

ParticleSystem::ParticleSystem() : rng_(0u) {}

void ParticleSystem::Awake() {
  auto& object = GetGameObject();
  if (!object.GetComponent<ParticleSystemRenderer>()) object.AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // An inactive effect shows nothing; playing again starts afresh.
  ClearParticles();
  playing_ = emitting_ = paused_ = false;
  finish_pending_ = false;
}

namespace {

// The systems on the object and below it (inactive ones too), in GetComponentsInChildren's order.
template <class Act>
void ForEachSystemFrom(const GameObject& object, Act& act) {
  for (const auto& component : object.GetAllComponents())
    if (auto* system = component_cast::Cast<ParticleSystem>(component.get())) act(*system);
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) ForEachSystemFrom(object.GetChild(i), act);
}

// `act` on each system of the family in turn: with children, the systems from the object down,
// this one first should its object not list it. Walked, not gathered into a list: effects play,
// stop and clear their families often, and the order is kept (a play may draw a seed).
template <class Act>
void ForFamily(ParticleSystem& self, bool withChildren, Act act) {
  if (!withChildren) {
    act(self);
    return;
  }
  const GameObject& object = self.GetGameObject();
  const auto components = object.GetAllComponents();
  if (std::none_of(components.begin(), components.end(), [&self](const auto& c) { return c.get() == &self; }))
    act(self);
  ForEachSystemFrom(object, act);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForFamily(*this, withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  WakeIn(FrameSteps::kFixedUpdate);
  playing_ = true;
  emitting_ = true;
  finish_pending_ = true;
  time_ = 0.0;
  delay_left_ = std::max(0.0f, main_.startDelay);
  rate_owed_ = 0.0;
  burst_cycles_fired_.assign(emission_.bursts.size(), 0);
  if (live_ == 0) {
    const std::uint32_t seed = main_.useAutoRandomSeed
                                   ? static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()))
                                   : main_.randomSeed;
    rng_.Seed(seed);
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForFamily(*this, withChildren, [behavior](ParticleSystem& system) { system.StopSelf(behavior); });
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) ClearParticles();
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(*this, withChildren, [](ParticleSystem& system) { system.ClearParticles(); });
}

void ParticleSystem::ClearParticles() noexcept {
  if (live_ > 0) std::fill(deaths_due_.begin(), deaths_due_.end(), 0);
  particles_.clear();
  lives_.clear();
  recipes_.clear();
  look_base_ += static_cast<std::uint32_t>(looks_.size());
  looks_.clear();
  owed_steps_.clear();
  owed_base_ = steps_;
  live_ = 0;
  dead_ = 0;
  ages_one_by_one_ = false;
}

void ParticleSystem::Pause(bool withChildren) {
  ForFamily(*this, withChildren, [](ParticleSystem& system) {
    if (system.IsAliveSelf()) system.paused_ = true;
  });
}

namespace {

// Whether a system on the object or below it (inactive ones too) is alive: the answer over the
// family with children, stopping at the first (the wrappers ask every frame).
bool AnyAliveFrom(const GameObject& object, bool (*alive)(const ParticleSystem&)) {
  for (const auto& component : object.GetAllComponents())
    if (const auto* system = component_cast::Cast<ParticleSystem>(component.get()); system != nullptr && alive(*system))
      return true;
  for (int i = 0, n = object.GetChildCount(); i < n; ++i)
    if (AnyAliveFrom(object.GetChild(i), alive)) return true;
  return false;
}

}  // namespace

bool ParticleSystem::IsAliveInFamily() const {
  const GameObject& object = GetGameObject();  // throws off an object, as walking the family does
  if (IsAliveSelf()) return true;
  return AnyAliveFrom(object, [](const ParticleSystem& system) { return system.IsAliveSelf(); });
}

float ParticleSystem::Random01() { return ParticleRandom::Unit(rng_()); }

namespace {

// The four start values a particle draws one after another, each min + (max - min) × t as
// MinMax::Evaluate makes it: the same operations in four lanes at once.
struct StartValues {
  float speed, size, lifetime, rotation;
};
// The ranges in the order of ParticleMainModule (and of a kept look): lifetime, speed, size, rotation.
[[gnu::always_inline]] inline StartValues EvaluateStarts(const MinMax* ranges, const float* t) noexcept {
#if defined(__SSE2__)
  auto bounds = [](const MinMax& range) {
    static_assert(sizeof(MinMax) == sizeof(__m64));
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&range));  // {min, max, 0, 0}
  };
  const __m128 speed_size = _mm_unpacklo_ps(bounds(ranges[1]), bounds(ranges[2]));
  const __m128 lifetime_rotation = _mm_unpacklo_ps(bounds(ranges[0]), bounds(ranges[3]));
  const __m128 mins = _mm_movelh_ps(speed_size, lifetime_rotation);
  const __m128 maxs = _mm_movehl_ps(lifetime_rotation, speed_size);
  const __m128 values = _mm_add_ps(mins, _mm_mul_ps(_mm_sub_ps(maxs, mins), _mm_loadu_ps(t)));
  StartValues starts;
  static_assert(sizeof(StartValues) == sizeof(__m128));
  std::memcpy(&starts, &values, sizeof starts);
  return starts;
#else
  return {ranges[1].Evaluate(t[0]), ranges[2].Evaluate(t[1]), ranges[0].Evaluate(t[2]), ranges[3].Evaluate(t[3])};
#endif
}

// Lerp's a + (b - a) × t, the four channels in four lanes.
[[gnu::always_inline]] inline Color LerpChannels(const Color& a, const Color& b, float t) noexcept {
#if defined(__SSE2__)
  static_assert(sizeof(Color) == sizeof(__m128));
  __m128 from, to;
  std::memcpy(&from, &a, sizeof from);
  std::memcpy(&to, &b, sizeof to);
  const __m128 mixed = _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), _mm_set1_ps(t)));
  alignas(16) float channels[4];
  _mm_store_ps(channels, mixed);
  return {channels[0], channels[1], channels[2], channels[3]};
#else
  return Lerp(a, b, t);
#endif
}

}  // namespace

// Both inline: each emitted particle takes them once.
[[gnu::always_inline]] inline std::uint32_t ParticleSystem::StepsToLive(float lifetime) {
  const float threshold = lifetime - 1e-5f;  // as the one-by-one step compares
  if (std::isnan(threshold)) return kAgesOneByOne;
  while (ages_.size() < 2 || !(ages_.back() >= threshold)) {
    if (ages_.size() > kMostAgeSteps) return kAgesOneByOne;
    const float next = ages_.back() + ages_dt_;
    if (ages_.size() >= 2 && next == ages_.back()) return kNeverDies;  // the sums stand still: so does the age
    ages_.push_back(next);
  }
  // The first step (from one on) whose age reaches the threshold: the sums stay close to n × dt,
  // so the search starts there and walks a step or two.
  std::size_t steps = 1;
  if (ages_dt_ > 0)
    if (const float guess = threshold / ages_dt_; guess > 1.0f)
      steps = std::min(static_cast<std::size_t>(guess), ages_.size() - 1);
  while (steps > 1 && ages_[steps - 1] >= threshold) --steps;
  while (ages_[steps] < threshold) ++steps;
  return static_cast<std::uint32_t>(steps);
}

[[gnu::always_inline]] inline void ParticleSystem::CountDeath(std::uint32_t step) {
  const std::size_t ahead = step - steps_;
  if (ahead >= deaths_due_.size()) {
    std::size_t size = 64;
    while (size <= ahead) size *= 2;
    deaths_due_.assign(size, 0);
    // Recounted from the list; the particle being counted is its last entry.
    for (std::size_t i = 0; i + 1 < lives_.size(); ++i)
      if (const std::uint32_t dies = lives_[i].dies; dies != kNeverDies && dies > steps_) ++deaths_due_[dies & (size - 1)];
  }
  ++deaths_due_[step & (deaths_due_.size() - 1)];
}

namespace {

// A particle's start in its emitter's own frame, from its words' units in the order they are
// drawn: the shape's two (cone and circle), then speed, size, lifetime and rotation.
struct ShapedStart {
  Vector3 position, velocity;
  StartValues starts;
};
[[gnu::always_inline]] inline ShapedStart StartInOwnFrame(const MinMax* ranges, const ParticleShapeModule& shape,
                                                          const float* units, bool shaped) noexcept {
  Vector2 offset, direction{0, 1};
  if (shaped) {
    if (shape.shapeType == ParticleShapeType::Cone) {
      offset = {(units[0] * 2.0f - 1.0f) * shape.radius, 0};
      direction = Rotate({0, 1}, (units[1] * 2.0f - 1.0f) * shape.angle);
    } else {
      const float turn = units[0] * 360.0f;
      direction = Rotate({0, 1}, turn);
      offset = direction * (shape.radius * std::sqrt(units[1]));
    }
    units += 2;
  }
  const StartValues starts = EvaluateStarts(ranges, units);
  const float speed = starts.speed;
  return {Vector3(offset.x, offset.y, 0), Vector3(direction.x * speed, direction.y * speed, 0), starts};
}

bool IsShaped(const ParticleShapeModule& shape) noexcept {
  return shape.enabled && (shape.shapeType == ParticleShapeType::Cone || shape.shapeType == ParticleShapeType::Circle);
}

// Transform::TransformDirection's turn of `v` by the cos and sin it gives (GetDirectionTurn):
// the same operations on the same values.
Vector3 TurnDirection(double cs, double sn, Vector3 v) noexcept {
  const double a = cs * 1.0, b = -sn * 1.0, c = sn * 1.0, d = cs * 1.0, sz = 1.0;
  return {static_cast<float>(a * v.x + b * v.y), static_cast<float>(c * v.x + d * v.y), static_cast<float>(sz * v.z)};
}

// A look's start block is the module's, byte for byte, from startLifetime to the end of startColor.
constexpr std::size_t kStartBlock = 4 * sizeof(MinMax) + sizeof(Color);
static_assert(offsetof(ParticleMainModule, startColor) - offsetof(ParticleMainModule, startLifetime) ==
              4 * sizeof(MinMax));
static_assert(offsetof(ParticleMainModule, startSpeed) - offsetof(ParticleMainModule, startLifetime) == sizeof(MinMax));
static_assert(offsetof(ParticleMainModule, startRotation) - offsetof(ParticleMainModule, startLifetime) ==
              3 * sizeof(MinMax));
static_assert(sizeof(Color) == 16 && sizeof(ParticleShapeModule) == 16);

}  // namespace

// Whether `look` holds the bits of what a start reads now besides its words and turn. Bytes of the
// shape between `enabled` and the type are padding, left out.
[[gnu::always_inline]] inline bool ParticleSystem::SameLook(const Look& look, const ParticleMainModule& main,
                                                            const ParticleShapeModule& shape) noexcept {
  static_assert(offsetof(Look, color) - offsetof(Look, lifetime) == 4 * sizeof(MinMax));
  if (look.space != main.simulationSpace || look.color_max.has_value() != main.startColorMax.has_value())
    return false;
  const auto* was = reinterpret_cast<const unsigned char*>(&look.lifetime);
  const auto* now = reinterpret_cast<const unsigned char*>(&main.startLifetime);
#if defined(__SSE2__)
  auto equal = [](const void* a, const void* b) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(static_cast<const __m128i*>(a)),
                          _mm_loadu_si128(static_cast<const __m128i*>(b)));
  };
  static_assert(kStartBlock == 48);
  __m128i all = _mm_and_si128(_mm_and_si128(equal(was, now), equal(was + 16, now + 16)), equal(was + 32, now + 32));
  // Bytes 1 to 3 of the shape (the padding after `enabled`) count as equal.
  const __m128i padding = _mm_set_epi32(0, 0, 0, static_cast<int>(0xffffff00u));
  all = _mm_and_si128(all, _mm_or_si128(equal(&look.shape, &shape), padding));
  if (_mm_movemask_epi8(all) != 0xffff) return false;
#else
  if (std::memcmp(was, now, kStartBlock) != 0 || look.shape.enabled != shape.enabled ||
      look.shape.shapeType != shape.shapeType || std::memcmp(&look.shape.angle, &shape.angle, sizeof(float)) != 0 ||
      std::memcmp(&look.shape.radius, &shape.radius, sizeof(float)) != 0)
    return false;
#endif
  return !look.color_max || std::memcmp(&*look.color_max, &*main.startColorMax, sizeof(Color)) == 0;
}

// Inline into both emissions: once per emission, most of one particle.
[[gnu::always_inline]] inline ParticleSystem::Waiting ParticleSystem::WaitingLook(const Vector3* position,
                                                                                   bool applyShape) {
  if (ages_one_by_one_) return {};
  // The local space reads no transform; the world space the turn of the directions. Other
  // emissions are made now.
  // Without a given position the world space places the shape's offset at emission, which a cone's
  // or a point's is without the turn a circle's takes.
  Waiting waiting;
  if (main_.simulationSpace == ParticleSimulationSpace::World &&
      (position != nullptr ? !applyShape : !(IsShaped(shape_) && shape_.shapeType == ParticleShapeType::Circle)))
    GetTransform().GetDirectionTurn(waiting.turn_cs, waiting.turn_sn);
  else if (main_.simulationSpace != ParticleSimulationSpace::Local)
    return waiting;
  // The same bits of everything a start reads: the last look serves again (most emitters keep
  // their modules for their whole life).
  if (looks_.empty() || !SameLook(looks_.back(), main_, shape_))
    looks_.push_back({main_.startLifetime, main_.startSpeed, main_.startSize, main_.startRotation, main_.startColor,
                      shape_, main_.startColorMax, main_.simulationSpace});
  waiting.look = look_base_ + static_cast<std::uint32_t>(looks_.size() - 1);
  return waiting;
}

void ParticleSystem::MakeWaiting() const {
  if (recipes_.empty()) return;
  particles_.reserve(particles_.size() + recipes_.size());
  for (const Recipe& recipe : recipes_) {
    const Look& look = looks_[recipe.look - look_base_];
    const bool shaped = IsShaped(look.shape);
    const bool colored = look.color_max.has_value();
    const int drawn = (shaped ? 2 : 0) + 5 + (colored ? 1 : 0);
    std::uint32_t words[8];
    ParticleRandom::Temper8(recipe.words, words);
    float units[8];
    ParticleRandom::Units8(words, units);
    const ShapedStart start = StartInOwnFrame(&look.lifetime, look.shape, units, shaped);
    Particle particle;
    particle.position = start.position;
    particle.velocity = look.space == ParticleSimulationSpace::World
                            ? TurnDirection(recipe.turn_cs, recipe.turn_sn, start.velocity)
                            : start.velocity;
    particle.startSize = start.starts.size;
    particle.startLifetime = start.starts.lifetime;
    particle.rotation = start.starts.rotation;
    particle.startColor =
        colored ? LerpChannels(look.color, *look.color_max, units[drawn - 2]) : look.color;
    particle.randomSeed = words[drawn - 1];
    if (recipe.placed) {
      particle.position = recipe.position;
    } else if (recipe.given) {
      const Vector3 origin;  // the local space's centre
      particle.position = recipe.apply_shape ? recipe.position + (start.position - origin) : recipe.position;
    }
    particles_.push_back(particle);
  }
  recipes_.clear();
  look_base_ += static_cast<std::uint32_t>(looks_.size());
  looks_.clear();
}

// Inline into each emitted particle.
[[gnu::always_inline]] inline std::uint32_t ParticleSystem::DeathStep(float lifetime) {
  if (ages_one_by_one_) return kNeverDies;
  if (live_ == 0) {
    // The next steps are expected as long as the last one (the fixed step before any).
    const float dt = last_dt_ >= 0
                         ? last_dt_
                         : static_cast<float>(Time::GetFixedDeltaTime() * std::max(0.0f, main_.simulationSpeed));
    if (ages_.empty() || std::memcmp(&dt, &ages_dt_, sizeof dt) != 0) {
      ages_dt_ = dt;
      ages_.assign(1, 0.0f);
    }
  }
  const std::uint32_t steps = StepsToLive(lifetime);
  if (steps == kAgesOneByOne) {
    AgeOneByOne();
    return kNeverDies;
  }
  return steps == kNeverDies ? kNeverDies : steps_ + steps;
}

// Inline into both Emit loops: most emissions are of one particle, each paying the call and its
// register saves.
template <bool kOverrides>
[[gnu::always_inline]] inline void ParticleSystem::EmitOne(const EmitParams* params, const Vector3* given_position,
                                                           bool applyShape, const Waiting& waiting) {
  const std::uint32_t look = waiting.look;
  if (live_ >= main_.maxParticles) return;
  // The particle's words, drawn together in the order the values below take them: the shape's
  // two (cone and circle), speed, size, lifetime, rotation, the colour's (with a second colour),
  // then the particle's seed.
  const bool shaped = IsShaped(shape_);
  const bool colored = main_.startColorMax.has_value();
  const int drawn = (shaped ? 2 : 0) + 5 + (colored ? 1 : 0);
  std::uint32_t words[8];
  float units[8];
  std::uint32_t dies = kNeverDies;
  if (!kOverrides && look != kNoLook && !ages_one_by_one_) {
    // Only the lifetime now, for the count of the living; the rest when something reads it, the
    // words kept untempered till then. The one value is the bits of its lane in EvaluateStarts.
    rng_.FillRaw(words, drawn);
    dies = DeathStep(
        main_.startLifetime.Evaluate(ParticleRandom::Unit(ParticleRandom::Temper(words[shaped ? 4 : 2]))));
    if (!ages_one_by_one_) {
      Recipe& recipe = recipes_.emplace_back();
      std::memcpy(recipe.words, words, sizeof words);
      recipe.given = given_position != nullptr;
      recipe.placed = !recipe.given && main_.simulationSpace == ParticleSimulationSpace::World;
      if (recipe.placed) {
        // The shape's offset in the world now, as the emitter stands: a cone's along x, a point's none.
        Vector3 offset;
        if (shaped)
          offset = Vector3((ParticleRandom::Unit(ParticleRandom::Temper(words[0])) * 2.0f - 1.0f) * shape_.radius, 0.0f, 0);
        recipe.position = GetTransform().TransformPoint(offset);
      } else if (recipe.given) {
        recipe.position = *given_position;
      }
      recipe.apply_shape = applyShape;
      recipe.look = look;
      recipe.turn_cs = waiting.turn_cs;
      recipe.turn_sn = waiting.turn_sn;
      lives_.push_back({steps_, dies});
      ++live_;
      if (dies != kNeverDies) CountDeath(dies);
      return;
    }
    // Its lifetime turned the system to ageing one by one: it is made now, as then.
    ParticleRandom::Temper8(words, words);
    ParticleRandom::Units8(words, units);
  } else {
    rng_.FillUnits(words, units, drawn);
  }
  Particle particle;
  const ShapedStart start = StartInOwnFrame(&main_.startLifetime, shape_, units, shaped);
  const StartValues& starts = start.starts;
  Vector3 position = start.position;
  Vector3 velocity = start.velocity;
  Vector3 origin;  // the emitter's centre in the simulation space
  if (main_.simulationSpace != ParticleSimulationSpace::Local) {
    // World and custom spaces keep particles where they started as the emitter moves on.
    const Transform& transform = GetTransform();
    // A position given on its own replaces the shape's (the batched emitters' case), so it is
    // not carried over; the centre is read only for a position given with the shape's offset.
    const bool given = given_position != nullptr;
    // FromWorld gives a world-space point back as it is: the world space skips its call.
    const bool world = main_.simulationSpace == ParticleSimulationSpace::World;
    if (!given || applyShape) {
      const Vector3 at = transform.TransformPoint(position);
      position = world ? at : FromWorld(at);
    }
    if (given && applyShape) origin = world ? transform.GetPosition() : FromWorld(transform.GetPosition());
    const Vector3 world_velocity = transform.TransformDirection(velocity);
    Transform* custom = main_.simulationSpace == ParticleSimulationSpace::Custom ? custom_space_.Get() : nullptr;
    velocity = custom != nullptr ? custom->InverseTransformDirection(world_velocity) : world_velocity;
  }
  particle.position = position;
  particle.velocity = velocity;
  particle.startSize = starts.size;
  particle.startLifetime = starts.lifetime;
  particle.rotation = starts.rotation;
  particle.startColor = colored ? LerpChannels(main_.startColor, *main_.startColorMax, units[drawn - 2]) : main_.startColor;
  particle.randomSeed = words[drawn - 1];

  if (given_position != nullptr) particle.position = applyShape ? *given_position + (position - origin) : *given_position;
  if constexpr (kOverrides) {
    if (params->velocity) particle.velocity = *params->velocity;
    if (params->startSize3D) particle.startSize = params->startSize3D->x;
    if (params->startSize) particle.startSize = *params->startSize;
    if (params->startLifetime) particle.startLifetime = *params->startLifetime;
    if (params->startColor) particle.startColor = *params->startColor;
    if (params->rotation3D) particle.rotation = params->rotation3D->z;
    if (params->rotation) particle.rotation = *params->rotation;
    if (params->angularVelocity3D) particle.angularVelocity = params->angularVelocity3D->z;
    if (params->angularVelocity) particle.angularVelocity = *params->angularVelocity;
    if (params->randomSeed) particle.randomSeed = *params->randomSeed;
  }
  if (kOverrides || look == kNoLook) dies = DeathStep(particle.startLifetime);
  if (!recipes_.empty()) MakeWaiting();  // the made come first
  particles_.push_back(particle);
  lives_.push_back({steps_, dies});
  ++live_;
  if (dies != kNeverDies) CountDeath(dies);
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  WakeIn(FrameSteps::kFixedUpdate);
  const Waiting waiting = WaitingLook(nullptr, false);
  for (int i = 0; i < count; ++i) EmitOne<false>(nullptr, nullptr, false, waiting);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  if (count > 0) WakeIn(FrameSteps::kFixedUpdate);
  const Vector3* position = params.position ? &*params.position : nullptr;
  const Waiting made_now;
  for (int i = 0; i < count; ++i) EmitOne<true>(&params, position, params.applyShapeToPosition, made_now);
}

void ParticleSystem::EmitAt(const Vector3& position, bool applyShapeToPosition, int count) {
  if (count <= 0) return;
  WakeIn(FrameSteps::kFixedUpdate);
  const Waiting waiting = WaitingLook(&position, applyShapeToPosition);
  for (int i = 0; i < count; ++i) EmitOne<false>(nullptr, &position, applyShapeToPosition, waiting);
}

void ParticleSystem::AgeOneByOne() {
  SettleMotion();  // the kept ages written, the dead dropped
  std::fill(deaths_due_.begin(), deaths_due_.end(), 0);
  for (Life& life : lives_) life.dies = kNeverDies;
  ages_one_by_one_ = true;
}

void ParticleSystem::DropDead() const {
  if (dead_ == 0) return;
  std::size_t kept = 0;
  const std::size_t made = particles_.size();
  for (std::size_t i = 0; i < made; ++i) {
    if (lives_[i].dies <= steps_) continue;
    if (kept != i) {
      particles_[kept] = particles_[i];
      lives_[kept] = lives_[i];
    }
    ++kept;
  }
  particles_.resize(kept);
  // The waiting after the made, their recipes beside them.
  std::size_t kept_waiting = 0;
  for (std::size_t i = made, n = lives_.size(); i < n; ++i) {
    if (lives_[i].dies <= steps_) continue;
    if (kept_waiting != i - made) recipes_[kept_waiting] = recipes_[i - made];
    lives_[kept] = lives_[i];
    ++kept;
    ++kept_waiting;
  }
  recipes_.resize(kept_waiting);
  lives_.resize(kept);
  dead_ = 0;
  // Looks before the first waiting particle's are no one's.
  if (recipes_.empty()) {
    look_base_ += static_cast<std::uint32_t>(looks_.size());
    looks_.clear();
  } else if (const std::uint32_t unused = recipes_.front().look - look_base_; unused > 0) {
    looks_.erase(looks_.begin(), looks_.begin() + unused);
    look_base_ += unused;
  }
}

// Both inline: MoveParticles is made each step of every system with particles.
[[gnu::always_inline]] inline Vector3 ParticleSystem::Gravity() {
  Vector3 gravity(0, -kGravity * main_.gravityModifier, 0);
  if (main_.simulationSpace == ParticleSimulationSpace::Local && TryGetGameObject() != nullptr) {
    // InverseTransformDirection reads nothing but the world rotation: the same bits in give the
    // same bits out.
    const Transform& transform = GetTransform();
    const float rotation = transform.GetRotation();
    if (!fall_kept_ || std::memcmp(&rotation, &fall_rotation_, sizeof rotation) != 0 ||
        std::memcmp(&main_.gravityModifier, &fall_modifier_, sizeof fall_modifier_) != 0) {
      fall_gravity_ = transform.InverseTransformDirection(gravity);
      fall_rotation_ = rotation;
      fall_modifier_ = main_.gravityModifier;
      fall_kept_ = true;
    }
    gravity = fall_gravity_;
  } else if (main_.simulationSpace == ParticleSimulationSpace::Custom && custom_space_)
    gravity = custom_space_->InverseTransformDirection(gravity);
  return gravity;
}

[[gnu::always_inline]] inline void ParticleSystem::StepKeptAges(const Vector3& fall, float dt) {
  // Only the deaths due this step are counted; the move is owed.
  if (owed_steps_.capacity() == 0) owed_steps_.reserve(kMostOwedSteps);  // once: frames then allocate nothing
  owed_steps_.push_back({fall, dt});
  if (!deaths_due_.empty()) {
    int& due = deaths_due_[steps_ & (deaths_due_.size() - 1)];
    if (due > 0) {
      live_ -= due;
      dead_ += due;
      due = 0;
      if (live_ == 0) {
        ClearParticles();
        return;
      }
      if (dead_ >= kFewDead && dead_ > kDeadPerLiving * live_) DropDead();
    }
  }
  if (owed_steps_.size() >= kMostOwedSteps) ForgetOrMakeOwedSteps();
}

// Inline into Simulate, its one caller: a call and its register saves every step of every system.
[[gnu::always_inline]] inline void ParticleSystem::MoveParticles(float dt) {
  // Existing particles first; the ones emitted after start at age 0.
  const Vector3 fall = Gravity() * dt;
  // Most steps: kept ages at the table's length and no fields to gather.
  if (!ages_one_by_one_ && force_influences_.empty() && std::memcmp(&dt, &ages_dt_, sizeof dt) == 0) {
    ++steps_;
    StepKeptAges(fall, dt);
    return;
  }
  MoveWithFieldsOrOneByOne(fall, dt);
}

void ParticleSystem::MoveWithFieldsOrOneByOne(const Vector3& fall, float dt) {
  struct Pull {
    Vector3 centre;
    float gravity, range, absorb;
  };
  std::vector<Pull> pulls;
  for (const auto& influence : force_influences_)
    if (ParticleSystemForceField* field = influence.Get(); field != nullptr && field->TryGetGameObject() != nullptr)
      pulls.push_back({field->GetTransform().GetPosition(), field->gravity, field->endRange, field->absorbRadius});
  // False when a field absorbs the particle.
  auto pull = [&](Particle& p) {
    const Vector3 at = ToWorld(p.position);
    for (const Pull& field : pulls) {
      const Vector3 towards = field.centre - at;
      const float distance = std::sqrt(towards.x * towards.x + towards.y * towards.y);
      if (distance <= field.absorb) return false;
      if (distance > field.range || distance < 1e-6f) continue;
      const Vector3 pullWorld = Vector3(towards.x, towards.y, 0) * (field.gravity * dt / distance);
      p.velocity += FromWorld(at + pullWorld) - FromWorld(at);
    }
    return true;
  };
  // Survivors keep their order (drawing order); the step is the same for every particle.
  if (!ages_one_by_one_ && (!pulls.empty() || std::memcmp(&dt, &ages_dt_, sizeof dt) != 0)) AgeOneByOne();
  ++steps_;
  if (!ages_one_by_one_) {
    StepKeptAges(fall, dt);
    return;
  }
  auto expired = [](const Particle& p) { return p.age >= p.startLifetime - 1e-5f; };
  if (pulls.empty()) {
    // Ages only; the move is owed. In place until the first particle expires; each survivor after
    // it is written into the gap (its order kept), with its owed steps.
    if (owed_steps_.capacity() == 0) owed_steps_.reserve(kMostOwedSteps);
    owed_steps_.push_back({fall, dt});
    Particle* const first = particles_.data();
    Particle* const end = first + particles_.size();
    Life* const lives = lives_.data();
    Particle* p = first;
    for (; p != end; ++p) {
      p->age += dt;
      if (expired(*p)) break;
    }
    if (p != end) {
      Particle* kept = p;
      for (++p; p != end; ++p) {
        const float age = p->age + dt;
        if (age >= p->startLifetime - 1e-5f) continue;
        *kept = *p;
        kept->age = age;
        lives[kept - first] = lives[p - first];
        ++kept;
      }
      particles_.resize(static_cast<std::size_t>(kept - first));
      lives_.resize(particles_.size());
      live_ = static_cast<int>(particles_.size());
    }
    if (particles_.empty())
      ClearParticles();
    else if (owed_steps_.size() >= kMostOwedSteps)
      ForgetOrMakeOwedSteps();
    return;
  }
  // A field reads positions and may absorb: the particles move now.
  SettleMotion();
  Particle* const first = particles_.data();
  Particle* const end = first + particles_.size();
  Particle* kept = first;
  for (Particle* p = first; p != end; ++p) {
    p->age += dt;
    if (expired(*p)) continue;
    p->velocity += fall;
    if (!pull(*p)) continue;
    p->position += p->velocity * dt;
    p->rotation += p->angularVelocity * dt;
    if (kept != p) *kept = *p;
    ++kept;
  }
  particles_.resize(static_cast<std::size_t>(kept - first));
  lives_.resize(particles_.size());
  live_ = static_cast<int>(particles_.size());
  owed_base_ = steps_;
  if (particles_.empty()) ClearParticles();
}

void ParticleSystem::ForgetOrMakeOwedSteps() {
  // The list is in emission order, so the first living particle is the oldest: the steps owed
  // from before its emission are owed to none. Only when it needs most of them are they made.
  DropDead();
  const std::uint32_t oldest = lives_.front().born;
  const std::size_t unneeded = oldest > owed_base_ ? std::min<std::size_t>(oldest - owed_base_, owed_steps_.size()) : 0;
  if (unneeded < kMostOwedSteps / 4) {
    SettleMotion();
    return;
  }
  owed_steps_.erase(owed_steps_.begin(), owed_steps_.begin() + static_cast<std::ptrdiff_t>(unneeded));
  owed_base_ += static_cast<std::uint32_t>(unneeded);
}

void ParticleSystem::SettleMotion() const {
  if (!ages_one_by_one_ && !lives_.empty()) {
    DropDead();
    MakeWaiting();
    const std::size_t last = ages_.size() - 1;
    for (std::size_t i = 0; i < particles_.size(); ++i)
      particles_[i].age = ages_[std::min<std::size_t>(steps_ - lives_[i].born, last)];
  }
  if (owed_steps_.empty()) {
    owed_base_ = steps_;
    return;
  }
  // Each particle's owed steps in order, as MoveParticles would have made them one per step.
  const std::size_t owed = owed_steps_.size();
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    const std::uint32_t born = lives_[i].born;
    for (std::size_t k = born > owed_base_ ? born - owed_base_ : 0; k < owed; ++k) {
      const OwedStep& step = owed_steps_[k];
      p.velocity += step.fall;
      p.position += p.velocity * step.dt;
      p.rotation += p.angularVelocity * step.dt;
    }
  }
  owed_steps_.clear();
  owed_base_ = steps_;
}

// Out of line: inlined into FixedUpdate, the whole grew past where the compiler inlines the owed
// steps' push, each step then paying a call for it.
[[gnu::noinline]] void ParticleSystem::Step(double seconds) {
  if (paused_ || seconds <= 0) return;
  // An idle system (most of a pool's, most of the time) has nothing to move and nothing to emit.
  if (live_ == 0 && !emitting_) {
    FinishIfDone();
    return;
  }
  const double step = seconds * std::max(0.0f, main_.simulationSpeed);
  const auto dt = static_cast<float>(step);
  last_dt_ = dt;
  if (live_ > 0) MoveParticles(dt);

  if (emitting_) {
    double left = step;
    if (delay_left_ > 0) {
      const double used = std::min(delay_left_, left);
      delay_left_ -= used;
      left -= used;
    }
    if (left > 0 || delay_left_ <= 0) {
      time_ += left;
      const double duration = std::max(0.0001f, main_.duration);
      if (emission_.enabled) {
        // Most systems have no bursts: one pointer test, and the firing out of line.
        if (!emission_.bursts.empty()) [[unlikely]]
          FireBursts(duration);
        else if (!burst_cycles_fired_.empty())
          burst_cycles_fired_.clear();
        const MinMax& over_time = emission_.rateOverTime;
        const float rate = (over_time.IsConstant() ? over_time.min : over_time.Evaluate(Random01())) *
                           emission_.rateOverTimeMultiplier;
        rate_owed_ += std::max(0.0f, rate) * left;
        // What is owed is never below 0, where the conversion's truncation is the floor.
        const auto whole = static_cast<int>(rate_owed_ + kOwedTolerance);
        if (whole > 0) {
          rate_owed_ = std::max(0.0, rate_owed_ - whole);
          Emit(whole);
        }
      }
      if (time_ >= duration - kTimeTolerance) {
        if (main_.looping) {
          time_ = std::max(0.0, time_ - duration);
          std::fill(burst_cycles_fired_.begin(), burst_cycles_fired_.end(), 0);
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
    }
  }
  if (finish_pending_ && !emitting_ && live_ == 0) FinishIfDone();  // its own test, without the call
}

void ParticleSystem::Simulate(double seconds) { Step(seconds); }

void ParticleSystem::FixedUpdate() {
  // Idle with no finish owed: a step would do nothing at all (most of a pool, most steps), and
  // goes on doing nothing until a play or an emission, which wake the step.
  if (live_ == 0 && !emitting_ && !finish_pending_) {
    RestIn(FrameSteps::kFixedUpdate);
    return;
  }
  Step(Time::GetFixedDeltaTime());
}

void ParticleSystem::FireBursts(double duration) {
  if (burst_cycles_fired_.size() != emission_.bursts.size()) burst_cycles_fired_.resize(emission_.bursts.size(), 0);
  for (std::size_t i = 0, bursts = emission_.bursts.size(); i < bursts; ++i) {
    const ParticleBurst& burst = emission_.bursts[i];
    const double interval = std::max(0.01f, burst.repeatInterval);
    int& fired = burst_cycles_fired_[i];
    while (burst.cycleCount <= 0 || fired < burst.cycleCount) {
      const double at = burst.time + fired * interval;
      if (at > time_ + kTimeTolerance || (at > 0 && at >= duration - kTimeTolerance)) break;
      ++fired;
      if (burst.probability >= 1.0f || Random01() < burst.probability) Emit(burst.count);
    }
  }
}

void ParticleSystem::FinishIfDone() {
  if (!finish_pending_ || emitting_ || live_ > 0) return;
  finish_pending_ = false;
  playing_ = false;
  auto listeners = stopped_listeners_;
  for (auto& [id, listener] : listeners) {
    try {
      listener(*this);
    } catch (...) {
      LogCurrentException("particle system stopped listener");
    }
  }
  on_stopped_.Invoke();
}

int ParticleSystem::AddStoppedListener(std::function<void(ParticleSystem&)> listener) {
  const int id = next_listener_id_++;
  stopped_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ParticleSystem::RemoveStoppedListener(int id) {
  std::erase_if(stopped_listeners_, [id](const auto& entry) { return entry.first == id; });
}

Color ParticleSystem::GetParticleColor(const Particle& particle) const {
  if (!color_over_lifetime_.enabled) return particle.startColor;
  return particle.startColor * color_over_lifetime_.color.Evaluate(particle.GetNormalizedAge());
}

Vector3 ParticleSystem::ToWorld(Vector3 point) const {
  switch (main_.simulationSpace) {
    case ParticleSimulationSpace::World: return point;
    case ParticleSimulationSpace::Custom:
      if (Transform* custom = custom_space_.Get()) return custom->TransformPoint(point);
      [[fallthrough]];
    case ParticleSimulationSpace::Local: break;
  }
  return GetTransform().TransformPoint(point);
}

Vector3 ParticleSystem::FromWorld(Vector3 point) const {
  switch (main_.simulationSpace) {
    case ParticleSimulationSpace::World: return point;
    case ParticleSimulationSpace::Custom:
      if (Transform* custom = custom_space_.Get()) return custom->InverseTransformPoint(point);
      [[fallthrough]];
    case ParticleSimulationSpace::Local: break;
  }
  return GetTransform().InverseTransformPoint(point);
}

void ParticleSystem::AddForceInfluence(const std::shared_ptr<ParticleSystemForceField>& field) {
  if (field) force_influences_.emplace_back(field);
}

ParticleSystemForceField* ParticleSystem::GetForceInfluence(int index) const {
  if (index < 0 || index >= GetForceInfluenceCount()) return nullptr;
  return force_influences_[static_cast<std::size_t>(index)].Get();
}

void ParticleSystem::SetTriggerCollider(int index, const std::shared_ptr<Component>& collider) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= trigger_colliders_.size()) trigger_colliders_.resize(index + 1);
  trigger_colliders_[static_cast<std::size_t>(index)] = Handle<Component>(collider);
}

Component* ParticleSystem::GetTriggerCollider(int index) const {
  if (index < 0 || index >= GetTriggerColliderCount()) return nullptr;
  return trigger_colliders_[static_cast<std::size_t>(index)].Get();
}

void ParticleSystemForceField::Describe(ComponentType<ParticleSystemForceField>& type) {
  type.Field("gravity", &ParticleSystemForceField::gravity)
      .Field("endRange", &ParticleSystemForceField::endRange)
      .Field("absorbRadius", &ParticleSystemForceField::absorbRadius);
}

void ParticleSystem::Describe(ComponentType<ParticleSystem>& type) {
  type.Field("main", &ParticleSystem::main_)
      .Field("forceInfluences", &ParticleSystem::force_influences_)
      .Field("triggerColliders", &ParticleSystem::trigger_colliders_)
      .Field("emission", &ParticleSystem::emission_)
      .Field("shape", &ParticleSystem::shape_)
      .Field("colorOverLifetime", &ParticleSystem::color_over_lifetime_)
      .Field("customSimulationSpace", &ParticleSystem::custom_space_)
      .Field("onStopped", &ParticleSystem::on_stopped_)
      .Operation("Play", &ParticleSystem::PlayAll)
      .Operation("Stop", &ParticleSystem::StopAll)
      .Operation("Clear", &ParticleSystem::ClearAll);
}

// --- ParticleSystemRenderer ---

ParticleSystemRenderer::ParticleSystemRenderer() = default;

void ParticleSystemRenderer::CollectDraws(DrawList& list) const {
  auto system = GetGameObject().GetComponent<ParticleSystem>();
  if (!system || system->GetParticleCount() == 0) return;
  std::shared_ptr<Texture> texture = texture_;
  if (!texture) texture = Texture::Get("shape:circle");
  list.Begin(MakeItem(texture));
  const ParticleMainModule& main = system->GetMain();
  const float scale = main.scalingMode == ParticleScalingMode::Shape ? 1.0f : GetTransform().GetLossyScale().x;
  for (const Particle& particle : system->GetParticles()) {
    const Vector3 centre = system->ToWorld(particle.position);
    const float half = 0.5f * particle.startSize * size_multiplier_ * std::fabs(scale);
    const Color c = system->GetParticleColor(particle);
    const Vector2 right = Rotate({half, 0}, particle.rotation), up = Rotate({0, half}, particle.rotation);
    auto corner = [&](float sx, float sy, float u, float v) {
      return Vertex{
          centre.x + right.x * sx + up.x * sy, centre.y + right.y * sx + up.y * sy, centre.z, u, v, c.r, c.g, c.b, c.a};
    };
    list.AddQuad(corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(1, 1, 1, 1), corner(-1, 1, 0, 1));
  }
}

void ParticleSystemRenderer::Describe(ComponentType<ParticleSystemRenderer>& type) {
  DescribeRenderer(type);
  type.Field("texture", &ParticleSystemRenderer::texture_)
      .Field("sizeMultiplier", &ParticleSystemRenderer::size_multiplier_);
}

}  // namespace quillmoor::engine
