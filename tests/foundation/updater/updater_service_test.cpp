#include "foundation/updater/updater_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <ext/atomicity.h>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

struct Recorder : IUpdatable, IFixedUpdatable, ILateUpdatable, IOneSecondUpdatable {
  std::vector<std::string>* log;
  std::string name;
  std::function<void()> on_update;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void CustomUpdate(float) override {
    log->push_back(name + ".update");
    if (on_update) on_update();
  }
  void CustomFixedUpdate(float) override { log->push_back(name + ".fixed"); }
  void CustomLateUpdate(float) override { log->push_back(name + ".late"); }
  void OneSecondUpdate(float dt) override { log->push_back(name + ".second " + std::to_string(dt).substr(0, 3)); }
};

struct SecondsOnly : IOneSecondUpdatable {
  std::vector<float> ticks;
  void OneSecondUpdate(float dt) override { ticks.push_back(dt); }
};

// The updater holds a listener through its call one way while the process has one thread and
// another once it has more (and a process never goes back to one): each case of a listener's
// lifetime runs with this thread alone and with a second one alive.
enum class Threads { One, Two };

class UpdaterLifetimeTest : public ::testing::TestWithParam<Threads> {
 protected:
  void SetUp() override {
    if (GetParam() == Threads::Two) {
      other_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return done_; });
      });
    } else if (!__gnu_cxx::__is_single_threaded()) {
      GTEST_SKIP() << "a test before this one started a thread: run it on its own";
    }
  }
  void TearDown() override {
    if (!other_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    other_.join();
  }

 private:
  std::thread other_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
};

INSTANTIATE_TEST_SUITE_P(OneThread, UpdaterLifetimeTest, ::testing::Values(Threads::One));
INSTANTIATE_TEST_SUITE_P(TwoThreads, UpdaterLifetimeTest, ::testing::Values(Threads::Two));

TEST(UpdaterServiceTest, OneSecondTickFiresAfterAccumulatedTimePassesOneSecond) {
  UpdaterService updater;
  auto seconds = std::make_shared<SecondsOnly>();
  updater.Register(seconds);
  std::vector<int> fired_on;
  for (int frame = 1; frame <= 8; ++frame) {
    auto before = seconds->ticks.size();
    updater.CustomUpdate(0.4f);
    if (seconds->ticks.size() != before) fired_on.push_back(frame);
  }
  EXPECT_EQ(fired_on, (std::vector<int>{4, 8}));
  EXPECT_NEAR(seconds->ticks.at(0), 1.2f, 1e-5);

  // Exactly 1.0 accumulated does not fire; the frame after adds and fires one frame later.
  UpdaterService exact;
  auto other = std::make_shared<SecondsOnly>();
  exact.Register(other);
  exact.CustomUpdate(0.5f);
  exact.CustomUpdate(0.5f);
  exact.CustomUpdate(0.5f);
  EXPECT_TRUE(other->ticks.empty());
  exact.CustomUpdate(0.5f);
  ASSERT_EQ(other->ticks.size(), 1u);
  EXPECT_FLOAT_EQ(other->ticks[0], 1.5f);
}

TEST(UpdaterServiceTest, RegistrationCoversEveryInterfaceAndCountsTwice) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  updater.Register(a);
  updater.Register(a);
  updater.CustomUpdate(0.1f);
  updater.CustomFixedUpdate(0.02f);
  updater.CustomLateUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.update", "a.fixed", "a.fixed", "a.late", "a.late"}));
  log.clear();
  updater.Unregister(a);
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update"}));
  log.clear();
  updater.Unregister(a);
  updater.Unregister(a);  // nothing left: no change, no error
  updater.CustomUpdate(0.1f);
  updater.CustomLateUpdate(0.1f);
  EXPECT_TRUE(log.empty());
  updater.Register(std::make_shared<int>(3));  // implements nothing: ignored
  EXPECT_EQ(updater.UpdateListenerCount(), 0u);
}

