#pragma once
// The draw pass of a renderer that lives inside a UI canvas: an offset added to its sorting
// layer's value, so that it draws in the UI's pass instead of the world's (CanvasRendererPass in
// engine/ui sets it). Kept beside the renderers rather than in each: almost none has one. A
// destroyed renderer's entry goes with it. Main thread only.

namespace quillmoor::engine {

class Renderer;

// 0 (the world's pass) unless set.
int GetRendererDrawPassOffset(const Renderer& renderer);
// 0 removes the entry.
void SetRendererDrawPassOffset(const Renderer& renderer, int offset);

}  // namespace quillmoor::engine
