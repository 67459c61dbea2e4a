/*
 * Holds the global aggregator in a shared_ptr, which CreateScope needs for its shared_from_this
 * call.
 */
#include "framework/events/event_dispatcher.h"

namespace quillmoor::framework {

EventAggregator& EventDispatcher::GetAggregator() {
  static const std::shared_ptr<EventAggregator> aggregator = std::make_shared<EventAggregator>();
  return *aggregator;
}

}  // namespace quillmoor::framework