// Resting takes a listener's calls of one kind out of the passes without losing its place: it comes
// back where it was registered, among listeners registered before and after, and leaves for good
// when unregistered (or released) while resting.
TEST(UpdaterServiceTest, ARestingListenerKeepsItsPlaceUntilItWakes) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto b = std::make_shared<Recorder>(&log, "b");
  auto c = std::make_shared<Recorder>(&log, "c");
  updater.Register(a);
  updater.Register(b);
  updater.Register(c);
  updater.Rest(static_cast<IUpdatable*>(b.get()));
  updater.Rest(static_cast<IUpdatable*>(b.get()));  // resting already: no change
  updater.Rest(static_cast<IFixedUpdatable*>(c.get()));
  updater.CustomUpdate(0.1f);
  updater.CustomFixedUpdate(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "c.update", "a.fixed", "b.fixed"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 3u);
  EXPECT_EQ(updater.FixedListenerCount(), 3u);

  log.clear();
  updater.Rest(static_cast<IUpdatable*>(a.get()));
  updater.Wake(static_cast<IUpdatable*>(b.get()));
  updater.Wake(static_cast<IUpdatable*>(b.get()));  // awake already: no change
  updater.Wake(static_cast<IFixedUpdatable*>(c.get()));
  updater.Wake(static_cast<IUpdatable*>(a.get()));
  updater.CustomUpdate(0.1f);
  updater.CustomFixedUpdate(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.update", "a.fixed", "b.fixed", "c.fixed"}));

  // Of a listener registered twice both registrations rest, and a removal takes the later one.
  log.clear();
  updater.Register(a);
  updater.Rest(static_cast<IUpdatable*>(a.get()));
  updater.Unregister(a);
  updater.Wake(static_cast<IUpdatable*>(a.get()));
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.update"}));

  // Unregistered or released while resting: gone, and a wake finds nothing.
  log.clear();
  updater.Rest(static_cast<IUpdatable*>(b.get()));
  updater.Unregister(b);
  updater.Wake(static_cast<IUpdatable*>(b.get()));
  updater.Rest(static_cast<IUpdatable*>(c.get()));
  c.reset();
  updater.Rest(static_cast<IUpdatable*>(a.get()));
  updater.Wake(static_cast<IUpdatable*>(a.get()));
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 1u);
}

// Resting and waking from inside a pass: the pass goes on after the listener it just called, so a
// listener woken ahead of it is reached, one woken behind it is not called twice, and one that
// rests ahead of it is not called; a listener registered during the pass waits for the next.
TEST(UpdaterServiceTest, RestingAndWakingDuringAPassLeaveThePassInOrder) {
  using Act = std::function<void(UpdaterService&, std::map<char, std::shared_ptr<Recorder>>&)>;
  const auto rest = [](char name) {
    return [name](UpdaterService& u, auto& all) { u.Rest(static_cast<IUpdatable*>(all.at(name).get())); };
  };
  const auto wake = [](char name) {
    return [name](UpdaterService& u, auto& all) { u.Wake(static_cast<IUpdatable*>(all.at(name).get())); };
  };
  struct Case {
    const char* name;
    std::string rested;  // before the pass
    std::vector<Act> in_c;  // in c's call of the first pass
    std::string first;
    std::string second;
  };
  const Case cases[] = {
      {"wakes one ahead", "d", {wake('d')}, "abcde", "abcde"},
      {"wakes one behind", "b", {wake('b')}, "acde", "abcde"},
      {"rests itself", "", {rest('c')}, "abcde", "abde"},
      {"rests one ahead", "", {rest('d')}, "abce", "abce"},
      {"rests those behind and wakes one ahead", "e", {rest('a'), rest('b'), wake('e')}, "abcde", "cde"},
      {"rests and wakes one behind", "", {rest('a'), wake('a')}, "abcde", "abcde"},
      {"rests and wakes one ahead", "", {rest('e'), wake('e')}, "abcde", "abcde"},
      {"wakes all", "abde", {wake('e'), wake('a'), wake('d'), wake('b')}, "cde", "abcde"},
      {"wakes one registered during the pass",
       "",
       {[](UpdaterService& u, auto& all) { u.Register(all.at('f')); }, rest('f'), wake('f')},
       "abcde",
       "abcdef"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> log;
    UpdaterService updater;
    std::map<char, std::shared_ptr<Recorder>> all;
    for (char name : std::string("abcdef")) all[name] = std::make_shared<Recorder>(&log, std::string(1, name));
    for (char name : std::string("abcde")) updater.Register(all[name]);
    for (char name : test.rested) updater.Rest(static_cast<IUpdatable*>(all[name].get()));
    bool acted = false;
    all['c']->on_update = [&] {
      if (acted) return;
      acted = true;
      for (const Act& act : test.in_c) act(updater, all);
    };
    const auto pass = [&] {
      log.clear();
      updater.CustomUpdate(0.1f);
      std::string called;
      for (const std::string& line : log) called += line.front();
      return called;
    };
    EXPECT_EQ(pass(), test.first);
    EXPECT_EQ(pass(), test.second);
  }
}

TEST_P(UpdaterLifetimeTest, ChangesDuringAPassApplyFromTheNextPass) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto b = std::make_shared<Recorder>(&log, "b");
  auto c = std::make_shared<Recorder>(&log, "c");
  a->on_update = [&] {
    updater.Register(c);
    updater.Unregister(b);
  };
  updater.Register(a);
  updater.Register(b);
  updater.CustomUpdate(0.1f);
  // b was unregistered during the pass but still called in it; c only from the next pass.
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update"}));
  log.clear();
  a->on_update = nullptr;
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "c.update"}));
}

