/*
 * Shows one localized message at a time and removes it when its animation leaves the marked state
 * or its screen is hidden. ShowStatus looks up the text and CreateLabel instantiates the template
 * and subscribes; the animator's state exit then passes through the state behaviour and the label
 * to the controller's DestroyLabel. The controller's current label pointer doubles as its busy
 * flag.
 */
#include "ui/common/status_label.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "foundation/creation/object_creator.h"

namespace quillmoor::ui {

namespace {

bool ControllerMarksLabelEnd(const engine::Animator& animator) {
  const auto& controller = animator.GetController();
  if (!controller) return false;
  return std::any_of(controller->states.begin(), controller->states.end(), [](const auto& state) {
    return std::find(state.behaviours.begin(), state.behaviours.end(), StatusLabelStateBehaviour::kBehaviourName) !=
           state.behaviours.end();
  });
}

}  // namespace

void StatusLabel::Describe(engine::ComponentType<StatusLabel>& type) {
  type.Field("labelText", &StatusLabel::label_text_).Field("animator", &StatusLabel::animator_);
}

const std::shared_ptr<StatusLabelStateBehaviour>& StatusLabel::GetLabelBehaviour() {
  // Created on first use and kept until OnHidden resets it. Without an animator or a marked state
  // it stays null, and the next call tries again.
  if (!label_behaviour_)
    if (auto animator = animator_.Lock(); animator && ControllerMarksLabelEnd(*animator)) {
      label_behaviour_ = std::make_shared<StatusLabelStateBehaviour>();
      animator->AddBehaviour(label_behaviour_);
    }
  return label_behaviour_;
}

void StatusLabel::Initialize(const std::string& text) {
  if (auto label = label_text_.Lock()) label->SetText(text);
  // Drops the subscription of an earlier Initialize, so that one state exit does not raise
  // OnLabelHidden twice.
  Unsubscribe();
  if (const auto& behaviour = GetLabelBehaviour())
    subscription_ = behaviour->OnLabelHidden.Add([this] {
      Unsubscribe();
      OnLabelHidden.Invoke();
    });
}

// Zero stands for no subscription, which makes repeated calls harmless.
void StatusLabel::Unsubscribe() {
  if (subscription_ != 0 && label_behaviour_) label_behaviour_->OnLabelHidden.Remove(subscription_);
  subscription_ = 0;
}

void StatusLabel::OnHidden() {
  if (auto label = label_text_.Lock()) label->SetText(std::string());
  Unsubscribe();
  // The behaviour is detached from the animator while its pointer is still held, and only then
  // released.
  if (label_behaviour_)
    if (auto animator = animator_.Lock()) animator->RemoveBehaviour(label_behaviour_.get());
  label_behaviour_.reset();
}

void BaseStatusLabelController::Initialize(std::shared_ptr<const foundation::ILocalizationService> localization) {
  localization_ = std::move(localization);
}

void BaseStatusLabelController::ShowStatus(std::string_view localizationKey) {
  if (current_status_label_ || !localization_) return;
  CreateLabel(localization_->GetTextForKey(localizationKey));
}

void BaseStatusLabelController::ShowStatus(std::string_view localizationKey,
                                           const std::vector<std::string>& parameters) {
  if (current_status_label_ || !localization_) return;
  CreateLabel(localization_->GetTextForKey(localizationKey, parameters));
}

void BaseStatusLabelController::OnHidden() {
  DestroyLabel();
  // From here on ShowStatus is ignored until Initialize supplies a service again.
  localization_.reset();
}

void BaseStatusLabelController::CreateLabel(const std::string& labelText) {
  auto root = label_root_.Lock();
  // Without a label root, the label is parented to the controller's own transform.
  current_status_label_ = foundation::ObjectCreator::CreateObject<StatusLabel>(
      status_template_, root ? root.get() : &GetTransform(), nullptr, true);
  // A failed creation leaves the pointer null, so a later ShowStatus can try again.
  if (!current_status_label_) return;
  current_status_label_->Initialize(labelText);
  subscription_ = current_status_label_->OnLabelHidden.Add([this] { DestroyLabel(); });
}

void BaseStatusLabelController::DestroyLabel() {
  if (!current_status_label_) return;
  // The local pointer keeps the label alive through the teardown, while the cleared member makes a
  // nested DestroyLabel return at once.
  auto label = std::move(current_status_label_);
  current_status_label_.reset();
  label->OnLabelHidden.Remove(subscription_);
  subscription_ = 0;
  label->OnHidden();
  foundation::ObjectCreator::DestroyObject(label->GetGameObjectPtr());
}

}  // namespace quillmoor::ui
