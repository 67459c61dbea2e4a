// The tutorial battle flow inside a real tutorial level, created by the level manager headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/contracts/weapons/damage.h"
#include "battle/flow/boxes/bonus_box_records.h"
#include "battle/flow/levels/level.h"
#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/scene_manager.h"
#include "flow/level/level_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/startup/startup_components.h"
#include "flow/tutorial/tutorial_battle_objects.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_service.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/service_container.h"
#include "settings/saved/common/tutorial_prefs.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::flow {
namespace {

// Progress store that remembers nothing: the setters discard their values and the queries give
// fixed answers, with the introductory tutorial started but not completed and no part done. What a
// battle does then depends on its settings and battle count, not on what an earlier test recorded.
class NoPrefs final : public settings::ITutorialPrefs {
 public:
  bool IsIntroduceTutorialWasCompleted() const override { return false; }
  void SetIsIntroduceTutorialWasCompleted(bool) override {}
  bool IsIntroduceTutorialWasStarted() const override { return true; }
  void SetIsIntroduceTutorialWasStarted(bool) override {}
  bool IsTutorialComplete(const std::string&, const std::vector<std::string>&) const override { return false; }
  void MarkTutorialComplete(const std::string&, const std::string&) override {}
  std::vector<std::string> GetIncompleteTutorialIds(const std::string&, const std::vector<std::string>& all) const override {
    return all;
  }
  void MarkTutorialsIncomplete(const std::string&, const std::vector<std::string>&) override {}
};

using Overrides = foundation::OverrideDevContentProperties;

// The aim stick's drag: MoveAim steps (their scale learnt from the answer) until the aim is `aim`.
void DragAim(vehicles::VehicleController& player, engine::Vector2 aim) {
  // Drag needed per unit of aim change, corrected after a step that moved the aim. If the first
  // drag of length 0.2 moves the aim by 0.05, gain becomes 1 * 0.2 / 0.05 = 4, and the next drag
  // is four times the remaining miss.
  float gain = 1.0f;
  // The cap ends the loop for a controller that does not follow the drag; the fallback after it
  // then sets the aim.
  for (int i = 0; i < 30; ++i) {
    const engine::Vector2 before = player.AimVector();
    const engine::Vector2 miss{aim.x - before.x, aim.y - before.y};
    if (std::fabs(miss.x) < 1e-4f && std::fabs(miss.y) < 1e-4f) return;
    player.MoveAim({miss.x * gain, miss.y * gain});
    const engine::Vector2 after = player.AimVector();
    const float moved = std::hypot(after.x - before.x, after.y - before.y);
    // A drag that left the aim in place teaches nothing, and dividing by its length would make
    // gain infinite, so the old value stays.
    if (moved > 1e-6f) gain *= std::hypot(miss.x, miss.y) / moved;
  }
  // No aim handler answered the drag (this battle's own tanks): the aim as a handler reports it.
  if (std::fabs(player.AimVector().x - aim.x) > 1e-4f || std::fabs(player.AimVector().y - aim.y) > 1e-4f)
    player.UpdateAim(aim);
}

// Runs a battle in a level made by LevelManager. A test calls Start first, since Step, RunUntil
// and Player read content_, which is null until the level exists. After that it moves time with
// Frame or RunUntil and acts through Player().
class TutorialBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterStartupComponents();
    Overrides::IsBattleEmulatorActive() = false;
    // The first turn is pinned to the left team because Player() takes that team's acting vehicle.
    Overrides::FirstActingTeam() = settings::TeamType::Left;
    Overrides::IsOpponentActingTeamChanceEnabled() = false;
    LocalEventLog::Clear();
    manager_ = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    framework::ServiceContainer container;
    manager_->InitializeService(container, nullptr, nullptr);
    manager_->SetLevelScene(settings::LevelType::Common, "levels/tutorial_level");
    TutorialLevelContentController::UseUpdater(updater_);
  }
  void TearDown() override {
    // The level goes first, while the service and the updater are still connected. A test that
    // failed before creating a level has none to destroy.
    if (manager_->CurrentLevel()) Await(manager_->DestroyCurrentLevel());
    controls_.clear();
    TutorialUiElementBase::UseTutorialService(nullptr);
    TutorialLevelContentController::UseTutorialService(nullptr);
    TutorialLevelContentController::UseUpdater(nullptr);
    Overrides::FirstActingTeam().reset();
    Overrides::IsOpponentActingTeamChanceEnabled().reset();
    engine::FrameLoop::StepFrames(3);
    engine::MainThreadDispatcher::RunPending();
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_);
  }
  // The battle with the tutorial settings (the shipped ones when empty) at that battle count.
  void Start(int battles, const std::string& configsJson = {}) {
    // The service gets a callback and not the number, so battles_ has to hold the count before
    // Initialize.
    battles_ = battles;
    service_ = std::make_shared<TutorialService>();
    auto configs = configsJson.empty() ? TutorialGameConfigs::LoadFile()
                                       : TutorialGameConfigs::FromJson(nlohmann::json::parse(configsJson), "test");
    service_->Initialize(configs, std::make_shared<UiTutorialsStorage>(UiTutorialsStorage::LoadFile()),
                         std::make_shared<NoPrefs>(), [this] { return battles_; });
    // Both static hooks are set before the level is created, because the flow starts during
    // creation: when Start returns it has already reached a state.
    TutorialLevelContentController::UseTutorialService(service_);
    TutorialUiElementBase::UseTutorialService(service_);
    auto level = Await(manager_->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
        std::make_shared<level::CommonLevelInitData>()));
    ASSERT_NE(level, nullptr);
    content_ = TutorialLevelContentController::Of(*level);
    ASSERT_NE(content_, nullptr);
    ASSERT_NE(content_->GameManager(), nullptr);
  }
  template <class T>
  T Await(engine::Task<T> task) {
    // Creating and destroying a level takes frames, so the task is pumped for at most 20 of them.
    // updater_ stands still meanwhile, as Frame is what moves it.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  std::string Step() const { return content_->GameManager()->FlowBuilder()->CurrentStateAlias(); }
  // Frames (and the updater) until the flow is in `alias`; false after `frames`.
  bool RunUntil(const std::string& alias, int frames = 1500) {
    // The state is checked before a frame is spent, so a flow that is already there costs none.
    // The default 1500 frames are 25 seconds of updater time at 1/60 each.
    for (int i = 0; i < frames && Step() != alias; ++i) Frame();
    return Step() == alias;
  }
  // One tick of both clocks, the frame loop and then updater_. The fixed 1/60 step keeps the
  // updater's time independent of the machine's speed.
  void Frame() {
    engine::FrameLoop::StepFrames(1);
    updater_->CustomUpdate(1.0f / 60.0f);
  }
  // Looks the vehicle up at each call, so it follows a change of the acting vehicle. Precondition:
  // Start has succeeded and the left team has an acting vehicle.
  vehicles::VehicleController& Player() const {
    auto* entity = content_->GetTeamManager()->LeftTeam().ActingVehicleEntity();
    return *entity->Controller();
  }
  // Drags the aim (MoveAim, as the aim stick does) until it rests on `aim`.
  void AimAt(engine::Vector2 aim) { DragAim(Player(), aim); }
  // A battle control registered under `alias`; its target object shows whether it is shown.
  engine::GameObject& Control(const std::string& alias) {
    // The target is a separate object from the holder, so hiding it leaves the object that carries
    // the element active.
    auto target = engine::GameObject::Create(alias + " Target");
    auto holder = engine::GameObject::Create(alias);
    auto element = std::make_shared<SimpleTutorialUiElement>();
    element->Setup(alias, target);
    holder->AttachComponent(element);
    // Ownership kept here makes the returned reference valid until TearDown clears the list.
    controls_.push_back(holder);
    controls_.push_back(target);
    return *target;
  }
  int Sent(const std::string& event) const {
    const auto& sent = LocalEventLog::SentEvents();
    return static_cast<int>(std::count(sent.begin(), sent.end(), event));
  }

  std::filesystem::path previous_;
  std::shared_ptr<LevelManager> manager_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<TutorialService> service_;
  TutorialLevelContentController* content_ = nullptr;
  int battles_ = 0;
  std::vector<std::shared_ptr<engine::GameObject>> controls_;
};

