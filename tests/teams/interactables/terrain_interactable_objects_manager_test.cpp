// The interactable objects' manager without a battle: what its general config accepts, when the
// random ground objects come, and what a map preset asks for.

#include "teams/interactables/terrain_interactable_objects_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "battle/terrain/props/static_terrain_object.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/core/content.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "foundation/effects/register_effect_components.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "support/log_capture.h"

namespace quillmoor::teams {
namespace {

using terrain::TerrainInteractableObjectType;

// Sends the manager's requests through one event hub and checks what it asks to have spawned, with
// the hub's subscribers only taking notes. SetUp sets the content root, registers the components
// and subscribes a recorder for random requests and one for fixed places. Tests that need a
// manager build it from the content's config, sometimes edited, and pass it to Start, which joins
// it to the hub. They then call the manager or raise a preset on the hub, and read the recorded
// requests or the log. The last test stays with the config and its load errors.
class InteractablesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    foundation::RegisterEffectComponents();
    weapons::RegisterWeaponComponents();
    terrain::RegisterStaticTerrainObjectComponents();
    terrain::RegisterInteractableObjectComponents();
    // Both recorders are in place before a test makes its manager, so no request can be raised
    // ahead of them. This one keeps the kind alone and ignores the spawn config.
    hub_.SubscribeOnRequestedSpawnInRandomPositions(
        [this](const terrain::InteractableDataPtr& data, const terrain::TerrainObjectSpawnConfig&) {
          random_.push_back(data->Type());
        });
    hub_.SubscribeOnRequestedSpawnInFixedPositions(
        [this](const terrain::InteractableDataPtr& data, const std::vector<float>& positions) {
          fixed_.push_back({data->Type(), positions});
        });
  }
  // The template cache is reached through a free function and does not belong to the fixture, so
  // it is emptied here to keep one test's templates from the next.
  void TearDown() override { engine::ClearTemplateCache(); }

  // Loads the config anew and returns it by value, so a test may edit its copy without touching
  // another test's.
  TerrainInteractableObjectsGeneralConfig Content() const {
    return TerrainInteractableObjectsGeneralConfig::Load("terrain/interactables/general_config.json");
  }
  // The hub fills both event roles: a preset raised on it reaches the manager, and the manager's
  // requests come back to the recorders. Services not set here keep their defaults, which is how a
  // test gets a manager without a team manager.
  void Start(TerrainInteractableObjectsManager& manager, settings::GameMode mode) {
    TerrainInteractableObjectsManagerServices services;
    services.managerEvents = &hub_;
    services.internalEvents = &hub_;
    services.mode = mode;
    manager.Initialize(std::move(services));
  }

  // The manager gets this by raw pointer. Managers are locals of the test bodies, so they are gone
  // before the hub is destroyed.
  terrain::TerrainInteractableObjectEvents hub_;
  std::vector<TerrainInteractableObjectType> random_;
  std::vector<std::pair<TerrainInteractableObjectType, std::vector<float>>> fixed_;
};

TEST_F(InteractablesManagerTest, TheContentsConfigListsEveryGroundKindAndDrawsOneOfThemInACommonBattle) {
  const auto config = Content();
  EXPECT_EQ(config.BarrelConfigs.size(), 1u);
  EXPECT_EQ(config.MineConfigs.front().Delay, 1.5f);
  EXPECT_TRUE(config.MineConfigs.front().WeaponTemplate);
  ASSERT_TRUE(config.SpawnConfig);
  TerrainInteractableObjectsManager manager(config);
  Start(manager, settings::GameMode::Common);
  EXPECT_TRUE(manager.TryCreateRandomGroundObjects());
  ASSERT_EQ(random_.size(), 1u);
  // The kind is drawn, so the test can only rule out None and cannot name the one that came.
  EXPECT_NE(random_[0], TerrainInteractableObjectType::None);
}

TEST_F(InteractablesManagerTest, AModeOutsideTheListGetsNothingWhateverTheChance) {
  TerrainInteractableObjectsManager manager(Content());
  Start(manager, settings::GameMode::Competition);
  // One false could also come from a missed chance, so the call is repeated; any request in the
  // twenty tries would fail here or leave an entry in random_.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(manager.TryCreateRandomGroundObjects());
  EXPECT_TRUE(random_.empty());
}

