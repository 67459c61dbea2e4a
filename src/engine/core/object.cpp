/*
 * Numbers objects as they are built and raises the shared count of endings that tells handles to
 * look again.
 */
#include "engine/core/object.h"

namespace quillmoor::engine {

std::atomic<std::uint64_t> object_detail::g_endings{1};

namespace {
std::atomic<int> next_instance_id{1};
}

Object::Object() : instance_id_(next_instance_id.fetch_add(1, std::memory_order_relaxed)) {}
Object::Object(std::string name) : Object() { name_ = std::move(name); }
Object::~Object() { object_detail::NoteEnding(); }

void Object::MarkDestroyed() noexcept {
  bool expected = false;
  if (destroyed_.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
    // Raised after the flag is set and only by the call that set it, so a repeated call changes
    // nothing.
    object_detail::NoteEnding();
    OnObjectDestroyed();
  }
}

}  // namespace quillmoor::engine
