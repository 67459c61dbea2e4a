#include "game/startup/game_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "flow/crossfade/cross_fade_service.h"
#include "flow/crossfade/texture_scale_controller.h"
#include "flow/startup/application_manager.h"
#include "flow/startup/local_event_log.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/datastate/data_state_service.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/scheduler/scheduler.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/keys/player_prefs_keys.h"
#include "settings/saved/garage/inventory_records.h"
#include "settings/saved/progression/quests_prefs.h"
#include "teams/garage/tanks_service.h"
#include "support/frame_capture.h"
#include "support/log_capture.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "teams/duel/tank_duel.h"
#include "teams/team_manager.h"

namespace quillmoor::game::startup_test {
// Starts first and never reports.
class SilentService : public engine::Object, public framework::IInitializableService {
 public:
  SilentService() : engine::Object("SilentService") {}
  QM_INIT_QUEUE_SERVICE(-40000)
  void InitializeService(framework::IServiceContainer&, CompleteCallback, ErrorCallback) override {}
};
}  // namespace quillmoor::game::startup_test
QM_REGISTER_TYPE(quillmoor::game::startup_test::SilentService, "Quillmoor.Tests", "SilentService");

namespace quillmoor::game {
namespace {

struct Listener : foundation::IUpdatable,
                  foundation::IFixedUpdatable,
                  foundation::ILateUpdatable,
                  foundation::IOneSecondUpdatable {
  int updates = 0, fixed = 0, late = 0, seconds = 0;
  void CustomUpdate(float) override { ++updates; }
  void CustomFixedUpdate(float) override { ++fixed; }
  void CustomLateUpdate(float) override { ++late; }
  void OneSecondUpdate(float) override { ++seconds; }
};

// The game's real start-up, headless, as the binary runs it.
TEST(GameStartupTest, QueueStartsTheServicesAndTheFrameLoopDrivesTheUpdater) {
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_startup_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = 130}));

  GameStartup startup({QM_CONTENT_DIR, data, "tank_duel"});
  // A saved state from an older version: the start announces the change once.
  framework::CustomPlayerPrefs::SetString("application_version", "0.0.0-old");
  // Two copies of a weapon in the older one-record-per-copy form, for the garage's repair.
  framework::CustomPlayerPrefs::SetString(
      settings::PlayerPrefsHelper::GetFinalKey("weapons_inventory"),
      R"([{"guid":"00000000-0000-4000-8000-000000000001","weaponId":"cannon","rarity":1,"level":3,"count":null},)"
      R"({"guid":"00000000-0000-4000-8000-000000000002","weaponId":"cannon","rarity":2,"level":1,"count":null}])");
  int versionChanges = 0, started = 0;
  const int versionHandler = flow::ApplicationManager::OnApplicationVersionChanged().Add([&] { ++versionChanges; });
  const int startedHandler = flow::ApplicationManager::OnApplicationStarted().Add([&] { ++started; });
  bool done = false, ok = false;
  startup.Start(framework::InitializationQueue::Instance(), [&](bool success, const std::string&) {
    done = true;
    ok = success;
  });
  ASSERT_TRUE(done);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(log.Contains("Scheduler - init start"));
  EXPECT_TRUE(log.Contains("Services init done"));
  EXPECT_TRUE(log.Contains("Entrance point"));
  EXPECT_EQ(versionChanges, 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(framework::CustomPlayerPrefs::GetString("application_version"), engine::Application::Version());
  const auto& events = flow::LocalEventLog::SentEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "app_start"), events.end());
  EXPECT_TRUE(std::filesystem::exists(data / GameStartup::kEventsFile));
  // Losing focus flushes the saved state.
  EXPECT_TRUE(engine::PreferencesStore::Instance().HasUnsavedChanges());
  app.RaiseFocusChanged(false);
  EXPECT_FALSE(engine::PreferencesStore::Instance().HasUnsavedChanges());
  app.RaiseFocusChanged(true);
  EXPECT_NE(framework::Services::GetService<framework::IDataStateService>(), nullptr);
  EXPECT_NE(framework::Services::GetService<framework::IScheduler>(), nullptr);
  auto prefs = foundation::CachedServices::PlayerPrefs();
  ASSERT_NE(prefs, nullptr);
  EXPECT_NE(prefs->PiggyBankPrefs(), nullptr);  // the last of the saved-state components
  EXPECT_NE(foundation::CachedServices::ExternalGameSettingsService(), nullptr);
  // The garage started in its start orders and repaired the inventory; the content service's
  // "DefaultContent" unlocked the default tank.
  std::vector<std::string> garageStarts;
  for (const auto& line : log.Lines()) {
    for (const char* name : {"InventoryService", "WeaponsService", "EquipmentService", "CommandersService",
                             "CommandersUpgradeService", "WeaponsUpgradeService", "EquipmentsUpgradeService",
                             "TanksService", "TanksUpgradeService", "BonusesService", "PowerService"}) {
      if (line.text.find(std::string(name) + " - init start") != std::string::npos) garageStarts.push_back(name);
    }
  }
  ASSERT_EQ(garageStarts.size(), 11u);
  EXPECT_EQ(garageStarts.front(), "InventoryService");
  EXPECT_EQ(std::find(garageStarts.begin(), garageStarts.end(), "TanksService") - garageStarts.begin(), 7);
  EXPECT_EQ(garageStarts[8], "TanksUpgradeService");
  auto inventory = foundation::CachedServices::InventoryService();
  ASSERT_NE(inventory, nullptr);
  const auto cannons = inventory->GetAllInventoryWeaponsDataById("cannon");
  ASSERT_EQ(cannons.size(), 1u);
  EXPECT_EQ(cannons[0]->level, 3);
  EXPECT_EQ(cannons[0]->rarity, 2);
  EXPECT_EQ(cannons[0]->count, 2);
  auto tanks = foundation::CachedServices::Tanks();
  ASSERT_NE(tanks, nullptr);
  EXPECT_TRUE(tanks->IsTankUnlocked(tanks->DefaultId()));
  for (const char* name : {"BoostersService", "ProgressionService", "ContentService", "ChestService", "ChargesService"})
    EXPECT_TRUE(log.Contains(std::string(name) + " - init start")) << name;
  ASSERT_NE(foundation::CachedServices::Content(), nullptr);
  EXPECT_NE(foundation::CachedServices::ProgressionService(), nullptr);
  EXPECT_NE(foundation::CachedServices::BoostersProgressService(), nullptr);
  EXPECT_NE(foundation::CachedServices::ChestService(), nullptr);
  ASSERT_NE(foundation::CachedServices::ChargesService(), nullptr);
  EXPECT_EQ(foundation::CachedServices::ChargesService()->ChargesCount(), 5);
  EXPECT_TRUE(foundation::CachedServices::Tanks()->ProgressionTanksModule().IsProgressionTank("goliath"));
  EXPECT_EQ(tanks->GetInstalledWeapons(tanks->DefaultId()).front().guid, cannons[0]->guid);
  ASSERT_NE(foundation::CachedServices::Weapons(), nullptr);
  EXPECT_NE(foundation::CachedServices::Weapons()->GetConfig("cannon"), nullptr);
  EXPECT_NE(foundation::CachedServices::PowerService(), nullptr);
  // The game's pause and the custom vehicles' catalogue are queued too.
  EXPECT_NE(foundation::CachedServices::Game(), nullptr);
  EXPECT_NE(foundation::CachedServices::CustomVehicles(), nullptr);
  EXPECT_TRUE(log.Contains("GameService - init start"));
  EXPECT_TRUE(log.Contains("CustomVehiclesService - init start"));
  // The duel took the common line-up: five copies of the player's tank against five of a
  // generated opponent, the middle one of each side acting.
  auto duelObject = engine::GameObject::Find("Tank Duel");
  ASSERT_NE(duelObject, nullptr);
  auto duel = duelObject->GetComponent<vehicles::TankDuel>();
  ASSERT_NE(duel, nullptr);
  EXPECT_TRUE(duel->UsesGameLineUp());
  ASSERT_EQ(duel->Entities().size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const auto& creation = *duel->Entities()[i]->CreationData();
    if (i < 5) {
      EXPECT_EQ(creation.Id, tanks->CurrentPlayerVehicleId()) << i;
    }
    EXPECT_EQ(creation.ActorType, i < 5 ? vehicles::ActorType::Player : vehicles::ActorType::Ai) << i;
  }
  EXPECT_EQ(duel->ActingIndex(), 2);
  EXPECT_EQ(duel->Teams()->RightTeam().ActingVehicleEntity(), duel->Entity(7));
  auto crossSceneUi = foundation::CachedServices::CrossSceneUI();
  ASSERT_NE(crossSceneUi, nullptr);
  EXPECT_NE(crossSceneUi->Root(), nullptr);

  auto updater = foundation::CachedServices::Updater();
  ASSERT_NE(updater, nullptr);
  auto listener = std::make_shared<Listener>();
  updater->Register(listener);
  EXPECT_EQ(app.Run(), 0);  // 130 frames of 1/60 s
  EXPECT_EQ(listener->updates, 130);
  EXPECT_EQ(listener->late, 130);
  EXPECT_NEAR(listener->fixed, 108, 1);  // 130/60 s of 0.02 s steps
  EXPECT_EQ(listener->seconds, 2);
  flow::ApplicationManager::OnApplicationVersionChanged().Remove(versionHandler);
  flow::ApplicationManager::OnApplicationStarted().Remove(startedHandler);
  app.Shutdown();
  std::filesystem::remove_all(data);
}

