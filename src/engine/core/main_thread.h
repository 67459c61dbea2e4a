#pragma once
// Which thread is the main thread: the one that called MarkMainThread (the application
// start, or the test runner's main).

namespace quillmoor::engine {

void MarkMainThread() noexcept;
bool IsMainThread() noexcept;

}  // namespace quillmoor::engine
