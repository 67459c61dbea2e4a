/*
 * Steps a sprite sheet by elapsed time and shows the current frame by setting the sprite
 * renderer's texture rectangle. Play resets the clock, then each Update advances it until the
 * sheet ends or is stopped.
 */
#include "engine/render/sprite_sheet_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {

int SpriteSheetAnimation::GetFrameCount() const noexcept {
  const int grid = std::max(1, columns) * std::max(1, rows);
  // Capped at the grid: 10 frames asked of a 4 × 2 sheet give 8.
  return frameCount > 0 ? std::min(frameCount, grid) : grid;
}

Vector4 SpriteSheetAnimation::FrameRect(int frame, int columns, int rows) noexcept {
  columns = std::max(1, columns);
  rows = std::max(1, rows);
  frame = std::clamp(frame, 0, columns * rows - 1);
  const float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
  // In a 4 × 2 grid frame 5 is column 1, row 1: left 0.25, bottom 1 − 2 × 0.5 = 0.
  const int column = frame % columns, row = frame / columns;
  // Row 0 is the top of the image; texture coordinates start at its bottom.
  return {static_cast<float>(column) * w, 1.0f - static_cast<float>(row + 1) * h, w, h};
}

void SpriteSheetAnimation::Play() {
  time_ = 0.0f;
  // No real frame equals -1, so Show(0) writes the rectangle even if frame 0 was already showing.
  frame_ = -1;
  playing_ = true;
  if (auto renderer = GetGameObject().GetComponent<SpriteRenderer>()) renderer->SetEnabled(true);
  Show(0);
}

void SpriteSheetAnimation::Advance(float seconds) {
  if (!playing_) return;
  time_ += std::max(0.0f, seconds);
  const int count = GetFrameCount();
  // Computed from total time, so a long step skips frames. With 8 frames at 10 per second, 0.85 s
  // gives frame 8: a loop shows 0, otherwise 7 holds. A rate of zero or less stays on frame 0 and
  // never ends.
  int frame = framesPerSecond > 0.0f ? static_cast<int>(std::floor(time_ * framesPerSecond)) : 0;
  if (frame >= count) {
    if (loop) {
      frame %= count;
    } else {
      playing_ = false;
      if (hideWhenDone) {
        if (auto renderer = GetGameObject().GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
        return;
      }
      frame = count - 1;
    }
  }
  Show(frame);
}

void SpriteSheetAnimation::Show(int frame) {
  // Skips the component lookup while the frame is unchanged; a new grid size therefore shows only
  // at the next frame change.
  if (frame == frame_) return;
  frame_ = frame;
  if (auto renderer = GetGameObject().GetComponent<SpriteRenderer>())
    renderer->SetUvRect(FrameRect(frame, columns, rows));
}

void SpriteSheetAnimation::OnEnable() {
  if (playOnEnable) Play();
}

void SpriteSheetAnimation::Update() { Advance(static_cast<float>(Time::GetDeltaTime())); }

void SpriteSheetAnimation::Describe(ComponentType<SpriteSheetAnimation>& type) {
  type.Field("columns", &SpriteSheetAnimation::columns)
      .Field("rows", &SpriteSheetAnimation::rows)
      .Field("frameCount", &SpriteSheetAnimation::frameCount)
      .Field("framesPerSecond", &SpriteSheetAnimation::framesPerSecond)
      .Field("loop", &SpriteSheetAnimation::loop)
      .Field("playOnEnable", &SpriteSheetAnimation::playOnEnable)
      .Field("hideWhenDone", &SpriteSheetAnimation::hideWhenDone)
      .Operation("Play", &SpriteSheetAnimation::Play);
}

}  // namespace quillmoor::engine
