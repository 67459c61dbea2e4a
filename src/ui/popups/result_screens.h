#pragma once
// The battle's result screens in their least form: a title and two buttons, continue (the
// result is done) and restart (play the mode again); the back key continues, once per showing.
// The screen has no animation of its own, so the end of its result animation is its shown step.
// "Result_Screen_Win", "Result_Screen_Lose" and "Result_Screen_Draw" are templates of it, each
// with its own settings class.
//
// A third, optional button offers the doubling video: it shows while the settings' offer is
// available and goes once pressed.
//
// Scene file type "ResultScreen": the item fields, "continueButton", "restartButton",
// "doublingButton" (Button refs; the last may be absent). Main thread only.

#include <functional>
#include <memory>

#include "battle/level/levels/level_data.h"
#include "engine/ui/button.h"
#include "ui/popups/common_popup.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class ResultScreenSettings : public IUiItemSettings {
 public:
  std::function<void()> OnResultCompleted;
  std::function<void()> OnRestartLevel;
  std::function<void()> OnResultAnimationCompleted;
  std::function<void()> ShowNoInternetPopup;
  std::shared_ptr<level::ILevelResultData> LevelResultData;
  // The doubling offer: shown when both are set and the first answers true.
  std::function<bool()> IsDoublingAvailable;
  std::function<void()> OnDoublingRequested;
};
class WinResultScreenSettings : public ResultScreenSettings {};
// "Tournament_Screen" in its least form (a CommonPopup template): the player's points after the
// battle and an exit.
class TournamentScreenSettings : public CommonPopupSettings {
 public:
  std::shared_ptr<level::ILevelResultData> LevelResultData;
  int PointsCount = 0;
};
class FailResultScreenSettings : public ResultScreenSettings {};
class DrawResultScreenSettings : public ResultScreenSettings {};

class ResultScreen : public UiItem<ResultScreenSettings> {
 public:
  engine::Button* GetContinueButton() const { return continue_button_.Get(); }
  engine::Button* GetRestartButton() const { return restart_button_.Get(); }
  engine::Button* GetDoublingButton() const { return doubling_button_.Get(); }
  static void Describe(engine::ComponentType<ResultScreen>& type);

 protected:
  void OnShow() override;
  void OnShown() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  void Continue();
  engine::Handle<engine::Button> continue_button_;
  engine::Handle<engine::Button> restart_button_;
  engine::Handle<engine::Button> doubling_button_;
  int continue_listener_ = 0;
  int restart_listener_ = 0;
  int doubling_listener_ = 0;
};

}  // namespace quillmoor::ui
