/*
 * Checks a single weapon through its uses without a manager: how it is prepared, initialized,
 * launched, stepped, taken out of its shot and made ready for the next use. The weapon works
 * through a components holder, which collects the motions, updatables and other parts found on its
 * object and children, and the call log shows the order in which they are reached. Further tests
 * cover settings validation, templates and contact events read from JSON, and weapon config ids.
 * StartUse puts a weapon into use and the fixture's teardown ends what is still running, since a
 * template and its shot would otherwise hold each other.
 */
#include "battle/weapons/core/weapon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "weapons_test_kit.h"

namespace quillmoor::weapons {
namespace {

using testkit::CallLog;

class WeaponTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    testkit::RegisterTestComponents();
    CallLog().clear();
    exclusions_ = 0;
    // Counts the requests to leave the shot. A weapon reaches this subscription only through the
    // WeaponEvents pointer in its context, so one started without Context would not be counted.
    events_.SubscribeOnExcludeFromShotRequested([this](Weapon&) { ++exclusions_; });
  }
  // A template used as its own instance holds its shot and the shot holds the template: a weapon
  // still in use at the end lets go of its shot as the pool would.
  void TearDown() override {
    // A weapon used twice is listed twice. Its data is null once deinitialized, which keeps the
    // second entry from ending the use again.
    for (Weapon* weapon : used_)
      if (weapon->WeaponData() != nullptr) weapon->Deinitialize();
    engine::SceneManager::Reset();
  }

  WeaponComponentData Context(const ShotDataPtr& shot) {
    WeaponComponentData data;
    data.WeaponEvents = &events_;
    data.ShotData = shot;
    return data;
  }
  // Follows the order the manager uses, with its settings, bonus and color scheme steps left out:
  // Prepare resets the weapon, Initialize hands it the context and Launch gives it the shot's aim.
  void StartUse(Weapon& weapon, const ShotDataPtr& shot) {
    used_.push_back(&weapon);
    weapon.Prepare();
    weapon.Initialize(Context(shot));
    weapon.Launch(*shot);
  }

  WeaponEvents events_;
  int exclusions_ = 0;
  std::vector<Weapon*> used_;
};

TEST_F(WeaponTest, ExclusionHappensOncePerUse) {
  auto weapon = testkit::MakeTemplate("Shell");
  auto shot = testkit::MakeShot(weapon);
  StartUse(*weapon, shot);
  // Two calls give one event, since the first leaves a mark that lasts for the rest of the use.
  // PrepareToDestroy below also leaves the shot and finds the same mark, so the count stays at 1.
  weapon->ExcludeFromShot();
  weapon->ExcludeFromShot();
  EXPECT_EQ(exclusions_, 1);
  weapon->PrepareToDestroy();
  EXPECT_EQ(exclusions_, 1);
  EXPECT_TRUE(weapon->IsReadyToDestroy());
  // A weapon that is ready to be destroyed refuses to fly; it has to go through Deinitialize and
  // Prepare first.
  EXPECT_THROW(weapon->Launch(*shot), WeaponException);

  weapon->Deinitialize();
  EXPECT_EQ(weapon->WeaponData(), nullptr);
  StartUse(*weapon, shot);  // the next use starts clean
  EXPECT_FALSE(weapon->IsReadyToDestroy());
  // This time no ExcludeFromShot came before, so PrepareToDestroy raises the event itself and the
  // count goes from 1 to 2.
  weapon->PrepareToDestroy();
  EXPECT_EQ(exclusions_, 2);
}

TEST_F(WeaponTest, PoolReturnNeedsEveryBlockerToAllow) {
  struct Case {
    std::vector<bool> blockers;
    bool expected;
  };
  // The answers combine like a logical and: with no blocker the weapon may go back, and a single
  // refusal among two is enough to hold it.
  for (const Case& c :
       {Case{{}, true}, Case{{true, true}, true}, Case{{true, false}, false}, Case{{false, false}, false}}) {
    auto weapon = testkit::MakeTemplate("Shell");
    for (bool allow : c.blockers) {
      // The blockers sit on child objects, so the weapon has to look through its hierarchy and not
      // just at its own object.
      auto child = engine::GameObject::Create("Blocker", &weapon->GetTransform());
      child->AddComponent<testkit::Blocker>()->allow = allow;
    }
    EXPECT_EQ(weapon->CanReturnToPool(), c.expected) << c.blockers.size();
  }
}

