#pragma once
// The animator state behaviours that report an item's animation phases. The show behaviour
// hears the states that list "show" in the item's animator controller: entering such a state is
// the show phase, leaving it the shown phase. The hide behaviour does the same for "hide".
// Items add them to their animator when its controller has such a state.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"

namespace quillmoor::ui {

// An event without arguments; raising one without subscribers does nothing. Subscribers added
// or removed while it is raised take effect at the next raise.
class UiPhaseEvent {
 public:
  int Add(std::function<void()> handler) {
    const int id = next_id_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  int Count() const noexcept { return static_cast<int>(handlers_.size()); }
  void Invoke() const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot) handler();
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int next_id_ = 1;
};

class UiItemShowStateBehaviour : public engine::IAnimatorStateBehaviour {
 public:
  static constexpr std::string_view kBehaviourName = "show";
  UiPhaseEvent OnUiItemShow;
  UiPhaseEvent OnUiItemShown;

  std::string_view GetStateBehaviourName() const override { return kBehaviourName; }
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override { OnUiItemShow.Invoke(); }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override { OnUiItemShown.Invoke(); }
};

class UiItemHideStateBehaviour : public engine::IAnimatorStateBehaviour {
 public:
  static constexpr std::string_view kBehaviourName = "hide";
  UiPhaseEvent OnUiItemHide;
  UiPhaseEvent OnUiItemHidden;

  std::string_view GetStateBehaviourName() const override { return kBehaviourName; }
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override { OnUiItemHide.Invoke(); }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override { OnUiItemHidden.Invoke(); }
};

}  // namespace quillmoor::ui
