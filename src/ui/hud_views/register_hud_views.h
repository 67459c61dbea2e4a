#pragma once
// Registers the battle HUD's views, the commander portraits and the menu tank model with the
// component registry (once; later calls do nothing).

namespace quillmoor::ui {

void RegisterHudViewComponents();

}  // namespace quillmoor::ui
