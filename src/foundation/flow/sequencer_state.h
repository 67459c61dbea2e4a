#pragma once
// The base of every flow state. A state is made with std::make_shared (the sequencer's CreateState
// does that) and kept alive by the sequencer it is registered in.

#include <functional>
#include <memory>
#include <string>

#include "foundation/flow/callback_list.h"
#include "foundation/flow/sequencer_transition.h"
#include "foundation/flow/sequencer_types.h"
#include "contracts/ui/ui_item_settings.h"

namespace quillmoor::foundation {

class ISequencerState {
 public:
  virtual ~ISequencerState() = default;

  virtual CallbackList<>& OnEnterEvent() = 0;
  virtual CallbackList<>& OnExitEvent() = 0;
  virtual CallbackList<>& OnSuspendEvent() = 0;
  virtual CallbackList<>& OnUnsuspendEvent() = 0;
  virtual CallbackList<SequencerState&>& OnCloseRequested() = 0;

  virtual int GetStateId() const = 0;
  virtual const std::string& GetStateAlias() const = 0;
  virtual void SetStateAlias(std::string alias) = 0;
  virtual bool IsSuspended() const = 0;
  virtual void SetIsSuspended(bool suspended) = 0;
  virtual StateSkipType GetStateSkip() const = 0;
  virtual void SetStateSkip(StateSkipType skip) = 0;
  virtual StateExitType GetCurrentExitType() const = 0;
  virtual void SetCurrentExitType(StateExitType exitType) = 0;
  virtual const TransitionList& GetTransitions() const = 0;

  virtual void BeforeEnter(const std::function<void()>& callback) = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void OnSuspend() = 0;
  virtual void OnUnsuspend() = 0;
  virtual void CloseState() = 0;
  virtual void Copy(const SequencerState& state) = 0;
  virtual TransitionPtr MakeTransition(const StatePtr& state) = 0;
};

class SequencerState : public ISequencerState, public std::enable_shared_from_this<SequencerState> {
 public:
  SequencerState();
  ~SequencerState() override;
  SequencerState(const SequencerState&) = delete;
  SequencerState& operator=(const SequencerState&) = delete;

  CallbackList<>& OnEnterEvent() override { return on_enter_event_; }
  CallbackList<>& OnExitEvent() override { return on_exit_event_; }
  CallbackList<>& OnSuspendEvent() override { return on_suspend_event_; }
  CallbackList<>& OnUnsuspendEvent() override { return on_unsuspend_event_; }
  CallbackList<SequencerState&>& OnCloseRequested() override { return on_close_requested_; }

  // Unique across every sequencer of the run (Copy takes over another state's id).
  int GetStateId() const override { return state_id_; }
  // Empty means the state has no alias.
  const std::string& GetStateAlias() const override { return state_alias_; }
  void SetStateAlias(std::string alias) override { state_alias_ = std::move(alias); }
  bool IsSuspended() const override { return is_suspended_; }
  void SetIsSuspended(bool suspended) override { is_suspended_ = suspended; }
  StateSkipType GetStateSkip() const override { return state_skip_; }
  void SetStateSkip(StateSkipType skip) override { state_skip_ = skip; }
  StateExitType GetCurrentExitType() const override { return current_exit_type_; }
  void SetCurrentExitType(StateExitType exitType) override { current_exit_type_ = exitType; }
  // Outgoing transitions in insertion order; shared with states made by Copy.
  const TransitionList& GetTransitions() const override { return *transitions_; }
  const std::shared_ptr<TransitionList>& GetTransitionList() const { return transitions_; }
  // True from OnEnter to OnExit.
  bool IsActive() const { return is_active_; }

  // Calls the callback at once. A state that must prepare first overrides this and calls the
  // callback when ready (it may keep a copy); until then it is current but not entered.
  void BeforeEnter(const std::function<void()>& callback) override;
  // Overrides call the base first (entry) or last (exit), so the events see the flags set.
  void OnEnter() override;
  void OnExit() override;
  void OnSuspend() override;
  void OnUnsuspend() override;
  // Asks the owning sequencer to leave this state.
  void CloseState() override;
  // Takes over the other state's id, alias, transition list (shared) and skip kind.
  void Copy(const SequencerState& state) override;
  // Adds a transition with all defaults to `state` and returns it for configuration.
  TransitionPtr MakeTransition(const StatePtr& state) override;

  // Each adds one transition from this state to `state` and returns this state, so calls chain.
  SequencerState& GoesTo(const StatePtr& state, Predicates predicates = {});
  SequencerState& GoesTo(const StatePtr& state, std::string transitionAlias, Predicates predicates = {});
  SequencerState& GoesTo(const StatePtr& state, std::string transitionAlias, StateExitType exitType,
                         Predicates predicates = {});
  SequencerState& GoesTo(const StatePtr& state, StateExitType exitType, Predicates predicates = {});
  SequencerState& GoesTo(const StatePtr& state, int priority, Predicates predicates = {});
  SequencerState& GoesTo(const StatePtr& state, int priority, StateExitType exitType, Predicates predicates = {});
  // Adds the transition to `state`'s list, from `state` to this state, and returns this state.
  SequencerState& GoesAfter(const StatePtr& state, StateExitType exitType, Predicates predicates = {});
  SequencerState& GoesAfter(const StatePtr& state, Predicates predicates = {});

 protected:
  // Returns the settings unchanged; a state showing a screen may adjust them first.
  virtual std::shared_ptr<ui::IUiItemSettings> ModifySettings(std::shared_ptr<ui::IUiItemSettings> screenSettings);
  void SetIsActive(bool active) { is_active_ = active; }

 private:
  CallbackList<> on_enter_event_;
  CallbackList<> on_exit_event_;
  CallbackList<> on_suspend_event_;
  CallbackList<> on_unsuspend_event_;
  CallbackList<SequencerState&> on_close_requested_;
  std::shared_ptr<TransitionList> transitions_;
  int state_id_;
  bool is_suspended_ = false;
  StateSkipType state_skip_ = StateSkipType::None;
  StateExitType current_exit_type_ = StateExitType::Exit;
  std::string state_alias_;
  bool is_active_ = false;
};

}  // namespace quillmoor::foundation
