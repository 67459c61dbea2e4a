#pragma once
// Which of the per-frame steps (Update, FixedUpdate, LateUpdate) a component type has work in.
// It is told where the concrete type is known (AddComponent, the registry's factory; a copy keeps
// its original's), so the frame passes skip components whose type inherits an empty step.

#include <cstdint>

namespace quillmoor::engine {

class Component;

struct FrameSteps {
  static constexpr std::uint8_t kUpdate = 1;
  static constexpr std::uint8_t kFixedUpdate = 2;
  static constexpr std::uint8_t kLateUpdate = 4;
  static constexpr std::uint8_t kAll = 7;
};

// The steps T overrides. A step whose declaration cannot be seen from here (non-public in T or
// a base between T and Component) counts as overridden: skipping is only ever a saving.
template <class T>
constexpr std::uint8_t FrameStepsOf() noexcept;  // defined in component.h

void SetFrameSteps(Component& component, std::uint8_t steps) noexcept;

}  // namespace quillmoor::engine
