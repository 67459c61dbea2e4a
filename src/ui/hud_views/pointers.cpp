/*
 * Draws edge arrows by mapping each tracked vehicle's world position into the screen rectangle and
 * placing an arrow when the point falls outside it. PointersController builds the arrows, keeps
 * them in a map by vehicle, and on each update works out one key number, one screen rectangle and
 * one mapper for the whole pass. Pointer::Place uses these to reuse the point from an earlier pass
 * or to map it again. Vehicle events drive removal: a kill moves the entry from the map to the
 * dying list, where it waits for the death to complete. Initialize has to come before updates, and
 * OnHidden takes all of it down again.
 */
#include "ui/hud_views/pointers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "contracts/ui/ui_exception.h"
#include "engine/core/same_bits.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_space.h"
#include "foundation/creation/object_creator.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::ui {

// --- Pointer -----------------------------------------------------------------------------------

void Pointer::Describe(engine::ComponentType<Pointer>& type) { type.Field("rectTransform", &Pointer::rect_transform_); }

// The scene's rectTransform field wins; the component's own rectangle is looked up when that field
// is empty. The kept point is dropped because it belongs to the previous vehicle and settings, and
// its key number could still match.
void Pointer::Initialize(std::shared_ptr<const PointerSettings> settings, vehicles::VehicleController& vehicle) {
  if (!rect_transform_) rect_transform_ = GetComponent<engine::RectTransform>();
  settings_ = std::move(settings);
  target_ = std::static_pointer_cast<vehicles::VehicleController>(vehicle.shared_from_this());
  mapped_.reset();
}

// Without settings and target, Place returns at its first check, so a late update leaves the arrow
// hidden until Initialize is called again.
void Pointer::Deinitialize() {
  SetIsActive(false);
  settings_.reset();
  target_ = nullptr;
  mapped_.reset();
}

// Place calls this on every pass that has a mapped point, so the comparison keeps an unchanged
// state from reaching SetActive.
void Pointer::SetIsActive(bool active) {
  if (GetGameObject().IsActiveSelf() != active) GetGameObject().SetActive(active);
}

bool Pointer::IsActive() const { return GetGameObject().IsActiveSelf(); }

engine::Vector2 Pointer::AnchoredPosition() const {
  auto rect = rect_transform_.Lock();
  return rect ? rect->GetAnchoredPosition() : engine::Vector2{};
}

vehicles::VehicleController* Pointer::Target() const { return target_.Get(); }

// Reads the side back from the sign that Place writes into the x scale, so no separate flag has to
// be kept in step.
bool Pointer::IsMirrored() const { return GetTransform().GetLocalScale().x < 0; }

// With no mapper and no key number the point is mapped afresh, and any point kept from a keyed
// pass is dropped.
void Pointer::CustomUpdate(float) { Place(nullptr); }

using engine::SameBits;

