// A first launch, headless on a fresh data folder, played through the player's inputs: the two
// tutorial battles one after the other, then the main screen; and a lost first battle, which goes
// back to the menu uncounted; and the aim step as the window shows it.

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
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/ui/ui_manager.h"
#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/tutorial/tutorial_battle_objects.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/game_startup.h"
#include "engine/core/frame_loop.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/result_sequences.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "support/log_capture.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "ui/common/tutorial_hint_popup.h"
#include "ui/hud/in_game_screen.h"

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
  // The game's teardown and a first launch again on a fresh data folder, the road read on from here.
  void Restart() {
    TearDown();
    done_ = ok_ = dragged_ = false;
    message_.clear();
    road_.clear();
    parsed_ = log_.Lines().size();
    SetUp();
  }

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
  void PlayBothTutorialBattles(const std::function<void()>& beforeLastWin = {});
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

// The two tutorial battles as a player wins them, to the main screen; `beforeLastWin` runs once the
// second battle's last shot is fired.
void TutorialRoadTest::PlayBothTutorialBattles(const std::function<void()>& beforeLastWin) {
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
  if (beforeLastWin) beforeLastWin();
  Defeat(settings::TeamType::Right);
  ASSERT_TRUE(RunUntil([&] { return Entered("main_screen"); })) << ::testing::PrintToString(Road());
  EXPECT_EQ(Battles(), 2);
  const std::vector<std::string> end{"tutorial_level_exit", "pre_main_screen_state", "main_screen"};
  road = Road();
  EXPECT_NE(std::search(road.begin(), road.end(), end.begin(), end.end()), road.end());
}

TEST_F(TutorialRoadTest, TheTwoTutorialBattlesPlayOneAfterTheOtherAndEndAtTheMainScreen) {
  ASSERT_NO_FATAL_FAILURE(PlayBothTutorialBattles());
}

// The game torn down and a first launch started again in this process, twice: each start plays the
// tutorial on its own services (the last run's are gone with their objects) to the main screen.
TEST_F(TutorialRoadTest, AFirstLaunchStartedAgainInTheSameProcessPlaysTheTutorialAgain) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    if (run > 0) {
      ASSERT_NO_FATAL_FAILURE(Restart());
    }
    ASSERT_NO_FATAL_FAILURE(PlayBothTutorialBattles());
  }
}

