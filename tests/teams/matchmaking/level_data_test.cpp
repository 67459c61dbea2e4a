// What crosses into and out of a battle (init and result data with the line-up), the mode assets
// (wind, the random-insanity bonuses), the game's pause and the custom vehicles' catalogue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/level/levels/level_data.h"
#include "battle/level/levels/mode_configs.h"
#include "battle/vehicles/data/custom_vehicle_config.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/core/content.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "framework/container/services.h"
#include "framework/contracts/module_events.h"
#include "framework/events/event_dispatcher.h"
#include "support/log_capture.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/services/custom_vehicles_service.h"
#include "teams/services/game_service.h"

namespace quillmoor::teams::testing {
namespace {

using settings::GameMode;
using settings::LevelResultType;
using settings::TeamType;

// Checks, largely without a running battle, the data and services around one: the init and result
// data that carry a line-up, the mode configs with their wind and bonus rules, the game's pause
// and the catalogue of custom vehicles. The line-up built here has one wave per side and goes into
// the init data, from which the result data can take it again. The pause tests put recording sound
// and haptics behind the game service and read back what it told them. Tests that load content set
// the content root first.
std::shared_ptr<MatchmakingData> SmallLineUp() {
  auto tank = std::make_shared<vehicles::TankCreationData>();
  tank->Id = "vask";
  // The right side gets a copy of the tank, so the two waves do not share one creation data
  // object.
  return std::make_shared<MatchmakingData>(
      std::vector<MatchmakingWaveDataPtr>{
          std::make_shared<MatchmakingWaveData>(0, TeamType::Left, VehicleCreationDataList{tank}),
          std::make_shared<MatchmakingWaveData>(0, TeamType::Right, VehicleCreationDataList{tank->GetCopy()})},
      1, 1);
}

TEST(LevelDataTest, InitDataCarryTheLineUpInAndResultDataOut) {
  const auto lineUp = SmallLineUp();
  auto config = std::make_shared<level::LevelConfigData>("green_meadow", "rolling_hills", nullptr, nullptr, true);
  auto callbacks = std::make_shared<level::LevelCallbackSettings>();
  // The last argument is left empty, which is why HasPredefinedDrones answers false below.
  auto init = std::make_shared<level::CommonLevelInitData>(config, lineUp, callbacks, std::nullopt);
  EXPECT_EQ(init->Mode(), GameMode::Common);
  // Compares shared pointers, so the init data must hand back the very same line-up and not an
  // equal copy.
  EXPECT_EQ(init->GetMatchmakingData(), lineUp);
  EXPECT_EQ(init->GetLevelConfigData()->CurrentTerrainId(), "rolling_hills");
  EXPECT_TRUE(init->GetLevelConfigData()->HasWind());
  EXPECT_FALSE(init->HasPredefinedDrones());
  EXPECT_EQ(init->GetLevelCallbackSettings(), callbacks);

  // What a level hands back: the result, its init data and the line-up with each side's wave.
  const level::CommonLevelResultData carried(LevelResultType::Success, init);
  EXPECT_EQ(carried.GetMatchmakingData(), lineUp);
  // The longer form is given the line-up and each side's wave index outright; the right side's 2
  // must come back under the same team.
  const level::CommonLevelResultData result(LevelResultType::Fail, init, lineUp,
                                            {{TeamType::Left, 0}, {TeamType::Right, 2}});
  EXPECT_EQ(result.ResultType(), LevelResultType::Fail);
  EXPECT_EQ(result.InitData(), init);
  EXPECT_EQ(result.CurrentWaveIndices().at(TeamType::Right), 2);
  // The older form without a line-up still reads as none.
  EXPECT_EQ(level::CommonLevelInitData().GetMatchmakingData(), nullptr);
}

TEST(ModeConfigsTest, WindAtHalfBlowsOnDrawsBelowFifty) {
  // The probability is scaled to the hundred draws: 0.5 gives wind for 0 to 49 and none for 50 to
  // 99.
  for (int draw = 0; draw < 100; ++draw)
    EXPECT_EQ(level::BaseModeConfig::HasWindForDraw(0.5f, draw), draw < 50) << draw;
  // Covers both ends for each draw: at 0 not even draw 0 brings wind, and at 1 even draw 99 does.
  for (int draw = 0; draw < 100; ++draw) {
    EXPECT_FALSE(level::BaseModeConfig::HasWindForDraw(0.0f, draw));
    EXPECT_TRUE(level::BaseModeConfig::HasWindForDraw(1.0f, draw));
  }
}

TEST(ModeConfigsTest, RandomInsanityBonusesClampTheRankAndExitPaysNothing) {
  level::RandomInsanityModeConfig config;
  config.winSoftCurrencyBonus = {10, 20, 30};
  config.loseSoftCurrencyBonus = {1, 2};
  // Ranks index the list and are clamped to its ends: 7 becomes index 2 and pays 30, and -2
  // becomes index 0 and pays 10.
  EXPECT_EQ(config.TryGetSoftCurrencyBonus(LevelResultType::Success, 7), 30);
  EXPECT_EQ(config.TryGetSoftCurrencyBonus(LevelResultType::Success, -2), 10);
  // A draw pays from the losing list, so rank 1 gives 2 and not the winning list's 20.
  EXPECT_EQ(config.TryGetSoftCurrencyBonus(LevelResultType::Draw, 1), 2);
  EXPECT_EQ(config.TryGetSoftCurrencyBonus(LevelResultType::Fail, 0), 1);
  level::RandomInsanityModeConfig empty;
  // Exit answers 0 even though both lists are empty, while a win with an empty list throws, as the
  // next call shows.
  EXPECT_EQ(empty.TryGetSoftCurrencyBonus(LevelResultType::Exit, 3), 0);
  try {
    empty.TryGetSoftCurrencyBonus(LevelResultType::Success, 0);
    ADD_FAILURE();
  } catch (const level::GameModeException& error) {
    EXPECT_STREQ(error.what(), "RandomInsanity: Soft currency bonus list is empty");
  }
  try {
    // Both lists are filled in this config, so the throw is due to the result None and not to an
    // empty list.
    config.TryGetSoftCurrencyBonus(LevelResultType::None, 0);
    ADD_FAILURE();
  } catch (const level::GameModeException& error) {
    EXPECT_STREQ(error.what(), "RandomInsanity: Unexpected level result passed: None");
  }
  // No tank ids were set on this config, so these are its defaults. A team of None has no tank and
  // throws.
  EXPECT_EQ(config.GetTankId(TeamType::Left), "random_insanity_player");
  EXPECT_EQ(config.GetTankId(TeamType::Right), "random_insanity_ai");
  EXPECT_THROW(config.GetTankId(TeamType::None), level::GameModeException);
}

TEST(ModeConfigsTest, EveryModeHasItsContentAssetAndABadOneNamesTheField) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  // A mode whose asset does not load would throw and fail the test here.
  for (const auto mode : {GameMode::Common, GameMode::RandomInsanity, GameMode::Campaign, GameMode::Competition,
                          GameMode::VersusFriend}) {
    const auto config = level::LoadModeConfig(mode);
    ASSERT_NE(config, nullptr);
    EXPECT_GE(config->windProbability, 0.0f);
  }
  const auto insanity = level::RandomInsanityModeConfig::Load();
  EXPECT_EQ(insanity.playerTankId, "random_insanity_player");
  EXPECT_EQ(insanity.defaultTankLevel, 1);
  try {
    // A probability above 1 is refused at load, and the error has to name the field.
    level::RandomInsanityModeConfig::FromJson(nlohmann::json::parse(R"({"windProbability": 2})"), "ri.json");
    ADD_FAILURE();
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("windProbability"), std::string::npos) << error.what();
  }
  EXPECT_THROW(level::LoadModeConfig(GameMode::None), level::GameModeException);
}

