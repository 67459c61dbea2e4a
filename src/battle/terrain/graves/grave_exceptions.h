/*
 * Gives the grave code two separate std::runtime_error types, neither derived from the other, so
 * catching one leaves the other uncaught.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace quillmoor::terrain {

class GraveException : public std::runtime_error {
 public:
  explicit GraveException(const std::string& message) : std::runtime_error(message) {}
};

class TankGraveException : public std::runtime_error {
 public:
  explicit TankGraveException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::terrain
