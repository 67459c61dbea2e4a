/*
 * Gives widget tests a started pair of sides and a canvas to hang widgets on. The fixture's set-up
 * fills the team manager's settings and makes the screen object but creates no tanks; a test does
 * that with Start, and the helpers that reach for a side's acting tank work only after it. Widgets
 * come either from single elements added in code or from JSON descriptions, which Build turns into
 * live objects under a parent. Pointer events and the start of an action are sent by hand, so a
 * test decides when each one happens.
 */
#pragma once
// The battle screen's widgets over real sides: the team manager builds a hand-made line-up of
// template tanks on the flat test ground with the battle's real hubs, and the widgets are built
// in code under a screen-space canvas, wired as the screen's template wires them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "teams/team_test_support.h"
#include "engine/scene/serialization.h"
#include <nlohmann/json.hpp>

namespace quillmoor::ui::testing {

using settings::TeamType;
using vehicles::ActorType;

class HudTest : public teams::testing::TemplateServicesTest {
 protected:
  // The base set-up runs first because the tank template handed to the manager below comes from
  // it.
  void SetUp() override {
    TemplateServicesTest::SetUp();
    // The same 1920 by 1080 as the canvas's reference resolution further down; change the two
    // together, or widget sizes and pointer distances no longer share one scale.
    engine::Input::SetScreenSize(1920, 1080);
    manager_.tankControllerTemplate = controllerTemplate_;
    const vehicles::VehiclePresentationSettings player{};
    vehicles::VehiclePresentationSettings ai{};
    // Only the AI's copy is altered, the player's keeps the defaults, so a side lined up with AI
    // actors has its controls and aim read-out hidden.
    ai.IsControlsVisible = false;
    ai.IsAimInfoVisible = false;
    manager_.tankPresentationSettingsByActorTypes = {{ActorType::Player, player}, {ActorType::Ai, ai}};
    // The sides mirror each other about 0.5 and face inwards: 0.3 looks right, 0.7 looks left.
    manager_.teamPositions = {{TeamType::Left, 0.3f, 3.0f, vehicles::VehicleDirection::Right},
                              {TeamType::Right, 0.7f, 3.0f, vehicles::VehicleDirection::Left}};
    screen_ = engine::GameObject::Create("Screen");
    screen_rect_ = screen_->AddComponent<engine::RectTransform>();
    canvas_ = screen_->AddComponent<engine::Canvas>();
    canvas_->SetReferenceResolution({1920.0f, 1080.0f});
  }
  void TearDown() override {
    screen_.reset();
    manager_.Deinitialize();
    TeamTest::TearDown();
  }

  // A count of zero gives an empty list, that is, a side with no tanks in its wave.
  static teams::VehicleCreationDataList Copies(const std::string& id, ActorType actor, int count) {
    teams::VehicleCreationDataList list;
    for (int i = 0; i < count; ++i) list.push_back(CreationData(id, {.actor = actor}));
    return list;
  }
  // One wave a side: `left` of `leftActor`, `right` of `rightActor`.
  static std::shared_ptr<teams::MatchmakingData> LineUp(int left = 1, int right = 1, ActorType leftActor = ActorType::Player,
                                                        ActorType rightActor = ActorType::Ai) {
    // Both waves carry index 0, one per side. LineUp(3, 2) makes three "blue" tanks on the left
    // and two "red" on the right, then passes 3 and 2 on as the sides' counts, which have to agree
    // with the lists.
    std::vector<teams::MatchmakingWaveDataPtr> waves{
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, Copies("blue", leftActor, left)),
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Right, Copies("red", rightActor, right))};
    return std::make_shared<teams::MatchmakingData>(waves, left, right);
  }
  // The default argument is evaluated anew at each call, so no two tests share a line-up: one
  // player tank against one AI tank. The manager must hold its data before it can create the
  // vehicles.
  void Start(std::shared_ptr<teams::MatchmakingData> lineUp = LineUp()) {
    auto data = TeamData(std::move(lineUp));
    manager_.Initialize(std::move(data));
    manager_.InitializeNewVehicles();
    // Brings physics up to date with the tanks just placed, so a test can query them before any
    // frame has been stepped.
    engine::PhysicsWorld::SyncTransforms();
  }

  // Needs Start first: at() throws for a side the manager does not have, and the side must already
  // have an acting vehicle to dereference.
  vehicles::VehicleEntity& Acting(TeamType team) { return *manager_.Teams().at(team)->ActingVehicleEntity(); }
  vehicles::VehicleController& Tank(TeamType team) { return *Acting(team).Controller(); }
  // Raises the start through the inherited flow_ directly for the side's current acting vehicle;
  // no turn sequence or countdown is run here.
  void StartAction(TeamType team) { flow_.StartPlayerAction(*manager_.Teams().at(team), Acting(team)); }

  // A child UI element of `parent` with a rect of `size`.
  static std::shared_ptr<engine::GameObject> Element(const std::string& name, engine::GameObject& parent,
                                                     engine::Vector2 size = {100.0f, 100.0f}) {
    auto object = engine::GameObject::Create(name, &parent.GetTransform());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return object;
  }
  // Goes straight to the trigger, past the input system and any hit test. Only the delta is filled
  // in, so a handler that reads another field sees its default.
  static void Send(engine::EventTrigger& trigger, engine::EventTriggerType type, engine::Vector2 delta = {}) {
    engine::PointerEventData data;
    data.delta = delta;
    trigger.Send(type, data);
  }

  // Configured in SetUp, but without teams until Start is called.
  teams::TeamManager manager_;
  std::shared_ptr<engine::GameObject> screen_;
  std::shared_ptr<engine::RectTransform> screen_rect_;
  std::shared_ptr<engine::Canvas> canvas_;
};

}  // namespace quillmoor::ui::testing