void Pointer::Place(std::optional<engine::UiSpace::Mapper>* mapper, const PointerSettings* keyedFor,
                    std::uint64_t keySerial, const engine::Rect* screenRect) {
  // Read, not held: whatever showing the arrow destroys is kept to the step's end.
  vehicles::VehicleController* vehicle = target_.Get();
  if (vehicle == nullptr || !settings_) return;
  engine::RectTransform* screen = settings_->ScreenRectTransform.Get();
  engine::RectTransform* pointers = settings_->PointersRectTransform.Get();
  engine::RectTransform* rect = rect_transform_.Get();
  if (screen == nullptr || pointers == nullptr || rect == nullptr) return;
  const HudCameras& cameras = settings_->Cameras;
  // The number and rectangle describe the caller's settings object. For a pointer holding another
  // one they could match by accident, so both are ignored and the pointer reads its own rectangle.
  if (keyedFor != settings_.get()) {
    keySerial = 0;
    screenRect = nullptr;
  }
  // Under an equal key the same point maps to the same bits: a vehicle whose chain did not change,
  // or that stands where it was, keeps its point. The rest is placed from it as always.
  const engine::Transform& vehicleTransform = vehicle->GetTransform();
  const std::uint64_t chain = vehicleTransform.ChainStamp();
  // Number 0 means no key, so it must not match a kept point.
  const bool sameKey = keySerial != 0 && mapped_ && mapped_->keySerial == keySerial;
  engine::Vector2 local;
  if (sameKey && mapped_->chain == chain) {
    local = mapped_->local;
  } else {
    const engine::Vector3 world = vehicleTransform.GetPosition();
    // The chain stamp can change while the vehicle ends up at the same place. Storing the new
    // stamp lets the next pass take the cheaper test above, without reading the position.
    if (sameKey && SameBits(mapped_->world, world)) {
      mapped_->chain = chain;
      local = mapped_->local;
    } else {
      // Cleared before mapping, so a failed attempt leaves no old point behind for a later pass to
      // pick up.
      mapped_.reset();
      // Made by the first pointer that has to map, so a pass in which every point is reused builds
      // no mapper. Serves then decides whether it fits this pointer's screen and cameras; if not,
      // the point is mapped directly.
      if (mapper != nullptr && !*mapper)
        mapper->emplace(engine::UiSpace::SpaceOf(*screen), cameras.LevelMainCamera, cameras.UiCamera);
      const bool mapped =
          mapper != nullptr && (*mapper)->Serves(screen, cameras.LevelMainCamera, cameras.UiCamera)
              ? (*mapper)->Map(world, local)
              : engine::UiSpace::WorldToLocalPointInRectangle(*screen, world, cameras.LevelMainCamera,
                                                              cameras.UiCamera, local);
      // A point that cannot be mapped tells neither side nor height, so the arrow keeps its last
      // state and position.
      if (!mapped) return;
      if (keySerial != 0) mapped_ = Mapped{keySerial, chain, world, local};
    }
  }
  const bool invisible = !(screenRect != nullptr ? *screenRect : screen->GetRect()).Contains(local);
  SetIsActive(invisible);
  if (!invisible) return;
  const engine::Rect area = pointers->GetRect();
  // Take an area with x -400, y -200, width 800 and height 400, and a point at (-650, 900). The
  // centre is at x 0, so the arrow goes left, to x -400, and its height is clamped to 200. A point
  // exactly on the centre line goes right.
  const bool left = local.x < area.Center().x;
  const float x = left ? area.x : area.x + area.width;
  const float y = std::clamp(local.y, area.y, area.y + area.height);
  engine::Transform& transform = GetTransform();
  engine::Vector3 scale = transform.GetLocalScale();
  // Taking the absolute value first keeps the template's size and makes the result independent of
  // the previous side: 1.5 or -1.5 becomes -1.5 on the left and 1.5 on the right.
  scale.x = left ? -std::abs(scale.x) : std::abs(scale.x);
  transform.SetLocalScale(scale);
  rect->SetAnchoredPositionIfMoved({x, y});
}

// --- PointersController ---------------------------------------------------------------------------

void PointersController::Describe(engine::ComponentType<PointersController>& type) {
  type.Field("leftVehiclePointerTemplate", &PointersController::left_vehicle_pointer_template_)
      .Field("rightVehiclePointerTemplate", &PointersController::right_vehicle_pointer_template_)
      .Field("pointersRoot", &PointersController::pointers_root_);
}

