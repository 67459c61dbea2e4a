#pragma once
// The static facade through which game code reaches the game services. Each getter asks the
// current services container; the default one resolves each service once through the
// module locator and keeps it. A miss is not remembered, so a getter used before start-up
// registered its service answers null and asks again next time. Main thread only.

#include <memory>

#include "foundation/services/cached_services_list.h"

namespace quillmoor::foundation {

class IServicesContainer {
 public:
  virtual ~IServicesContainer() = default;
#define QM_DECLARE_SLOT(Name, Interface) virtual std::shared_ptr<Interface> Name() = 0;
  QM_CACHED_SERVICES(QM_DECLARE_SLOT)
#undef QM_DECLARE_SLOT
  virtual void InitializeServices() = 0;
};

class CachedServicesContainer : public IServicesContainer {
 public:
#define QM_DECLARE_SLOT(Name, Interface) std::shared_ptr<Interface> Name() override;
  QM_CACHED_SERVICES(QM_DECLARE_SLOT)
#undef QM_DECLARE_SLOT
  // Its services resolve lazily: nothing to do.
  void InitializeServices() override {}

 private:
#define QM_DECLARE_FIELD(Name, Interface) std::shared_ptr<Interface> Name##_;
  QM_CACHED_SERVICES(QM_DECLARE_FIELD)
#undef QM_DECLARE_FIELD
};

class CachedServices {
 public:
#define QM_DECLARE_GETTER(Name, Interface) \
  static std::shared_ptr<Interface> Name() { return Current().Name(); }
  QM_CACHED_SERVICES(QM_DECLARE_GETTER)
#undef QM_DECLARE_GETTER

  // Makes `container` current (the previous one is dropped) and initializes it.
  static void OverrideServicesContainer(std::shared_ptr<IServicesContainer> container);

 private:
  static IServicesContainer& Current();
};

// Fills a borrowed service link once: a link already set (a test's) stays, an unresolved one stays
// null and is asked again next time.
template <class T, class Getter>
void FillLink(T*& link, Getter getter) {
  if (link != nullptr) return;
  if (auto service = getter()) link = service.get();
}

}  // namespace quillmoor::foundation
