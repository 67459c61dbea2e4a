/*
 * Answers the battle preparation's two requests: a charge to spend and a line-up to fight with.
 * Each request tries the real source first and falls back when it yields nothing, be it a missing
 * charges service or a null line-up. GameFlowBridges owns both bridges and publishes them by
 * interface from its constructor to its destructor.
 */
#include "game/startup/game_flow_bridges.h"

#include "contracts/meta/service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "teams/duel/duel_line_up.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::game {

void BattleChargesGate::TakeCharge() {
  auto charges = foundation::CachedServices::ChargesService();
  if (charges) charges->TakeCharge();
  // Counted after the service call, so a ChargeException leaves both the count and the log
  // untouched.
  ++taken_;
  engine::LogInfo("Battle charge taken (" + std::to_string(taken_) + " this run" +
                  (charges ? ", " + std::to_string(charges->ChargesCount()) + " left)" : ")"));
}

std::string MatchmakingDataStandIn::Describe() const {
  return engine::EnumToString(mode_) + " line-up #" + std::to_string(battle_);
}

std::shared_ptr<flow::IMatchmakingData> LevelMatchmaking::GetMatchmakingData(settings::GameMode gameMode) {
  ++battles_;
  if (gameMode == settings::GameMode::Common)
    if (auto lineUp = vehicles::MakeGameLineUp()) return lineUp;
  if (gameMode == settings::GameMode::Competition)
    if (auto lineUp = vehicles::MakeCompetitionLineUp()) return lineUp;
  return std::make_shared<MatchmakingDataStandIn>(gameMode, battles_);
}

GameFlowBridges::GameFlowBridges()
    : charges_(std::make_shared<BattleChargesGate>()), matchmaking_(std::make_shared<LevelMatchmaking>()) {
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
  // The container drops both while the descriptors and objects still exist; members are destroyed
  // after this body.
  framework::Services::Container().RemoveService(*matchmaking_registration_);
  framework::Services::Container().RemoveService(*charges_registration_);
}

}  // namespace quillmoor::game
