#include "foundation/updater/updater_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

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

TEST(UpdaterServiceTest, ChangesDuringAPassApplyFromTheNextPass) {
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
TEST(UpdaterServiceTest, AListenerLetGoOfDuringAPassIsSkipped) {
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
TEST(UpdaterServiceTest, AListenerTakenOutDuringAPassReachesOnlyThePassesBegunBefore) {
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

// The updater holds a listener through its call: one whose call lets go of its last owner (and
// unregisters) finishes the call on a live object, and the pass goes on after it.
TEST(UpdaterServiceTest, AListenerLettingGoOfItselfInItsCallOutlivesTheCall) {
  struct SelfReleasing : IUpdatable {
    std::shared_ptr<SelfReleasing>* owner = nullptr;
    UpdaterService* updater = nullptr;
    bool* destroyed = nullptr;
    int calls = 0;
    ~SelfReleasing() override { *destroyed = true; }
    void CustomUpdate(float) override {
      updater->Unregister(*owner);
      owner->reset();
      EXPECT_FALSE(*destroyed);
      ++calls;  // still this object's own memory
      EXPECT_EQ(calls, 1);
    }
  };
  std::vector<std::string> log;
  UpdaterService updater;
  bool destroyed = false;
  auto self = std::make_shared<SelfReleasing>();
  self->owner = &self;
  self->updater = &updater;
  self->destroyed = &destroyed;
  auto after = std::make_shared<Recorder>(&log, "after");
  updater.Register(self);
  updater.Register(after);
  updater.CustomUpdate(0.1f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(log, (std::vector<std::string>{"after.update"}));
  EXPECT_EQ(updater.UpdateListenerCount(), 1u);
}

TEST(UpdaterServiceTest, ReleasedListenerIsSkipped) {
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
TEST(UpdaterServiceTest, ThrowingListenerIsLoggedAndThePassGoesOn) {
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
