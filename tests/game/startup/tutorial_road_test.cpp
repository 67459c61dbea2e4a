// A first launch, headless on a fresh data folder, played through the player's inputs: the two
// tutorial battles one after the other, then the main screen; and a lost first battle, which goes
// back to the menu uncounted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_records.h"
#include "battle/flow/levels/level.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/ui/ui_manager.h"
#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/tutorial/tutorial_battle_objects.h"
#include "flow/tutorial/tutorial_configs.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "game/startup/game_startup.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "support/log_capture.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::game {
namespace {

using Overrides = foundation::OverrideDevContentProperties;

class TutorialRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::filesystem::temp_directory_path() /
            ("qm_tutorial_road_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    engine::Time::Reset();
    engine::Time::SetTargetFrameRate(60);
    Overrides::FirstActingTeam() = settings::TeamType::Left;
    Overrides::IsOpponentActingTeamChanceEnabled() = false;
    flow::LocalEventLog::Clear();
    ASSERT_TRUE(app().Start({.headless = true, .maxFrames = -1}));
    startup_ = std::make_unique<GameStartup>(StartupOptions{QM_CONTENT_DIR, data_, ""});
    startup_->Start(framework::InitializationQueue::Instance(), [this](bool ok, const std::string& message) {
      done_ = true;
      ok_ = ok;
      message_ = message;
    });
    for (int i = 0; i < 600 && !done_; ++i) app().RunOneFrame();
    ASSERT_TRUE(done_);
    ASSERT_TRUE(ok_) << message_;
  }
  void TearDown() override {
    startup_.reset();
    engine::SceneManager::Reset();
    app().Shutdown();
    Overrides::FirstActingTeam().reset();
    Overrides::IsOpponentActingTeamChanceEnabled().reset();
    std::filesystem::remove_all(data_);
  }
  static engine::Application& app() { return engine::Application::Instance(); }

  flow::TutorialLevelContentController* Content() const {
    auto manager = foundation::CachedServices::LevelManager();
    auto level = manager ? std::dynamic_pointer_cast<level::CommonLevel>(manager->CurrentLevel()) : nullptr;
    return level ? flow::TutorialLevelContentController::Of(*level) : nullptr;
  }
  std::string Step() const {
    auto* content = Content();
    auto* flow = content && content->GameManager() ? content->GameManager()->FlowBuilder() : nullptr;
    return flow ? flow->CurrentStateAlias() : std::string();
  }
  bool RunUntil(const std::function<bool()>& reached, int frames = 3000) {
    for (int i = 0; i < frames && !reached(); i += 2) {
      app().RunOneFrame();
      app().RunOneFrame();
    }
    return reached();
  }
  bool RunUntilStep(const std::string& alias) {
    return RunUntil([&] { return Step() == alias; });
  }
  // The game flow's states entered since the capture started, in order (read on from the last call).
  std::vector<std::string> Road() const {
    static const std::regex entered("'Game Flow': '[^']*' \\(id: [^)]*\\) -> '([^']+)'");
    const auto lines = log_.Lines();
    for (; parsed_ < lines.size(); ++parsed_) {
      std::smatch match;
      if (std::regex_search(lines[parsed_].text, match, entered)) road_.push_back(match[1]);
    }
    return road_;
  }
  bool Entered(const std::string& state) const {
    const auto road = Road();
    return std::find(road.begin(), road.end(), state) != road.end();
  }
  vehicles::VehicleController& Player() const {
    return *Content()->GetTeamManager()->LeftTeam().ActingVehicleEntity()->Controller();
  }
  // Drags the aim (MoveAim, as the aim stick does) onto the reference, then one frame.
  void AimAtReference() {
    const auto reference = Content()->GameManager()->Config()->AimVector;
    auto& player = Player();
    float gain = 1.0f;
    for (int i = 0; i < 30; ++i) {
      const engine::Vector2 before = player.AimVector();
      const engine::Vector2 miss{reference.x - before.x, reference.y - before.y};
      if (std::fabs(miss.x) < 1e-4f && std::fabs(miss.y) < 1e-4f) break;
      player.MoveAim({miss.x * gain, miss.y * gain});
      const engine::Vector2 after = player.AimVector();
      const float moved = std::hypot(after.x - before.x, after.y - before.y);
      if (moved > 1e-6f) gain *= std::hypot(miss.x, miss.y) / moved;
    }
    dragged_ = std::fabs(player.AimVector().x - reference.x) < 1e-3f && std::fabs(player.AimVector().y - reference.y) < 1e-3f;
    if (!dragged_) player.UpdateAim(reference);
    app().RunOneFrame();
  }
  // Ends the battle for one side: fatal damage to every vehicle of its current wave, again for each
  // wave that follows, until the flow leaves the battle for a result chain.
  void Defeat(settings::TeamType side) {
    const auto results = [this] {
      const auto road = Road();
      return std::count_if(road.begin(), road.end(), [](const std::string& s) { return s.rfind("pre_", 0) == 0; });
    };
    const auto before = results();
    for (int round = 0; round < 20 && results() == before && Content() != nullptr; ++round) {
      auto* teams = Content()->GetTeamManager();
      auto& team = side == settings::TeamType::Left ? teams->LeftTeam() : teams->RightTeam();
      for (int i = 0; i < static_cast<int>(team.VehicleEntities().size()); ++i) teams->KillVehicle(side, i);
      for (int f = 0; f < 60 && results() == before; ++f)
        for (int k = 0; k < 5; ++k) app().RunOneFrame();
    }
  }
  int Battles() const {
    return foundation::CachedServices::PlayerPrefs()->BattleStatistic()->TotalBattlesCount();
  }

