#pragma once
// The listener interfaces of the updater service: game objects that are not engine
// components receive the frame, physics-step, late and one-second calls through them.

namespace quillmoor::foundation {

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void CustomUpdate(float deltaTime) = 0;
};

class IFixedUpdatable {
 public:
  virtual ~IFixedUpdatable() = default;
  virtual void CustomFixedUpdate(float fixedDeltaTime) = 0;
};

class ILateUpdatable {
 public:
  virtual ~ILateUpdatable() = default;
  virtual void CustomLateUpdate(float deltaTime) = 0;
};

class IOneSecondUpdatable {
 public:
  virtual ~IOneSecondUpdatable() = default;
  virtual void OneSecondUpdate(float deltaTime) = 0;
};

}  // namespace quillmoor::foundation
