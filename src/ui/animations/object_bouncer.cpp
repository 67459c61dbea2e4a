/*
 * Plays a two-step scale tween on a referenced object, out to a bounced scale and back to the
 * scale recorded by Initialize. The sequence carries this component as its id, and KillTweens uses
 * that id to finish a running bounce before the next one or to cut it off on Deinitialize and
 * destruction. Initialize has to run before the first Bounce, because start_scale_ is where the
 * second step ends.
 */
#include "ui/animations/object_bouncer.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace quillmoor::ui {

void ObjectBouncer::Describe(engine::ComponentType<ObjectBouncer>& type) {
  type.Field("bounceAnimationSettings", &ObjectBouncer::settings_)
      .Field("transformToBounce", &ObjectBouncer::transform_to_bounce_);
}

void ObjectBouncer::Initialize() {
  if (auto object = transform_to_bounce_.Lock()) start_scale_ = object->GetTransform().GetLocalScale();
}

void ObjectBouncer::Deinitialize() { KillTweens(false); }

void ObjectBouncer::KillTweens(bool complete) {
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), complete);
  engine::Tweens::KillTarget(this, complete);
}

void ObjectBouncer::Bounce() {
  KillTweens(true);
  auto object = transform_to_bounce_.Lock();
  if (!object) return;
  // The closures lock this handle on each call, so a step that runs after the object is gone
  // writes nothing.
  engine::Handle<engine::GameObject> handle(object);
  auto getter = [handle] {
    auto target = handle.Lock();
    return target ? target->GetTransform().GetLocalScale() : engine::Vector3{};
  };
  auto setter = [handle](engine::Vector3 scale) {
    if (auto target = handle.Lock()) target->GetTransform().SetLocalScale(scale);
  };
  // An absolute scale for all three axes, not a factor of start_scale_: the default settings give
  // 1.1.
  const float bounced = settings_.BounceDown ? settings_.BouncedDownScale : settings_.BouncedUpScale;
  const double half = settings_.TimeToBounce;
  auto sequence = engine::Tweens::CreateSequence();
  sequence.Append(engine::Tweens::To<engine::Vector3>(getter, setter, {bounced, bounced, bounced}, half));
  sequence.Append(engine::Tweens::To<engine::Vector3>(getter, setter, start_scale_, half));
  sequence.SetEase(settings_.EasingFunctionType).SetId(static_cast<const void*>(this));
}

void ObjectBouncer::OnDestroy() { KillTweens(false); }

}  // namespace quillmoor::ui
