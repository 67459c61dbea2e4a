/*
 * Wraps the action before adding it to the trigger, so an empty one is skipped instead of throwing
 * std::bad_function_call.
 */
#include "foundation/components/event_trigger_utils.h"

#include <utility>

namespace quillmoor::foundation {

void EventTriggerUtils::AddEntry(IEventTriggerEntries& trigger, EventTriggerType eventId, EventTriggerCallback action) {
  trigger.AddTriggerEntry(eventId, [action = std::move(action)](BaseEventData& data) {
    if (action) action(data);
  });
}

}  // namespace quillmoor::foundation