namespace quillmoor::ui::testing {

// A widget tree from its scene file form, copied under the screen.
inline std::shared_ptr<engine::GameObject> Build(const nlohmann::json& json, engine::GameObject& parent) {
  // The deserialized original is a local outside the screen; only the instantiated copy is
  // returned. A description without a "name" is called "widget".
  auto original = engine::DeserializeObject(json, json.value("name", std::string("widget")));
  return engine::Instantiate(*original, &parent.GetTransform());
}

// Expects width then height: Rect({300, 150}) becomes a RectTransform entry whose sizeDelta is
// [300, 150].
inline nlohmann::json Rect(std::initializer_list<float> size = {100, 100}) {
  return {{"type", "RectTransform"}, {"fields", {{"sizeDelta", std::vector<float>(size)}}}};
}

// The aim stick: area with the relay, knob, button (no animator controller).
inline nlohmann::json AimStickJson(float maxDistance) {
  // Each "ref" is a child's path and "component" picks the part on it. Drags are heard on the 300
  // by 300 Area, while the smaller Knob is both the stick that moves and the button.
  return {{"name", "AimStick"},
          {"components",
           {Rect({300, 300}),
            {{"type", "AimController"},
             {"fields",
              {{"aimTrigger", {{"ref", "Area"}, {"component", "EventTrigger"}}},
               {"controlStick", {{"ref", "Knob"}, {"component", "RectTransform"}}},
               {"maxDistanceDifference", maxDistance},
               {"aimJoystickButton", {{"ref", "Knob"}, {"component", "Button"}}}}}}}},
          {"children",
           {{{"name", "Area"}, {"components", {Rect({300, 300}), {{"type", "Image"}}, {{"type", "EventTrigger"}}}}},
            {{"name", "Knob"}, {"components", {Rect({80, 80}), {{"type", "Image"}}, {{"type", "Button"}}}}}}}};
}

inline nlohmann::json MoveStickJson(float maxDistance) {
  // Paths start at the root element even for components deeper down, hence "Joystick/Knob" on the
  // Joystick itself. Mind the braces when editing: nlohmann reads a list made up only of pairs
  // that begin with a string as an object, and other lists as arrays.
  return {{"name", "MoveStick"},
          {"components",
           {Rect({300, 150}),
            {{"type", "MoveController"},
             {"fields",
              {{"joystickController", {{"ref", "Joystick"}, {"component", "MotionJoystickController"}}},
               {"freezeOverlay", {{"ref", "Freeze"}, {"component", "RectTransform"}}}}}}}},
          {"children",
           {{{"name", "Joystick"},
             {"components",
              {Rect({300, 150}),
               {{"type", "Image"}},
               {{"type", "EventTrigger"}},
               {{"type", "MotionJoystickController"},
                {"fields",
                 {{"targetEventTrigger", {{"ref", "Joystick"}, {"component", "EventTrigger"}}},
                  {"targetControl", {{"ref", "Joystick/Knob"}, {"component", "RectTransform"}}},
                  {"joystickButton", {{"ref", "Joystick/Knob"}, {"component", "Button"}}},
                  {"maxMotionDistance", maxDistance}}}}}},
             {"children", {{{"name", "Knob"}, {"components", {Rect({80, 80}), {{"type", "Image"}}, {{"type", "Button"}}}}}}}},
            {{"name", "Freeze"}, {"components", {Rect({300, 150}), {{"type", "Image"}}}}}}}};
}

}  // namespace quillmoor::ui::testing
