/*
 * Drives the flow sequencer through complete state changes and checks which state ends up current,
 * which callbacks ran and in what order, and what was logged. A state asks to be closed, the
 * sequencer searches that state's transitions by priority, and the chosen one decides whether the
 * old state is exited or suspended. A named jump skips that search and its predicates. Most tests
 * use a fixture whose recording states write to a shared journal, which is often cleared after
 * setup so that just the step under test is compared. The last tests cover errors thrown on entry
 * and the logging switches.
 */
#include "foundation/flow/flow_sequencer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "flow_test_support.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::foundation::testing {
namespace {

// The value is captured by copy, so the predicate stays valid after this call has returned.
Predicate Always(bool value) {
  return [value] { return value; };
}

// Runs one close of state "a" per row and compares the alias of the state that is current
// afterwards.
TEST(FlowSequencerChoiceTest, ClosingTakesTheFirstPassingTransitionByPriority) {
  struct Case {
    const char* name;
    // "a" comes as a plain reference because it is the source of the transitions. "b" and "c" come
    // as shared pointers because GoesTo takes its target in that form.
    std::function<void(FlowSequencer&, SequencerState& a, const StatePtr& b, const StatePtr& c)> build;
    const char* expected;
  };
  // The search goes from the smallest priority number up. High is 0, so a transition with -5 is
  // tried even before it, and equal numbers keep the order in which they were added.
  const Case cases[] = {
      {"equal priorities keep insertion order", [](auto&, auto& a, auto& b, auto& c) { a.GoesTo(b).GoesTo(c); }, "b"},
      {"Low added first loses to Medium added later",
       [](auto&, auto& a, auto& b, auto& c) { a.GoesTo(b, TransitionPriority::Low).GoesTo(c); }, "c"},
      {"any integer is a priority",
       [](auto&, auto& a, auto& b, auto& c) { a.GoesTo(b, TransitionPriority::High).GoesTo(c, -5); }, "c"},
      {"a failing High falls through to Medium",
       [](auto&, auto& a, auto& b, auto& c) { a.GoesTo(b, TransitionPriority::High, {Always(false)}).GoesTo(c); }, "c"},
      {"every predicate must hold",
       [](auto&, auto& a, auto& b, auto& c) {
         // One false predicate is enough to reject "b", although the first one holds.
         a.GoesTo(b, {Always(true), Always(false)}).GoesTo(c, {Always(true), Always(true)});
       },
       "c"},
      {"aliased transitions take part", [](auto&, auto& a, auto& b, auto& c) { a.GoesTo(b, "named").GoesTo(c); }, "b"},
      {"a target marked Skip never passes",
       [](auto&, auto& a, auto& b, auto& c) {
         b->SetStateSkip(StateSkipType::Skip);
         a.GoesTo(b).GoesTo(c);
       },
       "c"},
      {"the default is taken untested when nothing passes",
       [](auto&, auto& a, auto& b, auto& c) {
         a.GoesTo(b, {Always(false)});
         // The default's own predicate is false and it is still taken, because the fallback is not
         // tested. It is reached after the transition to "b" has failed.
         a.MakeTransition(c)->SetIsDefault(true).SetPredicates({Always(false)});
       },
       "c"},
      {"the default may lead to a Skip target",
       [](auto&, auto& a, auto& b, auto& c) {
         // The Skip mark that rejects a target in the normal search does not stop a default
         // transition.
         c->SetStateSkip(StateSkipType::Skip);
         a.GoesTo(b, {Always(false)});
         a.MakeTransition(c)->SetIsDefault(true);
       },
       "c"},
      {"any-state transitions take no part",
       [](FlowSequencer& sequencer, auto&, auto& b, auto&) { sequencer.MakeAnyStateTransition(b, ""); }, "a"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    quillmoor::testing::LogCapture log;
    // Each row gets a new sequencer and new states, so Skip marks and transitions from one row
    // cannot affect another.
    FlowSequencer sequencer("choice");
    auto a = sequencer.CreateState("a");
    auto b = sequencer.CreateState("b");
    auto c = sequencer.CreateState("c");
    test.build(sequencer, *a, b, c);
    sequencer.SetState(a);
    a->CloseState();
    // Fatal on failure, because the next line dereferences the current state.
    ASSERT_NE(sequencer.GetCurrentState(), nullptr);
    EXPECT_EQ(sequencer.GetCurrentState()->GetStateAlias(), test.expected);
  }
}

TEST_F(FlowFixture, PredicatesStopAtTheFirstFalseAndTheirErrorsReachTheCaller) {
  auto a = Make("a");
  auto b = Make("b");
  int later_calls = 0;
  // The second predicate counts its own calls, so a count of 0 proves that the search stopped at
  // the first false one.
  a->GoesTo(b, {Always(false), [&] { return ++later_calls > 0; }});
  auto& throwing = a->MakeTransition(b)->AddPredicates([]() -> bool { throw std::runtime_error("predicate broke"); });
  sequencer.SetState(a);

  // The exception leaves the search before the state change starts, so "a" stays current and can
  // be closed again.
  EXPECT_THROW(a->CloseState(), std::runtime_error);
  EXPECT_EQ(later_calls, 0);
  EXPECT_EQ(sequencer.GetCurrentState(), a);
  // An empty list replaces the throwing predicate, and a transition without predicates passes. The
  // first transition still fails, so the close goes through this one.
  throwing.SetPredicates({});
  a->CloseState();
  EXPECT_EQ(sequencer.GetCurrentState(), b);
}

TEST_F(FlowFixture, ChangingStateExitsThenLogsThenEnters) {
  auto a = Make("a");
  auto b = Make("b");
  a->GoesTo(b);
  sequencer.SetEntryState("a");
  sequencer.Run();
  journal.clear();
  a->CloseState();

  // The old state is completely left before the first call on the new one. Code in an exit handler
  // can therefore rely on the next state not having been entered yet.
  EXPECT_EQ(journal, (Journal{"on-exit a", "exit a", "before b", "on-enter b", "enter b"}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(TransitionLines(), (std::vector<std::string>{Line(nullptr, a), Line(a, b)}));
  EXPECT_TRUE(ExceptionLines().empty());
}

TEST_F(FlowFixture, SettingTheCurrentStateAgainDoesNothing) {
  auto a = Make("a");
  sequencer.SetState(a);
  journal.clear();
  // The alias resolves to the state that is already current, so it is neither exited nor entered
  // again and no second transition line is written.
  sequencer.SetState("a");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(TransitionLines().size(), 1u);
}

TEST_F(FlowFixture, StateClosingItselfOnEntryIsLeftInsideThatCall) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  a->close_on_enter = true;
  b->close_on_enter = true;
  a->GoesTo(b);
  b->GoesTo(c);
  // The moves nest: entering "a" closes it, which enters "b", which closes in turn and enters "c",
  // all before SetState returns. A caller must not assume that the state it passed in is still
  // current afterwards.
  sequencer.SetState(a);
  EXPECT_EQ(sequencer.GetCurrentState(), c);
  EXPECT_EQ(journal, (Journal{"before a", "on-enter a", "enter a", "on-exit a", "exit a", "before b", "on-enter b",
                              "enter b", "on-exit b", "exit b", "before c", "on-enter c", "enter c"}));
}

TEST_F(FlowFixture, ExecuteTransitionLooksInTheCurrentStateThenTheAnyStateList) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  auto d = Make("d");
  a->GoesTo(b, "go", {Always(false)});  // predicates are not tested by a named jump
  sequencer.MakeAnyStateTransition(c, "go");
  sequencer.MakeAnyStateTransition(d, "to_d");
  sequencer.SetState(a);

  // An unknown alias leaves the flow where it is and logs no exception line.
  sequencer.ExecuteTransition("missing");
  EXPECT_EQ(sequencer.GetCurrentState(), a);
  // Both lists hold a "go". The current state's own transition wins, even though its predicate is
  // false, so this leads to "b" and not to "c".
  sequencer.ExecuteTransition("go");
  EXPECT_EQ(sequencer.GetCurrentState(), b);
  sequencer.ExecuteTransition("go");  // b has no "go": the any-state one
  EXPECT_EQ(sequencer.GetCurrentState(), c);
  sequencer.ExecuteTransition("to_d");
  EXPECT_EQ(sequencer.GetCurrentState(), d);
  EXPECT_EQ(TransitionLines(), (std::vector<std::string>{Line(nullptr, a), Line(a, b), Line(b, c), Line(c, d)}));
  EXPECT_TRUE(ExceptionLines().empty());
}

TEST_F(FlowFixture, ExecuteTransitionWithEmptyAliasTakesTheFirstUnnamedOneEvenToASkipTarget) {
  auto a = Make("a");
  auto named = Make("named");
  auto skipped = Make("skipped");
  skipped->SetStateSkip(StateSkipType::Skip);
  a->GoesTo(named, "x").GoesTo(skipped);
  sequencer.SetState(a);
  journal.clear();
  // The transition to "named" comes first but has the alias "x", so the empty alias picks the
  // second one. A named jump does not look at the Skip mark either, and the target becomes current
  // without any callback.
  sequencer.ExecuteTransition("");
  EXPECT_EQ(sequencer.GetCurrentState(), skipped);
  EXPECT_EQ(journal, (Journal{"on-exit a", "exit a"}));  // a Skip state is never entered

  FlowSequencer idle("idle");
  idle.ExecuteTransition("x");  // no current state, no any-state transitions
  EXPECT_EQ(idle.GetCurrentState(), nullptr);
}

TEST_F(FlowFixture, SuspendedStateIsUnsuspendedOnReturnAndTheRollbackStateCannotClose) {
  auto a = Make("a");
  auto popup = Make("popup");
  // SetShouldSuspendState(true) also sets the exit type to Rollback, which is what later forbids
  // "popup" to close itself.
  a->MakeTransition(popup)->SetAlias("open").SetShouldSuspendState(true);
  popup->GoesTo(a, "back");
  sequencer.SetState(a);
  journal.clear();

  sequencer.ExecuteTransition("open");
  // The source gets a suspend call instead of the two exit calls, and it stays active underneath
  // the popup.
  EXPECT_EQ(journal, (Journal{"suspend a", "before popup", "on-enter popup", "enter popup"}));
  EXPECT_TRUE(a->IsSuspended());
  EXPECT_TRUE(a->IsActive());
  // The exit type belongs to the way a state was entered, not to the state: "popup" takes it from
  // the transition "open".
  EXPECT_EQ(popup->GetCurrentExitType(), StateExitType::Rollback);
  // Written as try and catch because the message is checked too, not just the exception type.
  try {
    popup->CloseState();
    FAIL() << "closing a Rollback state must throw";
  } catch (const FlowSequencerException& error) {
    EXPECT_EQ(std::string(error.what()),
              "Invalid Exit Type at state " + std::to_string(popup->GetStateId()) + " - (popup)");
  }
  EXPECT_EQ(sequencer.GetCurrentState(), popup);

  journal.clear();
  sequencer.ExecuteTransition("back");
  // The popup exits normally, but "a" is resumed rather than entered anew: there is no "before a"
  // and no enter call. Setup done in an enter handler is therefore not repeated on return.
  EXPECT_EQ(journal, (Journal{"on-exit popup", "exit popup", "unsuspend a"}));
  EXPECT_FALSE(a->IsSuspended());
  EXPECT_EQ(a->GetCurrentExitType(), StateExitType::Exit);
}

TEST_F(FlowFixture, ExitSkipStateIsPassedThroughWithoutCalls) {
  auto a = Make("a");
  auto s = Make("s");
  auto b = Make("b");
  s->SetStateSkip(StateSkipType::Exit);
  a->GoesTo(s);
  s->GoesTo(b);
  sequencer.SetState(a);
  journal.clear();
  a->CloseState();

  EXPECT_EQ(sequencer.GetCurrentState(), b);
  // One close moves on twice, from "a" to "s" and from there to "b", without a journal entry for
  // "s". The log still shows both hops, after the first line for entering "a", which makes 3
  // lines.
  EXPECT_EQ(journal, (Journal{"on-exit a", "exit a", "before b", "on-enter b", "enter b"}));
  auto lines = TransitionLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], Line(a, s));
  EXPECT_EQ(lines[2], Line(s, b));
}

