#pragma once
// Flow states that wait for the cross-fade: FadeInState covers the screen and closes once covered;
// FadeOutState uncovers it and closes once uncovered, or at once when it need not wait.

#include <memory>

#include "contracts/flow/service_interfaces.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::flow {

class FadeInState final : public foundation::SequencerState {
 public:
  // Null: the services'.
  std::shared_ptr<ICrossFadeService> CrossFade;
  void OnEnter() override;
};

class FadeOutState final : public foundation::SequencerState {
 public:
  bool IsNeedWait = true;
  std::shared_ptr<ICrossFadeService> CrossFade;
  void OnEnter() override;
};

}  // namespace quillmoor::flow
