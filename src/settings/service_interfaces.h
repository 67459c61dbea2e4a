#pragma once
// The settings and saved-state services that the game-service facade hands out; their
// implementations add the operations.

#include "engine/core/type_id.h"

namespace quillmoor::settings {

class IPlayerPrefsService {
 public:
  virtual ~IPlayerPrefsService() = default;
};
class IExternalGameSettingsService {
 public:
  virtual ~IExternalGameSettingsService() = default;
};
class IRemoteLoadingService {
 public:
  virtual ~IRemoteLoadingService() = default;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IPlayerPrefsService, "Quillmoor.Settings", "IPlayerPrefsService");
QM_REGISTER_TYPE(quillmoor::settings::IExternalGameSettingsService, "Quillmoor.Settings",
                 "IExternalGameSettingsService");
QM_REGISTER_TYPE(quillmoor::settings::IRemoteLoadingService, "Quillmoor.Settings", "IRemoteLoadingService");
