#pragma once
// The battle screen's error types live with its views, which raise them too.
#include "ui/hud_views/hud_exceptions.h"