// From a first launch, twenty battles: the two tutorial ones, then eighteen quick battles through
// the mode popup, their result chains and screens (won, lost and drawn in turn), each back at the
// popup. Once the first quick battle has warmed the pools, the rest leave no object, tween, pooled
// copy, listener on a battle's hubs or on the flow's own events.
TEST_F(TutorialRoadTest, TwentyBattlesFromTheFirstLaunchLeaveNoObjectOrListenerBehind) {
  constexpr int kQuickBattles = 18;
  std::unique_ptr<GameBattleLoop> loop;
  std::string failure;
  int mainScreenListeners = 0, resultListeners = 0, modeListeners = 0;
  // Made during the last tutorial battle, so the computer takes the left side only from the next one.
  ASSERT_NO_FATAL_FAILURE(PlayBothTutorialBattles([&] {
    loop = std::make_unique<GameBattleLoop>(kQuickBattles, [&](const std::string& why) { failure = why; });
    mainScreenListeners = flow::MainScreenState::OnEntered().Count();
    resultListeners = flow::ResultScreenStateBase::OnResultShown().Count();
    modeListeners = flow::GameModeScreenState::OnEntered().Count();
  }));
  ASSERT_NE(loop, nullptr);
  auto manager = foundation::CachedServices::LevelManager();
  const settings::LevelResultType results[] = {settings::LevelResultType::Success, settings::LevelResultType::Fail,
                                               settings::LevelResultType::Draw};
  int created = 0, finishToken = 0;
  level::ILevelFlowEvents* events = nullptr;
  const int onCreated = manager->AddOnLevelCreated([&](level::ILevel& level) {
    const auto result = results[created++ % 3];
    events = level.GetLevelFlowEvents();
    level::IBaseLevelEvents* finish = level.BaseLevelFlowEvents();
    finishToken = events->SubscribeOnPostTurnStarted([&, finish, result](vehicles::VehicleEntity&) {
      if (finishToken == 0) return;
      events->UnsubscribeOnPostTurnStarted(finishToken);
      finishToken = 0;
      if (finish != nullptr) finish->FinishLevel(result);
    });
  });
  const int onDestroyed = manager->AddOnLevelDestroyed([&](level::ILevel&) {
    if (finishToken != 0 && events != nullptr) events->UnsubscribeOnPostTurnStarted(finishToken);
    finishToken = 0;
  });
  for (long frame = 0; frame < 60L * 60 * 3 * kQuickBattles && !loop->IsDone() && failure.empty(); ++frame)
    engine::FrameLoop::Step(1.0 / 60.0);
  manager->RemoveOnLevelCreated(onCreated);
  manager->RemoveOnLevelDestroyed(onDestroyed);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_TRUE(loop->IsDone()) << loop->Finished() << " of " << kQuickBattles << " quick battles finished";
  EXPECT_EQ(created, kQuickBattles);
  EXPECT_EQ(loop->Finished(), kQuickBattles);
  const auto& left = loop->Left();
  EXPECT_EQ(left.objectsAfter, left.objectsBefore);
  EXPECT_EQ(left.tweensAfter, left.tweensBefore);
  EXPECT_EQ(left.pooledAfter, left.pooledBefore);
  EXPECT_EQ(left.hubListeners, 0);
  EXPECT_EQ(flow::MainScreenState::OnEntered().Count(), mainScreenListeners);
  EXPECT_EQ(flow::ResultScreenStateBase::OnResultShown().Count(), resultListeners);
  EXPECT_EQ(flow::GameModeScreenState::OnEntered().Count(), modeListeners);
  // Every outcome's chain was taken, with its result screen after the first two wins.
  for (const char* state : {"pre_win_result_CommonPreWinResultState", "pre_fail_result_CommonPreFailResultState",
                            "pre_draw_result_CommonPreDrawResultState", "win_result", "level_fail", "draw_result"})
    EXPECT_TRUE(Entered(state)) << state;
  // The computer lets go of the left side with its battles: a later game plays it again.
  loop.reset();
  EXPECT_FALSE(Overrides::isPlayerControlledLeftTank().has_value());
  EXPECT_FALSE(Overrides::LeftAiDifficulty().has_value());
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

// The aim step on screen (needs OpenGL: the CTest entry "TutorialAimPixelTest.UnderXvfb" runs it
// under a virtual X server).
class TutorialAimPixelTest : public TutorialRoadTest {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;
  struct Box {
    int x0, y0, x1, y1;  // image pixels, top-left origin, max out
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };

  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
    TutorialRoadTest::SetUp();
    // The window's size, which a headless start leaves unset.
    engine::Input::SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    if (!context_) return;
    TutorialRoadTest::TearDown();
    engine::Texture::ClearCache();
    context_.reset();
  }
  // Where a screen-space element lands in the image.
  static Box PixelsOf(const engine::GameObject& object) {
    auto rect = object.GetComponent<engine::RectTransform>();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    auto& root = rect->GetComponentInParent<engine::Canvas>()->GetRootCanvas();
    const float scale = root.GetScaleFactor();
    const engine::Vector2 size = root.GetScreenSize();
    auto toImage = [&](engine::Vector3 world) {
      const engine::Vector3 local = root.GetTransform().InverseTransformPoint(world);
      return engine::Vector2{local.x * scale + size.x * 0.5f, static_cast<float>(kHeight) - (local.y * scale + size.y * 0.5f)};
    };
    const engine::Vector2 bottomLeft = toImage(corners[0]), topRight = toImage(corners[2]);
    return {std::clamp(static_cast<int>(bottomLeft.x), 0, kWidth), std::clamp(static_cast<int>(topRight.y), 0, kHeight),
            std::clamp(static_cast<int>(topRight.x), 0, kWidth), std::clamp(static_cast<int>(bottomLeft.y), 0, kHeight)};
  }
  static int Count(const engine::Image& image, const Box& r, const std::function<bool(const engine::Color32&)>& match) {
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (match(image.GetPixel(x, y))) ++count;
    return count;
  }
  // The object `path` below the first active object holding a T, in any loaded scene.
  template <class T>
  static engine::GameObject& Under(const std::string& path = {}) {
    std::shared_ptr<T> holder;
    for (const auto& root : engine::SceneManager::GetPersistentScene().GetRootGameObjects())
      if (!holder) holder = root->GetComponentInChildren<T>();
    for (int i = 0; i < engine::SceneManager::GetSceneCount() && !holder; ++i)
      for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
        if (!holder) holder = root->GetComponentInChildren<T>();
    if (!holder) throw std::runtime_error(std::string("no shown ") + typeid(T).name());
    auto* found = path.empty() ? &holder->GetTransform() : holder->GetTransform().Find(path);
    if (found == nullptr) throw std::runtime_error("no '" + path + "' under " + holder->GetGameObject().GetName());
    return found->GetGameObject();
  }

  std::unique_ptr<engine::OffscreenContext> context_;
};

