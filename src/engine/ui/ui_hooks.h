#pragma once
// Frame hooks of the UI module: pointer events before the components' Update, canvas updates
// and the back key after LateUpdate. Installed on first use.

namespace quillmoor::engine::ui_detail {

inline constexpr int kPointerHookOrder = -500;  // after input (its frame start), before components
inline constexpr int kLateHookOrder = 500;      // after components' LateUpdate

void EnsureUiHooks();

}  // namespace quillmoor::engine::ui_detail
