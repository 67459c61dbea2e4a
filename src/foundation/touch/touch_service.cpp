/*
 * Turns polled touches and pinch samples into pointer events, and those into one position track
 * per finger with began, moved and ended events. On each Update, TouchesHandler reads the
 * installed sources, leaves out fingers that began over the UI and fires its pointer events.
 * InitializeService connects these to TouchBegan, TouchMoved and TouchEnded of TouchService, which
 * own the tracks. It also subscribes to the service's own lock events, and it is through these
 * that locking switches input off, so a lock made before initialization doesn't reach the handler.
 */
#include "foundation/touch/touch_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"

namespace quillmoor::foundation {

namespace {
// Shared by all handlers. A null source is not polled, and a null hit test means no touch counts
// as being over the UI.
TouchesHandler::TouchSource touch_source = nullptr;
TouchesHandler::PinchSource pinch_source = nullptr;
TouchesHandler::UiHitTest ui_hit_test = &TouchesHandler::DefaultUiHitTest;
}  // namespace

void TouchesHandler::SetUiHitTest(UiHitTest test) noexcept { ui_hit_test = test; }
TouchesHandler::UiHitTest TouchesHandler::GetUiHitTest() noexcept { return ui_hit_test; }
bool TouchesHandler::DefaultUiHitTest(engine::Vector2 screenPosition) {
  return engine::EventSystem::Raycast(screenPosition) != nullptr;
}

void TouchesHandler::SetPinchSource(PinchSource source) noexcept { pinch_source = source; }
TouchesHandler::PinchSource TouchesHandler::GetPinchSource() noexcept { return pinch_source; }

void TouchesHandler::Describe(engine::ComponentType<TouchesHandler>& type) {
  type.Field("wheelPinchPixels", &TouchesHandler::wheelPinchPixels, engine::ValueRange{0.0, 10000.0});
}

void TouchesHandler::SetTouchSource(TouchSource source) noexcept { touch_source = source; }
TouchesHandler::TouchSource TouchesHandler::GetTouchSource() noexcept { return touch_source; }

void TouchesHandler::Register() { engine::ComponentRegistry::Register<TouchesHandler>("TouchesHandler"); }

void TouchesHandler::OnPointerDown(int pointerId, engine::Vector2 position) {
  if (!input_enabled_) return;
  // Remembered so that OnPointerUp can still end this pointer if input is switched off in between.
  pointers_down_.insert(pointerId);
  OnPointerDownFired.Invoke(pointerId, position);
}

void TouchesHandler::OnDrag(int pointerId, engine::Vector2 position) {
  if (!input_enabled_) return;
  OnDragFired.Invoke(pointerId, position);
}

void TouchesHandler::OnPointerUp(int pointerId) {
  // A pointer that went down while input was on is always let up.
  if (pointers_down_.erase(pointerId) == 0 && !input_enabled_) return;
  // So down, lock, up still reaches TouchEnded and the track is closed, though the drags in
  // between are dropped.
  OnPointerUpFired.Invoke(pointerId);
}

void TouchesHandler::Dispatch(const std::vector<engine::Touch>& touches) {
  for (const auto& touch : touches) {
    // Tested only when the finger goes down: one that starts on the UI stays out of the tracks
    // even after sliding off it, and one that starts elsewhere keeps its track when it passes over
    // the UI.
    if (touch.phase == engine::TouchPhase::Began && ui_hit_test != nullptr && ui_hit_test(touch.position))
      ui_fingers_.insert(touch.fingerId);
    if (ui_fingers_.contains(touch.fingerId)) {
      // The id is freed for the next touch that uses it, but the end itself isn't passed on, as no
      // pointer down was.
      if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        ui_fingers_.erase(touch.fingerId);
      continue;
    }
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        OnBeginDrag(touch.fingerId, touch.position);
        OnPointerDown(touch.fingerId, touch.position);
        break;
      case engine::TouchPhase::Moved: OnDrag(touch.fingerId, touch.position); break;
      case engine::TouchPhase::Ended:
      // A cancelled touch has to end too, or its track would stay and TouchBegan would ignore the
      // next touch with that id.
      case engine::TouchPhase::Canceled: OnPointerUp(touch.fingerId); break;
      case engine::TouchPhase::Stationary: break;
    }
  }
}

void TouchesHandler::DispatchPinch(float delta, engine::Vector2 position) {
  // A pinch is skipped while any pointer is down, so its two made-up fingers never mix with real
  // ones.
  if (delta == 0.0f || !std::isfinite(delta) || !input_enabled_ || !pointers_down_.empty()) return;
  if (ui_hit_test != nullptr && ui_hit_test(position)) return;
  // Far enough apart that a pinch inwards never crosses the fingers.
  const float start = 200.0f;
  // Each finger takes half the change. With a delta of 0.5 and wheelPinchPixels at 100, half is
  // 25, so the fingers go from 400 to 450 pixels apart; a negative delta brings them closer.
  const float half = 0.5f * delta * wheelPinchPixels;
  // The whole gesture plays out within this call. Both fingers go down before either moves, so
  // listeners see a two-finger move, and both go up at the end, which empties pointers_down_ for
  // the next sample.
  OnPointerDown(kPinchFingerA, {position.x - start, position.y});
  OnPointerDown(kPinchFingerB, {position.x + start, position.y});
  OnDrag(kPinchFingerA, {position.x - start - half, position.y});
  OnDrag(kPinchFingerB, {position.x + start + half, position.y});
  OnPointerUp(kPinchFingerA);
  OnPointerUp(kPinchFingerB);
}

