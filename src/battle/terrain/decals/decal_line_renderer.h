#pragma once
// A line drawn as a flat strip through its points (world space), `width` wide, with its colour
// blended from the start colour at the first point to the end colour at the last. The texture is
// the property block's "_MainTex" when set (see Renderer), stretched once along the line.
// Scene file type "DecalLineRenderer", fields "width", "startColor", "endColor" and the renderer
// fields. Main thread only.

#include <vector>

#include "engine/render/renderer.h"

namespace quillmoor::terrain {

class DecalLineRenderer : public engine::Renderer {
 public:
  static void Describe(engine::ComponentType<DecalLineRenderer>& type);

  int GetPositionCount() const noexcept { return static_cast<int>(positions_.size()); }
  // Grows with copies of the last point (the origin when empty), or drops points at the end.
  void SetPositionCount(int count);
  // Throws std::out_of_range for a bad index.
  engine::Vector3 GetPosition(int index) const;
  void SetPosition(int index, engine::Vector3 position);
  const std::vector<engine::Vector3>& GetPositions() const noexcept { return positions_; }

  engine::Color GetStartColor() const noexcept { return start_color_; }
  void SetStartColor(engine::Color color) noexcept { start_color_ = color; }
  engine::Color GetEndColor() const noexcept { return end_color_; }
  void SetEndColor(engine::Color color) noexcept { end_color_ = color; }
  float GetWidth() const noexcept { return width_; }
  void SetWidth(float width) noexcept { width_ = width; }

  void CollectDraws(engine::DrawList& list) const override;

 private:
  std::vector<engine::Vector3> positions_;
  engine::Color start_color_ = engine::Color::White();
  engine::Color end_color_ = engine::Color::White();
  float width_ = 0.5f;
};

}  // namespace quillmoor::terrain
