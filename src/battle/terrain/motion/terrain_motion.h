#pragma once
// A body that moves along the ground and that others locate by its distance along it. Header only,
// so shooters and ground objects can name it without linking the ground-motion components.

namespace quillmoor::terrain {

class ITerrainMotion {
 public:
  virtual ~ITerrainMotion() = default;
  // Distance along the ground from its left end.
  virtual float SplinePosition() const = 0;
  virtual float Speed() const = 0;
  // Re-seats the body at the ground point nearest to it.
  virtual void SetNearestSplinePosition() = 0;
};

}  // namespace quillmoor::terrain
