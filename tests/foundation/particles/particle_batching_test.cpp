/*
 * Tests how many pooled emitters share the particle systems of one batch. The fixture builds a
 * detached template, and once it is instantiated the copy's ParticleSystemBatcher puts a
 * BatchedParticleSystem on the active, emitting systems and builds a source emitter, whose pooled
 * copies GetEmitter hands out. Such a copy carries one BatchedParticleEmitter per batched system,
 * with its own timer and overrides, found by the instance id of the system's game object.
 * BatchedParticleSystem::Emit turns the timers of its listed emitters into particles of the shared
 * system, and ReturnEmitter takes an emitter off those lists again.
 */
#include "foundation/particles/particle_system_batcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;

// Time, the pool manager and the pool holder are global, so a clock or pool left by one test would
// carry over into the next. The pools are reset on both sides of a test, the clock before it.
class ParticleBatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // At 60 frames a second a rate of 30 adds 30 / 60 = 0.5 to a timer per frame; the tests that
    // step frames count on this.
    engine::Time::SetTargetFrameRate(60);
    framework::PoolManager::ResetInstance();
    PoolHolder::Reset();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
  }
  void TearDown() override {
    PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }

  // A batch template: "Sparks" (rate 30, maximum 100), "Off" (emission off), "Hidden"
  // (inactive), "Plain" (no system), and "Nested/Smoke" (rate 10).
  std::shared_ptr<GameObject> MakeBatchTemplate() {
    // The root is detached and held only by the returned pointer, so a caller must keep that
    // pointer or use it within one expression: in engine::Instantiate(*MakeBatchTemplate()) the
    // temporary lives until the copy is made.
    auto root = GameObject::CreateDetached("Fire");
    AddSystem(*GameObject::Create("Sparks", &root->GetTransform()), 30.0f, true);
    AddSystem(*GameObject::Create("Off", &root->GetTransform()), 30.0f, false);
    auto hidden = GameObject::Create("Hidden", &root->GetTransform());
    AddSystem(*hidden, 30.0f, true);
    // The system is emitting like that of "Sparks", so only the inactive object can keep it out of
    // the batch.
    hidden->SetActive(false);
    GameObject::Create("Plain", &root->GetTransform());
    auto nested = GameObject::Create("Nested", &root->GetTransform());
    AddSystem(*GameObject::Create("Smoke", &nested->GetTransform()), 10.0f, true);
    auto batcher = root->AddComponent<ParticleSystemBatcher>();
    // Three copies are made ahead, so a test that holds up to three emitters at once does not make
    // the pool grow.
    batcher->poolInitCapacity = 3;
    return root;
  }

  // The expected numbers rest on these settings. The maximum of 100 is the step by which it later
  // grows per emitter, and a lifetime of 10 s far outlasts the 15 frames (0.25 s) that the longest
  // test steps, so no particle dies before it is counted.
  static void AddSystem(GameObject& object, float rate, bool emission) {
    auto system = object.AddComponent<engine::ParticleSystem>();
    system->GetMain().playOnAwake = false;  // only the batch emits
    system->GetMain().maxParticles = 100;
    system->GetMain().startLifetime = 10.0f;
    system->GetMain().simulationSpace = engine::ParticleSimulationSpace::World;
    system->GetEmission().rateOverTime = rate;
    system->GetEmission().enabled = emission;
  }

  // Inactive children are searched too, or "Hidden" would not be found, and the first match is
  // returned. A missing name throws, so callers need no null check, but the object must outlive
  // the reference.
  static engine::ParticleSystem& SystemNamed(GameObject& root, const std::string& name) {
    for (const auto& system : root.GetComponentsInChildren<engine::ParticleSystem>(true))
      if (system->GetGameObject().GetName() == name) return *system;
    throw std::runtime_error("no system " + name);
  }

  // Two copies of the batch template, each with its "Sparks" system, that system's emitter entry and
  // the emitter's transform: one is emitted by its batch, the other by hand, to compare the two.
  struct Twins {
    // The other members are raw pointers that own nothing, so the twins must stay in scope for as
    // long as those are used.
    std::shared_ptr<GameObject> roots[2];
    engine::ParticleSystem* systems[2];
    BatchedParticleEmitter* owns[2];
    engine::Transform* emitters[2];
  };
  // Index i ties a copy to its own system and emitter: the entry is looked up with the id of that
  // copy's system object, not the template's. The template goes out of scope on return, and the
  // copies are used without it.
  Twins MakeTwins() {
    auto batchTemplate = MakeBatchTemplate();
    Twins twins;
    for (int i = 0; i < 2; ++i) {
      twins.roots[i] = engine::Instantiate(*batchTemplate);
      auto emitter = twins.roots[i]->GetComponent<ParticleSystemBatcher>()->GetEmitter();
      twins.systems[i] = &SystemNamed(*twins.roots[i], "Sparks");
      twins.owns[i] = emitter->GetEmitterById(twins.systems[i]->GetGameObject().GetInstanceId()).get();
      twins.emitters[i] = &emitter->GetTransform();
    }
    return twins;
  }
};

