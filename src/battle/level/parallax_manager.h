#pragma once
// Moves and scales the layers of a battle background with the battle camera: with C the main
// camera's position and o its orthographic size, a layer gets scale s = scaleMultiplier ·
// (o / baseCameraScale − 1) + 1 and sits at f · C + globalOffset (its own z kept), where
// f = (speedMultiplier − 1) · s + 1 per axis. A layer of speed (1, 1) follows the camera exactly,
// one of (0, 0) at scale 1 stays at globalOffset.
//
// Template component "ParallaxManager" on a background's root, fields: "baseCameraScale" (35),
// "globalOffset" ([0, 0]), "layers" (a list of {"layer": child path, "speedMultiplier": [x, y],
// "scaleMultiplier": n}). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
class Camera;
class Transform;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine

namespace quillmoor::level {

struct ParallaxLayer {
  std::string layer;  // the layer's path below the manager's object
  engine::Vector2 speedMultiplier{1.0f, 1.0f};
  float scaleMultiplier = 1.0f;
};
void to_json(nlohmann::json& json, const ParallaxLayer& layer);
void from_json(const nlohmann::json& json, ParallaxLayer& layer);

// Where the camera system reports that it moved the cameras; the handler runs after each update.
struct CameraUpdateSource {
  std::function<int(std::function<void()>)> subscribe;
  std::function<void(int)> unsubscribe;
};

class ParallaxManager : public engine::Component {
 public:
  float baseCameraScale = 35.0f;
  engine::Vector2 globalOffset{0.0f, 0.0f};
  std::vector<ParallaxLayer> layers;

  // Follows `camera` (borrowed, outliving Deinitialize; null: the scene's main camera at each
  // update). With a source the layers move after each camera update it reports; without one,
  // in every late update. Throws std::invalid_argument naming a layer path that is not a child.
  void Initialize(engine::Camera* camera, CameraUpdateSource source = {});
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  void UpdateLayers();
  // The scale and position factor of a layer for a camera size.
  static float LayerScale(const ParallaxLayer& layer, float orthographicSize, float baseCameraScale);
  static engine::Vector2 LayerFactor(const ParallaxLayer& layer, float scale);

  static void Describe(engine::ComponentType<ParallaxManager>& type);

 protected:
  void LateUpdate() override;
  void OnDestroy() override { Deinitialize(); }

 private:
  engine::Camera* camera_ = nullptr;
  CameraUpdateSource source_;
  int token_ = 0;
  bool initialized_ = false;
  std::vector<engine::Transform*> transforms_;
};

}  // namespace quillmoor::level
