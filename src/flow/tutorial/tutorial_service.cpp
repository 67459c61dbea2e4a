/*
 * Turns the settings file into the two decision modules and then serves highlight requests for
 * elements that register themselves by alias. InitializeService validates the content names and
 * loads the configs, then hands everything to Initialize, which builds the modules. Highlighting,
 * resetting, showing and hiding all resolve the alias through Require, which throws if no live
 * element holds it. The wall, hand and text are shared by all elements, so a reset hides them
 * whichever element they were shown for. The registry and the events are created on demand and
 * work before the modules exist.
 */
#include "flow/tutorial/tutorial_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/localization/i_localization_service.h"
#include "contracts/meta/service_interfaces.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/common/tutorial_prefs.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::flow {

void TutorialService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                        ErrorCallback) {
  const std::string source = std::string("content/") + SettingsFile;
  const auto settings =
      engine::ReadContentJson(engine::ContentFilePath(engine::GetContentRoot(), SettingsFile, "tutorial service"));
  // Reads a required name: a field that is missing, not a string or empty raises an error that
  // names it.
  const auto text = [&](const char* field) -> std::string {
    auto it = settings.find(field);
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty())
      throw engine::ContentError(source, std::string(field) + " is not a content name");
    return it->get<std::string>();
  };
  // Optional, unlike the names: without it the current order stays. The integer test refuses
  // 400.5, which the conversion would cut to 400, and the range is tested as a double before the
  // value is narrowed to int.
  if (auto order = settings.find("lockSortingOrder"); order != settings.end()) {
    if (!order->is_number_integer()) throw engine::ContentError(source, "lockSortingOrder is not a whole number");
    engine::CheckRange(order->get<double>(), engine::Between(0, 30000), source, "lockSortingOrder");
    lock_sorting_order_ = order->get<int>();
  }
  SetHighlightTemplates(text("lockWallTemplate"), text("tutorialHandTemplate"), text("tutorialTextTemplate"));
  auto configs = TutorialGameConfigs::LoadFile(text("gameConfigs"));
  auto storage = std::make_shared<UiTutorialsStorage>(UiTutorialsStorage::LoadFile(text("uiTutorialsStorage")));

  auto prefsService = foundation::CachedServices::PlayerPrefs();
  if (!prefsService) throw TutorialServiceException("TutorialService: the saved state is not started.");
  // Held weakly, so the count source stored in the modules does not keep the prefs service alive.
  // Once that service is gone, the count reads 0.
  std::weak_ptr<settings::IPlayerPrefsService> weakPrefs = prefsService;
  BattlesCountSource battles = [weakPrefs] {
    auto prefs = weakPrefs.lock();
    auto statistics = prefs ? prefs->BattleStatistic() : nullptr;
    return statistics ? statistics->TotalBattlesCount() : 0;
  };
  // A lookup set earlier through SetLocalize is kept. The default asks for the localization
  // service at each call, so it may start after this one; until then the key itself is shown.
  if (!localize_)
    localize_ = [](const std::string& key) {
      auto localization = foundation::CachedServices::Localization();
      return localization ? localization->GetTextForKey(key) : key;
    };
  Initialize(std::move(configs), std::move(storage), prefsService->Tutorial(), std::move(battles), MetaConditions());
  // Failures above leave as exceptions, so completion is reported only once both modules exist.
  if (onCompleteCallback) onCompleteCallback();
}

UiTutorialConditions TutorialService::MetaConditions() {
  UiTutorialConditions conditions;
  // Asked when the main screen's flow runs, long after the progression service started.
  conditions.isFirstProgressionRewardReachable = [] {
    auto progression = foundation::CachedServices::ProgressionService();
    if (!progression) return false;
    // An exception from the progress data is logged and answered with false, so the sequence waits
    // and the caller's flow goes on. With a target of 10 medals, 9 answers false and 10 answers
    // true.
    try {
      return progression->MedalsCount() >= progression->GetProgressData(1).TargetMedalsCount();
    } catch (const std::exception& error) {
      engine::LogException(error, "TutorialService: the first progression reward");
      return false;
    }
  };
  // No quests service yet: "quests_completing" waits (an unset condition answers false).
  return conditions;
}

