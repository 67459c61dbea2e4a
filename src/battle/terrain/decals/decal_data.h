#pragma once
// The requests the terrain hub carries to the decal controller: a still decal, and the start and
// end of a line that follows a moving object. Immutable once made.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::terrain {

class Decal;
class LineDecal;

class DecalData {
 public:
  // `position` is in world space; its z is the depth layer. With `delayToDestroy` the decal fades
  // out after that many seconds of game time.
  DecalData(std::shared_ptr<Decal> decalTemplate, engine::Vector3 position, std::optional<float> delayToDestroy,
            engine::Vector3 scale)
      : decal_template_(std::move(decalTemplate)),
        position_(position),
        delay_to_destroy_(delayToDestroy),
        scale_(scale) {}

  const std::shared_ptr<Decal>& DecalTemplate() const noexcept { return decal_template_; }
  engine::Vector3 Position() const noexcept { return position_; }
  std::optional<float> DelayToDestroy() const noexcept { return delay_to_destroy_; }
  engine::Vector3 Scale() const noexcept { return scale_; }

 private:
  std::shared_ptr<Decal> decal_template_;
  engine::Vector3 position_;
  std::optional<float> delay_to_destroy_;
  engine::Vector3 scale_;
};

class LineDecalStartData {
 public:
  // `id` is chosen by the requester and unique among running lines; the line's end rides on
  // `followTarget` until the matching end request (or until the target is gone).
  LineDecalStartData(std::shared_ptr<LineDecal> decalTemplate, engine::Vector3 position, std::int32_t id,
                     engine::Handle<engine::Transform> followTarget)
      : decal_template_(std::move(decalTemplate)), position_(position), id_(id), follow_target_(followTarget) {}
  LineDecalStartData(std::shared_ptr<LineDecal> decalTemplate, engine::Vector3 position, std::int32_t id,
                     engine::Transform& followTarget)
      : LineDecalStartData(
            std::move(decalTemplate), position, id,
            engine::Handle<engine::Transform>(followTarget.GetGameObject().GetComponent<engine::Transform>())) {}

  const std::shared_ptr<LineDecal>& DecalTemplate() const noexcept { return decal_template_; }
  engine::Vector3 Position() const noexcept { return position_; }
  std::int32_t Id() const noexcept { return id_; }
  const engine::Handle<engine::Transform>& FollowTarget() const noexcept { return follow_target_; }

 private:
  std::shared_ptr<LineDecal> decal_template_;
  engine::Vector3 position_;
  std::int32_t id_;
  engine::Handle<engine::Transform> follow_target_;
};

class LineDecalEndData {
 public:
  explicit LineDecalEndData(std::int32_t id) : id_(id) {}
  std::int32_t Id() const noexcept { return id_; }

 private:
  std::int32_t id_;
};

}  // namespace quillmoor::terrain
