#pragma once
// The UI module in one include.

#include "engine/ui/back_key_dispatcher.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_scroller.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"
