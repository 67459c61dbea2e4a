#pragma once
// The components of an item that follow its show, shown, hide and hidden phases. The list is
// set on the template ("followersContainer": {"lifecycleFollowers": [refs…]}); Initialize checks
// it and sorts the followers by the interfaces they implement. Each set holds a follower once
// and calls its members in the order they were added.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::ui {

class UiLifecycleFollowersContainer {
 public:
  // Set on the template.
  std::vector<std::shared_ptr<engine::Component>> lifecycleFollowers;

  // Throws UiException for a missing entry, an entry that is not a follower or a repeated one;
  // otherwise rebuilds the sets from the list (followers added at run time are dropped).
  void Initialize();
  // A follower already present changes nothing. Null is ignored.
  void AddFollower(const std::shared_ptr<IUiItemLifecycleFollower>& follower);
  void RemoveFollower(const IUiItemLifecycleFollower* follower);
  bool ContainsFollower(const IUiItemLifecycleFollower* follower) const;

  // A follower's exception stops the notification and passes through.
  void OnShow();
  void OnShown();
  void OnHide();
  void OnHidden();

  // Authoring: the list becomes every follower component under `root`, inactive ones included.
  void RefreshFollowers(const engine::GameObject& root);

 private:
  std::vector<std::shared_ptr<IUiItemLifecycleFollower>> followers_;
  std::vector<std::shared_ptr<IUiShowable>> showables_;
  std::vector<std::shared_ptr<IUiShownable>> shownables_;
  std::vector<std::shared_ptr<IUiHideable>> hideables_;
  std::vector<std::shared_ptr<IUiHiddenable>> hiddenables_;
};

}  // namespace quillmoor::ui

namespace quillmoor::engine {

// The container in a template: {"lifecycleFollowers": [{"ref": path, "component": type}, null, …]}.
template <>
struct FieldCodec<ui::UiLifecycleFollowersContainer> {
  using List = std::vector<std::shared_ptr<Component>>;
  static void Read(const nlohmann::json& json, ui::UiLifecycleFollowersContainer& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    if (auto found = json.find("lifecycleFollowers"); found != json.end())
      FieldCodec<List>::Read(*found, value.lifecycleFollowers, context);
  }
  static void Write(nlohmann::json& json, const ui::UiLifecycleFollowersContainer& value, WriteContext& context) {
    json = nlohmann::json::object();
    FieldCodec<List>::Write(json["lifecycleFollowers"], value.lifecycleFollowers, context);
  }
  static void Remap(ui::UiLifecycleFollowersContainer& value, const CloneContext& context) {
    FieldCodec<List>::Remap(value.lifecycleFollowers, context);
  }
};

}  // namespace quillmoor::engine
