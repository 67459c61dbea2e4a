#pragma once
// An empty component singleton that hosts routines started from static code, and serves as a
// persistent scene anchor (it lives under "AutoSingletons", kept across scene loads).

#include <memory>

#include "engine/core/type_id.h"
#include "framework/singletons/singleton_behaviour.h"

namespace quillmoor::framework {

class SharedBehaviour final : public SingletonBehaviour<SharedBehaviour> {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<SharedBehaviour>(); }
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::SharedBehaviour, "Quillmoor.Framework", "SharedBehaviour");
