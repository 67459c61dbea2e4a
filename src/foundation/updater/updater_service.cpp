#include "foundation/updater/updater_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace quillmoor::foundation {

template <class I>
void UpdaterService::Add(List<I>& list, const std::weak_ptr<const void>& life, I* target) {
  list.entries.push_back(std::make_unique<Entry<I>>(Entry<I>{life, target}));
}

template <class I>
void UpdaterService::Bury(List<I>& list, std::size_t index) {
  // A pass may still reach the entry through its snapshot.
  if (depth_ > 0) list.graveyard.push_back(std::move(list.entries[index]));
  list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

template <class I>
void UpdaterService::RemoveLast(List<I>& list, I* target) {
  for (std::size_t i = list.entries.size(); i-- > 0;) {
    if (list.entries[i]->target == target) {
      Bury(list, i);
      return;
    }
  }
}

void UpdaterService::RegisterListener(const Listener& listener) {
  if (listener.update) Add(update_, listener.life, listener.update);
  if (listener.fixed) Add(fixed_, listener.life, listener.fixed);
  if (listener.late) Add(late_, listener.life, listener.late);
  if (listener.second) Add(second_, listener.life, listener.second);
}

void UpdaterService::UnregisterListener(const Listener& listener) {
  if (listener.update) RemoveLast(update_, listener.update);
  if (listener.fixed) RemoveLast(fixed_, listener.fixed);
  if (listener.late) RemoveLast(late_, listener.late);
  if (listener.second) RemoveLast(second_, listener.second);
}

template <class I, class Call>
void UpdaterService::Dispatch(List<I>& list, Call&& call) {
  // A pass calls the entries present when it began. The shared scratch buffer keeps the
  // steady state allocation-free; a re-entrant pass gets a buffer of its own.
  std::vector<Entry<I>*> local;
  std::vector<Entry<I>*>& snapshot = depth_ == 0 ? list.scratch : local;
  // Resized, not cleared and refilled: in the steady state the size stays, so there is no
  // capacity check or fill per entry (what is left between passes is never read).
  snapshot.resize(list.entries.size());
  for (std::size_t i = 0; i < snapshot.size(); ++i) snapshot[i] = list.entries[i].get();
  bool saw_dead = false;
  ++depth_;
  for (Entry<I>* entry : snapshot) {
    // Held through the call: the listener's own call may let go of its last owner.
    auto alive = entry->life.lock();
    if (!alive) {
      saw_dead = true;
      continue;
    }
    try {
      call(entry->target);
    } catch (...) {
      // One failing listener must not starve the listeners after it, nor stop the pass.
      engine::LogCurrentException("Updater listener");
    }
  }
  --depth_;
  if (saw_dead)
    for (std::size_t i = list.entries.size(); i-- > 0;)
      if (list.entries[i]->life.expired()) Bury(list, i);
  if (depth_ == 0) {
    update_.graveyard.clear();
    fixed_.graveyard.clear();
    late_.graveyard.clear();
    second_.graveyard.clear();
  }
}

void UpdaterService::CustomUpdate(float deltaTime) {
  Dispatch(update_, [deltaTime](IUpdatable* l) { l->CustomUpdate(deltaTime); });
  OneSecondTick(deltaTime);
}

void UpdaterService::OneSecondTick(float deltaTime) {
  // Fires on the first frame after the accumulated time passed one second, with that
  // accumulated time; this frame's delta starts nothing new.
  if (seconds_counter_ > OneSecond) {
    const float elapsed = seconds_counter_;
    Dispatch(second_, [elapsed](IOneSecondUpdatable* l) { l->OneSecondUpdate(elapsed); });
    seconds_counter_ = 0;
  } else {
    seconds_counter_ += deltaTime;
  }
}

void UpdaterService::CustomFixedUpdate(float fixedDeltaTime) {
  Dispatch(fixed_, [fixedDeltaTime](IFixedUpdatable* l) { l->CustomFixedUpdate(fixedDeltaTime); });
}

void UpdaterService::CustomLateUpdate(float deltaTime) {
  Dispatch(late_, [deltaTime](ILateUpdatable* l) { l->CustomLateUpdate(deltaTime); });
}

}  // namespace quillmoor::foundation
