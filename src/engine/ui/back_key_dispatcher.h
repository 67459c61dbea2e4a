#pragma once
// The back key (Escape; Android's back button arrives as Escape) goes to one handler only: the
// most recently pushed one still in the stack. It is read once per frame, after LateUpdate.
// Whoever shows something that answers the back key pushes a handler and removes it by id when
// hidden (from anywhere in the stack). Main thread only.

#include <functional>

namespace quillmoor::engine {

class BackKeyDispatcher {
 public:
  // Returns the handler's id (never 0).
  static int Push(std::function<void()> handler);
  // Removes the handler wherever it is; false for an unknown id.
  static bool Remove(int id);
  // Removes the top handler; false when empty.
  static bool Pop();
  static int GetTopId();  // 0 when empty
  static int GetCount();

  // Calls the top handler; false when there is none.
  static bool Dispatch();
  // Dispatch when Escape went down this frame (at most once per frame; the frame hook calls it).
  static void Process();
  static void Reset();
};

}  // namespace quillmoor::engine
