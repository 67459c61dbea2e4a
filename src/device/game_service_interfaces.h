/*
 * Gives five device services polymorphic base types, so that an implementation can be owned and
 * destroyed through its interface, and registers each one under a module name and a class name.
 */
#pragma once
// The device services that the game-service facade hands out; the device subsystem adds their
// operations.

#include "engine/core/type_id.h"

namespace quillmoor::device {

class ITapticService {
 public:
  virtual ~ITapticService() = default;
};
class ISoundManager {
 public:
  virtual ~ISoundManager() = default;
};
class IMusicManager {
 public:
  virtual ~IMusicManager() = default;
};
class IPushNotificationService {
 public:
  virtual ~IPushNotificationService() = default;
};
class IRateUsService {
 public:
  virtual ~IRateUsService() = default;
};

}  // namespace quillmoor::device

// The registrations stand outside the namespace, so each spells out its type; renaming an
// interface means changing both the type argument and the name string.
QM_REGISTER_TYPE(quillmoor::device::ITapticService, "Quillmoor.Device", "ITapticService");
QM_REGISTER_TYPE(quillmoor::device::ISoundManager, "Quillmoor.Device", "ISoundManager");
QM_REGISTER_TYPE(quillmoor::device::IMusicManager, "Quillmoor.Device", "IMusicManager");
QM_REGISTER_TYPE(quillmoor::device::IPushNotificationService, "Quillmoor.Device", "IPushNotificationService");
QM_REGISTER_TYPE(quillmoor::device::IRateUsService, "Quillmoor.Device", "IRateUsService");
