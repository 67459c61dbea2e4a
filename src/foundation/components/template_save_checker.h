#pragma once
// Hears the template editor saving a template: each notification first calls the virtual hook
// (which subclasses override; the default does nothing), then raises the event with the
// template. The running game has no template editor, so nothing calls the notifications there.

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::foundation {

class TemplateSaveChecker : public engine::Component {
 public:
  CallbackList<engine::GameObject&> OnTemplateSaving;
  CallbackList<engine::GameObject&> OnTemplateSaved;

  // The editor's notifications.
  void NotifyTemplateSaving(engine::GameObject& objectTemplate);
  void NotifyTemplateSaved(engine::GameObject& objectTemplate);

 protected:
  virtual void TemplateSaving(engine::GameObject& /*objectTemplate*/) {}
  virtual void TemplateSaved(engine::GameObject& /*objectTemplate*/) {}
};

}  // namespace quillmoor::foundation