TEST_F(WeaponTest, FixedStepRunsMotionsAroundTheOtherComponents) {
  auto weapon = testkit::MakeTemplate("Shell");
  auto& root = weapon->GetGameObject();
  // The root's motion is collected ahead of the child's, and the first one collected becomes the
  // main motion that gives the weapon its trajectory view.
  root.AddComponent<testkit::RecordingMotion>()->label = "a";
  root.AddComponent<testkit::Recorder>()->label = "r";
  auto child = engine::GameObject::Create("Tail", &weapon->GetTransform());
  child->AddComponent<testkit::RecordingMotion>()->label = "b";

  auto shot = testkit::MakeShot(weapon);
  StartUse(*weapon, shot);
  // Drops what the start of the use wrote, so the log holds the step alone.
  CallLog().clear();
  weapon->CustomFixedUpdate(0.02f);
  // Both motions finish velocity and translation before the other components run, and position and
  // rotation follow after them. Within each half the calls go motion by motion: a does both of its
  // parts before b starts.
  const std::vector<std::string> expected = {"a.UpdateVelocity",    "a.UpdateTranslation", "b.UpdateVelocity",
                                             "b.UpdateTranslation", "r.FixedUpdate",       "a.UpdatePosition",
                                             "a.UpdateRotation",    "b.UpdatePosition",    "b.UpdateRotation"};
  EXPECT_EQ(CallLog(), expected);
  auto main = std::dynamic_pointer_cast<testkit::RecordingMotion>(weapon->MainMotion());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->label, "a");
  EXPECT_EQ(main->velocity, (engine::Vector2{0.5f, 0.5f}));  // launched with the iteration's aim
  EXPECT_EQ(weapon->TrajectoryViewType(), TrajectoryViewType::Dotty);
}

// The step calls the holder's lists in the same order whether they fit the holder's own step list
// or not, and follows them when a later use collects more.
TEST_F(WeaponTest, FixedStepOrderHoldsForEveryListSize) {
  struct Case {
    int motions, updatables;
  };
  // Builds the expected log from the counts: four entries per motion, split around one per
  // updatable. Two motions and five updatables make 4 + 5 + 4 = 13 entries.
  const auto expectedOrder = [](int motions, int updatables) {
    std::vector<std::string> order;
    for (int i = 0; i < motions; ++i) {
      order.push_back("m" + std::to_string(i) + ".UpdateVelocity");
      order.push_back("m" + std::to_string(i) + ".UpdateTranslation");
    }
    for (int i = 0; i < updatables; ++i) order.push_back("r" + std::to_string(i) + ".FixedUpdate");
    for (int i = 0; i < motions; ++i) {
      order.push_back("m" + std::to_string(i) + ".UpdatePosition");
      order.push_back("m" + std::to_string(i) + ".UpdateRotation");
    }
    return order;
  };
  // The counters are references and keep their values between calls, so the second call goes on
  // where the first stopped: from one motion to two it adds just m1, and the labels stay in
  // collection order.
  const auto add = [](engine::GameObject& object, int& motions, int& updatables, const Case& to) {
    for (; motions < to.motions; ++motions)
      object.AddComponent<testkit::RecordingMotion>()->label = "m" + std::to_string(motions);
    for (; updatables < to.updatables; ++updatables)
      object.AddComponent<testkit::Recorder>()->label = "r" + std::to_string(updatables);
  };
  // The sizes run from an empty weapon to three motions with six updatables, and the second use of
  // each case adds one of both.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 5}, Case{3, 1}, Case{1, 6}, Case{3, 6}}) {
    auto weapon = testkit::MakeTemplate("Shell");
    int motions = 0, updatables = 0;
    add(weapon->GetGameObject(), motions, updatables, c);
    auto shot = testkit::MakeShot(weapon);
    StartUse(*weapon, shot);
    CallLog().clear();
    weapon->CustomFixedUpdate(0.02f);
    EXPECT_EQ(CallLog(), expectedOrder(c.motions, c.updatables)) << c.motions << " " << c.updatables;

    // The next use collects one more of each: past the step list's room for the larger cases.
    weapon->Deinitialize();
    add(weapon->GetGameObject(), motions, updatables, Case{c.motions + 1, c.updatables + 1});
    // Has the holder gather its lists again, so the components added since the first use are among
    // those stepped in the next.
    weapon->ComponentsHolder().RecollectComponents();
    StartUse(*weapon, shot);
    CallLog().clear();
    weapon->CustomFixedUpdate(0.02f);
    EXPECT_EQ(CallLog(), expectedOrder(c.motions + 1, c.updatables + 1)) << c.motions << " " << c.updatables;
  }
}

