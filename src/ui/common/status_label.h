#pragma once
// Status labels: a short animated message a screen raises ("not enough coins") that removes
// itself when its animation ends.
//
// Scene file types "StatusLabel": "labelText", "animator". The label's animator controller
// marks the state that ends its animation with the behaviour name "status_label"; leaving that
// state hides the label. A label whose controller has no such state stays until its screen is
// hidden. Controllers derive from BaseStatusLabelController and register their own type; its
// fields are "statusTemplate" (the StatusLabel template object) and "labelRoot".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "foundation/localization/i_localization_service.h"
#include "ui/manager/ui_item_interfaces.h"
#include "ui/manager/ui_item_state_behaviours.h"

namespace quillmoor::ui {

class StatusLabelStateBehaviour : public engine::IAnimatorStateBehaviour {
 public:
  static constexpr std::string_view kBehaviourName = "status_label";
  UiPhaseEvent OnLabelHidden;

  std::string_view GetStateBehaviourName() const override { return kBehaviourName; }
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override {}
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override { OnLabelHidden.Invoke(); }
};

class StatusLabel : public engine::Component {
 public:
  UiPhaseEvent OnLabelHidden;

  void Initialize(const std::string& text);
  void OnHidden();
  const std::shared_ptr<StatusLabelStateBehaviour>& GetLabelBehaviour();

  static void Describe(engine::ComponentType<StatusLabel>& type);

 private:
  void Unsubscribe();

  engine::Handle<engine::Text> label_text_;
  engine::Handle<engine::Animator> animator_;
  std::shared_ptr<StatusLabelStateBehaviour> label_behaviour_;
  int subscription_ = 0;
};

class BaseStatusLabelController : public engine::Component, public IUiHiddenable {
 public:
  void Initialize(std::shared_ptr<const foundation::ILocalizationService> localization);
  // Dropped (not queued) while a label shows, and before Initialize.
  void ShowStatus(std::string_view localizationKey);
  void ShowStatus(std::string_view localizationKey, const std::vector<std::string>& parameters);
  // The screen is hidden: the label goes at once, whatever its animation.
  void OnHidden() override;
  const std::shared_ptr<StatusLabel>& GetCurrentStatusLabel() const noexcept { return current_status_label_; }

  void SetStatusTemplate(std::shared_ptr<engine::GameObject> statusTemplate) {
    status_template_ = std::move(statusTemplate);
  }

  template <class T>
  static void DescribeController(engine::ComponentType<T>& type) {
    type.Field("statusTemplate", &BaseStatusLabelController::status_template_)
        .Field("labelRoot", &BaseStatusLabelController::label_root_);
  }

 protected:
  void CreateLabel(const std::string& labelText);
  void DestroyLabel();
  void OnDestroy() override { DestroyLabel(); }

 private:
  std::shared_ptr<engine::GameObject> status_template_;
  engine::Handle<engine::Transform> label_root_;
  std::shared_ptr<const foundation::ILocalizationService> localization_;
  std::shared_ptr<StatusLabel> current_status_label_;
  int subscription_ = 0;
};

}  // namespace quillmoor::ui
