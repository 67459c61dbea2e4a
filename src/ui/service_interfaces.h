#pragma once
// The screen and popup manager as the game-service facade hands it out.

#include "engine/core/type_id.h"
#include "ui/manager/i_ui_manager.h"

QM_REGISTER_TYPE(quillmoor::ui::IUiManager, "Quillmoor.Ui", "IUiManager");
