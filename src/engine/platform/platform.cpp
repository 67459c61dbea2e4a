/*
 * Holds one event queue, created on first use, that the current back end and InjectEvent both
 * append to and PollEvent drains from the front. Pumping only fills the queue, so events wait
 * there until polled or cleared.
 */
#include "engine/platform/platform.h"

#include <deque>

#include "engine/platform/detail/platform_backend.h"

namespace quillmoor::engine {
namespace {

// Headless: no video, so nothing to read; injected events are the only ones.
class HeadlessBackend final : public platform_detail::EventBackend {
 public:
  const char* Name() const override { return "headless"; }
  void Pump(std::deque<PlatformEvent>&) override {}
};

struct EventState {
  HeadlessBackend headless;
  // Points into this same object, so a copied or moved EventState would refer to the old one's
  // headless member.
  platform_detail::EventBackend* backend = &headless;
  std::deque<PlatformEvent> queue;
};

EventState& Events() {
  static EventState state;
  return state;
}

}  // namespace

namespace platform_detail {
void SetEventBackend(EventBackend* backend) {
  EventState& state = Events();
  // Null selects the headless back end, so backend can be called unchecked.
  state.backend = backend != nullptr ? backend : &state.headless;
}
}  // namespace platform_detail

const char* Platform::GetBackendName() { return Events().backend->Name(); }

void Platform::PumpEvents() {
  EventState& state = Events();
  state.backend->Pump(state.queue);
}

bool Platform::PollEvent(PlatformEvent& out) {
  auto& queue = Events().queue;
  if (queue.empty()) return false;
  out = queue.front();
  queue.pop_front();
  return true;
}

void Platform::InjectEvent(const PlatformEvent& event) { Events().queue.push_back(event); }

void Platform::ClearEvents() { Events().queue.clear(); }

}  // namespace quillmoor::engine
