#pragma once
// A bindable activation: Activate raises `onActivated` (wired in the file, or code listeners).
// Terrain objects call it on collision; animations and other wired events call the
// registered operation "Activate".

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::foundation {

class UniversalActivator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<UniversalActivator>& type);

  void Activate();

  engine::WiredEvent& OnActivated() noexcept { return onActivated_; }

 private:
  engine::WiredEvent onActivated_;
};

}  // namespace quillmoor::foundation
