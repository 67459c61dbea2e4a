/*
 * Gives sequencer tests one ordered list of strings to compare with an expected life cycle. States
 * made through the fixture write to its journal, and its subscriptions to the sequencer's enter
 * and exit events append to the same list, so the order of state calls and events relative to one
 * another can be checked. Log lines are captured apart from the journal and filtered by level.
 */
#pragma once
// A state that writes its life-cycle calls to a shared journal, and a fixture around one sequencer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/flow/flow_sequencer.h"
#include "support/log_capture.h"

namespace quillmoor::foundation::testing {

using Journal = std::vector<std::string>;

class RecordingState : public SequencerState {
 public:
  Journal* journal = nullptr;
  bool defer_enter = false;  // keeps the BeforeEnter callback instead of calling it
  bool close_on_enter = false;
  std::function<void()> deferred;

  void BeforeEnter(const std::function<void()>& callback) override {
    Write("before");
    if (defer_enter) {
      // The stored copy outlives this call, so a test can run it later; the base BeforeEnter is
      // skipped in this branch.
      deferred = callback;
    } else {
      SequencerState::BeforeEnter(callback);
    }
  }
  void OnEnter() override {
    SequencerState::OnEnter();
    Write("enter");
    // Closing comes after the "enter" entry is written, so whatever the close adds to the journal
    // stands behind it.
    if (close_on_enter) CloseState();
  }
  void OnExit() override {
    Write("exit");
    SequencerState::OnExit();
  }
  void OnSuspend() override {
    Write("suspend");
    SequencerState::OnSuspend();
  }
  void OnUnsuspend() override {
    Write("unsuspend");
    SequencerState::OnUnsuspend();
  }

 private:
  void Write(const char* what) {
    // A state built without the fixture has no journal and stays silent. An entry joins the call
    // and the alias, as in "enter A".
    if (journal != nullptr) journal->push_back(std::string(what) + " " + GetStateAlias());
  }
};

class FlowFixture : public ::testing::Test {
 protected:
  FlowFixture() {
    sequencer.SetIsReleaseLoggingEnabled(true);
    sequencer.OnEnterState().Subscribe(
        [this](const StatePtr& state) { journal.push_back("on-enter " + state->GetStateAlias()); });
    sequencer.OnExitState().Subscribe(
        [this](const StatePtr& state) { journal.push_back("on-exit " + state->GetStateAlias()); });
  }

  std::shared_ptr<RecordingState> Make(const std::string& alias) {
    auto state = sequencer.CreateState<RecordingState>(alias);
    state->journal = &journal;
    return state;
  }

  // "'flow': 'A' (id: 3) -> 'B' (id: 4)" as the sequencer writes it.
  static std::string Line(const StatePtr& from, const StatePtr& to) {
    auto part = [](const StatePtr& state) {
      if (!state) return std::string("'null' (id: no id)");
      return "'" + state->GetStateAlias() + "' (id: " + std::to_string(state->GetStateId()) + ")";
    };
    return "'flow': " + part(from) + " -> " + part(to);
  }

  std::vector<std::string> TransitionLines() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      // With position 0, rfind tests just the start of the text, so a line that mentions 'flow'
      // further on is not taken.
      if (line.level == engine::LogLevel::Info && line.text.rfind("'flow': ", 0) == 0) lines.push_back(line.text);
    }
    return lines;
  }

  std::vector<std::string> ExceptionLines() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Exception) lines.push_back(line.text);
    }
    return lines;
  }

  quillmoor::testing::LogCapture log;
  // Declared before the sequencer and so destroyed after it: the subscribers and the states made
  // by Make point into this vector.
  Journal journal;
  FlowSequencer sequencer{"flow"};
};

}  // namespace quillmoor::foundation::testing
