/*
 * Drives a scheduler through hand-stepped frames and checks when its callbacks run. Calls that
 * add, remove or pause tasks may come from the main thread, a worker or a running callback, and a
 * frame step then makes the pass that applies them and runs what is due. Time advances only
 * through the deltas given to the step, scaled by the engine's time scale unless a task asks for
 * unscaled time. The last tests cover how the shared instance is created, cached or taken from the
 * service container.
 */
#include "framework/scheduler/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "framework/container/services.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

using engine::FrameLoop;

// Puts a new scheduler on a scene object for each test, so that stepping the frame loop reaches
// it. Time and its scale are static, so they are reset as well; otherwise a scale of 0 left by one
// test would stop the next one.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Time::SetTimeScale(1.0);
    auto object = engine::GameObject::Create("test scheduler");
    scheduler = object->AddComponent<Scheduler>();
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
  }

  // A method that counts its runs; the same delegate is passed again to find it.
  SchedulerMethod Counter(int& count) {
    // The delegate holds a reference to the count, which must outlive the task. Each call also
    // makes a separate delegate, so a test that wants to find its task again keeps the returned
    // value in a variable.
    return SchedulerMethod([&count] { ++count; });
  }

  std::shared_ptr<Scheduler> scheduler;
  int target = 0;  // any object serves as a target
  int other_target = 0;
};

TEST_F(SchedulerTest, CallFromWorkerThreadRunsOnceOnTheMainThreadAtTheNextPass) {
  int runs = 0;
  bool on_main = false;
  std::thread worker([&] {
    scheduler->CallMethodFromMainThread(&target, SchedulerMethod([&] {
      ++runs;
      on_main = engine::IsMainThread();
    }));
  });
  // The worker has finished before the first step, so a count of 0 here shows that the call was
  // only queued and not run on the worker.
  worker.join();
  EXPECT_EQ(runs, 0);
  FrameLoop::Step(0.016);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(on_main);
  FrameLoop::Step(0.016);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 0);
}

TEST_F(SchedulerTest, ScaledDelayStandsStillAtTimeScaleZeroUnscaledDoesNot) {
  int scaled = 0;
  int unscaled = 0;
  scheduler->CallMethodWithDelay(&target, Counter(scaled), 0.5f, false);
  scheduler->CallMethodWithDelay(&target, Counter(unscaled), 0.5f, true);
  engine::Time::SetTimeScale(0.0);
  // Five steps give 1.5 unscaled seconds, enough for a 0.5 second delay three times over, yet the
  // delayed call runs once. The scaled task gains nothing during these steps.
  for (int i = 0; i < 5; ++i) FrameLoop::Step(0.3);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);

  engine::Time::SetTimeScale(1.0);
  // The scaled task counts from 0 again: 0.3 is short of 0.5, and the next step brings it to 0.6,
  // where it runs.
  FrameLoop::Step(0.3);
  EXPECT_EQ(scaled, 0);
  FrameLoop::Step(0.3);
  EXPECT_EQ(scaled, 1);
  FrameLoop::Step(1.0);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(SchedulerTest, ScheduleMethodTwiceKeepsOneTaskAndRestartsItsCount) {
  int runs = 0;
  auto method = Counter(runs);
  scheduler->ScheduleMethod(&target, method, 1.0f, false);
  FrameLoop::Step(0.6);
  // Without a restart the next step would bring the count to 1.2 and run the method. Restarted, it
  // stands at 0.6 and reaches 1.2 only one step later.
  scheduler->ScheduleMethod(&target, method, 1.0f, false);
  FrameLoop::Step(0.6);
  EXPECT_EQ(runs, 0);  // the count restarted at the second call
  FrameLoop::Step(0.6);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 1);

  // A new interval for the same method.
  scheduler->ScheduleMethod(&target, method, 0.0f, false);
  // An interval of 0 is due on each pass, so two steps add two runs to the one before: 1 + 2 = 3.
  // The task count of 1 shows that the interval was changed on the existing task.
  FrameLoop::Step(0.01);
  FrameLoop::Step(0.01);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 1);
}