void TouchesHandler::Update() {
  // Touches go before the pinch, so a finger that lands in this frame already blocks it.
  if (touch_source != nullptr) Dispatch(touch_source());
  if (pinch_source != nullptr) {
    const PinchSample sample = pinch_source();
    DispatchPinch(sample.delta, sample.position);
  }
}

void TouchService::Describe(engine::ComponentType<TouchService>& type) {
  type.Field("touchesHandler", &TouchService::touchesHandler)
      .Field("defaultTouchCanvas", &TouchService::defaultTouchCanvas)
      .Field("eventSystem", &TouchService::eventSystem)
      .Field("maxTrackLength", &TouchService::maxTrackLength)
      .Operation("LockTouches", &TouchService::LockTouches)
      .Operation("UnlockTouches", &TouchService::UnlockTouches);
}

void TouchService::Register() {
  TouchesHandler::Register();
  engine::ComponentRegistry::Register<TouchService>("TouchService");
}

std::vector<TouchInfo> TouchService::TouchInfos() const {
  std::vector<TouchInfo> infos;
  infos.reserve(touch_info_.size());
  for (const auto& [finger, info] : touch_info_) infos.push_back(info);
  return infos;
}

void TouchService::TouchBegan(int fingerId, engine::Vector2 screenPosition) {
  // A second down for a tracked finger is ignored, keeping the track it has.
  if (touch_info_.contains(fingerId)) return;
  auto& track = touch_info_[fingerId];
  track.fingerPositionsInfo.push_back({screenPosition, static_cast<float>(engine::Time::GetTime())});
  // A copy: a handler may end the touch while it is being told about it.
  const TouchInfo snapshot = track;
  on_touch_began_.Invoke(fingerId, snapshot);
}

void TouchService::TouchMoved(int fingerId, engine::Vector2 screenPosition) {
  auto found = touch_info_.find(fingerId);
  if (found == touch_info_.end()) return;
  auto& positions = found->second.fingerPositionsInfo;
  positions.push_back({screenPosition, static_cast<float>(engine::Time::GetTime())});
  // At least 2, which leaves room for the first position and the latest one.
  const auto limit = static_cast<std::size_t>(std::max(maxTrackLength, 2));
  // With a limit of 3, a track A, B, C that receives D becomes A, C, D.
  if (positions.size() > limit) positions.erase(positions.begin() + 1);  // keep where the finger went down
  const TouchInfo snapshot = found->second;
  on_touch_move_.Invoke(fingerId, snapshot);
}

void TouchService::TouchEnded(int fingerId) {
  auto found = touch_info_.find(fingerId);
  if (found == touch_info_.end()) return;
  const TouchInfo track = std::move(found->second);
  // Erased before the event, so a handler finds the finger gone from TouchInfos and may begin the
  // same id anew.
  touch_info_.erase(found);
  on_touch_ended_.Invoke(fingerId, track);
}

void TouchService::LockTouches() { SetTouchesLocked(true); }
void TouchService::UnlockTouches() { SetTouchesLocked(false); }

void TouchService::SetTouchesLocked(bool locked) {
  // Locks aren't counted: a repeated lock raises no event, and a single unlock ends it.
  if (locked == is_touches_locked_) return;
  is_touches_locked_ = locked;
  if (locked) {
    on_touches_locked_.Invoke();
  } else {
    on_touches_unlocked_.Invoke();
  }
}

void TouchService::ApplyInputEnabled(bool enabled) {
  // Both are optional, so a missing event system or handler is passed over.
  if (auto events = eventSystem.Lock()) events->SetActive(enabled);
  if (touchesHandler) touchesHandler->SetInputEnabled(enabled);
}

void TouchService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                     ErrorCallback) {
  if (!initialized_) {
    // A repeated call must not subscribe again, or each pointer event would be handled twice; it
    // still reports completion.
    initialized_ = true;
    on_touches_locked_.Add([this] { ApplyInputEnabled(false); });
    on_touches_unlocked_.Add([this] { ApplyInputEnabled(true); });
    if (touchesHandler) {
      touchesHandler->OnPointerDownFired.Add([this](int id, engine::Vector2 position) { TouchBegan(id, position); });
      touchesHandler->OnDragFired.Add([this](int id, engine::Vector2 position) { TouchMoved(id, position); });
      touchesHandler->OnPointerUpFired.Add([this](int id) { TouchEnded(id); });
    }
  }
  if (onCompleteCallback) onCompleteCallback();
}

}  // namespace quillmoor::foundation
