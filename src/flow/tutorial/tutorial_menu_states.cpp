/*
 * Builds and runs the small state flow that picks which menu tutorial starts on the main screen.
 * The MainScreenFlow constructor creates the states, gives them the service and the screen states,
 * and wires the transitions, whose conditions ask TutorialHelper. Run then goes from the entry
 * state to the final one in a single call, and a tutorial state entered on the way prepares its
 * screens before closing. Screen states are borrowed raw pointers that must outlive their use
 * here; a null one is skipped.
 */
#include "flow/tutorial/tutorial_menu_states.h"

#include "engine/core/log.h"
#include "flow/tutorial/tutorial_modules.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::flow {
namespace {

using Initializers = std::vector<std::unique_ptr<BaseTutorialStateInitializer>>;

// The states each one prepares, and which of them drop their settings when left.
void AddMain(Initializers& list, const char* sequence, ITutorialScreenState* state,
             const std::shared_ptr<TutorialService>& service) {
  // A missing screen adds no initializer, so its parts are neither prepared nor marked incomplete.
  // The sequence is passed on because the main screen takes part in all four tutorials.
  if (state) list.push_back(std::make_unique<MainScreenStateInitializer>(sequence, *state, service));
}

template <class T>
void Add(Initializers& list, ITutorialScreenState* state, const std::shared_ptr<TutorialService>& service) {
  if (state) list.push_back(std::make_unique<T>(*state, service));
}

void ResetOnExit(std::initializer_list<ITutorialScreenState*> states) {
  for (auto* state : states)
    if (state) state->SetIsNeedResetTutorialSettingsOnExit(true);
}

}  // namespace

// Without a service or a menu module the answer is no. An exception is logged and also counts as
// no, so one failing sequence does not stop the flow from trying its next transition.
bool TutorialHelper::ShouldShow(const TutorialService* service, const std::string& sequenceId) {
  const auto* module = service ? service->UiModule() : nullptr;
  if (!module) return false;
  try {
    return module->ShouldShowUiTutorial(sequenceId);
  } catch (const std::exception& error) {
    engine::LogException(error, "TutorialHelper: menu tutorial '" + sequenceId + "'");
    return false;
  }
}

bool TutorialHelper::ShouldShowProgressionTutorial(const TutorialService* service) {
  return ShouldShow(service, UiTutorialSequenceIds::Progression);
}
bool TutorialHelper::ShouldShowPostProgressionTutorial(const TutorialService* service) {
  return ShouldShow(service, UiTutorialSequenceIds::PostProgression);
}
bool TutorialHelper::ShouldShowUpgradeTutorial(const TutorialService* service) {
  return ShouldShow(service, UiTutorialSequenceIds::Upgrade);
}
bool TutorialHelper::ShouldShowQuestsCompletingTutorial(const TutorialService* service) {
  return ShouldShow(service, UiTutorialSequenceIds::QuestsCompleting);
}

// A service given by SetTutorialService wins. Otherwise the lookup is repeated on each call and
// not stored; the cast gives null for a service of another type, so callers must test for null.
std::shared_ptr<TutorialService> BaseTutorialState::Service() const {
  if (service_) return service_;
  return std::dynamic_pointer_cast<TutorialService>(foundation::CachedServices::TutorialService());
}

void BaseTutorialState::PrepareScreens(const std::string& sequenceId, const Initializers& stateInitializers) {
  std::vector<std::string> parts;
  for (const auto& initializer : stateInitializers) {
    initializer->Initialize();
    // begin and end come from separate calls, so TutorialPartIds has to return a reference to one
    // container.
    parts.insert(parts.end(), initializer->TutorialPartIds().begin(), initializer->TutorialPartIds().end());
  }
  // Marking comes once, after the last Initialize, so no initializer sees the completion state
  // this call changes. Without a service or module the screens are still initialized and only the
  // marking is skipped.
  if (auto service = Service(); service && service->UiModule())
    service->UiModule()->MarkUiTutorialsIncomplete(sequenceId, parts);
}

// Of the four tutorial states, this one alone leaves the reset-on-exit flag untouched.
void ProgressionTutorialState::OnEnter() {
  SequencerState::OnEnter();
  const auto service = Service();
  Initializers list;
  AddMain(list, UiTutorialSequenceIds::Progression, states_.mainScreen, service);
  Add<ProgressionScreenStateInitializer>(list, states_.progression, service);
  PrepareScreens(UiTutorialSequenceIds::Progression, list);
  // Closing comes last, as it lets the flow move on; the initializers are destroyed with the local
  // list right after.
  CloseState();
}

void PostProgressionTutorialState::OnEnter() {
  SequencerState::OnEnter();
  const auto service = Service();
  Initializers list;
  AddMain(list, UiTutorialSequenceIds::PostProgression, states_.mainScreen, service);
  Add<GameModeScreenStateInitializer>(list, states_.gameMode, service);
  PrepareScreens(UiTutorialSequenceIds::PostProgression, list);
  ResetOnExit({states_.mainScreen, states_.gameMode});
  CloseState();
}

