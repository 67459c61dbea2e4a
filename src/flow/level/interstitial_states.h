#pragma once
// The points around a battle where the flow offers an interstitial ad: each asks the advertising
// manager for its placement and closes on the answer, whatever it is (errors, no connection and an
// unavailable placement let the flow go on; the manager alone decides whether an ad shows).

#include <memory>
#include <string>

#include "contracts/analytics/services.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::flow {

class BaseInterstitialState : public foundation::SequencerState {
 public:
  // Null: the services'.
  std::shared_ptr<analytics::IAdvertisingManager> AdvertisingManager;

  virtual bool IsAvailable() const = 0;
  virtual std::string PlacementType() const = 0;
  virtual void HandleAdResultCallback(analytics::AdActionResultType resultType);

  void OnEnter() override;
  // The answer of the last pass (tests and logs).
  analytics::AdActionResultType LastAnswer() const noexcept { return last_answer_; }

 private:
  analytics::AdActionResultType last_answer_ = analytics::AdActionResultType::Error;
};

#define QM_INTERSTITIAL_STATE(Class, placement)                         \
  class Class final : public BaseInterstitialState {                    \
   public:                                                              \
    bool IsAvailable() const override { return true; }                  \
    std::string PlacementType() const override { return placement; }    \
  };
QM_INTERSTITIAL_STATE(StartLevelInterstitialState, "before_level")
QM_INTERSTITIAL_STATE(PreResultInterstitialState, "BeforeResult")
QM_INTERSTITIAL_STATE(PostResultInterstitialState, "AfterResult")
QM_INTERSTITIAL_STATE(PostTournamentInterstitialState, "post_tournament")
QM_INTERSTITIAL_STATE(ExitLevelInterstitialState, "exit_level")
#undef QM_INTERSTITIAL_STATE

}  // namespace quillmoor::flow
