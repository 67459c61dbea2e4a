/*
 * Writes the reward's texts at initialization, listens to the close button from show to hide, and
 * sends both ways of closing through Close. There closing_ lets the first request through and
 * stops later ones until Initialize clears it. A label handle that can't be locked is skipped on
 * writing and read as empty.
 */
#include "ui/popups/reward_popups.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

namespace {
std::string TextOf(const engine::Handle<engine::Text>& handle) {
  auto text = handle.Lock();
  return text ? text->GetText() : std::string();
}
void SetTextOf(const engine::Handle<engine::Text>& handle, const std::string& value) {
  if (auto text = handle.Lock()) text->SetText(value);
}
}  // namespace

void RewardPopup::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  // The texts are in place before the show animation starts.
  closing_ = false;
  auto settings = ItemSettings();
  std::string lines;
  if (settings)
    for (const auto& line : settings->Lines) lines += (lines.empty() ? "" : "\n") + line;
  SetTextOf(title_label_, settings ? settings->Title : std::string());
  SetTextOf(lines_label_, lines);
  // The test is for a rank being present, not for its value: a rank of 0 is shown as "0", while no
  // rank empties the label.
  SetTextOf(rank_label_, settings && settings->Rank ? std::to_string(*settings->Rank) : std::string());
}

void RewardPopup::OnShow() {
  UiItem::OnShow();
  if (auto button = close_button_.Lock()) {
    // Replaces the listener of an earlier show, so one press can't reach Close through two of
    // them.
    button->GetOnClick().RemoveListener(close_listener_);
    close_listener_ = button->GetOnClick().AddListener([this] { Close(); });
  }
}

void RewardPopup::OnHidden() {
  if (auto button = close_button_.Lock()) button->GetOnClick().RemoveListener(close_listener_);
  close_listener_ = 0;
  UiItem::OnHidden();
}

void RewardPopup::Close() {
  // A second press while it hides asks nothing more.
  if (closing_) return;
  // Set before the callback runs, so a callback that leads back into Close finds the popup already
  // closing.
  closing_ = true;
  if (auto settings = ItemSettings(); settings && settings->OnCloseRequested) settings->OnCloseRequested();
}

void RewardPopup::HandleHardwareBackButtonClickedInternal() {
  if (WasHardwareBackButtonClicked()) return;
  Close();
}

std::string RewardPopup::TitleText() const { return TextOf(title_label_); }
std::string RewardPopup::LinesText() const { return TextOf(lines_label_); }
std::string RewardPopup::RankText() const { return TextOf(rank_label_); }

void RewardPopup::Describe(engine::ComponentType<RewardPopup>& type) {
  DescribeItem(type);
  type.Field("closeButton", &RewardPopup::close_button_)
      .Field("titleLabel", &RewardPopup::title_label_)
      .Field("linesLabel", &RewardPopup::lines_label_)
      .Field("rankLabel", &RewardPopup::rank_label_);
}

}  // namespace quillmoor::ui
