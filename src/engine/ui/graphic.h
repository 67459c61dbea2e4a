#pragma once
// Drawn UI elements. A graphic fills its object's RectTransform rectangle; its canvas draws it
// (graphic.h only describes the quad). `raycastTarget` graphics are what pointer events hit:
// a hit needs the point inside the rect (min edges inclusive, max exclusive), the object active,
// the graphic enabled and every canvas group above letting rays through.
//
// C++ UiImage (engine::Image is the pixel buffer). Scene file types: "Image" — "texture" (a texture name or null: plain
// colour), "color", "raycastTarget"; "Text" — "text", "font", "fontSize" (line height in canvas units), "color",
// "alignment" (0 left, 1 centre, 2 right; vertically centred), "raycastTarget". Text is
// rasterized through the render module's text renderer.

#include <memory>
#include <string>

#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/group_chain.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

// One quad of a graphic in its local space.
struct GraphicQuad {
  std::shared_ptr<Texture> texture;  // null: plain colour
  Rect rect;
  Color color = Color::White();
};

class Graphic : public Component {
 public:
  Color GetColor() const noexcept { return color_; }
  void SetColor(Color color) noexcept { color_ = color; }
  bool GetRaycastTarget() const noexcept { return raycast_target_; }
  void SetRaycastTarget(bool value) noexcept { raycast_target_ = value; }

  // Its object's RectTransform rect (an empty rect without one).
  Rect GetRect() const;
  // Whether a world point lies inside the rect.
  bool ContainsWorldPoint(Vector3 world) const;
  // The quad to draw; false when nothing is drawn.
  virtual bool GetDrawQuad(GraphicQuad& out) const = 0;
  // Where the canvas groups above it sit, for CanvasGroup::Evaluate at every draw and hit test.
  CanvasGroupChain& KeptGroups() const noexcept { return kept_groups_; }

  template <class T>
  static void DescribeGraphic(ComponentType<T>& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycast_target_);
  }

 protected:
  Color color_ = Color::White();
  bool raycast_target_ = true;

 private:
  mutable CanvasGroupChain kept_groups_;
};

class UiImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const noexcept { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

  bool GetDrawQuad(GraphicQuad& out) const override;

  static void Describe(ComponentType<UiImage>& type);

 private:
  std::shared_ptr<Texture> texture_;
};

class Text : public Graphic {
 public:
  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& GetFont() const noexcept { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  float GetFontSize() const noexcept { return font_size_; }
  void SetFontSize(float size) noexcept { font_size_ = size; }
  TextAlignment GetAlignment() const noexcept { return alignment_; }
  void SetAlignment(TextAlignment alignment) noexcept { alignment_ = alignment; }

  // Rasterizes the text through the text renderer (false when nothing can be drawn).
  bool GetDrawQuad(GraphicQuad& out) const override;

  static void Describe(ComponentType<Text>& type);

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  float font_size_ = 32.0f;
  TextAlignment alignment_ = TextAlignment::Center;
  mutable std::shared_ptr<TextRenderer> raster_;  // detached: used only to rasterize
};

}  // namespace quillmoor::engine
