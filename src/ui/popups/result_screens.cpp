/*
 * Wires the buttons when the screen begins to show and unwires them when it is hidden; in between,
 * presses go to the callbacks in the settings. Settings and callbacks are checked at each use, so
 * a press with no callback set calls nothing. The continue button and the back key meet in
 * Continue.
 */
#include "ui/popups/result_screens.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

void ResultScreen::OnShow() {
  UiItem::OnShow();
  if (auto button = continue_button_.Lock()) {
    // Dropping the stored listener first keeps one listener per button if the screen is shown
    // again without having been hidden; with two, one press would call the settings twice.
    button->GetOnClick().RemoveListener(continue_listener_);
    continue_listener_ = button->GetOnClick().AddListener([this] { Continue(); });
  }
  if (auto button = restart_button_.Lock()) {
    button->GetOnClick().RemoveListener(restart_listener_);
    restart_listener_ = button->GetOnClick().AddListener([this] {
      if (auto settings = ItemSettings(); settings && settings->OnRestartLevel) settings->OnRestartLevel();
    });
  }
  if (auto button = doubling_button_.Lock()) {
    auto settings = ItemSettings();
    // Both callbacks must be set before availability is asked, as calling an empty std::function
    // throws. The answer is taken here, when the show begins, and a later change doesn't bring the
    // button up by itself.
    const bool offered = settings && settings->OnDoublingRequested && settings->IsDoublingAvailable &&
                         settings->IsDoublingAvailable();
    button->GetGameObject().SetActive(offered);
    button->GetOnClick().RemoveListener(doubling_listener_);
    doubling_listener_ = button->GetOnClick().AddListener([this] {
      // One video per showing: the button goes before the ad answers.
      if (auto pressed = doubling_button_.Lock()) pressed->GetGameObject().SetActive(false);
      if (auto current = ItemSettings(); current && current->OnDoublingRequested) current->OnDoublingRequested();
    });
  }
}

void ResultScreen::OnShown() {
  UiItem::OnShown();
  if (auto settings = ItemSettings(); settings && settings->OnResultAnimationCompleted)
    settings->OnResultAnimationCompleted();
}

void ResultScreen::OnHidden() {
  if (auto button = continue_button_.Lock()) button->GetOnClick().RemoveListener(continue_listener_);
  if (auto button = restart_button_.Lock()) button->GetOnClick().RemoveListener(restart_listener_);
  if (auto button = doubling_button_.Lock()) button->GetOnClick().RemoveListener(doubling_listener_);
  // Zero is the members' starting value, so the next OnShow begins as the first did.
  continue_listener_ = restart_listener_ = doubling_listener_ = 0;
  UiItem::OnHidden();
}

void ResultScreen::Continue() {
  if (auto settings = ItemSettings(); settings && settings->OnResultCompleted) settings->OnResultCompleted();
}

void ResultScreen::HandleHardwareBackButtonClickedInternal() {
  if (WasHardwareBackButtonClicked()) return;
  Continue();
}

void ResultScreen::Describe(engine::ComponentType<ResultScreen>& type) {
  DescribeItem(type);
  type.Field("continueButton", &ResultScreen::continue_button_).Field("restartButton", &ResultScreen::restart_button_)
      .Field("doublingButton", &ResultScreen::doubling_button_);
}

}  // namespace quillmoor::ui