// A listener unregistered and let go of during a pass (by an earlier listener, or in a pass run
// from inside it) is skipped by the passes under way and forgotten after them.
TEST_P(UpdaterLifetimeTest, AListenerLetGoOfDuringAPassIsSkipped) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto b = std::make_shared<Recorder>(&log, "b");
  auto c = std::make_shared<Recorder>(&log, "c");
  auto d = std::make_shared<Recorder>(&log, "d");
  a->on_update = [&] {
    updater.Unregister(b);
    b.reset();
  };
  updater.Register(a);
  updater.Register(b);
  updater.Register(c);
  updater.Register(d);
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "c.update", "d.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 3u);

  log.clear();
  bool nested = false;
  a->on_update = [&] {
    if (nested) return;
    nested = true;
    c->on_update = [&] {
      updater.Unregister(d);
      d.reset();
    };
    updater.CustomUpdate(0.1f);  // the inner pass: a, c (which lets d go), then not d
  };
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.update", "c.update", "c.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 2u);
}

// Taken out while still alive: a pass begun before the removal reaches it, one begun after (also
// from inside the first) does not; of a listener registered twice, a removal takes the later one.
TEST_P(UpdaterLifetimeTest, AListenerTakenOutDuringAPassReachesOnlyThePassesBegunBefore) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto b = std::make_shared<Recorder>(&log, "b");
  auto c = std::make_shared<Recorder>(&log, "c");
  bool nested = false;
  a->on_update = [&] {
    if (nested) return;
    nested = true;
    updater.Unregister(b);
    updater.Unregister(c);
    updater.Register(c);
    EXPECT_EQ(updater.UpdateListenerCount(), 3u);
    updater.CustomUpdate(0.1f);  // the inner pass: a, the b still registered, the new c
  };
  updater.Register(a);
  updater.Register(b);
  updater.Register(b);
  updater.Register(c);
  updater.CustomUpdate(0.1f);
  // The outer pass then goes on with both b and the old c.
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.update", "b.update", "c.update", "b.update", "b.update",
                                           "c.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 3u);

  log.clear();
  a->on_update = nullptr;
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.update"}));
}

// The updater holds a listener through its call: one whose call lets go of its last owner (however
// many owners it had, unregistered or not, after registering enough to move the updater's entries)
// finishes the call on a live object, dies as the call returns, and the pass goes on after it.
TEST_P(UpdaterLifetimeTest, AListenerLettingGoOfItselfInItsCallOutlivesTheCall) {
  struct SelfReleasing : IUpdatable {
    std::function<void()> let_go;
    bool* destroyed = nullptr;
    int calls = 0;
    ~SelfReleasing() override { *destroyed = true; }
    void CustomUpdate(float) override {
      let_go();
      EXPECT_FALSE(*destroyed);
      ++calls;  // still this object's own memory
      EXPECT_EQ(calls, 1);
    }
  };
  struct Way {
    const char* name;
    bool unregisters;
    int owners;
    int registers_first;
  };
  const Way ways[] = {
      {"unregistered, its one owner", true, 1, 0},
      {"still registered, its one owner", false, 1, 0},
      {"unregistered, both its owners", true, 2, 0},
      {"after registering enough to move the entries", true, 1, 64},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> log;
    UpdaterService updater;
    bool destroyed = false;
    auto self = std::make_shared<SelfReleasing>();
    auto other_owner = way.owners == 2 ? self : nullptr;
    std::vector<std::shared_ptr<Recorder>> added;
    self->destroyed = &destroyed;
    self->let_go = [&] {
      for (int i = 0; i < way.registers_first; ++i) {
        added.push_back(std::make_shared<Recorder>(&log, "added"));
        updater.Register(added.back());
      }
      if (way.unregisters) updater.Unregister(self);
      self.reset();
      other_owner.reset();
    };
    auto after = std::make_shared<Recorder>(&log, "after");
    updater.Register(self);
    updater.Register(after);
    updater.CustomUpdate(0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"after.update"}));
    EXPECT_EQ(updater.UpdateListenerCount(), (way.unregisters ? 1u : 2u) + added.size());
    // One still registered is dropped by the pass that finds it gone.
    updater.CustomUpdate(0.1f);
    EXPECT_EQ(updater.UpdateListenerCount(), 1u + added.size());
  }
}

