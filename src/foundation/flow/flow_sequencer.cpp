/*
 * Moves a flow through its graph of states. InternalSetState is the one place that writes
 * current_: it leaves or suspends the old state, makes the next one current, then resumes it or
 * starts its entry. Run, SetState and ExecuteTransition reach it directly, while a closing state
 * reaches it through ExitState, which picks the transition. Close requests arrive by the
 * subscription made in AddState. Entry has two steps: BeforeEnter receives enter_callback_, and
 * calling that runs EnterCurrentState.
 */
#include "foundation/flow/flow_sequencer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/logging/custom_debug.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace quillmoor::foundation {
namespace {

// The full class name of a state, or the empty text for none.
std::string StateTypeName(const SequencerState* state) {
  if (state == nullptr) return {};
  const char* name = typeid(*state).name();
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangler returns a malloc'd buffer that the caller must free, so the text is copied out
  // first. When it fails, the raw type name is returned below.
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status == 0 && demangled != nullptr) {
    std::string text(demangled);
    std::free(demangled);
    return text;
  }
  std::free(demangled);
#endif
  return name;
}

// Appends 'Menu' (id: 3) for a state with an alias, 'null' (id: 3) for one without, and 'null'
// (id: no id) for no state.
void AppendStateForLog(std::string& line, const SequencerState* state) {
  line += '\'';
  if (state == nullptr) {
    line += "null' (id: no id)";
    return;
  }
  line += state->GetStateAlias().empty() ? std::string_view("null") : std::string_view(state->GetStateAlias());
  line += "' (id: ";
  // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars always has room.
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, state->GetStateId());
  line.append(digits, result.ptr);
  line += ')';
}

}  // namespace

FlowSequencer::FlowSequencer() : FlowSequencer(std::string()) {}

FlowSequencer::FlowSequencer(std::string alias)
    : alias_(std::move(alias)), self_(std::make_shared<FlowSequencer*>(this)) {
  // Built once and handed to every BeforeEnter by reference, so entering a state allocates nothing.
  enter_callback_ = [weak = std::weak_ptr<FlowSequencer*>(self_)] {
    // Only self_ holds the pointer cell for long, so lock fails once the sequencer is destroyed.
    // The lock keeps the cell alive, not the sequencer.
    if (auto self = weak.lock()) (*self)->EnterCurrentState();
  };
}

FlowSequencer::~FlowSequencer() {
  // The subscribed lambdas capture a raw this, and a state may outlive the sequencer through other
  // owners. Walking subscriptions_ rather than states_ also reaches removed states.
  for (auto& subscription : subscriptions_) subscription.state->OnCloseRequested().Unsubscribe(subscription.token);
}

void FlowSequencer::AddState(const StatePtr& state) {
  if (!state) return;
  for (const auto& registered : states_) {
    if (registered == state || registered->GetStateId() == state->GetStateId()) return;
  }
  states_.push_back(state);
  // A state removed and added again keeps its first subscription, so one close request closes once.
  bool subscribed = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                [&](const Subscription& entry) { return entry.state == state; });
  if (!subscribed) {
    int token = state->OnCloseRequested().Subscribe([this](SequencerState& closing) { HandleCloseRequest(closing); });
    subscriptions_.push_back(Subscription{state, token});
  }
}

void FlowSequencer::AddStates(const std::vector<StatePtr>& states) {
  for (const auto& state : states) AddState(state);
}

void FlowSequencer::RegisterState(const StatePtr& state, std::string_view stateAlias) {
  if (!state) return;
  // The alias is set even if AddState then ignores the state, so registering the same state again
  // under another alias renames it.
  if (!stateAlias.empty()) state->SetStateAlias(std::string(stateAlias));
  AddState(state);
}

StatePtr FlowSequencer::GetState(std::string_view stateAlias) const {
  // States without an alias store an empty one, so an empty search would otherwise match the first
  // of them.
  if (stateAlias.empty()) return nullptr;
  for (const auto& state : states_) {
    if (state->GetStateAlias() == stateAlias) return state;
  }
  return nullptr;
}

// Ends lookup by alias only. subscriptions_ still holds the state, and its close request is still
// obeyed while it is current.
void FlowSequencer::RemoveState(const StatePtr& state) { std::erase(states_, state); }

void FlowSequencer::ReplaceState(const StatePtr& oldState, const StatePtr& newState) {
  if (!oldState || !newState) return;
  // Gathered while oldState is still registered, so its transitions to itself are found too. Copy
  // shares that list with newState, which then ends up pointing to itself.
  std::vector<StatePtr> sources;
  for (const auto& state : states_) {
    const auto& transitions = state->GetTransitions();
    bool targets_old = std::any_of(transitions.begin(), transitions.end(),
                                   [&](const TransitionPtr& transition) { return transition->GetTo() == oldState; });
    if (targets_old) sources.push_back(state);
  }
  // Must come before AddState: Copy gives newState the id of oldState, and AddState ignores a
  // state whose id is already registered.
  RemoveState(oldState);
  newState->Copy(*oldState);
  AddState(newState);
  for (const auto& source : sources) {
    for (const auto& transition : source->GetTransitions()) {
      if (transition->GetTo() == oldState) transition->SetTo(newState);
    }
  }
}

