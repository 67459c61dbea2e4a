/*
 * Builds a list of the mode panels present in the template, hands each its mode service and battle
 * statistics, and passes their clicks on to the settings' callbacks. On show the screen subscribes
 * to each panel before showing it; an available panel then listens to its own button, while a
 * locked one shows what is left to unlock. A click travels from the button through the panel's
 * OnClicked to HandleModeClicked, which tells the tutorial and then the settings. OnHidden undoes
 * the subscriptions, and Deinitialize drops the services and the list.
 */
#include "ui/popups/game_mode_selection_screen.h"

#include "engine/scene/game_object.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::ui {

void BaseModePanel::Initialize(GameMode gameMode, std::shared_ptr<flow::IGameModeService> modeService,
                               std::shared_ptr<settings::IBattleStatisticPrefs> battleStatisticPrefs) {
  mode_ = gameMode;
  mode_service_ = std::move(modeService);
  battle_statistic_prefs_ = std::move(battleStatisticPrefs);
  // Set once here: the animator keeps its state for the popup's life.
  if (auto animator = animator_.Lock()) animator->SetBool(kEnabledParameter, IsModeAvailable());
}

// A panel without a service counts as locked unless the override opens all modes. The answer is
// not cached, so the lock marks follow the current state at each show, while the animator keeps
// the value read in Initialize.
bool BaseModePanel::IsModeAvailable() const {
  return (mode_service_ && mode_service_->IsAvailable()) || foundation::OverrideDevContentProperties::IsAllModesAvailable();
}

void BaseModePanel::OnShow() {
  const bool locked = !IsModeAvailable();
  if (auto panel = lock_panel_.Lock()) panel->SetActive(locked);
  if (auto icon = lock_icon_.Lock()) icon->SetActive(locked);
  if (auto text = unlock_text_.Lock()) text->GetGameObject().SetActive(locked);
}

// BaseModePanel::OnShow does not call this, so each derived panel must do so in its own OnShow, or
// its button stays silent and its unlock text unfilled. A locked panel gets no click handler here.
void BaseModePanel::ListenOrFillUnlockText() {
  if (!IsModeAvailable()) {
    ConfigureUnlockText();
    return;
  }
  if (auto button = button_.Lock()) {
    button->GetOnClick().RemoveListener(click_listener_);
    click_listener_ = button->GetOnClick().AddListener([this] {
      if (OnClicked.Count() > 0) OnClicked.Invoke(mode_);
    });
  }
}

// Shows the battles still to play: with 5 needed and 3 completed the parameter is 2. Without
// statistics the completed count is taken as 0, so the full requirement is shown.
void BaseModePanel::ConfigureUnlockText() {
  const int completed = battle_statistic_prefs_ ? battle_statistic_prefs_->CompletedBattlesCount() : 0;
  const int unlock = mode_service_ ? mode_service_->UnlockBattlesCount() : 0;
  if (auto text = unlock_text_.Lock()) text->SetTextParameters(unlock - completed);
}

void BaseModePanel::OnHidden() {
  if (auto button = button_.Lock()) button->GetOnClick().RemoveListener(click_listener_);
  click_listener_ = 0;
}

void BaseModePanel::Deinitialize() {
  mode_service_.reset();
  battle_statistic_prefs_.reset();
}

void DefaultModePanel::OnShow() {
  BaseModePanel::OnShow();
  ListenOrFillUnlockText();
}

// Hides the base Initialize instead of overriding it, since the service parameter has another
// type. It must be called through a LimitedModePanel, as the screen does; a call through a
// BaseModePanel pointer would leave limited_service_ unset.
void LimitedModePanel::Initialize(GameMode gameMode, std::shared_ptr<flow::ICampaignModeService> modeService,
                                  std::shared_ptr<settings::IBattleStatisticPrefs> battleStatisticPrefs) {
  // Copied before modeService is moved into the base call below; after the move it would be empty.
  limited_service_ = modeService;
  BaseModePanel::Initialize(gameMode, std::move(modeService), std::move(battleStatisticPrefs));
}