TEST_F(InteractablesManagerTest, KindsWithoutConfigsAreLoggedAndSpawnNothingInsteadOfFailingTheTurnState) {
  ::quillmoor::testing::LogCapture log;
  auto config = Content();
  config.BarrelConfigs.clear();
  // Neither listed kind can give a config: the barrel list was just emptied, and Drone yields none
  // for a random ground spawn.
  config.ObjectTypesToRandomSpawn = {TerrainInteractableObjectType::Barrel, TerrainInteractableObjectType::Drone};
  TerrainInteractableObjectsManager manager(config);
  Start(manager, settings::GameMode::Common);
  // The nested macros check two things with one call: nothing is thrown, and the result is false.
  EXPECT_NO_THROW(EXPECT_FALSE(manager.TryCreateRandomGroundObjects()));
  EXPECT_TRUE(random_.empty());
  EXPECT_TRUE(log.Contains("no configs for the kinds to spawn at random"));
}

TEST_F(InteractablesManagerTest, AMapPresetAsksForItsConfigAtItsPlacesAndAnUnknownOneIsLogged) {
  ::quillmoor::testing::LogCapture log;
  TerrainInteractableObjectsManager manager(Content());
  Start(manager, settings::GameMode::Common);
  // The id "mine" picks the config, and the two positions must arrive unchanged and in the same
  // order.
  hub_.ProcessSettingsAndSpawn({TerrainInteractableObjectType::Mine, "mine", {0.25f, 0.5f}});
  ASSERT_EQ(fixed_.size(), 1u);
  EXPECT_EQ(fixed_[0].first, TerrainInteractableObjectType::Mine);
  EXPECT_EQ(fixed_[0].second, (std::vector<float>{0.25f, 0.5f}));
  // Two presets that must be turned down for different reasons: an id found in no barrel config,
  // and a kind that does not take positions. The count of one below is still the mine's request.
  hub_.ProcessSettingsAndSpawn({TerrainInteractableObjectType::Barrel, "no such barrel", {0.5f}});
  hub_.ProcessSettingsAndSpawn({TerrainInteractableObjectType::Drone, "drone", {0.5f}});
  EXPECT_EQ(fixed_.size(), 1u);
  EXPECT_TRUE(log.Contains("No Barrel config with id 'no such barrel'"));
  EXPECT_TRUE(log.Contains("Drones can be spawned only in predefined bounds"));
}

TEST_F(InteractablesManagerTest, DronesWithoutALeftTeamVehicleOrBoxesAreLoggedAndNoneSpawn) {
  ::quillmoor::testing::LogCapture log;
  int asked = 0;
  // Requests for bounds have their own event, which the fixture does not record, so this test
  // counts them itself.
  hub_.SubscribeOnRequestedSpawnInFixedBounds(
      [&](const terrain::InteractableDataPtr&, const terrain::BoundsList&) { ++asked; });
  TerrainInteractableObjectsManager manager(Content());
  Start(manager, settings::GameMode::Common);  // no team manager: no left-team vehicle
  // With a box given, the first call can only be refused for want of a vehicle; the second passes
  // no boxes either.
  const terrain::BoundsList boxes{{{0.0f, 10.0f, -1.0f}, {10.0f, 14.0f, 1.0f}}};
  EXPECT_NO_THROW(EXPECT_FALSE(manager.TryCreatePresetTerrainInteractableObjects(boxes, true)));
  EXPECT_TRUE(log.Contains("no left-team vehicle"));
  EXPECT_FALSE(manager.TryCreatePresetTerrainInteractableObjects({}, true));
  EXPECT_EQ(asked, 0);
}

TEST_F(InteractablesManagerTest, BadConfigValuesFailAtLoadNamingTheField) {
  // Passes only if loading throws ContentError and its text contains the field. Reaching
  // ADD_FAILURE means the bad value was accepted.
  const auto fails = [](const char* text, const char* field) {
    try {
      TerrainInteractableObjectsGeneralConfig::FromJson(nlohmann::json::parse(text), "test.json");
      ADD_FAILURE() << "no error for " << text;
    } catch (const engine::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
    }
  };
  fails(R"({"spawnChance": 1.5})", "spawnChance");
  fails(R"({"modesToRandomSpawn": ["Nowhere"]})", "modesToRandomSpawn");
  // The id and template are filled in, so that the negative delay is what gets refused. The
  // expected text includes the index, here [0], so the message must point at the entry as well as
  // the field.
  fails(R"({"mineConfigs": [{"id": "m", "template": "interactables/mine", "delay": -1}]})", "mineConfigs[0].delay");
  fails(R"({"resourcesPackConfigs": [{"id": "r", "template": "interactables/resources_pack",
            "boosterData": {"currency": "Gems", "amount": 5}}]})", "currency");
  fails(R"({"barrelConfigs": [{"id": "b"}]})", "barrelConfigs[0].template");
}

}  // namespace
}  // namespace quillmoor::teams
