#pragma once
// The state machine under every flow of the game: a graph of states registered under aliases.
// A state leaves by closing itself; the sequencer then takes the first of its transitions by
// priority (ties in insertion order) whose predicates hold, else its default transition. A flow can
// also jump along a named transition or be set to any state. Everything is synchronous and runs on
// the main thread: entering the next state happens inside the call that closed the previous one.
//
// The sequencer keeps every state it ever registered alive until it is destroyed (also removed and
// replaced ones), since transitions only refer to their targets. It must outlive the calls it makes;
// a deferred BeforeEnter callback run after its sequencer is gone does nothing.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/flow/callback_list.h"
#include "foundation/flow/flow_sequencer_exception.h"
#include "foundation/flow/sequencer_state.h"
#include "foundation/flow/sequencer_transition.h"
#include "foundation/flow/sequencer_types.h"

namespace quillmoor::foundation {

class ISequencer {
 public:
  virtual ~ISequencer() = default;

  // Raised with the state right before it is entered, and right before it is exited.
  virtual CallbackList<const StatePtr&>& OnEnterState() = 0;
  virtual CallbackList<const StatePtr&>& OnExitState() = 0;

  virtual const std::string& GetAlias() const = 0;
  virtual bool IsLoggingEnabled() const = 0;
  virtual void SetIsLoggingEnabled(bool enabled) = 0;
  virtual bool IsReleaseLoggingEnabled() const = 0;
  virtual void SetIsReleaseLoggingEnabled(bool enabled) = 0;

  // Makes a state current; the transition (may be null) gives the suspend flag and exit type.
  // The alias form throws std::invalid_argument for an alias no state has.
  virtual void SetState(std::string_view stateAlias, const SequencerTransition* transition = nullptr) = 0;
  virtual void SetState(const StatePtr& state, const SequencerTransition* transition = nullptr) = 0;
  virtual void SetEntryState(std::string_view stateAlias) = 0;
  virtual void SetEntryState(const StatePtr& state) = 0;

  virtual void RemoveState(const StatePtr& state) = 0;
  virtual void ReplaceState(const StatePtr& oldState, const StatePtr& newState) = 0;

  // Changes to the entry state; throws FlowSequencerException without one.
  virtual void Run() = 0;
  // Exits the current state (OnExit only); it stays current.
  virtual void Stop() = 0;

  // The first registered state with exactly this alias, or null (also for the empty alias).
  virtual StatePtr GetState(std::string_view stateAlias) const = 0;

  virtual void CloseCurrentState() = 0;
  // Closes the state only when it is the current one.
  virtual void CloseState(const StatePtr& state) = 0;

  // Takes the current state's first transition with this alias, else the first any-state one,
  // without testing predicates; nothing happens when there is none.
  virtual void ExecuteTransition(std::string_view transitionAlias) = 0;

  virtual void MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias, StateExitType exitType,
                                      Predicates predicates = {}) = 0;
  virtual void MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias,
                                      Predicates predicates = {}) = 0;
  virtual TransitionPtr MakeAnyStateTransition(const StatePtr& state) = 0;

  // Sets the alias when it is not empty, then adds the state.
  virtual void RegisterState(const StatePtr& state, std::string_view stateAlias) = 0;

  StatePtr CreateState(std::string_view stateAlias) { return CreateState<SequencerState>(stateAlias); }
  template <class TState>
  std::shared_ptr<TState> CreateState(std::string_view stateAlias) {
    static_assert(std::is_base_of_v<SequencerState, TState>, "flow states derive from SequencerState");
    auto state = std::make_shared<TState>();
    RegisterState(state, stateAlias);
    return state;
  }
};

class FlowSequencer final : public ISequencer {
 public:
  FlowSequencer();
  explicit FlowSequencer(std::string alias);
  ~FlowSequencer() override;
  FlowSequencer(const FlowSequencer&) = delete;
  FlowSequencer& operator=(const FlowSequencer&) = delete;

  CallbackList<const StatePtr&>& OnEnterState() override { return on_enter_state_; }
  CallbackList<const StatePtr&>& OnExitState() override { return on_exit_state_; }

  // Empty for the parameterless constructor.
  const std::string& GetAlias() const override { return alias_; }
  bool IsLoggingEnabled() const override { return is_logging_enabled_; }
  void SetIsLoggingEnabled(bool enabled) override { is_logging_enabled_ = enabled; }
  // On: transition lines go to the engine log; off: through the logging facade (silent when shipped).
  bool IsReleaseLoggingEnabled() const override { return is_release_logging_enabled_; }
  void SetIsReleaseLoggingEnabled(bool enabled) override { is_release_logging_enabled_ = enabled; }

  void SetState(std::string_view stateAlias, const SequencerTransition* transition = nullptr) override;
  void SetState(const StatePtr& state, const SequencerTransition* transition = nullptr) override;
  void SetEntryState(std::string_view stateAlias) override;
  void SetEntryState(const StatePtr& state) override;

  void RemoveState(const StatePtr& state) override;
  void ReplaceState(const StatePtr& oldState, const StatePtr& newState) override;

  void Run() override;
  void Stop() override;

  StatePtr GetState(std::string_view stateAlias) const override;

  void CloseCurrentState() override;
  void CloseState(const StatePtr& state) override;

  void ExecuteTransition(std::string_view transitionAlias) override;

  void MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias, StateExitType exitType,
                              Predicates predicates = {}) override;
  void MakeAnyStateTransition(const StatePtr& state, std::string transitionAlias, Predicates predicates = {}) override;
  TransitionPtr MakeAnyStateTransition(const StatePtr& state) override;

  void RegisterState(const StatePtr& state, std::string_view stateAlias) override;
  using ISequencer::CreateState;

  // Ignored for a state already registered or one sharing the id of a registered state.
  void AddState(const StatePtr& state);
  void AddStates(const std::vector<StatePtr>& states);

  const StatePtr& GetCurrentState() const { return current_; }
  const StatePtr& GetEntryState() const { return entry_; }
  // Registered states in registration order.
  const std::vector<StatePtr>& GetStates() const { return states_; }

 private:
  struct Subscription {
    StatePtr state;
    int token;
  };

  void InternalSetState(const StatePtr& newState, const SequencerTransition* transition);
  void ExitState();
  void EnterCurrentState();
  void HandleCloseRequest(SequencerState& state);
  void TryLogTransition(const SequencerState* current, const SequencerState* next);

  // First, beside the vtable pointer: an owner asking for the current state every frame finds it on
  // the line of the sequencer's start.
  StatePtr current_;
  CallbackList<const StatePtr&> on_enter_state_;
  CallbackList<const StatePtr&> on_exit_state_;
  StatePtr entry_;
  std::vector<StatePtr> states_;
  TransitionList any_state_transitions_;
  std::string alias_;
  bool is_logging_enabled_ = true;
  bool is_release_logging_enabled_ = false;

  // Every state ever registered, with the close-request subscription to drop on destruction.
  std::vector<Subscription> subscriptions_;
  // Lets callbacks handed to states notice that the sequencer is gone.
  std::shared_ptr<FlowSequencer*> self_;
  std::function<void()> enter_callback_;
  std::string log_line_;  // reused so logging a transition does not allocate once warmed
};

}  // namespace quillmoor::foundation