TEST_F(ParticleBatchingTest, BatchesActiveEmittingSystemsAndMirrorsEveryChild) {
  auto templateRoot = MakeBatchTemplate();
  // The batcher sets itself up while the copy is made, so its lists, source emitter and pool can
  // be read below without stepping a frame.
  auto batch = engine::Instantiate(*templateRoot);
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  // Sparks and Smoke only: Off has emission off, Hidden is inactive, Plain has no system.
  ASSERT_EQ(batcher->GetParticleSystems().size(), 2u);
  EXPECT_TRUE(SystemNamed(*batch, "Sparks").GetComponent<BatchedParticleSystem>());
  EXPECT_TRUE(SystemNamed(*batch, "Smoke").GetComponent<BatchedParticleSystem>());
  EXPECT_FALSE(SystemNamed(*batch, "Off").GetComponent<BatchedParticleSystem>());
  EXPECT_FALSE(SystemNamed(*batch, "Hidden").GetComponent<BatchedParticleSystem>());

  const auto& source = batcher->GetSourceEmitter();
  ASSERT_TRUE(source);
  // Cloning turns "Fire" into "Fire(Clone)", and the batcher adds its suffix to that name.
  EXPECT_EQ(source->GetGameObject().GetName(), "Fire(Clone) (Batched Emitter Source)");
  EXPECT_EQ(source->GetGameObject().GetParent(), batch.get());
  // Every child mirrored (five), the nested one below its parent's mirror.
  EXPECT_EQ(source->GetGameObject().GetChildCount(), 5);
  // Five mirrors but two entries: only the batched systems get a BatchedParticleEmitter, and the
  // search for the component must agree with the records.
  EXPECT_EQ(source->GetEmitterRecords().size(), 2u);
  EXPECT_EQ(source->GetGameObject().GetComponentsInChildren<BatchedParticleEmitter>(true).size(), 2u);
  // No emitter has been taken yet; the three come from poolInitCapacity.
  EXPECT_EQ(batcher->GetEmittersPool()->GetCreatedCount(), 3);
}

