#pragma once
// Floating damage numbers. Each Announce shows the value as text at a world point under the
// announce container; the number rises and fades out over its duration, then its object is hidden
// and kept for the next number. Numbers draw as engine text; headless they are simply never
// rasterized.
//
// Template type "DamageAnnouncersManager", fields (the look): "textFormat" ("-{0}", {0} the value
// rounded to an integer), "font" ("DejaVuSans-Bold"), "fontSize" (raster pixels, 48), "size" (world
// line height, 0.6), "color", "sortingOrder" (60), "rise" (world units, 1.5), "duration" (seconds,
// 0.9), "fadeDelay" (seconds before the fade starts, 0.35). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"

namespace quillmoor::engine {
class GameObject;
class TextRenderer;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::level {

class DamageAnnouncersManager : public engine::Component {
 public:
  std::string textFormat = "-{0}";
  std::string font = "DejaVuSans-Bold";
  int fontSize = 48;
  float size = 0.6f;
  engine::Color color{1.0f, 0.86f, 0.3f, 1.0f};
  int sortingOrder = 60;
  float rise = 1.5f;
  float duration = 0.9f;
  float fadeDelay = 0.35f;

  DamageAnnouncersManager();
  ~DamageAnnouncersManager() override;

  // Numbers are made under `announceContainer` (borrowed; null: under the manager's own object).
  void Initialize(engine::Transform* announceContainer);
  // Shows `value` at the world point (x, y), at the container's depth.
  void Announce(float value, engine::Vector2 position);
  // Stops every number and destroys their objects.
  void Deinitialize();

  // The numbers on show, oldest first, and how many hidden ones wait for reuse.
  std::vector<const engine::TextRenderer*> ShownTexts() const;
  int PooledCount() const noexcept { return static_cast<int>(pooled_.size()); }

  static void Describe(engine::ComponentType<DamageAnnouncersManager>& type);

 protected:
  void OnDestroy() override;

 private:
  struct Announcer {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<engine::TextRenderer> text;
    engine::Tween tween;
  };

  engine::Transform& Container() const;
  std::unique_ptr<Announcer> TakeAnnouncer();
  void Recycle(Announcer* announcer);

  engine::Transform* container_ = nullptr;
  std::vector<std::unique_ptr<Announcer>> shown_;
  std::vector<std::unique_ptr<Announcer>> pooled_;
};

}  // namespace quillmoor::level