// Sound manager that records only the calls to SetBlocked; the rest do nothing or give fixed
// answers, and Play returns null.
class RecordingSound final : public device::ISoundManager {
 public:
  bool IsSoundEnabled() const override { return true; }
  void SetSoundEnabled(bool) override {}
  bool IsMusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>&,
                                                    FinishPlayCallback, std::string_view) override {
    return nullptr;
  }
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>&) override { return false; }
  void StopAll() override {}
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>&, float, std::function<void()>) override {}
  void SetBlocked(bool isBlocked, std::string_view reason) override {
    // The reason arrives as a view, so it is copied into a string that stays valid after the call.
    blocks.emplace_back(isBlocked, std::string(reason));
  }
  std::vector<std::pair<bool, std::string>> blocks;
};

// The same for haptics, whose SetBlocked takes no reason, so only the flags are kept.
class RecordingTaptic final : public device::ITapticService {
 public:
  bool IsTapticEnabled() const override { return true; }
  void SetTapticEnabled(bool) override {}
  void Play(std::string_view) override {}
  void Play(device::HapticKind) override {}
  void SetBlocked(bool isBlocked) override { blocks.push_back(isBlocked); }
  std::vector<bool> blocks;
};

class GameServiceTest : public ::testing::Test {
 protected:
  // The service gets raw pointers to the two recorders. It is declared after them and so destroyed
  // first, which keeps the pointers valid for its whole life.
  void SetUp() override { service_.SetOutputs(&sound_, &taptic_); }
  // The time scale is global, and a test may end while paused with the scale at 0, so it is put
  // back to 1 for the tests that follow.
  void TearDown() override { engine::Time::SetTimeScale(1.0); }
  RecordingSound sound_;
  RecordingTaptic taptic_;
  GameService service_;
};

