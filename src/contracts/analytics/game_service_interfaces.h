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
// The player's figures the analytics events and the reward pools' progress line carry. A figure
// that cannot be read throws, naming why.
class IDataCollectorService {
 public:
  virtual ~IDataCollectorService() = default;
  virtual int PlayerRank() const = 0;
  virtual int MatchCount() const = 0;
  virtual int SoftCurrency() const = 0;
  virtual int HardCurrency() const = 0;
};

}  // namespace quillmoor::analytics

QM_REGISTER_TYPE(quillmoor::analytics::ICustomAnalyticsService, "Quillmoor.Analytics", "ICustomAnalyticsService");
QM_REGISTER_TYPE(quillmoor::analytics::IDataCollectorService, "Quillmoor.Analytics", "IDataCollectorService");