// Each emitter added raises the maximum by the system's own 100, and each one removed lowers it by
// as much: 200 at first, 300 with one emitter taken, 200 again once it is returned.
TEST_F(ParticleBatchingTest, ParticleMaximumFollowsTheEmitterCount) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  engine::ParticleSystem& sparks = SystemNamed(*batch, "Sparks");
  EXPECT_EQ(sparks.GetMain().maxParticles, 200);
  auto first = batcher->GetEmitter();
  EXPECT_EQ(sparks.GetMain().maxParticles, 300);
  batcher->ReturnEmitter(first);
  EXPECT_EQ(sparks.GetMain().maxParticles, 200);
  // Never below the system's own maximum.
  auto& batched = *sparks.GetComponent<BatchedParticleSystem>();
  // An emitter from outside the pool lets the test call AddEmitter and RemoveEmitter directly,
  // without the batcher.
  auto stray = GameObject::Create("Stray")->AddComponent<BatchedParticleEmitter>();
  batched.AddEmitter(stray);
  batched.RemoveEmitter(stray);
  batched.RemoveEmitter(stray);  // not listed: nothing changes
  EXPECT_EQ(sparks.GetMain().maxParticles, 200);
  // The change is made to the current value and not worked out anew from the number of emitters:
  // 150 goes up by 100 and comes back to 150, not to 200.
  sparks.GetMain().maxParticles = 150;
  batched.AddEmitter(stray);
  batched.RemoveEmitter(stray);
  EXPECT_EQ(sparks.GetMain().maxParticles, 150);
  sparks.GetMain().maxParticles = 120;
  batched.AddEmitter(stray);
  // Lowered by hand while the stray is listed: taking off 100 would leave 20, so the removal stops
  // at the system's own 100.
  sparks.GetMain().maxParticles = 120;
  batched.RemoveEmitter(stray);
  EXPECT_EQ(sparks.GetMain().maxParticles, 100);
}

// A frame looks at the timer first and then either emits or adds 0.5, never both. The timer goes
// 0, 0.5, 1.0, so the frame that brings it to 1.0 emits nothing; the third frame finds one
// particle owed, emits it and leaves 0.
TEST_F(ParticleBatchingTest, RateThirtyAtSixtyFramesEmitsOnTheThirdFrame) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  auto emitter = batcher->GetEmitter();
  engine::ParticleSystem& sparks = SystemNamed(*batch, "Sparks");
  auto& own = *emitter->GetEmitterById(SystemNamed(*batch, "Sparks").GetGameObject().GetInstanceId());
  EXPECT_FLOAT_EQ(own._emissionRate, 30.0f);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(sparks.GetParticleCount(), 0);
  EXPECT_FLOAT_EQ(own.EmissionTimer, 0.5f);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(sparks.GetParticleCount(), 0);
  EXPECT_FLOAT_EQ(own.EmissionTimer, 1.0f);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(sparks.GetParticleCount(), 1);
  EXPECT_FLOAT_EQ(own.EmissionTimer, 0.0f);
  // The timer does not grow in a frame that emits: one particle every third frame.
  engine::FrameLoop::StepFrames(12);
  EXPECT_EQ(sparks.GetParticleCount(), 5);
}

// A frame's emission for timers on both sides of one particle owed, and odd ones: the particles
// and the timer left are those of the whole rule (floor the timer; under 1 the rate adds to it,
// else that many particles and the fraction stays), bit for bit.
TEST_F(ParticleBatchingTest, EmissionFollowsTheFlooredTimerForEveryTimer) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto emitter = batch->GetComponent<ParticleSystemBatcher>()->GetEmitter();
  engine::ParticleSystem& sparks = SystemNamed(*batch, "Sparks");
  auto& own = *emitter->GetEmitterById(sparks.GetGameObject().GetInstanceId());
  auto& batched = *sparks.GetComponent<BatchedParticleSystem>();
  constexpr float kStep = 1.0f / 60;
  // The last ones: past the particle maximum and the per-frame bound, and where floats turn whole.
  const float timers[] = {0.0f, 0.999999f, 1.0f, 1.0000001f, 1.5f, 2.75f, 7.0f, -3.0f, -0.25f,
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                          4096.5f, 0x1p23f - 0.5f, 0x1p23f, 0x1p23f + 2.0f, 3e9f,
                          std::numeric_limits<float>::infinity()};
  // For example, 2.75 gives 2 particles and leaves 0.75, while -0.25 floors to -1, gives none and
  // rises to 0.25. A timer of 4096.5 gives only as many as the maximum allows and still leaves
  // 0.5, so particles cut off by a bound are not owed later. From 2^23 up a finite float has no
  // fraction, so nothing is left.
  for (const float timer : timers) {
    SCOPED_TRACE(timer);
    // Without this, the particles of the previous timer would be counted again and use up room
    // under the maximum.
    sparks.Clear();
    own.EmissionTimer = timer;
    // Emit is called directly and no frame is stepped, so this one call accounts for the whole
    // change in the timer and the count.
    batched.Emit(kStep);
    const float owed = std::floor(timer);
    // NaN fails this comparison, so a NaN timer takes the branch that adds the rate, emits nothing
    // and stays NaN.
    const bool emits = owed >= 1.0f;
    const float left = emits ? timer - owed : timer + own._emissionRate * kStep;
    // The bounds are applied in double before the conversion to int, because 3e9 and infinity do
    // not fit in an int and converting them would be undefined. For NaN the result is not
    // converted at all.
    const double emitted = std::min<double>({owed, 1e6, static_cast<double>(sparks.GetMain().maxParticles)});
    EXPECT_EQ(sparks.GetParticleCount(), emits ? static_cast<int>(emitted) : 0);
    // Bits are compared because NaN never equals itself, and an infinite timer leaves infinity -
    // infinity, which is NaN. Bits also tell 0.0 from -0.0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(own.EmissionTimer), std::bit_cast<std::uint32_t>(left));
  }
}

