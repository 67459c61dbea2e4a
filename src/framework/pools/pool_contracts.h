#pragma once
// Contracts a pooled copy's components may implement.

namespace quillmoor::framework {

// Called on each component of a returned copy's own object (not its children) when the
// copy's group restores components.
class IPoolRestorable {
 public:
  virtual ~IPoolRestorable() = default;
  virtual void Restore() = 0;
};

// Declared for components that want to know when they are handed out again; the pool does
// not call it.
class IPoolRespawnable {
 public:
  virtual ~IPoolRespawnable() = default;
  virtual void Respawn() = 0;
};

}  // namespace quillmoor::framework
