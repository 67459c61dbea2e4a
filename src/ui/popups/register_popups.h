#pragma once
// Registers the popups' and result screens' component types with the scene loader.

namespace quillmoor::ui {
void RegisterPopupComponents();
}
