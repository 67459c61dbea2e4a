#pragma once
// The touch service and the handler on its touch canvas. The handler turns the engine's
// per-frame touches into pointer down / drag / up events; the service keeps one track per
// finger down and raises its events. The touch canvas lies under the UI: a finger that goes
// down on a UI graphic belongs to the UI for its whole life, and a wheel turn over the UI is the
// UI's. Created from its template by the start-up queue. Main thread only.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "foundation/touch/i_touch_service.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::foundation {

class TouchesHandler final : public engine::Component {
 public:
  // Where the handler reads the frame's touches; the game sets engine::Input::GetTouches.
  using TouchSource = const std::vector<engine::Touch>& (*)();
  static void SetTouchSource(TouchSource source) noexcept;
  static TouchSource GetTouchSource() noexcept;
  // A desktop pinch: the wheel's turn this frame (positive: spread, zoom in) and the pointer's
  // screen position; the game sets one reading engine::Input's mouse.
  struct PinchSample {
    float delta = 0.0f;
    engine::Vector2 position;
  };
  using PinchSource = PinchSample (*)();
  static void SetPinchSource(PinchSource source) noexcept;
  static PinchSource GetPinchSource() noexcept;
  // Whether a screen point is over the UI (default: a raycast-target graphic of an active canvas
  // lies under it); null: nothing is ever over the UI.
  using UiHitTest = bool (*)(engine::Vector2 screenPosition);
  static void SetUiHitTest(UiHitTest test) noexcept;
  static UiHitTest GetUiHitTest() noexcept;
  static bool DefaultUiHitTest(engine::Vector2 screenPosition);
  // The two fingers of a wheel pinch (above any real finger's number).
  static constexpr int kPinchFingerA = 1 << 20;
  static constexpr int kPinchFingerB = kPinchFingerA + 1;
  // Pixels the two fingers spread per unit of wheel turn.
  float wheelPinchPixels = 40.0f;

  static void Describe(engine::ComponentType<TouchesHandler>& type);
  static void Register();

  framework::MulticastEvent<int, engine::Vector2> OnPointerDownFired;
  framework::MulticastEvent<int, engine::Vector2> OnDragFired;
  framework::MulticastEvent<int> OnPointerUpFired;

  void OnPointerDown(int pointerId, engine::Vector2 position);
  void OnDrag(int pointerId, engine::Vector2 position);
  void OnPointerUp(int pointerId);
  // Accepted so that drags reach this handler; nothing to do.
  void OnBeginDrag(int, engine::Vector2) {}

  // While input is off no pointer goes down or moves, but a pointer that went down before still
  // gets its pointer-up, so its track is not left behind.
  void SetInputEnabled(bool enabled) noexcept { input_enabled_ = enabled; }
  bool IsInputEnabled() const noexcept { return input_enabled_; }

  // Forwards these touches as pointer events (what Update does with the source's touches); a
  // touch that began over the UI is left out until it ends.
  void Dispatch(const std::vector<engine::Touch>& touches);
  // A wheel turn as a two-finger pinch around `position`: both fingers go down, spread by
  // `delta` x wheelPinchPixels (one after the other, so the second move sees both tracks
  // moved) and lift. Ignored while a real finger is down, over the UI or for no turn.
  void DispatchPinch(float delta, engine::Vector2 position);
  void Update() override;

 private:
  std::set<int> pointers_down_;
  // Fingers that went down over the UI.
  std::set<int> ui_fingers_;
  bool input_enabled_ = true;
};

class TouchService final : public engine::Component, public ITouchService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(25, ITouchService);

  // The longest track kept; beyond it the oldest positions after the first are dropped, so a
  // long drag cannot grow a track without end.
  static constexpr int kDefaultMaxTrackLength = 256;

  static void Describe(engine::ComponentType<TouchService>& type);
  // Registers "TouchService" and "TouchesHandler".
  static void Register();

  int AddOnTouchBegan(TouchHandler handler) override { return on_touch_began_.Add(std::move(handler)); }
  void RemoveOnTouchBegan(int token) override { on_touch_began_.Remove(token); }
  int AddOnTouchEnded(TouchHandler handler) override { return on_touch_ended_.Add(std::move(handler)); }
  void RemoveOnTouchEnded(int token) override { on_touch_ended_.Remove(token); }
  int AddOnTouchMove(TouchHandler handler) override { return on_touch_move_.Add(std::move(handler)); }
  void RemoveOnTouchMove(int token) override { on_touch_move_.Remove(token); }
  int AddOnTouchesLocked(LockHandler handler) override { return on_touches_locked_.Add(std::move(handler)); }
  void RemoveOnTouchesLocked(int token) override { on_touches_locked_.Remove(token); }
  int AddOnTouchesUnlocked(LockHandler handler) override { return on_touches_unlocked_.Add(std::move(handler)); }
  void RemoveOnTouchesUnlocked(int token) override { on_touches_unlocked_.Remove(token); }

  int TouchesCount() const override { return static_cast<int>(touch_info_.size()); }
  std::vector<TouchInfo> TouchInfos() const override;
  bool IsTouchesLocked() const override { return is_touches_locked_; }

  void TouchBegan(int fingerId, engine::Vector2 screenPosition) override;
  void TouchMoved(int fingerId, engine::Vector2 screenPosition) override;
  void TouchEnded(int fingerId) override;
  void LockTouches() override;
  void UnlockTouches() override;

  void EmulateDragBegan(int fingerId, engine::Vector2 position) { TouchBegan(fingerId, position); }
  void EmulateDrag(int fingerId, engine::Vector2 position) { TouchMoved(fingerId, position); }
  void EmulateDragEnd(int fingerId) { TouchEnded(fingerId); }

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  // Template-wired; the event system is optional (when set it is switched off while locked).
  std::shared_ptr<TouchesHandler> touchesHandler;
  engine::Handle<engine::GameObject> defaultTouchCanvas;
  engine::Handle<engine::GameObject> eventSystem;
  int maxTrackLength = kDefaultMaxTrackLength;

 private:
  void SetTouchesLocked(bool locked);
  void ApplyInputEnabled(bool enabled);

  framework::MulticastEvent<int, const TouchInfo&> on_touch_began_;
  framework::MulticastEvent<int, const TouchInfo&> on_touch_ended_;
  framework::MulticastEvent<int, const TouchInfo&> on_touch_move_;
  framework::MulticastEvent<> on_touches_locked_;
  framework::MulticastEvent<> on_touches_unlocked_;
  // Ordered by finger id, so the snapshot's order holds while no finger goes down or up.
  std::map<int, TouchInfo> touch_info_;
  bool is_touches_locked_ = false;
  bool initialized_ = false;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::TouchService, "Quillmoor.Foundation", "TouchService");
QM_REGISTER_TYPE(quillmoor::foundation::TouchesHandler, "Quillmoor.Foundation", "TouchesHandler");
