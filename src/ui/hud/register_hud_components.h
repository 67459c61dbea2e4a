#pragma once
// Registers the battle screen's component types (and the engine's pointer relay and slider,
// which only the battle screen uses so far) under their scene file names.

namespace quillmoor::ui {

void RegisterHudComponents();

}  // namespace quillmoor::ui
