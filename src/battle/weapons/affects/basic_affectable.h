#pragma once
// The bookkeeping every affectable shares: its memory of the current act, which types hold it and
// its state-changed event. Implementers derive from it next to their kind interfaces and supply the
// position, the width and CanBeAffected; RaiseAffectStateChanged asks to be processed again.

#include <algorithm>
#include <bitset>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::weapons {

class BasicAffectable : public virtual IAffectable {
 public:
  void SetAffectedInCurrentActByType(AffectType type) override { acted_.set(Index(type)); }
  bool IsAffectedInCurrentActByType(AffectType type) const override { return acted_.test(Index(type)); }
  void ResetAffectMemory() override { acted_.reset(); }

  int SubscribeOnAffectStateChanged(StateChangedCallback callback) override {
    return on_state_changed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectStateChanged(int token) override { on_state_changed_.Unsubscribe(token); }
  bool IsAffectingByType(AffectType type) const override { return affecting_.test(Index(type)); }
  void SetIsAffectingByType(AffectType type, bool isAffecting) override { affecting_.set(Index(type), isAffecting); }

  std::size_t AffectStateChangedSubscribers() const { return on_state_changed_.Count(); }

 protected:
  void RaiseAffectStateChanged() { on_state_changed_.Raise(*this); }

 private:
  static constexpr std::size_t kTypes = 8;
  // Unknown values (from data) share the last slot rather than indexing out of range.
  static std::size_t Index(AffectType type) {
    const auto value = static_cast<std::size_t>(static_cast<std::int32_t>(type));
    return value < kTypes ? value : kTypes - 1;
  }

  std::bitset<kTypes> acted_;
  std::bitset<kTypes> affecting_;
  foundation::CallbackList<IAffectable&> on_state_changed_;
};

// The damage zones an IDamageAffectable holds, in the order they took it.
class HeldDamageAffects {
 public:
  const std::vector<IDamageAffect*>& Items() const noexcept { return items_; }
  void Add(IDamageAffect& affect) { items_.push_back(&affect); }
  // Drops the first of that type.
  void StopFirstOfType(AffectType type) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [type](IDamageAffect* held) { return held->AffectType() == type; });
    if (found != items_.end()) items_.erase(found);
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<IDamageAffect*> items_;
};

}  // namespace quillmoor::weapons
