#include "battle/terrain/objects/terrain_object_collision.h"

#include <algorithm>
#include <bit>

#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

void TerrainObjectCollision::Initialize() {
  if (initialized_) Deinitialize();
  results_.clear();
  found_.clear();
  found_valid_ = false;
  results_are_found_ = false;
  ignored_.clear();
  last_ignored_.clear();
  if (!updater_) updater_ = framework::Services::GetService<foundation::IUpdaterService>();
  if (updater_) updater_->Register(std::static_pointer_cast<TerrainObjectCollision>(shared_from_this()));
  initialized_ = true;
}

void TerrainObjectCollision::Deinitialize() {
  if (updater_) updater_->Unregister(std::static_pointer_cast<TerrainObjectCollision>(shared_from_this()));
  initialized_ = false;
  results_.clear();
  found_.clear();
  found_valid_ = false;
  results_are_found_ = false;
  ignored_.clear();
  last_ignored_.clear();
}

void TerrainObjectCollision::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!initialized_) return;
  engine::Vector2 center, size;
  const bool boxed = TestedBox(center, size);
  // Kept results are reused only when they cannot be in another order (a fresh test lists several
  // colliders in the order the broad phase's tree gives, which changes elsewhere do change) and when
  // the filter reads no depth (the world does not count a change of z alone).
  bool same = false;
  if (boxed && found_valid_ && !contactFilter.useDepth && center == found_center_ &&
      size == found_size_ && SameOverlapFilter(contactFilter, found_filter_)) {
    // The area is worked out at the first ask, so an object that moves every step never makes one.
    if (!found_area_kept_) {
      found_area_ = engine::PhysicsWorld::AreaAround(center, size);
      found_area_kept_ = true;
    }
    same = !engine::PhysicsWorld::ChangedAround(found_at_, found_area_);
  }
  if (!same) {
    CheckCollisions(contactFilter, found_);
    found_valid_ = boxed && found_.size() <= 1;
    if (boxed) {
      found_at_ = engine::PhysicsWorld::ChangeCount();
      found_area_kept_ = found_area_kept_ && center == found_center_ && size == found_size_;
      found_center_ = center;
      found_size_ = size;
      found_filter_ = contactFilter;
    }
  }
  // Kept results still stand in results_ unless the last step filtered them.
  if (!same || !results_are_found_) {
    results_.assign(found_.begin(), found_.end());
    results_are_found_ = true;
    if (checks_found_ && !results_.empty()) {
      for (std::size_t i = results_.size(); i-- > 0;)
        if (!KeepsFound(results_[i])) results_.erase(results_.begin() + static_cast<std::ptrdiff_t>(i));
      // Checked again at the next step, on the list copied again.
      results_are_found_ = false;
    }
  }
  if (!ignored_.empty() || !last_ignored_.empty()) {
    FilterResults();
    results_are_found_ = false;
  }

  if (last_ignored_.size() < ignored_.size()) {
    exits_.clear();
    for (auto it = ignored_.begin(); it != ignored_.end();) {
      if (last_ignored_.contains(it->first)) {
        ++it;
        continue;
      }
      exits_.push_back(std::move(it->second));
      it = ignored_.erase(it);
    }
    for (const auto& collider : exits_) {
      if (!initialized_) break;  // a listener tore the object down
      on_exit_.Raise(collider.get());
    }
    exits_.clear();
  }

  if (initialized_ && !results_.empty()) {
    raised_.assign(results_.begin(), results_.end());
    on_enter_.Raise(raised_);
  }
}

bool TerrainObjectCollision::SameOverlapFilter(const engine::ContactFilter2D& a, const engine::ContactFilter2D& b) {
  return a.useTriggers == b.useTriggers && a.useLayerMask == b.useLayerMask && a.layerMask == b.layerMask &&
         a.useDepth == b.useDepth;
}

void TerrainObjectCollision::FilterResults() {
  // Clearing an empty set still wipes its buckets; most objects ignore nothing, every step.
  if (!last_ignored_.empty()) last_ignored_.clear();
  if (ignored_.empty()) return;
  for (std::size_t i = results_.size(); i-- > 0;) {
    engine::Collider2D* collider = results_[i];
    if (!ignored_.contains(collider)) continue;
    results_.erase(results_.begin() + static_cast<std::ptrdiff_t>(i));
    last_ignored_.insert(collider);
  }
}

void TerrainObjectCollision::IgnoreColliderUntilContactBreak(engine::Collider2D* collider) {
  if (collider == nullptr) return;
  ignored_.try_emplace(collider, std::static_pointer_cast<engine::Collider2D>(collider->shared_from_this()));
}

void TerrainObjectCollision::ResetIgnoredColliders() { ignored_.clear(); }