TEST_F(FlowFixture, DeferredEntryLeavesTheStateCurrentButNotEntered) {
  auto a = Make("a");
  auto b = Make("b");
  a->defer_enter = true;
  a->GoesTo(b);
  sequencer.SetState(a);
  // The state becomes current and gets its call before entry, then waits. Active is not set until
  // the entry itself has taken place.
  EXPECT_EQ(journal, (Journal{"before a"}));
  EXPECT_FALSE(a->IsActive());

  journal.clear();
  // The exit calls run although the enter calls did not, so exit handlers must cope with a state
  // that was never entered.
  a->CloseState();  // closing still runs the exit search
  EXPECT_EQ(sequencer.GetCurrentState(), b);
  EXPECT_EQ(journal, (Journal{"on-exit a", "exit a", "before b", "on-enter b", "enter b"}));
}

TEST_F(FlowFixture, DeferredEntryCallbackOutlivingItsSequencerDoesNothing) {
  // Declared outside the block so that the callback is still held when the sequencer has been
  // destroyed.
  std::function<void()> kept;
  {
    FlowSequencer short_lived;
    auto state = short_lived.CreateState<RecordingState>("late");
    state->defer_enter = true;
    short_lived.SetState(state);
    kept = state->deferred;
  }
  // Makes sure that a callback was really handed out. Calling an empty std::function would throw
  // and hide what is tested here.
  ASSERT_TRUE(kept);
  kept();  // must not touch the destroyed sequencer
}

