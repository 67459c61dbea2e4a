/*
 * Runs each notification in two steps on the same object, hook before event, so listeners receive
 * the template with the hook's changes already made.
 */
#include "foundation/components/template_save_checker.h"

namespace quillmoor::foundation {

void TemplateSaveChecker::NotifyTemplateSaving(engine::GameObject& objectTemplate) {
  TemplateSaving(objectTemplate);
  OnTemplateSaving.Raise(objectTemplate);
}

void TemplateSaveChecker::NotifyTemplateSaved(engine::GameObject& objectTemplate) {
  TemplateSaved(objectTemplate);
  OnTemplateSaved.Raise(objectTemplate);
}

}  // namespace quillmoor::foundation
