/*
 * Keeps one process-wide manager that maps names to shared pools, and builds on demand the scene
 * objects that pooled copies hang under. The manager holds those objects only through handles, so
 * each anchor getter runs EnsureSceneObjects() before it locks one. The pools sit in the manager's
 * own map and so outlast a scene change.
 */
#include "framework/pools/pool_manager.h"

#include "engine/scene/transform.h"

namespace quillmoor::framework {

namespace {

std::shared_ptr<PoolManager>& InstanceSlot() {
  static std::shared_ptr<PoolManager> instance;
  return instance;
}

std::shared_ptr<engine::GameObject> MakeAnchor(const char* name, engine::Transform& parent) {
  auto anchor = engine::GameObject::Create(name, &parent);
  auto& transform = anchor->GetTransform();
  transform.SetLocalPosition(engine::Vector3::Zero());
  transform.SetLocalScale(engine::Vector3::One());
  transform.SetLocalRotation(0.0f);
  return anchor;
}

}  // namespace

PoolManager& PoolManager::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    slot = std::make_shared<PoolManager>(PassKey{});
    slot->EnsureSceneObjects();
  }
  return *slot;
}

void PoolManager::ResetInstance() { InstanceSlot().reset(); }

void PoolManager::EnsureSceneObjects() {
  if (!root_) {
    // A scene change took the old set with it; start a new one.
    root_ = engine::GameObject::Create("PoolManager");
    // Both anchors are dropped with the root, so the checks below build them under the new root.
    work_.Reset();
    idle_.Reset();
  }
  auto root = root_.Lock();
  if (!work_) work_ = MakeAnchor("Work", root->GetTransform());
  if (!idle_) {
    auto idle = MakeAnchor("Idle", root->GetTransform());
    idle->SetActive(false);
    idle_ = idle;
  }
}

engine::GameObject& PoolManager::GetRootObject() {
  EnsureSceneObjects();
  return *root_.Lock();
}

engine::Transform& PoolManager::GetWorkAnchor() {
  EnsureSceneObjects();
  return work_.Lock()->GetTransform();
}

engine::Transform& PoolManager::GetIdleAnchor() {
  EnsureSceneObjects();
  return idle_.Lock()->GetTransform();
}

std::shared_ptr<Pool> PoolManager::GetDefaultPool() {
  if (!default_pool_) default_pool_ = MakePool(kDefaultPoolName);
  return default_pool_;
}

std::shared_ptr<Pool> PoolManager::MakePool(std::string_view poolName) {
  std::string name(poolName);
  if (auto found = pools_.find(name); found != pools_.end()) return found->second;
  // weak_from_this() yields a usable pointer because Instance() creates the manager through a
  // shared_ptr. The pool takes its name before the next line moves that string into the map.
  auto pool = std::make_shared<Pool>(weak_from_this(), name);
  pools_.emplace(std::move(name), pool);
  return pool;
}

std::shared_ptr<Pool> PoolManager::GetPool(std::string_view poolName) const {
  auto found = pools_.find(std::string(poolName));
  return found == pools_.end() ? nullptr : found->second;
}

void PoolManager::ClearPool(std::string_view poolName, bool clearWorkList) {
  auto found = pools_.find(std::string(poolName));
  if (found == pools_.end()) return;
  // Erasing drops only the map's share: a caller still holding the pool keeps it alive, while a
  // later MakePool() of the name builds a new one.
  if (found->second->Clear(clearWorkList)) pools_.erase(found);
}

}  // namespace quillmoor::framework
