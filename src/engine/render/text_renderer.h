#pragma once
// World-space text, drawn through SDL2_ttf: the text is rasterized once into a texture (again
// only when text, font, font size or alignment change) and drawn as a quad tinted with the
// colour. Line breaks ("\n") start new lines.
//
// `size` is the height of one line in world units; `fontSize` is the raster's pixel size (its
// sharpness). Alignment places the transform's position at the left edge, the centre or the
// right edge of the block; vertically the block is centred. Fonts: "<font>" is
// content/fonts/<font>.ttf, else the system's DejaVu fonts (/usr/share/fonts/truetype/dejavu).
//
// Scene file type "TextRenderer", fields: "text", "font", "fontSize", "size", "color",
// "alignment" (0 left, 1 centre, 2 right), and the renderer fields.

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace quillmoor::engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextRenderer : public Renderer {
 public:
  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& GetFont() const noexcept { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  int GetFontSize() const noexcept { return font_size_; }
  void SetFontSize(int pixels) noexcept { font_size_ = pixels; }
  float GetSize() const noexcept { return size_; }
  void SetSize(float worldLineHeight) noexcept { size_ = worldLineHeight; }
  Color GetColor() const noexcept { return color_; }
  void SetColor(Color color) noexcept { color_ = color; }
  TextAlignment GetAlignment() const noexcept { return alignment_; }
  void SetAlignment(TextAlignment alignment) noexcept { alignment_ = alignment; }

  // The rasterized text (white on transparent); null for empty text or a font that cannot be
  // opened (logged once per font).
  std::shared_ptr<Texture> GetTextTexture() const;
  // The block's size in local world units; zero when nothing is drawn.
  Vector2 GetWorldSize() const;

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<TextRenderer>& type);

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  int font_size_ = 48;
  float size_ = 0.5f;
  Color color_ = Color::White();
  TextAlignment alignment_ = TextAlignment::Center;

  struct Raster {
    std::string text, font;
    int font_size = 0;
    TextAlignment alignment = TextAlignment::Left;
    int line_height = 0;
    std::shared_ptr<Texture> texture;
    bool made = false;
  };
  mutable Raster raster_;
};

}  // namespace quillmoor::engine
