#pragma once
// Foundation services that the game-service facade hands out before their subsystems build them
// out; each implementation adds its operations here.

#include "engine/core/type_id.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/touch/i_touch_service.h"

namespace quillmoor::foundation {

class IParticleSystemsManager {
 public:
  virtual ~IParticleSystemsManager() = default;
};
class IAssetsLoader {
 public:
  virtual ~IAssetsLoader() = default;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::IParticleSystemsManager, "Quillmoor.Foundation", "IParticleSystemsManager");
QM_REGISTER_TYPE(quillmoor::foundation::IAssetsLoader, "Quillmoor.Foundation", "IAssetsLoader");
