/*
 * Defines the error raised when no complete aim trajectory entry exists for a type.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace quillmoor::vehicles {

class AimTrajectoryException : public std::runtime_error {
 public:
  explicit AimTrajectoryException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::vehicles
