#pragma once
// A named pool of copies of templates (scene objects, their components, or plain objects).
//
// Taking reuses the idle copy returned longest ago, or makes a new one; returning puts the
// copy back idle under the manager's inactive "Idle" object, which hides it. Copies leave a
// pool only by clearing. A copy destroyed from outside is never handed out: a take skips
// and drops it. Main thread only.
//
// Component types: a take for GameObject copies the template; a take for a component type
// copies the template and hands out the copy's component of that type. Any other type is a
// plain object made by its parameterless constructor.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/pools/pool_unit.h"

namespace quillmoor::framework {

class Pool;
class PoolManager;

// The copies of one template.
class UnitGroup {
 public:
  explicit UnitGroup(Pool& pool) : pool_(&pool) {}
  UnitGroup(const UnitGroup&) = delete;
  UnitGroup& operator=(const UnitGroup&) = delete;

  Pool& GetPool() const noexcept { return *pool_; }

  // The template scene object: a component template stores its object; a plain template
  // leaves it empty; a null one is ignored. A second template is refused with the engine
  // error "You can't reset the template!" and the first is kept.
  void SetTemplate(const engine::Object* templateObject);
  const std::shared_ptr<const engine::GameObject>& GetTemplate() const noexcept { return template_; }

  bool GetRestoreComponents() const noexcept { return restore_components_; }
  void SetRestoreComponents(bool value) noexcept { restore_components_ = value; }

  // Hands out the idle copy returned longest ago (dead copies skipped and dropped), else a
  // new one; null when none can be made or the copy is not a T.
  template <class T>
  std::shared_ptr<T> TakeUnit();

  // Puts a handed-out unit back idle; a unit that is not handed out is left alone.
  void RestoreUnit(const std::shared_ptr<PoolUnit>& unit);

  // Destroys every idle copy, and every handed-out one too with `clearWorkList`; true when
  // no copy is handed out any more. Copies destroyed from outside are dropped either way.
  bool Clear(bool clearWorkList = false);

  // Forgets a unit whose copy is dead, wherever it is listed.
  void DropUnit(const std::shared_ptr<PoolUnit>& unit);

  const std::deque<std::shared_ptr<PoolUnit>>& GetIdleList() const noexcept { return idle_list_; }
  const std::vector<std::shared_ptr<PoolUnit>>& GetWorkList() const noexcept { return work_list_; }

 private:
  template <class T>
  std::shared_ptr<PoolUnit> MakeUnit();
  void AddUnit(const std::shared_ptr<PoolUnit>& unit);
  void RemoveUnit(const std::shared_ptr<PoolUnit>& unit, bool destroyCopy);
  void PutToWork(const std::shared_ptr<PoolUnit>& unit);

  Pool* pool_;
  std::deque<std::shared_ptr<PoolUnit>> idle_list_;
  std::vector<std::shared_ptr<PoolUnit>> work_list_;
  std::shared_ptr<const engine::GameObject> template_;
  bool restore_components_ = true;
};

class Pool {
 public:
  Pool(std::weak_ptr<PoolManager> manager, std::string name);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  const std::string& GetName() const noexcept { return name_; }
  // Null once the manager is gone.
  std::shared_ptr<PoolManager> GetPoolManager() const { return pool_manager_.lock(); }

  // The template's group (made on first use), then its TakeUnit<T>().
  template <class T, class U>
  std::shared_ptr<T> TakeObject(const U* templateObject) {
    return GetUnitGroup<T>(templateObject).template TakeUnit<T>();
  }
  template <class T, class U>
  std::shared_ptr<T> TakeObject(const std::shared_ptr<U>& templateObject) {
    return TakeObject<T>(templateObject.get());
  }
  std::shared_ptr<engine::GameObject> TakeSceneObject(const engine::GameObject* templateObject) {
    return TakeObject<engine::GameObject>(templateObject);
  }
  std::shared_ptr<engine::GameObject> TakeSceneObject(const std::shared_ptr<engine::GameObject>& templateObject) {
    return TakeObject<engine::GameObject>(templateObject.get());
  }

  // True when `target` is a live copy made by this pool (it is returned to its group; a copy
  // already idle stays as it is). False for anything else, which is left alone.
  template <class U>
  bool Restore(const U* target) {
    return RestoreIdentity(pools_detail::IdentityOf(target));
  }
  template <class U>
  bool Restore(const std::shared_ptr<U>& target) {
    return Restore(target.get());
  }

