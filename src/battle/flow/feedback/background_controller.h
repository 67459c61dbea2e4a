#pragma once
// The battle's background: made once per battle from the colour scheme's background template
// under this controller, moved with the camera by the template's ParallaxManager, and shown only
// while the developer switch EnableBackground is on. Main thread only.
//
// Level-scene component "BackgroundController" (no fields).

#include <memory>
#include <stdexcept>

#include "battle/level/parallax_manager.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
class Camera;
class GameObject;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine
namespace quillmoor::terrain {
class ColorScheme;
}

namespace quillmoor::level {

class BackgroundException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BackgroundController : public engine::Component {
 public:
  BackgroundController();
  ~BackgroundController() override;

  // Creates the scheme's background (its template must carry a ParallaxManager, else
  // BackgroundException) and lets it follow `camera` (borrowed; null: the main camera) after each
  // update `cameraUpdates` reports (empty: every late update). The template's load errors pass.
  void Initialize(engine::Camera* camera, const terrain::ColorScheme& colorScheme,
                  CameraUpdateSource cameraUpdates = {});
  void Deinitialize();
  void UpdateBackgroundState();

  ParallaxManager* CreatedBackground() const noexcept { return created_background_.get(); }

  static void Describe(engine::ComponentType<BackgroundController>&) {}

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  std::shared_ptr<engine::GameObject> background_object_;
  std::shared_ptr<ParallaxManager> created_background_;
  int switch_token_ = 0;
};

}  // namespace quillmoor::level