// A frame owing several particles emits them all with the emitter's parameters made once: the
// same particles, bit for bit, as a twin batch emitting them one at a time with the parameters
// made afresh for each, in every space, with or without the target's shape, and with overrides or
// the position alone (which emits without a set of parameters).
TEST_F(ParticleBatchingTest, SeveralOwedParticlesMatchEmittingOneAtATime) {
  // The timer sets how many particles are owed: 5.5 owes five and leaves 0.5, 2.0 owes two and
  // leaves nothing. Each mix of space and shape comes once with overrides and once without.
  struct Case {
    const char* name;
    engine::ParticleSimulationSpace space;
    bool applyShape;
    float timer;
    bool overrides;
  };
  const Case cases[] = {
      {"world", engine::ParticleSimulationSpace::World, false, 5.5f, true},
      {"world with the shape", engine::ParticleSimulationSpace::World, true, 3.0f, true},
      {"local", engine::ParticleSimulationSpace::Local, false, 4.25f, true},
      {"local with the shape", engine::ParticleSimulationSpace::Local, true, 2.0f, true},
      {"world, the position alone", engine::ParticleSimulationSpace::World, false, 5.5f, false},
      {"world with the shape, the position alone", engine::ParticleSimulationSpace::World, true, 3.0f, false},
      {"local, the position alone", engine::ParticleSimulationSpace::Local, false, 4.25f, false},
      {"local with the shape, the position alone", engine::ParticleSimulationSpace::Local, true, 2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New twins for every case, so no timer, override or particle carries over from the last one.
    Twins twins = MakeTwins();
    auto& systems = twins.systems;
    auto& owns = twins.owns;
    for (int i = 0; i < 2; ++i) {
      engine::Transform* const emitter = twins.emitters[i];
      auto& main = systems[i]->GetMain();
      main.simulationSpace = c.space;
      // Ranges instead of constants make the speed and rotation of each particle a random draw, so
      // draws made in another order or number show up in the comparison.
      main.startSpeed = engine::MinMax(1.0f, 3.0f);
      main.startRotation = engine::MinMax(0.0f, 360.0f);
      systems[i]->GetShape().radius = 0.75f;
      // System and emitter get different places and angles. With both at the origin, world and
      // local positions would agree and a missed conversion would go unseen.
      systems[i]->GetTransform().SetPositionAndRotation({-2, 1, 0}, 30.0f);
      emitter->SetPositionAndRotation({4.5f, 2.25f, 0}, -15.0f);
      owns[i]->_applyEmitterShape = c.applyShape;
      if (c.overrides) {
        owns[i]->_startSize.Set(0.3f);
        owns[i]->_angularVelocity.Set(45.0f);
      }
    }
    // Makes sure the case takes the path it is named for; otherwise it could pass while comparing
    // the other way of emitting.
    ASSERT_EQ(owns[0]->OverridesAny(), c.overrides);
    owns[0]->EmissionTimer = c.timer;
    systems[0]->GetComponent<BatchedParticleSystem>()->Emit(1.0f / 60);
    const int count = static_cast<int>(std::floor(c.timer));
    // The second twin bypasses the timer: GetEmitParams runs anew for each particle, five times
    // for a timer of 5.5.
    for (int i = 0; i < count; ++i) systems[1]->Emit(owns[1]->GetEmitParams(*systems[1]), 1);
    ASSERT_EQ(systems[0]->GetParticleCount(), count);
    ASSERT_EQ(systems[1]->GetParticleCount(), count);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      // Whole structs are compared byte by byte, so a difference in a field this test does not
      // name fails too.
      EXPECT_EQ(std::memcmp(&systems[0]->GetParticles()[i], &systems[1]->GetParticles()[i], sizeof(engine::Particle)),
                0);
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(owns[0]->EmissionTimer),
              std::bit_cast<std::uint32_t>(c.timer - std::floor(c.timer)));
  }
}

