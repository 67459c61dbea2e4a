#pragma once
// The one manager of the named pools, and the scene objects copies are parented under:
// "PoolManager" with the children "Work" (active, for handed-out copies) and "Idle"
// (inactive, hiding returned ones). The objects are not kept across scene changes; when they
// are gone (a scene change destroyed them) they are made again on next use. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "framework/pools/pool.h"

namespace quillmoor::framework {

class PoolManager : public std::enable_shared_from_this<PoolManager> {
  struct PassKey {};

 public:
  static constexpr std::string_view kDefaultPoolName = "Pool";

  // Made on first use, with its scene objects.
  static PoolManager& Instance();
  // Tests: forgets the manager (its scene objects are left to the scene).
  static void ResetInstance();

  explicit PoolManager(PassKey) {}
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // The pool "Pool", made on first use.
  std::shared_ptr<Pool> GetDefaultPool();
  // The pool of that name, made and added when missing.
  std::shared_ptr<Pool> MakePool(std::string_view poolName);
  // The pool of that name, or null.
  std::shared_ptr<Pool> GetPool(std::string_view poolName) const;

  // When the pool exists, its ClearGroup.
  template <class U>
  void ClearGroup(std::string_view poolName, const U* templateObject, bool clearWorkList = false) {
    if (auto pool = GetPool(poolName)) pool->ClearGroup(templateObject, clearWorkList);
  }
  void ClearPoolGroup(std::string_view poolName, const engine::GameObject* templateObject, bool clearWorkList = false) {
    ClearGroup(poolName, templateObject, clearWorkList);
  }
  // Removes the name when the pool is missing or its Clear leaves it empty.
  void ClearPool(std::string_view poolName, bool clearWorkList = false);

  engine::Transform& GetWorkAnchor();
  engine::Transform& GetIdleAnchor();
  // The "PoolManager" scene object.
  engine::GameObject& GetRootObject();

 private:
  void EnsureSceneObjects();

  std::unordered_map<std::string, std::shared_ptr<Pool>> pools_;
  std::shared_ptr<Pool> default_pool_;
  engine::Handle<engine::GameObject> root_;
  engine::Handle<engine::GameObject> work_;
  engine::Handle<engine::GameObject> idle_;
};

}  // namespace quillmoor::framework
