#pragma once
// A trajectory preview: where the selected weapon would fly for the aim source's current aim. The
// vehicle prepares it (hidden), initializes it for the selected weapon, shows it while its controls
// are enabled and steps it each frame through CustomUpdate; it is not registered for updates itself.
//
// Show fades in: AlphaMultiplier goes 0 → 1 over appearDuration after appearDelay, on the game
// clock; OnShown is raised at once, not after the fade. Every show or hide first kills the running
// fade (its tween id is the preview). A preview that is not visible never shows. While the developer
// override IsInGameAimDisabled has a value, each update hides (true) or force-shows (false) it.
//
// Fields of every kind: "trajectoryAnchor" (the preview's root object, active while shown),
// "anchorType" (the depth layer whose z its parts take; z is left as computed while no anchors
// container is set), "appearDelay", "appearDuration". Main thread only.

#include <cstdint>
#include <memory>

#include "battle/level/anchors.h"
#include "battle/vehicles/aiming/aim_source.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_changes.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::vehicles {

class BaseAimTrajectory : public engine::Component {
 public:
  ~BaseAimTrajectory() override;

  framework::MulticastEvent<BaseAimTrajectory*> OnShown;
  framework::MulticastEvent<BaseAimTrajectory*> OnShownForced;
  framework::MulticastEvent<BaseAimTrajectory*> OnHiddenForced;
  framework::MulticastEvent<BaseAimTrajectory*> OnDeinitialized;

  void CustomUpdate(float deltaTime);
  // `weapon` and `aimSource` must outlive the preview's use (until Deinitialize).
  virtual void Initialize(const weapons::ITrajectoryPredictable* weapon, IAimSource* aimSource, bool isVisible);
  virtual void Deinitialize();

  // Hides without an event.
  void Prepare();
  void Show();
  void ShowForced();
  void HideForced();

  const weapons::ITrajectoryPredictable* SelectedWeapon() const noexcept { return selected_weapon_; }
  IAimSource* AimSource() const noexcept { return aim_source_; }
  float AlphaMultiplier() const noexcept { return alpha_multiplier_; }
  bool IsVisible() const noexcept { return is_visible_; }

  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  std::shared_ptr<engine::GameObject> TrajectoryAnchor() const { return trajectory_anchor_.Lock(); }
  void SetTrajectoryAnchor(const std::shared_ptr<engine::GameObject>& anchor) {
    trajectory_anchor_ = anchor;
    anchor_hides_ = false;
  }
  level::AnchorType AnchorType() const noexcept { return anchor_type_; }
  void SetAnchorType(level::AnchorType type) noexcept { anchor_type_ = type; }
  float AppearDelay() const noexcept { return appear_delay_; }
  float AppearDuration() const noexcept { return appear_duration_; }
  void SetAppear(float delay, float duration) noexcept {
    appear_delay_ = delay;
    appear_duration_ = duration;
  }

 protected:
  template <class T>
  static void DescribeTrajectory(engine::ComponentType<T>& type) {
    type.Field("trajectoryAnchor", &BaseAimTrajectory::trajectory_anchor_)
        .Field("anchorType", &BaseAimTrajectory::anchor_type_)
        .Field("appearDelay", &BaseAimTrajectory::appear_delay_, engine::kNonNegative)
        .Field("appearDuration", &BaseAimTrajectory::appear_duration_, engine::kNonNegative);
  }

  // A preview that names its own frame step hands it over here: the frame calls it without reading
  // the vtable pointer, which lies on a line the frame reads nothing else from.
  using FrameStep = void (*)(BaseAimTrajectory& self, float deltaTime);
  BaseAimTrajectory() = default;
  explicit BaseAimTrajectory(FrameStep step) : frame_step_(step) {}

  virtual void UpdateTrajectory(float deltaTime) = 0;
  virtual void HideCompletely() = 0;

  // `position` with the z of anchorType when an anchors container is set.
  engine::Vector3 WithAnchorZ(engine::Vector3 position) const;
  // True while the preview has an anchor that is not active in the hierarchy and its alpha
  // multiplier is 0: nothing under the anchor is drawn, and whatever the preview would colour now
  // comes out transparent.
  bool IsHiddenByAnchor() const;
  // The same, with a true answer kept while the scenes' structure stays: with no alpha only the
  // anchor's or an ancestor's active flag, parent or end can change it. For previews that wait
  // hidden and ask every frame.
  bool IsHiddenByAnchorKept() {
    if (alpha_multiplier_ != 0.0f) return false;
    const std::uint64_t structure = engine::StructureChanges();
    if (anchor_hides_ && anchor_hides_at_ == structure) return true;
    return AskIsHiddenByAnchor(structure);
  }
  void HideSilently();
  void OnDestroy() override;

 private:
  void KillTweens();
  // The developer override's hide or show, out of the update's line: the update pays no frame for it.
  [[gnu::noinline]] void ApplyAimOverride(bool disabled);
  // IsHiddenByAnchor, noted with the scenes' structure it is asked at.
  bool AskIsHiddenByAnchor(std::uint64_t structure);
  void SetAnchorActive(bool active) const;

  engine::Handle<engine::GameObject> trajectory_anchor_;
  level::AnchorType anchor_type_ = level::AnchorType::None;
  float appear_delay_ = 1.0f;
  float appear_duration_ = 0.5f;
  const weapons::ITrajectoryPredictable* selected_weapon_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  // What every frame reads, last: beside the first fields of the preview's own class.
  IAimSource* aim_source_ = nullptr;
  FrameStep frame_step_ = nullptr;  // null: UpdateTrajectory through the vtable
  float alpha_multiplier_ = 0.0f;
  bool is_visible_ = false;
  // The anchor was found hiding the preview while StructureChanges() was `anchor_hides_at_`.
  bool anchor_hides_ = false;
  std::uint64_t anchor_hides_at_ = 0;
};

}  // namespace quillmoor::vehicles
