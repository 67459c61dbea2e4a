#pragma once
// Internal: the OpenGL 3.3 back end. Only graphics.cpp, screenshot.cpp and texture.cpp use it.
// Every call needs a current GL context; headless runs never reach here.

#include "engine/render/texture.h"

namespace quillmoor::engine {
class Camera;
struct DrawList;
}  // namespace quillmoor::engine

namespace quillmoor::engine::render_detail {

// A GL 3.3 context is current on this thread.
bool HasContext();
// Builds the program and buffers for the current context once; false (logged) when it fails.
bool EnsureGl();
// Drops every GL object of the current context (call before the context goes away).
void ReleaseGl();
// Deletes the texture's GL copy when it belongs to the live context.
void ReleaseTexture(Texture::GpuState& state);

// Draws the enabled cameras into the bound framebuffer of `width` × `height` pixels.
void DrawCameras(int width, int height);

}  // namespace quillmoor::engine::render_detail
