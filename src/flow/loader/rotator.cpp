/*
 * Adds the z speed times the frame's delta time to the local rotation, so the turn rate is
 * independent of the frame rate: at 90, a frame of 0.02 s adds 1.8 degrees.
 */
#include "flow/loader/rotator.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"

namespace quillmoor::flow {

void Rotator::Describe(engine::ComponentType<Rotator>& type) { type.Field("speed", &Rotator::speed_); }

void Rotator::Update() {
  auto& transform = GetTransform();
  transform.SetLocalRotation(transform.GetLocalRotation() +
                             static_cast<float>(speed_.z * engine::Time::GetDeltaTime()));
}

}  // namespace quillmoor::flow
