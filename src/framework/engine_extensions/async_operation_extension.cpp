/*
 * Runs polling coroutines on the shared host and keeps a list of the handles still running. Both
 * kinds of wait go through Run, which records the handle; StopRoutine acts only on handles in that
 * list. Ended ones are pruned at each start and each count.
 */
#include "framework/engine_extensions/async_operation_extension.h"

#include <algorithm>

#include "framework/contracts/shared_behaviour.h"

namespace quillmoor::framework {

namespace {

std::vector<engine::RoutineHandle>& StartedRoutines() {
  static std::vector<engine::RoutineHandle> routines;
  return routines;
}

void ForgetEnded() {
  std::erase_if(StartedRoutines(), [](const engine::RoutineHandle& routine) { return !routine.IsRunning(); });
}

// Parameters are taken by value so that they live in the coroutine frame; references to the
// caller's arguments would dangle after the first yield.
engine::Routine WaitDone(std::function<bool()> isDone, AsyncOperationExtension::FinishCallback finishCallback) {
  while (!isDone()) co_yield nullptr;
  if (finishCallback) finishCallback();
}

// An iterator returning true, true, false is called three times with a yield after each true, and
// the callback runs right after the third call. An empty iterator finishes at once.
engine::Routine Iterate(AsyncOperationExtension::MoveNext iterator,
                        AsyncOperationExtension::FinishCallback finishCallback) {
  while (iterator && iterator()) co_yield nullptr;
  if (finishCallback) finishCallback();
}

}  // namespace

engine::RoutineHandle AsyncOperationExtension::Run(engine::Routine routine) {
  ForgetEnded();
  // Without the shared host (the run is shutting down) the routine runs without an owner.
  std::shared_ptr<engine::Object> host = SharedBehaviour::Instance();
  auto handle = engine::StartRoutine(host, std::move(routine));
  // The first step runs inside StartRoutine, so the routine may already have ended and then needs
  // no entry.
  if (handle.IsRunning()) StartedRoutines().push_back(handle);
  return handle;
}

engine::RoutineHandle AsyncOperationExtension::StartDoneFlagRoutine(std::function<bool()> isDone,
                                                                    FinishCallback finishCallback) {
  return Run(WaitDone(std::move(isDone), std::move(finishCallback)));
}

engine::RoutineHandle AsyncOperationExtension::StartRoutine(MoveNext iterator, FinishCallback finishCallback) {
  return Run(Iterate(std::move(iterator), std::move(finishCallback)));
}

void AsyncOperationExtension::StopRoutine(const engine::RoutineHandle& routine) {
  auto& routines = StartedRoutines();
  auto found = std::find(routines.begin(), routines.end(), routine);
  if (found == routines.end()) return;
  routines.erase(found);
  // A routine stopped at a yield never reaches its finish callback.
  engine::StopRoutine(routine);
}

std::size_t AsyncOperationExtension::GetStartedRoutineCount() {
  ForgetEnded();
  return StartedRoutines().size();
}

}  // namespace quillmoor::framework
