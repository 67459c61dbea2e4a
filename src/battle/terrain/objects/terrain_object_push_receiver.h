#pragma once
// Where an explosion's push reaches a ground object: weapons call RequestPush through IPushReceiver
// on the object a hit collider reports to, and the owning object reacts (a hop, a fall) through
// OnPushRequested. File type "TerrainObjectPushReceiver". Main thread only.

#include <functional>

#include "battle/contracts/weapons/damage.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::terrain {

class TerrainObjectPushReceiver : public engine::Component, public weapons::IPushReceiver {
 public:
  using PushCallback = std::function<void(float pushForce, engine::Vector2 hitPoint, float pushForceFraction)>;

  // Raises OnPushRequested with the same values.
  void RequestPush(float pushForce, engine::Vector2 hitPoint, float pushForceFraction) override {
    on_push_requested_.Raise(pushForce, hitPoint, pushForceFraction);
  }

  int SubscribeOnPushRequested(PushCallback callback) { return on_push_requested_.Subscribe(std::move(callback)); }
  void UnsubscribeOnPushRequested(int token) { on_push_requested_.Unsubscribe(token); }

 private:
  foundation::CallbackList<float, engine::Vector2, float> on_push_requested_;
};

}  // namespace quillmoor::terrain
