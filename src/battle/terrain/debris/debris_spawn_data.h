#pragma once
// A request for one debris piece (a breaking prop's stick or stone), sent on the terrain hub.

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {

class DebrisSpawnData {
 public:
  DebrisSpawnData(std::shared_ptr<engine::GameObject> debrisTemplate, engine::Vector2 position, engine::Vector2 velocity)
      : template_(std::move(debrisTemplate)), position_(position), velocity_(velocity) {}

  const std::shared_ptr<engine::GameObject>& Template() const noexcept { return template_; }
  engine::Vector2 Position() const noexcept { return position_; }
  engine::Vector2 Velocity() const noexcept { return velocity_; }

 private:
  std::shared_ptr<engine::GameObject> template_;
  engine::Vector2 position_;
  engine::Vector2 velocity_;
};

}  // namespace quillmoor::terrain