void PointersController::Initialize(PointersSettings settings,
                                    const std::shared_ptr<engine::RectTransform>& screenRectTransform,
                                    std::shared_ptr<foundation::IUpdaterService> updater) {
  auto root = pointers_root_.Lock();
  // Hiding the pointers deactivates the root's object, which would switch off the controller
  // itself if they were the same. The check comes before any member is changed.
  if (!root || &root->GetGameObject() == &GetGameObject()) throw UiException("'pointersRoot' must be a child");
  pointers_settings_ = std::move(settings);
  screen_rect_transform_ = screenRectTransform;
  updater_ = updater ? std::move(updater) : foundation::CachedServices::Updater();
  CreatePointers();
  // Registration follows CreatePointers, so an exception there leaves the controller unregistered.
  // The flag prevents a second registration and tells OnHidden whether there is one to undo.
  if (updater_ && !registered_) {
    updater_->Register(std::static_pointer_cast<PointersController>(shared_from_this()));
    registered_ = true;
  }
}

void PointersController::CreatePointers() {
  created_pointers_.clear();
  for (auto* vehicle : pointers_settings_.LeftVehicles)
    if (vehicle != nullptr) CreatePointer(*vehicle, left_vehicle_pointer_template_);
  for (auto* vehicle : pointers_settings_.RightVehicles)
    if (vehicle != nullptr) CreatePointer(*vehicle, right_vehicle_pointer_template_);
}

void PointersController::CreatePointer(vehicles::VehicleController& vehicle,
                                       const std::shared_ptr<engine::GameObject>& pointerTemplate) {
  // A vehicle listed twice, on one side or across both, ends here, since the map holds one entry
  // per vehicle.
  if (created_pointers_.contains(&vehicle)) throw UiException("A vehicle was given two pointers");
  // All pointers share this one object, which is what lets Place compare settings by address. It
  // stays null when there are no vehicles, and CustomUpdate allows for that.
  if (!pointer_settings_) {
    pointer_settings_ = std::make_shared<PointerSettings>();
    pointer_settings_->Cameras = {pointers_settings_.LevelMainCamera, pointers_settings_.UiCamera};
    pointer_settings_->ScreenRectTransform = screen_rect_transform_;
    pointer_settings_->PointersRectTransform = pointers_root_;
  }
  auto root = pointers_root_.Lock();
  auto pointer = foundation::ObjectCreator::CreateObject<Pointer>(pointerTemplate, &root->GetTransform());
  if (!pointer) throw InGameScreenException("The pointer template has no Pointer");
  pointer->Initialize(pointer_settings_, vehicle);
  Tracked tracked{pointer, std::static_pointer_cast<vehicles::VehicleController>(vehicle.shared_from_this())};
  auto& events = vehicle.ReadOnlyVehicleEvents();
  // Both callbacks hold a bare this, so their tokens are kept to remove them before the controller
  // goes away.
  tracked.killed = events.SubscribeOnVehicleKilled([this](vehicles::VehicleController& killed) { OnKilled(killed); });
  tracked.deathCompleted = events.SubscribeOnVehicleDeathCompleted([this](vehicles::VehicleController& done) {
    SetIsPointersHidden(false);
    for (auto it = dying_.begin(); it != dying_.end(); ++it)
      if (it->vehicle.Get() == &done) {
        done.ReadOnlyVehicleEvents().UnsubscribeOnVehicleDeathCompleted(it->deathCompleted);
        dying_.erase(it);
        return;
      }
  });
  created_pointers_.emplace(&vehicle, std::move(tracked));
}

// Removes the kill subscription but leaves the death-completed one, which a killed vehicle still
// needs to bring the pointers back. Callers that are finished with the vehicle must remove that
// one themselves.
void PointersController::DestroyPointer(Tracked& tracked) {
  if (auto vehicle = tracked.vehicle.Lock()) vehicle->ReadOnlyVehicleEvents().UnsubscribeOnVehicleKilled(tracked.killed);
  tracked.killed = 0;
  if (tracked.pointer) {
    tracked.pointer->Deinitialize();
    foundation::ObjectCreator::DestroyObject(tracked.pointer->GetGameObjectPtr());
    tracked.pointer.reset();
  }
}

