#pragma once
// Two sides of template tanks built by the real team manager on the shot tests' flat ground, with
// the battle's real hubs, and a screen-space canvas (1280 × 720 pixels, scale 1, no camera: a
// screen point is its canvas point less the half screen) that the views are built under in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contracts/teams/service_interfaces.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "teams/team_test_support.h"
#include "ui/hud_views/register_hud_views.h"

namespace quillmoor::ui::testing {

using settings::TeamType;
using teams::testing::kWeaponId;
using vehicles::ActorType;

// The particle service the UI effects spawn through, as the game's start-up provides it.
class ParticleServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
};

// UI effects spawn from here on (the test's tear-down puts an empty container back).
// A second root canvas at a constant three pixels a unit, for moving a view under another canvas.
inline std::shared_ptr<engine::GameObject> MakeOtherCanvas() {
  auto root = engine::GameObject::Create("Other canvas");
  root->AddComponent<engine::RectTransform>();
  auto canvas = root->AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
  canvas->SetScaleFactor(3.0f);
  canvas->UpdateCanvas();
  return root;
}

inline void ProvideParticles() {
  auto services = std::make_shared<ParticleServices>();
  services->particles = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
  foundation::CachedServices::OverrideServicesContainer(services);
}

class HudViewsTest : public teams::testing::TemplateServicesTest {
 protected:
  void SetUp() override {
    TemplateServicesTest::SetUp();
    RegisterHudViewComponents();
    engine::Input::SetScreenSize(1280, 720);
    manager_.tankControllerTemplate = controllerTemplate_;
    manager_.tankPresentationSettingsByActorTypes = {{ActorType::Player, vehicles::VehiclePresentationSettings{}},
                                                     {ActorType::Ai, AiPresentation()}};
    manager_.teamPositions = {{TeamType::Left, 0.3f, 3.0f, vehicles::VehicleDirection::Right},
                              {TeamType::Right, 0.7f, 3.0f, vehicles::VehicleDirection::Left}};
    screen_ = engine::GameObject::Create("Screen");
    screen_->AddComponent<engine::RectTransform>();
    auto canvas = screen_->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas->UpdateCanvas();
  }
  void TearDown() override {
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    engine::Tweens::KillAll();
    if (screen_) engine::DestroyImmediate(*screen_);
    manager_.Deinitialize();
    TeamTest::TearDown();
  }

  static vehicles::VehiclePresentationSettings AiPresentation() {
    vehicles::VehiclePresentationSettings ai;
    ai.IsControlsVisible = false;
    ai.IsPerfectsVisible = false;
    return ai;
  }

  static teams::VehicleCreationDataList Copies(const std::string& id, ActorType actor, int count, int health) {
    teams::VehicleCreationDataList list;
    for (int i = 0; i < count; ++i) list.push_back(CreationData(id, {.actor = actor, .baseHealth = health}));
    return list;
  }
  // Wave 0 of the left side, then each right wave's size.
  static std::shared_ptr<teams::MatchmakingData> LineUp(int left, std::vector<int> rightWaves, int health = 100) {
    std::vector<teams::MatchmakingWaveDataPtr> waves{
        std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, Copies("blue", ActorType::Player, left, health))};
    int total = 0;
    for (std::size_t w = 0; w < rightWaves.size(); ++w) {
      waves.push_back(std::make_shared<teams::MatchmakingWaveData>(static_cast<int>(w), TeamType::Right,
                                                                   Copies("red", ActorType::Ai, rightWaves[w], health)));
      total += rightWaves[w];
    }
    return std::make_shared<teams::MatchmakingData>(waves, left, total);
  }
  void Start(std::shared_ptr<teams::MatchmakingData> lineUp) {
    auto data = TeamData(std::move(lineUp));
    data.AffectEvents = &affect_events_;
    manager_.Initialize(std::move(data));
    manager_.InitializeNewVehicles();
    engine::PhysicsWorld::SyncTransforms();
  }
  vehicles::VehicleController& Tank(TeamType team, int index) {
    return *manager_.Teams().at(team)->VehicleEntities()[static_cast<std::size_t>(index)]->Controller();
  }
  vehicles::VehicleEntity& Entity(TeamType team, int index) {
    return *manager_.Teams().at(team)->VehicleEntities()[static_cast<std::size_t>(index)];
  }
  void Kill(vehicles::VehicleController& tank) {
    tank.ApplyFatalDamage();
    manager_.ShowNewDeath();
  }
  // The player's action as the turn flow starts it.
  void StartPlayerAction(TeamType team) {
    teams::Team& side = *manager_.Teams().at(team);
    flow_.StartPlayerAction(side, *side.ActingVehicleEntity());
  }

  // A child of the screen with a rectangle of `size` around the screen's centre.
  std::shared_ptr<engine::GameObject> Child(const std::string& name, engine::Vector2 size,
                                            engine::GameObject* parent = nullptr) {
    auto object = engine::GameObject::Create(name);
    object->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : &screen_->GetTransform(), false);
    auto rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->Apply();
    return object;
  }

  teams::TeamManager manager_;
  std::shared_ptr<engine::GameObject> screen_;
};

}  // namespace quillmoor::ui::testing
