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
//
// A raise calls the entries the hub had as it began, and a joining or leaving member must not change
// that raise either, even before the group's turn in it: the hub entry's callback calls the members
// it was copied with, and the hub copies every entry of its list at each change of it (CallbackList),
// so a join or leave makes the hub copy them (a probe) and only raises begun after it see the change.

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
      group->Add(member);
      group->probe_ = Probe(hub);  // the hub's entries copied with the new member
      return group.get();
    }
    auto group = std::unique_ptr<RefreshListenerGroup>(new RefreshListenerGroup(hub));
    RefreshListenerGroup* raw = group.get();
    raw->Add(member);
    // The entry's callback holds `entry`: it lives exactly as long as the hub keeps the entry.
    auto entry = std::make_shared<char>(0);
    raw->entry_ = entry;
    raw->token_ = hub.SubscribeOnTerrainRefreshed(Callback(*raw, std::move(entry)));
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
    if (!members_->empty()) {
      if (entry_.expired()) return;
      // The hub's entries copied without the member; still the hub's newest group when it was before.
      const int probe = Probe(*hub_);
      if (probe == probe_ + 1) probe_ = probe;
      return;
    }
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

  // The hub entry's callback: the members as the group had them when the hub made this copy. Copies
  // are made only from the hub's current list, which holds the entry only while the group lives.
  class Callback {
   public:
    Callback(const RefreshListenerGroup& group, std::shared_ptr<char> entry)
        : group_(&group), entry_(std::move(entry)), members_(group.members_) {}
    Callback(const Callback& other) : group_(other.group_), entry_(other.entry_), members_(group_->members_) {}
    Callback& operator=(const Callback&) = delete;
    // Holds its members while it runs: one leaving meanwhile (and even this group closing) changes
    // nothing for this call.
    void operator()(TerrainRefreshData& change) const { T::RefreshMembers(*members_, change); }

   private:
    const RefreshListenerGroup* group_;
    std::shared_ptr<char> entry_;
    std::shared_ptr<const std::vector<T*>> members_;
  };

  IReadOnlyTerrainEvents* hub_;
  int token_ = 0;
  int probe_ = 0;
  std::weak_ptr<char> entry_;
  std::shared_ptr<const std::vector<T*>> members_;
};

}  // namespace quillmoor::terrain
