/*
 * Turns a graphic's rectangle and its own fields into the quad a canvas draws, and tests points
 * against that rectangle. GetDrawQuad's output counts only when it returns true; Text passes its
 * fields to a kept rasterizer on each call that gets past the first check.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"

namespace quillmoor::engine {

Rect Graphic::GetRect() const {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return {};
  auto rect = object->GetComponent<RectTransform>();
  return rect ? rect->GetRect() : Rect{};
}

// The point is taken into local space and its z dropped, so a point off the graphic's plane can
// still hit.
bool Graphic::ContainsWorldPoint(Vector3 world) const {
  if (TryGetGameObject() == nullptr) return false;
  return GetRect().Contains(GetTransform().InverseTransformPoint(world).XY());
}

bool UiImage::GetDrawQuad(GraphicQuad& out) const {
  out.texture = texture_;
  out.rect = GetRect();
  out.color = color_;
  return out.rect.width != 0 && out.rect.height != 0;
}

void UiImage::Describe(ComponentType<UiImage>& type) {
  DescribeGraphic(type);
  type.Field("texture", &UiImage::texture_);
}

bool Text::GetDrawQuad(GraphicQuad& out) const {
  if (text_.empty() || font_size_ <= 0) return false;
  if (!raster_) raster_ = std::make_shared<TextRenderer>();
  raster_->SetText(text_);
  raster_->SetFont(font_);
  // The raster size is a whole number of at least 1, while SetSize gets the exact value: 0.3 gives
  // 1 and 0.3.
  raster_->SetFontSize(std::max(1, RoundToInt(font_size_)));
  raster_->SetAlignment(alignment_);
  raster_->SetSize(font_size_);
  out.texture = raster_->GetTextTexture();
  if (!out.texture) return false;
  const Vector2 size = raster_->GetWorldSize();
  const Rect area = GetRect();
  // With area.x -50, width 100 and text 40 wide, x is -50, -20 or 10.
  const float x = alignment_ == TextAlignment::Left     ? area.x
                  : alignment_ == TextAlignment::Center ? area.x + (area.width - size.x) * 0.5f
                                                        : area.x + area.width - size.x;
  out.rect = {x, area.y + (area.height - size.y) * 0.5f, size.x, size.y};
  out.color = color_;
  return true;
}

void Text::Describe(ComponentType<Text>& type) {
  DescribeGraphic(type);
  type.Field("text", &Text::text_)
      .Field("font", &Text::font_)
      .Field("fontSize", &Text::font_size_)
      .Field("alignment", &Text::alignment_);
}

}  // namespace quillmoor::engine
