#pragma once

#include <stdexcept>
#include <string>

namespace quillmoor::vehicles {

class BaseEffectException : public std::runtime_error {
 public:
  explicit BaseEffectException(const std::string& message) : std::runtime_error(message) {}
};

class TankSkinEffectException : public std::runtime_error {
 public:
  explicit TankSkinEffectException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::vehicles
