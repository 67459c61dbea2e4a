#pragma once
// What the vehicle-side effect controllers ask of a skin: the effects registered under an id. The
// vehicle skin forwards these to its effects registry.

#include <string>

namespace quillmoor::vehicles {

class ISkinEffects {
 public:
  virtual ~ISkinEffects() = default;
  virtual void SpawnEffects(const std::string& effectId) = 0;
  virtual void StopEffects(const std::string& effectId) = 0;
  virtual void KillEffects(const std::string& effectId) = 0;
};

}  // namespace quillmoor::vehicles
