/*
 * Queues steps on a pooled chain and plays them from one coroutine, Run, which Setup starts on the
 * component. The queuing methods go through NewStep and then fill in the step's payload; Run takes
 * the steps out in order, has PlayStep start each one and waits on the returned handle if it is
 * still running. When the queue is used up, Run marks the chain finished and gives it back to the
 * pool.
 */
#include "foundation/routines/routine_chain.h"

#include <utility>

namespace quillmoor::foundation {

namespace {

engine::Routine WaitRoutine(double seconds) { co_yield engine::WaitForSeconds{seconds}; }

std::string TypeName(EnumeratorType type) {
  switch (type) {
    case EnumeratorType::Single: return "Single";
    case EnumeratorType::Parallel: return "Parallel";
    case EnumeratorType::NonRoutine: return "NonRoutine";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace

// Drops the component, coroutine frames and captured state, so a pooled step keeps none of them
// alive. The type may stay because NewStep overwrites it.
void Chain::Clear() {
  target.reset();
  routine = engine::Routine();
  parallelRoutine.clear();
  action = nullptr;
}

ChainBase::Pool& ChainBase::BasePool() {
  static Pool pool([](ChainBase& chain, const std::shared_ptr<engine::Component>& component) { chain.Setup(component); },
                   [](ChainBase& chain) { chain.Clear(); });
  return pool;
}

std::shared_ptr<ChainBase> BehaviourExtend::StartChain(const std::shared_ptr<engine::Component>& component) {
  return ChainBase::BasePool().Spawn(component);
}

std::shared_ptr<Chain> ChainBase::NewStep(EnumeratorType type) {
  auto step = chainPool.Spawn();
  step->type = type;
  step->target = target;
  chainQueue.push_back(step);
  return step;
}

ChainBase& ChainBase::Play(engine::Routine routine) {
  NewStep(EnumeratorType::Single)->routine = std::move(routine);
  return *this;
}

ChainBase& ChainBase::Wait(double seconds) { return Play(WaitRoutine(seconds)); }

ChainBase& ChainBase::Parallel(std::vector<engine::Routine> routines) {
  NewStep(EnumeratorType::Parallel)->parallelRoutine = std::move(routines);
  return *this;
}

ChainBase& ChainBase::Sequential(std::vector<engine::Routine> routines) {
  for (auto& routine : routines) Play(std::move(routine));
  return *this;
}

ChainBase& ChainBase::Call(std::function<void()> action) {
  NewStep(EnumeratorType::NonRoutine)->action = std::move(action);
  return *this;
}

void ChainBase::Setup(const std::shared_ptr<engine::Component>& component) {
  isPlay = true;
  target = component;
  // Run holds a shared pointer to the chain, so the chain outlives a caller that keeps no
  // reference.
  engine::StartRoutine(component, Run(shared_from_this()));
}

void ChainBase::Clear() {
  target.reset();
  chainQueue.clear();
  // Must go back together with the queue: a reused chain with head_ still at 3 would skip its
  // first three steps.
  head_ = 0;
}

engine::RoutineHandle ChainBase::PlayStep(Chain& step) {
  switch (step.type) {
    // The routine is moved out, so a step can be played only once.
    case EnumeratorType::Single: return engine::StartRoutine(step.target, std::move(step.routine));
    case EnumeratorType::Parallel:
      return engine::StartRoutine(step.target, ParallelRoutine(step.target, std::move(step.parallelRoutine)));
    case EnumeratorType::NonRoutine:
      if (step.action) step.action();
      return {};
  }
  throw RoutineChainException("Not implemented type \"" + TypeName(step.type) + "\"!");
}

engine::Routine ChainBase::Run(std::shared_ptr<ChainBase> self) {
  co_yield nullptr;  // the caller queues its steps in this frame
  // The size is read again on each turn, so steps queued by a running step are played too.
  while (self->head_ < self->chainQueue.size()) {
    // Taking the step out of its slot keeps it valid if a call queues more and the vector
    // reallocates. The slot stays, empty, until Clear.
    std::shared_ptr<Chain> step = std::move(self->chainQueue[self->head_++]);
    engine::RoutineHandle running = self->PlayStep(*step);
    if (running.IsRunning()) co_yield running;
    self->chainPool.Despawn(step);
  }
  self->isPlay = false;
  BasePool().Despawn(self);
}

// Gives each routine its own chain, whose closing call raises a shared counter; three routines end
// the wait at 3, and an empty list ends it at once.
engine::Routine ChainBase::ParallelRoutine(std::shared_ptr<engine::Component> target,
                                           std::vector<engine::Routine> routines) {
  auto finished = std::make_shared<std::size_t>(0);
  const std::size_t count = routines.size();
  for (auto& routine : routines) BehaviourExtend::StartChain(target)->Play(std::move(routine)).Call([finished] { ++*finished; });
  while (*finished < count) co_yield nullptr;
}

}  // namespace quillmoor::foundation
