#include "game/startup/game_flow_bridges.h"

#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "framework/container/services.h"

namespace quillmoor::game {

void BattleChargesGateStandIn::TakeCharge() {
  ++taken_;
  engine::LogInfo("Battle charge taken (" + std::to_string(taken_) + " this run)");
}

std::string MatchmakingDataStandIn::Describe() const {
  return engine::EnumToString(mode_) + " line-up #" + std::to_string(battle_);
}

std::shared_ptr<flow::IMatchmakingData> LevelMatchmakingStandIn::GetMatchmakingData(settings::GameMode gameMode) {
  return std::make_shared<MatchmakingDataStandIn>(gameMode, ++battles_);
}

GameFlowBridges::GameFlowBridges()
    : charges_(std::make_shared<BattleChargesGateStandIn>()), matchmaking_(std::make_shared<LevelMatchmakingStandIn>()) {
  charges_registration_.emplace(charges_, std::vector<framework::ServiceBinding>{
                                              {engine::TypeOf<flow::IBattleChargesGate>(),
                                               framework::ServiceBindingOptions::None}});
  framework::Services::Container().AddService(*charges_registration_);
  matchmaking_registration_.emplace(matchmaking_, std::vector<framework::ServiceBinding>{
                                                      {engine::TypeOf<flow::ILevelMatchmaking>(),
                                                       framework::ServiceBindingOptions::None}});
  framework::Services::Container().AddService(*matchmaking_registration_);
}

GameFlowBridges::~GameFlowBridges() {
  framework::Services::Container().RemoveService(*matchmaking_registration_);
  framework::Services::Container().RemoveService(*charges_registration_);
}

}  // namespace quillmoor::game
