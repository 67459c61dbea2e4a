// The common line-up over a garage whose player owns one tank (bruno, weapons at levels 5, 3, 1):
// both sides' copies, the opponent generator chosen per battle, the unlock-tank impact, the
// no-repeat rule, and the shared utilities and config look-ups.

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/random.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"
#include "teams/matchmaking/common_matchmaking_manager.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"

namespace quillmoor::teams::testing {
namespace {

using settings::TeamType;
using vehicles::ActorType;
using Overrides = foundation::OverrideDevContentProperties;

// Fixture for the tests that need an owned tank. Each test gets its own statistics, prefs and
// loaded config, and the managers it makes work on those same objects. The generator choice test
// relies on this: it plays battles after making its manager, and the choice still changes.
class MatchmakingTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // The overrides are reached through static functions, so a value set by one test would stay
    // for the next in the same process. SetUp and TearDown both reset them.
    foundation::OverrideDevContentProperties::ResetForTests();
    // A fixed seed makes the random opponent picks repeat from run to run. It is set before the
    // garage starts, so draws made during the start repeat too.
    engine::Random::Seed(27);
    StartGarage();
    ASSERT_TRUE(tanks_->TryUnlockTank("bruno", true));
    // The player's weapons at levels 5, 3, 1 in slot order.
    const auto installed = tanks_->GetInstalledWeapons("bruno");
    // The loop below indexes a three-entry array by the installed weapon count, so a fourth weapon
    // would read past its end. A fatal failure here also keeps the test body from running.
    ASSERT_EQ(installed.size(), 3u);
    const int levels[] = {5, 3, 1};
    // Levels are written through the inventory entry found by guid, so the garage's own record
    // changes and the line-up later shows 5, 3, 1.
    for (std::size_t i = 0; i < installed.size(); ++i)
      inventory_->GetInventoryWeaponDataByGuid(installed[i].guid)->level = levels[i];
    config_ = MatchmakingConfig::Load();
    // These are plain pointers into objects the fixture owns. They can be taken only after
    // StartGarage has created those objects, and a manager must not be used after the fixture is
    // gone.
    services_ = MatchmakingServices{tanks_.get(), commanders_.get(), power_.get(), bonuses_.get(),
                                    tanksUpgrade_.get(), &progress_};
  }
  void TearDown() override {
    foundation::OverrideDevContentProperties::ResetForTests();
    GarageTest::TearDown();
  }

  // Makes a new manager on every call. Tests that need developer overrides set them before the
  // line-up or opponent is generated, because that is when they take effect.
  CommonMatchmakingManager Manager() {
    return CommonMatchmakingManager(services_, ContentSettings(), statistics_, prefs_, config_);
  }
  // Battles already fought, so the next one has number count + 1.
  void PlayBattles(int count) {
    // On fresh statistics PlayBattles(4) makes the next battle number 5, and a further
    // PlayBattles(1) makes it 6. The calls add up within one test.
    for (int i = 0; i < count; ++i)
      statistics_.IncrementBattleStatistics("bruno", settings::LevelResultType::Success, settings::LevelType::Common);
  }

  // The line-up test expects these two numbers back as the player vehicles' Rank (3) and
  // RankCounter (7).
  FixedMatchmakingProgress progress_{3, 7};
  settings::BattleStatisticPrefs statistics_;
  settings::MatchmakingPrefs prefs_;
  MatchmakingConfig config_;
  MatchmakingServices services_;
};