  testing::LogCapture log_;
  std::filesystem::path data_;
  std::unique_ptr<GameStartup> startup_;
  bool done_ = false, ok_ = false, dragged_ = false;
  mutable std::size_t parsed_ = 0;
  mutable std::vector<std::string> road_;
  std::string message_;
};

TEST_F(TutorialRoadTest, TheTwoTutorialBattlesPlayOneAfterTheOtherAndEndAtTheMainScreen) {
  const std::vector<std::string> start{"post_launch", "start_level_interstitial_state", "prepare_level_state_tutorial",
                                       "level_creation_tutorial", "unblock_banner_tutorial", "gameplay_tutorial"};
  auto road = Road();
  auto at = std::search(road.begin(), road.end(), start.begin(), start.end());
  ASSERT_NE(at, road.end()) << "the first battle was not entered straight from the launch";

  // Battle 0: aim along the reference (its hint over the battle), fire.
  ASSERT_TRUE(RunUntilStep("aim")) << Step();
  auto ui = foundation::CachedServices::UiManager();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->HasActiveItem("Tutorial_Hint_Popup"));
  AimAtReference();
  ASSERT_EQ(Step(), "fire");
  EXPECT_FALSE(ui->HasActiveItem("Tutorial_Hint_Popup"));
  Player().RequestShot();
  ASSERT_TRUE(RunUntilStep("idle"));
  const auto& sent = flow::LocalEventLog::SentEvents();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "tutor_fight_1_shoot"), 1);
  Defeat(settings::TeamType::Right);
  // The win chain (no result screen) leads straight into the second battle.
  ASSERT_TRUE(RunUntil([&] {
    const auto now = Road();
    return std::count(now.begin(), now.end(), "gameplay_tutorial") == 2 && Step() != "";
  })) << ::testing::PrintToString(Road());
  EXPECT_EQ(Battles(), 1);
  road = Road();
  EXPECT_TRUE(Entered("pre_win_result_tutorial"));
  EXPECT_FALSE(Entered("tutorial_level_exit"));

  // Battle 1: the box, driving forward to it, its weapon, aim, fire.
  ASSERT_TRUE(RunUntilStep("move")) << Step();
  EXPECT_FALSE(Player().TryToStartMove(-1.0f));
  ASSERT_TRUE(Player().TryToStartMove(1.0f));
  Player().FinishMove();
  const auto& spawned = Content()->GetBonusBoxManager()->SpawnedBoxPositions();
  ASSERT_EQ(spawned.size(), 1u);
  spawned.begin()->first->OnCollect(Player());
  ASSERT_EQ(Step(), "select_weapon");
  auto* inventory = Player().WeaponsInventory();
  ASSERT_FALSE(inventory->CurrentBoxWeapons().empty());
  inventory->SelectBoxWeapon(*inventory->CurrentBoxWeapons().front());
  ASSERT_TRUE(RunUntilStep("aim")) << Step();
  AimAtReference();
  ASSERT_EQ(Step(), "fire");
  Player().RequestShot();
  ASSERT_TRUE(RunUntilStep("idle"));
  Defeat(settings::TeamType::Right);
  ASSERT_TRUE(RunUntil([&] { return Entered("main_screen"); })) << ::testing::PrintToString(Road());
  EXPECT_EQ(Battles(), 2);
  const std::vector<std::string> end{"tutorial_level_exit", "pre_main_screen_state", "main_screen"};
  road = Road();
  EXPECT_NE(std::search(road.begin(), road.end(), end.begin(), end.end()), road.end());
}

TEST_F(TutorialRoadTest, ALostFirstBattleGoesByTheFailChainToTheMenuUncounted) {
  ASSERT_TRUE(RunUntilStep("aim")) << Step();
  Defeat(settings::TeamType::Left);
  ASSERT_TRUE(RunUntil([&] { return Entered("main_screen"); })) << ::testing::PrintToString(Road());
  EXPECT_TRUE(Entered("pre_fail_result_tutorial"));
  const std::vector<std::string> end{"tutorial_level_exit", "pre_main_screen_state", "main_screen"};
  const auto road = Road();
  EXPECT_NE(std::search(road.begin(), road.end(), end.begin(), end.end()), road.end());
  EXPECT_EQ(Battles(), 0);
}

}  // namespace
}  // namespace quillmoor::game