TEST_F(WeaponTest, WeaponWithoutMotionsLaunchesAndSteps) {
  auto weapon = testkit::MakeTemplate("Shell");
  weapon->GetGameObject().AddComponent<testkit::Recorder>()->label = "r";
  auto shot = testkit::MakeShot(weapon);
  StartUse(*weapon, shot);
  EXPECT_EQ(weapon->MainMotion(), nullptr);
  EXPECT_EQ(weapon->TrajectoryViewType(), TrajectoryViewType::None);
  // With no motion to ask, the prediction is the zero vector and the predictor is null. Neither is
  // an error, unlike the absence of a holder.
  EXPECT_EQ(weapon->PredictTrajectoryAtTime(1.0f, {1, 0}, {}), engine::Vector3{});
  EXPECT_EQ(weapon->Predictor(), nullptr);
  CallLog().clear();
  weapon->CustomFixedUpdate(0.02f);
  EXPECT_EQ(CallLog(), std::vector<std::string>{"r.FixedUpdate"});
}

// The weapon keeps the holder it found; a holder taken off the object is not used again.
TEST_F(WeaponTest, HolderIsFoundAgainOnceTheOneFoundIsGone) {
  auto weapon = testkit::MakeTemplate("Shell");
  engine::GameObject& object = weapon->GetGameObject();
  // The kit's template already comes with a holder, so the one added below is the second on the
  // object.
  auto first = object.GetComponent<WeaponComponentsHolder>();
  EXPECT_EQ(&weapon->ComponentsHolder(), first.get());
  EXPECT_EQ(&weapon->ComponentsHolder(), first.get());
  auto second = object.AddComponent<WeaponComponentsHolder>();
  EXPECT_EQ(&weapon->ComponentsHolder(), first.get());  // still the first on the object
  // DestroyImmediate takes the holder away at once, not at the end of the frame, so the next call
  // already has to look for another.
  engine::DestroyImmediate(*first);
  EXPECT_EQ(&weapon->ComponentsHolder(), second.get());
  engine::DestroyImmediate(*second);
  // With no holder left the accessor throws, as its callers get a reference and cannot test it for
  // null. The prediction goes through the same accessor and fails in the same way, where a missing
  // motion would give zero.
  EXPECT_THROW(weapon->ComponentsHolder(), WeaponException);
  EXPECT_THROW(weapon->PredictTrajectoryAtTime(1.0f, {1, 0}, {}), WeaponException);
}

