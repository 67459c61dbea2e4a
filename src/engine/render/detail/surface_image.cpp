/*
 * Turns an SDL surface of whatever format into a tightly packed RGBA image by converting it first
 * and then copying it row by row.
 */
#include "engine/render/detail/surface_image.h"

#include <cstring>

namespace quillmoor::engine::render_detail {

std::optional<Image> TakeSurfaceImage(SDL_Surface* surface) {
  if (surface == nullptr) return std::nullopt;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // The source is freed before the conversion is checked, so a failed conversion leaves the caller
  // nothing to free.
  SDL_FreeSurface(surface);
  if (converted == nullptr) return std::nullopt;
  Image image(converted->w, converted->h);
  SDL_LockSurface(converted);
  // Rows are `pitch` bytes apart in the surface and tightly packed in the image.
  for (int y = 0; y < converted->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4,
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(y) * converted->pitch,
                static_cast<std::size_t>(image.width) * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return image;
}

}  // namespace quillmoor::engine::render_detail
