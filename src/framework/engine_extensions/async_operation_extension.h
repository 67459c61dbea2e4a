#pragma once
// Waits for asynchronous work through routines run on the SharedBehaviour component, so
// static code can wait without a scene object of its own. Each routine checks at once and
// then once per frame; a routine whose work is already done runs its callback before
// StartRoutine returns. Main thread only.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/async/task.h"

namespace quillmoor::framework {

class AsyncOperationExtension {
 public:
  using FinishCallback = std::function<void()>;
  // One step of an iteration; false once it is exhausted.
  using MoveNext = std::function<bool()>;

  // Waits for an operation's done flag (anything with a `bool IsDone()`).
  template <class Operation>
  requires requires(const Operation& operation) {
    { operation.IsDone() } -> std::convertible_to<bool>;
  }
  static engine::RoutineHandle StartRoutine(std::shared_ptr<Operation> operation, FinishCallback finishCallback) {
    return StartDoneFlagRoutine([operation] { return !operation || operation->IsDone(); }, std::move(finishCallback));
  }
  // Waits for an engine task to complete (succeeded, failed or cancelled).
  template <class T>
  static engine::RoutineHandle StartRoutine(const engine::Task<T>& task, FinishCallback finishCallback) {
    return StartDoneFlagRoutine([task] { return task.IsCompleted(); }, std::move(finishCallback));
  }
  // Advances `iterator` one step at once and then once per frame; the callback runs once it
  // is exhausted.
  static engine::RoutineHandle StartRoutine(MoveNext iterator, FinishCallback finishCallback);

  // Stops a routine started here; nothing for any other.
  static void StopRoutine(const engine::RoutineHandle& routine);

  // Routines started here that are still running.
  static std::size_t GetStartedRoutineCount();

 private:
  static engine::RoutineHandle StartDoneFlagRoutine(std::function<bool()> isDone, FinishCallback finishCallback);
  static engine::RoutineHandle Run(engine::Routine routine);
};

}  // namespace quillmoor::framework
