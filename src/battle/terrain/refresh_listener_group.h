#pragma once
// Ground-refresh listeners of one kind that subscribe one right after another share one hub entry:
// every refresh then calls T::RefreshMembers once with the members in the order they joined, instead
// of a callback per member. A member joins the newest group of its hub only while no other
// subscription came after that group's last member, so the hub calls everybody in the order separate
// entries would have. Main thread only.
//
// Whether another subscription came in between is told by a probe: the hub numbers its tokens in
// subscription order (CallbackList), so a probe right after the group's last probe gets the next
// number exactly when nobody subscribed meanwhile. A group whose hub entry is gone (a hub torn down
// with members still in) is never joined again: another hub could come to the same address.

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/terrain/terrain_events.h"

namespace quillmoor::terrain {

template <class T>
class RefreshListenerGroup {
 public:
  RefreshListenerGroup(const RefreshListenerGroup&) = delete;
  RefreshListenerGroup& operator=(const RefreshListenerGroup&) = delete;

  // Adds `member` behind the members of the hub's newest group when nothing subscribed after it,
  // else opens a new group with a hub entry of its own. The hub must outlive the membership.
  static RefreshListenerGroup* Join(IReadOnlyTerrainEvents& hub, T& member) {
    std::vector<std::unique_ptr<RefreshListenerGroup>>& groups = Groups();
    const int probe = Probe(hub);
    for (auto& group : groups) {
      if (group->hub_ != &hub || group->entry_.expired() || probe != group->probe_ + 1) continue;
      group->probe_ = probe;
      group->Add(member);
      return group.get();
    }
    auto group = std::unique_ptr<RefreshListenerGroup>(new RefreshListenerGroup(hub));
    RefreshListenerGroup* raw = group.get();
    raw->Add(member);
    // The entry's callback holds `entry`: it lives exactly as long as the hub keeps the entry.
    auto entry = std::make_shared<char>(0);
    raw->entry_ = entry;
    raw->token_ =
        hub.SubscribeOnTerrainRefreshed([raw, entry](TerrainRefreshData& change) { raw->Raise(change); });
    raw->probe_ = Probe(hub);
    groups.push_back(std::move(group));
    return raw;
  }

  // Takes `member` out; the last one out closes the group and its hub entry. A refresh being raised
  // still calls the members it started with.
  void Leave(T& member) {
    auto next = std::make_shared<std::vector<T*>>(*members_);
    next->erase(std::remove(next->begin(), next->end(), &member), next->end());
    members_ = std::move(next);
    if (!members_->empty()) return;
    hub_->UnsubscribeOnTerrainRefreshed(token_);
    std::vector<std::unique_ptr<RefreshListenerGroup>>& groups = Groups();
    groups.erase(std::find_if(groups.begin(), groups.end(), [this](const auto& group) { return group.get() == this; }));
  }

  const std::vector<T*>& Members() const noexcept { return *members_; }

 private:
  explicit RefreshListenerGroup(IReadOnlyTerrainEvents& hub)
      : hub_(&hub), members_(std::make_shared<std::vector<T*>>()) {}

  static std::vector<std::unique_ptr<RefreshListenerGroup>>& Groups() {
    static std::vector<std::unique_ptr<RefreshListenerGroup>> groups;
    return groups;
  }

  static int Probe(IReadOnlyTerrainEvents& hub) {
    const int token = hub.SubscribeOnTerrainRefreshed([](TerrainRefreshData&) {});
    hub.UnsubscribeOnTerrainRefreshed(token);
    return token;
  }

  void Add(T& member) {
    auto next = std::make_shared<std::vector<T*>>(*members_);
    next->push_back(&member);
    members_ = std::move(next);
  }

  void Raise(TerrainRefreshData& change) const {
    // The members as the raise began: one leaving meanwhile (and even this group closing) changes
    // nothing for this call, as with separate entries.
    const std::shared_ptr<const std::vector<T*>> members = members_;
    T::RefreshMembers(*members, change);
  }

  IReadOnlyTerrainEvents* hub_;
  int token_ = 0;
  int probe_ = 0;
  std::weak_ptr<char> entry_;
  std::shared_ptr<const std::vector<T*>> members_;
};

}  // namespace quillmoor::terrain
