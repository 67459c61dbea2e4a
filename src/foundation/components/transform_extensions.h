#pragma once
// Placement helpers over transforms: a rectangle's box seen from another transform, copying and
// resetting local values.

#include <array>

#include "engine/scene/transform.h"
#include "engine/scene/vector.h"

namespace quillmoor::foundation {

// An axis-aligned box by its corners.
struct Bounds {
  engine::Vector3 min;
  engine::Vector3 max;

  engine::Vector3 Center() const noexcept { return (min + max) * 0.5f; }
  engine::Vector3 Size() const noexcept { return max - min; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// A rectangle placed in the world (the UI's rect transforms implement it).
class IRectWorldCorners {
 public:
  virtual ~IRectWorldCorners() = default;
  // The four corners in world space: bottom left, top left, top right, bottom right.
  virtual std::array<engine::Vector3, 4> GetWorldCorners() const = 0;
};

class TransformExtensions {
 public:
  // The smallest axis-aligned box in `root`'s local space holding the four world corners of
  // `rectChild`; a zero box for a null rectangle.
  static Bounds TransformBoundsTo(const IRectWorldCorners* rectChild, const engine::Transform& root);
  // Local position, rotation and scale of `from`; returns `to`.
  static engine::Transform& CopyLocalValuesFrom(engine::Transform& to, const engine::Transform& from);
  // Local position zero, no rotation, scale one; returns `transform`.
  static engine::Transform& ResetValues(engine::Transform& transform);
};

}  // namespace quillmoor::foundation
