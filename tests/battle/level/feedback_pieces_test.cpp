// The battle's small feedback pieces below the teams: the wind rolled at every turn start, the
// active anchors container, the parallax layers' arithmetic and the enemy-damage experience.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/parallax_manager.h"
#include "battle/level/perfect_events.h"
#include "battle/level/progression_actions.h"
#include "battle/level/wind_power_calculator.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace quillmoor::level {
namespace {

// Runs 300 turns for each combination of limit and switch. The rolled value and the vector are
// checked apart, because a disabled wind still gets a value while its vector stays zero.
TEST(WindPowerCalculatorTest, EveryTurnStartRollsWithinTheBoundsAndOnlyAnEnabledWindBlows) {
  engine::Random::Seed(11);
  struct Case {
    float maxValue;
    bool enabled;
  };
  // With a limit of 0 the two bound checks leave 0 as the one possible value, which is why the
  // check for both directions is skipped for that case.
  for (const Case& c : {Case{75.0f, true}, Case{75.0f, false}, Case{10.0f, true}, Case{0.0f, true}}) {
    LevelFlowEvents flow;
    WindPowerCalculator wind;
    wind.windPowerMaxValue = c.maxValue;
    wind.Initialize(flow, c.enabled);
    EXPECT_FLOAT_EQ(wind.WindPowerValue(), 0.0f) << "no wind before the first turn";
    int updates = 0;
    // Counts notices; one is expected for each started turn, also when the wind is disabled.
    wind.SubscribeOnUpdated([&updates] { ++updates; });
    // The wind never looks at the acting vehicle; this library knows the type by name only.
    alignas(std::max_align_t) unsigned char storage[16] = {};
    auto& acting = *reinterpret_cast<vehicles::VehicleEntity*>(storage);
    bool positive = false, negative = false;
    for (int turn = 0; turn < 300; ++turn) {
      flow.StartTurn(acting);
      const float value = wind.WindPowerValue();
      EXPECT_GE(value, -c.maxValue);
      EXPECT_LE(value, c.maxValue);
      // The flags gather over all turns, since a single roll can show just one sign. With the
      // fixed seed the outcome is the same on each run.
      positive |= value > 0.0f;
      negative |= value < 0.0f;
      const engine::Vector2 vector = wind.GetWindPowerVector();
      EXPECT_FLOAT_EQ(vector.x, c.enabled ? value : 0.0f);
      EXPECT_FLOAT_EQ(vector.y, 0.0f);
    }
    EXPECT_EQ(updates, 300) << "a battle without wind still rolls";
    if (c.maxValue > 0.0f) {
      EXPECT_TRUE(positive && negative) << "both directions blow";
    }

    wind.Deinitialize();
    // The hub's own listener count shows that the subscription is gone, and the further turn below
    // shows that the value no longer changes.
    EXPECT_EQ(flow.OnTurnStartedCount(), 0u);
    const float kept = wind.WindPowerValue();
    flow.StartTurn(acting);
    EXPECT_FLOAT_EQ(wind.WindPowerValue(), kept) << "no roll after teardown";
  }
}

// Initializing a second time without Deinitialize must move the subscription from the first hub to
// the second. If the first kept it, turns of an old battle would still roll the wind.
TEST(WindPowerCalculatorTest, InitializingAgainKeepsOneSubscription) {
  LevelFlowEvents first, second;
  WindPowerCalculator wind;
  wind.Initialize(first, true);
  wind.Initialize(second, true);
  EXPECT_EQ(first.OnTurnStartedCount(), 0u);
  EXPECT_EQ(second.OnTurnStartedCount(), 1u);
  wind.Deinitialize();
  EXPECT_EQ(second.OnTurnStartedCount(), 0u);
}

TEST(AnchorsContainerTest, StaticQueriesGoToTheActiveContainerOnly) {
  // Holds only if no earlier test in the process left a container active, so tests that call
  // Initialize must also deinitialize or destroy their container.
  EXPECT_EQ(AnchorsContainer::Instance(), nullptr);
  try {
    AnchorsContainer::GetActivePositionZ(AnchorType::Vehicle);
    // Reached only when the query did not throw, since the exception jumps straight to the
    // handler.
    ADD_FAILURE() << "no container between battles";
  } catch (const AnchorsContainerInstanceNotExistException& error) {
    EXPECT_STREQ(error.what(), "Anchors container instance not exist!");
  }
  AnchorsContainer anchors;
  // None is refused as a key, so no depth can be stored under it.
  EXPECT_THROW(anchors.Register(AnchorType::None, 1.0f), AnchorsNotSetUpException);
  anchors.Register(AnchorType::Vehicle, -1.0f);
  anchors.Initialize();
  EXPECT_EQ(AnchorsContainer::Instance(), &anchors);
  EXPECT_FLOAT_EQ(AnchorsContainer::GetActivePositionZ(AnchorType::Vehicle), -1.0f);
  const engine::Vector3 placed = AnchorsContainer::SetActivePositionZ(engine::Vector2{2.0f, 3.0f}, AnchorType::Vehicle);
  EXPECT_FLOAT_EQ(placed.x, 2.0f);
  EXPECT_FLOAT_EQ(placed.z, -1.0f);
  // A missing anchor in an active container raises a different exception from a missing container,
  // so callers can tell the two apart.
  EXPECT_THROW(AnchorsContainer::GetActivePositionZ(AnchorType::Background), AnchorsNotSetUpException);
  // Moving an anchor changes what objects placed afterwards get.
  anchors.Register(AnchorType::Vehicle, -4.0f);
  EXPECT_FLOAT_EQ(AnchorsContainer::GetActivePositionZ(AnchorType::Vehicle), -4.0f);
  anchors.Deinitialize();
  EXPECT_EQ(AnchorsContainer::Instance(), nullptr);
  {
    // Goes out of scope without Deinitialize, so the destructor has to clear the static pointer.
    // Otherwise later static queries would reach a dead object.
    AnchorsContainer dropped;
    dropped.Initialize();
  }
  EXPECT_EQ(AnchorsContainer::Instance(), nullptr) << "a destroyed container is never the active one";
}

// The expected numbers follow from s = (size / base - 1) · scaleMultiplier + 1 and f = (speed - 1)
// · s + 1 per axis, with the layer placed at camera · f + offset. Here size / base is 70 / 35 = 2,
// so a multiplier of 0.5 gives s = 1.5.
TEST(ParallaxManagerTest, LayersMoveAndScaleWithTheCamera) {
  engine::SceneManager::Reset();
  auto cameraObject = engine::GameObject::Create("Camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  auto root = engine::GameObject::Create("Background");
  auto parallax = root->AddComponent<ParallaxManager>();
  struct Case {
    const char* name;
    engine::Vector2 speed;
    float scaleMultiplier;
  };
  const std::vector<Case> cases{{"Fixed", {1, 1}, 1}, {"Still", {0, 0}, 0}, {"Half", {0.5f, 0}, 0.5f}};
  for (const auto& c : cases) {
    // Layers are matched to children of the manager's object by name, so the child and the layer
    // entry must carry the same one. The entry "Missing" further down has no child and makes
    // Initialize throw.
    auto layer = engine::GameObject::Create(c.name, &root->GetTransform());
    layer->GetTransform().SetPosition({0, 0, 40});
    parallax->layers.push_back({c.name, c.speed, c.scaleMultiplier});
  }
  parallax->globalOffset = {1.0f, -2.0f};
  parallax->baseCameraScale = 35.0f;
  int updates = 0;
  std::function<void()> reported;
  // The two functions stand in for subscribing to and unsubscribing from camera changes. The first
  // keeps the handler so the test can fire it by hand and returns an id; the second runs on
  // Deinitialize and clears the handler.
  parallax->Initialize(camera.get(), {[&](std::function<void()> handler) {
                                        reported = std::move(handler);
                                        return ++updates;
                                      },
                                      [&](int) { reported = nullptr; }});
  // The camera changes after Initialize, so the positions checked below can only come from the
  // handler call.
  camera->GetTransform().SetPosition({10.0f, 4.0f, -10.0f});
  camera->SetOrthographicSize(70.0f);
  // Stops here if nothing was subscribed, because calling an empty std::function would throw
  // std::bad_function_call.
  ASSERT_TRUE(reported);
  reported();
  auto at = [&](const char* name) { return root->GetTransform().Find(name); };
  // Fixed: s = 2, f = 1 → camera + offset, scale 2.
  EXPECT_FLOAT_EQ(at("Fixed")->GetPosition().x, 11.0f);
  EXPECT_FLOAT_EQ(at("Fixed")->GetPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(at("Fixed")->GetPosition().z, 40.0f) << "its own z kept";
  EXPECT_FLOAT_EQ(at("Fixed")->GetLocalScale().x, 2.0f);
  // Still: s = 1, f = 0 → at the offset, scale never changes.
  EXPECT_FLOAT_EQ(at("Still")->GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(at("Still")->GetPosition().y, -2.0f);
  EXPECT_FLOAT_EQ(at("Still")->GetLocalScale().x, 1.0f);
  // Half: s = 1.5, f = (-0.5 · 1.5 + 1, -1.5 + 1) = (0.25, -0.5).
  EXPECT_FLOAT_EQ(at("Half")->GetPosition().x, 0.25f * 10.0f + 1.0f);
  EXPECT_FLOAT_EQ(at("Half")->GetPosition().y, -0.5f * 4.0f - 2.0f);
  EXPECT_FLOAT_EQ(at("Half")->GetLocalScale().y, 1.5f);

  // A base scale of zero keeps every layer at scale 1 instead of dividing by it.
  EXPECT_FLOAT_EQ(ParallaxManager::LayerScale({"x", {1, 1}, 1}, 70.0f, 0.0f), 1.0f);
  parallax->Deinitialize();
  EXPECT_FALSE(reported) << "the camera notice was removed";
  parallax->layers.push_back({"Missing", {1, 1}, 1});
  EXPECT_THROW(parallax->Initialize(camera.get()), std::invalid_argument);
  engine::SceneManager::Reset();
}

// Damage is summed per opponent before it is cut into chunks. In the first case a chunk is 20 % of
// 200 = 40, and 130 holds three full ones, worth 3 · 5 = 15. In the second, 39 + 1 reaches one
// chunk of 40 and 50 holds two of 20, giving 5 + 10; rounding hit by hit would lose the 5.
TEST(EnemyDamagedActionAggregatorTest, FullChunksOfEachOpponentsHealthEarnTheirExperience) {
  ExperienceConfig config;
  config.enemyHpChunkForBonus = 20;
  config.enemyHpExperienceForChunk = 5;
  struct Case {
    const char* what;
    std::vector<EnemyDamagedAction> actions;
    int chunkPercent;
    int bonus;
  };
  const std::vector<Case> cases{
      {"130 of 200 with 20 % chunks: 3 chunks", {{100, 200}, {30, 200}}, 20, 15},
      {"two opponents are separate groups", {{39, 200}, {50, 100}, {1, 200}}, 20, 5 + 10},
      {"less than a chunk earns nothing", {{39, 200}}, 20, 0},
      {"an opponent of no health earns nothing", {{50, 0}}, 20, 0},
      {"a chunk of 0 % earns nothing", {{50, 100}}, 0, 0},
      {"no hits", {}, 20, 0},
  };
  for (const auto& c : cases) {
    // The aggregator collects actions, so each case needs a new one. The config is shared and
    // merely gets the chunk size of the case.
    EnemyDamagedActionAggregator aggregator;
    for (const auto& action : c.actions) aggregator.AddAction(action);
    config.enemyHpChunkForBonus = c.chunkPercent;
    EXPECT_EQ(aggregator.GetExperienceBonus(config), c.bonus) << c.what;
  }
  // The fixed bonuses are compared with the config's own fields, so changing a default there does
  // not break these checks.
  ExperienceConfig defaults;
  EXPECT_EQ(DeconstructionProgressionAction(true).GetExperienceBonus(defaults), defaults.deconstructionAnimalBonus);
  EXPECT_EQ(DeconstructionProgressionAction(false).GetExperienceBonus(defaults),
            defaults.deconstructionInanimateBonus);
  EXPECT_EQ(PerfectShotProgressionAction().GetExperienceBonus(defaults), defaults.perfectShotBonus);
}

}  // namespace
}  // namespace quillmoor::level
