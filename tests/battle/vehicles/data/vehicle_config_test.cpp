/*
 * Checks how vehicle configs, the data built on them and the tank loader answer from two sources:
 * fields authored in content or in the test, and records held by a settings service. Configs are
 * created first and handed a service afterwards; numbers such as speed can be read only from then
 * on. Small factories build configs for the rule tests, while the storage tests read the real
 * garage file. Failure tests compare exact exception texts, so rewording a message breaks them.
 * The developer inventory override is process-wide state, set and cleared through a guard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/vehicles/data/custom_vehicle_config.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/vehicles/data/tank_configs_storage.h"
#include "battle/vehicles/sound/vehicle_sound.h"
#include "battle/vehicles/special/unit_configs.h"
#include "engine/scene/serialization.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/vehicles_test_kit.h"

namespace quillmoor::vehicles {
namespace {

const std::filesystem::path kStoragePath = std::filesystem::path(QM_CONTENT_DIR) / "vehicles" / "tank_configs.json";

// The garage's configs name content files (their sound configs): read them from this tree's content.
class ContentRootEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { engine::SetContentRoot(QM_CONTENT_DIR); }
};
// Registration happens while this variable is initialised, before main runs the tests, and
// GoogleTest then owns and deletes the environment. Its SetUp runs ahead of the first test, so the
// content root is set before any config file is loaded. Nothing reads the variable, hence
// maybe_unused.
[[maybe_unused]] ::testing::Environment* const kContentRoot =
    ::testing::AddGlobalTestEnvironment(new ContentRootEnvironment);

// E has to be named by the caller, F is deduced. An exception of another type is not caught here
// and fails the test through GoogleTest. FAIL returns from the enclosing function, which therefore
// must return void.
template <class E, class F>
void ExpectThrowMessage(F&& action, const std::string& message) {
  try {
    action();
    FAIL() << "expected: " << message;
  } catch (const E& error) {
    EXPECT_EQ(message, error.what());
  }
}

// Restores the developer override after each test that sets it.
class InventoryOverrideGuard {
 public:
  explicit InventoryOverrideGuard(InventoryType value) { foundation::OverrideDevContentProperties::CurrentInventoryType() = value; }
  // The destructor writes None, not the value found on construction, so guards must not be nested:
  // the inner one would end the outer override too.
  ~InventoryOverrideGuard() { foundation::OverrideDevContentProperties::CurrentInventoryType() = InventoryType::None; }
};

// Builds a config with the given number of default weapons plus one that is not default: 2 gives
// w0, w1 and extra. No settings service is attached, so a caller that needs numbers from a record
// must hand one over first.
std::shared_ptr<TankConfig> MakeTankConfig(const std::string& id, int defaultWeapons, InventoryType type) {
  VehicleConfigFields fields;
  fields.id = id;
  for (int i = 0; i < defaultWeapons; ++i) fields.weaponsInfo.emplace_back("w" + std::to_string(i), true);
  fields.weaponsInfo.emplace_back("extra", false);
  return std::make_shared<TankConfig>(fields, TankConfigAssets{}, type);
}

// Unlike MakeTankConfig, the result already has the shared built-in settings service, so its
// numbers can be read at once if the id has a record there.
std::shared_ptr<CustomTankConfig> MakeCustomTankConfig(const std::string& id) {
  VehicleConfigFields fields;
  fields.id = id;
  fields.weaponsInfo.emplace_back("cannon", true);
  auto config = std::make_shared<CustomTankConfig>(fields, nullptr, "", "", InventoryType::Static);
  config->SetSettingsService(&testkit::BuiltInSettings());
  return config;
}

TEST(TankConfigsStorageTest, EveryGarageTankReadsItsRemoteNumbersAndWeapons) {
  const auto storage = TankConfigsStorage::FromFile(kStoragePath);
  // Fatal on purpose: with an empty list the loop below would pass without checking a single tank.
  ASSERT_GE(storage.Configs().size(), 3u);
  // The storage is const, yet this call hands the service to the configs it holds; it must precede
  // the reads of health, speed and fuel below.
  storage.SetSettingsService(&testkit::BuiltInSettings());
  for (const auto& config : storage.Configs()) {
    // Adds the tank id to a failure message from this iteration, since the assertions themselves
    // don't say which config was being checked.
    SCOPED_TRACE(config->Id());
    EXPECT_FALSE(config->IsIdInvalid());
    EXPECT_FALSE(config->AllSkinIds().empty());
    EXPECT_FALSE(config->DefaultWeaponIds().empty());
    EXPECT_FALSE(config->IsWrongInventory());
    // InventoryType throws when the authored type doesn't fit the weapons, so the absence of an
    // exception is the result being tested.
    EXPECT_NO_THROW(config->InventoryType());
    EXPECT_GT(config->BaseTankHealth(), 0);
    EXPECT_GT(config->Speed(), 0.0f);
    EXPECT_GT(config->StartFuelAmount(), 0.0f);
    EXPECT_NE(TankType::None, config->TankType());
    EXPECT_EQ(VehicleType::Tank, config->VehicleType());
    EXPECT_EQ(1, config->MinLevel());
    // A garage tank is heard: it drives, takes hits and explodes with sounds.
    ASSERT_NE(config->SoundConfig(), nullptr);
    EXPECT_NE(config->SoundConfig()->explosion, nullptr);
    EXPECT_FALSE(config->SoundConfig()->movement.empty());
    EXPECT_FALSE(config->SoundConfig()->damage.empty());
    // Every weapon of the garage has its remote config, cooldowns included.
    for (const auto& weaponId : config->AllWeaponIds()) {
      const auto& weapon = testkit::BuiltInSettings().GetWeaponConfig(weaponId, false);
      EXPECT_GE(weapon.CommonStartCooldown(), 0) << weaponId;
      EXPECT_GE(weapon.CommonShotCooldown(), 0) << weaponId;
    }
  }
}

TEST(TankConfigsStorageTest, ConfigAnswersFromItsRemoteRecordAndAuthoredFields) {
  const auto storage = TankConfigsStorage::FromFile(kStoragePath);
  storage.SetSettingsService(&testkit::BuiltInSettings());
  const auto bruno = storage.FindConfig("bruno");
  // Later lines dereference the pointer, and FindConfig returns null for an unknown id, as the
  // last check of this test shows.
  ASSERT_NE(nullptr, bruno);
  EXPECT_EQ("bruno", bruno->Key());
  EXPECT_EQ(1200, bruno->BaseTankHealth());
  EXPECT_FLOAT_EQ(0.11f, bruno->ArmorMultiplier());  // the share of a hit it absorbs
  EXPECT_EQ(TankType::Medium, bruno->TankType());
  EXPECT_EQ(TankRarity::Rare, bruno->Rarity());
  EXPECT_EQ(InventoryType::Cooldown, bruno->InventoryType());
  // The two lists differ by frost_bomb alone, which makes it the non-default weapon. That is why
  // its promotion of 1 is reported below instead of the 0 a default weapon gives.
  EXPECT_EQ((std::vector<std::string>{"cannon", "napalm", "toxic_barrel", "frost_bomb"}), bruno->AllWeaponIds());
  EXPECT_EQ((std::vector<std::string>{"cannon", "napalm", "toxic_barrel"}), bruno->DefaultWeaponIds());
  ASSERT_NE(nullptr, bruno->GetWeaponInfoById("frost_bomb"));
  EXPECT_EQ(1, bruno->GetWeaponInfoById("frost_bomb")->TankPromotionToUse());
  EXPECT_EQ(nullptr, bruno->GetWeaponInfoById("laser_beam"));
  EXPECT_FALSE(bruno->HasMutualTeamDamage());
  // The record is looked up once and kept.
  EXPECT_EQ(&bruno->ExternalTankConfig(), &bruno->ExternalConfig());
  EXPECT_EQ(nullptr, storage.FindConfig("nobody"));
}

TEST(TankConfigsStorageTest, FailuresNameTheirCause) {
  // The input has five characters, so the parser reports column 6, just past the end. The expected
  // text embeds the JSON library's own wording and changes if that library changes it.
  ExpectThrowMessage<VehicleDataException>(
      [] { TankConfigsStorage::FromJson("[1, 2", "broken"); },
      "Invalid tank configs in broken: invalid JSON: [json.exception.parse_error.101] parse error at line 1, column 6: "
      "syntax error while parsing array - unexpected end of input; expected ']'");
  // Valid JSON without the expected list takes another path: the message names the source but
  // carries no parser detail.
  ExpectThrowMessage<VehicleDataException>([] { TankConfigsStorage::FromJson("{}", "no list"); },
                                           "Invalid tank configs in no list");
  // Two failures in sequence. Without a service the config itself refuses and names the tank; with
  // one, the lookup fails because the settings hold no record for this id, and the settings
  // exception comes through unchanged.
  auto lonely = MakeTankConfig("lonely", 1, InventoryType::Static);
  ExpectThrowMessage<VehicleDataException>([&] { lonely->Speed(); }, "Settings service is not set for tank lonely");
  lonely->SetSettingsService(&testkit::BuiltInSettings());
  EXPECT_THROW(lonely->Speed(), settings::ExternalSettingsException);
}

// A second game start in one process starts the same settings service again, which reads its
// records anew and frees the old ones; the configs are handed the service again and must not answer
// from the freed records.
TEST(TankConfigsStorageTest, ConfigsHandedARestartedServiceAnswerFromItsNewRecords) {
  // A local service is used because the test restarts it, which would free records that other
  // tests read from the shared one. It is declared before the configs and so outlives them.
  settings::ExternalGameSettingsService service{std::filesystem::path(QM_CONTENT_DIR)};
  framework::ServiceContainer container;
  const auto start = [&] {
    service.InitializeService(
        container, [] {}, [](framework::IInitializableService*, framework::InitializationStatus) {});
  };
  start();
  const auto storage = TankConfigsStorage::FromFile(kStoragePath);
  const auto bruno = storage.FindConfig("bruno");
  ASSERT_NE(nullptr, bruno);
  auto custom = MakeCustomTankConfig("boss_crusher");
  // The weapon gets its service through the test kit here, which is why it is absent from the
  // first round of SetSettingsService calls and present in the second.
  auto weapon = testkit::MakeWeaponData("cannon", &service)->Config();
  FortConfig fort(VehicleConfigFields{.id = "fort_bunker"}, nullptr, "");
  KamikadzeConfig kamikaze(VehicleConfigFields{.id = "kamikadze_drone"}, nullptr, "");
  storage.SetSettingsService(&service);
  custom->SetSettingsService(&service);
  fort.SetSettingsService(&service);
  kamikaze.SetSettingsService(&service);
  // These reads make the configs look up and keep their records before the restart. Without them
  // there would be nothing stale to replace, and the second half would prove nothing.
  const int fortHealth = fort.ExternalFortConfig().BaseTankHealth();
  const float kamikazeSpeed = kamikaze.Speed();
  ASSERT_TRUE(bruno->CommanderLevelBonuses().has_value());
  const int health = bruno->BaseTankHealth(), customHealth = custom->BaseTankHealth();
  const int weaponLevel = weapon->MaxLevel();

  // From here the records read above are gone. Each config must be handed the service again before
  // its next read, although the pointer is the same as before; that call is what makes it drop the
  // kept record.
  start();
  storage.SetSettingsService(&service);
  custom->SetSettingsService(&service);
  weapon->SetSettingsService(&service);
  fort.SetSettingsService(&service);
  kamikaze.SetSettingsService(&service);
  // Address comparison against the service's current record. Equal numbers alone would not show
  // whether a config still points at the old one.
  EXPECT_EQ(&service.GetTankConfig("bruno", false), &bruno->ExternalTankConfig());
  EXPECT_EQ(&service.GetVehicleConfig<settings::ExternalFortConfig>(settings::VehicleType::Fort, "fort_bunker", false),
            &fort.ExternalFortConfig());
  EXPECT_EQ(&service.GetVehicleConfig<settings::ExternalKamikadzeConfig>(settings::VehicleType::Kamikadze,
                                                                         "kamikadze_drone", false),
            &kamikaze.ExternalKamikadzeConfig());
  // The content files are unchanged, so the numbers saved before the restart must come back the
  // same from the new records.
  EXPECT_EQ(fortHealth, fort.ExternalFortConfig().BaseTankHealth());
  EXPECT_EQ(kamikazeSpeed, kamikaze.Speed());
  EXPECT_EQ(&service.GetVehicleConfig<settings::ExternalTankConfig>(settings::VehicleType::Tank, "boss_crusher", false),
            &custom->ExternalTankConfig());
  EXPECT_EQ(&service.GetWeaponConfig("cannon", false), &weapon->ExternalConfig());
  EXPECT_TRUE(bruno->CommanderLevelBonuses().has_value());
  EXPECT_EQ(health, bruno->BaseTankHealth());
  EXPECT_EQ(customHealth, custom->BaseTankHealth());
  EXPECT_EQ(weaponLevel, weapon->MaxLevel());
}

// One row of the rule table: what the config says, how many default weapons it has, what the
// developer forces, and the outcome.
struct InventoryTypeCase {
  InventoryType authored;
  // MakeTankConfig adds one non-default weapon on top, so 5 here means six weapons in the config.
  int defaultWeapons;
  // None means that no override is in force.
  InventoryType developerOverride;
  std::optional<InventoryType> expected;  // none: "Wrong inventory type was set"
};

class InventoryTypeRuleTest : public ::testing::TestWithParam<InventoryTypeCase> {};

TEST_P(InventoryTypeRuleTest, ResolvesOrRefuses) {
  const auto& c = GetParam();
  // Set before the config is built and held until the last assertion, so the override covers both
  // InventoryType and IsWrongInventory.
  InventoryOverrideGuard guard(c.developerOverride);
  const auto config = MakeTankConfig("t", c.defaultWeapons, c.authored);
  // The two queries must agree: a resolved type goes with IsWrongInventory false, and a throw goes
  // with true.
  if (c.expected) {
    EXPECT_EQ(*c.expected, config->InventoryType());
    EXPECT_FALSE(config->IsWrongInventory());
  } else {
    ExpectThrowMessage<VehicleDataException>([&] { config->InventoryType(); }, "Wrong inventory type was set");
    EXPECT_TRUE(config->IsWrongInventory());
  }
}

// The limit for Cooldown lies between 5 and 6 default weapons: 5 resolves, 6 is refused. An
// authored None is refused even with a Static override, so an override can't rescue it. With
// Static authored, 6 weapons and a Cooldown override, the override doesn't fit and Static stays;
// with 5 it fits and wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryTypeRuleTest,
    ::testing::Values(InventoryTypeCase{InventoryType::Cooldown, 5, InventoryType::None, InventoryType::Cooldown},
                      InventoryTypeCase{InventoryType::Cooldown, 6, InventoryType::None, std::nullopt},
                      InventoryTypeCase{InventoryType::None, 1, InventoryType::Static, std::nullopt},
                      InventoryTypeCase{InventoryType::Static, 6, InventoryType::None, InventoryType::Static},
                      // A developer override wins only where it is valid for the config.
                      InventoryTypeCase{InventoryType::Static, 6, InventoryType::Cooldown, InventoryType::Static},
                      InventoryTypeCase{InventoryType::Static, 5, InventoryType::Cooldown, InventoryType::Cooldown},
                      InventoryTypeCase{InventoryType::Cooldown, 2, InventoryType::Static, InventoryType::Static}));

TEST(VehicleDataTest, TankDataMultipliesHealthAndArmour) {
  // An empty multiplier leaves the base health alone, while 0 is a real value: 900 becomes 0. Of
  // the halves, 101 * 0.5 = 50.5 is the telling row, since rounding half up would give 51; 1.5 to
  // 2 and 3.5 to 4 come out the same either way.
  struct Case {
    int baseHealth;
    std::optional<float> health;
    int expected;
  };
  // Halves round to even.
  for (const Case& c : {Case{101, 0.5f, 50}, Case{101, std::nullopt, 101}, Case{3, 0.5f, 2}, Case{7, 0.5f, 4},
                        Case{900, 1.25f, 1125}, Case{900, 0.0f, 0}}) {
    TankData data;
    data.SetBaseParameters(c.baseHealth, 90, nullptr);
    data.SetMultipliers(c.health, std::nullopt, std::nullopt);
    EXPECT_EQ(c.expected, data.MaxHealthPoints()) << c.baseHealth;
  }

  const auto storage = TankConfigsStorage::FromFile(kStoragePath);
  storage.SetSettingsService(&testkit::BuiltInSettings());
  TankData data;
  // With no preset, armour comes from the config. The preset of 0 set further down must replace
  // it, so presence is what counts, not a non-zero value.
  data.SetConfig(storage.FindConfig("goliath"));
  EXPECT_FLOAT_EQ(0.13f, data.ArmorMultiplier());  // the config's
  EXPECT_EQ(std::nullopt, data.DamageMultiplier());
  data.SetMultipliers(std::nullopt, 0.0f, 1.5f);
  EXPECT_FLOAT_EQ(0.0f, data.ArmorMultiplier());  // a preset of 0 is a value
  EXPECT_EQ(std::optional<float>(1.5f), data.DamageMultiplier());
  // Armour and damage were given and health was not; the missing one must stay unset.
  EXPECT_EQ(std::nullopt, data.PresetHealthMultiplier);
}

TEST(VehicleDataTest, ConfigKindAndWeaponsAreGuarded) {
  // Weapons that were never set and an empty set are different states: the first throws, the
  // second is a valid answer.
  TankData tank;
  ExpectThrowMessage<VehicleDataException>([&] { tank.Weapons(); }, "Weapons are not initialized");
  tank.SetWeapons({});
  EXPECT_TRUE(tank.Weapons().empty());

  // Each data type accepts its own config kind: TankData refuses a custom config and null,
  // CustomTankData refuses a garage config.
  ExpectThrowMessage<VehicleDataException>([&] { tank.SetConfig(MakeCustomTankConfig("boss_crusher")); },
                                           "Invalid config");
  ExpectThrowMessage<VehicleDataException>([&] { tank.SetConfig(nullptr); }, "Invalid config");
  CustomTankData custom;
  ExpectThrowMessage<VehicleDataException>([&] { custom.SetConfig(MakeTankConfig("t", 1, InventoryType::Static)); },
                                           "Invalid config");
  custom.SetConfig(MakeCustomTankConfig("boss_crusher"));
  EXPECT_FLOAT_EQ(0.3f, custom.ArmorMultiplier());
  EXPECT_EQ(custom.TypedConfig(), custom.Config());
}

TEST(VehicleConfigTest, WeaponInfoAndIdRules) {
  // The arguments 4 and true are the same for both weapons, and only the default flag differs. For
  // a default weapon the locks are reported as 0 and false; otherwise they pass through as given.
  const TankWeaponInfo defaultWeapon("cannon", true, 4, true);
  EXPECT_EQ(0, defaultWeapon.TankPromotionToUse());
  EXPECT_FALSE(defaultWeapon.WaitDropFromBoxToUse());
  const TankWeaponInfo lockedWeapon("napalm", false, 4, true);
  EXPECT_EQ(4, lockedWeapon.TankPromotionToUse());
  EXPECT_TRUE(lockedWeapon.WaitDropFromBoxToUse());

  // An empty id is invalid for a garage tank and for a weapon but accepted for a custom tank. An
  // id with a space is invalid in all three.
  struct Case {
    std::string id;
    bool garageInvalid;
    bool customInvalid;
  };
  for (const Case& c : {Case{"vask", false, false}, Case{"", true, false}, Case{"big tank", true, true}}) {
    EXPECT_EQ(c.garageInvalid, MakeTankConfig(c.id, 1, InventoryType::Static)->IsIdInvalid()) << "'" << c.id << "'";
    EXPECT_EQ(c.customInvalid, MakeCustomTankConfig(c.id)->IsIdInvalid()) << "'" << c.id << "'";
    EXPECT_EQ(c.garageInvalid, VehicleWeaponInfo(c.id).IsIdInvalid()) << "'" << c.id << "'";
  }
}

TEST(CustomTankConfigTest, ReadsItsKindContainerAndCopiesCreationData) {
  const auto config = MakeCustomTankConfig("boss_crusher");
  EXPECT_EQ(3000, config->BaseTankHealth());
  EXPECT_FLOAT_EQ(2.0f, config->Speed());
  EXPECT_EQ(TankRarity::Legendary, config->Rarity());
  EXPECT_EQ(InventoryType::Static, config->InventoryType());
  EXPECT_THROW(config->Slots(), std::logic_error);
  const auto container = config->DeserializeContainer(R"({"version": "1", "Configs": {"x": {"BaseHP": 5}}})");
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("CustomVehicleConfigsContainer", container->TypeName());
  EXPECT_THROW(MakeCustomTankConfig("nobody")->Speed(), settings::ExternalSettingsException);

  // The values differ from the defaults, so a field that the copy drops shows up as a default
  // instead of matching by chance.
  TankCreationData from;
  from.Id = "boss_crusher";
  from.Level = 7;
  from.Promotion = 2;
  from.SkinId = "boss_skin";
  from.ActorType = ActorType::Ai;
  from.SpawnDirection = VehicleDirection::Left;
  from.SpawnSplinePositionNormalized = 0.75f;
  from.Rank = 3;
  from.CommanderLevel = 9;
  from.BaseHealth = 1234;
  from.HealthMultiplier = 2.0f;
  from.Weapons = {{"cannon", 3, 2}};
  // This overload belongs to the config and copies selectively. It also marks the result as
  // allowed to use locked weapons, which the generic copy further down leaves off.
  const auto copy = config->GetCreationData(from);
  EXPECT_EQ(7, copy->Level);
  EXPECT_EQ(2, copy->Promotion);
  EXPECT_EQ("boss_skin", copy->SkinId);
  EXPECT_EQ(ActorType::Ai, copy->ActorType);
  EXPECT_EQ(VehicleDirection::Left, copy->SpawnDirection);
  EXPECT_FLOAT_EQ(0.75f, copy->SpawnSplinePositionNormalized);
  EXPECT_EQ(std::optional<int>(3), copy->Rank);
  ASSERT_EQ(1u, copy->Weapons.size());
  EXPECT_EQ(3, copy->Weapons[0].WeaponLevel);
  EXPECT_TRUE(copy->CanUseLockedWeapons());
  EXPECT_EQ(VehicleType::Tank, copy->VehicleType());
  // Not carried over.
  EXPECT_EQ(1, copy->CommanderLevel);
  EXPECT_EQ(0, copy->BaseHealth);
  EXPECT_EQ(std::nullopt, copy->HealthMultiplier);

  // A plain VehicleCreationData is refused because this config needs the tank kind of creation
  // data.
  ExpectThrowMessage<VehicleDataException>([&] { config->GetCreationData(vehicles::VehicleCreationData{}); },
                                           "Wrong creation data");
  // The generic copy takes every field.
  const auto full = CustomVehicleConfig::GetCreationData<TankCreationData>(from);
  EXPECT_EQ(9, full->CommanderLevel);
  EXPECT_EQ(1234, full->BaseHealth);
  EXPECT_EQ(std::optional<float>(2.0f), full->HealthMultiplier);
  EXPECT_FALSE(full->CanUseLockedWeapons());
}

// Answers any id with a fresh garage config that has no settings service, so only authored fields
// can be read from it. It has no skin template to offer.
class FakeVehiclesService final : public vehicles::IVehiclesService {
 public:
  std::shared_ptr<IVehicleConfig> GetConfig(const std::string& vehicleId) override {
    return MakeTankConfig(vehicleId, 1, InventoryType::Static);
  }
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string&) override { return nullptr; }
};

TEST(TankDataLoaderTest, BuildsTankDataAndRefusesWithoutCommonData) {
  FakeVehiclesService service;
  // Construction accepts the missing common data; the refusal comes from LoadAssets.
  TankDataLoader missing("vask", "vask_default", nullptr, &service);
  ExpectThrowMessage<vehicles::VehicleConfigurationException>([&] { missing.LoadAssets(); },
                                                           "Important not set to TankDataLoader");

  auto common = std::make_shared<VehicleCommonData>();
  TankDataLoader loader("vask", "vask_default", common, &service);
  EXPECT_EQ(VehicleDirection::Right, loader.Direction);
  // Start position and direction are plain fields set on the loader before LoadAssets, and must
  // reappear in the data it returns.
  loader.StartPosition = 0.25f;
  loader.Direction = VehicleDirection::Left;
  loader.LoadAssets();
  const auto data = loader.GetData();
  EXPECT_EQ("vask", data->Id);
  EXPECT_EQ("vask_default", data->SkinId);
  EXPECT_FLOAT_EQ(0.25f, data->StartPosition);
  EXPECT_EQ(VehicleDirection::Left, data->Direction);
  // Compares shared pointers: the loader must pass on the same common data object, not an equal
  // copy.
  EXPECT_EQ(common, data->CommonData);
  ASSERT_NE(nullptr, data->TypedConfig());
  EXPECT_EQ("vask", data->TypedConfig()->Id());
}

}  // namespace
}  // namespace quillmoor::vehicles
