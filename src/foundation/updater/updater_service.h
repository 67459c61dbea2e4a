#pragma once
// The game's own per-frame dispatcher. The entry component drives it (frame, physics step,
// late) once start-up has finished and while the game is not paused; registered objects get
// the calls of every listener interface they implement.
//
// Listeners are held weakly: one that is released without unregistering is skipped and
// dropped, never called through a dangling pointer. Each pass calls the listeners registered when
// it began, so registering or unregistering during a pass is safe. Main thread only.
//
// A listener whose calls of a kind would do nothing until something changes can rest from them: it
// stays registered, and in its place, but no pass walks it until it wakes (a resting entry costs a
// pass nothing). Waking during a pass reaches the pass if it has not passed the listener's place yet.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "foundation/updater/updatable.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::foundation {

class IUpdaterService {
 public:
  virtual ~IUpdaterService() = default;

  template <class T>
  void Register(const std::shared_ptr<T>& listener) {
    if (listener) RegisterListener(ListenerOf(listener));
  }
  template <class T>
  void Unregister(const std::shared_ptr<T>& listener) {
    if (listener) UnregisterListener(ListenerOf(listener));
  }

  // Rest and wake one registration kind of a registered listener; a listener the updater does not
  // hold (or one already in that state) is left as it is.
  virtual void Rest(IUpdatable* target) = 0;
  virtual void Wake(IUpdatable* target) = 0;
  virtual void Rest(IFixedUpdatable* target) = 0;
  virtual void Wake(IFixedUpdatable* target) = 0;

  struct Listener {
    std::weak_ptr<const void> life;
    IUpdatable* update = nullptr;
    IFixedUpdatable* fixed = nullptr;
    ILateUpdatable* late = nullptr;
    IOneSecondUpdatable* second = nullptr;
  };

 protected:
  virtual void RegisterListener(const Listener& listener) = 0;
  virtual void UnregisterListener(const Listener& listener) = 0;

 private:
  template <class T>
  static Listener ListenerOf(const std::shared_ptr<T>& object) {
    Listener listener;
    listener.life = std::shared_ptr<const void>(object, static_cast<const void*>(object.get()));
    T* raw = object.get();
    if constexpr (std::is_polymorphic_v<T>) {
      listener.update = dynamic_cast<IUpdatable*>(raw);
      listener.fixed = dynamic_cast<IFixedUpdatable*>(raw);
      listener.late = dynamic_cast<ILateUpdatable*>(raw);
      listener.second = dynamic_cast<IOneSecondUpdatable*>(raw);
    }
    return listener;
  }
};

class UpdaterService : public engine::Object,
                       public IUpdaterService,
                       public IUpdatable,
                       public IFixedUpdatable,
                       public ILateUpdatable {
 public:
  QM_INIT_QUEUE_SERVICE(0, IUpdaterService);
  static constexpr float OneSecond = 1.0f;

  void CustomUpdate(float deltaTime) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void CustomLateUpdate(float deltaTime) override;

  void Rest(IUpdatable* target) override;
  void Wake(IUpdatable* target) override;
  void Rest(IFixedUpdatable* target) override;
  void Wake(IFixedUpdatable* target) override;

  // Listener counts per kind (live or not yet dropped, resting or not).
  std::size_t UpdateListenerCount() const noexcept { return Count(update_); }
  std::size_t FixedListenerCount() const noexcept { return Count(fixed_); }
  std::size_t OneSecondListenerCount() const noexcept { return Count(second_); }

 protected:
  void RegisterListener(const Listener& listener) override;
  void UnregisterListener(const Listener& listener) override;

 private:
  template <class I>
  struct Entry {
    I* target;
    std::weak_ptr<const void> life;
    // 0 while registered; once taken out during a pass, the number of that removal: passes begun
    // after it skip the entry, those under way still reach it. Erased once no pass runs.
    std::uint64_t taken_out_as = 0;
    // The registration's number: call order, and where a woken entry goes back.
    std::uint64_t order = 0;
  };
  // Entries by value, in call order: a pass walks them by index up to the count it began with.
  // Unregistering erases nothing while a pass runs; resting and waking move entries, and say so in
  // `moves`, which sends a pass under way to find its place again by order.
  template <class I>
  struct List {
    std::vector<Entry<I>> entries;
    std::vector<Entry<I>> resting;  // out of the walk, by order
    std::size_t taken_out = 0;  // entries marked taken out, waiting for the outermost pass to end
    std::uint64_t moves = 0;
  };
  template <class I>
  static std::size_t Count(const List<I>& list) noexcept {
    return list.entries.size() - list.taken_out + list.resting.size();
  }
  template <class I>
  void Add(List<I>& list, const Listener& listener, I* target);
  template <class I>
  void RemoveLast(List<I>& list, I* target);
  template <class I>
  void TakeOut(List<I>& list, std::size_t index);
  template <class I>
  void EraseTakenOut(List<I>& list);
  template <class I>
  void Rest(List<I>& list, I* target);
  template <class I>
  void Wake(List<I>& list, I* target);
  // Inlined always: a call holding only prefetches counts as free of effects and would be dropped.
  template <class I>
  [[gnu::always_inline]] static inline void Prefetch(const Entry<I>& entry) noexcept;
  template <bool kSkipsTakenOut, class I, class Call>
  bool Walk(List<I>& list, Call& call);  // whether it met a released listener
  template <class I, class Call>
  void Dispatch(List<I>& list, Call&& call);
  void OneSecondTick(float deltaTime);

  List<IUpdatable> update_;
  List<IFixedUpdatable> fixed_;
  List<ILateUpdatable> late_;
  List<IOneSecondUpdatable> second_;
  float seconds_counter_ = 0;
  int depth_ = 0;
  std::uint64_t removals_ = 0;
  std::uint64_t registrations_ = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::IUpdaterService, "Quillmoor.Foundation", "IUpdaterService");
QM_REGISTER_TYPE(quillmoor::foundation::UpdaterService, "Quillmoor.Foundation", "UpdaterService");
