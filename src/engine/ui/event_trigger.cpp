/*
 * Keeps a shared list of listeners that is replaced on every change and never edited in place, so
 * Send can walk the list it started with while callbacks add or remove entries.
 */
#include "engine/ui/event_trigger.h"

namespace quillmoor::engine {

int EventTrigger::AddListener(EventTriggerType type, Callback callback) {
  if (!callback) return 0;
  // Copy on write: a listener that changes the list during a delivery does not disturb it.
  auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
  // Counts up from 1, which leaves 0 free to mean "not added".
  const int token = ++last_token_;
  next->push_back(Entry{token, type, std::move(callback)});
  entries_ = std::move(next);
  return token;
}

void EventTrigger::RemoveListener(int token) {
  if (!entries_ || token == 0) return;
  auto next = std::make_shared<std::vector<Entry>>();
  for (const auto& entry : *entries_)
    if (entry.token != token) next->push_back(entry);
  // An emptied list goes back to null, the same state as before the first listener.
  entries_ = next->empty() ? nullptr : std::move(next);
}

void EventTrigger::RemoveAllListeners() { entries_.reset(); }

std::size_t EventTrigger::ListenerCount(EventTriggerType type) const {
  std::size_t count = 0;
  if (entries_)
    for (const auto& entry : *entries_) count += entry.type == type ? 1 : 0;
  return count;
}

void EventTrigger::Send(EventTriggerType type, PointerEventData& data) {
  if (!IsActiveAndEnabled()) return;
  // This second reference keeps the list and its callbacks alive even if a listener removes itself
  // while running.
  auto snapshot = entries_;
  if (!snapshot) return;
  for (const auto& entry : *snapshot)
    if (entry.type == type) entry.callback(data);
}

}  // namespace quillmoor::engine
