#pragma once
// What a battle's preparation asks of the economy and the line-up without depending on them: the
// battle charge it takes and the line-up of both sides it has generated. The game registers the
// implementations (stand-ins until the charges service and the matchmaking managers are bridged).

#include <memory>
#include <string>

#include "contracts/settings/enums.h"
#include "engine/core/type_id.h"

namespace quillmoor::flow {

// Takes the charge a battle costs.
class IBattleChargesGate {
 public:
  virtual ~IBattleChargesGate() = default;
  virtual void TakeCharge() = 0;
};

// The generated line-up of one battle, as the line-up subsystem describes it.
class IMatchmakingData {
 public:
  virtual ~IMatchmakingData() = default;
  // For logs: what was generated.
  virtual std::string Describe() const = 0;
};

// Generates a battle's line-up for a mode, anew for every battle.
class ILevelMatchmaking {
 public:
  virtual ~ILevelMatchmaking() = default;
  virtual std::shared_ptr<IMatchmakingData> GetMatchmakingData(settings::GameMode gameMode) = 0;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::IBattleChargesGate, "Quillmoor.Flow", "IBattleChargesGate");
QM_REGISTER_TYPE(quillmoor::flow::ILevelMatchmaking, "Quillmoor.Flow", "ILevelMatchmaking");