// The frames ran out while a service never reported: the start ends as a failure naming it (the
// binary exits non-zero), and a service silent for 10 s of real time was named in a warning.
TEST(GameStartupTest, AStartStillWaitingWhenTheFramesRunOutFails) {
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_startup_silent_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = 30}));
  // Outlives the scenes: the launcher keeps a reference to it.
  framework::InitializationQueue queue(framework::Services::Container());
  {
    double now = 0;
    queue.SetClock([&] { return now += 0.5; });  // half a second of real time per look
    queue.AddService<startup_test::SilentService>();
    GameStartup startup({QM_CONTENT_DIR, data, "tank_duel"});
    std::vector<std::string> failures;
    startup.Start(queue, [&](bool ok, const std::string& message) {
      if (!ok) failures.push_back(message);
    });
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(queue.WaitingServiceName(), "SilentService");
    EXPECT_EQ(app.Run(), 0);
    ASSERT_TRUE(app.ReachedFrameLimit());
    EXPECT_FALSE(startup.IsStarted());
    EXPECT_TRUE(log.Contains("SilentService has not reported after 10 s"));
    startup.ReportUnfinished("not complete after 30 frames");
    startup.ReportUnfinished("again");  // once
    EXPECT_EQ(failures, std::vector<std::string>{"not complete after 30 frames, still waiting for SilentService"});
  }
  engine::SceneManager::Reset();
  app.Shutdown();
  std::filesystem::remove_all(data);
}

