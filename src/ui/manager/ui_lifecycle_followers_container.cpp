/*
 * Checks and sorts an item's followers, then passes each phase to the ones that implement its
 * interface. Initialize turns the template's list into the sets, AddFollower and RemoveFollower
 * keep the sets in step, and the four phase methods each walk one set. The public list and the
 * sets are separate: changing the list has no effect on notifications until Initialize runs again.
 */
#include "ui/manager/ui_lifecycle_followers_container.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "contracts/ui/ui_exception.h"

namespace quillmoor::ui {
namespace {

template <class T>
void AddOnce(std::vector<std::shared_ptr<T>>& set, const std::shared_ptr<T>& member) {
  // AddFollower passes cast results straight in, so null here means the follower lacks that
  // interface.
  if (!member) return;
  for (const auto& existing : set)
    if (existing.get() == member.get()) return;
  set.push_back(member);
}

template <class T>
void RemoveFrom(std::vector<std::shared_ptr<T>>& set, const IUiItemLifecycleFollower* follower) {
  std::erase_if(set, [follower](const auto& member) {
    // Converted to the common base first, because with several interfaces the T part of an object
    // can sit at another address than its follower part.
    return static_cast<const IUiItemLifecycleFollower*>(member.get()) == follower;
  });
}

// Members are copied first: a follower may add or remove followers while it is called.
template <class T, class Call>
void Notify(const std::vector<std::shared_ptr<T>>& set, Call call) {
  // The copy also shares ownership: a follower removed during the round stays alive and is still
  // called in it, while an added one waits for the next.
  const auto snapshot = set;
  for (const auto& member : snapshot) call(*member);
}

}  // namespace

void UiLifecycleFollowersContainer::Initialize() {
  // All checks run before any set is cleared, so a throw leaves the earlier followers in place. An
  // empty list is valid and leaves every set empty.
  const bool anyMissing = std::any_of(lifecycleFollowers.begin(), lifecycleFollowers.end(),
                                      [](const auto& component) { return !engine::IsAlive(component); });
  if (anyMissing) throw UiException("One or more followers is null.");
  const bool anyNotFollower = std::any_of(lifecycleFollowers.begin(), lifecycleFollowers.end(), [](const auto& c) {
    return dynamic_cast<IUiItemLifecycleFollower*>(c.get()) == nullptr;
  });
  if (anyNotFollower) throw UiException("One or more followers is not followers.");
  for (std::size_t i = 0; i < lifecycleFollowers.size(); ++i)
    for (std::size_t j = i + 1; j < lifecycleFollowers.size(); ++j)
      if (lifecycleFollowers[i] == lifecycleFollowers[j]) throw UiException("Duplicates is not allowed");

  followers_.clear();
  showables_.clear();
  shownables_.clear();
  hideables_.clear();
  hiddenables_.clear();
  for (const auto& component : lifecycleFollowers)
    AddFollower(std::dynamic_pointer_cast<IUiItemLifecycleFollower>(component));
}

void UiLifecycleFollowersContainer::AddFollower(const std::shared_ptr<IUiItemLifecycleFollower>& follower) {
  if (!follower || ContainsFollower(follower.get())) return;
  followers_.push_back(follower);
  // A failed cast adds nothing, so a follower with only IUiShowable and IUiHideable ends up in
  // followers_, showables_ and hideables_.
  AddOnce(showables_, std::dynamic_pointer_cast<IUiShowable>(follower));
  AddOnce(shownables_, std::dynamic_pointer_cast<IUiShownable>(follower));
  AddOnce(hideables_, std::dynamic_pointer_cast<IUiHideable>(follower));
  AddOnce(hiddenables_, std::dynamic_pointer_cast<IUiHiddenable>(follower));
}

void UiLifecycleFollowersContainer::RemoveFollower(const IUiItemLifecycleFollower* follower) {
  // Removal covers all five sets; a follower left in a phase set would still be called although
  // ContainsFollower denies it.
  RemoveFrom(followers_, follower);
  RemoveFrom(showables_, follower);
  RemoveFrom(shownables_, follower);
  RemoveFrom(hideables_, follower);
  RemoveFrom(hiddenables_, follower);
}

bool UiLifecycleFollowersContainer::ContainsFollower(const IUiItemLifecycleFollower* follower) const {
  return std::any_of(followers_.begin(), followers_.end(),
                     [follower](const auto& member) { return member.get() == follower; });
}

void UiLifecycleFollowersContainer::OnShow() {
  Notify(showables_, [](IUiShowable& f) { f.OnShow(); });
}
void UiLifecycleFollowersContainer::OnShown() {
  Notify(shownables_, [](IUiShownable& f) { f.OnShown(); });
}
void UiLifecycleFollowersContainer::OnHide() {
  Notify(hideables_, [](IUiHideable& f) { f.OnHide(); });
}
void UiLifecycleFollowersContainer::OnHidden() {
  Notify(hiddenables_, [](IUiHiddenable& f) { f.OnHidden(); });
}

void UiLifecycleFollowersContainer::RefreshFollowers(const engine::GameObject& root) {
  lifecycleFollowers.clear();
  for (const auto& component : root.GetComponentsInChildren<engine::Component>(true))
    if (dynamic_cast<IUiItemLifecycleFollower*>(component.get()) != nullptr) lifecycleFollowers.push_back(component);
}

}  // namespace quillmoor::ui