TEST(TutorialDamageTest, TheFirstShotsHitIsTheShareOfTheFirstEnemyRoundedUp) {
  // The share is rounded up to a whole point: 0.333 of 100 is 33.3 and gives 34. The 0.3 row
  // guards a float edge: 0.3f lies slightly above 0.3, so the product comes out just over 30,
  // where a bare ceiling would give 31.
  const struct {
    float percent;
    int maxHealth, damage;
  } cases[] = {{0.25f, 100, 25}, {0.333f, 100, 34}, {0.3f, 100, 30}, {1.0f, 80, 80}, {0.0f, 100, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TutorialGameManager::OverrideDamage(c.percent, c.maxHealth), c.damage) << c.percent << " of " << c.maxHealth;
}

TEST(TutorialAimTest, TheReferenceMatchesWithinTheToleranceOnBothAxes) {
  // With a tolerance of 0.01 a miss of 0.005 passes and one of 0.02 fails. The third case misses
  // on y alone, so one axis within range is not enough.
  EXPECT_TRUE(AimState::Matches({0.505f, 0.5f}, {0.5f, 0.5f}, 0.01f));
  EXPECT_FALSE(AimState::Matches({0.52f, 0.5f}, {0.5f, 0.5f}, 0.01f));
  EXPECT_FALSE(AimState::Matches({0.5f, 0.48f}, {0.5f, 0.5f}, 0.01f));
  auto anchor = engine::GameObject::Create("Anchor");
  anchor->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
  // (3, 4) has length 5, more than 1, so it is scaled to (0.6, 0.8). The start point is the anchor
  // plus the offset: (2 + 0.5, 1 - 0.25) = (2.5, 0.75).
  const TutorialAimSource longer({3.0f, 4.0f}, {0.5f, -0.25f}, anchor->GetTransform(), vehicles::VehicleDirection::Right);
  EXPECT_FLOAT_EQ(longer.AimVector().x, 0.6f);
  EXPECT_FLOAT_EQ(longer.AimVector().y, 0.8f);
  EXPECT_FLOAT_EQ(longer.AimStartPoint().x, 2.5f);
  EXPECT_FLOAT_EQ(longer.AimStartPoint().y, 0.75f);
  // Length 0.5 stays as it is: vectors are shortened to length 1 but not stretched to it.
  const TutorialAimSource shorter({0.3f, 0.4f}, {}, anchor->GetTransform(), vehicles::VehicleDirection::Right);
  EXPECT_FLOAT_EQ(shorter.AimVector().x, 0.3f);
  EXPECT_FLOAT_EQ(shorter.AimVector().y, 0.4f);
}

TEST_F(TutorialBattleTest, ABattleWithoutPartsRunsToIdleAtOnceWithoutABox) {
  Start(0, R"({"tutorialGamesCount": 2, "continuousGamesCount": 2, "configs": [{"battleIndex": 0, "targetWorldX": 3}]})");
  // With no parts there is no state to wait in, so idle is reached within the frames that Start
  // spends on creating the level.
  EXPECT_EQ(Step(), "idle");
  // The per-turn drop of the tutorial level never gives a box.
  auto boxes = engine::GameObject::Create("Boxes")->AddComponent<TutorialBonusBoxManager>();
  EXPECT_FALSE(static_cast<level::BonusBoxManager&>(*boxes).TryCreateBonusBoxes(nullptr).has_value());
  EXPECT_TRUE(boxes->SpawnedBoxPositions().empty());
  EXPECT_EQ(Sent("tutor_fight_1_shoot"), 0);
}

TEST_F(TutorialBattleTest, TheFirstBattleAimsAlongTheReferenceFiresAndEndsTheOverrideEverywhere) {
  // The parts decide where the flow stops: the start wait, aim and fire, then idle. The reference
  // (0.6, 0.8) has length 1, so a cannon whose aim stays on the unit circle can reach it.
  Start(0, R"({"tutorialGamesCount": 2, "continuousGamesCount": 2, "configs": [{"battleIndex": 0,
      "damageOverridePercent": 0.25, "aimVector": [0.6, 0.8],
      "parts": [{"stateId": "wait_player_action_start", "shouldShow": true},
                {"stateId": "aim", "shouldShow": true, "selectedControl": "AimJoystick", "hiddenControls": ["MoveJoystick"]},
                {"stateId": "fire", "shouldShow": true, "selectedControl": "FireButton"}]}]})");
  EXPECT_EQ(Step(), "wait_player_action_start");
  ASSERT_TRUE(RunUntil("aim")) << Step();
  auto& player = Player();
  auto* tank = player.GetGameObject().GetComponent<TutorialTankController>().get();
  ASSERT_NE(tank, nullptr);
  EXPECT_NE(tank->ReferenceAimTrajectory(), nullptr);
  // Only forward while the tutorial's check is installed by "move"; here it is the tank's own.
  EXPECT_FALSE(tank->IsDirectionEnabled(-1.0f));
  EXPECT_TRUE(tank->IsDirectionEnabled(1.0f));

  // The tank's cannon aims at full strength: its aim turns on the unit circle.
  AimAt({0.8f, 0.6f});
  // (0.8, 0.6) has the right length but is 0.2 off on both axes, so after a frame the flow must
  // still be in aim.
  Frame();
  EXPECT_EQ(Step(), "aim");
  AimAt({0.6f, 0.8f});
  Frame();
  EXPECT_EQ(Step(), "fire");
  EXPECT_NEAR(player.AimVector().x, 0.6f, 1e-4f);
  EXPECT_EQ(Sent("tutor_fight_1_aim_adjust"), 1);
  EXPECT_EQ(tank->ReferenceAimTrajectory(), nullptr);

  // Until the first shot completes every hit on an enemy is a quarter of the first enemy's health;
  // heals pass unchanged.
  const auto& enemies = content_->GetTeamManager()->RightTeam().VehicleEntities();
  // Two enemies are needed to show that the override covers the team and not just the enemy whose
  // health sets the amount.
  ASSERT_GE(enemies.size(), 2u);
  auto* first = enemies[0]->Controller();
  auto* second = enemies[1]->Controller();
  // The first enemy's maximum counts for both targets. With 100 health points a hit would cost 25,
  // whatever the weapon dealt.
  const int quarter = TutorialGameManager::OverrideDamage(0.25f, first->MaxHealthPoints());
  auto* manager = content_->GameManager();
  EXPECT_EQ(manager->ModifyDamage(std::make_shared<weapons::DamageData>("cannon", nullptr, 3, 3))->ClampedDamage(), quarter);
  const auto heal = std::make_shared<weapons::DamageData>("", nullptr, -10, -10);
  // Equal shared pointers mean that the very same object came back, not a copy with equal numbers.
  EXPECT_EQ(manager->ModifyDamage(heal), heal);
  const int before = second->CurrentHealthPoints();
  second->ApplyDamage(std::make_shared<weapons::DamageData>("cannon", nullptr, 1, 1));
  EXPECT_EQ(second->CurrentHealthPoints(), before - quarter);

  player.RequestShot();
  // Idle follows within five frames of the request, while the shot itself can still be under way.
  // That is why the end of the override is awaited separately below.
  for (int i = 0; i < 5 && Step() != "idle"; ++i) Frame();
  EXPECT_EQ(Step(), "idle");
  EXPECT_EQ(Sent("tutor_fight_1_shoot"), 1);
  for (int i = 0; i < 1500 && manager->IsDamageOverrideActive(); ++i) Frame();
  ASSERT_FALSE(manager->IsDamageOverrideActive());
  // The override left the second enemy too, not only the right side's acting one.
  if (second->IsAlive()) {
    // Read afresh, since the shot may have cost this enemy health in the meantime.
    const int now = second->CurrentHealthPoints();
    second->ApplyDamage(std::make_shared<weapons::DamageData>("cannon", nullptr, 1, 1));
    EXPECT_EQ(second->CurrentHealthPoints(), now - 1);
  }
}