// A player's saved state with damaged values still starts: each damaged component starts from
// its defaults, the old text is kept aside and the warning names the key.
TEST(GameStartupTest, DamagedSavedValuesStartFromDefaultsInsteadOfStoppingTheStart) {
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_startup_damaged_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = 3}));
  GameStartup startup({QM_CONTENT_DIR, data, "tank_duel"});
  const std::string schemes =
      settings::PlayerPrefsHelper::GetFinalKey(settings::PlayerPrefsKeys::LevelColorSchemesDataKey);
  const std::string quests = settings::PlayerPrefsHelper::GetFinalKey(settings::PlayerPrefsKeys::QuestsData);
  framework::CustomPlayerPrefs::SetString(schemes, "{\"green\": tru");
  framework::CustomPlayerPrefs::SetString(quests, "[[[");
  bool done = false, ok = false;
  std::string message;
  startup.Start(framework::InitializationQueue::Instance(), [&](bool success, const std::string& text) {
    done = true;
    ok = success;
    message = text;
  });
  ASSERT_TRUE(done);
  EXPECT_TRUE(ok) << message;
  EXPECT_TRUE(log.Contains("'" + schemes + "' cannot be read"));
  EXPECT_EQ(framework::CustomPlayerPrefs::GetString(framework::CustomPlayerPrefs::BrokenValueKey(schemes)),
            "{\"green\": tru");
  auto prefs = foundation::CachedServices::PlayerPrefs();
  ASSERT_NE(prefs, nullptr);
  EXPECT_NE(prefs->LevelPrefs(), nullptr);
  EXPECT_TRUE(prefs->Quests()->GetCurrentQuestIds().empty());
  EXPECT_TRUE(log.Contains("'" + quests + "' cannot be read"));
  EXPECT_EQ(app.Run(), 0);
  app.Shutdown();
  std::filesystem::remove_all(data);
}

