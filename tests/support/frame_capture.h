#pragma once
// Screenshot tests of a 2D scene: draws and captures frames of the main camera's view, saves each
// under the test temp folder, and reads the pixel over a world point. Needs a GL context (the
// tests run under xvfb); header only, so only tests that link the renderer include it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace quillmoor::testing {

class FrameCapture {
 public:
  // The camera's view as it stands now; later moves of the camera are not followed.
  FrameCapture(engine::Camera& camera, int width, int height)
      : width_(width),
        height_(height),
        centre_(camera.GetTransform().GetPosition()),
        size_(camera.GetOrthographicSize()),
        sky_(camera.GetBackgroundColor()) {}

  std::optional<engine::Image> Shot(const char* file) const {
    EXPECT_TRUE(engine::Graphics::DrawFrame(width_, height_));
    auto image = engine::Graphics::CaptureScreenshot(width_, height_);
    EXPECT_TRUE(image.has_value());
    if (image) image->SavePng(std::filesystem::path(::testing::TempDir()) / file);
    return image;
  }

  engine::Color32 Pixel(const engine::Image& image, engine::Vector2 world) const {
    const float halfWidth = size_ * width_ / height_;
    return image.GetPixel(static_cast<int>((world.x - centre_.x + halfWidth) / (2 * halfWidth) * width_),
                          static_cast<int>((centre_.y + size_ - world.y) / (2 * size_) * height_));
  }

  // The camera's clear colour, within a small tolerance.
  bool IsSky(engine::Color32 c) const {
    return std::abs(c.r - sky_.r * 255) < 10 && std::abs(c.g - sky_.g * 255) < 10 && std::abs(c.b - sky_.b * 255) < 10;
  }

 private:
  int width_;
  int height_;
  engine::Vector3 centre_;
  float size_;
  engine::Color sky_;
};

}  // namespace quillmoor::testing
