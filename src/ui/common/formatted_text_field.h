#pragma once
// A label whose authored text is a composite format ("Level {0}"), read once on first use.
//
// Scene file types "FormattedTextField": "label" (when not set, the Text on the same object);
// "LevelCounter": "hasLabel", "counterLabel" (a FormattedTextField).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"

namespace quillmoor::ui {

class FormattedTextField : public engine::Component {
 public:
  void SetTextParameters(const std::vector<std::string>& textParameters);
  template <class... Args>
  void SetTextParameters(const Args&... args) {
    SetTextParameters(std::vector<std::string>{engine::ToText(args)...});
  }
  void SetText(const std::string& value) { SetTextParameters(std::vector<std::string>{value}); }

  static void Describe(engine::ComponentType<FormattedTextField>& type);

 private:
  engine::Handle<engine::Text> label_;
  std::optional<std::string> source_string_;
};

class LevelCounter : public engine::Component {
 public:
  void SetLevel(int level);

  static void Describe(engine::ComponentType<LevelCounter>& type);

 private:
  bool has_label_ = false;
  engine::Handle<FormattedTextField> counter_label_;
};

}  // namespace quillmoor::ui
