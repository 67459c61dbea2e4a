/*
 * Defines the effect components' errors under one base, so a handler for ParticleSystemException,
 * or for std::runtime_error, catches the narrower ones too.
 */
#pragma once
// The effect components' exceptions.

#include <stdexcept>
#include <string>

namespace quillmoor::foundation {

class ParticleSystemException : public std::runtime_error {
 public:
  ParticleSystemException() : std::runtime_error("Particle system error") {}
  explicit ParticleSystemException(const std::string& message) : std::runtime_error(message) {}
};

class WrapperIdCannotBeNullException : public ParticleSystemException {
 public:
  // Takes the object's name, although the message prints it after "Asset id"; search for an object
  // by that name when tracing it.
  explicit WrapperIdCannotBeNullException(const std::string& objectName)
      : ParticleSystemException("Wrapper Id can't be null. Asset id \"" + objectName + "\".") {}
};

class TemplateIsNotParticleEffectException : public ParticleSystemException {
 public:
  explicit TemplateIsNotParticleEffectException(const std::string& assetId)
      : ParticleSystemException("Loaded object template is not a particle effect. Asset id \"" + assetId + "\"") {}
};

}  // namespace quillmoor::foundation
