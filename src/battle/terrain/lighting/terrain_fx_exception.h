/*
 * Gives terrain lighting errors their own type, catchable as std::runtime_error.
 */
#pragma once

#include <stdexcept>

namespace quillmoor::terrain {

class TerrainFXException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmoor::terrain