TEST_F(FlowFixture, ClosingWithoutAnyTransitionLogsBothMessagesAndStays) {
  auto a = Make("a");
  // This transition is neither tried nor counted when "a" closes: the messages below report a
  // count of 0.
  sequencer.MakeAnyStateTransition(Make("b"), "b");
  sequencer.SetState(a);
  a->CloseState();

  const std::string values = "(sequencer: 'flow', state alias: 'a', state id: '" + std::to_string(a->GetStateId()) +
                             "', transitions count: '0')";
  // Both lines are written for the same close, the general one first. "a" gets to keep its active
  // flag because the search fails before anything is exited.
  EXPECT_EQ(ExceptionLines(), (std::vector<std::string>{"No suitable transition found while exit " + values,
                                                        "No transitions found while exit " + values}));
  EXPECT_EQ(sequencer.GetCurrentState(), a);
  EXPECT_TRUE(a->IsActive());
}

TEST_F(FlowFixture, ClosingWithOnlyFailingTransitionsLogsNoSuitableOnly) {
  auto a = Make("a");
  auto b = Make("b");
  a->GoesTo(b, {Always(false)}).GoesTo(b, {Always(false)});
  sequencer.SetState(a);
  a->CloseState();
  // The state does have transitions, so the second message, about having none, is absent. The
  // count of 2 includes transitions that failed their predicates.
  EXPECT_EQ(
      ExceptionLines(),
      (std::vector<std::string>{"No suitable transition found while exit (sequencer: 'flow', state alias: 'a', state "
                                "id: '" +
                                std::to_string(a->GetStateId()) + "', transitions count: '2')"}));
  // A jump with an empty alias takes the first unnamed transition without testing it, so it works
  // where the close has just failed.
  sequencer.ExecuteTransition("");  // the waiting flow can still be moved on
  EXPECT_EQ(sequencer.GetCurrentState(), b);
}