void TutorialService::Initialize(TutorialGameConfigs configs, std::shared_ptr<UiTutorialsStorage> storage,
                                 std::shared_ptr<settings::ITutorialPrefs> prefs, BattlesCountSource totalBattlesCount,
                                 UiTutorialConditions conditions) {
  // Stored first because both modules are built from configs_, not from the moved-from parameter.
  // The count source is likewise copied twice and moved only at its last use. A second call
  // replaces both modules, so pointers from UiModule must not be kept across it.
  configs_ = std::move(configs);
  total_battles_count_ = totalBattlesCount;
  game_module_ = std::make_unique<flow::IntroduceGameTutorialModule>(totalBattlesCount, configs_);
  ui_module_ = std::make_unique<flow::IntroduceUiTutorialModule>(configs_, std::move(storage), std::move(prefs),
                                                                 std::move(totalBattlesCount), std::move(conditions));
}

const IIntroduceGameTutorialModule& TutorialService::IntroduceGameTutorialModule() const {
  // Before Initialize this throws, whereas the accessor for the menu module returns null.
  if (!game_module_) throw TutorialServiceException("TutorialService: not started.");
  return *game_module_;
}

TutorialGameEvents& TutorialService::GetTutorialGameEvents() {
  // Made on first use, so elements can register and listeners can subscribe before the service is
  // initialized.
  if (!tutorial_game_events_) tutorial_game_events_ = std::make_unique<TutorialGameEvents>();
  return *tutorial_game_events_;
}

void TutorialService::SetHighlightTemplates(std::string lockWall, std::string hand, std::string text) {
  lock_wall_template_ = std::move(lockWall);
  hand_template_ = std::move(hand);
  text_template_ = std::move(text);
}

// An entry whose element no longer exists counts as unregistered, so Require can dereference the
// handle after this test.
bool TutorialService::IsUiElementRegistered(const std::string& uiElementAlias) const {
  if (!ui_elements_) return false;
  auto found = ui_elements_->find(uiElementAlias);
  return found != ui_elements_->end() && found->second.Get() != nullptr;
}

// The element must already be owned by a shared pointer for shared_from_this to work. Registering
// an alias again replaces the earlier element. The event comes after the map is updated, so
// listeners can already find the element by its alias.
void TutorialService::RegisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) {
  if (!ui_elements_) ui_elements_ = std::make_unique<std::map<std::string, engine::Handle<TutorialUiElementBase>>>();
  (*ui_elements_)[uiElementAlias] =
      engine::Handle<TutorialUiElementBase>(std::static_pointer_cast<TutorialUiElementBase>(element.shared_from_this()));
  GetTutorialGameEvents().OnUiElementRegistered.Raise(uiElementAlias, element);
}

void TutorialService::UnregisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) {
  if (!ui_elements_) return;
  ui_elements_->erase(uiElementAlias);
  // Raised after the removal, so a listener that asks for the alias finds it unregistered.
  GetTutorialGameEvents().OnUiElementUnregistered.Raise(uiElementAlias, element);
}

TutorialUiElementBase& TutorialService::Require(const std::string& uiElementAlias) const {
  if (!IsUiElementRegistered(uiElementAlias))
    throw TutorialServiceException("Tutorial ui element was not registered by alias " + uiElementAlias);
  return *ui_elements_->at(uiElementAlias).Get();
}

// Returns the live object in the slot, or instantiates the template when there is none or the
// earlier one is gone. The slot is filled only after the component is found, so a failed attempt
// leaves it empty and the next call tries again.
template <class T>
T& TutorialService::Create(engine::Handle<T>& slot, const std::string& templateName) {
  if (auto* existing = slot.Get()) return *existing;
  auto instance = engine::InstantiateTemplate(templateName);
  auto component = instance ? instance->GetComponent<T>() : nullptr;
  if (!component)
    throw TutorialServiceException("TutorialService: template " + templateName + " has no " +
                                   std::string(engine::TypeOf<T>().Name()));
  slot = engine::Handle<T>(component);
  return *component;
}

