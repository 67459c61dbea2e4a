#pragma once
// The contract of a service started by the start-up queue.

#include <functional>

#include "engine/core/type_enum.h"

namespace quillmoor::framework {

class IServiceContainer;

enum class InitializationStatus { None = 0, Success = 1, Failed = 2, Warning = 3, Skipped = 4 };
QM_ENUM_NAMES(InitializationStatus, None, Success, Failed, Warning, Skipped);

class IInitializableService {
 public:
  virtual ~IInitializableService() = default;
  using CompleteCallback = std::function<void()>;
  using ErrorCallback = std::function<void(IInitializableService* service, InitializationStatus status)>;
  // Starts the service; it reports by calling exactly one of the callbacks once, at once or later.
  virtual void InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                                 ErrorCallback onErrorCallback) = 0;
};

}  // namespace quillmoor::framework
