#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/random.h"
#include "render_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ParticleTest = RenderTest;

TEST_F(ParticleTest, RateOverTimeEmitsWholeParticlesAndCarriesTheFraction) {
  auto system = MakeSystem("Rate");
  system->GetEmission().rateOverTime = 10.0f;  // one particle every 5 steps
  Frames(4);
  EXPECT_EQ(system->GetParticleCount(), 0);
  Frames(1);
  EXPECT_EQ(system->GetParticleCount(), 1);
  Frames(45);
  EXPECT_EQ(system->GetParticleCount(), 10);
  Frames(50);
  EXPECT_EQ(system->GetParticleCount(), 20);
}

// Step by step, the rate emits what the owed sum's floor says (the sum in doubles, a hair of
// tolerance, the fraction carried), for rates that land on, under and between whole particles.
TEST_F(ParticleTest, RateEmitsTheFloorOfWhatIsOwedEveryStep) {
  for (const float rate : {10.0f, 7.3f, 15.0f, 30.0f, 49.99f, 50.0f, 61.7f, 0.01f, 333.3f}) {
    SCOPED_TRACE(rate);
    auto system = MakeSystem("Rate");
    system->GetMain().maxParticles = 100000;
    system->GetEmission().rateOverTime = rate;
    double owed = 0.0;
    int expected = 0;
    for (int step = 0; step < 120; ++step) {
      Frames(1);
      owed += std::max(0.0f, rate) * static_cast<double>(kStep);
      const int whole = static_cast<int>(std::floor(owed + 1e-6));
      if (whole > 0) {
        owed = std::max(0.0, owed - whole);
        expected += whole;
      }
      ASSERT_EQ(system->GetParticleCount(), expected) << "step " << step;
    }
    Destroy(system->GetGameObject());
    Frames(1);
  }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  auto system = MakeSystem("Life");
  system->GetMain().startLifetime = 0.5f;
  system->GetEmission().bursts = {{.time = 0, .count = 5}};
  Frames(1);
  EXPECT_EQ(system->GetParticleCount(), 5);
  Frames(24);  // age 0.48
  EXPECT_EQ(system->GetParticleCount(), 5);
  Frames(1);  // age 0.5
  EXPECT_EQ(system->GetParticleCount(), 0);
}

struct BurstCase {
  const char* name;
  ParticleBurst burst;
  float duration;
  bool looping;
  int frames;
  int expected;
  friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }
};

