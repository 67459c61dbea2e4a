/*
 * Shifts and scales background layers as a camera moves and zooms. Initialize resolves the layer
 * paths to transforms; after that UpdateLayers runs from the camera source's callback or, without
 * a source, from LateUpdate. It reads the camera once, then takes scale and factor layer by layer.
 * The lists layers and transforms_ are matched by index, so a change to layers calls for a new
 * Initialize.
 */
#include "battle/level/parallax_manager.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::level {

void to_json(nlohmann::json& json, const ParallaxLayer& layer) {
  json = {{"layer", layer.layer},
          {"speedMultiplier", {layer.speedMultiplier.x, layer.speedMultiplier.y}},
          {"scaleMultiplier", layer.scaleMultiplier}};
}

// The path is required and its absence throws. An absent multiplier keeps the value already in the
// struct, which is 1 for a fresh layer.
void from_json(const nlohmann::json& json, ParallaxLayer& layer) {
  layer.layer = json.at("layer").get<std::string>();
  if (json.contains("speedMultiplier")) {
    const auto& speed = json.at("speedMultiplier");
    layer.speedMultiplier = {speed.at(0).get<float>(), speed.at(1).get<float>()};
  }
  layer.scaleMultiplier = json.value("scaleMultiplier", layer.scaleMultiplier);
}

float ParallaxManager::LayerScale(const ParallaxLayer& layer, float orthographicSize, float baseCameraScale) {
  // A base of zero (or a camera without a size, headless) would divide into infinity: the layer
  // keeps scale 1.
  if (!(baseCameraScale > 0.0f) || !std::isfinite(orthographicSize)) return 1.0f;
  // At the base size the bracket is 0, so the scale is 1 whatever the multiplier. Multiplier 0.5,
  // size 70 and base 35 give 0.5 * (2 - 1) + 1 = 1.5.
  return layer.scaleMultiplier * (orthographicSize / baseCameraScale - 1.0f) + 1.0f;
}

engine::Vector2 ParallaxManager::LayerFactor(const ParallaxLayer& layer, float scale) {
  // Speed 0.5 at scale 1.5 gives -0.5 * 1.5 + 1 = 0.25, so a camera at x = 40 puts the layer at 10
  // plus the offset.
  return {(layer.speedMultiplier.x - 1.0f) * scale + 1.0f, (layer.speedMultiplier.y - 1.0f) * scale + 1.0f};
}

void ParallaxManager::Initialize(engine::Camera* camera, CameraUpdateSource source) {
  Deinitialize();
  // Collected aside, so a bad path throws with the manager left deinitialised and unsubscribed.
  std::vector<engine::Transform*> transforms;
  for (const auto& layer : layers) {
    engine::Transform* found = GetTransform().Find(layer.layer);
    if (found == nullptr)
      throw std::invalid_argument("Parallax layer '" + layer.layer + "' is not a child of " + GetGameObject().GetName());
    transforms.push_back(found);
  }
  transforms_ = std::move(transforms);
  camera_ = camera;
  source_ = std::move(source);
  if (source_.subscribe) token_ = source_.subscribe([this] { UpdateLayers(); });
  initialized_ = true;
}

void ParallaxManager::Deinitialize() {
  // Must run before source_ is cleared, which drops the function needed here. Token 0 stands for
  // no subscription.
  if (token_ != 0 && source_.unsubscribe) source_.unsubscribe(token_);
  token_ = 0;
  source_ = {};
  camera_ = nullptr;
  transforms_.clear();
  initialized_ = false;
}

void ParallaxManager::LateUpdate() {
  if (initialized_ && !source_.subscribe) UpdateLayers();
}

void ParallaxManager::UpdateLayers() {
  const engine::Camera* camera = camera_ != nullptr ? camera_ : engine::Camera::GetMain();
  if (camera == nullptr || transforms_.size() != layers.size()) return;
  const engine::Vector3 centre = camera->GetTransform().GetPosition();
  const float size = camera->GetOrthographicSize();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const float scale = LayerScale(layers[i], size, baseCameraScale);
    const engine::Vector2 factor = LayerFactor(layers[i], scale);
    engine::Transform& transform = *transforms_[i];
    const float z = transform.GetPosition().z;
    transform.SetPosition({factor.x * centre.x + globalOffset.x, factor.y * centre.y + globalOffset.y, z});
    transform.SetLocalScale({scale, scale, 1.0f});
  }
}

void ParallaxManager::Describe(engine::ComponentType<ParallaxManager>& type) {
  type.Field("baseCameraScale", &ParallaxManager::baseCameraScale)
      .Field("globalOffset", &ParallaxManager::globalOffset)
      .Field("layers", &ParallaxManager::layers);
}

}  // namespace quillmoor::level
