#pragma once
// The game's own per-frame dispatcher. The entry component drives it (frame, physics step,
// late) once start-up has finished and while the game is not paused; registered objects get
// the calls of every listener interface they implement.
//
// Listeners are held weakly: one that is released without unregistering is skipped and
// dropped, never called through a dangling pointer. Each pass works on a snapshot, so
// registering or unregistering during a pass is safe. Main thread only.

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

  // Listener counts per kind (live or not yet dropped).
  std::size_t UpdateListenerCount() const noexcept { return update_.entries.size(); }
  std::size_t OneSecondListenerCount() const noexcept { return second_.entries.size(); }

 protected:
  void RegisterListener(const Listener& listener) override;
  void UnregisterListener(const Listener& listener) override;

 private:
  template <class I>
  struct Entry {
    std::weak_ptr<const void> life;
    I* target;
  };
  // Entries stay where they are made: a pass walks raw pointers to them (copying each one's weak
  // reference for a snapshot cost two atomic operations an entry). One taken out of its list while
  // a pass runs waits in the list's graveyard until the outermost pass ends.
  template <class I>
  struct List {
    std::vector<std::unique_ptr<Entry<I>>> entries;
    std::vector<Entry<I>*> scratch;
    std::vector<std::unique_ptr<Entry<I>>> graveyard;
  };
  template <class I>
  void Add(List<I>& list, const std::weak_ptr<const void>& life, I* target);
  template <class I>
  void RemoveLast(List<I>& list, I* target);
  template <class I>
  void Bury(List<I>& list, std::size_t index);
  template <class I, class Call>
  void Dispatch(List<I>& list, Call&& call);
  void OneSecondTick(float deltaTime);

  List<IUpdatable> update_;
  List<IFixedUpdatable> fixed_;
  List<ILateUpdatable> late_;
  List<IOneSecondUpdatable> second_;
  float seconds_counter_ = 0;
  int depth_ = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::IUpdaterService, "Quillmoor.Foundation", "IUpdaterService");
QM_REGISTER_TYPE(quillmoor::foundation::UpdaterService, "Quillmoor.Foundation", "UpdaterService");