TEST_F(TutorialAimPixelTest, TheAimStepShowsItsHintClearOfTheBoostersAndTheHandOnTheAimStick) {
  ASSERT_TRUE(RunUntilStep("aim")) << Step();
  // The hint's show and the hand's move settle.
  for (int i = 0; i < 90; ++i) app().RunOneFrame();
  ASSERT_EQ(Step(), "aim");
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "tutorial_aim_step.png");

  // The hint: its dark panel with light text, clear of the booster row.
  const Box hint = PixelsOf(Under<ui::TutorialHintPopup>("Panel"));
  const int hintArea = (hint.x1 - hint.x0) * (hint.y1 - hint.y0);
  ASSERT_GT(hintArea, 0);
  EXPECT_GT(Count(*image, hint, [](const engine::Color32& c) { return c.b > c.r + 20 && c.r < 80 && c.g < 80; }),
            hintArea / 3)
      << "no hint panel";
  EXPECT_GT(Count(*image, hint, [](const engine::Color32& c) { return c.r > 200 && c.g > 190 && c.b > 120; }), 200)
      << "no hint text";
  EXPECT_FALSE(hint.Overlaps(PixelsOf(Under<ui::InGameScreen>("Boosters")))) << "the hint covers the booster row";

  // The hand, in its skin colour, over the aim stick.
  const Box hand = PixelsOf(Under<flow::TutorialHand>());
  EXPECT_TRUE(hand.Overlaps(PixelsOf(Under<ui::InGameScreen>("Controls/AimStick")))) << "the hand is not on the aim stick";
  EXPECT_GT(Count(*image, hand, [](const engine::Color32& c) {
              return std::abs(c.r - 250) + std::abs(c.g - 217) + std::abs(c.b - 178) < 40;
            }),
            500)
      << "no hand drawn";

  // The reference arc: its shown dots spread along a flight (not heaped at the muzzle) and are
  // drawn green where they stand.
  const auto* reference = Under<flow::TutorialAimTrajectory>().GetComponent<flow::TutorialAimTrajectory>().get();
  ASSERT_NE(reference->Trajectory(), nullptr);
  const engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  Box arc{kWidth, kHeight, 0, 0};
  int shownDots = 0;
  for (const auto& dot : reference->Trajectory()->Dots()) {
    if (!dot || !dot->GetGameObject().IsActiveInHierarchy() || dot->GetColor().a < 0.5f) continue;
    const engine::Vector2 screen = camera->WorldToScreenPoint(dot->GetTransform().GetPosition(), kWidth, kHeight);
    const int x = static_cast<int>(screen.x), y = kHeight - static_cast<int>(screen.y);
    arc = {std::min(arc.x0, x), std::min(arc.y0, y), std::max(arc.x1, x), std::max(arc.y1, y)};
    ++shownDots;
  }
  ASSERT_GE(shownDots, 3) << "no reference dots shown";
  EXPECT_GT(std::max(arc.x1 - arc.x0, arc.y1 - arc.y0), 60) << "the reference arc is heaped at the muzzle";
  const Box around{std::clamp(arc.x0 - 8, 0, kWidth), std::clamp(arc.y0 - 8, 0, kHeight),
                   std::clamp(arc.x1 + 8, 0, kWidth), std::clamp(arc.y1 + 8, 0, kHeight)};
  // Pure green, which the grass never is.
  EXPECT_GT(Count(*image, around, [](const engine::Color32& c) { return c.g > 200 && c.r < 70 && c.b < 70; }), 20)
      << "no green reference dots in (" << around.x0 << ", " << around.y0 << ")-(" << around.x1 << ", "
      << around.y1 << ")";
}

}  // namespace
}  // namespace quillmoor::game
