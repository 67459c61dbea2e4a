#pragma once
// A list of handlers raised together, like a class's event: Add returns an id for Remove;
// Invoke calls a snapshot of the handlers outside the lock, so handlers may add or remove
// handlers, and raising from any thread is safe. A handler that throws is logged and the
// others still run.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace quillmoor::framework {

template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    const int id = next_id_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }

  bool Remove(int id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; }) != 0;
  }

  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
  }

  void Invoke(Args... args) const {
    std::vector<std::pair<int, Handler>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& entry : snapshot) {
      try {
        entry.second(args...);
      } catch (...) {
        engine::LogCurrentException("event handler");
      }
    }
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int next_id_ = 1;
};

}  // namespace quillmoor::framework
