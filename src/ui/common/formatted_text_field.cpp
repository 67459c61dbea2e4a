/*
 * Fills the authored format of a label with parameters. LevelCounter takes the same path, since
 * its label is a FormattedTextField that receives the number as its single parameter.
 */
#include "ui/common/formatted_text_field.h"

#include "engine/core/format.h"

namespace quillmoor::ui {

void FormattedTextField::Describe(engine::ComponentType<FormattedTextField>& type) {
  type.Field("label", &FormattedTextField::label_);
}

void FormattedTextField::SetTextParameters(const std::vector<std::string>& textParameters) {
  // Stands in for the authoring step that takes the Text on the same object.
  if (!label_) label_ = GetComponent<engine::Text>();
  auto label = label_.Lock();
  if (!label) return;
  // Saved before the first write replaces it: "Level {0}" with 3 shows "Level 3", and a later 4
  // still finds the placeholder.
  if (!source_string_) source_string_ = label->GetText();
  label->SetText(engine::FormatComposite(*source_string_, textParameters));
}

void LevelCounter::Describe(engine::ComponentType<LevelCounter>& type) {
  type.Field("hasLabel", &LevelCounter::has_label_).Field("counterLabel", &LevelCounter::counter_label_);
}

void LevelCounter::SetLevel(int level) {
  if (!has_label_) return;
  if (auto label = counter_label_.Lock()) label->SetText(std::to_string(level));
}

}  // namespace quillmoor::ui
