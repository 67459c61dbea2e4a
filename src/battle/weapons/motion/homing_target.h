#pragma once
// What a homing motion flies at: a collider (its bounds' centre, read each time) or a fixed point.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"

namespace quillmoor::weapons {

class IHomingTarget {
 public:
  virtual ~IHomingTarget() = default;
  virtual engine::Vector2 Position() const = 0;
  // Drops what the target holds.
  virtual void Dispose() = 0;
};

class ColliderTarget final : public IHomingTarget {
 public:
  explicit ColliderTarget(const std::shared_ptr<engine::Collider2D>& targetCollider) : collider_(targetCollider) {}
  // The collider's bounds centre; zero once the collider is gone.
  engine::Vector2 Position() const override {
    const auto collider = collider_.Lock();
    return collider ? collider->GetBounds().center : engine::Vector2{};
  }
  void Dispose() override { collider_.Reset(); }
  engine::Collider2D* Collider() const { return collider_.Get(); }

 private:
  engine::Handle<engine::Collider2D> collider_;
};

class HomingTarget final : public IHomingTarget {
 public:
  explicit HomingTarget(engine::Vector2 position) : position_(position) {}
  engine::Vector2 Position() const override { return position_; }
  void Dispose() override {}

 private:
  engine::Vector2 position_;
};

}  // namespace quillmoor::weapons
