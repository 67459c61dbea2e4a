#pragma once
// Plays a sprite sheet on the SpriteRenderer of its object (a blast, a flash).
//
// The texture is a grid of `columns` × `rows` frames read left to right, top row first;
// `frameCount` of them (0: the whole grid) play at `framesPerSecond` on the scaled frame clock,
// so stepped clocks in tests give the same frames. A looping sheet starts over; otherwise the
// last frame holds, or with `hideWhenDone` the renderer is switched off when the sheet ends.
// Playing starts whenever the object is enabled with `playOnEnable` (the default: a pooled blast
// plays again each time it is reused) or at Play.
//
// Scene file type "SpriteSheetAnimation", fields: "columns", "rows", "frameCount",
// "framesPerSecond", "loop", "playOnEnable", "hideWhenDone"; wired operation "Play". Main thread
// only.

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

class SpriteRenderer;

class SpriteSheetAnimation : public Component {
 public:
  int columns = 1;
  int rows = 1;
  int frameCount = 0;
  float framesPerSecond = 24.0f;
  bool loop = false;
  bool playOnEnable = true;
  bool hideWhenDone = true;

  // From the first frame, with the renderer switched on.
  void Play();
  void Stop() noexcept { playing_ = false; }
  bool IsPlaying() const noexcept { return playing_; }
  // The frame shown; -1 before the first.
  int GetFrame() const noexcept { return frame_; }
  // frameCount, or the grid's size when it is 0 (at least 1).
  int GetFrameCount() const noexcept;
  // Advances the sheet by `seconds` (Update does it with the frame time).
  void Advance(float seconds);

  // The texture rectangle (left, bottom, width, height) of a frame of such a grid.
  static Vector4 FrameRect(int frame, int columns, int rows) noexcept;

  static void Describe(ComponentType<SpriteSheetAnimation>& type);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(int frame);

  float time_ = 0.0f;
  int frame_ = -1;
  bool playing_ = false;
};

}  // namespace quillmoor::engine