TEST_F(WeaponTest, ShooterFilterIsSwitchedForOneUseOnly) {
  auto weapon = testkit::MakeTemplate("Shell");
  auto filter = weapon->GetGameObject().AddComponent<testkit::ShooterFilter>();
  // Built by hand instead of through MakeShot, with the last argument true. The use that follows
  // turns the filter's ignore on, although the shot has no shooter, whereas a shot from MakeShot
  // leaves it off.
  auto ignoring = std::make_shared<ShotData>(nullptr, "gun", 1, nullptr, 0, std::nullopt, std::nullopt, true);
  ignoring->AddIteration(std::make_shared<ShotIterationData>(weapon, engine::Vector2{}, engine::Vector2{0, 1}));

  StartUse(*weapon, ignoring);
  EXPECT_TRUE(filter->ignore);
  weapon->Deinitialize();
  EXPECT_FALSE(filter->ignore);  // the authored value is back for the next shot

  StartUse(*weapon, testkit::MakeShot(weapon));
  EXPECT_FALSE(filter->ignore);
}

TEST_F(WeaponTest, SettingsInfoIsValidated) {
  auto weapon = testkit::MakeTemplate("Shell");
  EXPECT_NO_THROW(weapon->ValidateExternalSettingsInfo());
  // An empty id is accepted when it is set and refused when it is validated, so the error appears
  // at the point of use.
  weapon->SetExternalSettingsId("");
  EXPECT_TRUE(weapon->IsExternalSettingsIdNullOrEmpty());
  try {
    weapon->ValidateExternalSettingsInfo();
    ADD_FAILURE();
  } catch (const WeaponException& error) {
    EXPECT_STREQ(error.what(), "External settings weapon ID not set (object name: Shell).");
  }
  // The id is valid again, which leaves the dev flag as the one thing the validation can object
  // to.
  weapon->SetExternalSettingsId("shell");
  weapon->SetUseDevExternalSettings(true);
  try {
    weapon->ValidateExternalSettingsInfo();
    ADD_FAILURE();
  } catch (const WeaponException& error) {
    EXPECT_STREQ(error.what(),
                 "Dev external settings is not available for release build (ENGINE_EDITOR || DEVELOPMENT_BUILD || "
                 "UA_BUILD only) (object name: Shell).");
  }
  // The message is put together from the id and the second value, the level: 4 is the key that was
  // not found, while 10 and 1 do not appear.
  level::UpgradeData data{"mortar", 4, 10, 1};
  try {
    WeaponException::ThrowExternalSettingsKeyNotFound(data);
  } catch (const WeaponException& error) {
    EXPECT_STREQ(error.what(), "The dictionary does not contain a given key 4,(id : mortar).");
  }
}

// A template read from JSON: the holder collects by interface (inactive children too, never the
// Weapon or itself), and a contact event calls both an operation taking the contact and a plain
// one of the Weapon.
TEST_F(WeaponTest, TemplateFromJsonCollectsAndWiresItsComponents) {
  // An empty ref means the object itself and Hit names a child. The three entries show the three
  // ways to call an operation: ApplyDamage receives the contact that the event carries, Ping
  // receives the 7 written beside it, and PrepareToDestroy takes nothing.
  const auto json = nlohmann::json::parse(R"({
    "name": "Shell",
    "components": [
      {"type": "Weapon", "fields": {"externalSettingsId": "shell", "isDelayedActionWeapon": true}},
      {"type": "WeaponComponentsHolder"},
      {"type": "TestContactSource", "fields": {"onContact": [
        {"target": {"ref": "Hit", "component": "TestContactSink"}, "operation": "ApplyDamage"},
        {"target": {"ref": "Hit", "component": "TestContactSink"}, "operation": "Ping", "argument": 7},
        {"target": {"ref": "", "component": "Weapon"}, "operation": "PrepareToDestroy"}
      ]}}
    ],
    "children": [
      {"name": "Hit", "components": [{"type": "TestContactSink"}, {"type": "TestRecorder", "fields": {"label": "hit"}}]},
      {"name": "Idle", "active": false, "components": [{"type": "TestRecordingMotion", "fields": {"label": "m"}}]}
    ]
  })");
  auto templateRoot = engine::DeserializeObject(json, "test shell");
  auto copy = engine::Instantiate(*templateRoot);  // the pool hands out copies like this one
  auto weapon = copy->GetComponent<Weapon>();
  ASSERT_NE(weapon, nullptr);
  EXPECT_TRUE(weapon->IsDelayedActionWeapon());

  // The lists also show that inactive children count: the motion m sits on Idle, which is switched
  // off.
  const auto& lists = weapon->ComponentsHolder().AuthoredLists();
  EXPECT_EQ(lists.initables.size(), 1u);  // the recorder; Weapon and holder are left out
  EXPECT_EQ(lists.deinitializables.size(), 1u);
  ASSERT_EQ(lists.motions.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<testkit::RecordingMotion>(lists.motions[0])->label, "m");

  auto shot = testkit::MakeShot(weapon);
  StartUse(*weapon, shot);
  auto sink = copy->GetTransform().Find("Hit")->GetGameObject().GetComponent<testkit::ContactSink>();
  auto source = copy->GetComponent<testkit::ContactSource>();
  // One Invoke runs all three wired operations. The payload passes through as a shared pointer, so
  // the sink can still find its concrete type below.
  source->on_contact.Invoke(ContactData({3, 4}, std::make_shared<PositionPayload>(engine::Vector2{9, 9})));

  ASSERT_EQ(sink->received.size(), 1u);  // the copy's sink, not the template's
  EXPECT_EQ(sink->received[0].Point(), (engine::Vector2{3, 4}));
  EXPECT_NE(dynamic_cast<const PositionPayload*>(sink->received[0].Payload().get()), nullptr);
  EXPECT_EQ(sink->pings, std::vector<int>{7});
  EXPECT_TRUE(weapon->IsReadyToDestroy());
  EXPECT_EQ(exclusions_, 1);
  // The template's own weapon must stay untouched: had the copy's event kept the template's
  // targets, the contact would have ended the template as well.
  EXPECT_FALSE(templateRoot->GetComponent<Weapon>()->IsReadyToDestroy());
}

