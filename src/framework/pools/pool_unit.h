#pragma once
// One copy a pool made, and whether it is idle or handed out.
//
// A copy that lives in a scene (a GameObject, or a component of one) is owned by the scene
// and held here only weakly, so a copy destroyed from outside reads as dead instead of
// dangling. A plain object is owned by its unit.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/object.h"

namespace quillmoor::engine {
class Component;
class GameObject;
}

namespace quillmoor::framework {

class UnitGroup;

enum class PoolUnitStateType { None = 0, Idle = 1, Work = 2 };

namespace pools_detail {

// The address that names an object whatever base it is seen through.
template <class U>
const void* IdentityOf(const U* object) noexcept {
  if (object == nullptr) return nullptr;
  if constexpr (std::is_polymorphic_v<U>) {
    return dynamic_cast<const void*>(object);
  } else {
    return static_cast<const void*>(object);
  }
}

// The template key: an engine object's instance id, any other object's hash code.
template <class U>
std::int32_t TemplateKeyOf(const U* object) noexcept {
  if (object == nullptr) return 0;
  if constexpr (std::is_base_of_v<engine::Object, U>) {
    return static_cast<const engine::Object*>(object)->GetInstanceId();
  } else {
    if constexpr (std::is_polymorphic_v<U>) {
      if (auto* engineObject = dynamic_cast<const engine::Object*>(object)) return engineObject->GetInstanceId();
    }
    const std::size_t hash = std::hash<const void*>()(IdentityOf(object));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32)));
  }
}

}  // namespace pools_detail

class PoolUnit {
 public:
  // A GameObject or a component: held weakly.
  static std::shared_ptr<PoolUnit> ForSceneCopy(const std::shared_ptr<engine::Object>& copy);
  // A plain object: owned by the unit.
  template <class T>
  static std::shared_ptr<PoolUnit> ForPlainObject(std::shared_ptr<T> copy) {
    auto unit = std::shared_ptr<PoolUnit>(new PoolUnit());
    unit->identity_ = pools_detail::IdentityOf(copy.get());
    unit->plain_type_ = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<engine::Object, T>) unit->plain_engine_object_ = copy.get();
    unit->plain_target_ = std::move(copy);
    return unit;
  }

  PoolUnitStateType State = PoolUnitStateType::Idle;

  UnitGroup* GetParentList() const noexcept { return parent_list_; }
  void SetParentList(UnitGroup* group) noexcept { parent_list_ = group; }

  // False once the copy was destroyed or released.
  bool IsAlive() const noexcept;
  bool IsSceneCopy() const noexcept { return plain_target_ == nullptr; }

  // The copy as a T; null when it is dead or not a T.
  template <class T>
  std::shared_ptr<T> GetTarget() const {
    if (!IsAlive()) return nullptr;
    if (plain_target_ != nullptr) {
      if (plain_type_ != std::type_index(typeid(T))) return nullptr;
      return std::static_pointer_cast<T>(plain_target_);
    }
    if constexpr (std::is_polymorphic_v<T>) {
      return std::dynamic_pointer_cast<T>(scene_target_.Lock());
    } else {
      return nullptr;
    }
  }

  // The scene object of a live scene copy (the copy itself or its component's object).
  std::shared_ptr<engine::GameObject> GetSceneObject() const;

  // The copy's address as recorded by its pool.
  const void* GetIdentity() const noexcept { return identity_; }

 private:
  PoolUnit() = default;

  engine::Handle<engine::Object> scene_target_;
  // The scene copy seen as a component or as an object, cast once as the unit is made: while the
  // handle locks, it is the same copy.
  const engine::Component* scene_component_ = nullptr;
  bool scene_is_object_ = false;
  std::shared_ptr<void> plain_target_;
  std::type_index plain_type_ = std::type_index(typeid(void));
  const engine::Object* plain_engine_object_ = nullptr;
  const void* identity_ = nullptr;
  UnitGroup* parent_list_ = nullptr;
};

}  // namespace quillmoor::framework
