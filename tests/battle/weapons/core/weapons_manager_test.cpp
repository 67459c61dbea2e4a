/*
 * Checks the manager that turns shots into live weapons and reports when each shot is over. A
 * started shot takes a copy of its template from the pool, sets it up, launches it and counts it
 * as awaited, and weapons may request further ones while they are stepped. The shot completes when
 * no awaited weapon is left, which can be earlier than the step that removes a weapon and returns
 * it to the pool. The tests drive this through the flow events and the updater, and read the
 * outcome from the completion count, the call log and the pool's lists.
 */
#include "battle/weapons/core/weapons_manager.h"

#include <gtest/gtest.h>

#include "battle/level/anchors.h"
#include "battle/level/level_flow_events.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/updater/updater_service.h"
#include "support/log_capture.h"
#include "weapons_test_kit.h"

namespace quillmoor::weapons {
namespace {

using testkit::CallLog;
using testkit::Recorder;

// Fails the use at Initialize, after recording it.
class FailingInitializer : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  // The live weapon is a copy of the template, so a component has to reproduce itself to be
  // present on it.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<FailingInitializer>(); }
  void Initialize(const WeaponComponentData&) override {
    CallLog().push_back("fail.Initialize");
    throw WeaponException("initializer broke");
  }
  // Recorded so a test can tell whether a weapon that failed halfway through its start was still
  // deinitialized.
  void Deinitialize() override { CallLog().push_back("fail.Deinitialize"); }
};

// Leaves its weapon's shot while the weapon starts (as an explosion started on initialization does).
class LeavesOnInitialize : public engine::Component, public IInitializable {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<LeavesOnInitialize>(); }
  // Marks the weapon as ready to be destroyed as well as out of the shot, and does so before it
  // would have been launched.
  void Initialize(const WeaponComponentData&) override { GetGameObject().GetComponent<Weapon>()->PrepareToDestroy(); }
};
class LeavesOnLaunch : public testkit::RecordingMotion {
 public:
  // Overridden again because the inherited version would put a plain RecordingMotion on the copy,
  // and the weapon would never leave.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<LeavesOnLaunch>(); }
  void Launch(engine::Vector2 direction) override {
    RecordingMotion::Launch(direction);
    // Leaves the shot but does not mark the weapon for removal, so it stays live after its shot
    // has completed.
    GetGameObject().GetComponent<Weapon>()->ExcludeFromShot();
  }
};

class WeaponsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    // The pools are static and outlive a test, so they are reset here as well as in TearDown; a
    // leftover group would upset the list counts.
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    testkit::RegisterTestComponents();
    CallLog().clear();
    // Weapons made by the kit use the settings id shell whatever their object is called, so one
    // entry serves them all. The 5 is the maximum level of gun, the id under which most shots are
    // fired.
    settings_.AddSettings("shell");
    settings_.AddConfig("gun", 5);
    anchors_.Register(level::AnchorType::OverTerrain, -2.0f);
    flow_.SubscribeOnShootCompleted([this] { ++completions_; });

    level_ = engine::GameObject::Create("Level");
    manager_ = level_->AddComponent<WeaponsManager>();
    manager_->Initialize(Services());
  }
  // Built anew on each call because several tests deinitialize the manager and start it again. The
  // raw pointers lead to fixture members, which outlast the manager's use of them.
  WeaponsManagerServices Services() {
    WeaponsManagerServices services;
    services.LevelFlowEvents = &flow_;
    services.WeaponEvents = &events_;
    services.ExternalGameSettingsService = &settings_;
    services.ColorScheme = &colorScheme_;
    services.Anchors = &anchors_;
    services.Updater = updater_;
    return services;
  }
  void TearDown() override {
    // Comes before the pools are reset, because it hands live and parked weapons back to them.
    manager_->Deinitialize();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  // Steps the manager by way of the updater, 0.02 seconds at a time, so a manager that failed to
  // register with it would not move at all.
  void Step() { updater_->CustomFixedUpdate(0.02f); }
  // A template with one recorder labelled like the template.
  std::shared_ptr<Weapon> Template(const std::string& name, bool delayed = false) {
    auto weapon = testkit::MakeTemplate(name, delayed);
    weapon->GetGameObject().AddComponent<Recorder>()->label = name;
    return weapon;
  }
  std::shared_ptr<Weapon> Live(const std::string& name) const {
    // Matches the start of the name, since a copy's name may add to that of its template. With
    // several matches the first live one is returned.
    for (const auto& weapon : manager_->ActiveWeapons())
      if (weapon->GetGameObject().GetName().rfind(name, 0) == 0) return weapon;
    return nullptr;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(CallLog().begin(), CallLog().end(), entry));
  }
  // Groups are keyed by the template's object, not by a live copy. The work list holds the copies
  // that are handed out, the idle list those waiting for reuse.
  framework::UnitGroup* Group(const std::shared_ptr<Weapon>& weaponTemplate) const {
    return foundation::PoolHolder::GameplayPool()->FindUnitGroup(&weaponTemplate->GetGameObject());
  }

  level::LevelFlowEvents flow_;
  WeaponEvents events_;
  testkit::WeaponSettingsSource settings_;
  terrain::ColorScheme colorScheme_ = terrain::ColorScheme::FromJson(nlohmann::json::object());
  level::AnchorsContainer anchors_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<engine::GameObject> level_;
  std::shared_ptr<WeaponsManager> manager_;
  int completions_ = 0;
};

