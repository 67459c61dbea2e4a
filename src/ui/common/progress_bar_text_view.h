#pragma once
// Two progress values as texts in a layout group ("3" "/ 10", say).
//
// Scene file type "ProgressBarTextView", fields: "firstValueText", "secondValueText",
// "textContainer".

#include <string>

#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::ui {

class ProgressBarTextView : public engine::Component {
 public:
  // Sets both texts, then rebuilds the container's layout at once.
  void SetProgress(const std::string& firstValue, const std::string& secondValue);
  template <class A, class B>
  void SetProgress(const A& firstValue, const B& secondValue) {
    SetProgress(engine::ToText(firstValue), engine::ToText(secondValue));
  }

  static void Describe(engine::ComponentType<ProgressBarTextView>& type);

 private:
  engine::Handle<engine::Text> first_value_text_;
  engine::Handle<engine::Text> second_value_text_;
  engine::Handle<engine::RectTransform> text_container_;
};

}  // namespace quillmoor::ui