void FlowSequencer::MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias, StateExitType exitType,
                                           Predicates predicates) {
  MakeAnyStateTransition(state)
      ->SetAlias(std::move(transitionAlias))
      .SetExitType(exitType)
      .SetPredicates(std::move(predicates));
}

void FlowSequencer::MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias, Predicates predicates) {
  MakeAnyStateTransition(state, std::move(transitionAlias), StateExitType::Exit, std::move(predicates));
}

// These transitions are searched by ExecuteTransition alone; ExitState looks only at the closing
// state's own list.
TransitionPtr FlowSequencer::MakeAnyStateTransition(const StatePtr& state) {
  auto transition = std::make_shared<SequencerTransition>(state);
  any_state_transitions_.push_back(transition);
  return transition;
}

void FlowSequencer::SetState(std::string_view stateAlias, const SequencerTransition* transition) {
  auto state = GetState(stateAlias);
  if (!state) throw std::invalid_argument("No state for alias " + std::string(stateAlias) + " found");
  InternalSetState(state, transition);
}

void FlowSequencer::SetState(const StatePtr& state, const SequencerTransition* transition) {
  InternalSetState(state, transition);
}

void FlowSequencer::SetEntryState(std::string_view stateAlias) {
  auto state = GetState(stateAlias);
  if (!state) throw std::invalid_argument("No state for alias " + std::string(stateAlias) + " found");
  entry_ = std::move(state);
}

// Null is accepted and clears the entry state, after which Run throws.
void FlowSequencer::SetEntryState(const StatePtr& state) { entry_ = state; }

void FlowSequencer::Run() {
  if (!entry_) throw FlowSequencerException("No entry state found");
  InternalSetState(entry_, nullptr);
}

void FlowSequencer::Stop() {
  // Called directly, so listeners of OnExitState are not told.
  if (current_) current_->OnExit();
}

void FlowSequencer::CloseState(const StatePtr& state) {
  if (state && state == current_) CloseCurrentState();
}

void FlowSequencer::CloseCurrentState() {
  if (!current_) return;
  // The exit type was set by the transition that led here. SetState and ExecuteTransition do not
  // test it, so they can still leave a state that may not close itself.
  if (current_->GetCurrentExitType() != StateExitType::Exit) {
    throw FlowSequencerException(
        engine::Format("Invalid Exit Type at state {0} - ({1})", current_->GetStateId(), current_->GetStateAlias()));
  }
  ExitState();
}

void FlowSequencer::HandleCloseRequest(SequencerState& state) {
  if (current_.get() == &state) {
    CloseCurrentState();
    return;
  }
  // Logged, not thrown: the caller of CloseState carries on and the current state is unchanged.
  engine::LogException(
      FlowSequencerException("You are trying to close state that is not current. It is forbidden. " +
                             engine::Format("Sequencer: '{0}', current state: '{1}', closing state: '{2}'", alias_,
                                            StateTypeName(current_.get()), StateTypeName(&state))));
}

void FlowSequencer::ExecuteTransition(std::string_view transitionAlias) {
  // An owning pointer, so the transition survives changes to either list while states are left and
  // entered.
  TransitionPtr match;
  if (current_) match = FindTransition(current_->GetTransitions(), transitionAlias);
  if (!match) match = FindTransition(any_state_transitions_, transitionAlias);
  if (match) InternalSetState(match->GetTo(), match.get());
}

void FlowSequencer::ExitState() {
  if (!current_) {
    engine::Log(engine::LogLevel::Exception,
                "Cannot exit current state because it's null (sequencer: '" + alias_ + "'");
    return;
  }
  StatePtr state = current_;
  // Held so the list outlives changes made by predicates or by the states being left and entered.
  std::shared_ptr<TransitionList> list = state->GetTransitionList();
  const TransitionList& transitions = *list;

  // Priorities ascending, insertion order among equals, without sorting into a buffer: each pass
  // takes the lowest priority above the one tried last.
  bool any_tried = false;
  // With priorities 5, 0, 5 the first pass tries the 0, the second tries both 5s in list order,
  // and the third finds nothing higher and ends. any_tried is separate because any int, negative
  // ones included, can be a priority.
  int tried = 0;
  while (true) {
    bool found = false;
    int priority = 0;
    for (const auto& transition : transitions) {
      int p = transition->GetPriority();
      if ((!any_tried || p > tried) && (!found || p < priority)) {
        priority = p;
        found = true;
      }
    }
    if (!found) break;
    // Indexed, with the pointer copied, because a predicate may add to this list and growth would
    // invalidate iterators. An added transition of the same priority is still tried in this pass;
    // one of lower priority is not tried at all.
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      TransitionPtr transition = transitions[i];
      if (transition->GetPriority() == priority && transition->CheckPredicates()) {
        InternalSetState(transition->GetTo(), transition.get());
        return;
      }
    }
    tried = priority;
    any_tried = true;
  }

  auto count = static_cast<int>(transitions.size());
  // Reached when no predicates held. The first default transition is taken without testing its
  // predicates again, and the log entry does not stop the flow.
  for (const auto& transition : transitions) {
    if (!transition->IsDefault()) continue;
    engine::Log(engine::LogLevel::Exception,
                engine::Format("Performing default transition (sequencer: '{0}', state alias: '{1}', state id: "
                               "'{2}', transition: '{3}', transitions count: '{4}')",
                               alias_, state->GetStateAlias(), state->GetStateId(), transition->GetAlias(), count));
    TransitionPtr taken = transition;
    InternalSetState(taken->GetTo(), taken.get());
    return;
  }

  // Nothing is thrown and the state stays current without being exited. An empty list gets this
  // entry and the next one.
  engine::Log(engine::LogLevel::Exception,
              engine::Format("No suitable transition found while exit (sequencer: '{0}', state alias: '{1}', state "
                             "id: '{2}', transitions count: '{3}')",
                             alias_, state->GetStateAlias(), state->GetStateId(), count));
  if (count == 0) {
    engine::Log(engine::LogLevel::Exception,
                engine::Format("No transitions found while exit (sequencer: '{0}', state alias: '{1}', state id: "
                               "'{2}', transitions count: '{3}')",
                               alias_, state->GetStateAlias(), state->GetStateId(), count));
  }
}

