/*
 * Plays timed animations from one global list. Each frame Update advances the top-level tweens,
 * Render turns a position into loop, eased fraction, value and callbacks, and killed entries are
 * dropped after the pass. Tween and Sequence are handles that share a TweenCore with the list, so
 * a setter changes what later renders read. A sequence is a core with items: an added tween
 * becomes nested and is from then on driven by the sequence's renders. Callbacks may kill or
 * create tweens in the middle of a pass, so `killed` is checked again after them and removal is
 * left to Update.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace detail {

// A point on a sequence's timeline, in seconds from the start of a loop. A null tween marks a
// callback item; `fired` serves callbacks only, as a tween keeps its own progress.
struct SequenceItem {
  double start = 0;
  std::shared_ptr<TweenCore> tween;  // or
  std::function<void()> callback;
  bool fired = false;
};

// State shared by the handles and the list. Loop and fraction are derived from `position` at each
// render: with a duration of 2, position 5 is half way through the third loop.
struct TweenCore {
  TweenId id;
  // Only compared by address, never dereferenced.
  const void* target = nullptr;

  double delay = 0;
  double duration = 0;  // one loop
  int loops = 1;        // -1: for ever
  LoopType loop_type = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  float period = kDefaultPeriod;
  EaseFunction custom_ease;
  bool ignore_time_scale = false;
  bool auto_kill = true;
  bool relative = false;

  bool killed = false;
  bool paused = false;
  bool complete = false;
  // Never cleared, so a restart or a new sequence loop neither captures start values again nor
  // repeats on_start.
  bool started = false;
  bool nested = false;  // driven by a sequence
  // Completion and a later kill both report the finish; this lets only the first through until a
  // restart.
  bool finish_notified = false;
  std::int64_t created_frame = 0;
  double delay_elapsed = 0;
  double position = 0;  // over all loops, after the delay
  // The loop shown last; the distance to the new one tells how many step callbacks are due.
  int current_loop = 0;

  std::function<void(float, int)> apply;
  std::function<void(bool)> capture;
  std::function<void()> on_start;
  std::function<void()> on_update;
  std::function<void()> on_step_complete;
  std::function<void()> on_complete;
  std::function<void()> on_kill;
  std::vector<std::function<void()>> finish_listeners;

  bool is_sequence = false;
  std::vector<SequenceItem> items;
  double last_insert = 0;  // start of the item added last (Join)
  // The loop that the items' progress belongs to.
  int sequence_loop = 0;

  bool Infinite() const { return loops < 0; }
  // Leaves out the delay, which ItemLength adds.
  double FullDuration() const { return Infinite() ? std::numeric_limits<double>::infinity() : duration * loops; }
};

}  // namespace detail

namespace {

using detail::SequenceItem;
using detail::TweenCore;

// Slack for summed frame times that land just short of a bound: position 0.99999995 of duration 1
// counts as finished.
constexpr double kTimeEpsilon = 1e-7;

// The list shares ownership, so a tween plays on when its creator keeps no handle.
struct Manager {
  std::vector<std::shared_ptr<TweenCore>> tweens;
  bool hook_installed = false;
  // Set when a tween is killed or nested: only then does the list hold entries to drop.
  bool has_dropped = false;
};

// Never destroyed: handles may outlive static destruction order.
Manager& TheManager() {
  static auto* manager = new Manager;
  return *manager;
}

// An exception is logged and goes no further, so one failing callback doesn't stop the other
// tweens of the frame.
void Call(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    LogCurrentException("Tween callback");
  }
}

// The flag is set and the listeners are moved out before they run: a listener that kills the tween
// doesn't notify twice, and one added meanwhile runs at once instead of changing the vector being
// walked.
void NotifyFinished(TweenCore& core) {
  if (core.finish_notified) return;
  core.finish_notified = true;
  auto listeners = std::move(core.finish_listeners);
  core.finish_listeners.clear();
  for (const auto& listener : listeners) Call(listener);
}

void KillCore(TweenCore& core);
void Render(TweenCore& core, double position);

// Runs at the first render, after the delay, so the capture sees the value of that moment and not
// that of the tween's creation. `started` is set first, so a callback that renders the tween again
// doesn't start it twice.
void Start(TweenCore& core) {
  core.started = true;
  if (core.capture) {
    try {
      core.capture(core.relative);
    } catch (...) {
      LogCurrentException("Tween start value");
    }
  }
  Call(core.on_start);
}

// Full length of a tween inside a sequence, delay included.
double ItemLength(const TweenCore& tween) { return tween.delay + tween.FullDuration(); }

// Readies the items for another loop, down through nested sequences. It shows nothing itself; the
// next RenderItems does.
void ResetItems(TweenCore& sequence) {
  for (auto& item : sequence.items) {
    item.fired = false;
    if (auto& tween = item.tween) {
      tween->complete = false;
      tween->current_loop = 0;
      tween->position = 0;
      tween->sequence_loop = 0;
      if (tween->is_sequence) ResetItems(*tween);
    }
  }
}

// Visits items in the order they were added, not by start time, so of two tweens writing the same
// value the one added later wins.
void RenderItems(TweenCore& sequence, double time) {
  for (std::size_t i = 0; i < sequence.items.size(); ++i) {
    auto& item = sequence.items[i];
    if (!item.tween) {
      if (!item.fired && time + kTimeEpsilon >= item.start) {
        // Set before the call, so a callback that renders the sequence again isn't repeated. Only
        // ResetItems clears it, which makes this once per loop.
        item.fired = true;
        Call(item.callback);
      }
      continue;
    }
    const TweenCore& child = *item.tween;
    if (child.killed) continue;
    // The child's time after its delay, held at its end. For start 1, delay 0.5 and duration 2,
    // time 2 gives min(1, 2.5) - 0.5 = 0.5 and time 9 gives 2.
    const double local = std::min(time - item.start, ItemLength(child)) - child.delay;
    // Starting a child before its turn would capture its start value too early. One already
    // started is still rendered, at 0, when time moves back before it.
    if (local < -kTimeEpsilon && !child.started) continue;
    // Already shown at its end; another render would repeat on_update each frame.
    if (child.complete && local + kTimeEpsilon >= child.FullDuration()) continue;
    auto tween = item.tween;  // a callback may kill the sequence
    Render(*tween, std::max(local, 0.0));
  }
}

void RenderSequence(TweenCore& sequence, double time, int loop) {
  // A frame can step over the end of a loop, so the items are first taken to that end; otherwise
  // late callbacks and final values would be lost. When a frame skips several loops, the items
  // don't play the ones in between.
  if (loop != sequence.sequence_loop) {
    RenderItems(sequence, sequence.duration);  // finish the loop that ended
    ResetItems(sequence);
    sequence.sequence_loop = loop;
  }
  RenderItems(sequence, time);
}

// A custom curve gets the same exact ends as the built-in kinds: it is called only between them,
// and what it would return at 0 or 1 doesn't matter.
float Eased(const TweenCore& core, float t) {
  if (core.ease == Ease::Custom && core.custom_ease) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return core.custom_ease(t);
  }
  return EvaluateEase(core.ease, t, core.overshoot, core.period);
}

// Shows the tween at `position` (after its delay) and runs the callbacks it crosses.
void Render(TweenCore& core, double position) {
  if (core.killed) return;
  if (!core.started) Start(core);
  // The capture or on_start may have killed it.
  if (core.killed) return;
  const double full = core.FullDuration();
  const bool finished = !core.Infinite() && position + kTimeEpsilon >= full;
  // Drops the overshoot of the last frame, so that Elapsed reports the exact end.
  if (finished) position = full;
  core.position = position;
  int loop = 0;
  // Kept for a finished tween and for an endless one of zero duration, which has no quotient to
  // compute.
  double fraction = 1;
  if (finished) {
    // The end belongs to the last loop at fraction 1, not to a further loop at 0: three loops end
    // in loop 2. With Yoyo, two loops end in loop 1 and so back at the start value.
    loop = std::max(core.loops - 1, 0);
  } else if (core.duration > 0) {
    const double quotient = position / core.duration;
    if (quotient > 0 && quotient < 1) {
      // First loop: the floor is +0 and the duration finite, so the general formula gives the quotient.
      fraction = quotient;
    } else {
      const double loops = std::floor(quotient);
      // Casting a double beyond int's range is undefined, so a very long endless tween stops
      // counting at the maximum.
      loop = loops < std::numeric_limits<int>::max() ? static_cast<int>(loops) : std::numeric_limits<int>::max();
      // Position 5 with duration 2 has a floor of 2 and gives (5 - 4) / 2 = 0.5.
      fraction = (position - loops * core.duration) / core.duration;
    }
  }
  // One call for each boundary crossed, so going from loop 1 to loop 4 makes three. The end of the
  // last loop is reported further down, on completion.
  for (; core.current_loop < loop && !core.killed; ++core.current_loop) Call(core.on_step_complete);
  // Assigned outright because the loop can also go down, when a parent sequence runs backwards.
  core.current_loop = loop;
  if (core.killed) return;
  float t = static_cast<float>(fraction);
  // Mirrored before easing, so the way back retraces the same curve.
  if (core.loop_type == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  const float eased = Eased(core, t);
  if (core.is_sequence) {
    // The sequence's own ease bends the time its items see.
    RenderSequence(core, static_cast<double>(eased) * core.duration, loop);
  } else if (core.apply) {
    try {
      core.apply(eased, core.loop_type == LoopType::Incremental ? loop : 0);
    } catch (...) {
      LogCurrentException("Tween value");
    }
  }
  if (core.killed) return;
  Call(core.on_update);
  if (!finished || core.killed) {
    // A render short of the end reopens the tween, so a child that a Yoyo sequence takes back can
    // complete again.
    core.complete = false;
    return;
  }
  if (core.complete) return;
  // Set before the callbacks, so a call to Complete from one of them finds nothing to do.
  core.complete = true;
  Call(core.on_step_complete);
  Call(core.on_complete);
  NotifyFinished(core);
  // A nested tween stays alive for its sequence's next loop and is killed along with the sequence.
  if (core.auto_kill && !core.nested) KillCore(core);
}

// Leaves the value where it is. Setting `killed` first stops callbacks from entering again;
// children go before the sequence's own on_kill, and the list entry stays until Update drops it.
void KillCore(TweenCore& core) {
  if (core.killed) return;
  core.killed = true;
  TheManager().has_dropped = true;
  for (auto& item : core.items)
    if (item.tween) KillCore(*item.tween);
  Call(core.on_kill);
  NotifyFinished(core);
}

// Skips what is left of the delay, lifts a pause and renders the end, so the usual callbacks and
// auto kill follow. An endless tween has no end and is left as it stands.
void CompleteCore(TweenCore& core) {
  if (core.killed || core.complete || core.Infinite()) return;
  core.delay_elapsed = core.delay;
  core.paused = false;
  Render(core, core.FullDuration());
}

void Advance(TweenCore& core, std::int64_t frame, double delta, double unscaledDelta) {
  // The frame that created a tween doesn't count; its first step is the next frame's delta.
  if (core.killed || core.nested || core.paused || core.complete || core.created_frame == frame) return;
  double step = core.ignore_time_scale ? unscaledDelta : delta;
  if (core.delay_elapsed < core.delay) {
    core.delay_elapsed += step;
    if (core.delay_elapsed + kTimeEpsilon < core.delay) return;
    // The part of the frame beyond the delay goes to the tween: delay 1 with 0.9 elapsed and a
    // step of 0.25 renders at 0.15.
    step = std::max(core.delay_elapsed - core.delay, 0.0);
    core.delay_elapsed = core.delay;
  }
  Render(core, core.position + step);
}

// The tween is listed at once and plays without a call to Play. A negative duration becomes 0,
// which finishes at the first render.
std::shared_ptr<TweenCore> NewCore(double duration) {
  Tweens::InstallFrameHook();
  auto core = std::make_shared<TweenCore>();
  core->duration = std::max(duration, 0.0);
  core->created_frame = Time::GetFrameCount();
  TheManager().tweens.push_back(core);
  return core;
}

// Runs `action` on each top-level tween that `match` (no callbacks) picks; returns how many.
template <class Match, class Action>
int ForEachRoot(Match match, Action action) {
  // By index over a copy of the count: actions may create tweens.
  auto& tweens = TheManager().tweens;
  int count = 0;
  for (std::size_t i = 0, size = tweens.size(); i < size; ++i) {
    const TweenCore& entry = *tweens[i];
    // Entries killed earlier in this walk are still in the list and are passed over here.
    if (entry.killed || entry.nested || !match(entry)) continue;
    ++count;
    auto core = tweens[i];  // the action's callbacks may drop other references
    action(*core);
  }
  return count;
}

// Whether a top-level tween matches.
template <class Match>
bool AnyRoot(Match match) {
  for (const auto& core : TheManager().tweens)
    if (!core->killed && !core->nested && match(*core)) return true;
  return false;
}

int CountRoots() {
  int count = 0;
  for (const auto& core : TheManager().tweens)
    if (!core->killed && !core->nested) ++count;
  return count;
}

// A tween that a sequence may take: alive, top level, not the sequence itself.
bool Adoptable(const TweenCore& sequence, const std::shared_ptr<TweenCore>& tween) {
  if (!tween || tween->killed || tween->nested || tween.get() == &sequence) {
    LogWarning("A tween that is killed, nested or the sequence itself can't be added to a sequence.");
    return false;
  }
  return true;
}

}  // namespace

// ---- Tween -------------------------------------------------------------------------------

bool Tween::IsActive() const noexcept { return core_ && !core_->killed; }
// Also true while the delay is running.
bool Tween::IsPlaying() const noexcept { return IsActive() && !core_->paused && !core_->complete; }
// Stays true after an auto kill, since the handle keeps the core.
bool Tween::IsComplete() const noexcept { return core_ && core_->complete; }

// Endless tweens report -1, not infinity; the delay is not included.
double Tween::Duration(bool includeLoops) const noexcept {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  return core_->Infinite() ? -1 : core_->FullDuration();
}

double Tween::Elapsed() const noexcept { return core_ ? core_->position : 0; }

float Tween::ElapsedPercentage() const noexcept {
  if (!core_) return 0;
  // Without an end, the share is that of the current loop: position 5 with duration 2 gives 0.5.
  if (core_->Infinite()) {
    if (core_->duration <= 0) return 1;
    return static_cast<float>(std::fmod(core_->position, core_->duration) / core_->duration);
  }
  const double full = core_->FullDuration();
  // A zero length can't be divided by, so completion decides between 0 and 1.
  return full > 0 ? static_cast<float>(std::clamp(core_->position / full, 0.0, 1.0)) : (core_->complete ? 1.f : 0.f);
}

const TweenId& Tween::GetId() const noexcept {
  // Static, so that an empty handle can return a reference too.
  static const TweenId empty;
  return core_ ? core_->id : empty;
}

const void* Tween::GetTarget() const noexcept { return core_ ? core_->target : nullptr; }

Tween& Tween::SetId(TweenId id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (core_) core_->target = target;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  // Refused once nested: the sequence's duration already includes this delay. SetLoops refuses for
  // the same reason, so both belong before Insert.
  if (core_ && !core_->nested) core_->delay = std::max(seconds, 0.0);
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (core_) {
    core_->ease = ease;
    core_->overshoot = overshootOrAmplitude;
    core_->period = period;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  if (core_) {
    // Tested before the move below takes the function away. An empty one brings back the default
    // ease.
    core_->ease = curve ? Ease::Custom : kDefaultEase;
    core_->custom_ease = std::move(curve);
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_ && !core_->nested) {
    // Any negative count means endless, and 0 plays once.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loop_type = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->ignore_time_scale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->auto_kill = autoKill;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

Tween& Tween::SetAs(const TweenParams& params) {
  SetDelay(params.delay);
  if (params.ease == Ease::Custom && params.custom_ease) return SetEase(params.custom_ease);
  return SetEase(params.ease, params.overshoot, params.period);
}

// Each event holds one callback and a later call replaces it; AddFinishListener is the one that
// collects. Set after the first render, this one no longer runs.
Tween& Tween::OnStart(std::function<void()> callback) {
  if (core_) core_->on_start = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (core_) core_->on_update = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (core_) core_->on_step_complete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->on_complete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (core_) core_->on_kill = std::move(callback);
  return *this;
}

// Only Advance reads the flag, so it has no effect on a tween that a sequence drives.
void Tween::Pause() {
  if (IsActive()) core_->paused = true;
}

void Tween::Play() {
  if (IsActive()) core_->paused = false;
}

void Tween::Complete() {
  if (core_ && !core_->nested) CompleteCore(*core_);
}

void Tween::Kill(bool complete) {
  if (!core_ || core_->killed || core_->nested) return;
  auto keep = core_;  // callbacks may drop the last other reference
  if (complete) CompleteCore(*keep);
  // Returns at once if completing has already killed the tween.
  KillCore(*keep);
}

// Plays again from the delay on. A tween that was killed on completion can't come back, so reuse
// needs SetAutoKill(false). Earlier finish listeners were used up and must be added again.
void Tween::Restart() {
  if (!IsActive() || core_->nested) return;
  auto& core = *core_;
  core.delay_elapsed = 0;
  core.paused = false;
  core.complete = false;
  core.finish_notified = false;
  core.current_loop = 0;
  core.sequence_loop = 0;
  if (core.is_sequence) ResetItems(core);
  // Shows the start value at once, before the delay has passed. A tween that never started has
  // captured nothing yet and just waits.
  if (core.started) Render(core, 0);
}

void Tween::AddFinishListener(std::function<void()> listener) {
  if (!listener) return;
  // No later notification will come in these cases, so the listener runs now and a waiter isn't
  // left hanging.
  if (!core_ || core_->finish_notified || core_->killed) {
    Call(listener);
    return;
  }
  core_->finish_listeners.push_back(std::move(listener));
}

// ---- Sequence ----------------------------------------------------------------------------

Sequence& Sequence::Insert(double atSeconds, const Tween& tween) {
  if (!IsActive()) return *this;
  auto child = tween.Core();
  if (!Adoptable(*core_, child)) return *this;
  // The next Update takes the child off the list; the item then keeps it alive.
  child->nested = true;
  TheManager().has_dropped = true;
  // Has to precede ItemLength below, which would otherwise be infinite.
  if (child->Infinite()) child->loops = 1;  // a sequence needs an end
  atSeconds = std::max(atSeconds, 0.0);
  core_->items.push_back({atSeconds, child, {}, false});
  core_->last_insert = atSeconds;
  // Only grows: with duration 3, a child at 2 with delay 0.5 and length 2 gives max(3, 4.5) = 4.5.
  core_->duration = std::max(core_->duration, atSeconds + ItemLength(*child));
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return IsActive() ? Insert(core_->duration, tween) : *this; }

// Starts together with the item added last, so several joins in a row share one start, and a
// following Append waits for the longest.
Sequence& Sequence::Join(const Tween& tween) {
  if (!IsActive()) return *this;
  const double at = core_->last_insert;
  Insert(at, tween);
  core_->last_insert = at;
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (!IsActive()) return *this;
  // The start of the gap, so a Join after it begins with the interval and not behind it.
  core_->last_insert = core_->duration;
  core_->duration += std::max(seconds, 0.0);
  return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
  if (!IsActive() || !callback) return *this;
  atSeconds = std::max(atSeconds, 0.0);
  core_->items.push_back({atSeconds, nullptr, std::move(callback), false});
  core_->last_insert = atSeconds;
  // A callback takes no time, but one placed beyond the end extends the sequence to reach it.
  core_->duration = std::max(core_->duration, atSeconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return IsActive() ? InsertCallback(core_->duration, std::move(callback)) : *this;
}

// ---- Tweens ------------------------------------------------------------------------------

Tween Tweens::DelayedCall(double delay, std::function<void()> callback, bool ignoreTimeScale) {
  // The wait is the duration and not the delay field, so completing the tween runs the callback at
  // once and a plain kill drops it. Setting OnComplete on the returned handle replaces the
  // callback.
  auto core = NewCore(delay);
  core->ease = Ease::Linear;
  core->ignore_time_scale = ignoreTimeScale;
  core->on_complete = std::move(callback);
  return Tween(std::move(core));
}

Tween Tweens::Float(float from, float to, double duration, std::function<void(float)> onValue) {
  auto core = NewCore(duration);
  core->apply = [from, to, onValue = std::move(onValue)](float eased, int loopOffset) {
    // Incremental loops add the whole range each time: from 0 to 10, half way through loop 2 gives
    // 10 * (0.5 + 2) = 25.
    if (onValue) onValue(from + (to - from) * (eased + static_cast<float>(loopOffset)));
  };
  return Tween(std::move(core));
}

// Either function may be empty. `capture` runs once, before the first `apply`, and gets the
// SetRelative flag.
Tween Tweens::CreateValueTween(double duration, std::function<void(float, int)> apply,
                               std::function<void(bool)> capture) {
  auto core = NewCore(duration);
  core->apply = std::move(apply);
  core->capture = std::move(capture);
  return Tween(std::move(core));
}

Sequence Tweens::CreateSequence() {
  auto core = NewCore(0);
  core->is_sequence = true;
  // With the default OutQuad the items would run on bent time.
  core->ease = Ease::Linear;
  return Sequence(std::move(core));
}

int Tweens::Kill(const TweenId& id, bool complete) {
  return ForEachRoot([&](const TweenCore& core) { return core.id == id; },
                     [&](TweenCore& core) {
                       // Endless tweens are skipped by the completion and just killed.
                       if (complete) CompleteCore(core);
                       KillCore(core);
                     });
}

int Tweens::KillTarget(const void* target, bool complete) {
  // Null is the target of tweens that were given none, so it would match all of those.
  if (target == nullptr) return 0;
  return ForEachRoot([&](const TweenCore& core) { return core.target == target; },
                     [&](TweenCore& core) {
                       if (complete) CompleteCore(core);
                       KillCore(core);
                     });
}

int Tweens::KillAll(bool complete) {
  return ForEachRoot([](const TweenCore&) { return true; },
                     [&](TweenCore& core) {
                       if (complete) CompleteCore(core);
                       KillCore(core);
                     });
}

int Tweens::Complete(const TweenId& id) {
  // Leaves out what CompleteCore would ignore, so the count covers only tweens that are taken to
  // their end.
  return ForEachRoot([&](const TweenCore& core) { return core.id == id && !core.complete && !core.Infinite(); },
                     [](TweenCore& core) { CompleteCore(core); });
}

int Tweens::CompleteTarget(const void* target) {
  if (target == nullptr) return 0;
  return ForEachRoot(
      [&](const TweenCore& core) { return core.target == target && !core.complete && !core.Infinite(); },
      [](TweenCore& core) { CompleteCore(core); });
}

int Tweens::Pause(const TweenId& id) {
  // Counts only tweens whose state changes; Play does the same.
  return ForEachRoot([&](const TweenCore& core) { return core.id == id && !core.paused; },
                     [](TweenCore& core) { core.paused = true; });
}

int Tweens::Play(const TweenId& id) {
  return ForEachRoot([&](const TweenCore& core) { return core.id == id && core.paused; },
                     [](TweenCore& core) { core.paused = false; });
}

bool Tweens::IsTweening(const TweenId& id) {
  return AnyRoot([&](const TweenCore& core) { return core.id == id; });
}

bool Tweens::IsTweeningTarget(const void* target) {
  return target != nullptr && AnyRoot([&](const TweenCore& core) { return core.target == target; });
}

int Tweens::ActiveCount() { return CountRoots(); }

// Advances first and removes afterwards. Tweens created by callbacks during the pass are reached
// too, but their creation frame makes Advance skip them.
void Tweens::Update() {
  auto& manager = TheManager();
  auto& tweens = manager.tweens;
  if (tweens.empty()) return;
  const auto frame = Time::GetFrameCount();
  const double delta = Time::GetDeltaTime();
  const double unscaled = Time::GetUnscaledDeltaTime();
  // Raw pointers: the list only shrinks below, and growth keeps the objects where they are.
  for (std::size_t i = 0; i < tweens.size(); ++i) Advance(*tweens[i], frame, delta, unscaled);
  if (!manager.has_dropped) return;
  // Cleared first: a core destroyed below may kill another, which then goes next frame.
  manager.has_dropped = false;
  // The dropped are let go of only once the list is whole again: a capture's destructor may walk
  // it (a kill by id or target), which must not meet the empty slots of a removal under way.
  std::vector<std::shared_ptr<TweenCore>> dropped;
  for (auto& core : tweens)
    if (core->killed || core->nested) dropped.push_back(std::move(core));
  // The moves above left null pointers behind; the remaining tweens keep their order.
  std::erase(tweens, nullptr);
}

void Tweens::InstallFrameHook() {
  auto& manager = TheManager();
  // Off the main thread the flag stays unset, so the next tween created on the main thread
  // installs the hook.
  if (manager.hook_installed || !IsMainThread()) return;
  manager.hook_installed = true;
  FrameLoop::AddHook(FramePhase::Update, kTweenHookOrder, [] { Tweens::Update(); });
}

}  // namespace quillmoor::engine
