#pragma once
// The failures of the battle teams. Each derives directly from the plain exception base.

#include <stdexcept>
#include <string>

namespace quillmoor::teams {

// A team asked for something about a vehicle it does not hold.
class TeamManagerException : public std::runtime_error {
 public:
  TeamManagerException() : std::runtime_error("TeamManagerException") {}
  explicit TeamManagerException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::teams
