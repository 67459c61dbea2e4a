#pragma once
// Inside the platform module only: the event source behind Platform::PumpEvents.

#include <deque>

#include "engine/platform/platform.h"

namespace quillmoor::engine::platform_detail {

class EventBackend {
 public:
  virtual ~EventBackend() = default;
  virtual const char* Name() const = 0;
  // Appends what the back end has seen since the last call.
  virtual void Pump(std::deque<PlatformEvent>& queue) = 0;
};

// The back end that feeds events now: SDL's while an event window is open; null for headless.
void SetEventBackend(EventBackend* backend);

}  // namespace quillmoor::engine::platform_detail