TEST_F(MatchmakingTest, CommonLineUpIsFiveSeparateCopiesOfEachSide) {
  auto manager = Manager();
  const auto data = manager.GetMatchmakingData();
  ASSERT_EQ(data->Data().size(), 2u);
  const auto& left = *data->Data()[0];
  const auto& right = *data->Data()[1];
  EXPECT_EQ(left.WaveIndex(), 0);
  EXPECT_EQ(left.GetTeamType(), TeamType::Left);
  EXPECT_EQ(right.WaveIndex(), 0);
  EXPECT_EQ(right.GetTeamType(), TeamType::Right);
  // Fatal checks, because the code below indexes into both lists.
  ASSERT_EQ(left.VehiclesCount(), 5);
  ASSERT_EQ(right.VehiclesCount(), 5);
  EXPECT_EQ(data->LeftTeamMaxBattleVehiclesCount(), 5);
  EXPECT_EQ(data->RightTeamMaxBattleVehiclesCount(), 5);

  // Collects object addresses from both sides. Five and five must give ten entries; one object
  // used twice would lower the count even though its fields look right.
  std::set<const void*> distinct;
  for (const auto& vehicle : left.VehicleCreationData()) {
    distinct.insert(vehicle.get());
    EXPECT_EQ(vehicle->Id, "bruno");
    EXPECT_EQ(vehicle->ActorType, ActorType::Player);
    EXPECT_EQ(vehicle->Rank, 3);
    EXPECT_EQ(vehicle->RankCounter, 7);
    EXPECT_GT(vehicle->Power, 0);
    EXPECT_GT(vehicle->BaseHealth, 0);
    EXPECT_GT(vehicle->BaseDamage, 0);
    ASSERT_TRUE(vehicle->BonusData);
    EXPECT_EQ(vehicle->BonusData->WeaponBonuses.size(), 3u);
    ASSERT_EQ(vehicle->Weapons.size(), 3u);
    EXPECT_EQ(vehicle->Weapons[0].WeaponLevel, 5);
    EXPECT_EQ(vehicle->Weapons[2].WeaponLevel, 1);
    EXPECT_EQ(vehicle->VehicleType(), settings::VehicleType::Tank);
  }
  // The opponent is drawn at random, so no id is written here. The others are compared with the
  // first one instead.
  const auto& aiFirst = *right.VehicleCreationData()[0];
  for (const auto& vehicle : right.VehicleCreationData()) {
    distinct.insert(vehicle.get());
    EXPECT_EQ(vehicle->ActorType, ActorType::Ai);
    EXPECT_GE(vehicle->AiDifficulty, 1);
    EXPECT_LE(vehicle->AiDifficulty, 15);
    // An opponent's rank comes from its own difficulty through the config table, not from the
    // player's rank 3.
    EXPECT_EQ(vehicle->Rank, config_.GetRankByAiLevel(vehicle->AiDifficulty));
    EXPECT_EQ(vehicle->Id, aiFirst.Id) << "every opponent is the one generated tank";
    ASSERT_EQ(vehicle->Weapons.size(), 3u);
    // A set drops duplicates, so a size of 3 after three inserts proves that no weapon was drawn
    // twice.
    std::set<std::string> ids;
    const auto config = tanks_->GetTankConfig(vehicle->Id);
    const auto own = config->AllWeaponIds();
    for (const auto& weapon : vehicle->Weapons) {
      ids.insert(weapon.WeaponId);
      EXPECT_NE(std::find(own.begin(), own.end(), weapon.WeaponId), own.end()) << weapon.WeaponId;
    }
    EXPECT_EQ(ids.size(), 3u) << "three distinct weapons";
    // The opponent gets the player's weapon levels in slot order, the 5, 3, 1 written in SetUp,
    // whatever tank was generated.
    EXPECT_EQ(vehicle->Weapons[0].WeaponLevel, 5);
    EXPECT_EQ(vehicle->Weapons[1].WeaponLevel, 3);
    EXPECT_EQ(vehicle->Weapons[2].WeaponLevel, 1);
  }
  EXPECT_EQ(distinct.size(), 10u) << "every vehicle is its own copy";
  // Changes one copy and reads its neighbour. A Promotion shared between the two would show the 6
  // in both.
  left.VehicleCreationData()[0]->Promotion = 6;
  EXPECT_NE(left.VehicleCreationData()[1]->Promotion, 6);
}