bool TutorialService::HighlightElement(TutorialUiElementBase& element, bool shouldLock) {
  // With a lock order of 400 the wall is drawn at 400, the element receives 401 and its own
  // Highlight adds one more, giving 402. The wall appears only if the element was really raised;
  // otherwise it would cover the element too.
  const bool locked = element.Highlight(shouldLock, lock_sorting_order_ + 1);
  if (locked) Create(lock_wall_, lock_wall_template_).Show(lock_sorting_order_, element.GetTransform().GetParent());
  return locked;
}

void TutorialService::HighlightUiElement(const std::string& uiElementAlias, bool shouldLock,
                                         const std::string& handAnimationAlias, engine::Vector2 handPositionCorrection,
                                         float handAngleCorrection, engine::Vector2 handScaleCorrection) {
  auto& element = Require(uiElementAlias);
  HighlightElement(element, shouldLock);
  // An empty alias and None both mean no hand. This form shows no text and never mirrors the hand.
  if (!handAnimationAlias.empty() && handAnimationAlias != TutorialHandAnimationType::None)
    Create(hand_, hand_template_)
        .Show(element.GetTransform(), handPositionCorrection, handAngleCorrection, handScaleCorrection,
              handAnimationAlias, false);
}

// Draws from a part's config, with the text and the mirrored hand that the other form lacks. A
// part without a hand or text does not hide one left from an earlier highlight;
// ResetUiElementHighlight does that.
void TutorialService::HighlightUiElement(const UiTutorialPartConfig& partConfig) {
  auto& element = Require(partConfig.UiElementAlias);
  HighlightElement(element, partConfig.ShouldLock);
  const auto& hand = partConfig.Hand;
  if (hand.ShowHand())
    Create(hand_, hand_template_)
        .Show(element.GetTransform(), hand.Position, hand.Angle, hand.Scale, hand.HandAnimation,
              hand.IsFlippedHorizontally);
  const auto& text = partConfig.Text;
  if (text.ShowText()) {
    const std::string localized = localize_ ? localize_(text.LocalizationKey) : text.LocalizationKey;
    Create(text_, text_template_).Show(element.GetTransform(), text.Position, localized, text.Width);
  }
}

void TutorialService::ResetUiElementHighlight(const std::string& uiElementAlias) {
  auto& element = Require(uiElementAlias);
  // Uses Get, not Create, so a reset never instantiates a template just to hide it.
  if (auto* hand = hand_.Get()) hand->Hide();
  if (auto* text = text_.Get()) text->Hide();
  if (auto* wall = lock_wall_.Get()) wall->Hide();
  element.ResetHighlight();
}

void TutorialService::ShowUiElement(const std::string& uiElementAlias) { Require(uiElementAlias).Show(); }

void TutorialService::HideUiElement(const std::string& uiElementAlias) { Require(uiElementAlias).Hide(); }

std::shared_ptr<TutorialGameConfig> TutorialService::GetTutorialGameConfig() const {
  const int battles = BattlesCount();
  // BattleIndex counts from zero: index 0 matches when no battle is counted yet. The first match
  // wins, and null means this battle has no config.
  for (const auto& config : configs_.Configs)
    if (config && config->BattleIndex == battles) return config;
  return nullptr;
}

void TutorialService::ResetBattleRewards() {
  // A set action replaces the service call entirely; the progression service is then not touched.
  if (reset_battle_rewards_) {
    reset_battle_rewards_();
    return;
  }
  auto progression = foundation::CachedServices::ProgressionService();
  if (!progression) {
    engine::LogError("TutorialService: no progression service to reset the battle's medals in");
    return;
  }
  progression->ResetAll();
}

}  // namespace quillmoor::flow