class ParticleBurstTest : public RenderTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, FiresItsCycles) {
  const BurstCase& c = GetParam();
  auto system = MakeSystem("Burst");
  system->GetMain().duration = c.duration;
  system->GetMain().looping = c.looping;
  system->GetEmission().bursts = {c.burst};
  Frames(c.frames);
  EXPECT_EQ(system->GetParticleCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBurstTest,
    ::testing::Values(
        BurstCase{"OneCycleAtStart", {.time = 0, .count = 5}, 1, false, 1, 5},
        BurstCase{"ThreeCycles", {.time = 0, .count = 5, .cycleCount = 3, .repeatInterval = 0.1f}, 1, false, 50, 15},
        BurstCase{"SecondCycleAfterItsInterval",
                  {.time = 0, .count = 5, .cycleCount = 3, .repeatInterval = 0.1f},
                  1,
                  false,
                  5,
                  10},
        BurstCase{"LaterBurstWaitsForItsTime", {.time = 0.3f, .count = 4}, 1, false, 14, 0},
        BurstCase{"LaterBurstAtItsTime", {.time = 0.3f, .count = 4}, 1, false, 15, 4},
        BurstCase{"EndlessCyclesFillTheDuration",
                  {.time = 0, .count = 1, .cycleCount = 0, .repeatInterval = 0.1f},
                  1,
                  false,
                  60,
                  10},
        BurstCase{"LoopingRefiresEachCycle", {.time = 0, .count = 4}, 0.5f, true, 50, 8},
        BurstCase{"BurstPastTheDurationNeverFires", {.time = 2, .count = 4}, 1, true, 150, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Bursts taken away while playing forget the cycles they fired: given back, they fire afresh.
TEST_F(ParticleTest, BurstsGivenBackAfterBeingTakenAwayFireAfresh) {
  auto system = MakeSystem("Regiven");
  system->GetMain().duration = 10.0f;
  system->GetMain().looping = false;
  system->GetEmission().bursts = {{.time = 0, .count = 5}};
  Frames(2);
  ASSERT_EQ(system->GetParticleCount(), 5);
  system->GetEmission().bursts.clear();
  Frames(2);
  EXPECT_EQ(system->GetParticleCount(), 5);
  system->GetEmission().bursts = {{.time = 0, .count = 5}};
  Frames(1);
  EXPECT_EQ(system->GetParticleCount(), 10);
}

TEST_F(ParticleTest, MaxParticlesCapsEmissionAndBursts) {
  auto system = MakeSystem("Cap");
  system->GetMain().maxParticles = 7;
  system->GetEmission().rateOverTime = 1000.0f;
  system->GetEmission().bursts = {{.time = 0, .count = 50}};
  Frames(10);
  EXPECT_EQ(system->GetParticleCount(), 7);
  system->Emit(3);
  EXPECT_EQ(system->GetParticleCount(), 7);
}

TEST_F(ParticleTest, FinishCallbackRunsOnceWhenEmissionEndedAndTheLastParticleDied) {
  auto system = MakeSystem("Finish");
  system->GetMain().duration = 0.2f;
  system->GetMain().looping = false;
  system->GetMain().startLifetime = 0.1f;
  system->GetEmission().bursts = {{.time = 0, .count = 3}};
  int finished = 0;
  system->AddStoppedListener([&](ParticleSystem& stopped) {
    EXPECT_EQ(&stopped, system.get());
    ++finished;
  });
  Frames(7);  // particles gone (age 0.1 at frame 6), emission still running
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_TRUE(system->IsAlive());
  EXPECT_EQ(finished, 0);
  Frames(3);  // the duration ends at frame 10
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(system->IsAlive());
  EXPECT_TRUE(system->IsStopped());
  Frames(30);
  EXPECT_EQ(finished, 1);
}

TEST_F(ParticleTest, StopLetsParticlesRunOutAndStopWithClearEndsAtOnce) {
  auto system = MakeSystem("Stop");
  system->GetMain().startLifetime = 0.2f;
  system->GetEmission().rateOverTime = 50.0f;  // one a step
  int finished = 0;
  system->AddStoppedListener([&](ParticleSystem&) { ++finished; });
  Frames(20);
  ASSERT_EQ(system->GetParticleCount(), 10);

  system->Stop();
  EXPECT_FALSE(system->IsEmitting());
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_TRUE(system->IsAlive());  // particles still fly
  Frames(5);
  EXPECT_EQ(system->GetParticleCount(), 5);
  EXPECT_EQ(finished, 0);
  Frames(5);
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(system->IsAlive());

  system->Play();
  Frames(5);
  EXPECT_EQ(system->GetParticleCount(), 5);
  system->Stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_FALSE(system->IsAlive());
  Frames(1);
  EXPECT_EQ(finished, 2);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
  auto system = MakeSystem("Pause");
  system->GetMain().startSpeed = 1.0f;
  system->GetEmission().rateOverTime = 50.0f;
  Frames(10);
  ASSERT_EQ(system->GetParticleCount(), 10);
  const Vector3 first = system->GetParticles()[0].position;
  system->Pause();
  EXPECT_TRUE(system->IsPaused());
  Frames(10);
  EXPECT_EQ(system->GetParticleCount(), 10);
  EXPECT_EQ(system->GetParticles()[0].position, first);
  EXPECT_TRUE(system->IsAlive());
  system->Play();
  Frames(10);
  EXPECT_EQ(system->GetParticleCount(), 20);
  EXPECT_GT(system->GetParticles()[0].position.y, first.y);
}

TEST_F(ParticleTest, ClearRemovesParticlesButKeepsPlaying) {
  auto system = MakeSystem("Clear");
  system->GetEmission().rateOverTime = 50.0f;
  Frames(10);
  system->Clear();
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_TRUE(system->IsPlaying());
  Frames(1);
  EXPECT_EQ(system->GetParticleCount(), 1);
}

TEST_F(ParticleTest, ChildrenFollowTheRootUnlessAskedNotTo) {
  auto root = MakeSystem("Root");
  auto child = MakeSystem("Child", &root->GetTransform());
  root->GetMain().looping = child->GetMain().looping = false;
  root->GetMain().duration = 0.1f;
  child->GetMain().duration = 1.0f;
  Frames(10);  // the root's emission is over, the child's is not
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_TRUE(root->IsAlive(true));
  EXPECT_TRUE(root->IsAlive());

  root->Stop(false);
  EXPECT_TRUE(child->IsPlaying());
  root->Stop();
  EXPECT_FALSE(child->IsPlaying());
  EXPECT_FALSE(root->IsAlive());

  root->Play(false);
  EXPECT_TRUE(root->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  root->Play();
  EXPECT_TRUE(child->IsPlaying());
  root->Pause();
  EXPECT_TRUE(child->IsPaused());

  // An inactive system deeper down counts too: particles emitted into it keep the family alive.
  root->Stop(true, StopBehavior::StopEmittingAndClear);
  auto deep = MakeSystem("Deep", &child->GetTransform());
  deep->GetGameObject().SetActive(false);
  EXPECT_FALSE(root->IsAlive());
  deep->Emit(1);
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_FALSE(child->IsAlive(false));
  EXPECT_TRUE(root->IsAlive());
  EXPECT_TRUE(child->IsAlive());
}

// A family plays from its object down in the order the objects list their systems, inactive ones
// included: each draws its seed from the engine's generator in that order.
TEST_F(ParticleTest, AFamilyDrawsItsSeedsInTheOrderOfItsObjects) {
  auto root = MakeSystem("Root");
  auto second = root->GetGameObject().AddComponent<ParticleSystem>();
  auto first_child = MakeSystem("First", &root->GetTransform());
  auto grandchild = MakeSystem("Grand", &first_child->GetTransform());
  auto second_child = MakeSystem("Second", &root->GetTransform());
  second_child->GetGameObject().SetActive(false);
  const std::shared_ptr<ParticleSystem> order[] = {root, second, first_child, grandchild, second_child};
  for (const auto& system : order) {
    system->Stop(false, StopBehavior::StopEmittingAndClear);
    system->GetMain().useAutoRandomSeed = true;
    system->GetShape().enabled = false;
  }
  Random::Seed(2024);
  root->Play();
  Random::Seed(2024);
  for (std::size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    std::mt19937 expected(static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max())));
    expected.discard(4);  // a particle without a shape or a second colour takes five words, its seed last
    EXPECT_TRUE(order[i]->IsPlaying());
    order[i]->Emit(1);
    ASSERT_EQ(order[i]->GetParticleCount(), 1);
    EXPECT_EQ(order[i]->GetParticles()[0].randomSeed, expected());
  }
}

TEST_F(ParticleTest, SameSeedAndStepsGiveTheSameParticles) {
  auto make = [&](const std::string& name) {
    auto system = MakeSystem(name);
    system->GetMain().startSpeed = MinMax(1.0f, 3.0f);
    system->GetMain().startSize = MinMax(0.1f, 0.4f);
    system->GetShape().enabled = true;
    system->GetShape().radius = 0.5f;
    system->GetEmission().rateOverTime = 30.0f;
    return system;
  };
  auto a = make("A"), b = make("B");
  Frames(40);
  ASSERT_EQ(a->GetParticleCount(), b->GetParticleCount());
  ASSERT_GT(a->GetParticleCount(), 10);
  for (int i = 0; i < a->GetParticleCount(); ++i) {
    EXPECT_EQ(a->GetParticles()[i].position, b->GetParticles()[i].position);
    EXPECT_EQ(a->GetParticles()[i].startSize, b->GetParticles()[i].startSize);
  }
  EXPECT_NE(a->GetParticles()[0].velocity, a->GetParticles()[1].velocity);  // the values do vary
}

// A fixed seed draws what the standard float distribution draws from the same generator, in the
// emitter's order (speed, size, lifetime, rotation, then a raw word for the particle's seed): the
// game's effects finish at times these draws decide.
TEST_F(ParticleTest, FixedSeedDrawsTheStandardDistributionsValues) {
  auto system = MakeSystem("Draws");
  system->GetMain().startSpeed = MinMax(1.0f, 3.0f);
  system->GetMain().startSize = MinMax(0.1f, 0.4f);
  system->GetMain().startLifetime = MinMax(50.0f, 90.0f);
  system->GetMain().startRotation = MinMax(-180.0f, 180.0f);
  system->Emit(40);
  ASSERT_EQ(system->GetParticleCount(), 40);
  std::mt19937 reference(7u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const Particle& particle = system->GetParticles()[i];
    const float speed = MinMax(1.0f, 3.0f).Evaluate(unit(reference));
    EXPECT_EQ(particle.velocity, Vector3(0, speed, 0));
    EXPECT_EQ(particle.startSize, MinMax(0.1f, 0.4f).Evaluate(unit(reference)));
    EXPECT_EQ(particle.startLifetime, MinMax(50.0f, 90.0f).Evaluate(unit(reference)));
    EXPECT_EQ(particle.rotation, MinMax(-180.0f, 180.0f).Evaluate(unit(reference)));
    EXPECT_EQ(particle.randomSeed, static_cast<std::uint32_t>(reference()));
  }
}

// Every layout of an emitter's draws takes the standard distribution's values in the emitter's
// order (the shape's two for a cone or a circle, speed, size, lifetime, rotation, the colour's
// with a second colour, the raw seed), across twists of the generator's state at every offset.
TEST_F(ParticleTest, EachShapeAndColourDrawsItsWordsInOrder) {
  struct Layout {
    const char* name;
    bool shapeEnabled;
    ParticleShapeType shape;
    bool secondColour;
  };
  const Layout layouts[] = {
      {"no shape", false, ParticleShapeType::Cone, false},
      {"no shape, two colours", false, ParticleShapeType::Cone, true},
      {"point", true, ParticleShapeType::Point, false},
      {"point, two colours", true, ParticleShapeType::Point, true},
      {"cone", true, ParticleShapeType::Cone, false},
      {"cone, two colours", true, ParticleShapeType::Cone, true},
      {"circle", true, ParticleShapeType::Circle, false},
      {"circle, two colours", true, ParticleShapeType::Circle, true},
  };
  const Color low(0.1f, 0.2f, 0.3f, 0.4f), high(0.9f, 0.7f, 0.5f, 1.0f);
  constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    auto system = MakeSystem(layout.name);
    auto& main = system->GetMain();
    main.startSpeed = MinMax(1.0f, 3.0f);
    main.startSize = MinMax(0.1f, 0.4f);
    main.startLifetime = MinMax(50.0f, 90.0f);
    main.startRotation = MinMax(-180.0f, 180.0f);
    main.startColor = low;
    if (layout.secondColour) main.startColorMax = high;
    system->GetShape().enabled = layout.shapeEnabled;
    system->GetShape().shapeType = layout.shape;
    system->GetShape().angle = 30.0f;
    system->GetShape().radius = 0.5f;
    // 700 particles take 3,500 to 5,600 words: several twists, each met part way through a particle.
    system->Emit(700);
    ASSERT_EQ(system->GetParticleCount(), 700);
    std::mt19937 reference(7u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const bool shaped = layout.shapeEnabled && layout.shape != ParticleShapeType::Point;
    for (int i = 0; i < 700; ++i) {
      SCOPED_TRACE(i);
      const Particle& particle = system->GetParticles()[i];
      Vector2 offset, direction{0, 1};
      if (shaped && layout.shape == ParticleShapeType::Cone) {
        offset = {(unit(reference) * 2.0f - 1.0f) * 0.5f, 0};
        const float turn = (unit(reference) * 2.0f - 1.0f) * 30.0f * kDegToRad;
        direction = {-std::sin(turn), std::cos(turn)};
      } else if (shaped) {
        const float turn = unit(reference) * 360.0f * kDegToRad;
        direction = {-std::sin(turn), std::cos(turn)};
        offset = direction * (0.5f * std::sqrt(unit(reference)));
      }
      const float speed = MinMax(1.0f, 3.0f).Evaluate(unit(reference));
      EXPECT_EQ(particle.position, Vector3(offset.x, offset.y, 0));
      EXPECT_EQ(particle.velocity, Vector3(direction.x * speed, direction.y * speed, 0));
      EXPECT_EQ(particle.startSize, MinMax(0.1f, 0.4f).Evaluate(unit(reference)));
      EXPECT_EQ(particle.startLifetime, MinMax(50.0f, 90.0f).Evaluate(unit(reference)));
      EXPECT_EQ(particle.rotation, MinMax(-180.0f, 180.0f).Evaluate(unit(reference)));
      EXPECT_EQ(particle.startColor, layout.secondColour ? Lerp(low, high, unit(reference)) : low);
      ASSERT_EQ(particle.randomSeed, static_cast<std::uint32_t>(reference()));
    }
  }
}

std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The start values and the colour between two come out bit for bit as MinMax::Evaluate and Lerp
// make them, for bounds of either sign of zero, reversed, far apart, tiny, infinite or not a number.
TEST_F(ParticleTest, StartValuesAreTheBitsOfEvaluateAndLerp) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    MinMax range;
    Color low, high;
  };
  const Case cases[] = {
      {"zeros of both signs", MinMax(-0.0f, 0.0f), Color(-0.0f, 0.0f, -0.0f, 0.0f), Color(0.0f, -0.0f, -0.0f, 0.0f)},
      {"negative zeros", MinMax(-0.0f, -0.0f), Color(-0.0f, -0.0f, -0.0f, -0.0f), Color(-0.0f, -0.0f, -0.0f, -0.0f)},
      {"reversed", MinMax(5.0f, -3.0f), Color(1, 0.5f, 0.25f, 1), Color(0, 0.75f, 0.125f, 0.5f)},
      {"far apart", MinMax(-1e30f, 3e38f), Color(-1e30f, 1e30f, 3e38f, -3e38f), Color(3e38f, -3e38f, 0, 1)},
      {"tiny", MinMax(1e-40f, 3e-40f), Color(1e-40f, -1e-40f, 0, 1e-45f), Color(3e-40f, 1e-38f, 1e-45f, 0)},
      {"infinite", MinMax(-inf, inf), Color(inf, -inf, 0, 1), Color(inf, inf, -inf, 1)},
      {"not a number", MinMax(nan, 1.0f), Color(nan, 0, 1, 0), Color(1, nan, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto system = MakeSystem(c.name);
    auto& main = system->GetMain();
    main.startSpeed = c.range;
    main.startSize = MinMax(c.range.max, c.range.min);
    main.startLifetime = c.range;
    main.startRotation = MinMax(c.range.min, c.range.min);
    main.startColor = c.low;
    main.startColorMax = c.high;
    system->Emit(64);
    ASSERT_EQ(system->GetParticleCount(), 64);
    std::mt19937 reference(7u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 64; ++i) {
      SCOPED_TRACE(i);
      const Particle& got = system->GetParticles()[i];
      const float speed = main.startSpeed.Evaluate(unit(reference));
      EXPECT_EQ(BitsOf(got.velocity.y), BitsOf(1.0f * speed));
      EXPECT_EQ(BitsOf(got.startSize), BitsOf(main.startSize.Evaluate(unit(reference))));
      EXPECT_EQ(BitsOf(got.startLifetime), BitsOf(main.startLifetime.Evaluate(unit(reference))));
      EXPECT_EQ(BitsOf(got.rotation), BitsOf(main.startRotation.Evaluate(unit(reference))));
      const Color want = Lerp(c.low, c.high, unit(reference));
      EXPECT_EQ(BitsOf(got.startColor.r), BitsOf(want.r));
      EXPECT_EQ(BitsOf(got.startColor.g), BitsOf(want.g));
      EXPECT_EQ(BitsOf(got.startColor.b), BitsOf(want.b));
      EXPECT_EQ(BitsOf(got.startColor.a), BitsOf(want.a));
      reference();  // the particle's seed
    }
    DestroyImmediate(system->GetGameObject());
  }
}

// The effects' generator is the standard MT19937 word for word, across several twists of its
// state, for seeds at both ends and after a reseed part way through.
TEST(ParticleRandomTest, DrawsTheStandardGeneratorsWords) {
  for (const std::uint32_t seed : {0u, 1u, 7u, 5489u, 0x80000000u, 0xffffffffu}) {
    SCOPED_TRACE(seed);
    ParticleRandom random(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(random(), reference()) << "draw " << i;
    random.Seed(seed ^ 0x5a5a5a5au);
    reference.seed(seed ^ 0x5a5a5a5au);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(random(), reference()) << "draw " << i << " after the reseed";
  }
  // The state is made as far as the draws reach: a reseed after any number of draws, before,
  // at and after the ends of the runs it is made in, starts the new seed's words afresh.
  for (const int drawn : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 500, 623, 624, 625, 1300}) {
    SCOPED_TRACE(drawn);
    ParticleRandom random(21u);
    std::mt19937 reference(21u);
    for (int i = 0; i < drawn; ++i) ASSERT_EQ(random(), reference()) << "draw " << i;
    random.Seed(22u);
    reference.seed(22u);
    for (int i = 0; i < 1400; ++i) ASSERT_EQ(random(), reference()) << "draw " << i << " after the reseed";
  }
  // Seeds that never drew leave nothing behind: only the last one counts.
  ParticleRandom reseeded(3u);
  reseeded.Seed(11u);
  reseeded.Seed(12u);
  std::mt19937 twelve(12u);
  for (int i = 0; i < 1300; ++i) ASSERT_EQ(reseeded(), twelve()) << "draw " << i << " after unused seeds";
  // Words taken several at a time are the same words, whether a run ends at the state's end,
  // crosses it, or starts before the first draw made the state.
  for (const int run : {1, 5, 7, 8, 13, 624}) {
    SCOPED_TRACE(run);
    ParticleRandom batched(99u);
    std::mt19937 words(99u);
    std::uint32_t out[624];
    for (int drawn = 0; drawn < 4000; drawn += run + 1) {
      batched.Fill(out, run);
      for (int i = 0; i < run; ++i) ASSERT_EQ(out[i], words()) << "word " << drawn + i;
      ASSERT_EQ(batched(), words()) << "the single draw after word " << drawn + run;
    }
  }
  ParticleRandom standard;
  for (int i = 1; i < 10000; ++i) standard();
  EXPECT_EQ(standard(), 4123659995u);  // the 10,000th word of the default seed, as the standard gives it
}

// A generator of one given word, to feed the standard distribution the words the effects convert.
struct GivenWord {
  using result_type = std::uint32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }
  result_type word;
  result_type operator()() const { return word; }
};

float StandardUnit(std::uint32_t word) {
  GivenWord given{word};
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(given);
}

// Eight words at a time convert as the standard distribution converts each: at the ends, across
// the sign bit the lanes cannot convert whole, at ties of the rounding, and where it reaches 1.
TEST(ParticleRandomTest, WordsConvertTogetherAsTheStandardDistributionDoes) {
  const std::uint32_t words[] = {0u,          1u,          2u,          0x00ffffffu, 0x01000000u, 0x01000001u,
                                 0x01000002u, 0x01000003u, 0x0000ffffu, 0x00010000u, 0x7fffffffu, 0x80000000u,
                                 0x80000080u, 0x80000180u, 0xffffff7fu, 0xffffff80u, 0xffffffffu, 0xdeadbeefu,
                                 0x4b000001u, 0x12345678u, 0x87654321u, 0xfffffe7fu, 0xfffffe80u, 0xffffff00u};
  static_assert(std::size(words) % 8 == 0);
  for (std::size_t at = 0; at < std::size(words); at += 8) {
    float units[8];
    ParticleRandom::Units8(words + at, units);
    for (std::size_t i = 0; i < 8; ++i) {
      const std::uint32_t word = words[at + i];
      SCOPED_TRACE(::testing::Message() << std::hex << word);
      EXPECT_EQ(BitsOf(units[i]), BitsOf(StandardUnit(word)));
      EXPECT_EQ(BitsOf(ParticleRandom::Unit(word)), BitsOf(StandardUnit(word)));
    }
  }
}

// Words taken with their units, or as the state holds them and tempered after, are the standard
// generator's words and the standard distribution's values of them, for every count a particle
// takes, where the state's end cuts a run and after it, and right after a seed.
TEST(ParticleRandomTest, WordsTakenWithTheirUnitsAreTheStandardOnes) {
  enum class Take { kWithUnits, kRawThenTempered, kRawThenTemperedOneByOne };
  for (const Take take : {Take::kWithUnits, Take::kRawThenTempered, Take::kRawThenTemperedOneByOne}) {
    for (const int run : {1, 5, 6, 7, 8}) {
      SCOPED_TRACE(::testing::Message() << "take " << static_cast<int>(take) << ", run " << run);
      ParticleRandom random(7u);
      std::mt19937 reference(7u);
      for (int drawn = 0; drawn < 4000; drawn += run + 1) {
        std::uint32_t words[8];
        float units[8];
        if (take == Take::kWithUnits) {
          random.FillUnits(words, units, run);
        } else {
          random.FillRaw(words, run);
          if (take == Take::kRawThenTempered)
            ParticleRandom::Temper8(words, words);
          else
            for (int i = 0; i < run; ++i) words[i] = ParticleRandom::Temper(words[i]);
          for (int i = 0; i < run; ++i) units[i] = ParticleRandom::Unit(words[i]);
        }
        for (int i = 0; i < run; ++i) {
          const std::uint32_t word = reference();
          ASSERT_EQ(words[i], word) << "word " << drawn + i;
          ASSERT_EQ(BitsOf(units[i]), BitsOf(StandardUnit(word))) << "word " << drawn + i;
        }
        ASSERT_EQ(random(), reference()) << "the single draw after word " << drawn + run;
      }
    }
  }
}

// A step adds the fall to the velocity and the velocity's step to the position, component by
// component, as the plain float arithmetic does; the fields beside them (rotation, a negative zero
// included) are left as they were.
TEST_F(ParticleTest, AStepMovesEachParticleAsThePlainArithmeticDoes) {
  auto system = MakeSystem("Step");
  system->Stop();
  system->GetMain().gravityModifier = 0.7f;
  system->GetMain().simulationSpace = ParticleSimulationSpace::World;
  EmitParams params;
  params.position = Vector3(3.1f, 4.2f, -1.3f);
  params.velocity = Vector3(1.5f, -2.25f, 0.75f);
  params.rotation = -0.0f;
  params.angularVelocity = -0.0f;  // -0 + -0 stays -0: a rotation turned into +0 would show
  system->Emit(params, 1);
  params.position = Vector3(-1000.5f, 0.125f, 7.0f);
  params.velocity = Vector3(-0.0f, 33.3f, -4.0f);
  params.rotation = 12.5f;
  params.angularVelocity = -90.0f;
  system->Emit(params, 1);
  std::vector<Particle> expected(system->GetParticles().begin(), system->GetParticles().end());
  const float dt = static_cast<float>(kStep);
  const Vector3 fall = Vector3(0, -9.81f * 0.7f, 0) * dt;
  for (int step = 0; step < 20; ++step) {
    for (Particle& p : expected) {
      p.age += dt;
      p.velocity += fall;
      p.position += p.velocity * dt;
      p.rotation += p.angularVelocity * dt;
    }
  }
  Frames(20);
  ASSERT_EQ(system->GetParticleCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Particle& got = system->GetParticles()[i];
    const Particle& want = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(std::memcmp(&got.position, &want.position, sizeof(Vector3)), 0) << got.position.x << " " << got.position.y;
    EXPECT_EQ(std::memcmp(&got.velocity, &want.velocity, sizeof(Vector3)), 0) << got.velocity.y;
    EXPECT_EQ(std::memcmp(&got.rotation, &want.rotation, sizeof(float)), 0) << got.rotation;
    EXPECT_EQ(got.age, want.age);
  }
  EXPECT_TRUE(std::signbit(system->GetParticles()[0].rotation));
}

// Particles that die leave the others in their order, each moved by its own velocity; a run of
// deaths, one at the front and one at the back all close up.
TEST_F(ParticleTest, DeathsLeaveTheSurvivorsInOrderAndMoving) {
  struct Case {
    const char* name;
    std::vector<float> lifetimes;
  };
  for (const Case& c : {Case{"every other", {1, 0.1f, 1, 0.1f, 1}}, Case{"front and back", {0.1f, 1, 1, 1, 0.1f}},
                        Case{"a run", {1, 0.1f, 0.1f, 0.1f, 1}}, Case{"none", {1, 1, 1}}, Case{"all", {0.1f, 0.1f}}}) {
    SCOPED_TRACE(c.name);
    auto system = MakeSystem(c.name);
    system->Stop();
    for (std::size_t i = 0; i < c.lifetimes.size(); ++i) {
      EmitParams params;
      params.position = Vector3(static_cast<float>(i), 0, 0);
      params.velocity = Vector3(0, static_cast<float>(i + 1), 0);
      params.startLifetime = c.lifetimes[i];
      system->Emit(params, 1);
    }
    Frames(10);  // 0.2 s: the short lives are over
    std::vector<float> xs;
    for (const Particle& particle : system->GetParticles()) {
      xs.push_back(particle.position.x);
      EXPECT_NEAR(particle.position.y, 0.2f * (particle.position.x + 1), 1e-5f);
      EXPECT_NEAR(particle.age, 0.2f, 1e-5f);
    }
    std::vector<float> expected;
    for (std::size_t i = 0; i < c.lifetimes.size(); ++i)
      if (c.lifetimes[i] > 0.5f) expected.push_back(static_cast<float>(i));
    EXPECT_EQ(xs, expected);
    DestroyImmediate(system->GetGameObject());
  }
}

// The survivors behind a death are stepped and moved up in one go: each must still come out
// bit for bit as the plain arithmetic gives, every field of it, wherever the gap was.
TEST_F(ParticleTest, SurvivorsMovedUpPastDeathsKeepThePlainArithmetic) {
  struct Case {
    const char* name;
    std::vector<float> lifetimes;
  };
  for (const Case& c : {Case{"front", {0.05f, 1, 1, 1}}, Case{"middle", {1, 1, 0.05f, 1}},
                        Case{"two gaps", {0.05f, 1, 0.05f, 0.05f, 1, 1}}}) {
    SCOPED_TRACE(c.name);
    auto system = MakeSystem(c.name);
    system->Stop();
    system->GetMain().gravityModifier = 0.3f;
    system->GetMain().simulationSpace = ParticleSimulationSpace::World;
    for (std::size_t i = 0; i < c.lifetimes.size(); ++i) {
      const auto f = static_cast<float>(i);
      EmitParams params;
      params.position = Vector3(f * 1.7f - 3.0f, 0.1f * f, 0.25f);
      params.velocity = Vector3(-1.25f - f, 2.5f * f, f == 1 ? -0.0f : 0.5f);
      params.rotation = 10.0f * f;
      params.angularVelocity = -33.3f + f;
      params.startSize = 0.5f + f;
      params.startColor = Color(0.1f * f, 0.2f, 0.3f, 0.9f);
      params.startLifetime = c.lifetimes[i];
      params.randomSeed = 100u + static_cast<std::uint32_t>(i);
      system->Emit(params, 1);
    }
    std::vector<Particle> expected;
    for (const Particle& p : system->GetParticles())
      if (p.startLifetime > 0.5f) expected.push_back(p);
    const float dt = static_cast<float>(kStep);
    const Vector3 fall = Vector3(0, -9.81f * 0.3f, 0) * dt;
    for (int step = 0; step < 8; ++step) {
      for (Particle& p : expected) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
      }
    }
    Frames(8);
    ASSERT_EQ(system->GetParticleCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(std::memcmp(&system->GetParticles()[i], &expected[i], sizeof(Particle)), 0)
          << system->GetParticles()[i].position.x << " " << system->GetParticles()[i].velocity.x;
    }
    DestroyImmediate(system->GetGameObject());
  }
}

// Without a force field the motion is made only when positions are read; with one (here out of
// reach, so it pulls nothing) every step moves the particles at once. Twins fed the same steps
// must hold the same particles bit for bit whenever they are read, however seldom: every frame,
// now and then, or once after more steps than a system keeps owed. At that bound the steps owed
// from before the oldest particle's emission are dropped unmade when short lives leave enough of
// them, and all are made when a long life needs them. The emitter turns and moves, so each step's
// fall points another way in its local space.
TEST_F(ParticleTest, OwedMotionComesOutAsEveryStepWouldHaveMadeIt) {
  struct Case {
    int every;  // read every this many frames (0: only at the end)
    MinMax lifetime;
    bool outlivesTheOwedSteps;  // some particle lives through more steps than are kept owed
  };
  for (const Case& c : {Case{1, MinMax(0.1f, 30.0f), true}, Case{13, MinMax(0.1f, 30.0f), true},
                        Case{0, MinMax(0.1f, 30.0f), true}, Case{0, MinMax(0.1f, 4.0f), false},
                        Case{0, MinMax(5.0f, 13.0f), false}, Case{97, MinMax(0.1f, 4.0f), false}}) {
    SCOPED_TRACE(::testing::Message() << c.every << " " << c.lifetime.max);
    auto far = GameObject::Create("Far")->AddComponent<ParticleSystemForceField>();
    far->GetTransform().SetPosition({1e6f, 0, 0});
    far->endRange = 1.0f;
    std::shared_ptr<ParticleSystem> twins[2];
    for (int i = 0; i < 2; ++i) {
      twins[i] = MakeSystem(i == 0 ? "Eager" : "Owed");
      auto& main = twins[i]->GetMain();
      main.gravityModifier = 0.4f;
      main.startLifetime = c.lifetime;
      main.startSpeed = MinMax(1.0f, 6.0f);
      main.startRotation = MinMax(-40.0f, 40.0f);
      twins[i]->GetEmission().rateOverTime = 20.0f;
      twins[i]->GetShape().enabled = true;
      twins[i]->GetShape().radius = 0.5f;
    }
    twins[0]->AddForceInfluence(far);
    const int frames = 2500;
    for (int frame = 1; frame <= frames; ++frame) {
      for (auto& twin : twins) {
        Transform& at = twin->GetTransform();
        at.SetLocalRotation(0.7f * static_cast<float>(frame));
        at.SetLocalPosition({0.01f * static_cast<float>(frame), 2.0f, 0});
      }
      Frames(1);
      ASSERT_EQ(twins[0]->GetParticleCount(), twins[1]->GetParticleCount()) << frame;
      if ((c.every != 0 && frame % c.every == 0) || frame == frames) {
        const auto eager = twins[0]->GetParticles(), owed = twins[1]->GetParticles();
        for (std::size_t i = 0; i < eager.size(); ++i)
          ASSERT_EQ(std::memcmp(&eager[i], &owed[i], sizeof(Particle)), 0)
              << "frame " << frame << " particle " << i << ": " << eager[i].position.x << " " << owed[i].position.x;
      }
    }
    float oldest = 0;
    for (const Particle& particle : twins[1]->GetParticles()) oldest = std::max(oldest, particle.age);
    EXPECT_EQ(oldest > 1024 * kStep, c.outlivesTheOwedSteps) << oldest;
    for (auto& twin : twins) DestroyImmediate(twin->GetGameObject());
    DestroyImmediate(far->GetGameObject());
  }
}

// Ages are kept by step and deaths counted ahead, unless a step of another length, a life longer
// than the kept table or a force field makes a system age its particles one by one. Either way a
// system must hold what ageing one by one gives: the same particles at every step, bit for bit.
// The eager twin has a field out of reach, so it ages one by one throughout; of the two kept
// twins one is read every few steps, the other only at the end (its dead pile up until dropped).
TEST_F(ParticleTest, KeptAgesMatchAgeingOneByOne) {
  struct Case {
    const char* name;
    MinMax lifetime;
    int maxParticles;
    int steps;
    // Before step `step`: may change the system or the step's length.
    std::function<void(ParticleSystem&, int step, double& seconds)> before;
  };
  auto none = [](ParticleSystem&, int, double&) {};
  const Case cases[] = {
      {"even steps", MinMax(0.05f, 1.5f), 1000, 150, none},
      // Long enough for the dead of the twin read at the end to be dropped while stepping.
      {"even steps for a while", MinMax(0.05f, 1.5f), 1000, 1500, none},
      {"one shorter step", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem&, int step, double& seconds) { seconds = step == 30 ? kStep * 0.5 : kStep; }},
      {"shorter steps from then on", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem&, int step, double& seconds) { seconds = step >= 30 ? kStep * 0.75 : kStep; }},
      {"speed doubled", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem& system, int step, double&) {
         if (step == 40) system.GetMain().simulationSpeed = 2.0f;
       }},
      {"speed held at zero a while", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem& system, int step, double&) {
         system.GetMain().simulationSpeed = step >= 20 && step < 30 ? 0.0f : 1.0f;
       }},
      {"emitted while the speed is zero", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem& system, int step, double&) {
         system.GetMain().simulationSpeed = step >= 20 && step < 30 ? 0.0f : 1.0f;
         if (step == 21) system.Clear(false);
         if (step == 22) system.Emit(3);
       }},
      {"cleared while living", MinMax(0.05f, 1.5f), 1000, 150,
       [](ParticleSystem& system, int step, double&) {
         if (step == 25 || step == 26) system.Clear(false);
       }},
      {"lives beyond the kept table", MinMax(0.05f, 3000.0f), 1000, 150, none},
      {"full", MinMax(0.05f, 1.5f), 6, 150, none},
      // 67,500 steps and more: dies only after the table's last step.
      {"a life beyond the kept table ends", MinMax(1350.0f, 1360.0f), 3, 68200, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto far = GameObject::Create("Far")->AddComponent<ParticleSystemForceField>();
    far->GetTransform().SetPosition({1e6f, 0, 0});
    far->endRange = 1.0f;
    // Eager, kept and read often, kept and read at the end, kept behind a field that is gone.
    std::shared_ptr<ParticleSystem> systems[4];
    for (int i = 0; i < 4; ++i) {
      systems[i] = MakeSystem("Twin");
      auto& main = systems[i]->GetMain();
      main.gravityModifier = 0.4f;
      main.startLifetime = c.lifetime;
      main.startSpeed = MinMax(1.0f, 4.0f);
      main.maxParticles = c.maxParticles;
      systems[i]->GetEmission().rateOverTime = 60.0f;
    }
    systems[0]->AddForceInfluence(far);
    auto gone = GameObject::Create("Gone")->AddComponent<ParticleSystemForceField>();
    systems[3]->AddForceInfluence(gone);
    DestroyImmediate(gone->GetGameObject());
    gone.reset();
    auto same = [&](int step, int twin) {
      const auto eager = systems[0]->GetParticles(), kept = systems[twin]->GetParticles();
      ASSERT_EQ(eager.size(), kept.size()) << "step " << step;
      for (std::size_t i = 0; i < eager.size(); ++i)
        ASSERT_EQ(std::memcmp(&eager[i], &kept[i], sizeof(Particle)), 0)
            << "step " << step << " twin " << twin << " particle " << i << ": age " << eager[i].age << " "
            << kept[i].age;
    };
    const int steps = c.steps;
    for (int step = 0; step < steps; ++step) {
      for (auto& system : systems) {
        double seconds = kStep;
        c.before(*system, step, seconds);
        system->Simulate(seconds);
      }
      ASSERT_EQ(systems[0]->GetParticleCount(), systems[1]->GetParticleCount()) << "step " << step;
      ASSERT_EQ(systems[0]->GetParticleCount(), systems[2]->GetParticleCount()) << "step " << step;
      ASSERT_EQ(systems[0]->GetParticleCount(), systems[3]->GetParticleCount()) << "step " << step;
      if (step % 7 == 0) same(step, 1);
    }
    EXPECT_GT(systems[0]->GetParticleCount(), 0);
    same(steps, 1);
    same(steps, 2);
    same(steps, 3);
    if (c.steps > 65536) {  // the first lives are over
      float oldest = 0;
      for (const Particle& particle : systems[2]->GetParticles()) oldest = std::max(oldest, particle.age);
      EXPECT_LT(oldest, c.lifetime.min);
    }
    for (auto& system : systems) DestroyImmediate(system->GetGameObject());
    DestroyImmediate(far->GetGameObject());
  }
}

