/*
 * Each contact callback resolves the target handle, casts it to the one handler interface the
 * event needs, and passes on the reporter itself with the collision or collider pointer unchanged.
 * The lookup runs anew for every event, so a target may implement just some of the interfaces and
 * may be swapped between events. The 2D and 3D halves mirror each other but use separate
 * interfaces.
 */
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::foundation {

void CollisionReporter2D::Describe(engine::ComponentType<CollisionReporter2D>& type) {
  // target_ is a protected member of ComponentTarget, so the pointer to it must be named through
  // this class; &ComponentTarget::target_ would not compile here.
  type.Field("target", &CollisionReporter2D::target_);
}

void CollisionReporter2D::OnCollisionEnter2D(const engine::Collision2D* collision) {
  // dynamic_cast of a null pointer gives null, so this one test covers both an absent target and
  // one without the interface.
  if (auto* handler = TargetAs<ICollisionEnter2DHandler>()) handler->ProcessCollisionEnter(*this, collision);
}
void CollisionReporter2D::OnCollisionExit2D(const engine::Collision2D* collision) {
  if (auto* handler = TargetAs<ICollisionExit2DHandler>()) handler->ProcessCollisionExit(*this, collision);
}
void CollisionReporter2D::OnTriggerEnter2D(engine::Collider2D* other) {
  if (auto* handler = TargetAs<ITriggerEnter2DHandler>()) handler->ProcessTriggerEnter(*this, other);
}
void CollisionReporter2D::OnTriggerExit2D(engine::Collider2D* other) {
  if (auto* handler = TargetAs<ITriggerExit2DHandler>()) handler->ProcessTriggerExit(*this, other);
}

void CollisionReporter::Describe(engine::ComponentType<CollisionReporter>& type) {
  type.Field("target", &CollisionReporter::target_);
}

void CollisionReporter::OnCollisionEnter(const engine::Collision* collision) {
  if (auto* handler = TargetAs<ICollisionEnterHandler>()) handler->ProcessCollisionEnter(*this, collision);
}
void CollisionReporter::OnCollisionExit(const engine::Collision* collision) {
  if (auto* handler = TargetAs<ICollisionExitHandler>()) handler->ProcessCollisionExit(*this, collision);
}
void CollisionReporter::OnTriggerEnter(engine::Collider* other) {
  if (auto* handler = TargetAs<ITriggerEnterHandler>()) handler->ProcessTriggerEnter(*this, other);
}
void CollisionReporter::OnTriggerExit(engine::Collider* other) {
  if (auto* handler = TargetAs<ITriggerExitHandler>()) handler->ProcessTriggerExit(*this, other);
}

}  // namespace quillmoor::foundation
