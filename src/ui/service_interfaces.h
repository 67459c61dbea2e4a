#pragma once
// The screen and popup manager as the game-service facade hands it out; the UI subsystem adds
// its operations.

#include "engine/core/type_id.h"

namespace quillmoor::ui {

class IUiManager {
 public:
  virtual ~IUiManager() = default;
};

}  // namespace quillmoor::ui

QM_REGISTER_TYPE(quillmoor::ui::IUiManager, "Quillmoor.Ui", "IUiManager");