void FlowSequencer::InternalSetState(const StatePtr& newState, const SequencerTransition* transition) {
  // A transition back to the current state does nothing: no exit, no entry and no log line.
  if (!newState || newState == current_) return;
  // Copies: the transition may belong to a state whose list changes during the exit calls.
  bool suspend = transition != nullptr && transition->ShouldSuspendState();
  StateExitType exit_type = transition != nullptr ? transition->GetExitType() : StateExitType::Exit;
  // Run passes entry_ by reference, so an exit handler that sets another entry state would
  // otherwise change the target midway.
  StatePtr next = newState;

  // A state with a skip kind is not entered on arrival, so it gets no exit or suspend call when
  // left.
  if (StatePtr previous = current_; previous && previous->GetStateSkip() == StateSkipType::None) {
    if (suspend) {
      previous->OnSuspend();
    } else {
      on_exit_state_.Raise(previous);
      previous->OnExit();
    }
  }

  // Logged before the assignment, while current_ is still the state being left.
  TryLogTransition(current_.get(), next.get());
  // Set before entry because next may close itself inside OnEnter, and HandleCloseRequest obeys
  // only the current state. Such a nested change completes inside this call, so current_ may
  // differ from next afterwards.
  current_ = next;
  next->SetCurrentExitType(exit_type);

  switch (next->GetStateSkip()) {
    // Passes straight through: going from A to B with this skip kind makes B current, then at once
    // picks one of B's transitions, without entering or exiting B.
    case StateSkipType::Exit: ExitState(); break;
    case StateSkipType::None:
      // A resumed state gets neither BeforeEnter nor OnEnter, and OnEnterState is not raised.
      if (next->IsSuspended()) {
        next->OnUnsuspend();
      } else {
        next->BeforeEnter(enter_callback_);
      }
      break;
    // Both kinds make the state current and leave it there without entering it.
    case StateSkipType::Rollback:
    case StateSkipType::Skip: break;
  }
}

void FlowSequencer::EnterCurrentState() {
  StatePtr state = current_;  // the state current when the callback runs
  if (!state) return;
  // Outside the try, so an exception from a listener passes through without the log entry below.
  on_enter_state_.Raise(state);
  try {
    state->OnEnter();
  } catch (...) {
    // Whoever catches it further up knows neither the flow nor the state that stopped it. Named once,
    // by the innermost flow, when states of nested flows unwind through each other.
    static thread_local std::exception_ptr named;
    // An outer flow sees the same exception after the rethrow and stays quiet. Holding it in named
    // keeps it alive, so a later exception cannot take its address and be mistaken for it.
    if (auto current = std::current_exception(); current != named) {
      named = current;
      engine::LogCurrentException(engine::Format("'{0}': entering '{1}' ({2})", alias_, state->GetStateAlias(),
                                                 StateTypeName(state.get())));
    }
    throw;
  }
}

void FlowSequencer::TryLogTransition(const SequencerState* current, const SequencerState* next) {
  if (!is_logging_enabled_) return;
  // The facade writes nothing in shipped builds; skip building a line nobody reads.
  if (!is_release_logging_enabled_ && !framework::CustomDebug::Enable) return;
  // Builds a line such as 'Sequencer': 'null' (id: no id) -> 'Menu' (id: 0).
  log_line_.clear();
  log_line_ += '\'';
  log_line_ += alias_.empty() ? std::string_view("Sequencer") : std::string_view(alias_);
  log_line_ += "': ";
  AppendStateForLog(log_line_, current);
  log_line_ += " -> ";
  AppendStateForLog(log_line_, next);
  if (is_release_logging_enabled_) {
    engine::LogInfo(log_line_);
  } else {
    framework::CustomDebug::Log(log_line_);
  }
}

}  // namespace quillmoor::foundation