// In world space a given position replaces the shape's start, one given with the shape gets
// the shape's offset from the emitter's centre; the velocity follows the emitter's turn either
// way, and the draws (so every other value) are the same.
TEST_F(ParticleTest, AGivenPositionInWorldSpaceTakesTheShapeOnlyWhenAsked) {
  const Vector3 given(-4.5f, 8.25f, 0);
  auto make = [](const char* name) {
    auto system = MakeSystem(name);
    system->Stop();
    system->GetMain().simulationSpace = ParticleSimulationSpace::World;
    system->GetMain().startSpeed = MinMax(2.0f, 6.0f);
    system->GetShape().enabled = true;
    system->GetShape().radius = 1.5f;
    system->GetShape().angle = 30.0f;
    system->GetTransform().SetPosition({5, 2, 0});
    system->GetTransform().SetRotation(90);
    return system;
  };
  auto shaped = make("Shaped");
  shaped->Emit(1);
  ASSERT_EQ(shaped->GetParticleCount(), 1);
  const Particle reference = shaped->GetParticles()[0];
  const Vector3 shapeOffset = reference.position - Vector3(5, 2, 0);
  ASSERT_GT(std::fabs(shapeOffset.y), 1e-3f);  // the turned cone's line lies along y
  EXPECT_LT(reference.velocity.x, 0.0f);       // +y turned by 90 degrees points along -x

  struct Case {
    const char* name;
    bool withShape;
    Vector3 position;
  };
  for (const Case& c : {Case{"given alone", false, given}, Case{"given with the shape", true, given + shapeOffset}}) {
    SCOPED_TRACE(c.name);
    auto system = make(c.name);
    EmitParams params;
    params.position = given;
    params.applyShapeToPosition = c.withShape;
    system->Emit(params, 1);
    ASSERT_EQ(system->GetParticleCount(), 1);
    const Particle& got = system->GetParticles()[0];
    EXPECT_NEAR(got.position.x, c.position.x, 1e-5f);
    EXPECT_NEAR(got.position.y, c.position.y, 1e-5f);
    EXPECT_EQ(got.velocity, reference.velocity);
    EXPECT_EQ(got.startSize, reference.startSize);
    EXPECT_EQ(got.randomSeed, reference.randomSeed);
    DestroyImmediate(system->GetGameObject());
  }
}

