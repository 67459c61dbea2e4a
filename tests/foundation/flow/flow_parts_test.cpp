/*
 * Checks the building blocks of the flow sequencer one by one: transitions, states, linked
 * sequences of states, the callback list and the bounded stack. Transitions and states are mostly
 * tested as plain data without a sequencer, and their defaults (Medium priority, Exit, no
 * suspension, no alias) are what the later expectations build on. The sequence test is the one
 * that runs a real sequencer, to show that links made between chains can be walked from end to
 * end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "flow_test_support.h"
#include "foundation/flow/callback_list.h"
#include "foundation/flow/stack_with_capacity.h"
#include "foundation/flow/state_sequence.h"

namespace quillmoor::foundation::testing {
namespace {

TEST(SequencerTransitionTest, FluentSettersCoupleExitTypeAndSuspensionPlainWritersDoNot) {
  SequencerTransition transition;
  EXPECT_EQ(transition.GetPriority(), TransitionPriority::Medium);
  EXPECT_EQ(transition.GetExitType(), StateExitType::Exit);
  EXPECT_FALSE(transition.ShouldSuspendState());

  // The fluent setters keep the two values in step: suspending implies Rollback, and going back to
  // Exit cancels the suspension.
  transition.SetShouldSuspendState(true);
  EXPECT_EQ(transition.GetExitType(), StateExitType::Rollback);
  transition.SetExitType(StateExitType::Exit);
  EXPECT_FALSE(transition.ShouldSuspendState());

  // The plain writers change one field each, so they can produce a pair that the fluent setters do
  // not: suspended, yet with exit type Exit.
  transition.SetShouldSuspendStateOnly(true);
  transition.SetExitTypeOnly(StateExitType::Exit);
  EXPECT_TRUE(transition.ShouldSuspendState());
  EXPECT_EQ(transition.GetExitType(), StateExitType::Exit);
}

TEST(SequencerTransitionTest, PredicatesNeedALiveTargetNotMarkedSkip) {
  SequencerTransition transition;
  EXPECT_FALSE(transition.CheckPredicates());  // no target
  auto target = std::make_shared<SequencerState>();
  transition.SetTargetState(target);
  EXPECT_TRUE(transition.CheckPredicates());
  // The transition has no predicates of its own, so the mark on its target is all that turns the
  // result to false.
  target->SetStateSkip(StateSkipType::Skip);
  EXPECT_FALSE(transition.CheckPredicates());

  TransitionList list{std::make_shared<SequencerTransition>(), std::make_shared<SequencerTransition>()};
  list[1]->SetAlias("Go");
  EXPECT_EQ(FindTransition(list, "Go"), list[1]);
  // Aliases are compared with case. An empty alias is not a wildcard: it matches the first
  // transition whose own alias is empty, here list[0].
  EXPECT_EQ(FindTransition(list, "go"), nullptr);
  EXPECT_EQ(FindTransition(list, ""), list[0]);
}

TEST(SequencerStateTest, GoesToOverloadsSetOnlyWhatTheyAreGiven) {
  auto from = std::make_shared<SequencerState>();
  auto to = std::make_shared<SequencerState>();
  // GoesTo returns the state it was called on, not the target, so each call in the chain adds
  // another transition to the same list.
  from->GoesTo(to)
      .GoesTo(to, "a")
      .GoesTo(to, "b", StateExitType::Rollback)
      .GoesTo(to, StateExitType::Rollback)
      .GoesTo(to, TransitionPriority::Low)
      .GoesTo(to, TransitionPriority::High, StateExitType::Rollback, {[] { return true; }});
  to->GoesAfter(from);  // added to from's list, towards `to`

  struct Expected {
    int priority;
    const char* alias;
    StateExitType exit;
    std::size_t predicates;
  };
  // One row per call above, in the order of the calls. Priorities are plain integers where High is
  // 0, Medium 1 and Low 2, so a smaller number is tried earlier.
  const Expected expected[] = {{1, "", StateExitType::Exit, 0},      {1, "a", StateExitType::Exit, 0},
                               {1, "b", StateExitType::Rollback, 0}, {1, "", StateExitType::Rollback, 0},
                               {2, "", StateExitType::Exit, 0},      {0, "", StateExitType::Rollback, 1},
                               {1, "", StateExitType::Exit, 0}};
  const auto& transitions = from->GetTransitions();
  ASSERT_EQ(transitions.size(), std::size(expected));
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(transitions[i]->GetTo(), to);
    EXPECT_EQ(transitions[i]->GetPriority(), expected[i].priority);
    EXPECT_EQ(transitions[i]->GetAlias(), expected[i].alias);
    EXPECT_EQ(transitions[i]->GetExitType(), expected[i].exit);
    EXPECT_EQ(transitions[i]->GetPredicates().size(), expected[i].predicates);
    EXPECT_FALSE(transitions[i]->IsDefault());
    EXPECT_FALSE(transitions[i]->ShouldSuspendState());
  }
}

TEST(SequencerStateTest, CopySharesTheTransitionList) {
  auto original = std::make_shared<SequencerState>();
  original->SetStateAlias("orig");
  original->SetStateSkip(StateSkipType::Rollback);
  SequencerState copy;
  copy.Copy(*original);
  // Added after Copy, yet it shows up in the copy as well, because both states hold the same list.
  // The id is also taken over, so the two objects count as one state wherever ids are compared.
  original->MakeTransition(original);
  EXPECT_EQ(copy.GetStateId(), original->GetStateId());
  EXPECT_EQ(copy.GetStateAlias(), "orig");
  EXPECT_EQ(copy.GetStateSkip(), StateSkipType::Rollback);
  EXPECT_EQ(copy.GetTransitions().size(), 1u);
}

// A minimal sequence of two states, start and final, joined by an unnamed transition. The
// sequencer is used just during construction, and the name prefix keeps the aliases of several
// chains apart.
class Chain : public IStateSequence {
 public:
  Chain(FlowSequencer& sequencer, const std::string& name)
      : start_(sequencer.CreateState(name + "_start")), final_(sequencer.CreateState(name + "_final")) {
    start_->GoesTo(final_);
  }
  StatePtr GetStartState() const override { return start_; }
  StatePtr GetFinalState() const override { return final_; }

 private:
  StatePtr start_;
  StatePtr final_;
};

TEST(StateSequenceTest, LinkingConnectsFinalStatesToStartStates) {
  quillmoor::testing::LogCapture log;
  FlowSequencer sequencer("chains");
  auto entry = sequencer.CreateState("entry");
  Chain first(sequencer, "first");
  Chain second(sequencer, "second");
  auto end = sequencer.CreateState("end");
  GoesTo(*entry, first, "to_first");
  // Linking adds a transition from the left side's final state to the right side's start state and
  // returns that final state, so further transitions can be chained onto it.
  EXPECT_EQ(&GoesTo(first, second), first.GetFinalState().get());
  EXPECT_EQ(&GoesTo(second, end, "to_end"), second.GetFinalState().get());

  sequencer.SetState(entry);
  sequencer.ExecuteTransition("to_first");
  // SetState and "to_first" lead to first_start. Each close then takes one step, and the step from
  // first_final to second_start crosses the link between the chains.
  for (const char* alias : {"first_final", "second_start", "second_final"}) {
    sequencer.CloseCurrentState();
    EXPECT_EQ(sequencer.GetCurrentState()->GetStateAlias(), alias);
  }
  sequencer.ExecuteTransition("to_end");
  EXPECT_EQ(sequencer.GetCurrentState(), end);
}

TEST(CallbackListTest, RaiseSeesTheListAsItWasWhenItBegan) {
  CallbackList<int> list;
  std::vector<std::string> calls;
  // Captured by reference, since the first callback is subscribed before the second one has an id.
  int second = 0;
  list.Subscribe([&](int value) {
    calls.push_back("first " + std::to_string(value));
    list.Unsubscribe(second);
    list.Subscribe([&](int v) { calls.push_back("late " + std::to_string(v)); });
  });
  second = list.Subscribe([&](int value) { calls.push_back("second " + std::to_string(value)); });
  // During this call the second callback is removed and a late one added. The removed one still
  // runs and the late one does not, while the list itself ends with 3 - 1 = 2 entries.
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  EXPECT_EQ(list.Count(), 2u);
}

TEST(StackWithCapacityTest, DropsTheOldestWhenFull) {
  StackWithCapacity<std::string> stack(2);
  stack.Push("a");
  stack.Push("b");
  // With room for 2, pushing "c" discards "a", so two pops give "c" and "b" and the third finds
  // nothing. Pop throws on an empty stack, whereas Drop does nothing.
  stack.Push("c");
  EXPECT_EQ(stack.Count(), 2);
  EXPECT_EQ(stack.Pop(), "c");
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_THROW(stack.Pop(), std::out_of_range);
  stack.Drop();  // empty: nothing
  EXPECT_EQ(stack.Count(), 0);
}

}  // namespace
}  // namespace quillmoor::foundation::testing
