#pragma once
// An orthographic camera: it looks along +z from its transform's position, showing
// `orthographicSize` world units above and below its centre and as much sideways as the
// screen's aspect gives. Rotation about z turns the view; scale is ignored.
//
// Cameras draw in ascending `depth`; each clears to its background colour first unless its
// clear mode is Nothing. A renderer is drawn by a camera when its object's layer bit is set in
// the camera's culling mask. Screen positions are pixels with (0, 0) at the bottom-left.
//
// A camera with a fixed `aspect` (width / height of its view, 0: the screen's) draws into the
// largest rectangle of that aspect centred on the screen; the bars beside or above it are cleared
// to `letterboxColor`. FrameRect fits a world rectangle that way, so the whole of it shows at any
// window size. Conversions and the view projection follow that rectangle.
//
// Scene file type "Camera", fields: "orthographicSize", "backgroundColor", "clear"
// (0 solid colour, 1 nothing), "depth", "cullingMask", "aspect", "letterboxColor". Main thread only.

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace quillmoor::engine {

enum class CameraClear { SolidColor = 0, Nothing = 1 };

// Pixels of the screen, (0, 0) at the bottom-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float GetOrthographicSize() const noexcept { return orthographic_size_; }
  void SetOrthographicSize(float size) noexcept { orthographic_size_ = size; }
  Color GetBackgroundColor() const noexcept { return background_; }
  void SetBackgroundColor(Color color) noexcept { background_ = color; }
  CameraClear GetClear() const noexcept { return clear_; }
  void SetClear(CameraClear clear) noexcept { clear_ = clear; }
  float GetDepth() const noexcept { return depth_; }
  void SetDepth(float depth) noexcept { depth_ = depth; }
  std::uint32_t GetCullingMask() const noexcept { return culling_mask_; }
  void SetCullingMask(std::uint32_t mask) noexcept { culling_mask_ = mask; }
  bool Sees(int layer) const noexcept { return layer >= 0 && layer < 32 && (culling_mask_ >> layer) & 1u; }
  // 0 (the default): the view takes the screen's aspect.
  float GetAspect() const noexcept { return aspect_; }
  void SetAspect(float aspect) noexcept { aspect_ = aspect > 0.0f ? aspect : 0.0f; }
  Color GetLetterboxColor() const noexcept { return letterbox_; }
  void SetLetterboxColor(Color color) noexcept { letterbox_ = color; }
  // Shows exactly the world rectangle (left, bottom, width, height) at any screen size: centres
  // the camera on it (z kept), sets the size to half its height and the aspect to its own.
  // Ignored for a rectangle without area.
  void FrameRect(float left, float bottom, float width, float height);

  // Where the camera draws on a screen of that size: the whole screen without a fixed aspect.
  PixelRect GetPixelRect(int width, int height) const noexcept;
  // The world rectangle the camera shows (left, bottom, width, height) on such a screen, before
  // rotation.
  Vector4 GetWorldView(int width, int height) const noexcept;

  // The world → screen conversion's terms for a screen of that size, read once for many points:
  // the same bits as WorldToScreenPoint while the camera stays as it was.
  struct ScreenMapping {
    float rect_x = 0, rect_y = 0, rect_width = 0, rect_height = 0;
    float centre_x = 0, centre_y = 0, cos = 1, sin = 0, half_w = 1, half_h = 1;
    Vector2 Map(Vector3 world) const noexcept {
      const float dx = world.x - centre_x, dy = world.y - centre_y;
      const float vx = dx * cos - dy * sin;
      const float vy = dx * sin + dy * cos;
      return {rect_x + (vx / half_w + 1.0f) * 0.5f * rect_width, rect_y + (vy / half_h + 1.0f) * 0.5f * rect_height};
    }
  };
  ScreenMapping WorldToScreenMapping(int width, int height) const;

  // Conversions for a screen of `width` × `height` pixels; z of a world point is dropped.
  Vector2 WorldToScreenPoint(Vector3 world, int width, int height) const;
  Vector3 ScreenToWorldPoint(Vector2 screen, int width, int height) const;
  // Column-major 4×4 world → clip matrix of the camera's pixel rectangle on that screen.
  void GetViewProjection(int width, int height, float out[16]) const;

  // The draw list of this camera: its visible renderers, sorted back to front. The list's view
  // is the camera's world view on a screen of that size (without a size: a 16:9 screen, or the
  // fixed aspect).
  void BuildDrawList(DrawList& list, int width = 0, int height = 0) const;

  // Cameras enabled on active objects, by ascending depth (equal depths in enabling order).
  static std::vector<Camera*> GetActiveCameras();
  // The first active camera tagged "MainCamera", else the first active camera; null if none.
  static Camera* GetMain();

  static void Describe(ComponentType<Camera>& type);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographic_size_ = 5.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clear_ = CameraClear::SolidColor;
  float depth_ = 0.0f;
  std::uint32_t culling_mask_ = 0xFFFFFFFFu;
  float aspect_ = 0.0f;
  Color letterbox_ = Color::Black();
  bool registered_ = false;
};

}  // namespace quillmoor::engine