engine::Vector2 TerrainObjectCollision::CenterWithOffset(engine::Vector2 offset) const {
  // Kept while the transform chain stays: most objects stand still.
  const engine::Vector3 position = position_.Of(GetTransform());
  return {position.x + offset.x, position.y + offset.y};
}

// Out of line, so that the kept read (in the header) needs no stack frame.
[[gnu::noinline]] bool TerrainObjectCollision::FreshTestedCenter(engine::Vector2 offset,
                                                                 engine::Vector2& center) const {
  const engine::Transform& transform = GetTransform();  // throws off its object
  const std::uint64_t chain = transform.ChainStamp();
  // As CenterWithOffset reads it.
  const engine::Vector3 position = position_.Of(transform);
  center_ = {position.x + offset.x, position.y + offset.y};
  center_transform_ = &transform;
  center_chain_ = chain;
  center_offset_bits_ = std::bit_cast<std::uint64_t>(offset);
  center = center_;
  return true;
}

bool TerrainObjectCollision::TestedBox(engine::Vector2& /*center*/, engine::Vector2& /*size*/) const { return false; }

bool TerrainObjectCollision::KeepsFound(engine::Collider2D* /*collider*/) const { return true; }

int TerrainObjectCollision::WithoutOwn(const engine::Collider2D* own, std::vector<engine::Collider2D*>& results) {
  if (own != nullptr) std::erase(results, own);
  return static_cast<int>(results.size());
}

// --- box ---

engine::Vector2 TerrainObjectBoxCollision::BoundsSize() const {
  return boxCollider ? boxCollider->GetSize() : engine::Vector2{};
}

int TerrainObjectBoxCollision::CheckCollisions(const engine::ContactFilter2D& filter,
                                               std::vector<engine::Collider2D*>& results) {
  if (!boxCollider) {
    results.clear();
    return 0;
  }
  engine::PhysicsWorld::OverlapBox(CenterWithOffset(boxCollider->GetOffset()), boxCollider->GetSize(), 0.0f, filter,
                                   results);
  return WithoutOwn(boxCollider.get(), results);
}

bool TerrainObjectBoxCollision::TestedBox(engine::Vector2& center, engine::Vector2& size) const {
  const engine::BoxCollider2D* box = boxCollider.get();
  if (box == nullptr) return false;
  size = box->GetSize();
  return TestedCenter(box->GetOffset(), center);
}

void TerrainObjectBoxCollision::Describe(engine::ComponentType<TerrainObjectBoxCollision>& type) {
  DescribeCollision(type);
  type.Field("boxCollider", &TerrainObjectBoxCollision::boxCollider);
}

// --- polygon ---

engine::Vector2 TerrainObjectPolygonCollision::BoundsSize() const {
  return polygonCollider ? polygonCollider->GetBounds().size : engine::Vector2{};
}

int TerrainObjectPolygonCollision::CheckCollisions(const engine::ContactFilter2D& filter,
                                                   std::vector<engine::Collider2D*>& results) {
  if (!polygonCollider) {
    results.clear();
    return 0;
  }
  return polygonCollider->Overlap(filter, results);
}

void TerrainObjectPolygonCollision::Describe(engine::ComponentType<TerrainObjectPolygonCollision>& type) {
  DescribeCollision(type);
  type.Field("polygonCollider", &TerrainObjectPolygonCollision::polygonCollider);
}

// --- circle ---

engine::Vector2 CircleTerrainObjectCollision::BoundsSize() const {
  if (!circleCollider) return {};
  const float diameter = 2.0f * circleCollider->GetRadius();
  return {diameter, diameter};
}

int CircleTerrainObjectCollision::CheckCollisions(const engine::ContactFilter2D& filter,
                                                  std::vector<engine::Collider2D*>& results) {
  if (!circleCollider) {
    results.clear();
    return 0;
  }
  engine::PhysicsWorld::OverlapCircle(CenterWithOffset(circleCollider->GetOffset()), circleCollider->GetRadius(),
                                      filter, results);
  return WithoutOwn(circleCollider.get(), results);
}

bool CircleTerrainObjectCollision::TestedBox(engine::Vector2& center, engine::Vector2& size) const {
  if (!circleCollider) return false;
  size = BoundsSize();  // a negative radius gives a negative size: the change check reads its magnitude
  return TestedCenter(circleCollider->GetOffset(), center);
}

void CircleTerrainObjectCollision::Describe(engine::ComponentType<CircleTerrainObjectCollision>& type) {
  DescribeCollision(type);
  type.Field("circleCollider", &CircleTerrainObjectCollision::circleCollider);
}

}  // namespace quillmoor::terrain