// Overriding one side's size must leave the other alone: the left shrinks to 1 while the right
// stays at 5. The right difficulty of 9 replaces the computed one.
TEST_F(MatchmakingTest, DeveloperTeamSizeAndSideOverrides) {
  Overrides::LeftTeamSize() = 1;
  Overrides::RightAiDifficulty() = 9;
  Overrides::isPlayerControlledRightTank() = true;
  auto manager = Manager();
  const auto data = manager.GetMatchmakingData();
  EXPECT_EQ(data->Data()[0]->VehiclesCount(), 1);
  EXPECT_EQ(data->LeftTeamMaxBattleVehiclesCount(), 1);
  EXPECT_EQ(data->RightTeamMaxBattleVehiclesCount(), 5);
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->AiDifficulty, 9);
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->ActorType, ActorType::Player);
}

// The emulator's configure step: both sides' tanks and levels.
void ConfigureEmulator() {
  // Gives a value to everything the two emulator generators demand. Left and right differ in each
  // pair, for example levels 6 and 8, so a generator reading the wrong side's override would show
  // up in the checks.
  Overrides::IsBattleEmulatorActive() = true;
  Overrides::LeftTankId() = "bruno";
  Overrides::RightTankId() = "vask";
  Overrides::LeftAiDifficulty() = 3;
  Overrides::RightAiDifficulty() = 7;
  Overrides::LeftAiRank() = 2;
  Overrides::RightAiRank() = 4;
  Overrides::LeftTankUpgradesLevel() = 6;
  Overrides::RightTankUpgradesLevel() = 8;
  Overrides::LeftCommanderLevel() = 2;
  Overrides::RightCommanderLevel() = 3;
  Overrides::LeftTankPromotion() = 1;
  Overrides::RightTankPromotion() = 2;
}

TEST_F(MatchmakingTest, TheBattleEmulatorBuildsBothSidesFromItsOverridesWithDefaultWeapons) {
  ConfigureEmulator();
  auto manager = Manager();
  const auto data = manager.GetMatchmakingData();
  const auto& left = *data->Data()[0]->VehicleCreationData()[0];
  const auto& right = *data->Data()[1]->VehicleCreationData()[0];
  EXPECT_EQ(left.Id, "bruno");
  EXPECT_EQ(right.Id, "vask");
  EXPECT_EQ(left.ActorType, ActorType::Ai);
  EXPECT_EQ(right.ActorType, ActorType::Ai);
  // The manager's own override step sets the same values again: nothing changes.
  EXPECT_EQ(left.Level, 6);
  EXPECT_EQ(right.Level, 8);
  EXPECT_EQ(left.AiDifficulty, 3);
  EXPECT_EQ(right.AiDifficulty, 7);
  EXPECT_EQ(left.Promotion, 1);
  EXPECT_EQ(right.Promotion, 2);
  EXPECT_EQ(right.CommanderLevel, 3);
  EXPECT_EQ(right.Rank, 4);
  // The skin has no override here; the expected value is the one the tank service holds as current
  // for that tank.
  EXPECT_EQ(right.SkinId, tanks_->GetCurrentSkinId("vask"));
  // The cast to a reference throws if the vehicle is not tank data. The flag matters because vask
  // is not unlocked in this garage, yet the emulator must be able to arm it.
  EXPECT_TRUE(dynamic_cast<const vehicles::TankCreationData&>(right).CanUseLockedWeapons());
  const auto defaults = tanks_->GetTankConfig("vask")->DefaultWeaponIds();
  // Sizes must agree before the loop indexes both lists. The weapons are the tank's defaults at
  // level 1 and rarity 1, not the player's 5, 3, 1.
  ASSERT_EQ(right.Weapons.size(), defaults.size());
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(right.Weapons[i].WeaponId, defaults[i]);
    EXPECT_EQ(right.Weapons[i].WeaponLevel, 1);
    EXPECT_EQ(right.Weapons[i].WeaponRarity, 1);
  }
}

