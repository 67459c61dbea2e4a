/*
 * Registers the event as a field and its trigger as an operation, so both can be reached by name.
 */
#include "foundation/components/universal_activator.h"

namespace quillmoor::foundation {

void UniversalActivator::Describe(engine::ComponentType<UniversalActivator>& type) {
  type.Field("onActivated", &UniversalActivator::onActivated_).Operation("Activate", &UniversalActivator::Activate);
}

void UniversalActivator::Activate() { onActivated_.Invoke(); }

}  // namespace quillmoor::foundation
