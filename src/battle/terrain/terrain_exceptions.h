#pragma once
// The ground's error types: TerrainException for the terrain in general, TerrainSplineException for
// the sampled ground itself.

#include <stdexcept>

namespace quillmoor::terrain {

class TerrainException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerrainSplineException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmoor::terrain
