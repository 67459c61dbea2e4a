/*
 * Keeps one class-wide data-state service in a mutex-guarded slot and forwards its operations to a
 * value tree mirrored in the preferences store. Reads try the tree first and fall back to the
 * store; writes and removals reach the store before the tree. The mutex covers only the slot, not
 * the tree.
 */
#include "framework/datastate/data_state_service.h"

#include "engine/storage/preferences_store.h"
#include "framework/container/services.h"

namespace quillmoor::framework {
namespace {

std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<IDataStateService>& InstanceSlot() {
  static std::shared_ptr<IDataStateService> instance;
  return instance;
}

}  // namespace

std::shared_ptr<IDataStateService> DataStateService::Instance() {
  {
    std::lock_guard lock(InstanceMutex());
    if (InstanceSlot()) return InstanceSlot();
  }
  // Resolving may construct services; keep the lock out of it.
  std::shared_ptr<IDataStateService> resolved = Services::GetService<IDataStateService>();
  std::shared_ptr<DataStateService> created;
  {
    std::lock_guard lock(InstanceMutex());
    // The slot may have been filled while the lock was released, so it is checked again; the first
    // service stored wins.
    if (InstanceSlot()) return InstanceSlot();
    if (!resolved) {
      created = std::make_shared<DataStateService>();
      resolved = created;
    }
    InstanceSlot() = resolved;
  }
  // Runs after the slot is filled and the lock released: the mutex is not recursive, so a call to
  // Instance from inside the registration would deadlock under it, while here it gets this same
  // service.
  if (created) Services::CreateServiceSingleton<IDataStateService, DataStateService>(created);
  return resolved;
}

void DataStateService::SetInstance(std::shared_ptr<IDataStateService> instance) {
  std::lock_guard lock(InstanceMutex());
  InstanceSlot() = std::move(instance);
}

void DataStateService::InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                                         ErrorCallback /*onErrorCallback*/) {
  const auto resolved = framework::GetService<IDataStateService>(container);
  if (!resolved) {
    auto self = std::dynamic_pointer_cast<DataStateService>(shared_from_this());
    std::lock_guard lock(InstanceMutex());
    InstanceSlot() = std::move(self);
  } else if (auto earlier = std::dynamic_pointer_cast<DataStateService>(resolved);
             earlier && earlier.get() != this && state_->IsEmpty()) {
    // The pointer is shared, not the tree copied, so values and listeners set through either
    // service are seen by both.
    state_ = earlier->state_;
  }
  if (onCompleteCallback) onCompleteCallback();
}

void DataStateService::Remove(std::string_view path) {
  // Left in the store, the key would be read back into the tree by the next GetValue.
  CustomPlayerPrefs::Store().DeleteKey(path);
  state_->Remove(path);
}

void DataStateService::AddListener(std::string_view valueName, DataState::UpdateCallback callback) {
  state_->AddListener(valueName, std::move(callback));
}

void DataStateService::RemoveListener(std::string_view valueName) { state_->RemoveListener(valueName); }

// The default enters the tree too: with no stored key, asking with default 3 and later with 5
// gives 3 both times.
std::any DataStateService::GetValue(std::string_view path, std::any defaultValue, const DataStateValueType& type,
                                    const DataStatePrefsCodec& codec) {
  if (const std::any* stored = state_->Find(path)) return *stored;
  // Read into the tree through its set (so the path's listeners see it), never written back.
  state_->SetValue(path, codec.read(path, defaultValue), type);
  return *state_->Find(path);
}

const std::any* DataStateService::FindValue(std::string_view path) { return state_->Find(path); }

void DataStateService::SetValue(std::string_view path, std::any value, const DataStateValueType& type,
                                const DataStatePrefsCodec& codec, bool writeToPrefs) {
  // A value of another type at the path fails before the store is touched, so the store and
  // the tree never disagree.
  if (const std::any* current = state_->Find(path)) type.convert(*current);
  // Must precede the next line, which moves the value away; if writing throws, the tree keeps its
  // old value and no listener runs.
  if (writeToPrefs) codec.write(path, value);
  state_->SetValue(path, std::move(value), type);
}

}  // namespace quillmoor::framework
