#pragma once
// A relay of pointer events to code: listeners are added per kind (down, up, begin drag, drag,
// end drag, click) and receive the event system's data, a drag with the pointer's movement since
// the previous pointer event in screen pixels (PointerEventData::delta). The relay takes every
// kind, so an object carrying it catches the touches that start on it: a drag begun on a
// control never reaches what lies under it (the battle camera among them).
//
// Listeners are called in the order they were added, on the list as it was when the event
// arrived. A disabled relay (or one on an inactive object) gets nothing from the event system,
// and Send does nothing either. Listeners are code only and are not copied with the object.
//
// Scene file type "EventTrigger" (no fields). Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/pointer_events.h"

namespace quillmoor::engine {

enum class EventTriggerType { PointerDown = 0, PointerUp = 1, BeginDrag = 2, Drag = 3, EndDrag = 4, PointerClick = 5 };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;

  // Returns the token for RemoveListener; an empty callback is not added (token 0).
  int AddListener(EventTriggerType type, Callback callback);
  void RemoveListener(int token);
  // Every entry of every kind.
  void RemoveAllListeners();
  std::size_t ListenerCount() const noexcept { return entries_ ? entries_->size() : 0; }
  std::size_t ListenerCount(EventTriggerType type) const;

  // Delivers the event as the event system would (tests, keyboard shortcuts); nothing while the
  // relay is not active and enabled.
  void Send(EventTriggerType type, PointerEventData& data);

  void OnPointerDown(PointerEventData& data) override { Send(EventTriggerType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { Send(EventTriggerType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { Send(EventTriggerType::PointerClick, data); }
  void OnBeginDrag(PointerEventData& data) override { Send(EventTriggerType::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { Send(EventTriggerType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { Send(EventTriggerType::EndDrag, data); }

  static void Describe(ComponentType<EventTrigger>&) {}

 private:
  struct Entry {
    int token;
    EventTriggerType type;
    Callback callback;
  };
  std::shared_ptr<std::vector<Entry>> entries_;
  int last_token_ = 0;
};

}  // namespace quillmoor::engine