TEST_F(FlowFixture, DefaultTransitionIsLoggedBeforeItIsTaken) {
  auto a = Make("a");
  auto b = Make("b");
  a->GoesTo(b, {Always(false)});
  a->MakeTransition(b)->SetAlias("fallback").SetIsDefault(true).AddPredicates(Always(false));
  sequencer.SetState(a);
  a->CloseState();
  EXPECT_EQ(sequencer.GetCurrentState(), b);
  // Taking the default counts as worth reporting even though the flow moves on, so it appears
  // among the exception lines. The count of 2 includes the default itself.
  EXPECT_EQ(ExceptionLines(),
            (std::vector<std::string>{
                "Performing default transition (sequencer: 'flow', state alias: 'a', state id: '" +
                std::to_string(a->GetStateId()) + "', transition: 'fallback', transitions count: '2')"}));
}

TEST_F(FlowFixture, CloseRequestFromAStateThatIsNotCurrentIsLoggedAndIgnored) {
  auto a = Make("a");
  auto b = Make("b");
  a->GoesTo(b);
  b->GoesTo(a);
  sequencer.SetState(a);
  journal.clear();
  // The state's own request reaches the sequencer and is logged, because "a" is current. The
  // message names the C++ types, so two states of the same class look alike in it.
  b->CloseState();
  sequencer.CloseState(b);  // the sequencer's own form ignores it silently

  EXPECT_EQ(sequencer.GetCurrentState(), a);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(ExceptionLines(), (std::vector<std::string>{
                                  "You are trying to close state that is not current. It is forbidden. Sequencer: "
                                  "'flow', current state: 'quillmoor::foundation::testing::RecordingState', closing "
                                  "state: 'quillmoor::foundation::testing::RecordingState'"}));
}

