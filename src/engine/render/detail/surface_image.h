#pragma once
// Inside the render module only: SDL surfaces (from the image and font libraries) into Images.

#include <SDL.h>

#include <optional>

#include "engine/render/texture.h"

namespace quillmoor::engine::render_detail {

// Copies the surface, whatever its pixel format, into an RGBA image (top row first) and frees
// the surface. Empty when the surface is null or cannot be converted.
std::optional<Image> TakeSurfaceImage(SDL_Surface* surface);

}  // namespace quillmoor::engine::render_detail
