/*
 * Declares the runtime error that TankSkinEffectBase throws from Spawn and brings the foundation's
 * BaseEffectException into this namespace.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "foundation/effects/base_effects.h"

namespace quillmoor::vehicles {

using foundation::BaseEffectException;

class TankSkinEffectException : public std::runtime_error {
 public:
  explicit TankSkinEffectException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::vehicles
