#pragma once
// Tweens: delayed calls, value tweens with easing and loops, and sequences, all advanced
// once per frame by the game clock (scaled time, or unscaled with SetUpdate(true)).
//
//   Tweens::DelayedCall(2.0, [] { ... }, /*ignoreTimeScale=*/false).SetId(this);
//   Tweens::To<float>([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3)
//       .SetEase(Ease::OutBack).SetTarget(panel);
//   Tweens::Kill(this);          // every tween with that id, without completing it
//   Tweens::KillTarget(panel, /*complete=*/true);
//
// A tween starts advancing in the frame after it was created. Once complete it is killed
// (unless SetAutoKill(false)). Handles stay safe after the kill: their calls do nothing.
// Kill, complete and the queries by id or target look at top-level tweens only (tweens
// placed in a sequence are driven by it). A throwing callback is logged and the frame goes
// on. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "engine/tween/ease.h"

namespace quillmoor::engine {

// Order of the tween frame hook in FramePhase::Update (before task waits and routines).
inline constexpr int kTweenHookOrder = 900;

// An id is empty, a number, a text or an object's address.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int value) : value_(static_cast<std::int64_t>(value)) {}
  TweenId(std::int64_t value) : value_(value) {}
  TweenId(const char* value) : value_(std::string(value)) {}
  TweenId(std::string value) : value_(std::move(value)) {}
  TweenId(const void* value) : value_(value) {}

  bool IsEmpty() const noexcept { return std::holds_alternative<std::monostate>(value_); }
  friend bool operator==(const TweenId&, const TweenId&) = default;

 private:
  std::variant<std::monostate, std::int64_t, std::string, const void*> value_;
};

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // each loop continues from where the previous one ended
};

// Options set together (settings assets): a delay and an easing.
struct TweenParams {
  double delay = 0;
  Ease ease = kDefaultEase;
  EaseFunction custom_ease;  // used when ease is Ease::Custom
  float overshoot = kDefaultOvershoot;
  float period = kDefaultPeriod;
};

namespace detail {
struct TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // False for an empty handle and once the tween is killed.
  bool IsActive() const noexcept;
  explicit operator bool() const noexcept { return IsActive(); }
  bool IsPlaying() const noexcept;
  bool IsComplete() const noexcept;
  // Duration of one loop, or of all loops (-1 for infinite loops), without the delay.
  double Duration(bool includeLoops = true) const noexcept;
  // Time played since the delay ended, over all loops.
  double Elapsed() const noexcept;
  // Elapsed / full duration, 0 to 1 (the current loop's fraction for infinite loops).
  float ElapsedPercentage() const noexcept;
  const TweenId& GetId() const noexcept;
  const void* GetTarget() const noexcept;

  Tween& SetId(TweenId id);
  Tween& SetTarget(const void* target);
  Tween& SetDelay(double seconds);
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
  Tween& SetEase(EaseFunction curve);
  // -1 loops for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: unscaled time, so the tween runs on while the time scale is 0.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetAutoKill(bool autoKill);
  // Value tweens: the end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  Tween& SetAs(const TweenParams& params);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // Sends the tween to its end (OnComplete runs); nothing for infinite loops.
  void Complete();
  // Stops the tween for good; with `complete` it first goes to its end. OnKill runs once.
  void Kill(bool complete = false);
  // Back to the start and playing again (a tween that is not auto-killed).
  void Restart();

  // Runs `listener` once, when the tween completes or is killed (at once when it is gone).
  // For waits (tasks, routines); separate from OnComplete / OnKill.
  void AddFinishListener(std::function<void()> listener);

  std::shared_ptr<detail::TweenCore> Core() const noexcept { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the start time of the tween or interval added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(double atSeconds, const Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double atSeconds, std::function<void()> callback);
};

class Tweens {
 public:
  // Runs `callback` once after `delay` seconds of scaled game time, or of unscaled time when
  // `ignoreTimeScale` is true.
  static Tween DelayedCall(double delay, std::function<void()> callback, bool ignoreTimeScale);
  // Passes the value from `from` to `to` to `onValue` every frame for `duration` seconds.
  static Tween Float(float from, float to, double duration, std::function<void(float)> onValue);
  // Tweens a value read through `getter` (when the tween starts, after its delay) to `end`.
  // T needs T + T, T - T and T * float.
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, double duration);
  static Sequence CreateSequence();

  // Each returns how many tweens it affected.
  static int Kill(const TweenId& id, bool complete = false);
  static int KillTarget(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const TweenId& id);
  static int CompleteTarget(const void* target);
  static int Pause(const TweenId& id);
  static int Play(const TweenId& id);
  static bool IsTweening(const TweenId& id);
  static bool IsTweeningTarget(const void* target);
  // Top-level tweens alive (tests, diagnostics).
  static int ActiveCount();

  // One frame of every tween (the frame hook calls it).
  static void Update();
  // Adds the frame hook once; done on first use from the main thread.
  static void InstallFrameHook();

 private:
  // A tween of `duration` whose `apply(eased, loopOffset)` shows the eased fraction; `capture`
  // runs when it starts (after its delay) with the relative flag.
  static Tween CreateValueTween(double duration, std::function<void(float, int)> apply,
                                std::function<void(bool)> capture);
};

template <class T>
Tween Tweens::To(std::function<T()> getter, std::function<void(T)> setter, T end, double duration) {
  struct Values {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start;
    T end;
    T target;
  };
  auto values = std::make_shared<Values>(Values{std::move(getter), std::move(setter), end, end, end});
  return CreateValueTween(
      duration,
      [values](float eased, int loopOffset) {
        const T change = values->end - values->start;
        T value = values->start + change * eased;
        if (loopOffset != 0) value = value + change * static_cast<float>(loopOffset);
        if (values->setter) values->setter(value);
      },
      [values](bool relative) {
        if (values->getter) values->start = values->getter();
        values->end = relative ? values->start + values->target : values->target;
      });
}

}  // namespace quillmoor::engine
