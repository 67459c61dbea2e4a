#pragma once
// One edge of a flow graph. A transition does not own its target: states live as long as the
// sequencer they were registered in (or their creator) keeps them.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/flow/sequencer_types.h"

namespace quillmoor::foundation {

class ISequencerTransition {
 public:
  virtual ~ISequencerTransition() = default;

  virtual int GetPriority() const = 0;
  virtual StatePtr GetTo() const = 0;
  virtual void SetTo(const StatePtr& state) = 0;
  virtual const std::string& GetAlias() const = 0;
  virtual StateExitType GetExitType() const = 0;
  // Plain writers: unlike SetExitType and SetShouldSuspendState they leave the other field alone.
  virtual void SetExitTypeOnly(StateExitType exitType) = 0;
  virtual const Predicates& GetPredicates() const = 0;
  virtual bool ShouldSuspendState() const = 0;
  virtual void SetShouldSuspendStateOnly(bool flag) = 0;
  virtual bool IsDefault() const = 0;

  virtual ISequencerTransition& SetPriority(int priority) = 0;
  virtual ISequencerTransition& SetTargetState(const StatePtr& state) = 0;
  virtual ISequencerTransition& SetAlias(std::string alias) = 0;
  // Any exit type other than Rollback also clears the suspend flag.
  virtual ISequencerTransition& SetExitType(StateExitType exitType) = 0;
  virtual ISequencerTransition& SetPredicates(Predicates predicates) = 0;
  virtual ISequencerTransition& AddPredicates(Predicate predicate) = 0;
  virtual ISequencerTransition& SetIsDefault(bool isDefault) = 0;
  // True also makes the exit type Rollback.
  virtual ISequencerTransition& SetShouldSuspendState(bool flag) = 0;

  // False when the target is missing or marked Skip; otherwise the predicates in order, stopping at
  // the first false one.
  virtual bool CheckPredicates() const = 0;
};

class SequencerTransition final : public ISequencerTransition {
 public:
  SequencerTransition() = default;
  explicit SequencerTransition(const StatePtr& to) : to_(to) {}

  int GetPriority() const override { return priority_; }
  StatePtr GetTo() const override { return to_.lock(); }
  void SetTo(const StatePtr& state) override { to_ = state; }
  const std::string& GetAlias() const override { return alias_; }
  StateExitType GetExitType() const override { return exit_type_; }
  void SetExitTypeOnly(StateExitType exitType) override { exit_type_ = exitType; }
  const Predicates& GetPredicates() const override { return predicates_; }
  bool ShouldSuspendState() const override { return should_suspend_state_; }
  void SetShouldSuspendStateOnly(bool flag) override { should_suspend_state_ = flag; }
  bool IsDefault() const override { return is_default_; }

  SequencerTransition& SetPriority(int priority) override;
  SequencerTransition& SetTargetState(const StatePtr& state) override;
  SequencerTransition& SetAlias(std::string alias) override;
  SequencerTransition& SetExitType(StateExitType exitType) override;
  SequencerTransition& SetPredicates(Predicates predicates) override;
  SequencerTransition& AddPredicates(Predicate predicate) override;
  SequencerTransition& SetIsDefault(bool isDefault) override;
  SequencerTransition& SetShouldSuspendState(bool flag) override;

  bool CheckPredicates() const override;

 private:
  int priority_ = TransitionPriority::Medium;
  std::weak_ptr<SequencerState> to_;
  Predicates predicates_;
  std::string alias_;
  StateExitType exit_type_ = StateExitType::Exit;
  bool is_default_ = false;
  bool should_suspend_state_ = false;
};

// The first transition whose alias equals `transitionAlias` exactly, or null.
TransitionPtr FindTransition(const TransitionList& transitions, std::string_view transitionAlias);

}  // namespace quillmoor::foundation
