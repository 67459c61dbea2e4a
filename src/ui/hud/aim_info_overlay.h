#pragma once
// The shot's power and angle next to the acting vehicle. On a player action of a vehicle that
// shows aim info it fades in and, every frame, follows the vehicle: placed at the vehicle's
// screen point plus tankPositionOffset and shifted sideways away from the barrel (nothing when
// aiming down, the full maxAngleOffsetX when aiming straight up), its x kept inside the motion
// box's span on screen. Power is |aim| × 100, the angle is measured from the vehicle's facing;
// both rounded half to even. Fades out at the action's end; a computer turn keeps it faded out.
//
// Scene file type "AimInfoOverlay", fields: "container" (CanvasGroup), "powerText",
// "angleText" (Text), "tankPositionOffset", "maxAngleOffsetX", "fadeDuration". Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/level/level_flow_events.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_space.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::vehicles {
class IAimSource;
}

namespace quillmoor::ui {

// Filled by the battle's gameplay state from the level.
struct AimInfoOverlaySettings {
  foundation::Bounds TankMotionBounds;
  std::shared_ptr<engine::Camera> UiCamera;
  std::shared_ptr<engine::Camera> LevelMainCamera;
  level::IReadOnlyLevelFlowEvents* LevelFlowEvents = nullptr;
  teams::TeamManager* TeamManager = nullptr;
  // Null: the game's updater.
  std::shared_ptr<foundation::IUpdaterService> Updater;
};

// The sideways shift factor for a normalised aim n: 0 aiming down, 1 − n.x² otherwise, negative
// (to the left) when the barrel points right or up.
float AimInfoShift(engine::Vector2 aimVector);
// Power and angle as shown (zero aim: power 0, angle 0).
int AimInfoPower(engine::Vector2 aimVector);
int AimInfoAngle(const vehicles::IAimSource& source);

class AimInfoOverlay : public engine::Component,
                       public foundation::IUpdatable,
                       public IUiShowable,
                       public IUiHiddenable {
 public:
  void Initialize(AimInfoOverlaySettings settings, std::shared_ptr<engine::RectTransform> parentRectTransform);
  void OnShow() override;
  void OnHidden() override;
  void CustomUpdate(float deltaTime) override;

  bool IsActive() const noexcept { return is_active_; }
  engine::CanvasGroup* Container() const { return container_.Get(); }
  engine::Text* PowerText() const { return power_text_.Get(); }
  engine::Text* AngleText() const { return angle_text_.Get(); }
  engine::Vector2 TankPositionOffset() const noexcept { return tank_position_offset_; }
  float MaxAngleOffsetX() const noexcept { return max_angle_offset_x_; }
  // A world point in the parent rectangle's local space through the level camera's screen.
  engine::Vector2 WorldToParentLocal(engine::Vector3 world) const;
  // Places and fills for one aim source (what every frame does for the acting vehicle).
  void PlaceAndFill(const vehicles::IAimSource& source);

  static void Describe(engine::ComponentType<AimInfoOverlay>& type);

 private:
  void SetActive(bool active, bool instantly);
  void Refresh();
  // The same through a canvas already looked up above the parent rectangle (null: none).
  engine::Vector2 WorldToParentLocal(engine::Vector3 world, engine::Canvas* canvas) const;
  std::shared_ptr<foundation::IUpdaterService> Updater() const;
  // The canvas above the parent rectangle (GetComponentInParent's), its root and the own rectangle,
  // found again only after the scenes' structure changed.
  struct Found {
    std::uint64_t seen = ~std::uint64_t{0};
    engine::Canvas* canvas = nullptr;
    engine::Canvas* root = nullptr;
    engine::RectTransform* own = nullptr;
  };
  const Found& Lookups();
  // What the last placings mapped under the mapping's key (valid keys only): the mapper, the motion
  // box's x span in the parent, and the vehicle's point. Under an equal key the same world point
  // maps to the same bits.
  struct Mapped {
    engine::UiSpace::MappingKey key;
    std::optional<engine::UiSpace::Mapper> mapper;
    bool box = false;
    float minX = 0.0f, maxX = 0.0f;
    std::optional<engine::Vector3> world;
    engine::Vector2 local;
  };
  // The number a text was last given here and how it was written.
  struct Shown {
    int value = 0;
    std::optional<std::string> text;
  };
  static void ShowNumber(engine::Text& text, int value, Shown& shown);

  engine::Handle<engine::CanvasGroup> container_;
  engine::Handle<engine::Text> power_text_;
  engine::Handle<engine::Text> angle_text_;
  engine::Vector2 tank_position_offset_{0.0f, 175.0f};
  float max_angle_offset_x_ = 175.0f;
  float fade_duration_ = 0.2f;

  AimInfoOverlaySettings settings_;
  std::shared_ptr<engine::RectTransform> parent_rect_;
  std::shared_ptr<foundation::IUpdaterService> registered_with_;
  float overlay_extents_x_ = 0.0f;
  Found found_;
  Mapped mapped_;
  Shown shown_power_, shown_angle_;
  bool is_active_ = false;
  int started_token_ = 0, completed_token_ = 0;
  bool subscribed_ = false;
};

}  // namespace quillmoor::ui