// A position alone emits the particles EmitParams of that position emit, bit for bit, in every
// space, with and without the shape's offset, with a second colour, and over several particles.
TEST_F(ParticleTest, EmitAtGivesTheParticlesOfEmitParamsOfThePosition) {
  struct Case {
    const char* name;
    ParticleSimulationSpace space;
    bool withShape;
    bool customSpace;
  };
  const Case cases[] = {{"world", ParticleSimulationSpace::World, false, false},
                        {"world with the shape", ParticleSimulationSpace::World, true, false},
                        {"local", ParticleSimulationSpace::Local, false, false},
                        {"local with the shape", ParticleSimulationSpace::Local, true, false},
                        {"custom", ParticleSimulationSpace::Custom, true, true},
                        {"custom without its transform", ParticleSimulationSpace::Custom, true, false}};
  auto space = GameObject::Create("Space");
  space->GetTransform().SetPosition({-2, 1.5f, 0});
  space->GetTransform().SetRotation(-35);
  const Vector3 given(3.25f, -1.75f, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto make = [&](const char* name) {
      auto system = MakeSystem(name);
      system->Stop();
      system->GetMain().simulationSpace = c.space;
      system->GetMain().startSpeed = MinMax(2.0f, 6.0f);
      system->GetMain().startLifetime = MinMax(0.5f, 0.9f);
      system->GetMain().startColorMax = Color(0.2f, 0.4f, 0.6f, 0.8f);
      system->GetShape().enabled = true;
      system->GetShape().radius = 1.5f;
      system->GetShape().angle = 30.0f;
      system->GetTransform().SetPosition({5, 2, 0});
      system->GetTransform().SetRotation(70);
      if (c.customSpace) system->SetCustomSimulationSpace(space->GetComponent<Transform>());
      return system;
    };
    auto withParams = make("Params"), at = make("At");
    EmitParams params;
    params.position = given;
    params.applyShapeToPosition = c.withShape;
    withParams->Emit(params, 3);
    at->EmitAt(given, c.withShape, 3);
    ASSERT_EQ(at->GetParticleCount(), 3);
    ASSERT_EQ(withParams->GetParticleCount(), 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(std::memcmp(&at->GetParticles()[i], &withParams->GetParticles()[i], sizeof(Particle)), 0) << i;
    // Stepped on, they stay the same (and die at the same step).
    for (int step = 0; step < 40; ++step) {
      withParams->Simulate(1.0 / 60.0);
      at->Simulate(1.0 / 60.0);
    }
    ASSERT_EQ(at->GetParticleCount(), withParams->GetParticleCount());
    for (int i = 0; i < at->GetParticleCount(); ++i)
      EXPECT_EQ(std::memcmp(&at->GetParticles()[i], &withParams->GetParticles()[i], sizeof(Particle)), 0) << i;
    DestroyImmediate(withParams->GetGameObject());
    DestroyImmediate(at->GetGameObject());
  }
  DestroyImmediate(*space);
}

// Particles emitted without overrides wait as their words until something reads them. Each
// frame the twins emit alike, one through Emit(count) and EmitAt, the other through the overrides
// path, which makes every particle at once; the emitter turns and moves every frame, and its
// modules change between emission and reading. Read seldom or often, the waiting twin must hold
// the made twin's particles bit for bit, and the same count every frame.
TEST_F(ParticleTest, WaitingParticlesComeOutAsTheyWereMadeAtEmission) {
  struct Case {
    const char* name;
    ParticleSimulationSpace space;
    ParticleShapeType shape;
    bool at;          // EmitAt a given position (else Emit(count))
    bool withShape;   // EmitAt's shape offset
    bool colorRange;  // a second start colour
    int every;        // read every this many frames (0: only at the end)
    bool mixed = false;  // the waiting twin too emits through the overrides now and then
  };
  const Case cases[] = {
      {"local cone, read every frame", ParticleSimulationSpace::Local, ParticleShapeType::Cone, false, false, true, 1},
      {"local circle, read now and then", ParticleSimulationSpace::Local, ParticleShapeType::Circle, false, false, false,
       17},
      {"local point, read at the end", ParticleSimulationSpace::Local, ParticleShapeType::Point, false, false, true, 0},
      {"local at a position with the shape", ParticleSimulationSpace::Local, ParticleShapeType::Cone, true, true, true,
       7},
      {"local, mixed with made ones", ParticleSimulationSpace::Local, ParticleShapeType::Cone, false, false, true, 0,
       true},
      {"world at a position, mixed with made ones", ParticleSimulationSpace::World, ParticleShapeType::Cone, true, false,
       false, 0, true},
      {"world at a position", ParticleSimulationSpace::World, ParticleShapeType::Cone, true, false, true, 0},
      {"world at a position, circle", ParticleSimulationSpace::World, ParticleShapeType::Circle, true, false, false, 5},
      {"world at a position with the shape", ParticleSimulationSpace::World, ParticleShapeType::Cone, true, true, true,
       0},
      {"world from the emitter, cone", ParticleSimulationSpace::World, ParticleShapeType::Cone, false, false, true, 3},
      {"world from the emitter, point", ParticleSimulationSpace::World, ParticleShapeType::Point, false, false, false, 0},
      {"world from the emitter, circle", ParticleSimulationSpace::World, ParticleShapeType::Circle, false, false, true,
       11},
  };
  auto parent = GameObject::Create("Parent");
  parent->GetTransform().SetRotation(21.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ParticleSystem> twins[2];  // waiting, made
    for (int i = 0; i < 2; ++i) {
      twins[i] = MakeSystem(i == 0 ? "Waiting" : "Made", &parent->GetTransform());
      twins[i]->Stop();
      auto& main = twins[i]->GetMain();
      main.simulationSpace = c.space;
      main.gravityModifier = 0.5f;
      main.startLifetime = MinMax(0.1f, 1.5f);
      main.startSpeed = MinMax(1.0f, 5.0f);
      main.startSize = MinMax(0.2f, 0.9f);
      main.startRotation = MinMax(-90.0f, 90.0f);
      main.maxParticles = 120;  // reached now and then: the cap counts the waiting too
      if (c.colorRange) main.startColorMax = Color(0.1f, 0.5f, 0.9f, 0.3f);
      twins[i]->GetShape().shapeType = c.shape;
      twins[i]->GetShape().radius = 0.75f;
      twins[i]->GetShape().angle = 35.0f;
      twins[i]->Play();  // seeds both alike; emission stays with the test
      twins[i]->GetEmission().enabled = false;
    }
    const int frames = 400;
    for (int frame = 1; frame <= frames; ++frame) {
      const auto f = static_cast<float>(frame);
      const Vector3 given(0.3f * f - 20.0f, std::sin(f), 0.5f);
      const int count = frame % 4;
      for (int i = 0; i < 2; ++i) {
        ParticleSystem& twin = *twins[i];
        twin.GetTransform().SetLocalPosition({0.05f * f, 1.0f, 0});
        twin.GetTransform().SetLocalRotation(3.7f * f);
        if (frame == 150) {
          // Changed after some emissions: the waiting keep what they were emitted with.
          twin.GetMain().startSize = MinMax(2.0f, 3.0f);
          twin.GetMain().startColor = Color(0.9f, 0.8f, 0.7f, 1.0f);
          twin.GetShape().angle = 80.0f;
        }
        if (frame == 260) twin.GetShape().enabled = false;  // fewer words per particle from here
        if (i == 0 && !(c.mixed && frame % 9 == 0)) {
          if (c.at)
            twin.EmitAt(given, c.withShape, count);
          else
            twin.Emit(count);
        } else {
          EmitParams params;
          if (c.at) params.position = given;
          params.applyShapeToPosition = c.withShape;
          twin.Emit(params, count);
        }
      }
      Frames(1);
      ASSERT_EQ(twins[0]->GetParticleCount(), twins[1]->GetParticleCount()) << frame;
      if ((c.every != 0 && frame % c.every == 0) || frame == frames) {
        const auto waiting = twins[0]->GetParticles(), made = twins[1]->GetParticles();
        ASSERT_EQ(waiting.size(), made.size()) << frame;
        for (std::size_t i = 0; i < made.size(); ++i)
          ASSERT_EQ(std::memcmp(&waiting[i], &made[i], sizeof(Particle)), 0)
              << "frame " << frame << " particle " << i << ": " << waiting[i].position.x << " " << made[i].position.x
              << " " << waiting[i].velocity.x << " " << made[i].velocity.x << " " << waiting[i].startSize << " "
              << made[i].startSize;
      }
    }
    EXPECT_GT(twins[0]->GetParticleCount(), 0);
    for (auto& twin : twins) DestroyImmediate(twin->GetGameObject());
  }
  DestroyImmediate(*parent);
}

// Every input of a waiting particle's start, changed between two emissions of the same frame: the
// particles of each emission come out with the values they were emitted with, as made ones do.
TEST_F(ParticleTest, EachStartInputChangedBetweenEmissionsReachesOnlyTheLaterParticles) {
  struct Case {
    const char* name;
    ParticleSimulationSpace space;
    std::function<void(ParticleSystem&)> change;
  };
  auto main = [](auto set) { return [set](ParticleSystem& system) { set(system.GetMain()); }; };
  auto shape = [](auto set) { return [set](ParticleSystem& system) { set(system.GetShape()); }; };
  const Case cases[] = {
      {"lifetime", ParticleSimulationSpace::Local, main([](auto& m) { m.startLifetime = MinMax(0.4f, 0.6f); })},
      {"speed", ParticleSimulationSpace::Local, main([](auto& m) { m.startSpeed = MinMax(7.0f, 9.0f); })},
      {"size", ParticleSimulationSpace::World, main([](auto& m) { m.startSize = MinMax(2.0f, 2.5f); })},
      {"rotation", ParticleSimulationSpace::Local, main([](auto& m) { m.startRotation = MinMax(10.0f, 20.0f); })},
      {"colour", ParticleSimulationSpace::World, main([](auto& m) { m.startColor = Color(0.2f, 0.3f, 0.4f, 0.5f); })},
      {"second colour", ParticleSimulationSpace::Local,
       main([](auto& m) { m.startColorMax = Color(0.9f, 0.1f, 0.2f, 1.0f); })},
      {"second colour gone", ParticleSimulationSpace::World, main([](auto& m) { m.startColorMax.reset(); })},
      {"to world space", ParticleSimulationSpace::Local,
       main([](auto& m) { m.simulationSpace = ParticleSimulationSpace::World; })},
      {"shape off", ParticleSimulationSpace::Local, shape([](auto& s) { s.enabled = false; })},
      {"shape type", ParticleSimulationSpace::World, shape([](auto& s) { s.shapeType = ParticleShapeType::Point; })},
      {"cone angle", ParticleSimulationSpace::Local, shape([](auto& s) { s.angle = 5.0f; })},
      {"radius", ParticleSimulationSpace::World, shape([](auto& s) { s.radius = 2.5f; })},
      {"emitter turned", ParticleSimulationSpace::World,
       [](ParticleSystem& system) { system.GetTransform().SetLocalRotation(48.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ParticleSystem> twins[2];  // waiting, made
    for (int i = 0; i < 2; ++i) {
      twins[i] = MakeSystem(i == 0 ? "Waiting" : "Made");
      twins[i]->Stop();
      auto& m = twins[i]->GetMain();
      m.simulationSpace = c.space;
      m.startLifetime = MinMax(0.5f, 1.0f);
      m.startSpeed = MinMax(1.0f, 3.0f);
      m.startSize = MinMax(0.2f, 0.9f);
      m.startRotation = MinMax(-45.0f, 45.0f);
      m.startColorMax = Color(0.1f, 0.5f, 0.9f, 0.3f);
      twins[i]->GetShape().radius = 0.75f;
      twins[i]->GetTransform().SetLocalRotation(12.0f);
      twins[i]->Play();
      twins[i]->GetEmission().enabled = false;
    }
    const Vector3 given(1.5f, -2.0f, 0.0f);
    for (int i = 0; i < 2; ++i) {
      ParticleSystem& twin = *twins[i];
      EmitParams params;
      params.position = given;
      for (int half = 0; half < 2; ++half) {
        if (half == 1) c.change(twin);
        if (i == 0) {
          twin.Emit(3);
          twin.EmitAt(given, false, 2);
        } else {
          twin.Emit(EmitParams{}, 3);
          twin.Emit(params, 2);
        }
      }
    }
    Frames(1);
    const auto waiting = twins[0]->GetParticles(), made = twins[1]->GetParticles();
    ASSERT_EQ(waiting.size(), 10u);
    ASSERT_EQ(waiting.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(std::memcmp(&waiting[i], &made[i], sizeof(Particle)), 0) << "particle " << i;
    for (auto& twin : twins) DestroyImmediate(twin->GetGameObject());
  }
}

TEST_F(ParticleTest, GravityModifierPullsDownInWorldSpace) {
  auto system = MakeSystem("Fall");
  system->GetMain().gravityModifier = 2.0f;
  system->GetMain().simulationSpace = ParticleSimulationSpace::World;
  system->GetTransform().SetPosition({3, 4, 0});
  system->GetTransform().SetRotation(90);  // gravity stays world-down
  system->GetEmission().bursts = {{.time = 0, .count = 1}};
  Frames(51);  // one second after the burst
  ASSERT_EQ(system->GetParticleCount(), 1);
  const Particle& particle = system->GetParticles()[0];
  EXPECT_NEAR(particle.velocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(particle.velocity.y, -2.0f * 9.81f, 1e-3f);
  EXPECT_NEAR(particle.position.x, 3.0f, 1e-4f);
  EXPECT_LT(particle.position.y, 4.0f - 9.0f);
}

// In local space the fall is world-down seen from the emitter: it turns when the emitter turns
// and scales when the modifier changes, step by step with the plain arithmetic.
TEST_F(ParticleTest, TheLocalFallFollowsTheEmittersTurnsAndTheModifier) {
  auto system = MakeSystem("LocalFall");
  system->Stop();
  system->GetMain().simulationSpace = ParticleSimulationSpace::Local;
  system->GetMain().startLifetime = 100.0f;
  EmitParams params;
  params.position = Vector3(0, 0, 0);
  params.velocity = Vector3(0, 0, 0);
  system->Emit(params, 1);
  const float dt = static_cast<float>(kStep);
  Vector3 velocity(0, 0, 0);
  struct Phase {
    float rotation;
    float modifier;
  };
  for (const Phase& phase : {Phase{0, 1}, Phase{90, 1}, Phase{90, 2.5f}, Phase{-30, 2.5f}, Phase{0, 1}}) {
    SCOPED_TRACE(::testing::Message() << phase.rotation << " degrees, modifier " << phase.modifier);
    system->GetTransform().SetRotation(phase.rotation);
    system->GetMain().gravityModifier = phase.modifier;
    const Vector3 fall = system->GetTransform().InverseTransformDirection(Vector3(0, -9.81f * phase.modifier, 0)) * dt;
    for (int step = 0; step < 3; ++step) velocity += fall;
    Frames(3);
    ASSERT_EQ(system->GetParticleCount(), 1);
    const Particle& got = system->GetParticles()[0];
    EXPECT_EQ(std::memcmp(&got.velocity, &velocity, sizeof(Vector3)), 0)
        << got.velocity.x << " " << got.velocity.y << " want " << velocity.x << " " << velocity.y;
  }
}

TEST_F(ParticleTest, SimulationFollowsTheFixedStepsNotTheFrames) {
  auto system = MakeSystem("Fixed");
  system->GetEmission().rateOverTime = 50.0f;
  // Ten frames of a tenth of a step each: one fixed step in all.
  for (int i = 0; i < 10; ++i) FrameLoop::Step(kStep / 10.0);
  EXPECT_LE(system->GetParticleCount(), 1);
  // One long frame runs its fixed steps.
  FrameLoop::Step(kStep * 5);
  EXPECT_GE(system->GetParticleCount(), 5);
}

TEST_F(ParticleTest, EmitParamsOverrideTheSystemsValues) {
  auto system = MakeSystem("Emit");
  system->Stop();
  EmitParams params;
  params.position = Vector3(1, 2, 0);
  params.velocity = Vector3(0, 0, 0);
  params.startSize = 0.75f;
  params.startColor = Color::Red();
  params.startLifetime = 0.1f;
  system->Emit(params, 2);
  ASSERT_EQ(system->GetParticleCount(), 2);
  EXPECT_EQ(system->GetParticles()[1].position, Vector3(1, 2, 0));
  EXPECT_FLOAT_EQ(system->GetParticles()[1].startSize, 0.75f);
  EXPECT_EQ(system->GetParticles()[1].startColor, Color::Red());
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_TRUE(system->IsAlive());
  Frames(6);
  EXPECT_EQ(system->GetParticleCount(), 0);
}

TEST_F(ParticleTest, RendererDrawsEachParticleWithItsColourOverLifetime) {
  auto system = MakeSystem("Fade");
  system->GetMain().startLifetime = 1.0f;
  system->GetMain().startColor = Color(1, 0, 0, 1);
  system->GetColorOverLifetime().enabled = true;
  system->GetColorOverLifetime().color = Gradient({{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}});
  system->GetEmission().bursts = {{.time = 0, .count = 2}};
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  ASSERT_NE(system->GetGameObject().GetComponent<ParticleSystemRenderer>(), nullptr);  // added at Awake
  Frames(26);                                                                          // age 0.5

  DrawList list;
  camera->BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].index_count, 12u);  // two quads
  EXPECT_NEAR(list.vertices[0].r, 1.0f, 1e-5f);
  EXPECT_NEAR(list.vertices[0].g, 0.0f, 1e-5f);
  EXPECT_NEAR(list.vertices[0].a, 0.5f, 1e-3f);
}

TEST_F(ParticleTest, ModulesRoundTripThroughTheFileFormAndRejectUnknownFields) {
  auto object = GameObject::CreateDetached("Effect");
  auto system = object->AddComponent<ParticleSystem>();
  system->GetMain().duration = 2.5f;
  system->GetMain().startLifetime = MinMax(1, 2);
  system->GetMain().startColorMax = Color(0, 1, 0, 1);
  system->GetEmission().bursts = {{.time = 0.5f, .count = 3, .cycleCount = 4, .repeatInterval = 0.2f}};
  system->GetColorOverLifetime().color = Gradient({{0, Color::White()}, {1, Color::Clear()}});

  const nlohmann::json json = SerializeObject(*object);
  auto copy = DeserializeObject(json, "round trip")->GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->GetMain().duration, 2.5f);
  EXPECT_EQ(copy->GetMain().startLifetime, MinMax(1, 2));
  EXPECT_EQ(copy->GetMain().startColorMax, Color(0, 1, 0, 1));
  ASSERT_EQ(copy->GetEmission().bursts.size(), 1u);
  EXPECT_EQ(copy->GetEmission().bursts[0].cycleCount, 4);
  EXPECT_EQ(copy->GetColorOverLifetime().color, system->GetColorOverLifetime().color);

  nlohmann::json faulty = json;
  for (auto& component : faulty["components"])
    if (component["type"] == "ParticleSystem") component["fields"]["main"]["durration"] = 1;
  EXPECT_THROW(DeserializeObject(faulty, "typo"), SceneFileError);
}

// Stepped in every fixed step: it wakes again at once whenever it would rest.
class SteppedThroughout : public ParticleSystem {
 protected:
  void FixedUpdate() override {
    ParticleSystem::FixedUpdate();
    WakeIn(FrameSteps::kFixedUpdate);
  }
};

// Plays, emits, stops and clears the systems it is given in its fixed step, as the script says.
class Poker : public Component {
 public:
  std::function<void()> on_fixed;

 protected:
  void FixedUpdate() override {
    if (auto once = std::move(on_fixed)) {
      on_fixed = nullptr;
      once();
    }
  }
};

// An idle system rests in the fixed step until a play or an emission wakes it. Whoever wakes it
// and whenever, it must hold what a twin stepped throughout holds, bit for bit: the particles,
// the time, the random draws, the finish.
TEST_F(ParticleTest, AnIdleSystemRestsAndWakesAsIfSteppedThroughout) {
  auto before = GameObject::Create("Before")->AddComponent<Poker>();
  std::shared_ptr<ParticleSystem> twins[2];
  int finished[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    auto object = GameObject::Create(i == 0 ? "Resting" : "Stepped");
    twins[i] = i == 0 ? object->AddComponent<ParticleSystem>() : object->AddComponent<SteppedThroughout>();
    auto& main = twins[i]->GetMain();
    main.useAutoRandomSeed = false;
    main.randomSeed = 11;
    main.looping = false;
    main.duration = 0.1f;
    main.startLifetime = MinMax(0.05f, 0.2f);
    main.startSpeed = MinMax(1.0f, 4.0f);
    twins[i]->GetEmission().rateOverTime = 40.0f;
    twins[i]->GetEmission().bursts = {{.time = 0, .count = 4}};
    twins[i]->GetShape().radius = 0.3f;
    twins[i]->AddStoppedListener([&finished, i](ParticleSystem&) { ++finished[i]; });
    twins[i]->Stop(false, StopBehavior::StopEmittingAndClear);
  }
  auto after = GameObject::Create("After")->AddComponent<Poker>();
  auto both = [&](auto&& act) {
    return [&twins, act] {
      for (auto& twin : twins) act(*twin);
    };
  };
  auto play = both([](ParticleSystem& system) { system.Play(false); });
  auto emit = both([](ParticleSystem& system) { system.Emit(3); });
  EmitParams at;
  at.position = Vector3(1, 2, 0);
  auto emitAt = both([&at](ParticleSystem& system) { system.Emit(at, 2); });
  auto stopAndClear = both([](ParticleSystem& system) { system.Stop(false, StopBehavior::StopEmittingAndClear); });
  auto pause = both([](ParticleSystem& system) { system.Pause(false); });
  struct Act {
    int frame;
    std::function<void()> between_frames, earlier, later;
  };
  const std::vector<Act> script = {
      {3, play, nullptr, nullptr},        {30, nullptr, play, nullptr}, {60, nullptr, nullptr, play},
      {90, emit, nullptr, nullptr},       {110, nullptr, emit, nullptr}, {130, nullptr, nullptr, emitAt},
      {150, play, nullptr, stopAndClear}, {170, pause, nullptr, nullptr}, {180, play, nullptr, nullptr},
      {200, nullptr, emit, pause},        {210, play, nullptr, nullptr},
  };
  bool rested = false;
  for (int frame = 0; frame < 260; ++frame) {
    for (const Act& act : script) {
      if (act.frame != frame) continue;
      if (act.between_frames) act.between_frames();
      before->on_fixed = act.earlier;
      after->on_fixed = act.later;
    }
    Frames(1);
    rested = rested || (twins[0]->GetRestingSteps() & FrameSteps::kFixedUpdate) != 0;
    EXPECT_EQ(twins[1]->GetRestingSteps(), 0);
    ASSERT_EQ(twins[0]->GetParticleCount(), twins[1]->GetParticleCount()) << "frame " << frame;
    const double times[2] = {twins[0]->GetTime(), twins[1]->GetTime()};
    ASSERT_EQ(std::memcmp(&times[0], &times[1], sizeof(double)), 0) << "frame " << frame;
    ASSERT_EQ(twins[0]->IsPlaying(), twins[1]->IsPlaying()) << "frame " << frame;
    ASSERT_EQ(twins[0]->IsEmitting(), twins[1]->IsEmitting()) << "frame " << frame;
    ASSERT_EQ(twins[0]->IsPaused(), twins[1]->IsPaused()) << "frame " << frame;
    ASSERT_EQ(finished[0], finished[1]) << "frame " << frame;
    const auto resting = twins[0]->GetParticles(), stepped = twins[1]->GetParticles();
    for (std::size_t i = 0; i < resting.size(); ++i)
      ASSERT_EQ(std::memcmp(&resting[i], &stepped[i], sizeof(Particle)), 0) << "frame " << frame << " particle " << i;
  }
  EXPECT_TRUE(rested);
  EXPECT_GE(finished[1], 3);  // the script did play through to the finish, more than once
}

}  // namespace
}  // namespace quillmoor::engine::testing
