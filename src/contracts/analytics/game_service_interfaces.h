#pragma once
// The game-side analytics services that the game-service facade hands out; the analytics
// subsystem adds their operations.

#include "engine/core/type_id.h"

namespace quillmoor::analytics {

class ICustomAnalyticsService {
 public:
  virtual ~ICustomAnalyticsService() = default;
};
class IDataCollectorService {
 public:
  virtual ~IDataCollectorService() = default;
};

}  // namespace quillmoor::analytics

QM_REGISTER_TYPE(quillmoor::analytics::ICustomAnalyticsService, "Quillmoor.Analytics", "ICustomAnalyticsService");
QM_REGISTER_TYPE(quillmoor::analytics::IDataCollectorService, "Quillmoor.Analytics", "IDataCollectorService");
