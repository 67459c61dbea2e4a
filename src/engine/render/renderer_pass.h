#pragma once
// The draw pass of a renderer that lives inside a UI canvas: an offset added to its sorting
// layer's value, so that it draws in the UI's pass instead of the world's (CanvasRendererPass in
// engine/ui sets it). Kept beside the renderers rather than in each: almost none has one. A
// destroyed renderer's entry goes with it. Main thread only.

#include <cstdint>

namespace quillmoor::engine {

class Renderer;

// 0 (the world's pass) unless set.
int GetRendererDrawPassOffset(const Renderer& renderer);
// 0 removes the entry.
void SetRendererDrawPassOffset(const Renderer& renderer, int offset);
// Counts every set that changed an entry and every entry a destroyed renderer took with it: a
// writer that finds the count where its own last writes left it knows its entries still hold
// what it wrote.
std::uint64_t DrawPassOffsetWrites() noexcept;

}  // namespace quillmoor::engine