bool LimitedModePanel::IsLimitReached() const { return limited_service_ && limited_service_->IsMaxStageCompleted(); }

void LimitedModePanel::OnShow() {
  BaseModePanel::OnShow();
  ListenOrFillUnlockText();
  const bool limitReached = IsLimitReached();
  if (auto panel = limited_panel_.Lock()) panel->SetActive(limitReached);
  // The stage label and the limit panel are never both switched on. An available mode with stages
  // left shows the label, a finished one shows the limit panel, and a locked one hides the label.
  const bool showProgress = IsModeAvailable() && !limitReached;
  if (auto label = progress_label_.Lock()) {
    label->GetGameObject().SetActive(showProgress);
    // The service can be null even here, because the override can make the mode available without
    // one. The label then stays visible with its parameters untouched.
    if (showProgress && limited_service_)
      label->SetTextParameters(limited_service_->CurrentStageIndex(), limited_service_->MaxStageIndex());
  }
}

void LimitedModePanel::Deinitialize() {
  limited_service_.reset();
  BaseModePanel::Deinitialize();
}

void LimitedModePanel::Describe(engine::ComponentType<LimitedModePanel>& type) {
  DescribePanel(type);
  type.Field("progressLabel", &LimitedModePanel::progress_label_).Field("limitedPanel", &LimitedModePanel::limited_panel_);
}

void GameModeSelectionScreen::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  tutorial_controller_ = UiTutorialControllerInitializer::Initialize(settings ? settings->TutorialSettings : nullptr);
  // Starting from an empty list keeps a repeated Initialize from listing a panel twice.
  mode_panels_.clear();
  if (auto common = common_mode_panel_.Get())
    tutorial_controller_->SetInstantiateSettings(
        kQuickMatchTutorialPart, {&common->GetGameObject().GetTransform(), quick_match_tutorial_template_.Lock()});
  auto prefs = settings ? settings->BattleStatisticPrefs : nullptr;
  // Panels missing from the template are skipped, so a position in the list does not identify a
  // mode; use Panel for that.
  if (auto* panel = common_mode_panel_.Get()) {
    panel->Initialize(GameMode::Common, settings ? settings->CommonModeService : nullptr, prefs);
    mode_panels_.push_back(panel);
  }
  if (auto* panel = competition_mode_panel_.Get()) {
    panel->Initialize(GameMode::Competition, settings ? settings->CompetitionModeService : nullptr, prefs);
    mode_panels_.push_back(panel);
  }
  if (auto* panel = versus_friend_mode_panel_.Get()) {
    panel->Initialize(GameMode::VersusFriend, settings ? settings->VersusFriendModeService : nullptr, prefs);
    mode_panels_.push_back(panel);
  }
  if (auto* panel = campaign_mode_panel_.Get()) {
    panel->Initialize(GameMode::Campaign, settings ? settings->CampaignModeService : nullptr, prefs);
    mode_panels_.push_back(panel);
  }
}

// Returns null when the template has no panel for the mode, and also before Initialize and after
// Deinitialize, when the list is empty.
BaseModePanel* GameModeSelectionScreen::Panel(GameMode mode) const {
  for (auto* panel : mode_panels_)
    if (panel->ModeType() == mode) return panel;
  return nullptr;
}

