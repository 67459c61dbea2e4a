#pragma once
// The concrete registries of the asset service and the effect keys.

#include <string>
#include <vector>

#include "foundation/assets/asset_registries.h"
#include "settings/conventions/enums.h"

namespace quillmoor::foundation {

enum class CommonTemplateType : std::int32_t { None = 0 };
QM_ENUM_NAMES(CommonTemplateType, None);

using CommonTemplatesStorage = ReferencesStorage<CommonTemplateType>;
using TankTypeIconStorage = ReferencesStorage<settings::TankType>;
using VehicleTypeIconStorage = ReferencesStorage<settings::VehicleType>;
using AffectTypeIconStorage = ReferencesStorage<settings::AffectType>;
using ReferencesStorageString = ReferencesStorage<std::string>;
using LevelScenesStorage = ScenesStorage<settings::LevelType>;

struct VfxKeys {
  static constexpr const char* VFX_Shine = "vfx_shine";
  static std::vector<std::string> VfxKeysList() { return {VFX_Shine}; }
};

}  // namespace quillmoor::foundation