void PointersController::OnKilled(vehicles::VehicleController& vehicle) {
  auto found = created_pointers_.find(&vehicle);
  if (found == created_pointers_.end()) return;
  // The entry leaves the map before its pointer is destroyed, so lookups and update passes no
  // longer reach it. A repeated kill finds no entry and returns above.
  Tracked tracked = std::move(found->second);
  created_pointers_.erase(found);
  DestroyPointer(tracked);
  dying_.push_back(std::move(tracked));
  SetIsPointersHidden(true);
}

// Switches the root alone, so each pointer keeps its own active state underneath.
void PointersController::SetIsPointersHidden(bool hidden) {
  if (auto root = pointers_root_.Lock()) root->GetGameObject().SetActive(!hidden);
}

bool PointersController::IsPointersHidden() const {
  auto root = pointers_root_.Lock();
  // A missing root counts as hidden, which also stops CustomUpdate.
  return !root || !root->GetGameObject().IsActiveSelf();
}

std::shared_ptr<Pointer> PointersController::PointerOf(const vehicles::VehicleController& vehicle) const {
  auto found = created_pointers_.find(&vehicle);
  return found == created_pointers_.end() ? nullptr : found->second.pointer;
}

// Arrows start hidden; the next update pass shows those whose vehicles are outside the screen.
void PointersController::OnShow() {
  for (auto& [vehicle, tracked] : created_pointers_)
    if (tracked.pointer) tracked.pointer->OnShow();
}

void PointersController::CustomUpdate(float) {
  if (IsPointersHidden()) return;
  // The pointers share the screen rectangle and the cameras: one mapper, kept while the mapping's
  // key stays (what it reads once is what the key holds).
  std::uint64_t serial = 0;
  // Placing pointers changes no rectangle's size: the screen's rect is the same for the whole pass.
  std::optional<engine::Rect> screenRect;
  if (engine::RectTransform* screen = pointer_settings_ ? pointer_settings_->ScreenRectTransform.Get() : nullptr) {
    screenRect = screen->GetRect();
    const HudCameras& cameras = pointer_settings_->Cameras;
    const engine::UiSpace::MappingKey key =
        engine::UiSpace::KeyOf(screen_space_.Of(*screen), cameras.LevelMainCamera, cameras.UiCamera);
    // Invalid keys never compare equal: each pass then has a number of its own.
    if (!(key == last_key_)) {
      last_key_ = key;
      ++key_serial_;
    }
    serial = key_serial_;
  } else {
    // With no screen the passed number stays 0, while counting up here makes the check below drop
    // the old mapper.
    ++key_serial_;
  }
  if (mapper_serial_ != key_serial_) {
    mapper_.reset();
    mapper_serial_ = key_serial_;
  }
  for (auto& [vehicle, tracked] : created_pointers_)
    if (tracked.pointer)
      tracked.pointer->Place(&mapper_, pointer_settings_.get(), serial, screenRect ? &*screenRect : nullptr);
}

void PointersController::OnHidden() {
  // Unregistered first, so no update pass is due while the pointers are being taken down.
  if (registered_ && updater_) updater_->Unregister(std::static_pointer_cast<PointersController>(shared_from_this()));
  registered_ = false;
  for (auto& [vehicle, tracked] : created_pointers_) {
    if (auto alive = tracked.vehicle.Lock())
      alive->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDeathCompleted(tracked.deathCompleted);
    DestroyPointer(tracked);
  }
  // These entries gave up their pointer and kill subscription in OnKilled, so one token is left to
  // remove.
  for (auto& tracked : dying_)
    if (auto alive = tracked.vehicle.Lock())
      alive->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDeathCompleted(tracked.deathCompleted);
  dying_.clear();
  created_pointers_.clear();
  // The next Initialize must build this from its new cameras and rectangles. The key number is not
  // set back, so numbers already used do not return.
  pointer_settings_.reset();
  mapper_.reset();
  last_key_ = {};
}

}  // namespace quillmoor::ui
