/*
 * Keeps one process-wide pair of modes behind static accessors and works out the effective mode at
 * each read. Setters only store, so whoever changes a mode must also bring the shader keywords up
 * to date.
 */
#include "battle/terrain/lighting/light_render_mode.h"

namespace quillmoor::terrain {
namespace {

struct Modes {
  LightRenderMode requested = LightRenderMode::Auto;
  LightRenderMode automatic = LightRenderMode::Bump;
};

// Built on the first call, so it is ready whichever accessor runs first.
Modes& State() {
  static Modes modes;
  return modes;
}

}  // namespace

LightRenderMode LightRenderModes::Requested() noexcept { return State().requested; }
LightRenderMode LightRenderModes::Automatic() noexcept { return State().automatic; }

LightRenderMode LightRenderModes::Effective() noexcept {
  return State().requested == LightRenderMode::Auto ? State().automatic : State().requested;
}

void LightRenderModes::SetRequested(LightRenderMode mode) noexcept { State().requested = mode; }
void LightRenderModes::SetAutomatic(LightRenderMode mode) noexcept { State().automatic = mode; }
void LightRenderModes::Reset() noexcept { State() = Modes{}; }

}  // namespace quillmoor::terrain
