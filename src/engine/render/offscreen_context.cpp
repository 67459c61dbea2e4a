/*
 * Opens a hidden window for its OpenGL context and hands it out only once the renderer can use it.
 */
#include "engine/render/offscreen_context.h"

#include "engine/platform/platform.h"
#include "engine/render/graphics.h"

namespace quillmoor::engine {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& whyNot) {
  // Tests default to SDL's dummy driver, which has no OpenGL.
  if (!Platform::UseX11Video(whyNot)) return nullptr;
  auto window = Platform::OpenWindow({.title = "offscreen", .width = 64, .height = 64, .hidden = true}, whyNot);
  if (window == nullptr) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<OffscreenContext> made(new OffscreenContext());
  made->window_ = std::move(window);
  if (!Graphics::IsGpuAvailable()) {
    whyNot = "the renderer cannot start on this OpenGL context";
    return nullptr;
  }
  return made;
}

OffscreenContext::OffscreenContext() = default;

OffscreenContext::~OffscreenContext() {
  // Must precede closing the window, since freeing OpenGL objects needs their context.
  Graphics::ReleaseGpuResources();
  window_.reset();
}

}  // namespace quillmoor::engine