void UpgradeTutorialState::OnEnter() {
  SequencerState::OnEnter();
  const auto service = Service();
  Initializers list;
  AddMain(list, UiTutorialSequenceIds::Upgrade, states_.mainScreen, service);
  Add<UpgradeStateInitializer>(list, states_.upgrade, service);
  PrepareScreens(UiTutorialSequenceIds::Upgrade, list);
  ResetOnExit({states_.mainScreen, states_.upgrade});
  CloseState();
}

void QuestsCompletingTutorialState::OnEnter() {
  SequencerState::OnEnter();
  const auto service = Service();
  Initializers list;
  AddMain(list, UiTutorialSequenceIds::QuestsCompleting, states_.mainScreen, service);
  PrepareScreens(UiTutorialSequenceIds::QuestsCompleting, list);
  ResetOnExit({states_.mainScreen});
  CloseState();
}

namespace {
class EmptyFlowState final : public foundation::SequencerState {
 public:
  void OnEnter() override {
    SequencerState::OnEnter();
    CloseState();
  }
};
// The end of the flow: it stays.
class FinalFlowState final : public foundation::SequencerState {};
}  // namespace

MainScreenFlow::MainScreenFlow(TutorialScreenStates states, std::shared_ptr<TutorialService> service)
    : sequencer_(kAlias), service_(std::move(service)) {
  // Resolved once for the conditions and the states. If it is still null, each condition is false
  // and the entry goes straight to the final state.
  if (!service_) service_ = std::dynamic_pointer_cast<TutorialService>(foundation::CachedServices::TutorialService());
  auto entry = sequencer_.CreateState<EmptyFlowState>("main_screen_flow_entry");
  auto progression = sequencer_.CreateState<ProgressionTutorialState>("progression_tutorial_state");
  auto postProgression = sequencer_.CreateState<PostProgressionTutorialState>("post_progression_tutorial_state");
  auto upgrade = sequencer_.CreateState<UpgradeTutorialState>("tank_upgrading_tutorial_state");
  auto quests = sequencer_.CreateState<QuestsCompletingTutorialState>("quests_completing_tutorial_state");
  auto final = sequencer_.CreateState<FinalFlowState>("main_screen_flow_final");
  for (BaseTutorialState* state : std::initializer_list<BaseTutorialState*>{progression.get(), postProgression.get(),
                                                                            upgrade.get(), quests.get()})
    state->SetTutorialService(service_);
  progression->Initialize(states);
  postProgression->Initialize(states);
  upgrade->Initialize(states);
  quests->Initialize(states);

  const TutorialService* tutorial = service_.get();
  const auto when = [tutorial](bool (*condition)(const TutorialService*)) {
    return foundation::Predicates{[tutorial, condition] { return condition(tutorial); }};
  };
  // The order of these calls is the priority, and the unconditional transition has to come last.
  // If upgrade and quests are both due, the path is entry, upgrade, quests, final; if progression
  // is due as well, it is entry, progression, final, and the other two are not tried in this run.
  entry->GoesTo(progression, when(&TutorialHelper::ShouldShowProgressionTutorial));
  entry->GoesTo(postProgression, when(&TutorialHelper::ShouldShowPostProgressionTutorial));
  entry->GoesTo(upgrade, when(&TutorialHelper::ShouldShowUpgradeTutorial));
  entry->GoesTo(quests, when(&TutorialHelper::ShouldShowQuestsCompletingTutorial));
  entry->GoesTo(final);
  progression->GoesTo(final);
  postProgression->GoesTo(final);
  upgrade->GoesTo(quests, when(&TutorialHelper::ShouldShowQuestsCompletingTutorial));
  upgrade->GoesTo(final);
  quests->GoesTo(final);
  sequencer_.SetEntryState(entry);
  sequencer_.SetIsLoggingEnabled(false);
}

void MainScreenFlow::Run(const std::function<void()>& onProgressionTutorial) {
  entered_.clear();
  // Subscribed before Run because the entries happen inside it. The lambda refers to the caller's
  // callback and so must be unsubscribed before returning; left in place, it would also record
  // aliases twice on the next Run.
  const int token = sequencer_.OnEnterState().Subscribe([this, &onProgressionTutorial](const foundation::StatePtr& state) {
    entered_.push_back(state->GetStateAlias());
    // The alias must match the one given in the constructor, or the callback is silently never
    // called.
    if (state->GetStateAlias() == "progression_tutorial_state" && onProgressionTutorial) onProgressionTutorial();
  });
  sequencer_.Run();
  sequencer_.OnEnterState().Unsubscribe(token);
}

}  // namespace quillmoor::flow
