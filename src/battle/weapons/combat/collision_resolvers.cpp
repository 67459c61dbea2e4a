/*
 * Turns the hits of a cast into a corrected projectile motion and contact events. The basic and
 * bounce resolvers take the front hit, shorten the step to it and then report; the bounce one also
 * works out a new velocity and counts contacts until Deinitialize. The target resolvers leave the
 * motion alone and walk the list until their subclass's ContactOn accepts an object.
 */
#include "battle/weapons/combat/collision_resolvers.h"

#include <algorithm>

#include "battle/weapons/combat/combat_math.h"
#include "battle/weapons/combat/reporter_lookup.h"

namespace quillmoor::weapons {
namespace {

const engine::RaycastHit2D* FirstHit(const CollisionData& collisionData) {
  if (collisionData.CollisionResults == nullptr || collisionData.CollisionResults->empty()) return nullptr;
  return &collisionData.CollisionResults->front();
}

engine::Vector2 WorldXY(const engine::Component& component) {
  const engine::Vector3 position = component.GetTransform().GetPosition();
  return {position.x, position.y};
}

}  // namespace

bool ClampTranslationAtHit(IMotion& motion, const engine::RaycastHit2D& hit) {
  const engine::Vector2 direction = combat_detail::Normalized(motion.Velocity());
  // The step can shrink but not grow: a step of 0.5 with a hit at 0.3 becomes 0.3, and with a hit
  // at 0.8 it stays 0.5.
  const float length = std::min(hit.distance, combat_detail::Length(motion.Translation()));
  motion.CorrectTranslation(direction * length);
  return true;
}

// --- basic ---

void BasicCollisionResolver::Describe(engine::ComponentType<BasicCollisionResolver>& type) {
  type.Field("activeMotion", &BasicCollisionResolver::active_motion_)
      .Field("isActive", &BasicCollisionResolver::is_active_)
      .Field("onCollided", &BasicCollisionResolver::on_collided_)
      .Operation("SetIsActive", &BasicCollisionResolver::SetIsActive);
}

void BasicCollisionResolver::ResolveCollisions(const CollisionData& collisionData) {
  if (!is_active_) return;
  const engine::RaycastHit2D* hit = FirstHit(collisionData);
  if (hit == nullptr) return;
  // Only the translation is cut, not the velocity, and before the event, so listeners find the
  // motion already corrected. Without a motion the contact is still reported.
  if (IMotion* motion = ActiveMotion()) ClampTranslationAtHit(*motion, *hit);
  on_collided_.Invoke(ContactData(hit->point));
}

// --- bounce ---

engine::Vector2 BounceSettings::GetResultVector(bool shouldOpposeDirection, engine::Vector2 velocity,
                                                engine::Vector2 hitNormal) const {
  engine::Vector2 result = velocity;
  switch (bounceMode) {
    case BounceMode::Reflect:
    case BounceMode::OverrideNormal: {
      if (shouldOpposeDirection) {
        // Straight back along the path, whatever either normal says: with damping 0.7, (6, -8)
        // becomes (-4.2, 5.6).
        result = -velocity * bounceDamping;
      } else {
        const engine::Vector2 normal =
            combat_detail::Normalized(bounceMode == BounceMode::Reflect ? hitNormal : overrideNormal);
        // With normal (0, 1) and damping 0.7, (6, -8) mirrors to (6, 8) and leaves as (4.2, 5.6).
        result = combat_detail::Reflect(velocity, normal) * bounceDamping;
      }
      break;
    }
    case BounceMode::None: break;
  }
  // The floor applies after damping and in None mode too, so it can lift a slow result past the
  // bounce threshold; x is untouched.
  if (useMinVerticalBounceSpeed) result.y = std::max(result.y, minVerticalBounceSpeed);
  return result;
}

void to_json(nlohmann::json& json, const BounceSettings& settings) {
  json = {{"bounceMode", static_cast<int>(settings.bounceMode)},
          {"overrideNormal", {settings.overrideNormal.x, settings.overrideNormal.y}},
          {"bounceDamping", settings.bounceDamping},
          {"useMinVerticalBounceSpeed", settings.useMinVerticalBounceSpeed},
          {"minVerticalBounceSpeed", settings.minVerticalBounceSpeed}};
}

// An absent key keeps the value already in settings, so a partial object changes just what it
// names.
void from_json(const nlohmann::json& json, BounceSettings& settings) {
  settings.bounceMode = static_cast<BounceMode>(json.value("bounceMode", static_cast<int>(settings.bounceMode)));
  if (json.contains("overrideNormal")) engine::from_json(json.at("overrideNormal"), settings.overrideNormal);
  settings.bounceDamping = json.value("bounceDamping", settings.bounceDamping);
  settings.useMinVerticalBounceSpeed = json.value("useMinVerticalBounceSpeed", settings.useMinVerticalBounceSpeed);
  settings.minVerticalBounceSpeed = json.value("minVerticalBounceSpeed", settings.minVerticalBounceSpeed);
}

void BounceCollisionResolver::Describe(engine::ComponentType<BounceCollisionResolver>& type) {
  type.Field("activeMotion", &BounceCollisionResolver::active_motion_)
      .Field("activeCollider", &BounceCollisionResolver::active_collider_)
      .Field("isActive", &BounceCollisionResolver::is_active_)
      .Field("unlimitedBounces", &BounceCollisionResolver::unlimited_bounces_)
      .Field("targetBounces", &BounceCollisionResolver::target_bounces_, engine::kNonNegative)
      .Field("bounceThreshold", &BounceCollisionResolver::bounce_threshold_, engine::kNonNegative)
      .Field("bounceSettings", &BounceCollisionResolver::bounce_settings_)
      .Field("onBounced", &BounceCollisionResolver::on_bounced_)
      .Field("onTargetBouncesReached", &BounceCollisionResolver::on_target_bounces_reached_)
      .Field("onLanded", &BounceCollisionResolver::on_landed_)
      .Operation("SetIsActive", &BounceCollisionResolver::SetIsActive);
}

void BounceCollisionResolver::ResolveCollisions(const CollisionData& collisionData) {
  if (!is_active_) return;
  const engine::RaycastHit2D* hit = FirstHit(collisionData);
  if (hit == nullptr) return;
  // The impact is this contact's before any event reports it, so a landing names where it landed.
  last_impact_point_ = hit->point;

  if (IMotion* motion = ActiveMotion()) {
    ClampTranslationAtHit(*motion, *hit);
    const engine::Vector2 result =
        bounce_settings_.GetResultVector(should_oppose_direction_, motion->Velocity(), hit->normal);
    // The threshold is compared with the squared speed, so the default 10 means a speed of about
    // 3.16. With damping 0.7, a fall of (0, -4) onto level ground leaves as (0, 2.8), squared
    // 7.84, and lands.
    if (result.SqrMagnitude() <= bounce_threshold_) {
      motion->Sleep();
      on_landed_.Invoke(CurrentContact());
    } else {
      motion->QueueVelocityChange(result);
      const engine::Vector2 translation = motion->CalculateTranslation(result);
      // The new velocity's step is laid off from the hit point, and a collider, when there is one,
      // pulls its end to the collider's closest point. Subtracting the hit point below turns that
      // position back into a translation.
      const engine::Vector2 aim = hit->point + translation;
      const auto collider = active_collider_.Lock();
      const engine::Vector2 closest = collider ? collider->ClosestPoint(aim) : aim;
      motion->CorrectTranslation(closest - hit->point);
    }
  }

  // Contacts count after a landing too, so onLanded can be followed by one of these events in the
  // same call. Once the count equals the target, neither fires again until Deinitialize clears the
  // count or the target is raised.
  if (current_bounces_ < target_bounces_) {
    ++current_bounces_;
    if (current_bounces_ == target_bounces_ && !unlimited_bounces_) {
      on_target_bounces_reached_.Invoke(CurrentContact());
    } else {
      on_bounced_.Invoke(CurrentContact());
    }
  }
}

void BounceCollisionResolver::InitializeTargetDirection(const ContactData& contactData) {
  const engine::Vector2 toContact = combat_detail::Normalized(contactData.Point() - WorldXY(*this));
  // The dot with (1, 0) is just the x part: from (5, 0), a contact at (2, 1) gives about -0.95 and
  // sets the flag. A contact straight above or below gives 0 and clears it.
  should_oppose_direction_ = combat_detail::Dot(toContact, engine::Vector2{1.0f, 0.0f}) < 0.0f;
}

void BounceCollisionResolver::Deinitialize() {
  current_bounces_ = 0;
  last_impact_point_.reset();
  is_active_ = true;
  should_oppose_direction_ = false;
}

ContactData BounceCollisionResolver::CurrentContact() const {
  // Before any impact: where the resolver is, in the world (a local position would name a point
  // near the world origin).
  return ContactData(last_impact_point_.value_or(WorldXY(*this)));
}

// --- on one kind of target ---

void TargetCollisionResolver::ResolveCollisions(const CollisionData& collisionData) {
  if (!is_active_ || collisionData.CollisionResults == nullptr) return;
  for (const auto& hit : *collisionData.CollisionResults) {
    engine::Component* target = combat_detail::ReporterTarget(hit.collider);
    if (target == nullptr) continue;
    // The first accepted hit ends the search, so one call raises at most one event, even with
    // several matching objects.
    if (auto contact = ContactOn(hit, *target)) {
      on_collided_.Invoke(*contact);
      return;
    }
  }
}

std::optional<ContactData> MineCollisionResolver::ContactOn(const engine::RaycastHit2D& hit,
                                                            engine::Component& target) const {
  if (!combat_detail::FindOnTarget<IMineTrigger>(target)) return std::nullopt;
  return ContactData(hit.point);
}

// Hands on the shooter's first collider.
std::optional<ContactData> ShooterCollisionResolver::ContactOn(const engine::RaycastHit2D& hit,
                                                               engine::Component& target) const {
  const auto shooter = combat_detail::FindOnTarget<IShooter>(target);
  if (!shooter) return std::nullopt;
  PayloadPtr payload;
  const auto colliders = shooter->Colliders();
  // A shooter without colliders, or whose first one is no longer alive, still makes a contact; its
  // payload is then null.
  if (!colliders.empty() && engine::IsAlive(colliders.front())) {
    // shared_from_this joins the collider's existing ownership; a new shared_ptr made from the raw
    // pointer would delete it a second time.
    payload = std::make_shared<ColliderPayload>(
        std::static_pointer_cast<engine::Collider2D>(colliders.front()->shared_from_this()));
  }
  return ContactData(hit.point, std::move(payload));
}

}  // namespace quillmoor::weapons