TEST_F(SchedulerTest, UnscheduleThenScheduleBeforeTheNextPassLeavesTheMethodScheduled) {
  struct Case {
    const char* name;
    bool mergedFirst;  // the task was already active before the two calls
  };
  for (const Case& c : {Case{"active task", true}, Case{"pending addition", false}}) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    auto method = Counter(runs);
    scheduler->ScheduleMethod(&target, method);
    if (c.mergedFirst) {
      FrameLoop::Step(0.01);
      // The merging pass already ran the method once, so the count goes back to 0 and both cases
      // expect the same two runs.
      runs = 0;
    }
    scheduler->UnscheduleMethod(&target, method);
    // The later call must win over the removal just requested. Two passes then give exactly two
    // runs: 0 would mean the task was lost, 4 that it was kept twice.
    scheduler->ScheduleMethod(&target, method);
    FrameLoop::Step(0.01);
    FrameLoop::Step(0.01);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scheduler->GetActiveTaskCount(), 1);

    // Removes the task while the count it refers to still exists, since that variable ends with
    // this round of the loop.
    scheduler->UnscheduleMethod(&target, method);
    FrameLoop::Step(0.01);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scheduler->GetActiveTaskCount(), 0);
  }
}

TEST_F(SchedulerTest, LongFrameIsWorkedOffOnConsecutivePasses) {
  int runs = 0;
  scheduler->ScheduleMethod(&target, Counter(runs), 1.0f, false);
  FrameLoop::Step(0.0);  // merge the task
  std::vector<int> per_pass;
  // A pass runs a task at most once and keeps the time left over. The 3.5 seconds hold three whole
  // intervals, so three passes in a row run it, and the remaining half second plus the small steps
  // does not reach a fourth.
  for (double delta : {3.5, 0.01, 0.01, 0.01, 0.01}) {
    const int before = runs;
    FrameLoop::Step(delta);
    per_pass.push_back(runs - before);
  }
  EXPECT_EQ(per_pass, (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(SchedulerTest, PauseFromAnotherThreadFreezesTheRemainingTime) {
  int runs = 0;
  auto method = Counter(runs);
  auto task = scheduler->CallMethodWithDelay(&target, method, 1.0f, false);
  FrameLoop::Step(0.4);
  // Joining at once means the pause is in place before the next step. At 0.4 of 1.0 seconds the
  // task has 0.6 left, and two more seconds of frames must not change that.
  std::thread([&] { scheduler->PauseMethod(&target, method); }).join();
  FrameLoop::Step(1.0);
  FrameLoop::Step(1.0);
  EXPECT_EQ(runs, 0);
  EXPECT_NEAR(task->GetRemainingTime(), 0.6f, 1e-5f);

  // Resuming by target also lifts a pause set for a single method. The count goes on from 0.4: 0.9
  // is still too early, and 1.1 runs it.
  std::thread([&] { scheduler->UnpauseAllMethodForTarget(&target); }).join();
  FrameLoop::Step(0.5);
  EXPECT_EQ(runs, 0);
  FrameLoop::Step(0.2);
  EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, ThrowingCallbackDoesNotStopThePass) {
  // The capture has to exist before the step, because the exceptions are caught inside the pass
  // and show up only in the log.
  testing::LogCapture log;
  std::vector<std::string> order;
  scheduler->ScheduleMethod(&target, SchedulerMethod([&] { order.push_back("before"); }));
  scheduler->ScheduleMethod(&target, SchedulerMethod([&]() -> void {
    order.push_back("repeating throws");
    throw std::runtime_error("callback broke");
  }));
  scheduler->CallMethodFromMainThread(&target, SchedulerMethod([&]() -> void {
    order.push_back("one-shot throws");
    throw std::logic_error("one-shot broke");
  }));
  scheduler->ScheduleMethod(&target, SchedulerMethod([&] { order.push_back("after"); }));

  FrameLoop::Step(0.01);
  // Tasks run in the order they were added, repeating and one-shot alike, so "after" proves that
  // the pass went on past both exceptions.
  EXPECT_EQ(order, (std::vector<std::string>{"before", "repeating throws", "one-shot throws", "after"}));
  EXPECT_TRUE(log.Contains("callback broke"));
  EXPECT_TRUE(log.Contains("one-shot broke"));

  order.clear();
  FrameLoop::Step(0.01);  // the failed one-shot is gone, the rest go on
  EXPECT_EQ(order, (std::vector<std::string>{"before", "repeating throws", "after"}));
}

TEST_F(SchedulerTest, AddedAndRemovedBeforeThePassNeverRuns) {
  int runs = 0;
  auto task = scheduler->CallMethodWithDelay(&target, Counter(runs), 0.0f, false);
  // Removal by the task's own handle also works while the task is still waiting to be added. With
  // a delay of 0 it would have run on the very next pass.
  scheduler->UnscheduleTask(task);
  FrameLoop::Step(0.01);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 0);
}

TEST_F(SchedulerTest, TaskWithoutTargetOrMethodNeverRunsAndStays) {
  int runs = 0;
  scheduler->CallMethodFromMainThread(nullptr, Counter(runs));
  scheduler->CallMethodFromMainThread(&target, SchedulerMethod());
  FrameLoop::Step(0.01);
  FrameLoop::Step(0.01);
  EXPECT_EQ(runs, 0);
  // A one-shot leaves the list by running. These two are skipped on each pass, so they still count
  // as active.
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 2);
}

TEST_F(SchedulerTest, TargetWideOperationsTouchOnlyThatTarget) {
  int mine = 0;
  int theirs = 0;
  // Two calls to Counter give two different delegates, so these are two tasks for one target and
  // not one task scheduled twice. Each pass adds 2 to the first count and 1 to the other.
  scheduler->ScheduleMethod(&target, Counter(mine));
  scheduler->ScheduleMethod(&target, Counter(mine));
  scheduler->ScheduleMethod(&other_target, Counter(theirs));

  // The pause comes before any pass, so it must also hold for tasks that are still waiting to be
  // added.
  scheduler->PauseAllMethodForTarget(&target);
  FrameLoop::Step(0.01);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);

  scheduler->UnpauseAllMethodForTarget(&target);
  FrameLoop::Step(0.01);
  EXPECT_EQ(mine, 2);

  scheduler->UnscheduleAllMethodForTarget(&target);
  FrameLoop::Step(0.01);
  EXPECT_EQ(mine, 2);
  EXPECT_EQ(theirs, 3);
  EXPECT_EQ(scheduler->GetActiveTaskCount(), 1);
}

