#pragma once
// The settings object a screen or popup is shown with. Flow states may adjust it before the
// screen is shown; the flow code itself reads nothing of it.

namespace quillmoor::ui {

class IUiItemSettings {
 public:
  virtual ~IUiItemSettings() = default;
};

}  // namespace quillmoor::ui