// Any one override keeps the emission on the full parameters (one left out of the test would be
// dropped): each alone gives the particle its parameters give.
TEST_F(ParticleBatchingTest, EachOverrideAloneIsEmitted) {
  using Override = void (*)(BatchedParticleEmitter&);
  // Each lambda sets one override on the entry it is given, and capturing nothing it converts to a
  // plain function pointer. A new override is covered only once it has a row here.
  const std::pair<const char*, Override> overrides[] = {
      {"angularVelocity", [](BatchedParticleEmitter& e) { e._angularVelocity.Set(45.0f); }},
      {"angularVelocity3D", [](BatchedParticleEmitter& e) { e._angularVelocity3D.Set({0, 0, 30.0f}); }},
      {"axisOfRotation", [](BatchedParticleEmitter& e) { e._axisOfRotation.Set({0, 0, 1}); }},
      {"randomSeed", [](BatchedParticleEmitter& e) { e._randomSeed.Set(1234u); }},
      {"rotation", [](BatchedParticleEmitter& e) { e._rotation.Set(12.5f); }},
      {"rotation3D", [](BatchedParticleEmitter& e) { e._rotation3D.Set({0, 0, 80.0f}); }},
      {"startColor", [](BatchedParticleEmitter& e) { e._startColor.Set(engine::Color32(10, 20, 30, 40)); }},
      {"startLifetime", [](BatchedParticleEmitter& e) { e._startLifetime.Set(0.75f); }},
      {"startSize", [](BatchedParticleEmitter& e) { e._startSize.Set(0.3f); }},
      {"startSize3D", [](BatchedParticleEmitter& e) { e._startSize3D.Set({0.6f, 0, 0}); }},
      {"velocity", [](BatchedParticleEmitter& e) { e._velocity.Set({1.5f, -2.0f, 0}); }}};
  for (const auto& [name, set] : overrides) {
    SCOPED_TRACE(name);
    Twins twins = MakeTwins();
    auto& systems = twins.systems;
    auto& owns = twins.owns;
    for (int i = 0; i < 2; ++i) {
      engine::Transform* const emitter = twins.emitters[i];
      systems[i]->GetMain().startSpeed = engine::MinMax(1.0f, 3.0f);
      // Away from the origin, so that a lost position would also show in the bytes.
      emitter->SetPosition({4.5f, 2.25f, 0});
      set(*owns[i]);
    }
    EXPECT_TRUE(owns[0]->OverridesAny());
    // A timer of exactly 1.0 owes one particle, to match the single one emitted by hand for the
    // other twin.
    owns[0]->EmissionTimer = 1.0f;
    systems[0]->GetComponent<BatchedParticleSystem>()->Emit(1.0f / 60);
    systems[1]->Emit(owns[1]->GetEmitParams(*systems[1]), 1);
    ASSERT_EQ(systems[0]->GetParticleCount(), 1);
    ASSERT_EQ(systems[1]->GetParticleCount(), 1);
    EXPECT_EQ(std::memcmp(&systems[0]->GetParticles()[0], &systems[1]->GetParticles()[0], sizeof(engine::Particle)), 0);
  }
}