TEST_F(TutorialBattleTest, WalkingTheControlsSkipsAnUnregisteredOneAndALateControlIsTreatedAtOnce) {
  Start(0, R"({"tutorialGamesCount": 2, "continuousGamesCount": 2, "configs": [{"battleIndex": 0,
      "aimVector": [0.5, 0.5],
      "parts": [{"stateId": "wait_player_action_start", "shouldShow": true},
                {"stateId": "aim", "shouldShow": true, "selectedControl": "AimJoystick",
                 "hiddenControls": ["MoveJoystick", "BoxWeaponSlots"]}]}]})");
  // No "MoveJoystick" on this screen: it must not keep the fire button and the slots hidden.
  auto& aim = Control("AimJoystick");
  // These controls are registered before the flow enters aim. The two created further down test
  // registration while the step is already running.
  auto& fire = Control("FireButton");
  auto& slots = Control("WeaponSlots");
  ASSERT_TRUE(RunUntil("aim")) << Step();
  auto step = content_->GameManager()->FlowBuilder()->Step("aim");
  step->HideAllControls();
  EXPECT_FALSE(aim.IsActiveSelf() || fire.IsActiveSelf() || slots.IsActiveSelf());
  step->ShowAllControls();
  EXPECT_TRUE(aim.IsActiveSelf() && fire.IsActiveSelf() && slots.IsActiveSelf());
  // A control the step hides is hidden as soon as it registers.
  auto& box = Control("BoxWeaponSlots");
  EXPECT_FALSE(box.IsActiveSelf());
  auto& move = Control("MoveJoystick");
  EXPECT_FALSE(move.IsActiveSelf());
  EXPECT_TRUE(fire.IsActiveSelf());
}