// A listener let go of by an earlier one in the same pass, unregistered first or not, dies there and
// then, is not called, and is dropped.
TEST_P(UpdaterLifetimeTest, AListenerKilledByAnEarlierOneIsNotCalled) {
  struct Mortal : Recorder {
    bool* destroyed;
    Mortal(std::vector<std::string>* l, bool* d) : Recorder(l, "killed"), destroyed(d) {}
    ~Mortal() override { *destroyed = true; }
  };
  for (const bool unregisters : {true, false}) {
    SCOPED_TRACE(unregisters ? "unregistered first" : "only let go of");
    std::vector<std::string> log;
    UpdaterService updater;
    bool destroyed = false;
    auto killer = std::make_shared<Recorder>(&log, "killer");
    std::shared_ptr<Recorder> killed = std::make_shared<Mortal>(&log, &destroyed);
    auto after = std::make_shared<Recorder>(&log, "after");
    killer->on_update = [&] {
      if (unregisters) updater.Unregister(killed);
      killed.reset();
    };
    after->on_update = [&] { EXPECT_TRUE(destroyed); };
    updater.Register(killer);
    updater.Register(killed);
    updater.Register(after);
    updater.CustomUpdate(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"killer.update", "after.update"}));
    EXPECT_EQ(updater.UpdateListenerCount(), 2u);
  }
}

// Whatever a call does, its hold ends with it: after passes of every kind, returning or throwing, a
// listener's owner is its only one, and letting go of it destroys the listener at once.
TEST_P(UpdaterLifetimeTest, AListenersHoldEndsWithItsCall) {
  struct Probe : IUpdatable, IFixedUpdatable, ILateUpdatable, IOneSecondUpdatable {
    bool throws = false;
    bool* destroyed = nullptr;
    int calls = 0;
    ~Probe() override { *destroyed = true; }
    void Called() {
      ++calls;
      if (throws) throw std::runtime_error("probe");
    }
    void CustomUpdate(float) override { Called(); }
    void CustomFixedUpdate(float) override { Called(); }
    void CustomLateUpdate(float) override { Called(); }
    void OneSecondUpdate(float) override { Called(); }
  };
  testing::LogCapture capture;
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throwing" : "returning");
    UpdaterService updater;
    bool destroyed = false;
    auto probe = std::make_shared<Probe>();
    probe->throws = throws;
    probe->destroyed = &destroyed;
    updater.Register(probe);
    for (int frame = 0; frame < 3; ++frame) {
      updater.CustomUpdate(0.6f);  // the third frame also makes the one-second call
      updater.CustomFixedUpdate(0.02f);
      updater.CustomLateUpdate(0.6f);
      EXPECT_EQ(probe.use_count(), 1);
    }
    EXPECT_EQ(probe->calls, 10);
    probe.reset();
    EXPECT_TRUE(destroyed);
  }
}

TEST_P(UpdaterLifetimeTest, ReleasedListenerIsSkipped) {
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto b = std::make_shared<Recorder>(&log, "b");
  updater.Register(a);
  updater.Register(b);
  b.reset();
  updater.CustomUpdate(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 1u);
}

// A listener that throws every frame: it is logged each time, and the later listeners still get
// every per-frame call and their one-second ticks.
TEST_P(UpdaterLifetimeTest, ThrowingListenerIsLoggedAndThePassGoesOn) {
  testing::LogCapture capture;
  std::vector<std::string> log;
  UpdaterService updater;
  auto a = std::make_shared<Recorder>(&log, "a");
  auto c = std::make_shared<Recorder>(&log, "c");
  auto seconds = std::make_shared<SecondsOnly>();
  a->on_update = [] { throw std::runtime_error("boom"); };
  updater.Register(a);
  updater.Register(c);
  updater.Register(seconds);
  for (int frame = 0; frame < 30; ++frame) EXPECT_NO_THROW(updater.CustomUpdate(0.1f));
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.update"), 30);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.update"), 30);
  EXPECT_EQ(seconds->ticks.size(), 2u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Exception), 30);
  EXPECT_TRUE(capture.Contains("boom"));
}

}  // namespace
}  // namespace quillmoor::foundation
