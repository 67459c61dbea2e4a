#pragma once
// A hint bubble that hides itself a while after it was shown (in scaled game time).
//
// Scene file type "HintController", fields: "hintRoot", "hintTextLabel", "hintDisappearDelay"
// (seconds).

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace quillmoor::ui {

class HintController : public engine::Component {
 public:
  void Initialize();
  // Drops the pending hide: a visible hint stays, with its delay restarted.
  void ShowHint(const std::string& hintText);
  // Completes the pending hide, so a visible hint goes at once.
  void Deinitialize();

  static void Describe(engine::ComponentType<HintController>& type);

 protected:
  void OnDestroy() override;

 private:
  void HideRoot();

  engine::Handle<engine::GameObject> hint_root_;
  engine::Handle<engine::Text> hint_text_label_;
  float hint_disappear_delay_ = 5.0f;
};

}  // namespace quillmoor::ui
