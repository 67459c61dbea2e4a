#pragma once
// The game-side analytics services that the game-service facade hands out; the analytics
// subsystem adds their operations.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/type_id.h"

namespace quillmoor::analytics {

class ICustomAnalyticsService {
 public:
  using EventParameters = std::vector<std::pair<std::string, std::string>>;
  virtual ~ICustomAnalyticsService() = default;
  // One event with its parameters, in order.
  virtual void SendEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};
class IDataCollectorService {
 public:
  virtual ~IDataCollectorService() = default;
};

}  // namespace quillmoor::analytics

QM_REGISTER_TYPE(quillmoor::analytics::ICustomAnalyticsService, "Quillmoor.Analytics", "ICustomAnalyticsService");
QM_REGISTER_TYPE(quillmoor::analytics::IDataCollectorService, "Quillmoor.Analytics", "IDataCollectorService");
