#pragma once
// A battle's worth of what the decals meet: a terrain object with the decal controller and the
// lighting, the two hubs, the gameplay pool, an updater stepped with the frame loop, and real
// decal templates from content/.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/decals/decal_controller.h"
#include "battle/terrain/decals/register_decal_components.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/updater/updater_service.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::terrain::testing {

inline constexpr int kGroundLayer = 8;
inline constexpr float kFrame = 1.0f / 60.0f;

class DecalsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    engine::PhysicsWorld::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    TerrainRefreshDataPool::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterDecalComponents();

    scheme = ColorScheme::FromJson(nlohmann::json::parse(R"({
      "decalSpotColor": [0.2, 0.3, 0.4, 0.8],
      "decalCrackColor": [0.5, 0.1, 0.1, 1.0],
      "decalBloodColor": [0.9, 0.0, 0.0, 1.0],
      "overridenExplosionDecals": [{"type": "Decal_Big", "decalTemplate": "decals/Decal_Ice"},
                                   {"type": "Custom", "name": "Decal_Blood", "decalTemplate": "decals/Decal_Small"},
                                   {"type": "Decal_Medium", "decalTemplate": "Decal_Small"}]
    })"));
    terrain = engine::GameObject::Create("Terrain");
    fx = terrain->AddComponent<TerrainFxController>();
    controller = terrain->AddComponent<DecalController>();
    controller->SetContactFilter(engine::ContactFilter2D::Layers(1u << kGroundLayer));
    updater = std::make_shared<foundation::UpdaterService>();
    controller->Initialize(flow, events, &scheme, fx.get(), updater);
  }

  void TearDown() override {
    controller->Deinitialize();
    engine::Tweens::KillAll();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // Frames of the game clock: tweens through the frame loop, the updater's per-frame calls.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine::FrameLoop::Step(kFrame);
      updater->CustomUpdate(kFrame);
    }
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f) + 2); }

  // A slab of ground from x0 to x1 whose top is y = 0.
  std::shared_ptr<engine::GameObject> AddGround(float x0, float x1) {
    auto ground = engine::GameObject::Create("Ground");
    ground->SetLayer(kGroundLayer);
    ground->GetTransform().SetPosition({(x0 + x1) * 0.5f, -1.0f, 0.0f});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({x1 - x0, 2.0f});
    return ground;
  }

  std::shared_ptr<Decal> Template(const char* name = "decals/Decal_Default") { return Decal::LoadTemplate(name); }

  // A still decal through the hub; scale 1 makes the default template one unit across.
  std::shared_ptr<BaseDecal> Paint(engine::Vector3 position, std::optional<float> delay = std::nullopt,
                                   engine::Vector3 scale = engine::Vector3::One()) {
    events.CreateDecal(DecalData(Template(), position, delay, scale));
    return controller->ActiveDecals().back();
  }

  ColorScheme scheme;
  level::LevelFlowEvents flow;
  TerrainEvents events;
  std::shared_ptr<engine::GameObject> terrain;
  std::shared_ptr<TerrainFxController> fx;
  std::shared_ptr<DecalController> controller;
  std::shared_ptr<foundation::UpdaterService> updater;
};

}  // namespace quillmoor::terrain::testing
