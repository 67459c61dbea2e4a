#pragma once
// The reward popups in their least form: a title, one line per granted item (and the rank for a
// rank reward) and a close button; the back key closes too. The close is asked once per showing. One component
// serves every reward popup template: "Multiple_Reward_Popup", "Chest_Open_Popup",
// "Rank_Tank_Reward_Popup" and each item kind's own popup (its UiItemName). The meta-game's
// settings records derive from RewardPopupViewSettings and add the reward itself.
//
// Scene file type "RewardPopup": the item fields, "closeButton" (Button), "titleLabel",
// "linesLabel", "rankLabel" (Text refs, each may be unset). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class RewardPopupViewSettings : public IUiItemSettings {
 public:
  std::string Title;
  // What the player gets, one line each, in order.
  std::vector<std::string> Lines;
  std::optional<int> Rank;
  std::function<void()> OnCloseRequested;
  std::function<void()> OnShow;
  std::function<void()> OnHidden;
};

class RewardPopup : public UiItem<RewardPopupViewSettings> {
 public:
  static void Describe(engine::ComponentType<RewardPopup>& type);
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  engine::Button* GetCloseButton() const { return close_button_.Get(); }
  // The texts shown (tests and screenshots).
  std::string TitleText() const;
  std::string LinesText() const;
  std::string RankText() const;

 protected:
  void OnShow() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  void Close();
  engine::Handle<engine::Button> close_button_;
  engine::Handle<engine::Text> title_label_;
  engine::Handle<engine::Text> lines_label_;
  engine::Handle<engine::Text> rank_label_;
  int close_listener_ = 0;
  bool closing_ = false;
};

}  // namespace quillmoor::ui
