/*
 * Holds the current services container and defines the default container's getters, which look a
 * service up on first use and keep what they find.
 */
#include "foundation/services/cached_services.h"

#include <stdexcept>

#include "framework/container/services.h"

namespace quillmoor::foundation {
namespace {

std::shared_ptr<IServicesContainer>& Slot() {
  static std::shared_ptr<IServicesContainer> current = std::make_shared<CachedServicesContainer>();
  return current;
}

}  // namespace

#define QM_DEFINE_SLOT(Name, Interface)                                   \
  std::shared_ptr<Interface> CachedServicesContainer::Name() {            \
    if (!Name##_) Name##_ = framework::Services::GetService<Interface>(); \
    return Name##_;                                                       \
  }
QM_CACHED_SERVICES(QM_DEFINE_SLOT)
#undef QM_DEFINE_SLOT

IServicesContainer& CachedServices::Current() { return *Slot(); }

void CachedServices::OverrideServicesContainer(std::shared_ptr<IServicesContainer> container) {
  // Refusing null before the swap keeps the old container and ensures that Current can dereference
  // the slot.
  if (!container) throw std::invalid_argument("newServicesContainer");
  // Swapped in first, so getters called during InitializeServices reach the new container.
  Slot() = std::move(container);
  Slot()->InitializeServices();
}

}  // namespace quillmoor::foundation