TEST_F(WeaponsManagerTest, ShotStartCreatesThePooledWeaponInUseOrderAndCompletesWhenItLeaves) {
  auto shell = Template("Shell");
  shell->GetGameObject().AddComponent<testkit::RecordingMotion>()->label = "m";
  // Level 3 of gun: it reaches the recorder below as the current level, beside the maximum of 5
  // from the fixture's config.
  flow_.StartShot(testkit::MakeShot(shell, "gun", 3));

  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  auto weapon = manager_->ActiveWeapons()[0];
  EXPECT_NE(weapon, shell);
  EXPECT_EQ(weapon->GetTransform().GetParent(), &level_->GetTransform());
  // The depth of -2 is that of the OverTerrain anchor registered in SetUp.
  EXPECT_EQ(weapon->GetTransform().GetPosition(), (engine::Vector3{2, 3, -2}));
  EXPECT_EQ(Group(shell)->GetWorkList().size(), 1u);
  EXPECT_EQ(manager_->WeaponsToAwait(), 1);
  const std::vector<std::string> useOrder = {"Shell.Prepare",          "Shell.SetExternalSettings", "Shell.ApplyBonus",
                                             "Shell.ApplyColorScheme", "Shell.Initialize",          "m.Launch"};
  // Initialize comes after the settings, bonus and colors, so a component can rely on them there,
  // and the launch is last.
  EXPECT_EQ(CallLog(), useOrder);
  auto recorder = weapon->GetComponent<Recorder>();
  EXPECT_FLOAT_EQ(recorder->speed, 3.0f);
  EXPECT_EQ(recorder->upgrade.Id, "gun");
  EXPECT_EQ(recorder->upgrade.CurrentLevel, 3);
  EXPECT_EQ(recorder->upgrade.MaxLevel, 5);
  ASSERT_NE(recorder->context, nullptr);
  EXPECT_EQ(recorder->context->WeaponParent, &level_->GetTransform());

  CallLog().clear();
  Step();
  Step();
  EXPECT_EQ(Count("Shell.FixedUpdate"), 2);
  EXPECT_EQ(Count("m.UpdatePosition"), 2);

  weapon->PrepareToDestroy();
  EXPECT_EQ(completions_, 1);  // at the moment it leaves, before it is removed
  EXPECT_EQ(manager_->ActiveWeapons().size(), 1u);
  // The step removes the spent weapon without running it: its FixedUpdate count stays at 2 and the
  // copy moves to the idle list.
  Step();
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
  EXPECT_EQ(Count("Shell.Deinitialize"), 1);
  EXPECT_EQ(Count("Shell.FixedUpdate"), 2);
  EXPECT_EQ(Group(shell)->GetIdleList().size(), 1u);

  // The next shot reuses the pooled object with its per-use state reset.
  flow_.StartShot(testkit::MakeShot(shell));
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  EXPECT_EQ(manager_->ActiveWeapons()[0], weapon);
  EXPECT_FALSE(weapon->IsReadyToDestroy());
  EXPECT_FALSE(weapon->IsAlreadyExcludedFromShot());
  // The second completion depends on the exclusion mark having been cleared on reuse; a mark left
  // from the first shot would swallow the event and the shot would hang.
  weapon->ExcludeFromShot();
  EXPECT_EQ(completions_, 2);
}

