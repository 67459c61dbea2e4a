#include "framework/pools/pool_unit.h"

#include "engine/scene/game_object.h"

namespace quillmoor::framework {

std::shared_ptr<PoolUnit> PoolUnit::ForSceneCopy(const std::shared_ptr<engine::Object>& copy) {
  auto unit = std::shared_ptr<PoolUnit>(new PoolUnit());
  unit->identity_ = pools_detail::IdentityOf(copy.get());
  unit->scene_target_ = engine::Handle<engine::Object>(copy);
  unit->scene_component_ = dynamic_cast<const engine::Component*>(copy.get());
  unit->scene_is_object_ = dynamic_cast<const engine::GameObject*>(copy.get()) != nullptr;
  return unit;
}

bool PoolUnit::IsAlive() const noexcept {
  if (plain_target_ != nullptr) return plain_engine_object_ == nullptr || !plain_engine_object_->IsDestroyed();
  auto target = scene_target_.Lock();
  if (!target) return false;
  // A component taken off its object counts as gone with it.
  if (scene_component_ != nullptr) return engine::IsAlive(scene_component_->TryGetGameObject());
  return true;
}

std::shared_ptr<engine::GameObject> PoolUnit::GetSceneObject() const {
  if (plain_target_ != nullptr) return nullptr;
  // One lock for both questions: whether the copy lives (as IsAlive asks) and what its object is.
  auto target = scene_target_.Lock();
  if (!target) return nullptr;
  if (scene_is_object_) return std::static_pointer_cast<engine::GameObject>(std::move(target));
  if (scene_component_ != nullptr && engine::IsAlive(scene_component_->TryGetGameObject()))
    return scene_component_->GetGameObjectPtr();
  return nullptr;
}

}  // namespace quillmoor::framework
