/*
 * Both states use the cross-fade set on them or, failing that, the cached services' one, and close
 * themselves from its callback. With neither they close at once, so the sequence still moves on.
 */
#include "flow/crossfade/fade_states.h"

#include "engine/core/log.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::flow {
namespace {

// Closes the state when it is still the one entered (a transition may have left it meanwhile).
std::function<void()> CloseLater(foundation::SequencerState& state) {
  // Held weakly, so a callback kept by the cross-fade does not keep a finished state alive.
  std::weak_ptr<foundation::SequencerState> weak = state.shared_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && self->IsActive()) self->CloseState();
  };
}

}  // namespace

void FadeInState::OnEnter() {
  SequencerState::OnEnter();
  auto crossFade = CrossFade ? CrossFade : foundation::CachedServices::CrossFade();
  if (!crossFade) {
    engine::LogWarning("FadeInState: no cross-fade; nothing covers the screen");
    CloseState();
    return;
  }
  crossFade->FadeIn(std::nullopt, CloseLater(*this));
}

void FadeOutState::OnEnter() {
  SequencerState::OnEnter();
  auto crossFade = CrossFade ? CrossFade : foundation::CachedServices::CrossFade();
  if (!crossFade) {
    CloseState();
    return;
  }
  if (IsNeedWait) {
    crossFade->FadeOut(CloseLater(*this));
  } else {
    // No callback: the uncovering runs on by itself while the sequence already goes to its next
    // state.
    crossFade->FadeOut(nullptr);
    CloseState();
  }
}

}  // namespace quillmoor::flow
