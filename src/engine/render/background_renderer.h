#pragma once
// What stands behind a scene: a sky gradient and parallax layers of scenery. Both fill the view
// of the camera that draws them (DrawList::view), so they need no size of their own; give them a
// low sorting order so they draw first. Neither allocates once its list has grown.
//
// SkyGradientRenderer: the view from `bottomColor` at its bottom edge to `topColor` at its top.
// Scene file type "SkyGradientRenderer", fields: "topColor", "bottomColor", and the renderer fields.
//
// ParallaxLayerRenderer: its texture repeated sideways in a band `height` units tall whose bottom
// edge lies `bottom` above the layer's object, tiles as wide as the texture's aspect gives
// (`tileWidth` overrides). With the view centred on the object the tiles start at it; moving the
// view sideways by d moves them by `parallax` · d (0: fixed in the world like the ground, 1: fixed
// on the screen, between: the farther away the nearer 1). Side views scroll sideways, so the band
// keeps its height. With `fillBelow` the texture's bottom row continues down to the
// view's bottom edge, so a hill never floats above a gap of sky. Tinted by `color`.
// Scene file type "ParallaxLayerRenderer", fields: "texture", "color", "bottom", "height",
// "tileWidth", "parallax", "fillBelow", and the renderer fields. Main thread only.

#include <memory>

#include "engine/render/renderer.h"

namespace quillmoor::engine {

class SkyGradientRenderer : public Renderer {
 public:
  Color topColor{0.36f, 0.62f, 0.92f, 1.0f};
  Color bottomColor{0.78f, 0.90f, 0.98f, 1.0f};

  void CollectDraws(DrawList& list) const override;
  static void Describe(ComponentType<SkyGradientRenderer>& type);
};

class ParallaxLayerRenderer : public Renderer {
 public:
  std::shared_ptr<Texture> texture;
  Color color = Color::White();
  float bottom = 0.0f;
  float height = 10.0f;
  float tileWidth = 0.0f;  // 0: from the texture's aspect
  float parallax = 0.0f;
  bool fillBelow = false;

  // The band's bottom edge, and where a tile starts for a view centred at `viewCentre` (world).
  float BandBottom() const;
  float TileOrigin(Vector2 viewCentre) const;
  float TileWidth() const;

  void CollectDraws(DrawList& list) const override;
  static void Describe(ComponentType<ParallaxLayerRenderer>& type);
};

}  // namespace quillmoor::engine
