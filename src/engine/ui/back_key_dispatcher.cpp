/*
 * Keeps one stack of handlers for the whole program and gives a back key press to the last one.
 * Process reads the key once per frame and calls Dispatch. Dispatching removes nothing, so a
 * handler stays on top until Remove, Pop or Reset takes it off.
 */
#include "engine/ui/back_key_dispatcher.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_hooks.h"

namespace quillmoor::engine {
namespace {

struct BackState {
  std::vector<std::pair<int, std::function<void()>>> stack;
  // Starts at 1 because GetTopId returns 0 for an empty stack.
  int next_id = 1;
  long long last_frame = -1;
};

BackState& State() {
  static BackState state;
  return state;
}

}  // namespace

int BackKeyDispatcher::Push(std::function<void()> handler) {
  ui_detail::EnsureUiHooks();
  BackState& state = State();
  const int id = state.next_id++;
  state.stack.emplace_back(id, std::move(handler));
  return id;
}

bool BackKeyDispatcher::Remove(int id) {
  auto& stack = State().stack;
  auto found = std::find_if(stack.begin(), stack.end(), [id](const auto& entry) { return entry.first == id; });
  if (found == stack.end()) return false;
  stack.erase(found);
  return true;
}

bool BackKeyDispatcher::Pop() {
  auto& stack = State().stack;
  if (stack.empty()) return false;
  stack.pop_back();
  return true;
}

int BackKeyDispatcher::GetTopId() {
  const auto& stack = State().stack;
  return stack.empty() ? 0 : stack.back().first;
}

int BackKeyDispatcher::GetCount() { return static_cast<int>(State().stack.size()); }

bool BackKeyDispatcher::Dispatch() {
  const auto& stack = State().stack;
  if (stack.empty()) return false;
  // A copy: the handler usually removes itself.
  auto handler = stack.back().second;
  try {
    // An empty handler still uses up the key: the result is true and the entry below is not tried.
    if (handler) handler();
  } catch (...) {
    LogCurrentException();
  }
  return true;
}

void BackKeyDispatcher::Process() {
  BackState& state = State();
  const long long frame = static_cast<long long>(Time::GetFrameCount());
  if (state.last_frame == frame) return;
  // Marked before dispatching, so a handler that calls Process again in the same frame returns at
  // once.
  state.last_frame = frame;
  if (Input::GetBackKeyDown()) Dispatch();
}

// Ids start at 1 again, so an id kept from before can match a new handler.
void BackKeyDispatcher::Reset() { State() = BackState{}; }

}  // namespace quillmoor::engine
