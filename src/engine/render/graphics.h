#pragma once
// The frame's drawing and screenshots.
//
// DrawFrame draws every active camera (by depth) into the window's framebuffer; the
// application calls it once per frame from Present, with the GL context current. Headless
// nothing calls it: components, draw lists and particle simulation still run, only the GL
// calls are skipped (the null back end). Without a current GL 3.3 context DrawFrame does
// nothing. Main thread only.

#include <filesystem>
#include <optional>

#include "engine/render/texture.h"

namespace quillmoor::engine {

class Graphics {
 public:
  // Draws the cameras into the default framebuffer of `width` × `height` pixels; without an
  // active camera it clears to black. False when there is no usable GL context.
  static bool DrawFrame(int width, int height);

  // Renders the scene as DrawFrame would into an offscreen framebuffer of that size and reads
  // it back (top row first). Empty when there is no usable GL context (logged).
  static std::optional<Image> CaptureScreenshot(int width, int height);
  // The same, written to a PNG file. False (logged) on failure.
  static bool SaveScreenshot(const std::filesystem::path& file, int width, int height);

  // Whether a GL 3.3 context is current and the back end could start on it.
  static bool IsGpuAvailable();
  // Drops every GL object made for the current context; call before destroying the context.
  static void ReleaseGpuResources();
};

}  // namespace quillmoor::engine
