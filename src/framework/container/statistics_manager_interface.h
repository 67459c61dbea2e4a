#pragma once
// The module's statistics service as the static locator's cached getter hands it out.
// Its implementation adds the operations here.

#include "engine/core/type_id.h"

namespace quillmoor::framework {

class IStatisticsManager {
 public:
  virtual ~IStatisticsManager() = default;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::IStatisticsManager, "Quillmoor.Framework", "IStatisticsManager");