TEST_F(ParticleBatchingTest, ParticlesStartAtTheEmitterWithItsOverrides) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  auto emitter = batcher->GetEmitter();
  engine::ParticleSystem& sparks = SystemNamed(*batch, "Sparks");
  auto& own = *emitter->GetEmitterById(sparks.GetGameObject().GetInstanceId());
  emitter->GetTransform().SetPosition({4, 2, 0});
  own._startSize.Set(0.25f);
  own._startColor.Set(engine::Color32(255, 0, 0, 255));
  own._velocity.Set({0, 0, 0});
  own.EmissionTimer = 1.0f;
  sparks.GetComponent<BatchedParticleSystem>()->Emit(1.0f / 60);
  ASSERT_EQ(sparks.GetParticleCount(), 1);
  const engine::Particle& particle = sparks.GetParticles()[0];
  EXPECT_NEAR(particle.position.x, 4.0f, 1e-4);
  EXPECT_NEAR(particle.position.y, 2.0f, 1e-4);
  EXPECT_FLOAT_EQ(particle.startSize, 0.25f);
  // Color32 channels run to 255 and Color channels to 1, so (255, 0, 0, 255) has to arrive as (1,
  // 0, 0, 1).
  EXPECT_EQ(particle.startColor, engine::Color(1, 0, 0, 1));

  // A local-space target takes the position into its own frame.
  sparks.GetMain().simulationSpace = engine::ParticleSimulationSpace::Local;
  // With the system at x = 1 and not rotated, the emitter's world x of 4 becomes 4 - 1 = 3.
  sparks.GetTransform().SetPosition({1, 1, 0});
  EXPECT_NEAR(own.GetEmitParams(sparks).position->x, 3.0f, 1e-4);
  // Turned off, the position is left unset instead of zero, so it cannot be mistaken for the
  // origin.
  own._useTransformAsEmitterPosition = false;
  EXPECT_FALSE(own.GetEmitParams(sparks).position.has_value());
}

TEST_F(ParticleBatchingTest, TwoEmittersFeedTheSameSystemsAndReturningOneLeavesTheOther) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  auto first = batcher->GetEmitter();
  auto second = batcher->GetEmitter();
  ASSERT_NE(first, second);
  auto& sparks = *SystemNamed(*batch, "Sparks").GetComponent<BatchedParticleSystem>();
  auto& smoke = *SystemNamed(*batch, "Smoke").GetComponent<BatchedParticleSystem>();
  EXPECT_EQ(sparks.GetEmitters().size(), 2u);
  EXPECT_EQ(smoke.GetEmitters().size(), 2u);
  // Each copy carries its own emitters, not the source's.
  const int id = SystemNamed(*batch, "Sparks").GetGameObject().GetInstanceId();
  EXPECT_NE(first->GetEmitterById(id), second->GetEmitterById(id));
  // Walks up from the entry to its BatchedParticleSystemEmitter. Being different is not enough:
  // the entry must also hang under the very copy it was asked from.
  EXPECT_EQ(&first->GetEmitterById(id)->GetGameObject().GetComponentInParent<BatchedParticleSystemEmitter>(true)
                 ->GetGameObject(),
            &first->GetGameObject());

  batcher->ReturnEmitter(first);
  ASSERT_EQ(sparks.GetEmitters().size(), 1u);
  EXPECT_EQ(sparks.GetEmitters()[0], second->GetEmitterById(id));
  // Three frames give one particle from the second emitter alone; had the returned one stayed
  // listed, it would have added another.
  engine::FrameLoop::StepFrames(3);
  EXPECT_EQ(SystemNamed(*batch, "Sparks").GetParticleCount(), 1);
  // Copies are reused, oldest idle first: the prewarmed third, then the returned one.
  batcher->GetEmitter();
  EXPECT_EQ(batcher->GetEmitter(), first);
  // All three copies are in use now, and none had to be created for it.
  EXPECT_EQ(batcher->GetEmittersPool()->GetCreatedCount(), 3);
}

