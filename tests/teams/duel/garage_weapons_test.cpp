// Every weapon of the garage's catalogue ends its shot exactly once, whichever way it is fired: at
// the other tank, into the ground at the shooter's feet and up out of the level. A shot that never
// ended hung the whole battle; one that ended twice would end the next turn early.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "support/duel_scene.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

// The catalogue's gameplay templates, each with the garage ids that fire it.
std::map<std::string, std::vector<std::string>> GarageTemplates() {
  const nlohmann::json catalogue =
      engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "garage/weapons_storage.json");
  std::map<std::string, std::vector<std::string>> templates;
  for (const auto& config : catalogue.at("configs"))
    templates[config.at("gameplayTemplate").get<std::string>()].push_back(config.at("id").get<std::string>());
  return templates;
}

struct Aim {
  const char* name;
  // The target from the shooter's and the other tank's seats.
  engine::Vector2 (*target)(engine::Vector3 shooter, engine::Vector3 other);
};

constexpr Aim kAims[] = {
    {"at the other tank", [](engine::Vector3, engine::Vector3 other) { return engine::Vector2{other.x, other.y}; }},
    {"into the ground at its feet",
     [](engine::Vector3 shooter, engine::Vector3) { return engine::Vector2{shooter.x + 1.5f, shooter.y - 2.0f}; }},
    {"up out of the level",
     [](engine::Vector3 shooter, engine::Vector3) { return engine::Vector2{shooter.x + 0.5f, shooter.y + 500.0f}; }},
};

TEST(GarageWeaponsTest, EveryCataloguedWeaponEndsItsShotExactlyOnce) {
  const auto templates = GarageTemplates();
  ASSERT_GE(templates.size(), 10u);
  for (const auto& [name, ids] : templates) {
    for (const Aim& aim : kAims) {
      SCOPED_TRACE(name + " (" + ids.front() + ", " + std::to_string(ids.size()) + " garage ids) fired " + aim.name);
      engine::Random::Seed(19);
      DuelScene scene([&, name = name](TankDuel& duel) {
        duel.health = 100000;
        duel.weaponTemplates = {name};
      });
      TankDuel& duel = scene.Duel();
      auto& flow = duel.Ground()->GetLevelFlowEvents();
      int completions = 0;
      const int token = flow.SubscribeOnShootCompleted([&] { ++completions; });
      const engine::Vector2 target = aim.target(scene.Position(0), scene.Position(1));
      ASSERT_TRUE(duel.FireAt(target));
      const bool landed = scene.StepUntilLanded(60 * 45);
      engine::FrameLoop::StepFrames(300);
      flow.UnsubscribeOnShootCompleted(token);
      EXPECT_TRUE(landed) << "the shot never ended (weapons awaited " << duel.Manager()->WeaponsToAwait() << ")";
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(duel.CompletedShots(), 1);
      EXPECT_EQ(duel.Manager()->GuardedWeapons(), 0) << "ended by the guard, not by itself";
      EXPECT_EQ(duel.ActingIndex(), 1) << "the turn passed";
    }
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