// The game started headless on a fresh data folder, its first 120 frames run, with an offscreen
// OpenGL context to read the screen back (skipped without one).
class StartedGameOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
    data_ = std::filesystem::temp_directory_path() / ("qm_pixels_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    engine::Time::Reset();
    engine::Time::SetTargetFrameRate(60);
    ASSERT_TRUE(engine::Application::Instance().Start({.headless = true, .maxFrames = 120}));
    app_started_ = true;
    startup_ = std::make_unique<GameStartup>(StartupOptions{QM_CONTENT_DIR, data_, "tank_duel"});
    bool ok = false;
    startup_->Start(framework::InitializationQueue::Instance(),
                    [&](bool success, const std::string&) { ok = success; });
    ASSERT_TRUE(ok);
    EXPECT_EQ(engine::Application::Instance().Run(), 0);
  }
  void TearDown() override {
    startup_.reset();
    engine::SceneManager::Reset();
    engine::Texture::ClearCache();
    if (app_started_) engine::Application::Instance().Shutdown();
    context_.reset();
    if (!data_.empty()) std::filesystem::remove_all(data_);
  }

  GameStartup& Startup() { return *startup_; }

 private:
  testing::LogCapture log_;
  std::unique_ptr<engine::OffscreenContext> context_;
  std::filesystem::path data_;
  bool app_started_ = false;
  std::unique_ptr<GameStartup> startup_;
};

class GameStartupPixelTest : public StartedGameOnScreen {};
class CrossFadePixelTest : public StartedGameOnScreen {};

// After start-up the window shows the battle: the loader (its dark backdrop, splash square, bar
// and "Loading") has hidden and is gone (needs OpenGL: the CTest entry
// "GameStartupPixelTest.UnderXvfb" runs it under a virtual X server).
TEST_F(GameStartupPixelTest, TheBattleShowsWithoutTheLoaderAfterStartUp) {
  EXPECT_TRUE(Startup().IsStarted());
  EXPECT_EQ(engine::GameObject::Find("Loader"), nullptr) << "the loader never left";

  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  constexpr int kWidth = 320, kHeight = 180;
  const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
  auto image = frames.Shot("after_start_up.png");
  ASSERT_TRUE(image.has_value());
  // The loader's colours (backdrop, splash square, empty and filled bar) cover next to nothing.
  const engine::Color32 loaderColours[] = {
      {20, 26, 20, 255}, {115, 128, 77, 255}, {51, 56, 51, 255}, {217, 179, 64, 255}};
  int loaderPixels = 0, skyPixels = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color32 c = image->GetPixel(x, y);
      for (const engine::Color32& l : loaderColours)
        if (std::abs(c.r - l.r) + std::abs(c.g - l.g) + std::abs(c.b - l.b) < 12) ++loaderPixels;
      // The sky is a gradient behind clouds and hills now: count its blue, not one clear colour.
      if (c.b > 150 && c.b > c.r + 30) ++skyPixels;
    }
  }
  EXPECT_LT(loaderPixels, kWidth * kHeight / 50);
  EXPECT_GT(skyPixels, kWidth * kHeight / 10) << "the battle's sky does not show";
}

