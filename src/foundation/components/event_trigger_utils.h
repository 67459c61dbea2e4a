#pragma once
// Pointer handlers on UI event triggers. The UI toolkit's event trigger implements
// IEventTriggerEntries and passes its event data (pointer data derives from BaseEventData).

#include <functional>

namespace quillmoor::foundation {

// The kinds of event an event trigger entry listens to.
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  Drag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  InitializePotentialDrag,
  BeginDrag,
  EndDrag,
  Submit,
  Cancel,
};

// Root of the data a UI event carries.
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
};

using EventTriggerCallback = std::function<void(BaseEventData&)>;

// What EventTriggerUtils needs of an event trigger: a new entry for one kind of event.
class IEventTriggerEntries {
 public:
  virtual ~IEventTriggerEntries() = default;
  virtual void AddTriggerEntry(EventTriggerType eventId, EventTriggerCallback callback) = 0;
};

class EventTriggerUtils {
 public:
  // Adds a new entry for `eventId` whose callback hands the event data to `action`; with a
  // null action the entry is still added and does nothing.
  static void AddEntry(IEventTriggerEntries& trigger, EventTriggerType eventId, EventTriggerCallback action);
};

}  // namespace quillmoor::foundation
