// The custom tank of a campaign: its loader (data and weapons through the garage's services),
// its entity and its AI behaviour, and the loader's order of steps.

#include <gtest/gtest.h>

#include <map>

#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "team_test_support.h"
#include "contracts/teams/service_interfaces.h"
#include "battle/vehicles/entities/vehicle_loader.h"

namespace quillmoor::teams::testing {
namespace {

// Both lookups use at(), so an id no test registered throws std::out_of_range instead of giving
// null. Vehicle ids and skin ids are separate maps: "boss" finds a config, "boss_skin" a template.
class FakeVehiclesService final : public IVehiclesService {
 public:
  std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) override {
    return configs.at(vehicleId);
  }
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string& skinId) override { return skins.at(skinId); }
  std::map<std::string, std::shared_ptr<vehicles::IVehicleConfig>> configs;
  std::map<std::string, std::shared_ptr<engine::GameObject>> skins;
};

class FakeWeaponsService final : public IWeaponsService {
 public:
  // Only kWeaponId is known. Any other id gives null, which the loader has to turn into its
  // "Weapon config not found" error. A known id gets a new config on every call, so tests compare
  // config ids, not pointers.
  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override {
    if (weaponId != kWeaponId) return nullptr;
    return std::make_shared<weapons::WeaponConfig>(weaponId, weaponId, "", "");
  }
  // The config argument is ignored and the one shared object is handed out, so a test can check by
  // pointer that the loaded weapon carries exactly these assets.
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig&) override { return assets; }
  bool HasWeaponDroppedOnce(const std::string&) override { return false; }
  void SetWeaponDroppedOnce(const std::string&, bool) override {}
  std::shared_ptr<weapons::WeaponAssets> assets;
};

class CustomTankTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    config_ = std::make_shared<vehicles::CustomTankConfig>(vehicles::VehicleConfigFields{.id = "boss"}, nullptr, "", "",
                                                           vehicles::InventoryType::Static);
    // The config receives the address of a fixture member, so the settings must stay alive as long
    // as the config is used.
    config_->SetSettingsService(&tank_settings_);
    // The key has to equal the config's own id and the id that BossCreation passes, because the
    // loader finds the config through it.
    vehicles_.configs["boss"] = config_;
    vehicles_.skins["boss_skin"] = skinTemplate_;
    weapons_.assets = std::make_shared<weapons::WeaponAssets>(Template("arc_shell")->GetGameObjectPtr());
  }

  std::shared_ptr<vehicles::TankCreationData> BossCreation() {
    auto creation = CreationData("boss", {.actor = ActorType::Ai});
    // SkinId must be a key of vehicles_.skins, otherwise loading the data throws from the fake.
    // The position and direction set next come back as the data's StartPosition and Direction.
    creation->SkinId = "boss_skin";
    creation->SpawnSplinePositionNormalized = 0.75f;
    creation->SpawnDirection = vehicles::VehicleDirection::Left;
    return creation;
  }

  std::shared_ptr<vehicles::CustomTankConfig> config_;
  FakeVehiclesService vehicles_;
  FakeWeaponsService weapons_;
};

TEST_F(CustomTankTest, TheLoaderFetchesCustomTankDataWithItsWeaponsAndTheConfigMakesItsEntity) {
  const auto creation = BossCreation();
  auto loader = config_->GetVehicleLoader(common_, creation, &vehicles_, &weapons_, settings_.get());
  loader->TryLoadData();
  // FetchedData is cast down to the custom tank's type. Plain tank data would give null here, and
  // the ASSERT stops the test before it is dereferenced.
  auto data = std::dynamic_pointer_cast<vehicles::CustomTankData>(loader->FetchedData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Id, "boss");
  EXPECT_EQ(data->SkinId, "boss_skin");
  EXPECT_EQ(data->SkinTemplate, skinTemplate_);
  EXPECT_FLOAT_EQ(data->StartPosition, 0.75f);
  EXPECT_EQ(data->Direction, vehicles::VehicleDirection::Left);
  EXPECT_EQ(data->TypedConfig(), config_);
  EXPECT_THROW(data->Weapons(), vehicles::VehicleDataException) << "weapons come with the second step";

  // The data is not fetched again after this step: the loader puts the weapons into the object it
  // already handed out, so holders of the earlier pointer see them too.
  loader->TryLoadWeapons();
  ASSERT_EQ(data->Weapons().size(), 1u);
  EXPECT_EQ(data->Weapons().front()->Config()->Id(), kWeaponId);
  EXPECT_EQ(data->Weapons().front()->Assets(), weapons_.assets);
  EXPECT_EQ(loader->CurrentState(), VehicleLoader::State::WeaponsLoaded);

  // The arguments 2 and 1 are the team id and the order in the team, as the controller reports
  // them below. The weapons are loaded before the entity is made from the data.
  auto entity = std::dynamic_pointer_cast<TankEntity>(config_->GetVehicleEntity(2, 1, data, creation, InitializationData({})));
  ASSERT_NE(entity, nullptr) << "a custom tank is a tank";
  entities_.push_back(entity);
  entity->Initialize();
  VehicleController* controller = entity->Controller();
  EXPECT_EQ(controller->TeamId(), 2);
  EXPECT_EQ(controller->OrderInTeam(), 1);
  EXPECT_EQ(controller->MaxHealthPoints(), 100) << "the creation data's base health";
  EXPECT_FLOAT_EQ(controller->ArmorMultiplier(), 0.5f) << "the custom tank's remote armour";
  EXPECT_EQ(data->Weapons().front()->CurrentLevel, 3);
}

