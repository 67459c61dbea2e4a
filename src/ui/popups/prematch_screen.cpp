/*
 * Fills the two side labels from the settings during Initialize, then passes the end of the show
 * on to the settings' callback. The labels are handles locked at each use, so one that is unset or
 * gone is skipped on writing and reads back as an empty string.
 */
#include "ui/popups/prematch_screen.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

namespace {
// Breaks go between lines only: "A" and "B" give two lines, with no break after the last.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}
}  // namespace

void PrematchScreen::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  // Without settings both labels are written empty, so no earlier text stays on them.
  if (auto label = acting_label_.Lock()) label->SetText(settings ? Joined(settings->ActingLines) : std::string());
  if (auto label = opponent_label_.Lock()) label->SetText(settings ? Joined(settings->OpponentLines) : std::string());
}

void PrematchScreen::OnShown() {
  UiItem::OnShown();
  if (auto settings = ItemSettings(); settings && settings->OnShown) settings->OnShown();
}

std::string PrematchScreen::ActingText() const {
  auto label = acting_label_.Lock();
  return label ? label->GetText() : std::string();
}

std::string PrematchScreen::OpponentText() const {
  auto label = opponent_label_.Lock();
  return label ? label->GetText() : std::string();
}

void PrematchScreen::Describe(engine::ComponentType<PrematchScreen>& type) {
  DescribeItem(type);
  type.Field("actingLabel", &PrematchScreen::acting_label_).Field("opponentLabel", &PrematchScreen::opponent_label_);
}

}  // namespace quillmoor::ui