TEST_F(WeaponsManagerTest, ShotWaitsForEverySubWeaponButNotForDelayedOnes) {
  struct Case {
    bool secondIsDelayed;
    int awaitedAfterSpawn;
  };
  // With an ordinary second weapon the shot waits for carrier, fragment and second, which makes 3.
  // A delayed second weapon is live but not counted, which leaves 2.
  for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
    SCOPED_TRACE(c.secondIsDelayed);
    auto fragment = Template("Fragment");
    auto second = Template("Second", c.secondIsDelayed);
    auto carrier = Template("Carrier");
    auto requester = std::make_shared<testkit::SubWeaponRequester>();
    requester->templates = {fragment, second};
    // Attaches a component that is already filled in, so the copy made at the start of the shot
    // carries the list of templates to request.
    carrier->GetGameObject().AttachComponent(requester);
    completions_ = 0;
    CallLog().clear();

    flow_.StartShot(testkit::MakeShot(carrier));
    Step();  // the carrier asks for both; they are not stepped in this step
    ASSERT_EQ(manager_->ActiveWeapons().size(), 3u);
    EXPECT_EQ(Count("Fragment.FixedUpdate"), 0);
    EXPECT_EQ(Count("Second.FixedUpdate"), 0);
    EXPECT_EQ(manager_->WeaponsToAwait(), c.awaitedAfterSpawn);
    // The carrier was iteration 1, and what it requests is chained to that as iteration 2 of the
    // same shot.
    EXPECT_EQ(Live("Fragment")->WeaponData()->ShotData->CurrentIteration().IterationNumber(), 2);

    Live("Carrier")->PrepareToDestroy();
    Step();
    EXPECT_EQ(Count("Fragment.FixedUpdate"), 1);
    Live("Fragment")->PrepareToDestroy();
    // Carrier and fragment have both left by now. That ends the shot if the second weapon is
    // delayed; otherwise it is still awaited.
    EXPECT_EQ(completions_, c.secondIsDelayed ? 1 : 0);
    if (!c.secondIsDelayed) {
      Live("Second")->PrepareToDestroy();
      EXPECT_EQ(completions_, 1);
    }
    Step();
    // A delayed weapon stays live after its shot completed.
    EXPECT_EQ(manager_->ActiveWeapons().size(), c.secondIsDelayed ? 1u : 0u);
    // Clears away the delayed weapon that may still be live, so the next case begins with an empty
    // manager.
    manager_->Deinitialize();
    EXPECT_TRUE(manager_->ActiveWeapons().empty());
    manager_->Initialize(Services());
  }
}

// The shot's only weapon leaves it while starting: the shot completes once, at once.
TEST_F(WeaponsManagerTest, WeaponLeavingWhileItStartsStillCompletesTheShot) {
  for (bool atLaunch : {false, true}) {
    SCOPED_TRACE(atLaunch ? "Launch" : "Initialize");
    auto shell = Template(atLaunch ? "LeavesOnLaunch" : "LeavesOnInitialize");
    if (atLaunch) {
      shell->GetGameObject().AddComponent<LeavesOnLaunch>();
    } else {
      shell->GetGameObject().AddComponent<LeavesOnInitialize>();
    }
    completions_ = 0;
    flow_.StartShot(testkit::MakeShot(shell));
    // Already zero when StartShot returns: the weapon left before its own start had finished, and
    // must not be counted as awaited afterwards.
    EXPECT_EQ(manager_->WeaponsToAwait(), 0);
    EXPECT_EQ(completions_, 1);
    // The later steps, in which a weapon marked for removal goes away, must not report the same
    // shot a second time.
    Step();
    Step();
    EXPECT_EQ(completions_, 1);
    manager_->Deinitialize();
    manager_->Initialize(Services());
  }
}

