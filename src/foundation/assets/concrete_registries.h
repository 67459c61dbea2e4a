#pragma once
// The concrete registries of the asset service and the effect keys.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/assets/asset_registries.h"
#include "foundation/utils/list_utils.h"
#include "contracts/settings/enums.h"

namespace quillmoor::foundation {

enum class CommonTemplateType : std::int32_t { None = 0 };
QM_ENUM_NAMES(CommonTemplateType, None);

using CommonTemplatesStorage = ReferencesStorage<CommonTemplateType>;
using TankTypeIconStorage = ReferencesStorage<settings::TankType>;
using VehicleTypeIconStorage = ReferencesStorage<settings::VehicleType>;
using AffectTypeIconStorage = ReferencesStorage<settings::AffectType>;
using ReferencesStorageString = ReferencesStorage<std::string>;
using LevelScenesStorage = ScenesStorage<settings::LevelType>;

class ReferenceStorageStringExtension {
 public:
  // A uniformly random key; with `exceptId`, one of the other keys (each once). Empty when no
  // key is left (the colour-scheme and terrain configs pick "another one" this way).
  static std::optional<std::string> GetRandomValueId(const ReferencesStorageString& storage,
                                                     std::string_view exceptId = {}) {
    std::vector<std::string> keys = storage.Keys();
    if (!exceptId.empty()) {
      std::vector<std::string> candidates;
      for (auto& key : keys)
        if (key != exceptId && std::find(candidates.begin(), candidates.end(), key) == candidates.end())
          candidates.push_back(key);
      keys = std::move(candidates);
    }
    if (keys.empty()) return std::nullopt;
    return ListUtils::RandomObject(keys);
  }
};

struct VfxKeys {
  static constexpr const char* VFX_Shine = "vfx_shine";
  static std::vector<std::string> VfxKeysList() { return {VFX_Shine}; }
};

}  // namespace quillmoor::foundation