// Each row removes one value from a complete set-up and expects the message that names it. Ids are
// unset by emptying the string, numbers by resetting the optional.
TEST_F(MatchmakingTest, AnEmulatorGeneratorFailsNamingTheOverrideLeftUnset) {
  const struct {
    void (*unset)();
    const char* message;
  } cases[] = {
      {[] { Overrides::LeftTankId().clear(); }, "Left tank id is null"},
      {[] { Overrides::LeftAiDifficulty().reset(); }, "Left Ai difficulty was not set"},
      {[] { Overrides::LeftAiRank().reset(); }, "Left Ai rank was not set"},
      {[] { Overrides::LeftTankUpgradesLevel().reset(); }, "Left Ai tank upgrade level was not set"},
      {[] { Overrides::LeftCommanderLevel().reset(); }, "Left commander level was not set"},
      {[] { Overrides::LeftTankPromotion().reset(); }, "Left Ai tank promotion was not set"},
      {[] { Overrides::RightTankId().clear(); }, "Right tank id is null"},
      {[] { Overrides::RightAiDifficulty().reset(); }, "Right Ai difficulty was not set"},
      {[] { Overrides::RightAiRank().reset(); }, "Right Ai rank was not set"},
      {[] { Overrides::RightTankUpgradesLevel().reset(); }, "Right Ai tank upgrade level was not set"},
      {[] { Overrides::RightCommanderLevel().reset(); }, "Right commander level was not set"},
      {[] { Overrides::RightTankPromotion().reset(); }, "Right Ai tank promotion was not set"},
  };
  for (const auto& c : cases) {
    // The whole set-up is restored for each row. Otherwise the value unset by the row before would
    // still be missing, and its message could come first and hide the one under test.
    ConfigureEmulator();
    c.unset();
    auto manager = Manager();
    try {
      manager.GetMatchmakingData();
      // A non-fatal failure, so the remaining rows still run and report.
      ADD_FAILURE() << "no failure for: " << c.message;
    } catch (const MatchmakingException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(MatchmakingTest, AnEmptyEmulatorTankIdFailsBeforeAnyServiceIsAsked) {
  ConfigureEmulator();
  Overrides::LeftTankId().clear();
  MatchmakingDefaultWeaponsGenerator weapons;
  MatchmakingServices none;  // every service missing: asking one would fail differently
  // The generator is built directly, without a manager. The id has to be checked before the first
  // service call, or the empty services would produce some other failure than the expected
  // message.
  EmulatorLeftTankCreationDataGenerator generator(none, weapons);
  try {
    generator.GenerateData();
    ADD_FAILURE() << "no failure";
  } catch (const MatchmakingException& error) {
    EXPECT_STREQ(error.what(), "Left tank id is null");
  }
}

// Walks one generator through battles 1 to 7 and then adds a developer tank id. The choice is
// worked out again on each call, so the same generator gives Intro, Override, Normal and Cheat in
// turn.
TEST_F(MatchmakingTest, GeneratorChoiceIsCheatThenOverrideThenIntroThenNormal) {
  using Choice = AiTankCreationDataGenerator::Choice;
  // The battle numbers below all rest on this count: 1 to 5 are intro battles, 6 is the first
  // after them. A changed config stops the test here rather than with confusing failures later.
  ASSERT_EQ(config_.IntroBattlesCount(), 5);
  auto manager = Manager();
  // A reference into the manager, so the manager has to stay alive as long as the generator is
  // used.
  auto& generator = manager.AiGenerator();
  EXPECT_EQ(generator.ChooseGenerator(), Choice::Intro) << "battle 1";
  PlayBattles(4);
  EXPECT_EQ(generator.ChooseGenerator(), Choice::Intro) << "battle 5 = IntroBattlesCount";
  PlayBattles(1);
  EXPECT_EQ(generator.ChooseGenerator(), Choice::Override) << "battle 6 has a settings override";
  PlayBattles(1);
  EXPECT_EQ(generator.ChooseGenerator(), Choice::Normal) << "battle 7";
  // Battle 7 chose Normal a moment ago, so the change to Cheat can come only from this id.
  Overrides::RightTankId() = "stinger";
  EXPECT_EQ(generator.ChooseGenerator(), Choice::Cheat);
  const auto cheat = generator.GenerateData();
  EXPECT_EQ(cheat->Id, "stinger");
  // With the id emptied, GenerateData chooses afresh and returns to the normal generator, which
  // leaves the level multipliers unset.
  Overrides::RightTankId().clear();
  const auto normal = generator.GenerateData();
  EXPECT_EQ(normal->ActorType, ActorType::Ai);
  EXPECT_FALSE(normal->UsesLevelMultipliers());
}

TEST_F(MatchmakingTest, AnUnknownOverrideOrDeveloperTankIdFallsBackToTheRankOnlyChoice) {
  // Battle 6's override names a tank this catalogue lacks.
  PlayBattles(5);
  auto manager = Manager();
  // Capturing has to begin before generation, since the message about the unknown tank id is
  // logged during that call.
  quillmoor::testing::LogCapture log;
  const auto data = manager.AiGenerator().GenerateData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(tanks_->GetTankConfig(data->Id)) << data->Id;
  EXPECT_TRUE(data->HealthMultiplier.has_value()) << "the override's multipliers stay";
  EXPECT_TRUE(log.Contains("tank_brawler"));
  // The same fallback for the developer's id: an id missing from the catalogue must still end in a
  // tank that can be looked up.
  Overrides::RightTankId() = "ghost_tank";
  const auto cheat = manager.AiGenerator().GenerateData();
  EXPECT_TRUE(tanks_->GetTankConfig(cheat->Id)) << cheat->Id;
}

TEST_F(MatchmakingTest, UnlockRecordTakesItsImpactUntilItsBattlesAreOverThenCompletes) {
  PlayBattles(7);
  auto& unlock = prefs_.UnlockTankMode();
  // After activation two battles are counted, so two are reported as played and the impact comes
  // from index 2, the third entry. The third battle ends the mode.
  unlock.ApplyMode("bruno");
  unlock.IncrementBattle("bruno");
  unlock.IncrementBattle("bruno");
  const AiGeneratorContext context{services_, &statistics_, &prefs_, &config_, nullptr, nullptr, nullptr, nullptr,
                                   nullptr};
  NormalAiTankCreationDataGenerator generator(context, 3, [] { return 1000; }, settings::LevelType::Common);
  // Starts at a value the call cannot mean as a count, so the 2 checked below must have been
  // written by the call.
  int played = -1;
  EXPECT_TRUE(generator.IsUnlockTankModeActive("bruno", played));
  EXPECT_EQ(played, 2);
  MatchmakingLogger logger;
  // The copied context keeps the same pointers, so both generators look at the same unlock record
  // in prefs_.
  AiGeneratorContext logged = context;
  logged.logger = &logger;
  NormalAiTankCreationDataGenerator withLog(logged, 3, [] { return 1000; }, settings::LevelType::Common);
  const auto impact = withLog.GetImpact("bruno");
  // The impact is added to the base preset range end by end, Min to Min and Max to Max. Its index
  // is the number of battles already played in the mode.
  EXPECT_FLOAT_EQ(impact.first, config_.basePresetsRange.Min + config_.tankUnlockImpactData[2].Min);
  EXPECT_FLOAT_EQ(impact.second, config_.basePresetsRange.Max + config_.tankUnlockImpactData[2].Max);

  unlock.IncrementBattle("bruno");
  EXPECT_FALSE(generator.IsUnlockTankModeActive("bruno", played));
  EXPECT_FALSE(unlock.GetData("bruno").IsActive) << "completed and saved";
}

TEST_F(MatchmakingTest, TankConfigSelectorAvoidsTheLastPickUnlessNothingElseIsLeft) {
  MatchmakingLogger logger;
  // Only bruno matches and bruno was the last pick; the player owns only bruno, so it stays.
  prefs_.SetLastSelectedTankId("bruno");
  auto onlyBruno = [](const vehicles::TankConfig& config) { return config.Id() == "bruno"; };
  EXPECT_EQ(MatchmakingTankConfigSelector::GetRandomTankConfig(*tanks_, onlyBruno, &logger, prefs_)->Id(), "bruno");
  // With a second owned tank the repeat is replaced, and the replacement saved.
  ASSERT_TRUE(tanks_->TryUnlockTank("vask", false));
  // The filter still accepts only bruno, but bruno is the last pick. Avoiding a repeat outranks
  // the filter, so the other owned tank is taken.
  EXPECT_EQ(MatchmakingTankConfigSelector::GetRandomTankConfig(*tanks_, onlyBruno, &logger, prefs_)->Id(), "vask");
  EXPECT_EQ(prefs_.LastSelectedTankId(), "vask");
  // Nothing matches: an owned tank.
  auto none = [](const vehicles::TankConfig&) { return false; };
  const auto owned = MatchmakingTankConfigSelector::GetRandomTankConfig(*tanks_, none, &logger, prefs_)->Id();
  // The fallback may return either owned tank, so the test accepts both.
  EXPECT_TRUE(owned == "vask" || owned == "bruno");
}

// A player who owns no tank and matches nothing still meets an opponent: a catalogue tank.
class NoTanksMatchmakingTest : public GarageTest {};

TEST_F(NoTanksMatchmakingTest, NothingMatchingAndNothingOwnedTakesACatalogueTank) {
  StartGarage();
  // Confirms the starting point: with an owned tank the selector would stop at the owned fallback
  // and not reach the catalogue.
  ASSERT_TRUE(tanks_->GetAllUnlockedTankConfigs(true).empty());
  settings::MatchmakingPrefs prefs;
  const auto none = [](const vehicles::TankConfig&) { return false; };
  // No logger is given here, so the selector must also work with a null one.
  const auto picked = MatchmakingTankConfigSelector::GetRandomTankConfig(*tanks_, none, nullptr, prefs);
  ASSERT_NE(picked, nullptr);
  EXPECT_NE(tanks_->GetTankConfig(picked->Id()), nullptr);
  // Even a pick from the last fallback is saved, so the next selection can avoid it.
  EXPECT_EQ(prefs.LastSelectedTankId(), picked->Id());
}

// The limit is the player's rank plus one. At rank 3 it is 4, which admits bruno (4) and refuses
// stinger (7); at rank 5 it is 6, still one short of stinger.
TEST_F(MatchmakingTest, OpponentRankLimitAdmitsOneRankAbove) {
  const AiGeneratorContext context{services_, &statistics_, &prefs_, &config_, nullptr, nullptr, nullptr, nullptr,
                                   nullptr};
  using Probe = LevelOverrideAiTankCreationDataDataGenerator;
  // bruno is available from rank 4, stinger from 7.
  const Probe rank3(context, 3);
  EXPECT_TRUE(rank3.TankConfigPredicate(*tanks_->GetTankConfig("bruno")));
  EXPECT_FALSE(rank3.TankConfigPredicate(*tanks_->GetTankConfig("stinger")));
  const Probe rank5(context, 5);
  EXPECT_FALSE(rank5.TankConfigPredicate(*tanks_->GetTankConfig("stinger")));
}

// --- utilities and data ---

struct Preset {
  int Power() const { return power; }
  int power;
  // Tells presets of equal power apart, so a test can see their order.
  int tag = 0;
};

TEST(MatchmakingUtilitiesTest, PowerRangeRoundsHalvesToEven) {
  EXPECT_EQ(MatchmakingTeamsHelper::CalculatePowerRange(1000, {0.8f, 1.25f}), (std::pair{800, 1250}));
  // A power of 1 leaves the factors as they are, exactly on a half. 802.5 goes down to 802 and
  // 803.5 up to 804; rounding halves up would give 803 for the first.
  EXPECT_EQ(MatchmakingTeamsHelper::CalculatePowerRange(1, {802.5f, 803.5f}), (std::pair{802, 804}));
}

TEST(MatchmakingUtilitiesTest, RetrieverSearchesByPowerAndSortsOnBuild) {
  const MatchmakingRetriever<Preset> retriever({{300, 4}, {100, 1}, {200, 2}, {200, 3}});
  EXPECT_EQ(retriever.Presets()[0].power, 100);
  EXPECT_EQ(retriever.Presets()[1].tag, 2) << "equal powers keep their order";
  // The upper bound is inclusive: both presets of power 200 are found by a search that ends at
  // 200.
  const auto both = retriever.GetPresets(150, 200);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].tag, 2);
  EXPECT_EQ(both[1].tag, 3);
  EXPECT_TRUE(retriever.GetPresets(210, 290).empty());
  // A tie: 200 lies 10 below the range and 300 lies 10 above it. The higher power wins.
  EXPECT_EQ(retriever.GetNearestPreset(210, 290).power, 300);
  EXPECT_EQ(retriever.GetNearestPreset(5000, 6000).power, 300);
  EXPECT_EQ(retriever.GetNearestPreset(1, 2).power, 100);
  EXPECT_EQ(retriever.FirstPreset().power, 100);
  // An empty retriever has no preset to return, so it throws.
  EXPECT_THROW(MatchmakingRetriever<Preset>({}).FirstPreset(), MatchmakingException);
}

MatchmakingConfig SmallConfig() {
  MatchmakingConfig config;
  // Each entry's level impact equals its index, 0 to 11, so a look-up's result tells which entry
  // was used.
  for (int i = 0; i < 12; ++i) config.ranksImpact.push_back({{0.01f * i, 0.02f * i}, i});
  config.winStreaksImpact = {{{0, 0}, 0}, {{0, 0}, 20}};
  // A single entry, so every lose streak, even 0, takes the -30.
  config.loseStreaksImpact = {{{0, 0}, -30}};
  // The ranges end at 0.99, which leaves a win rate of 1.0 outside both, on purpose for the full
  // win rate check.
  config.winRatesImpact = {{{0.0f, 0.5f}, {{-0.1f, -0.1f}, 0}}, {{0.5f, 0.99f}, {{0.1f, 0.1f}, 1}}};
  config.ranksByAiLevel = {{1, 0}, {15, 14}};
  return config;
}

TEST(MatchmakingConfigTest, PositionalLookUpsClampAndAFullWinRateTakesTheLastEntry) {
  const auto config = SmallConfig();
  EXPECT_EQ(config.GetRankAiLevelImpact(20), 11) << "rank 20 of 12 entries takes the twelfth";
  EXPECT_EQ(config.GetWinStreakAiLevelImpact(-3), 0) << "a negative streak takes the first";
  EXPECT_EQ(config.GetWinRateAiLevelImpact(0.3f), 0);
  EXPECT_EQ(config.GetWinRateAiLevelImpact(1.0f), 1) << "a player who won every battle still gets an opponent";
  // Clamping needs at least one entry; with an empty table the look-ups throw instead.
  EXPECT_THROW(MatchmakingConfig{}.GetWinRateAiLevelImpact(0.5f), MatchmakingException);
  EXPECT_THROW(MatchmakingConfig{}.GetRankAiLevelImpact(0), MatchmakingException);
  // Ranks by level are matched exactly. Level 7 lies between the two entries, 1 and 15, and is
  // neither clamped nor interpolated.
  EXPECT_THROW(config.GetRankByAiLevel(7), MatchmakingException);
  EXPECT_THROW(config.GetIntroBattlePresetRange(1), MatchmakingException);
}

TEST(MatchmakingConfigTest, AiLevelIsClampedToItsRange) {
  const auto config = SmallConfig();
  // The sum starts at 1: rank, win rate and win streak add 0, the lose streak takes 30, and -29 is
  // raised to the lower limit 1.
  EXPECT_EQ(MatchmakingTeamsHelper::CalculateAiLevel(config, 0, 0.1f, 0, 0), 1) << "-30 from the lose streak";
  EXPECT_EQ(MatchmakingTeamsHelper::CalculateAiLevel(config, 11, 0.9f, 1, 5), 3) << "1 + 11 + 1 + 20 - 30";
  auto noLoss = config;
  noLoss.loseStreaksImpact = {{{0, 0}, 0}};
  // Without the loss the same player reaches 1 + 11 + 1 + 20 = 33, which is cut to the upper limit
  // 15.
  EXPECT_EQ(MatchmakingTeamsHelper::CalculateAiLevel(noLoss, 11, 0.9f, 1, 0), 15);
  // 1 + 2 with nothing from the other tables is 3, inside the range, so it passes unchanged.
  EXPECT_EQ(MatchmakingTeamsHelper::CalculateAiLevel(noLoss, 2, 0.2f, 0, 0), 3);
}

TEST(MatchmakingConfigTest, ContentConfigLoadsWithItsDefaultsAndABadFieldNamesItsPath) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  const auto config = MatchmakingConfig::Load();
  EXPECT_EQ(config.MaxPlayerRankDelta(), 1);
  EXPECT_EQ(config.AiLevelRange().Min, 1);
  EXPECT_EQ(config.AiLevelRange().Max, 15);
  // The rank look-up throws on a gap, and an opponent can have any level in the range, so the
  // content has to list all fifteen.
  for (int level = 1; level <= 15; ++level) EXPECT_NO_THROW(config.GetRankByAiLevel(level)) << level;
  EXPECT_NO_THROW(config.GetWinRateAiLevelImpact(1.0f));
  // Starts from the real content and spoils one value, so the failure can come only from that
  // field and the error must give its full path.
  auto json = nlohmann::json::parse(engine::ReadContentText(engine::ResolveContentFile("matchmaking",
                                                                                       "matchmaking_config")));
  json["winRatesImpact"][1]["rate"]["max"] = 1.5;
  try {
    MatchmakingConfig::FromJson(json, "matchmaking_config.json");
    ADD_FAILURE() << "a rate above 1 must fail";
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("winRatesImpact[1].rate.max"), std::string::npos) << error.what();
  }
  const auto spawn = VehiclesSpawnConfig::Load();
  EXPECT_EQ(spawn.Teams(), (std::vector<TeamType>{TeamType::Left, TeamType::Right}));
  EXPECT_EQ(spawn.GetTransformsByTeamSize(TeamType::Right, 5, true).size(), 5u);
  EXPECT_EQ(spawn.Transforms1to1().at(TeamType::Right).direction, vehicles::VehicleDirection::Left);
  // Positions exist for listed team sizes only; a size without an entry throws rather than falling
  // back to another.
  EXPECT_THROW(spawn.GetTransformsByTeamSize(TeamType::Left, 9, false), MatchmakingException);
}

