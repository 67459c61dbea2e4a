/*
 * Keeps the books for pooled copies: a group lists its idle and working units, while the pool maps
 * each copy's address to its unit and counts the copies. A take ends in PutToWork; a return looks
 * the unit up by address and passes it to its group's RestoreUnit. Lists, map, count and unit
 * state have to change together, so a unit leaving a group goes through RemoveUnit.
 */
#include "framework/pools/pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/pools/pool_contracts.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::framework {

// --- UnitGroup ---

void UnitGroup::SetTemplate(const engine::Object* templateObject) {
  // Only a live template blocks the change; one that is unset or already destroyed can be
  // replaced.
  if (engine::IsAlive(template_)) {
    engine::LogError("You can't reset the template!");
    return;
  }
  if (templateObject == nullptr) return;
  if (auto* object = dynamic_cast<const engine::GameObject*>(templateObject)) {
    template_ = object->GetPtr();
  } else if (auto* component = dynamic_cast<const engine::Component*>(templateObject)) {
    if (const engine::GameObject* owner = component->TryGetGameObject()) template_ = owner->GetPtr();
  }
}

// Registers the unit with the pool but puts it on neither list; TakeUnit calls PutToWork straight
// after.
void UnitGroup::AddUnit(const std::shared_ptr<PoolUnit>& unit) {
  unit->State = PoolUnitStateType::Idle;
  unit->SetParentList(this);
  pool_->RecordUnit(unit);
}

void UnitGroup::PutToWork(const std::shared_ptr<PoolUnit>& unit) {
  work_list_.push_back(unit);
  unit->State = PoolUnitStateType::Work;
  if (auto object = unit->GetSceneObject()) {
    if (engine::Transform* anchor = pool_->GetWorkAnchor()) object->GetTransform().SetParent(anchor, true);
  }
}

void UnitGroup::RestoreUnit(const std::shared_ptr<PoolUnit>& unit) {
  // A second return of the same copy stops here, its state being Idle already, so it can't be
  // listed twice and handed to two takers.
  if (!unit || unit->State != PoolUnitStateType::Work || unit->GetParentList() != this) return;
  auto found = std::find(work_list_.begin(), work_list_.end(), unit);
  if (found == work_list_.end()) return;
  work_list_.erase(found);
  // Added at the back while TakeUnit takes from the front: return A, then B, and the next take
  // gives A.
  idle_list_.push_back(unit);
  unit->State = PoolUnitStateType::Idle;
  auto object = unit->GetSceneObject();
  if (!object) return;
  if (restore_components_) {
    // Runs before the move to the idle anchor, so the components are restored while the object is
    // still where it was used.
    for (const auto& restorable : object->GetComponents<IPoolRestorable>()) restorable->Restore();
  }
  if (engine::Transform* anchor = pool_->GetIdleAnchor()) object->GetTransform().SetParent(anchor, true);
}

// The caller must have taken the unit off its list already; this updates only the map, the count,
// the unit and, if asked, the scene copy.
void UnitGroup::RemoveUnit(const std::shared_ptr<PoolUnit>& unit, bool destroyCopy) {
  pool_->ForgetUnit(*unit);
  if (destroyCopy) {
    if (auto object = unit->GetSceneObject()) engine::Destroy(*object);
  }
  pool_->SetCreatedCount(pool_->GetCreatedCount() - 1);
  unit->State = PoolUnitStateType::None;
  unit->SetParentList(nullptr);
}

// `unit` must not refer to the list's own element, since the erase below would end it before
// RemoveUnit uses it.
void UnitGroup::DropUnit(const std::shared_ptr<PoolUnit>& unit) {
  if (!unit || unit->GetParentList() != this) return;
  if (auto idle = std::find(idle_list_.begin(), idle_list_.end(), unit); idle != idle_list_.end()) {
    idle_list_.erase(idle);
  } else if (auto work = std::find(work_list_.begin(), work_list_.end(), unit); work != work_list_.end()) {
    work_list_.erase(work);
  } else {
    return;
  }
  RemoveUnit(unit, false);
}

