#pragma once
// A full-screen cover picture drawn in screen space: it fills the view of the camera that draws
// it (DrawList::view, like the backgrounds), whatever its transform, and its material's float
// "_TextureScale" (kTextureScaleProperty) says how much of the screen the picture takes:
//   scale 1: the picture fills the view exactly;
//   scale s > 1: it shrinks to 1/s of the view about the view's centre, the rest stays uncovered;
//   scale s < 1: it grows about the centre beyond the view, so only its middle (s of its width
//   and height) shows;
//   scale 0 (or below): the picture's centre texel fills the whole view (fully covered).
// So a scale tweened from a large value down to 0 zooms the picture in until its middle covers
// everything; draw a picture whose middle is the cover colour. A material without the property
// draws at scale 1; a renderer-wide property block overrides the material.
//
// The picture is drawn untinted: `color` is the cover's colour (the colour a clear-screen camera
// takes to match it, see the cross-fade), used only when there is no texture (a plain cover).
// Scene file type "CoverRenderer", the SpriteRenderer's fields (size, pivot, flips and uvRect are
// not used). The built-in material "UI/TextureScaleCover" carries the property (1 at creation);
// give each cover its own copy (Renderer::GetMaterial) before changing it. Main thread only.

#include "engine/render/sprite_renderer.h"

namespace quillmoor::engine {

class CoverRenderer : public SpriteRenderer {
 public:
  static constexpr const char* kTextureScaleProperty = "_TextureScale";
  static constexpr const char* kMaterialName = "UI/TextureScaleCover";

  // The scale drawn now (see the top of this file).
  float GetTextureScale() const;

  // The drawn rectangle (left, bottom, width, height) and its texture rectangle (u0, v0, u1, v1)
  // in a view, for that scale: the picture's rectangle clipped to the view.
  static void Layout(Vector4 view, float scale, Vector4& rect, Vector4& uv);

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<CoverRenderer>& type) { DescribeSprite(type); }
};

}  // namespace quillmoor::engine