void GameModeSelectionScreen::OnShow() {
  UiItem::OnShow();
  auto settings = ItemSettings();
  // Runs before the buttons and panels are connected for this showing.
  if (settings && settings->OnShow) settings->OnShow();
  if (auto close = close_button_.Lock()) {
    close->GetOnClick().RemoveListener(close_listener_);
    close_listener_ = close->GetOnClick().AddListener([this] { Close(); });
  }
  if (auto button = settings_button_.Lock()) {
    button->GetOnClick().RemoveListener(settings_listener_);
    settings_listener_ = button->GetOnClick().AddListener([this] {
      if (auto current = ItemSettings(); current && current->OnSettingsClicked) current->OnSettingsClicked();
    });
  }
  // Tokens are stored in the order of mode_panels_, and OnHidden pairs them by index. With no
  // competition panel, for example, the campaign panel is entry 2 in both lists.
  panel_tokens_.clear();
  for (auto* panel : mode_panels_) {
    panel_tokens_.push_back(panel->OnClicked.Add([this](GameMode mode) { HandleModeClicked(mode); }));
    panel->OnShow();
  }
  // Comes last, once the panels have set their lock marks and listeners.
  if (tutorial_controller_) tutorial_controller_->OnShow();
}

void GameModeSelectionScreen::HandleModeClicked(GameMode mode) {
  // The tutorial hears of the choice before the settings' callback acts on it.
  if (tutorial_controller_) tutorial_controller_->Trigger(kSelectModeTrigger);
  if (auto settings = ItemSettings(); settings && settings->OnGameModeClicked) settings->OnGameModeClicked(mode);
}

void GameModeSelectionScreen::Close() {
  if (auto settings = ItemSettings(); settings && settings->OnCloseButtonClicked) settings->OnCloseButtonClicked();
}

void GameModeSelectionScreen::HandleHardwareBackButtonClickedInternal() {
  // A tutorial part still waiting on the popup keeps it open.
  if (tutorial_controller_ && !tutorial_controller_->NoTutorialsLeft()) return;
  // Checked after the tutorial, so a press refused because of a waiting part never gets as far as
  // the once-per-showing test.
  if (WasHardwareBackButtonClicked()) return;
  Close();
}

void GameModeSelectionScreen::OnHidden() {
  // The owner is told first, while the panels are still subscribed and the base has not yet
  // handled the hide.
  if (auto settings = ItemSettings(); settings && settings->OnHidden) settings->OnHidden();
  if (auto close = close_button_.Lock()) close->GetOnClick().RemoveListener(close_listener_);
  if (auto button = settings_button_.Lock()) button->GetOnClick().RemoveListener(settings_listener_);
  close_listener_ = settings_listener_ = 0;
  for (std::size_t i = 0; i < mode_panels_.size(); ++i) {
    mode_panels_[i]->OnHidden();
    // The bound matters when OnHidden runs without a preceding OnShow: the token list is then
    // empty, yet each panel still gets its OnHidden.
    if (i < panel_tokens_.size()) mode_panels_[i]->OnClicked.Remove(panel_tokens_[i]);
  }
  panel_tokens_.clear();
  UiItem::OnHidden();
}

void GameModeSelectionScreen::Deinitialize() {
  // Deinitialize is virtual, so the campaign panel also releases its second reference to the
  // service. This must happen before the list is cleared, as the list is what reaches the panels.
  for (auto* panel : mode_panels_) panel->Deinitialize();
  mode_panels_.clear();
  tutorial_controller_.reset();
  UiItem::Deinitialize();
}

void GameModeSelectionScreen::Describe(engine::ComponentType<GameModeSelectionScreen>& type) {
  DescribeItem(type);
  type.Field("closeButton", &GameModeSelectionScreen::close_button_)
      .Field("settingsButton", &GameModeSelectionScreen::settings_button_)
      .Field("commonModePanel", &GameModeSelectionScreen::common_mode_panel_)
      .Field("competitionModePanel", &GameModeSelectionScreen::competition_mode_panel_)
      .Field("versusFriendModePanel", &GameModeSelectionScreen::versus_friend_mode_panel_)
      .Field("campaignModePanel", &GameModeSelectionScreen::campaign_mode_panel_)
      .Field("quickMatchTutorialTemplate", &GameModeSelectionScreen::quick_match_tutorial_template_);
}

}  // namespace quillmoor::ui