TEST_F(SchedulerTest, ChangesMadeByCallbacksApplyFromTheNextPass) {
  std::vector<std::string> order;
  auto later = SchedulerMethod([&] { order.push_back("later"); });
  scheduler->ScheduleMethod(&target, SchedulerMethod([&] {
    order.push_back("first");
    // The pass under way is not changed by its own callbacks: "later" still runs once after this
    // removal, and the added call waits for the next pass. The second pass queues another "added",
    // which the test does not step far enough to see.
    scheduler->UnscheduleMethod(&target, later);
    scheduler->CallMethodFromMainThread(&target, SchedulerMethod([&] { order.push_back("added"); }));
  }));
  scheduler->ScheduleMethod(&target, later);
  FrameLoop::Step(0.01);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
  order.clear();
  FrameLoop::Step(0.01);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(SchedulerTest, MembersOfTheSameObjectAreFoundAgain) {
  struct Owner {
    int runs = 0;
    void Tick() { ++runs; }
  } owner;
  scheduler->ScheduleMethod(&owner, SchedulerMethod(&owner, &Owner::Tick));
  FrameLoop::Step(0.01);
  // This is a new delegate object, found because it names the same object and the same member
  // function. Unlike a lambda, it need not be kept in order to unschedule.
  scheduler->UnscheduleMethod(&owner, SchedulerMethod(&owner, &Owner::Tick));
  FrameLoop::Step(0.01);
  EXPECT_EQ(owner.runs, 1);
}

TEST_F(SchedulerTest, CopyOfATemplateStartsEmptyAndRuns) {
  auto templ = engine::GameObject::CreateDetached("Scheduler template");
  auto original = templ->AddComponent<Scheduler>();
  int runs = 0;
  original->CallMethodFromMainThread(&target, Counter(runs));  // never copied
  auto copy = engine::Instantiate(*templ)->GetComponent<Scheduler>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  copy->ScheduleMethod(&target, Counter(runs));
  FrameLoop::Step(0.01);
  // Exactly one run, from the copy's own task. A queued call carried over to the copy, or run by
  // the detached original, would make it 2.
  EXPECT_EQ(runs, 1);
}

TEST(SchedulerTaskTest, RemainingTimeIsClampedToTheInterval) {
  SchedulerTask task(nullptr, SchedulerMethod(), 2.0f, false, false);
  EXPECT_FLOAT_EQ(task.GetRemainingTime(), 2.0f);
  task.Elapsed = 0.5f;
  EXPECT_FLOAT_EQ(task.GetRemainingTime(), 1.5f);
  // 2 - 3 would be -1 and is raised to 0. Below, 2 - (-1) would be 3 and is cut to the interval of
  // 2.
  task.Elapsed = 3.0f;
  EXPECT_FLOAT_EQ(task.GetRemainingTime(), 0.0f);
  task.Elapsed = -1.0f;
  EXPECT_FLOAT_EQ(task.GetRemainingTime(), 2.0f);
}

TEST(SchedulerInstanceTest, CreatedOnDemandAsOnePersistentObject) {
  engine::SceneManager::Reset();
  // The reset leaves no scheduler in the scene, so this call has to create one. The checks below
  // find it by name in the persistent scene.
  auto first = Scheduler::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Scheduler::InstanceIfExist(), first);
  auto object = engine::GameObject::Find("Scheduler");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->GetScene()->IsPersistent());
  EXPECT_EQ(std::dynamic_pointer_cast<IScheduler>(object->GetComponent<Scheduler>()), first);

  std::shared_ptr<IScheduler> from_worker;
  // A worker gets the existing instance. It was created on the main thread first, so the worker
  // has nothing to build.
  std::thread([&] { from_worker = Scheduler::Instance(); }).join();
  EXPECT_EQ(from_worker, first);

  // A scene change keeps it; it serves every later call.
  auto scene = engine::SceneManager::CreateScene("Other");
  engine::SceneManager::SetActiveScene(*scene);
  EXPECT_EQ(Scheduler::Instance(), first);

  int runs = 0;
  first->CallMethodFromMainThread(&runs, SchedulerMethod([&runs] { ++runs; }));
  FrameLoop::Step(0.01);
  EXPECT_EQ(runs, 1);
  engine::SceneManager::Reset();
}

// Runs last: a scheduler registered in the default container stays there for the run.
TEST(SchedulerInstanceTest, PrefersTheRegisteredScheduler) {
  engine::SceneManager::Reset();  // the scheduler cached so far is gone with its scene object
  auto object = engine::GameObject::Create("Registered scheduler");
  engine::DontDestroyOnLoad(*object);
  auto registered = object->AddComponent<Scheduler>();
  // Registers only when the container has no scheduler yet; if there is one, the test is skipped,
  // as the instance would then be that one and not this object.
  if (Services::GetService<IScheduler>() == nullptr) {
    Services::CreateServiceSingleton<IScheduler, Scheduler>(registered);
  } else {
    GTEST_SKIP() << "a scheduler was registered earlier in this run";
  }
  EXPECT_EQ(Scheduler::Instance(), std::static_pointer_cast<IScheduler>(registered));
  // No object with the on-demand name exists, so the instance came from the container and the
  // creating path was not taken.
  EXPECT_EQ(engine::GameObject::Find("Scheduler"), nullptr);
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::framework
