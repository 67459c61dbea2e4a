#pragma once
// Routine chains: a queue of steps run one after another on one component's routines. A step
// is a routine (Play), a wait in scaled game time (Wait), routines run side by side
// (Parallel), or a plain call (Call). The chain waits one frame before its first step, so
// the steps can be queued in the frame it was started; calls run in the same frame as the
// step before them ended. A routine can wait on a chain (it is a custom wait instruction)
// until its queue has run dry. Chains and their steps are pooled. If the component's routines
// stop (it is disabled or destroyed) the chain never finishes. Main thread only.
//
//   BehaviourExtend::StartChain(host)->Call(a).Wait(1).Call(b);

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "foundation/creation/memory_pool.h"

namespace quillmoor::foundation {

class RoutineChainException : public std::runtime_error {
 public:
  explicit RoutineChainException(const std::string& message) : std::runtime_error(message) {}
};

enum class EnumeratorType { Single = 0, Parallel = 1, NonRoutine = 2 };

// One queued step.
struct Chain {
  EnumeratorType type = EnumeratorType::Single;
  std::shared_ptr<engine::Component> target;
  engine::Routine routine;
  std::vector<engine::Routine> parallelRoutine;
  std::function<void()> action;

  // Empties everything but the type.
  void Clear();
};

class ChainBase : public engine::CustomYieldInstruction, public std::enable_shared_from_this<ChainBase> {
 public:
  using Pool = MemoryPool<ChainBase, std::shared_ptr<engine::Component>>;

  static Pool& BasePool();

  ChainBase& Play(engine::Routine routine);
  // Waits that many seconds of scaled game time.
  ChainBase& Wait(double seconds);
  ChainBase& Parallel(std::vector<engine::Routine> routines);
  ChainBase& Sequential(std::vector<engine::Routine> routines);
  ChainBase& Call(std::function<void()> action);

  // Takes the component and starts the chain's main routine on it.
  void Setup(const std::shared_ptr<engine::Component>& component);
  // Forgets the component and drops the queued steps.
  void Clear();

  bool IsPlaying() const noexcept { return isPlay; }
  bool KeepWaiting() override { return isPlay; }
  std::size_t QueuedCount() const noexcept { return chainQueue.size(); }

 private:
  static engine::Routine Run(std::shared_ptr<ChainBase> self);
  static engine::Routine ParallelRoutine(std::shared_ptr<engine::Component> target, std::vector<engine::Routine> routines);
  // The started routine of the step, or an empty handle for a call.
  engine::RoutineHandle PlayStep(Chain& step);
  std::shared_ptr<Chain> NewStep(EnumeratorType type);

  MemoryPool<Chain> chainPool{{}, [](Chain& step) { step.Clear(); }};
  std::vector<std::shared_ptr<Chain>> chainQueue;  // first in, first out
  std::size_t head_ = 0;
  std::shared_ptr<engine::Component> target;
  bool isPlay = true;
};

class BehaviourExtend {
 public:
  // The only way to start a chain: one from the pool, set up on `component`.
  static std::shared_ptr<ChainBase> StartChain(const std::shared_ptr<engine::Component>& component);
};

}  // namespace quillmoor::foundation
