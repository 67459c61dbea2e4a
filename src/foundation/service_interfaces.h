#pragma once
// Foundation services that the game-service facade hands out before their subsystems build them
// out; each implementation adds its operations here.

#include "engine/core/type_id.h"

namespace quillmoor::foundation {

class ITouchService {
 public:
  virtual ~ITouchService() = default;
};
class IParticleSystemsManager {
 public:
  virtual ~IParticleSystemsManager() = default;
};
class IAssetsLoader {
 public:
  virtual ~IAssetsLoader() = default;
};
class ILocalizationService {
 public:
  virtual ~ILocalizationService() = default;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ITouchService, "Quillmoor.Foundation", "ITouchService");
QM_REGISTER_TYPE(quillmoor::foundation::IParticleSystemsManager, "Quillmoor.Foundation", "IParticleSystemsManager");
QM_REGISTER_TYPE(quillmoor::foundation::IAssetsLoader, "Quillmoor.Foundation", "IAssetsLoader");
QM_REGISTER_TYPE(quillmoor::foundation::ILocalizationService, "Quillmoor.Foundation", "ILocalizationService");