  // The template's group, made with empty lists and the pool's default restore flag.
  template <class T, class U>
  UnitGroup& GetUnitGroup(const U* templateObject) {
    const std::int32_t key = pools_detail::TemplateKeyOf(templateObject);
    if (auto found = pool_cache_.find(key); found != pool_cache_.end()) return *found->second;
    auto group = std::make_unique<UnitGroup>(*this);
    if constexpr (std::is_base_of_v<engine::Object, U>) {
      group->SetTemplate(templateObject);
    } else if constexpr (std::is_polymorphic_v<U>) {
      group->SetTemplate(dynamic_cast<const engine::Object*>(templateObject));
    }
    group->SetRestoreComponents(restore_components_by_default_);
    return *pool_cache_.emplace(key, std::move(group)).first->second;
  }
  // The group of a template, or null.
  template <class U>
  UnitGroup* FindUnitGroup(const U* templateObject) const {
    auto found = pool_cache_.find(pools_detail::TemplateKeyOf(templateObject));
    return found == pool_cache_.end() ? nullptr : found->second.get();
  }

  // Removes the template's group when its Clear reports it empty.
  template <class U>
  void ClearGroup(const U* templateObject, bool clearWorkList = false) {
    ClearGroupByKey(pools_detail::TemplateKeyOf(templateObject), clearWorkList);
  }
  template <class U>
  void ClearGroup(const std::shared_ptr<U>& templateObject, bool clearWorkList = false) {
    ClearGroup(templateObject.get(), clearWorkList);
  }
  // Clears every group, removing those that end empty; true when none is left.
  bool Clear(bool clearWorkList = false);

  void SetRestoreComponentsByDefault(bool value, bool applyForAlreadyCreatedGroups = true);
  bool GetRestoreComponentsByDefault() const noexcept { return restore_components_by_default_; }
  template <class T, class U>
  void SetRestoreComponentsForObject(const U* templateObject, bool value) {
    GetUnitGroup<T>(templateObject).SetRestoreComponents(value);
  }

  // Copies made minus copies destroyed.
  std::int32_t GetCreatedCount() const noexcept { return created_count_; }
  void SetCreatedCount(std::int32_t value) noexcept { created_count_ = value; }
  int GetGroupCount() const noexcept { return static_cast<int>(pool_cache_.size()); }

  // Bookkeeping of the groups.
  void RecordUnit(const std::shared_ptr<PoolUnit>& unit);
  void ForgetUnit(const PoolUnit& unit);
  // Where handed-out and idle copies are parented; null when the manager is gone.
  engine::Transform* GetWorkAnchor() const;
  engine::Transform* GetIdleAnchor() const;

 private:
  bool RestoreIdentity(const void* identity);
  void ClearGroupByKey(std::int32_t key, bool clearWorkList);

  std::weak_ptr<PoolManager> pool_manager_;
  std::string name_;
  std::unordered_map<std::int32_t, std::unique_ptr<UnitGroup>> pool_cache_;
  std::unordered_map<const void*, std::shared_ptr<PoolUnit>> unit_group_mark_;
  bool restore_components_by_default_ = true;
  std::int32_t created_count_ = 0;
};

template <class T>
std::shared_ptr<T> UnitGroup::TakeUnit() {
  std::shared_ptr<PoolUnit> unit;
  while (!idle_list_.empty()) {
    auto candidate = idle_list_.front();
    if (candidate->IsAlive()) {
      unit = std::move(candidate);
      idle_list_.pop_front();
      break;
    }
    DropUnit(candidate);
  }
  if (!unit) {
    unit = MakeUnit<T>();
    if (!unit) return nullptr;
  }
  PutToWork(unit);
  return unit->GetTarget<T>();
}

template <class T>
std::shared_ptr<PoolUnit> UnitGroup::MakeUnit() {
  std::shared_ptr<PoolUnit> unit;
  if constexpr (std::is_same_v<T, engine::GameObject> || std::is_base_of_v<engine::Component, T>) {
    if (!engine::IsAlive(template_)) return nullptr;
    auto copy = engine::Instantiate(*template_);
    if (!copy) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      unit = PoolUnit::ForSceneCopy(copy);
    } else {
      auto component = copy->GetComponent<T>();
      if (!component) {
        engine::Destroy(*copy);
        return nullptr;
      }
      unit = PoolUnit::ForSceneCopy(std::static_pointer_cast<engine::Object>(component));
    }
  } else if constexpr (std::is_default_constructible_v<T>) {
    unit = PoolUnit::ForPlainObject(std::make_shared<T>());
  } else {
    return nullptr;
  }
  AddUnit(unit);
  return unit;
}

}  // namespace quillmoor::framework