TEST_F(GameServiceTest, PauseAndResumeStopAndRestartTheClockSoundAndHaptics) {
  quillmoor::testing::LogCapture log;
  std::vector<bool> raised;
  // Subscribed before the first pause, so that raised holds both changes in order: true for the
  // pause, false for the resume.
  service_.AddOnGamePaused([&](bool paused) { raised.push_back(paused); });
  service_.PauseGame(true, "menu");
  EXPECT_TRUE(service_.IsGamePaused());
  EXPECT_EQ(engine::Time::GetTimeScale(), 0.0);
  service_.PauseGame(false, "back");
  EXPECT_FALSE(service_.IsGamePaused());
  EXPECT_EQ(engine::Time::GetTimeScale(), 1.0);
  EXPECT_EQ(sound_.blocks, (std::vector<std::pair<bool, std::string>>{{true, "menu"}, {false, "back"}}));
  EXPECT_EQ(taptic_.blocks, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("Game is paused due to 'menu'."));
  EXPECT_TRUE(log.Contains("Game is paused due to 'back'."));
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(GameServiceTest, AfterThePersonalDataIsDeletedTheGameStaysPaused) {
  // The event reaches the service through the static dispatcher, so the service has to exist by
  // now. From here on it refuses to resume.
  framework::EventDispatcher::Dispatch(framework::PrivacyPersonalDataDeletingDetected{});
  EXPECT_TRUE(service_.WasPersonalDataDeleted());
  service_.PauseGame(true, "Personal data removed (GDPR)");
  // Capture starts after the pause has been logged, so the refused resume is the only call that
  // could write to it.
  quillmoor::testing::LogCapture log;
  service_.PauseGame(false, "resume");
  EXPECT_TRUE(service_.IsGamePaused());
  EXPECT_EQ(engine::Time::GetTimeScale(), 0.0);
  EXPECT_FALSE(log.Contains("resume")) << "no log line for the refused resume";
  // A single entry: the pause blocked the haptics, and the refused resume did not unblock them.
  EXPECT_EQ(taptic_.blocks, std::vector<bool>{true});
}

TEST(CustomVehiclesServiceTest, TheContentCatalogueLeavesDebugVehiclesOutAndAnswersDefaultSkins) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  quillmoor::testing::LogCapture log;
  CustomVehiclesService service;
  bool done = false;
  // The completion callback must have run by the time this returns, since done is checked right
  // after.
  service.InitializeService(framework::Services::Container(), [&] { done = true; }, nullptr);
  EXPECT_TRUE(done);
  const auto all = service.GetAllVehicleIds(false);
  // Passing true leaves the debug vehicles out. The content has exactly one, training_dummy, hence
  // the difference of 1 below.
  const auto shipped = service.GetAllVehicleIds(true);
  EXPECT_EQ(all.size(), shipped.size() + 1);
  EXPECT_EQ(std::find(shipped.begin(), shipped.end(), "training_dummy"), shipped.end());
  // For a custom vehicle the current skin is the default one from the catalogue.
  EXPECT_EQ(service.GetCurrentSkinId("boss_crusher"), service.GetDefaultSkinId("boss_crusher"));
  EXPECT_EQ(service.GetCurrentSkinId("boss_crusher"), "boss_crusher_default");
  // Comparing addresses shows that both calls return the same collection and do not build a new
  // one each time.
  EXPECT_EQ(&service.GetAllCustomVehicleConfigs(), &service.GetAllCustomVehicleConfigs());
  // An unknown id has two answers: GetConfig returns null, while ValidateId throws. Callers of
  // GetConfig have to check the result.
  EXPECT_EQ(service.GetConfig("nobody"), nullptr);
  try {
    service.ValidateId("nobody");
    ADD_FAILURE();
  } catch (const VehiclesServiceException& error) {
    EXPECT_STREQ(error.what(), "Vehicles storage is not contain  nobody.");
  }
  // A content name outside the content folder is refused.
  const auto bad = nlohmann::json::parse(R"({"skins": {"x": "../secret"}, "configs": []})");
  // The skin name climbs out of its folder with "..", and is refused while the catalogue is
  // parsed, before any vehicle uses it.
  EXPECT_THROW(VehiclesStorage::FromJson(bad, "vehicles_storage.json"), engine::ContentError);
}

}  // namespace
}  // namespace quillmoor::teams::testing
