#include "foundation/updater/updater_service.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__GLIBCXX__)
#include <ext/atomicity.h>
#endif

#include "engine/core/log.h"

namespace quillmoor::foundation {
namespace {

// Where a weak reference keeps its counts: libstdc++ holds the control block's address after the
// object's (a layout its ABI keeps). Elsewhere only a prefetch reads it, which never faults.
const void* CountsAddress(const std::weak_ptr<const void>& life) noexcept {
  static_assert(sizeof(std::weak_ptr<const void>) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t words[2];
  std::memcpy(words, static_cast<const void*>(&life), sizeof words);
  return reinterpret_cast<const void*>(words[1]);
}

#if defined(__GLIBCXX__)
using Counts = std::_Sp_counted_base<>;

// A strong reference for the length of one call, as lock() takes it, or none once the listener is
// gone. While the process has one thread nothing else can touch the count: a live one is raised and
// lowered plainly, as a copy would be (libstdc++'s own choice then), instead of by lock()'s locked
// compare-exchange, which waits for every store before it, once per listener per frame.
//
// `single` is whether the process had one thread when last asked with no call since: only this
// thread could have started another, so the pass asks once before it and once after each call (the
// hold's end asks it for the next hold too).
class Hold {
 public:
  [[gnu::always_inline]] Hold(const std::weak_ptr<const void>& life, bool& single) noexcept
      : counts_(const_cast<Counts*>(static_cast<const Counts*>(CountsAddress(life)))), single_(single) {
    if (counts_ == nullptr) return;
    if (single) [[likely]] {
      if (UseCount() != 0) [[likely]]
        ++UseCount();
      else
        counts_ = nullptr;
    } else if (!counts_->_M_add_ref_lock_nothrow()) {
      counts_ = nullptr;
    }
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  // The last owner may have let go during the call: then this runs the destructor, as lock()'s would.
  // The listener's weak reference keeps the weak count above one, so the release never finds both
  // counts at one and goes straight to the decrement.
  [[gnu::always_inline]] ~Hold() {
    single_ = __gnu_cxx::__is_single_threaded();
    if (counts_ == nullptr) return;
    if (single_) [[likely]] {
      if (--UseCount() == 0) [[unlikely]]
        counts_->_M_release_last_use_cold();
    } else if (__gnu_cxx::__exchange_and_add(&UseCount(), -1) == 1) [[unlikely]] {
      counts_->_M_release_last_use_cold();
    }
  }
  explicit operator bool() const noexcept { return counts_ != nullptr; }

 private:
  // The use count follows the vtable pointer (the ABI's layout, as above).
  _Atomic_word& UseCount() const noexcept {
    static_assert(sizeof(Counts) == sizeof(void*) + 2 * sizeof(_Atomic_word));
    return *reinterpret_cast<_Atomic_word*>(reinterpret_cast<char*>(counts_) + sizeof(void*));
  }

  Counts* counts_;
  bool& single_;
};
#else
// Another standard library: the plain lock.
class Hold {
 public:
  Hold(const std::weak_ptr<const void>& life, bool&) noexcept : held_(life.lock()) {}
  explicit operator bool() const noexcept { return held_ != nullptr; }

 private:
  std::shared_ptr<const void> held_;
};
#endif

#if defined(__GLIBCXX__)
bool SingleThreaded() noexcept { return __gnu_cxx::__is_single_threaded(); }
#else
bool SingleThreaded() noexcept { return false; }
#endif

}  // namespace

template <class I>
inline void UpdaterService::Prefetch(const Entry<I>& entry) noexcept {
  __builtin_prefetch(entry.target);
  __builtin_prefetch(CountsAddress(entry.life));
}

template <class I>
void UpdaterService::Add(List<I>& list, const Listener& listener, I* target) {
  list.entries.push_back(Entry<I>{target, listener.life, 0, ++registrations_});
}

namespace {
// Comparisons by registration number, for the searches over entries kept in call order.
constexpr auto OrderBelow = [](const auto& entry, std::uint64_t order) noexcept { return entry.order < order; };
constexpr auto OrderAbove = [](std::uint64_t order, const auto& entry) noexcept { return order < entry.order; };
}  // namespace

template <class I>
void UpdaterService::Rest(List<I>& list, I* target) {
  // A released listener that rested is dropped here, as a pass drops one it meets.
  std::erase_if(list.resting, [](const Entry<I>& entry) { return entry.life.expired(); });
  // One marked taken out stays for the passes under way, as it would awake.
  for (std::size_t i = list.entries.size(); i-- > 0;) {
    Entry<I>& entry = list.entries[i];
    if (entry.target != target || entry.taken_out_as != 0) continue;
    const auto at = std::lower_bound(list.resting.begin(), list.resting.end(), entry.order, OrderBelow);
    list.resting.insert(at, std::move(entry));
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
    ++list.moves;
  }
}

template <class I>
void UpdaterService::Wake(List<I>& list, I* target) {
  for (std::size_t i = list.resting.size(); i-- > 0;) {
    Entry<I>& entry = list.resting[i];
    if (entry.target != target) continue;
    const auto at = std::upper_bound(list.entries.begin(), list.entries.end(), entry.order, OrderAbove);
    list.entries.insert(at, std::move(entry));
    list.resting.erase(list.resting.begin() + static_cast<std::ptrdiff_t>(i));
    ++list.moves;
  }
}

template <class I>
void UpdaterService::TakeOut(List<I>& list, std::size_t index) {
  // A pass under way may still reach the entry: it is only marked until the outermost pass ends.
  if (depth_ > 0) {
    list.entries[index].taken_out_as = ++removals_;
    ++list.taken_out;
  } else {
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

template <class I>
void UpdaterService::EraseTakenOut(List<I>& list) {
  if (list.taken_out == 0) return;
  std::erase_if(list.entries, [](const Entry<I>& entry) { return entry.taken_out_as != 0; });
  list.taken_out = 0;
}

template <class I>
void UpdaterService::RemoveLast(List<I>& list, I* target) {
  // The last registration, walked or resting; no pass reaches a resting one, so it goes at once.
  std::size_t walked = list.entries.size();
  for (std::size_t i = list.entries.size(); i-- > 0;) {
    const Entry<I>& entry = list.entries[i];
    if (entry.target == target && entry.taken_out_as == 0) {
      walked = i;
      break;
    }
  }
  for (std::size_t i = list.resting.size(); i-- > 0;) {
    if (list.resting[i].target != target) continue;
    if (walked == list.entries.size() || list.entries[walked].order < list.resting[i].order) {
      list.resting.erase(list.resting.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    break;
  }
  if (walked != list.entries.size()) TakeOut(list, walked);
}

void UpdaterService::Rest(IUpdatable* target) { Rest(update_, target); }
void UpdaterService::Wake(IUpdatable* target) { Wake(update_, target); }
void UpdaterService::Rest(IFixedUpdatable* target) { Rest(fixed_, target); }
void UpdaterService::Wake(IFixedUpdatable* target) { Wake(fixed_, target); }

void UpdaterService::RegisterListener(const Listener& listener) {
  if (listener.update) Add(update_, listener, listener.update);
  if (listener.fixed) Add(fixed_, listener, listener.fixed);
  if (listener.late) Add(late_, listener, listener.late);
  if (listener.second) Add(second_, listener, listener.second);
}

void UpdaterService::UnregisterListener(const Listener& listener) {
  if (listener.update) RemoveLast(update_, listener.update);
  if (listener.fixed) RemoveLast(fixed_, listener.fixed);
  if (listener.late) RemoveLast(late_, listener.late);
  if (listener.second) RemoveLast(second_, listener.second);
}

template <bool kSkipsTakenOut, class I, class Call>
[[gnu::always_inline]] inline bool UpdaterService::Walk(List<I>& list, Call& call) {
  // A pass calls the entries present when it began: those registered during it lie past `count`
  // (their numbers are above `registered`), those taken out before it began carry a removal number
  // up to `began` (only looked for when the pass began with some taken out: those taken out during
  // it carry larger numbers).
  std::size_t count = list.entries.size();
  const std::uint64_t began = removals_;
  const std::uint64_t registered = registrations_;
  std::uint64_t moves = list.moves;
  bool saw_dead = false;
  bool single = SingleThreaded();
  // Each listener's vtable pointer and use count lie far from the last one's, and the hold waits for
  // them: fetched two entries ahead, they arrive while the calls before run.
  constexpr std::size_t kAhead = 2;
  for (std::size_t i = 0; i < std::min(count, kAhead); ++i) Prefetch(list.entries[i]);
  for (std::size_t i = 0; i < count; ++i) {
    // By index: a call may register more and move the entries.
    const Entry<I>& entry = list.entries[i];
    if (i + kAhead < count) Prefetch((&entry)[kAhead]);
    if constexpr (kSkipsTakenOut)
      if (entry.taken_out_as != 0 && entry.taken_out_as <= began) continue;
    I* const target = entry.target;
    const std::uint64_t order = entry.order;
    {
      // Held through the call: the listener's own call may let go of its last owner.
      const Hold alive(entry.life, single);
      if (!alive) {
        saw_dead = true;
        continue;
      }
      try {
        call(target);
      } catch (...) {
        // One failing listener must not starve the listeners after it, nor stop the pass.
        engine::LogCurrentException("Updater listener");
      }
    }
    if (list.moves != moves) [[unlikely]] {
      // Something rested or woke: go on after the entry just called, up to the first one
      // registered during the pass.
      moves = list.moves;
      const auto after = std::upper_bound(list.entries.begin(), list.entries.end(), order, OrderAbove);
      count = static_cast<std::size_t>(
          std::lower_bound(after, list.entries.end(), registered + 1, OrderBelow) - list.entries.begin());
      i = static_cast<std::size_t>(after - list.entries.begin()) - 1;
    }
  }
  return saw_dead;
}

template <class I, class Call>
[[gnu::always_inline]] inline void UpdaterService::Dispatch(List<I>& list, Call&& call) {
  ++depth_;
  const bool saw_dead = list.taken_out != 0 ? Walk<true>(list, call) : Walk<false>(list, call);
  --depth_;
  if (saw_dead)
    for (std::size_t i = list.entries.size(); i-- > 0;)
      if (list.entries[i].taken_out_as == 0 && list.entries[i].life.expired()) TakeOut(list, i);
  if (depth_ == 0) {
    EraseTakenOut(update_);
    EraseTakenOut(fixed_);
    EraseTakenOut(late_);
    EraseTakenOut(second_);
  }
}

void UpdaterService::CustomUpdate(float deltaTime) {
  Dispatch(update_, [deltaTime](IUpdatable* l) { l->CustomUpdate(deltaTime); });
  OneSecondTick(deltaTime);
}

void UpdaterService::OneSecondTick(float deltaTime) {
  // Fires on the first frame after the accumulated time passed one second, with that
  // accumulated time; this frame's delta starts nothing new.
  if (seconds_counter_ > OneSecond) {
    const float elapsed = seconds_counter_;
    Dispatch(second_, [elapsed](IOneSecondUpdatable* l) { l->OneSecondUpdate(elapsed); });
    seconds_counter_ = 0;
  } else {
    seconds_counter_ += deltaTime;
  }
}

void UpdaterService::CustomFixedUpdate(float fixedDeltaTime) {
  Dispatch(fixed_, [fixedDeltaTime](IFixedUpdatable* l) { l->CustomFixedUpdate(fixedDeltaTime); });
}

void UpdaterService::CustomLateUpdate(float deltaTime) {
  Dispatch(late_, [deltaTime](ILateUpdatable* l) { l->CustomLateUpdate(deltaTime); });
}

}  // namespace quillmoor::foundation
