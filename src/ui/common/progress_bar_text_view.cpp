/*
 * Writes a pair of progress strings into two text objects and then lays out their container; each
 * reference is optional, and a missing one skips only its own step.
 */
#include "ui/common/progress_bar_text_view.h"

#include "engine/ui/layout_group.h"

namespace quillmoor::ui {

void ProgressBarTextView::Describe(engine::ComponentType<ProgressBarTextView>& type) {
  type.Field("firstValueText", &ProgressBarTextView::first_value_text_)
      .Field("secondValueText", &ProgressBarTextView::second_value_text_)
      .Field("textContainer", &ProgressBarTextView::text_container_);
}

void ProgressBarTextView::SetProgress(const std::string& firstValue, const std::string& secondValue) {
  if (auto text = first_value_text_.Lock()) text->SetText(firstValue);
  if (auto text = second_value_text_.Lock()) text->SetText(secondValue);
  // Must follow both SetText calls, so that the rebuild measures the new strings.
  if (auto container = text_container_.Lock()) engine::LayoutGroup::ForceRebuildImmediate(container->GetGameObject());
}

}  // namespace quillmoor::ui
