#pragma once
// Edge arrows for vehicles outside the visible battlefield: PointersController makes one Pointer
// per vehicle it is given (a template per side) under its pointers rectangle and moves them every
// frame. A vehicle counts as visible while its point lies in the screen rectangle (min edges in,
// max edges out); an invisible one's arrow sits on the left or right edge of the pointers
// rectangle, on the vehicle's side of its centre, at its height clamped to that rectangle, and
// is mirrored on the left edge (arrows are drawn pointing right). A kill hides every pointer
// until that vehicle's death has completed.
//
// Scene file types: "PointersController": "leftVehiclePointerTemplate",
// "rightVehiclePointerTemplate" (objects holding a Pointer), "pointersRoot" (a child rectangle).
// "Pointer": "rectTransform". Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_space.h"
#include "foundation/updater/updatable.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/hud_views/kept_space.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::vehicles {
class VehicleController;
}
namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::ui {

struct PointersSettings {
  std::vector<vehicles::VehicleController*> LeftVehicles;
  std::vector<vehicles::VehicleController*> RightVehicles;
  const engine::Camera* LevelMainCamera = nullptr;
  const engine::Camera* UiCamera = nullptr;
};

struct PointerSettings {
  HudCameras Cameras;
  engine::Handle<engine::RectTransform> ScreenRectTransform;
  engine::Handle<engine::RectTransform> PointersRectTransform;
};

class Pointer : public engine::Component {
 public:
  void Initialize(std::shared_ptr<const PointerSettings> settings, vehicles::VehicleController& vehicle);
  void OnShow() { SetIsActive(false); }
  void Deinitialize();
  void CustomUpdate(float deltaTime);
  // The same with a mapper into the screen rectangle shared by the pointers of one pass (made by
  // the first pointer that maps its vehicle); null: the vehicle is mapped afresh. `keySerial`: a
  // number the caller keeps while the mapping's key for the settings `keyedFor` stays equal (0:
  // none); under the same number a vehicle that did not move keeps the point it was mapped to.
  // `screenRect`: the screen rectangle's GetRect() of `keyedFor`, read once for the whole pass.
  void Place(std::optional<engine::UiSpace::Mapper>* mapper, const PointerSettings* keyedFor = nullptr,
             std::uint64_t keySerial = 0, const engine::Rect* screenRect = nullptr);

  void SetIsActive(bool active);
  bool IsActive() const;
  vehicles::VehicleController* Target() const;
  engine::Vector2 AnchoredPosition() const;
  bool IsMirrored() const;

  static void Describe(engine::ComponentType<Pointer>& type);

 private:
  engine::Handle<engine::RectTransform> rect_transform_;
  std::shared_ptr<const PointerSettings> settings_;
  engine::Handle<vehicles::VehicleController> target_;
  // The vehicle's point in the screen rectangle under a key's number, with the vehicle's chain
  // stamp and position it was mapped from.
  struct Mapped {
    std::uint64_t keySerial = 0;
    std::uint64_t chain = 0;
    engine::Vector3 world;
    engine::Vector2 local;
  };
  std::optional<Mapped> mapped_;
};

class PointersController : public engine::Component,
                           public IUiShowable,
                           public IUiHiddenable,
                           public foundation::IUpdatable {
 public:
  // Throws UiException "'pointersRoot' must be a child" when the root is the controller's own
  // rectangle. A null updater: the game's.
  void Initialize(PointersSettings settings, const std::shared_ptr<engine::RectTransform>& screenRectTransform,
                  std::shared_ptr<foundation::IUpdaterService> updater = nullptr);
  void OnShow() override;
  void OnHidden() override;
  void CustomUpdate(float deltaTime) override;

  void SetIsPointersHidden(bool hidden);
  bool IsPointersHidden() const;
  std::shared_ptr<Pointer> PointerOf(const vehicles::VehicleController& vehicle) const;
  std::size_t PointersCount() const noexcept { return created_pointers_.size(); }

  static void Describe(engine::ComponentType<PointersController>& type);

 private:
  struct Tracked {
    std::shared_ptr<Pointer> pointer;
    engine::Handle<vehicles::VehicleController> vehicle;
    int killed = 0, deathCompleted = 0;
  };
  void CreatePointers();
  void CreatePointer(vehicles::VehicleController& vehicle, const std::shared_ptr<engine::GameObject>& pointerTemplate);
  void DestroyPointer(Tracked& tracked);
  void OnKilled(vehicles::VehicleController& vehicle);

  std::shared_ptr<engine::GameObject> left_vehicle_pointer_template_;
  std::shared_ptr<engine::GameObject> right_vehicle_pointer_template_;
  engine::Handle<engine::RectTransform> pointers_root_;

  PointersSettings pointers_settings_;
  std::shared_ptr<PointerSettings> pointer_settings_;
  engine::Handle<engine::RectTransform> screen_rect_transform_;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  bool registered_ = false;
  std::map<const vehicles::VehicleController*, Tracked> created_pointers_;
  KeptRectangleSpace screen_space_;
  // The screen mapping's key at the last pass and its number, counted up whenever it changes, and
  // the mapper made under that number (as the HP overlay layer keeps them).
  engine::UiSpace::MappingKey last_key_;
  std::uint64_t key_serial_ = 0;
  std::optional<engine::UiSpace::Mapper> mapper_;
  std::uint64_t mapper_serial_ = 0;
  // Killed vehicles whose death is still playing: their death-completed subscription.
  std::vector<Tracked> dying_;
};

}  // namespace quillmoor::ui
