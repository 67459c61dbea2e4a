/*
 * Holds what a state knows about itself: its flags, its events and its outgoing transitions. The
 * entry, exit and suspend calls set the flags first and then raise the matching event. A state
 * never changes the flow itself; CloseState only raises a request that a subscribed sequencer acts
 * on. The GoesTo and GoesAfter forms build the graph through MakeTransition.
 */
#include "foundation/flow/sequencer_state.h"

#include <atomic>

namespace quillmoor::foundation {
namespace {

// Ids are unique across every sequencer of the run and never reused.
std::atomic<int> next_state_id{0};

}  // namespace

// The list exists from the start, so GetTransitions can dereference it without a test. fetch_add
// returns the value before adding, so the first id is 0.
SequencerState::SequencerState()
    : transitions_(std::make_shared<TransitionList>()), state_id_(next_state_id.fetch_add(1)) {}

SequencerState::~SequencerState() = default;

void SequencerState::BeforeEnter(const std::function<void()>& callback) {
  if (callback) callback();
}

void SequencerState::OnEnter() {
  is_active_ = true;
  on_enter_event_.Raise();
}

void SequencerState::OnExit() {
  // The sequencer chooses between resuming and entering by this flag; clearing it makes the next
  // visit a full entry.
  is_suspended_ = false;
  is_active_ = false;
  on_exit_event_.Raise();
}

void SequencerState::OnSuspend() {
  // is_active_ is left alone, so a suspended state still counts as active.
  is_suspended_ = true;
  on_suspend_event_.Raise();
}

void SequencerState::OnUnsuspend() {
  is_suspended_ = false;
  on_unsuspend_event_.Raise();
}

std::shared_ptr<ui::IUiItemSettings> SequencerState::ModifySettings(
    std::shared_ptr<ui::IUiItemSettings> screenSettings) {
  return screenSettings;
}

// Runs synchronously: by the time it returns, the next state may already be entered. Without a
// subscriber nothing happens.
void SequencerState::CloseState() { on_close_requested_.Raise(*this); }

void SequencerState::Copy(const SequencerState& state) {
  state_id_ = state.state_id_;
  state_alias_ = state.state_alias_;
  // Shares the list instead of copying it, so a transition added later through either state
  // appears in both. Transitions this state had before are dropped from it. Flags and event
  // subscribers are not taken over.
  transitions_ = state.transitions_;
  state_skip_ = state.state_skip_;
}

// The list and the caller hold the same object, so settings made on the result apply to the stored
// transition.
TransitionPtr SequencerState::MakeTransition(const StatePtr& state) {
  auto transition = std::make_shared<SequencerTransition>(state);
  transitions_->push_back(transition);
  return transition;
}

SequencerState& SequencerState::GoesTo(const StatePtr& state, Predicates predicates) {
  MakeTransition(state)->SetPredicates(std::move(predicates));
  return *this;
}

SequencerState& SequencerState::GoesTo(const StatePtr& state, std::string transitionAlias, Predicates predicates) {
  return GoesTo(state, std::move(transitionAlias), StateExitType::Exit, std::move(predicates));
}

SequencerState& SequencerState::GoesTo(const StatePtr& state, std::string transitionAlias, StateExitType exitType,
                                       Predicates predicates) {
  MakeTransition(state)
      ->SetAlias(std::move(transitionAlias))
      .SetExitType(exitType)
      .SetPredicates(std::move(predicates));
  return *this;
}

SequencerState& SequencerState::GoesTo(const StatePtr& state, StateExitType exitType, Predicates predicates) {
  MakeTransition(state)->SetExitType(exitType).SetPredicates(std::move(predicates));
  return *this;
}

// Lower numbers are tried first: priority 1 is tested before priority 2, whichever was added
// first.
SequencerState& SequencerState::GoesTo(const StatePtr& state, int priority, Predicates predicates) {
  MakeTransition(state)->SetPriority(priority).SetPredicates(std::move(predicates));
  return *this;
}

SequencerState& SequencerState::GoesTo(const StatePtr& state, int priority, StateExitType exitType,
                                       Predicates predicates) {
  MakeTransition(state)->SetPriority(priority).SetExitType(exitType).SetPredicates(std::move(predicates));
  return *this;
}

SequencerState& SequencerState::GoesAfter(const StatePtr& state, StateExitType exitType, Predicates predicates) {
  // A null state is ignored. shared_from_this throws std::bad_weak_ptr unless a shared_ptr already
  // owns this state, so this cannot be called from a constructor.
  if (state) state->MakeTransition(shared_from_this())->SetExitType(exitType).SetPredicates(std::move(predicates));
  return *this;
}

SequencerState& SequencerState::GoesAfter(const StatePtr& state, Predicates predicates) {
  return GoesAfter(state, StateExitType::Exit, std::move(predicates));
}

}  // namespace quillmoor::foundation
