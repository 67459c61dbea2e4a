#pragma once
// Lets world renderers (skeletons, particle systems) live inside a canvas: placed on an object
// under a canvas, it gives every renderer on that object and below it the canvas's draw pass and
// sorting order each frame, so a screen-space canvas's skeleton draws in the UI pass, above the
// world and above the canvas's own graphics of the same order (drawn after them, being made
// later or nearer). Outside a canvas it changes nothing. Scene file type "CanvasRendererPass", no
// fields. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

class Canvas;
class Renderer;

// Added to the sorting-layer value of screen-space UI: far above any layer count.
inline constexpr int kScreenSpacePassLayerOffset = 1 << 24;

class CanvasRendererPass : public Component {
 public:
  // Applies the canvas's pass and order now (also done every late update).
  void Refresh();

  static void Describe(ComponentType<CanvasRendererPass>&) {}

 protected:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  // The canvas and the renderers the pass reaches, as found while StructureChanges() read
  // `seen_`; the pass and order are worked out and written on every refresh.
  Canvas* canvas_ = nullptr;
  std::vector<Renderer*> renderers_;
  std::uint64_t seen_ = ~std::uint64_t{0};
  // What the last refresh wrote the offsets for, and the map's write count after it.
  std::uint64_t written_structure_ = ~std::uint64_t{0};
  int written_offset_ = 0;
  std::uint64_t written_count_ = ~std::uint64_t{0};
};

}  // namespace quillmoor::engine