TEST_F(WeaponTest, ContactEventRefusesWrongWiring) {
  struct Case {
    const char* entry;
    const char* fragment;
  };
  // The three mistakes are an operation that does not exist, a written argument for an operation
  // that takes the event's own, and a missing argument for one that needs it.
  for (const Case& c :
       {Case{R"({"target": {"ref": "", "component": "TestContactSink"}, "operation": "Missing"})", "Missing"},
        Case{R"({"target": {"ref": "", "component": "TestContactSink"}, "operation": "ApplyDamage", "argument": 1})",
             "takes the event's argument"},
        Case{R"({"target": {"ref": "", "component": "TestContactSink"}, "operation": "Ping"})", "needs an argument"}}) {
    auto json = nlohmann::json::parse(R"({"name": "W", "components": [{"type": "TestContactSink"},
      {"type": "TestContactSource", "fields": {"onContact": []}}]})");
    // The entry goes into an otherwise valid object, so the wiring alone can make the load fail.
    // It is refused while the file is read, before any contact happens.
    json["components"][1]["fields"]["onContact"].push_back(nlohmann::json::parse(c.entry));
    try {
      engine::DeserializeObject(json, "wiring");
      ADD_FAILURE() << c.entry;
    } catch (const engine::SceneFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace quillmoor::weapons

namespace quillmoor::weapons {
namespace {

TEST(WeaponConfigTest, IdIsInvalidWhenEmptyOrHoldingABlank) {
  struct Case {
    const char* id;
    bool invalid;
  };
  // A blank makes an id invalid wherever it stands, alone or between words; an underscore is
  // allowed.
  for (const Case& c : {Case{"", true}, Case{"big gun", true}, Case{" ", true}, Case{"frost_bomb", false}}) {
    WeaponConfig config(c.id, "key", "", "");
    EXPECT_EQ(config.IsIdInvalid(), c.invalid) << '"' << c.id << '"';
  }
  WeaponConfig orphan("cannon", "key", "", "");
  // Built from its strings alone, the config has no maximum level to give and throws instead of
  // returning a number that would pass for one.
  EXPECT_THROW((void)orphan.MaxLevel(), WeaponDataException);
}

}  // namespace
}  // namespace quillmoor::weapons
