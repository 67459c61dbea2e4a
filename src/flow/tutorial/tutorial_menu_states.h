#pragma once
// The states that start the menu tutorials, in the main screen's own flow
// ("main_screen_flow_sequencer", built at each entry of the main screen). A state decides nothing:
// the flow enters it only while TutorialHelper says its sequence runs now. It then hands every
// screen state that takes part its tutorial settings (a controller over that screen's parts, from
// the sequence's open important parts), marks those parts incomplete so they play from the start,
// flags the screen states that drop their settings when left, and closes.
//
// The main screen's flow: from its entry the first of progression, post-progression, upgrade and
// quests tutorial whose condition holds, else its final state; after upgrade the quests one when its
// condition holds; then the final state. (The offerable features and daily reward steps between
// post-progression and upgrade come with their services.) Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/tutorial/ui_tutorials.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::flow {

class TutorialService;

// Whether a sequence runs now (the menu module's ShouldShowUiTutorial); false without a service.
class TutorialHelper {
 public:
  static bool ShouldShowProgressionTutorial(const TutorialService* service);
  static bool ShouldShowPostProgressionTutorial(const TutorialService* service);
  static bool ShouldShowUpgradeTutorial(const TutorialService* service);
  static bool ShouldShowQuestsCompletingTutorial(const TutorialService* service);
  static bool ShouldShow(const TutorialService* service, const std::string& sequenceId);
};

class BaseTutorialState : public foundation::SequencerState {
 public:
  // The service its initializers read (null: the services').
  void SetTutorialService(std::shared_ptr<TutorialService> service) { service_ = std::move(service); }
  std::shared_ptr<TutorialService> Service() const;

 protected:
  // The entry's work: the initializers in order, then all their parts marked incomplete.
  void PrepareScreens(const std::string& sequenceId,
                      const std::vector<std::unique_ptr<BaseTutorialStateInitializer>>& stateInitializers);

 private:
  std::shared_ptr<TutorialService> service_;
};

// The screen states a tutorial state prepares; any may be missing (its screen is not built).
struct TutorialScreenStates {
  ITutorialScreenState* mainScreen = nullptr;
  ITutorialScreenState* progression = nullptr;
  ITutorialScreenState* gameMode = nullptr;
  ITutorialScreenState* upgrade = nullptr;
};

class ProgressionTutorialState final : public BaseTutorialState {
 public:
  void Initialize(TutorialScreenStates states) { states_ = states; }
  void OnEnter() override;

 private:
  TutorialScreenStates states_;
};

class PostProgressionTutorialState final : public BaseTutorialState {
 public:
  void Initialize(TutorialScreenStates states) { states_ = states; }
  void OnEnter() override;

 private:
  TutorialScreenStates states_;
};

class UpgradeTutorialState final : public BaseTutorialState {
 public:
  void Initialize(TutorialScreenStates states) { states_ = states; }
  void OnEnter() override;

 private:
  TutorialScreenStates states_;
};

class QuestsCompletingTutorialState final : public BaseTutorialState {
 public:
  void Initialize(TutorialScreenStates states) { states_ = states; }
  void OnEnter() override;

 private:
  TutorialScreenStates states_;
};

// The main screen's own flow with its tutorial states, run once per build.
class MainScreenFlow {
 public:
  static constexpr const char* kAlias = "main_screen_flow_sequencer";
  MainScreenFlow(TutorialScreenStates states, std::shared_ptr<TutorialService> service);
  // Enters the entry state; every state closes during its entry, so the flow is at its final state
  // when this returns. `onProgressionTutorial` runs when the progression tutorial state is entered.
  void Run(const std::function<void()>& onProgressionTutorial = {});
  foundation::FlowSequencer& Sequencer() noexcept { return sequencer_; }
  // The aliases of the states entered, in order.
  const std::vector<std::string>& Entered() const noexcept { return entered_; }

 private:
  foundation::FlowSequencer sequencer_;
  std::shared_ptr<TutorialService> service_;
  std::vector<std::string> entered_;
};

}  // namespace quillmoor::flow
