#pragma once
// What the battle preparation asks of the economy and the line-up: the battle charge goes to the
// charges service and the common mode's line-up comes from the common matchmaking over the running
// garage. Without those services (developer scenes, tests) the charge is only counted (logged) and
// the line-up names the mode and the battle it was made for. Both are registered in the services
// container for the game's life.

#include <memory>
#include <optional>
#include <string>

#include "contracts/flow/level_preparation.h"
#include "engine/core/object.h"
#include "framework/container/service_descriptor.h"

namespace quillmoor::game {

class BattleChargesGate final : public engine::Object, public flow::IBattleChargesGate {
 public:
  BattleChargesGate() : engine::Object("BattleChargesGate") {}
  // Throws the charges service's ChargeException "Not enough charges" when none is left.
  void TakeCharge() override;
  int TakenCharges() const noexcept { return taken_; }

 private:
  int taken_ = 0;
};

class MatchmakingDataStandIn final : public flow::IMatchmakingData {
 public:
  MatchmakingDataStandIn(settings::GameMode mode, int battle) : mode_(mode), battle_(battle) {}
  std::string Describe() const override;

 private:
  settings::GameMode mode_;
  int battle_;
};

class LevelMatchmaking final : public engine::Object, public flow::ILevelMatchmaking {
 public:
  LevelMatchmaking() : engine::Object("LevelMatchmaking") {}
  std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData(settings::GameMode gameMode) override;

 private:
  int battles_ = 0;
};

// Registers both while it lives.
class GameFlowBridges {
 public:
  GameFlowBridges();
  ~GameFlowBridges();
  GameFlowBridges(const GameFlowBridges&) = delete;
  GameFlowBridges& operator=(const GameFlowBridges&) = delete;

 private:
  std::shared_ptr<BattleChargesGate> charges_;
  std::shared_ptr<LevelMatchmaking> matchmaking_;
  std::optional<framework::ServiceDescriptor> charges_registration_;
  std::optional<framework::ServiceDescriptor> matchmaking_registration_;
};

}  // namespace quillmoor::game

QM_REGISTER_TYPE(quillmoor::game::BattleChargesGate, "Quillmoor.Game", "BattleChargesGate");
QM_REGISTER_TYPE(quillmoor::game::LevelMatchmaking, "Quillmoor.Game", "LevelMatchmaking");
