#include "foundation/updater/updater_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace quillmoor::foundation {
namespace {

template <class I>
void RemoveLast(auto& list, I* target) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->target == target) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace

void UpdaterService::RegisterListener(const Listener& listener) {
  if (listener.update) update_.push_back({listener.life, listener.update});
  if (listener.fixed) fixed_.push_back({listener.life, listener.fixed});
  if (listener.late) late_.push_back({listener.life, listener.late});
  if (listener.second) second_.push_back({listener.life, listener.second});
}

void UpdaterService::UnregisterListener(const Listener& listener) {
  if (listener.update) RemoveLast(update_, listener.update);
  if (listener.fixed) RemoveLast(fixed_, listener.fixed);
  if (listener.late) RemoveLast(late_, listener.late);
  if (listener.second) RemoveLast(second_, listener.second);
}

template <class I, class Call>
void UpdaterService::Dispatch(std::vector<Entry<I>>& list, std::vector<Entry<I>>& scratch, Call&& call) {
  // A pass calls the entries present when it began. The shared scratch buffer keeps the
  // steady state allocation-free; a re-entrant pass gets a buffer of its own.
  std::vector<Entry<I>> local;
  std::vector<Entry<I>>& snapshot = depth_ == 0 ? scratch : local;
  snapshot.assign(list.begin(), list.end());
  bool saw_dead = false;
  ++depth_;
  for (auto& entry : snapshot) {
    auto alive = entry.life.lock();
    if (!alive) {
      saw_dead = true;
      continue;
    }
    try {
      call(entry.target);
    } catch (...) {
      // One failing listener must not starve the listeners after it, nor stop the pass.
      engine::LogCurrentException("Updater listener");
    }
  }
  --depth_;
  snapshot.clear();
  if (saw_dead) std::erase_if(list, [](const Entry<I>& e) { return e.life.expired(); });
}

void UpdaterService::CustomUpdate(float deltaTime) {
  Dispatch(update_, update_scratch_, [deltaTime](IUpdatable* l) { l->CustomUpdate(deltaTime); });
  OneSecondTick(deltaTime);
}

void UpdaterService::OneSecondTick(float deltaTime) {
  // Fires on the first frame after the accumulated time passed one second, with that
  // accumulated time; this frame's delta starts nothing new.
  if (seconds_counter_ > OneSecond) {
    const float elapsed = seconds_counter_;
    Dispatch(second_, second_scratch_, [elapsed](IOneSecondUpdatable* l) { l->OneSecondUpdate(elapsed); });
    seconds_counter_ = 0;
  } else {
    seconds_counter_ += deltaTime;
  }
}

void UpdaterService::CustomFixedUpdate(float fixedDeltaTime) {
  Dispatch(fixed_, fixed_scratch_, [fixedDeltaTime](IFixedUpdatable* l) { l->CustomFixedUpdate(fixedDeltaTime); });
}

void UpdaterService::CustomLateUpdate(float deltaTime) {
  Dispatch(late_, late_scratch_, [deltaTime](ILateUpdatable* l) { l->CustomLateUpdate(deltaTime); });
}

}  // namespace quillmoor::foundation