TEST_F(WeaponsManagerTest, FailedFirstWeaponGoesBackToThePoolAndTheShotStillCompletes) {
  struct Case {
    const char* name;
    std::function<void(testkit::WeaponSettingsSource&, Weapon&)> breakIt;
    const char* message;
    bool deinitialized;
  };
  // Each case spoils a different stage of the start. Only the last one gets as far as Initialize,
  // so it alone expects Deinitialize to be called for the parts already started.
  const std::vector<Case> cases = {
      {"unknown settings", [](testkit::WeaponSettingsSource&, Weapon& w) { w.SetExternalSettingsId("nothing"); },
       "Settings for weapon 'nothing' not found.", false},
      {"zero count",
       [](testkit::WeaponSettingsSource& settings, Weapon&) {
         settings.AddSettings("shell").CountJson = std::map<int, int>{{1, 2}, {2, 0}};
       },
       "\"Count\" of level 2 is 0", false},
      {"huge count",
       [](testkit::WeaponSettingsSource& settings, Weapon&) {
         settings.AddSettings("shell").CountJson = std::map<int, int>{{1, 100000}};
       },
       "\"Count\" of level 1 is 100000", false},
      {"no weapon config", [](testkit::WeaponSettingsSource& settings, Weapon&) { settings.AddConfig("other", 1); },
       "Config for weapon 'rifle' not found.", false},
      {"component fails",
       [](testkit::WeaponSettingsSource&, Weapon& w) { w.GetGameObject().AddComponent<FailingInitializer>(); },
       "initializer broke", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts plain settings back under shell, since the count cases replace them and the later cases
    // must get past that check.
    settings_.AddSettings("shell");
    auto shell = Template("Shell");
    c.breakIt(settings_, *shell);
    completions_ = 0;
    CallLog().clear();
    testing::LogCapture log;
    // The config case fires as rifle, for which no config was added; the other cases use gun, so
    // that lookup succeeds for them.
    flow_.StartShot(testkit::MakeShot(shell, std::string(c.name) == "no weapon config" ? "rifle" : "gun"));

    EXPECT_EQ(completions_, 1);
    EXPECT_TRUE(manager_->ActiveWeapons().empty());
    EXPECT_EQ(manager_->WeaponsToAwait(), 0);
    ASSERT_NE(Group(shell), nullptr);
    EXPECT_TRUE(Group(shell)->GetWorkList().empty());
    // The copy is taken from the pool before the start fails, so it has to be given back: one
    // idle, none in work. Otherwise each failure would leave a copy behind.
    EXPECT_EQ(Group(shell)->GetIdleList().size(), 1u);
    EXPECT_TRUE(log.Contains(c.message));
    EXPECT_EQ(Count("fail.Deinitialize"), c.deinitialized ? 1 : 0);
  }
}

TEST_F(WeaponsManagerTest, FailedSubWeaponLeavesTheShotToItsParent) {
  auto broken = Template("Broken");
  // An empty settings id passes here and fails when the requested copy is set up, inside the
  // carrier's step.
  broken->SetExternalSettingsId("");
  auto carrier = Template("Carrier");
  auto requester = std::make_shared<testkit::SubWeaponRequester>();
  requester->templates = {broken};
  carrier->GetGameObject().AttachComponent(requester);
  testing::LogCapture log;

  flow_.StartShot(testkit::MakeShot(carrier));
  Step();
  EXPECT_TRUE(log.Contains("External settings weapon ID not set"));
  EXPECT_EQ(manager_->ActiveWeapons().size(), 1u);
  // The failed weapon must neither end the shot nor remain awaited: the carrier still flies, and
  // its leaving alone completes the shot below.
  EXPECT_EQ(completions_, 0);
  EXPECT_TRUE(Group(broken)->GetWorkList().empty());
  Live("Carrier")->PrepareToDestroy();
  EXPECT_EQ(completions_, 1);
}

TEST_F(WeaponsManagerTest, WeaponRemovedWithoutLeavingStillCompletesTheShot) {
  auto shell = Template("Shell");
  flow_.StartShot(testkit::MakeShot(shell));
  // Sets the flag directly, without the event PrepareToDestroy would raise. The manager first
  // learns of it in the next step and has to stop awaiting the weapon as it removes it.
  manager_->ActiveWeapons()[0]->SetIsReadyToDestroy(true);
  EXPECT_EQ(completions_, 0);
  Step();
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(manager_->WeaponsToAwait(), 0);
}

// A weapon that never ends (it neither hits nor leaves the bounds) costs its shot the guard's time,
// not the battle: it is logged by id with its state and the shot completes once; the delayed weapon
// beside it is no part of the shot and is left alone.
TEST_F(WeaponsManagerTest, TheGuardEndsAWeaponTheShotWaitedTooLongForAndSaysWhich) {
  ::quillmoor::testing::LogCapture log;
  // One second equals 50 steps of 0.02, which keeps the test short.
  manager_->weaponTimeGuard = 1.0f;
  auto stuck = Template("Stuck");
  auto mine = Template("Mine", true);
  auto carrier = Template("Carrier");
  auto requester = std::make_shared<testkit::SubWeaponRequester>();
  requester->templates = {stuck, mine};
  carrier->GetGameObject().AttachComponent(requester);
  flow_.StartShot(testkit::MakeShot(carrier));
  Step();
  Live("Carrier")->PrepareToDestroy();
  // The carrier has left and mine is delayed, so stuck is the only weapon the shot still waits
  // for.
  ASSERT_EQ(manager_->WeaponsToAwait(), 1);
  for (int i = 0; i < 49; ++i) Step();  // 0.98 s of the stuck weapon's life
  EXPECT_EQ(completions_, 0);
  EXPECT_EQ(manager_->GuardedWeapons(), 0);
  // The first of these two steps brings the weapon to 1.00 seconds and the second takes it past,
  // so the result does not hang on rounding at the limit.
  Step();
  Step();
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(manager_->GuardedWeapons(), 1);
  EXPECT_EQ(manager_->WeaponsToAwait(), 0);
  EXPECT_TRUE(log.Contains("weapon shell (Stuck")) << "names the weapon's settings id and object";
  EXPECT_TRUE(log.Contains("the guard ends it"));
  // Another two seconds, which takes mine well over the guard's time too. It stays because the
  // guard looks at weapons a shot waits for.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(completions_, 1) << "completed once";
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  EXPECT_NE(Live("Mine"), nullptr) << "the delayed weapon stays";
}

// A shell that burst but is still listed when the next shot fires from the same spot leaves the
// world before the new one takes its first step, so the new one cannot collide with it.
TEST_F(WeaponsManagerTest, SpentWeaponLeavesBeforeTheNextShotsWeaponSteps) {
  flow_.StartShot(testkit::MakeShot(Template("Spent")));
  Live("Spent")->PrepareToDestroy();
  ASSERT_EQ(completions_, 1);
  flow_.StartShot(testkit::MakeShot(Template("Fresh")));
  ASSERT_EQ(manager_->ActiveWeapons().size(), 2u);
  // Clears the log before the step that both removes the spent weapon and moves the fresh one, so
  // their order can be read from it.
  CallLog().clear();
  Step();
  // Returns the position of the first such entry. A missing entry gives the end of the log, so
  // both are checked for presence before their positions are compared.
  const auto at = [](const std::string& entry) { return std::find(CallLog().begin(), CallLog().end(), entry); };
  ASSERT_NE(at("Spent.Deinitialize"), CallLog().end());
  ASSERT_NE(at("Fresh.FixedUpdate"), CallLog().end());
  EXPECT_LT(at("Spent.Deinitialize"), at("Fresh.FixedUpdate"));
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  EXPECT_NE(Live("Fresh"), nullptr);
}

TEST_F(WeaponsManagerTest, FrozenWeaponIsNotSteppedButStillRemoved) {
  auto shell = Template("Shell");
  flow_.StartShot(testkit::MakeShot(shell));
  auto weapon = manager_->ActiveWeapons()[0];
  // Disabling the fixed update holds back the weapon's own step, while the check for removal still
  // has to run or the weapon would stay in the list for good.
  weapon->SetIsFixedUpdateDisabled(true);
  CallLog().clear();
  Step();
  EXPECT_EQ(Count("Shell.FixedUpdate"), 0);
  weapon->PrepareToDestroy();
  Step();
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
}

TEST_F(WeaponsManagerTest, BlockedWeaponIsParkedUntilTheNextShotAndTeardownReturnsEverything) {
  auto held = Template("Held");
  // Set on the template, so the copy starts out blocked. The copy has its own blocker, which is
  // why the release further down goes through the live weapon.
  auto blocker = held->GetGameObject().AddComponent<testkit::Blocker>();
  blocker->allow = false;
  flow_.StartShot(testkit::MakeShot(held));
  auto weapon = manager_->ActiveWeapons()[0];
  weapon->PrepareToDestroy();
  Step();

  // The weapon is out of the active list but may not go back yet. It waits under an inactive
  // container and still counts as work for the pool.
  EXPECT_EQ(manager_->PoolBlockersCount(), 1);
  ASSERT_NE(manager_->PoolBlockersContainer(), nullptr);
  EXPECT_FALSE(manager_->PoolBlockersContainer()->IsActiveSelf());
  EXPECT_EQ(weapon->GetTransform().GetParent(), &manager_->PoolBlockersContainer()->GetTransform());
  EXPECT_EQ(Group(held)->GetWorkList().size(), 1u);

  // Still blocked: a new shot leaves it parked.
  auto shell = Template("Shell");
  // Starting a shot is the moment at which parked weapons are tried again; this one still refuses
  // and stays where it is.
  flow_.StartShot(testkit::MakeShot(shell));
  EXPECT_EQ(manager_->PoolBlockersCount(), 1);
  manager_->ActiveWeapons()[0]->PrepareToDestroy();
  Step();

  weapon->GetComponent<testkit::Blocker>()->allow = true;
  // The blocker now agrees, so this start returns the parked weapon to the idle list. The shell
  // fired here is left live for the teardown below.
  flow_.StartShot(testkit::MakeShot(shell));
  EXPECT_EQ(manager_->PoolBlockersCount(), 0);
  EXPECT_EQ(Group(held)->GetIdleList().size(), 1u);

  // Teardown: the live weapon is deinitialized once, a parked one is forced back.
  auto second = Template("Second");
  second->GetGameObject().AddComponent<testkit::Blocker>()->allow = false;
  flow_.StartShot(testkit::MakeShot(second));
  Live("Second")->PrepareToDestroy();
  Step();
  EXPECT_EQ(manager_->PoolBlockersCount(), 1);
  CallLog().clear();
  const int completionsBefore = completions_;
  // Ends everything at once: one live shell, and one parked weapon whose blocker still refuses. No
  // completion is reported for the shot that was cut off.
  manager_->Deinitialize();
  EXPECT_EQ(Count("Shell.Deinitialize"), 1);
  EXPECT_EQ(completions_, completionsBefore);
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
  EXPECT_EQ(manager_->PoolBlockersCount(), 0);
  EXPECT_TRUE(Group(shell)->GetWorkList().empty());
  EXPECT_TRUE(Group(second)->GetWorkList().empty());
  // Both subscriptions must be gone, or a later event would call into a manager that has been shut
  // down.
  EXPECT_EQ(flow_.OnShotStartedCount(), 0u);
  EXPECT_EQ(events_.OnCreateWeaponRequestedCount(), 0u);
  // Started again because TearDown deinitializes the manager once more.
  manager_->Initialize(Services());
}

TEST_F(WeaponsManagerTest, ContentTemplateFlies) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  // The content template carries its own settings id, cannon, so the shell entry from SetUp would
  // not be found for it.
  settings_.AddSettings("cannon");
  auto root = engine::LoadTemplate("weapons/cannon_shell");
  auto shell = root->GetComponent<Weapon>();
  ASSERT_NE(shell, nullptr);
  flow_.StartShot(testkit::MakeShot(shell));
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  EXPECT_EQ(manager_->ActiveWeapons()[0]->ExternalSettingsId(), "cannon");
  Step();
  manager_->ActiveWeapons()[0]->PrepareToDestroy();
  Step();
  EXPECT_EQ(completions_, 1);
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
  // Drops the cached templates so that they do not outlive the scene in which they were loaded.
  engine::ClearTemplateCache();
}

}  // namespace
}  // namespace quillmoor::weapons