// The box itself drops in the game's own battles (the road test); this battle's own line-up has no
// box settings, so here the box weapon is handed over directly.
TEST_F(TutorialBattleTest, TheSecondBattleLetsTheTankOnlyForwardUntilItHasTheBoxWeapon) {
  Start(1);
  ASSERT_TRUE(RunUntil("move", 600)) << Step();
  auto& player = Player();
  EXPECT_FALSE(player.TryToStartMove(-1.0f));
  EXPECT_TRUE(player.TryToStartMove(1.0f));
  // The forward move was really started, so it is ended before the inventory changes.
  player.FinishMove();
  auto* inventory = player.WeaponsInventory();
  ASSERT_NE(inventory, nullptr);
  ASSERT_FALSE(inventory->AllWeapons().empty());
  // Borrows the data of the first ordinary weapon, which is why AllWeapons must not be empty.
  auto box = std::make_shared<vehicles::InventoryWeapon>(inventory->AllWeapons().front()->Data(), true,
                                                         settings::GameMode::Common);
  inventory->AddBoxWeapons({box});
  // No frame runs in between: adding the weapon moves the flow on within the call, and so does the
  // selection below.
  EXPECT_EQ(Step(), "select_weapon");
  EXPECT_EQ(Sent("tutor_fight_2_box_grab"), 1);
  EXPECT_TRUE(player.TryToStartMove(-1.0f));
  player.FinishMove();
  inventory->SelectBoxWeapon(*box);
  EXPECT_EQ(Step(), "aim");
  EXPECT_EQ(Sent("tutor_fight_2_nuke_pick"), 1);
}

}  // namespace
}  // namespace quillmoor::flow