TEST(MatchmakingDataTest, ShapeQueriesAndValidation) {
  auto tank = std::make_shared<vehicles::TankCreationData>();
  auto fort = std::make_shared<vehicles::VehicleCreationData>();
  struct Fort final : vehicles::VehicleCreationData {
    settings::VehicleType VehicleType() const override { return settings::VehicleType::Fort; }
  };
  // The left has one wave and the right two, the second holding the fort. The queries below depend
  // on this unequal shape.
  const std::vector<MatchmakingWaveDataPtr> waves{
      std::make_shared<MatchmakingWaveData>(0, TeamType::Left, VehicleCreationDataList{tank}),
      std::make_shared<MatchmakingWaveData>(0, TeamType::Right, VehicleCreationDataList{tank}),
      std::make_shared<MatchmakingWaveData>(1, TeamType::Right, VehicleCreationDataList{std::make_shared<Fort>()})};
  const MatchmakingData data(waves, 1, 2);
  EXPECT_EQ(data[TeamType::Right].size(), 2u);
  auto copy = data[TeamType::Right];
  copy.clear();
  EXPECT_EQ(data[TeamType::Right].size(), 2u) << "a new list every time";
  EXPECT_FALSE(data.HasFortEnemy(0));
  EXPECT_TRUE(data.HasFortEnemy(1));
  // Asking about a wave that does not exist answers false and does not throw.
  EXPECT_FALSE(data.HasFortEnemy(4));
  EXPECT_TRUE(data.ContainsWaveData(TeamType::Right, 1));
  EXPECT_FALSE(data.ContainsWaveData(TeamType::Left, 1));
  // A line-up needs at least one wave and a positive vehicle maximum for the left side; both are
  // refused on construction.
  EXPECT_THROW(MatchmakingData({}, 1, 1), MatchmakingException);
  EXPECT_THROW(MatchmakingData(waves, 0, 1), MatchmakingException);
  // A copy keeps unset multipliers unset.
  const auto again = tank->GetCopy()->GetCopy();
  EXPECT_FALSE(again->UsesLevelMultipliers());
  EXPECT_EQ(again->VehicleType(), settings::VehicleType::Tank);
  (void)fort;
}

}  // namespace
}  // namespace quillmoor::teams::testing
