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
  // The camera is followed as it moves (its letterboxed rectangle included); its clear colour is
  // taken now.
  FrameCapture(engine::Camera& camera, int width, int height)
      : camera_(&camera), width_(width), height_(height), sky_(camera.GetBackgroundColor()) {}

  std::optional<engine::Image> Shot(const char* file) const {
    EXPECT_TRUE(engine::Graphics::DrawFrame(width_, height_));
    auto image = engine::Graphics::CaptureScreenshot(width_, height_);
    EXPECT_TRUE(image.has_value());
    if (image) image->SavePng(std::filesystem::path(::testing::TempDir()) / file);
    return image;
  }

  // The image pixel (0, 0 at the top-left) over a world point.
  engine::Vector2 ToPixel(engine::Vector2 world) const {
    const engine::Vector2 screen = camera_->WorldToScreenPoint({world.x, world.y, 0.0f}, width_, height_);
    return {screen.x, static_cast<float>(height_) - screen.y};
  }
  engine::Color32 Pixel(const engine::Image& image, engine::Vector2 world) const {
    const engine::Vector2 p = ToPixel(world);
    return image.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // The camera's clear colour, within a small tolerance.
  bool IsSky(engine::Color32 c) const {
    return std::abs(c.r - sky_.r * 255) < 10 && std::abs(c.g - sky_.g * 255) < 10 && std::abs(c.b - sky_.b * 255) < 10;
  }

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }

 private:
  engine::Camera* camera_;
  int width_;
  int height_;
  engine::Color sky_;
};

}  // namespace quillmoor::testing