TEST_F(CustomTankTest, WrongDataOrCreationDataAndStepsOutOfOrderFail) {
  const auto creation = BossCreation();
  // This data carries the same id "boss" but belongs to a plain tank config, so a matching id is
  // not enough: the config checks the kind of data it is given.
  const auto tankData = VehicleData("boss", 0.0f, TankConfig("boss"));
  ExpectThrowMessage<vehicles::VehicleDataException>(
      [&] { config_->GetVehicleEntity(1, 0, tankData, creation, InitializationData({})); }, "Wrong data");
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { config_->GetCreationData(VehicleCreationData{}); },
                                                     "Wrong creation data");

  // One loader goes through the whole sequence below, and each check relies on the state the one
  // before it left. The refused weapons step leaves the state at None, so TryLoadData still works
  // after it.
  auto loader = config_->GetVehicleLoader(common_, creation, &vehicles_, &weapons_, settings_.get());
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { loader->FetchedData(); }, "Data is not loaded");
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { loader->TryLoadWeapons(); },
                                                     "Invalid state for loading weapons: None");
  loader->TryLoadData();
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { loader->TryLoadData(); }, "Data already loaded");
  // Releasing is allowed with only the data loaded. Afterwards the loader tells "is unloaded"
  // apart from "is not loaded", so the two states must stay distinct.
  loader->ReleaseAll();
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { loader->FetchedData(); }, "Data is unloaded");
  ExpectThrowMessage<vehicles::VehicleDataException>([&] { loader->TryLoadWeapons(); },
                                                     "Invalid state for loading weapons: Unloaded");

  // Weapons the garage does not know, or none at all.
  struct Case {
    std::vector<WeaponCreationData> weapons;
    std::string message;
  };
  const Case cases[] = {{{}, "Weapons collection is null or empty"},
                        {{{"laser", 1, 1}}, "Weapon config not found: laser"}};
  // Each case needs its own loader, since a loader refuses a second TryLoadData.
  for (const auto& c : cases) {
    auto odd = BossCreation();
    odd->Weapons = c.weapons;
    auto oddLoader = config_->GetVehicleLoader(common_, odd, &vehicles_, &weapons_, settings_.get());
    // The data step succeeds even with a bad weapons list. The fault shows only in the weapons
    // step, as a configuration exception and not the data exception used for steps out of order.
    oddLoader->TryLoadData();
    ExpectThrowMessage<VehicleConfigurationException>([&] { oddLoader->TryLoadWeapons(); }, c.message);
  }
}

TEST_F(CustomTankTest, BothTankConfigsBuildATankBehaviourHoldingItsParameters) {
  auto entity = MakeReadyEntity("vask", settings::TeamType::Left, 0, {.actor = ActorType::Ai});
  vehicles::AiBehaviourParameters parameters;
  parameters.LevelFlowEvents = &flow_;
  // shared_from_this shares ownership with the entity's existing pointer and does not create a
  // second owner; it returns a base type, hence the cast.
  parameters.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(entity->Controller()->shared_from_this());
  parameters.WeaponsManager = manager_.get();
  // The custom and the plain config are held through the common interface, so the loop checks that
  // both override GetAiBehaviour with the same result.
  const std::shared_ptr<vehicles::IVehicleConfig> configs[] = {config_, TankConfig("vask")};
  for (const auto& config : configs) {
    auto behaviour = std::dynamic_pointer_cast<vehicles::TankAiBehaviour>(config->GetAiBehaviour(parameters));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->Parameters().OwnVehicle.Get(), entity->Controller());
    EXPECT_EQ(behaviour->Parameters().WeaponsManager, manager_.get());
    EXPECT_EQ(behaviour->Parameters().LevelFlowEvents, &flow_);
  }

  // The act is available only to the acting, living vehicle.
  const vehicles::TankAiBehaviour behaviour(parameters);
  // One behaviour object is asked three times while its vehicle changes, so the answer has to be
  // read from the vehicle at each call and not stored at construction.
  EXPECT_FALSE(behaviour.IsActAvailable());
  entity->SetIsActing(true);
  EXPECT_TRUE(behaviour.IsActAvailable());
  entity->Controller()->ApplyFatalDamage();
  EXPECT_FALSE(behaviour.IsActAvailable());
  EXPECT_FALSE(vehicles::TankAiBehaviour({}).IsActAvailable()) << "no own vehicle";
}

}  // namespace
}  // namespace quillmoor::teams::testing
