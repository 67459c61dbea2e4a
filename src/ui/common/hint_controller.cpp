/*
 * Shows a text bubble and schedules a delayed call that hides it. The call carries this controller
 * as its id, through which the other methods drop or complete it.
 */
#include "ui/common/hint_controller.h"

#include "engine/tween/tween.h"
#include "foundation/components/do_virtual_wrapper.h"

namespace quillmoor::ui {

void HintController::Describe(engine::ComponentType<HintController>& type) {
  type.Field("hintRoot", &HintController::hint_root_)
      .Field("hintTextLabel", &HintController::hint_text_label_)
      .Field("hintDisappearDelay", &HintController::hint_disappear_delay_);
}

void HintController::HideRoot() {
  if (auto root = hint_root_.Lock()) root->SetActive(false);
}

void HintController::Initialize() { HideRoot(); }

void HintController::ShowHint(const std::string& hintText) {
  // Dropped, not completed, since completing would run HideRoot. Left running, the old call would
  // hide the new text early: with a delay of 5, a second hint at second 3 would go at 5 instead of
  // 8.
  engine::Tweens::Kill(this, false);
  if (auto label = hint_text_label_.Lock()) label->SetText(hintText);
  if (auto root = hint_root_.Lock()) root->SetActive(true);
  foundation::DOVirtualWrapper::DelayedCall(static_cast<double>(hint_disappear_delay_), [this] {
    HideRoot();
  }).SetId(this);
}

void HintController::Deinitialize() { engine::Tweens::Kill(this, true); }

// The pending call holds this controller; it must not outlive it.
void HintController::OnDestroy() { engine::Tweens::Kill(this, false); }

}  // namespace quillmoor::ui