bool UnitGroup::Clear(bool clearWorkList) {
  while (!idle_list_.empty()) {
    // Copied first because pop_back destroys the list's own pointer.
    auto unit = idle_list_.back();
    idle_list_.pop_back();
    RemoveUnit(unit, true);
  }
  // Runs backwards so that an erase shifts only entries already visited: dropping index 2 leaves 1
  // and 0 in place.
  for (std::size_t i = work_list_.size(); i-- > 0;) {
    auto unit = work_list_[i];
    if (!clearWorkList && unit->IsAlive()) continue;
    work_list_.erase(work_list_.begin() + static_cast<std::ptrdiff_t>(i));
    RemoveUnit(unit, true);
  }
  return work_list_.empty();
}

// --- Pool ---

Pool::Pool(std::weak_ptr<PoolManager> manager, std::string name)
    : pool_manager_(std::move(manager)), name_(std::move(name)) {}

void Pool::RecordUnit(const std::shared_ptr<PoolUnit>& unit) {
  // An entry at the same address can only be a copy that died without the pool noticing.
  if (auto found = unit_group_mark_.find(unit->GetIdentity()); found != unit_group_mark_.end()) {
    auto stale = found->second;
    if (UnitGroup* group = stale->GetParentList()) {
      // This also erases the map entry and lowers the count, so a count of 3 goes to 2 and back to
      // 3 with the new copy.
      group->DropUnit(stale);
    } else {
      unit_group_mark_.erase(found);
    }
  }
  ++created_count_;
  unit_group_mark_[unit->GetIdentity()] = unit;
}

void Pool::ForgetUnit(const PoolUnit& unit) {
  auto found = unit_group_mark_.find(unit.GetIdentity());
  // Erases the entry only if it holds this very unit, not another one recorded under the same
  // address.
  if (found != unit_group_mark_.end() && found->second.get() == &unit) unit_group_mark_.erase(found);
}

bool Pool::RestoreIdentity(const void* identity) {
  if (identity == nullptr) return false;
  auto found = unit_group_mark_.find(identity);
  if (found == unit_group_mark_.end()) return false;
  // A copy of the pointer, as DropUnit may erase the map entry that `found` points to.
  auto unit = found->second;
  UnitGroup* group = unit->GetParentList();
  if (group == nullptr) return false;
  if (!unit->IsAlive()) {
    group->DropUnit(unit);
    return false;
  }
  group->RestoreUnit(unit);
  return true;
}

void Pool::ClearGroupByKey(std::int32_t key, bool clearWorkList) {
  auto found = pool_cache_.find(key);
  if (found == pool_cache_.end()) return;
  // A group with copies still handed out must stay, because their units point back to it for their
  // return.
  if (found->second->Clear(clearWorkList)) pool_cache_.erase(key);
}

bool Pool::Clear(bool clearWorkList) {
  // The keys are gathered first because ClearGroupByKey can erase from the map, which would break
  // a loop running over it.
  std::vector<std::int32_t> keys;
  keys.reserve(pool_cache_.size());
  for (const auto& [key, group] : pool_cache_) keys.push_back(key);
  for (std::int32_t key : keys) ClearGroupByKey(key, clearWorkList);
  return pool_cache_.empty();
}

void Pool::SetRestoreComponentsByDefault(bool value, bool applyForAlreadyCreatedGroups) {
  // Groups made later take this value in GetUnitGroup, whether or not existing ones are changed.
  restore_components_by_default_ = value;
  if (!applyForAlreadyCreatedGroups) return;
  for (auto& [key, group] : pool_cache_) group->SetRestoreComponents(value);
}

engine::Transform* Pool::GetWorkAnchor() const {
  auto manager = pool_manager_.lock();
  return manager ? &manager->GetWorkAnchor() : nullptr;
}

engine::Transform* Pool::GetIdleAnchor() const {
  auto manager = pool_manager_.lock();
  return manager ? &manager->GetIdleAnchor() : nullptr;
}

}  // namespace quillmoor::framework
