#pragma once
// Everything a settings record or container needs.

#include "settings/conventions/base_external_settings_container.h"
#include "contracts/settings/enums.h"
#include "settings/conventions/settings_exception.h"
#include "settings/conventions/settings_member.h"
#include "settings/conventions/settings_reader.h"
