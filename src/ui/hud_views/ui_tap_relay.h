#pragma once
// Passes the primary pointer's clicks on its object (it needs a raycast-target graphic there) to
// the callbacks added in code; the menu models' tap areas carry it. Scene file type "UiTapRelay",
// no fields. Main thread only.

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/pointer_events.h"

namespace quillmoor::ui {

class UiTapRelay : public engine::Component, public engine::IPointerClickHandler {
 public:
  void AddClick(std::function<void()> callback) { clicks_.push_back(std::move(callback)); }
  void RemoveAll() { clicks_.clear(); }
  std::size_t Count() const noexcept { return clicks_.size(); }
  void Click() {
    const auto clicks = clicks_;
    for (const auto& click : clicks)
      if (click) click();
  }
  void OnPointerClick(engine::PointerEventData& data) override {
    if (data.pointerId == 0) Click();
  }

  static void Describe(engine::ComponentType<UiTapRelay>&) {}

 private:
  std::vector<std::function<void()>> clicks_;
};

}  // namespace quillmoor::ui