TEST_F(FlowFixture, StatesAreToldApartByIdNotAlias) {
  auto first = Make("same");
  auto second = Make("same");
  auto copy = std::make_shared<SequencerState>();
  // Copy takes over the id, so the sequencer regards this separate object as already registered
  // and ignores it. Three registrations follow and the count stays at 2.
  copy->Copy(*first);
  sequencer.AddState(copy);             // same id as a registered state
  sequencer.AddState(first);            // same object
  sequencer.RegisterState(second, "");  // empty alias keeps the old one
  ASSERT_EQ(sequencer.GetStates().size(), 2u);
  // With two states of the same alias, the lookup returns the one registered first. Nothing is
  // found for an empty alias, since both states kept "same".
  EXPECT_EQ(sequencer.GetState("same"), first);
  EXPECT_EQ(sequencer.GetState(""), nullptr);

  first->GoesTo(second);
  second->GoesTo(first, "again", {Always(false)});
  sequencer.SetState(first);
  // Comparing by alias would make this look like setting the current state again, and the flow
  // would not move.
  first->CloseState();
  EXPECT_EQ(sequencer.GetCurrentState(), second);
  second->CloseState();  // the way back is closed: waits
  EXPECT_EQ(sequencer.GetCurrentState(), second);
  EXPECT_EQ(TransitionLines(), (std::vector<std::string>{Line(nullptr, first), Line(first, second)}));
}

TEST_F(FlowFixture, StateIdsGrowAcrossSequencers) {
  FlowSequencer other;
  auto a = Make("a");
  auto b = other.CreateState("b");
  auto c = Make("c");
  // The ids come from one counter shared by both sequencers: "b" is created in the other one
  // between "a" and "c" and gets an id between theirs.
  EXPECT_LT(a->GetStateId(), b->GetStateId());
  EXPECT_LT(b->GetStateId(), c->GetStateId());
}

TEST_F(FlowFixture, StartingAndStopping) {
  sequencer.Stop();  // before Run: nothing
  // No entry state has been set yet, so Run has nowhere to start and throws.
  EXPECT_THROW(sequencer.Run(), FlowSequencerException);
  try {
    sequencer.SetEntryState("nowhere");
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "No state for alias nowhere found");
  }
  EXPECT_THROW(sequencer.SetState(""), std::invalid_argument);

  auto a = Make("a");
  sequencer.SetEntryState(a);
  sequencer.Run();
  journal.clear();
  // Stop calls the exit of the current state but leaves it current. It is not a change of state,
  // so the "on-exit a" seen in normal transitions is missing and no line is logged.
  sequencer.Stop();
  EXPECT_EQ(journal, (Journal{"exit a"}));  // no OnExitState, no transition
  EXPECT_EQ(sequencer.GetCurrentState(), a);
  EXPECT_EQ(TransitionLines().size(), 1u);
}

TEST_F(FlowFixture, ReplaceStateRetargetsTransitionsAndTakesOverTheOldOne) {
  auto a = Make("a");
  auto old_state = Make("old");
  auto end = Make("end");
  a->GoesTo(old_state);
  old_state->GoesTo(end);
  auto replacement = std::make_shared<RecordingState>();
  // This state is not created through the fixture's Make, so it has to be connected to the journal
  // by hand.
  replacement->journal = &journal;
  // The replacement takes over id, alias and transitions, and transitions of other states that led
  // to the old object now lead to it. The close requests of the new object must be subscribed to
  // as well, or the last step below would not reach "end".
  sequencer.ReplaceState(old_state, replacement);

  EXPECT_EQ(replacement->GetStateId(), old_state->GetStateId());
  EXPECT_EQ(sequencer.GetState("old"), replacement);
  EXPECT_EQ(a->GetTransitions()[0]->GetTo(), replacement);
  sequencer.SetState(a);
  a->CloseState();
  EXPECT_EQ(sequencer.GetCurrentState(), replacement);
  replacement->CloseState();  // subscribed as a registered state, with the shared transitions
  EXPECT_EQ(sequencer.GetCurrentState(), end);
}