// Half-way through a cover over the battle (scale 2.5 of the uncovered 5): the cover picture takes
// the middle of the screen in its own colours, the battle shows all round it, and once uncovered the
// middle is the battle again. Needs OpenGL ("CrossFadePixelTest.UnderXvfb" runs it under Xvfb).
TEST_F(CrossFadePixelTest, HalfWayTheCoverTakesTheMiddleAndTheBattleShowsRoundIt) {
  // The live service of this start (kept across scenes), found among the persistent objects.
  std::shared_ptr<flow::CrossFadeService> service;
  for (const auto& root : engine::SceneManager::GetPersistentScene().GetRootGameObjects())
    if (!service) service = root->GetComponentInChildren<flow::CrossFadeService>();
  ASSERT_NE(service, nullptr);
  flow::TextureScaleController* cover = service->AnimationController();
  ASSERT_NE(cover, nullptr);
  ASSERT_FLOAT_EQ(cover->TextureScale(), cover->TargetScale()) << "the start left the screen covered";

  service->FadeIn(std::nullopt, nullptr);
  const float halfWay = cover->TargetScale() / 2;
  for (int frame = 0; frame < 60 && cover->TextureScale() > halfWay; ++frame) engine::FrameLoop::Step(1.0 / 60.0);
  const float scale = cover->TextureScale();
  ASSERT_LE(scale, halfWay);
  ASSERT_GT(scale, halfWay - 0.5f) << "a frame step too long for a half-way picture";

  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  constexpr int kWidth = 320, kHeight = 180;
  const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
  auto image = frames.Shot("cover_half_way.png");
  ASSERT_TRUE(image.has_value());
  // The picture: 1/scale of the screen about its middle (at least 128 x 72 pixels here).
  auto inPicture = [&](int x, int y) { return std::abs(x - kWidth / 2) < 60 && std::abs(y - kHeight / 2) < 32; };
  auto outsidePicture = [&](int x, int y) {
    return std::abs(x - kWidth / 2) > kWidth / (2 * scale) + 2 || std::abs(y - kHeight / 2) > kHeight / (2 * scale) + 2;
  };
  // The cover's colours: night-blue, its tread pattern and ring, and what filtering puts between.
  auto isCoverColour = [](engine::Color32 c) {
    return c.r >= 0x18 && c.r <= 0x40 && c.g >= 0x24 && c.g <= 0x55 && c.b >= 0x32 && c.b <= 0x6E;
  };
  auto isSky = [](engine::Color32 c) { return c.b > 150 && c.b > c.r + 30; };
  // The battle's camera is letterboxed: its sky starts below the bar at the top.
  const engine::PixelRect battle = camera->GetPixelRect(kWidth, kHeight);
  const int skyTop = kHeight - (battle.y + battle.height);
  int pictureTotal = 0, pictureCover = 0, ringPixels = 0, outsideTotal = 0, outsideCover = 0, topBand = 0, topSky = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color32 c = image->GetPixel(x, y);
      if (inPicture(x, y)) {
        ++pictureTotal;
        if (isCoverColour(c)) ++pictureCover;
        if (std::abs(c.r - 0x3A) + std::abs(c.g - 0x4F) + std::abs(c.b - 0x68) < 12) ++ringPixels;
      } else if (outsidePicture(x, y)) {
        ++outsideTotal;
        if (isCoverColour(c)) ++outsideCover;
        if (y >= skyTop && y < skyTop + 15) {
          ++topBand;
          if (isSky(c)) ++topSky;
        }
      }
    }
  }
  const engine::Color32 middle = image->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_LT(std::abs(middle.r - 0x1E) + std::abs(middle.g - 0x2A) + std::abs(middle.b - 0x38), 12)
      << "the middle is not the cover's night-blue";
  EXPECT_EQ(pictureCover, pictureTotal) << "the battle shows through the cover";
  EXPECT_GT(ringPixels, 20) << "the cover's ring does not show";
  EXPECT_LT(outsideCover, outsideTotal / 20) << "the cover spills beyond its picture";
  EXPECT_GT(topSky, topBand * 3 / 4) << "the battle's sky does not show above the cover";

  // Uncovered, the middle is the battle again and both cover cameras are off.
  service->FadeOutForced();
  EXPECT_FALSE(cover->IsImageActive());
  auto after = frames.Shot("cover_uncovered.png");
  ASSERT_TRUE(after.has_value());
  int coverLeft = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (inPicture(x, y) && isCoverColour(after->GetPixel(x, y))) ++coverLeft;
  EXPECT_LT(coverLeft, pictureTotal / 4) << "the cover stayed over the battle";
}

// --scene with a name that is no scene stops the start at once, listing the scenes.
TEST(GameStartupTest, UnknownSceneEndsTheStartListingTheScenes) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  const auto scenes = GameStartup::ListScenes();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "tank_duel"), scenes.end());
  EXPECT_EQ(std::find(scenes.begin(), scenes.end(), GameStartup::kEntryScene), scenes.end());
  for (const std::string name : {"no_such_scene", "../scenes/tank_duel", "/etc/passwd", ""}) {
    const std::string problem = GameStartup::CheckSceneName(name);
    EXPECT_NE(problem.find("unknown scene '" + name + "'"), std::string::npos) << problem;
    EXPECT_NE(problem.find("shot_range"), std::string::npos) << problem;
    EXPECT_NE(problem.find("tank_duel"), std::string::npos) << problem;
  }
  EXPECT_EQ(GameStartup::CheckSceneName("tank_duel"), "");
}

}  // namespace
}  // namespace quillmoor::game
