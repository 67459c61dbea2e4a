#pragma once
// The flow's own error types; each carries a message only.

#include <stdexcept>
#include <string>

#include "framework/startup/initializable_service.h"

namespace quillmoor::flow {

class ConfiguratorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InitQueueException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // "Service {0} initialization failed with status {1}".
  InitQueueException(const std::string& serviceName, framework::InitializationStatus status);
  // The same followed by ": {cause}" when `cause` is not empty.
  InitQueueException(const std::string& serviceName, framework::InitializationStatus status, const std::string& cause);
};

class GameFlowBuilderNotPreparedException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  GameFlowBuilderNotPreparedException() : std::runtime_error("GameFlowBuilder necessary properties not set.") {}
};

// Logged, never thrown: the store button before the store opens.
class StoreOpenException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The class name the start-up log and the errors show for a queued service.
std::string ServiceDisplayName(const framework::IInitializableService* service);

}  // namespace quillmoor::flow