TEST_F(FlowFixture, StateRemovedAndAddedAgainClosesOnce) {
  auto a = Make("a");
  auto b = Make("b");
  a->GoesTo(b);
  // Removing must also end the subscription to the state's close requests. If the old one
  // survived, a single close would arrive twice, and the second request, made when "a" is no
  // longer current, would show up as an exception line.
  sequencer.RemoveState(a);
  EXPECT_EQ(sequencer.GetState("a"), nullptr);
  sequencer.AddState(a);
  sequencer.SetState(a);
  a->CloseState();
  EXPECT_EQ(sequencer.GetCurrentState(), b);
  EXPECT_TRUE(ExceptionLines().empty());
}

// A state whose entry throws: the error still reaches the caller, and the log names the flow, the
// state and the cause once, even when it unwinds through a state of an outer flow.
TEST(FlowSequencerLoggingTest, AStateThatThrowsOnEntryIsNamedOnceWithItsFlowAndCause) {
  class Throwing : public SequencerState {
   public:
    void OnEnter() override { throw std::runtime_error("the popup is gone"); }
  };
  // Moves the inner flow from within its own entry, so an error in the inner state unwinds through
  // both sequencers. The pointer is not owned and must be set before the outer flow enters this
  // state.
  class Host : public SequencerState {
   public:
    FlowSequencer* inner = nullptr;
    void OnEnter() override { inner->ExecuteTransition("open"); }
  };
  quillmoor::testing::LogCapture log;
  FlowSequencer inner("inner");
  auto idle = inner.CreateState("idle");
  auto broken = inner.CreateState<Throwing>("broken");
  idle->MakeTransition(broken)->SetAlias("open");
  inner.SetState(idle);
  FlowSequencer outer("outer");
  auto start = outer.CreateState("start");
  auto host = outer.CreateState<Host>("host");
  host->inner = &inner;
  start->GoesTo(host);
  outer.SetState(start);

  // Closing "start" enters "host", which opens "broken" in the inner flow, where the exception
  // starts. The caller still receives the original type.
  EXPECT_THROW(start->CloseState(), std::runtime_error);
  std::vector<std::string> named;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Exception) named.push_back(line.text);
  // Two sequencers see the error on its way out, yet one line is expected. Fatal on failure,
  // because named[0] is read next.
  ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(named);
  EXPECT_NE(named[0].find("'inner': entering 'broken'"), std::string::npos) << named[0];
  EXPECT_NE(named[0].find("the popup is gone"), std::string::npos) << named[0];

  // The same state failing again is a new error, named again.
  inner.SetState(idle);
  EXPECT_THROW(inner.ExecuteTransition("open"), std::runtime_error);
  // The count covers the whole test: one line from the first failure and one from this.
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 2);
}

TEST(FlowSequencerLoggingTest, TransitionLinesFollowTheSwitches) {
  quillmoor::testing::LogCapture log;
  FlowSequencer unnamed;
  // An empty alias is printed as 'null', and a sequencer without a name as 'Sequencer'. The id is
  // then what identifies the state in the log.
  auto plain = unnamed.CreateState("");
  auto named = unnamed.CreateState("named");
  plain->GoesTo(named);
  unnamed.SetIsReleaseLoggingEnabled(true);
  unnamed.SetState(plain);
  // Turning logging off also silences the release output, so the step from "plain" to "named"
  // leaves no line.
  unnamed.SetIsLoggingEnabled(false);
  plain->CloseState();
  unnamed.SetIsLoggingEnabled(true);
  unnamed.SetIsReleaseLoggingEnabled(false);
  unnamed.SetState(plain);  // through the facade: silent unless the debug target is built

  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  // Release logging was on for this first step, so the line is expected in every build. The step
  // back to "plain" depends on CustomDebug::Enable and is added below only when that is set.
  std::vector<std::string> expected{
      "'Sequencer': 'null' (id: no id) -> 'null' (id: " + std::to_string(plain->GetStateId()) + ")"};
  if (framework::CustomDebug::Enable) {
    expected.push_back("'Sequencer': 'named' (id: " + std::to_string(named->GetStateId()) +
                       ") -> 'null' (id: " + std::to_string(plain->GetStateId()) + ")");
  }
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace quillmoor::foundation::testing
