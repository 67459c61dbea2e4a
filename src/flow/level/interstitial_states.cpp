/*
 * Runs an interstitial ad as one step of a sequence: the state stays open until the advertising
 * manager answers, and any answer closes it.
 */
#include "flow/level/interstitial_states.h"

#include "engine/core/log.h"
#include "framework/container/services.h"

namespace quillmoor::flow {

void BaseInterstitialState::OnEnter() {
  SequencerState::OnEnter();
  const std::string placement = PlacementType();
  auto manager = AdvertisingManager ? AdvertisingManager : framework::Services::AdvertisingManager();
  // With no ad request there would be no answer to close the state, so it closes here.
  if (!IsAvailable() || placement.empty() || !manager) {
    CloseState();
    return;
  }
  // The answer may come after the state is destroyed; the weak pointer then makes the callback do
  // nothing.
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  manager->TryShowAdByModule(analytics::AdModule::Interstitial, placement,
                             [weak](analytics::AdActionResultType result) {
                               auto self = std::static_pointer_cast<BaseInterstitialState>(weak.lock());
                               if (self) self->HandleAdResultCallback(result);
                             });
}

void BaseInterstitialState::HandleAdResultCallback(analytics::AdActionResultType resultType) {
  last_answer_ = resultType;
  // A late answer after the flow moved on is only recorded.
  if (IsActive()) CloseState();
}

}  // namespace quillmoor::flow