// RefreshEmitters runs after both records are added under id 7. The id list keeps the duplicate,
// while GetEmitterById gives b, the one added last. An unknown id throws instead of giving null.
TEST_F(ParticleBatchingTest, RefreshKeepsBothIdsAndTheLaterRecordWins) {
  auto object = GameObject::Create("Emitter");
  auto aggregate = object->AddComponent<BatchedParticleSystemEmitter>();
  auto a = GameObject::Create("A")->AddComponent<BatchedParticleEmitter>();
  auto b = GameObject::Create("B")->AddComponent<BatchedParticleEmitter>();
  aggregate->AddEmitter(7, a);
  aggregate->AddEmitter(7, b);
  aggregate->RefreshEmitters();
  EXPECT_EQ(aggregate->EmitterIds(), (std::vector<std::int32_t>{7, 7}));
  EXPECT_EQ(aggregate->GetEmitterById(7), b);
  EXPECT_THROW(aggregate->GetEmitterById(8), std::out_of_range);
}

TEST_F(ParticleBatchingTest, DestroyingTheBatcherClearsItsPool) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto batcher = batch->GetComponent<ParticleSystemBatcher>();
  // Copied before the destroy, since the name is what the pool is looked up by once the batch is
  // gone.
  const std::string poolName = batcher->GetEmittersPool()->GetName();
  ASSERT_TRUE(framework::PoolManager::Instance().GetPool(poolName));
  engine::DestroyImmediate(*batch);
  EXPECT_FALSE(framework::PoolManager::Instance().GetPool(poolName));
}

TEST_F(ParticleBatchingTest, TesterTakesOneEmitterPerRootAtTheRootsPlace) {
  auto batch = engine::Instantiate(*MakeBatchTemplate());
  auto roots = GameObject::Create("Roots");
  for (float x : {3.0f, -6.0f}) {
    auto root = GameObject::Create("Spot", &roots->GetTransform());
    root->GetTransform().SetPosition({x, 1, 0});
    root->AddComponent<VfxEmitterRoot>();
  }
  // Both fields are set on a detached tester which is then cloned, so they are in place before
  // Start takes the emitters. The clone still refers to the same batch.
  auto testerObject = GameObject::CreateDetached("Tester");
  auto tester = testerObject->AddComponent<VfxBatcherTester>();
  tester->batcher = batch->GetComponent<ParticleSystemBatcher>();
  tester->emitterRootsRoot = roots;
  auto live = engine::Instantiate(*tester);
  engine::FrameLoop::StepFrames(1);  // Start
  ASSERT_EQ(live->GetEmitters().size(), 2u);
  // Emitters come in the order of the child roots: 3 first, then -6.
  EXPECT_FLOAT_EQ(live->GetEmitters()[0]->GetTransform().GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(live->GetEmitters()[1]->GetTransform().GetPosition().x, -6.0f);
  live->GetEmitter();
  EXPECT_EQ(live->GetEmitters().size(), 3u);
  live->ReturnEmitter(live->GetEmitters()[0]);
  EXPECT_EQ(live->GetEmitters().size(), 2u);
  // Three taken less one returned: the batched system lists two as well, so a return reaches the
  // batch and not only the tester's own list.
  EXPECT_EQ(SystemNamed(*batch, "Sparks").GetComponent<BatchedParticleSystem>()->GetEmitters().size(), 2u);
}

}  // namespace
}  // namespace quillmoor::foundation
