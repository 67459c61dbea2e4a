#pragma once
// What the HUD's views share: their error type, a subscription to any battle hub's event taken
// as two functions (so a view needs only the event, not the hub that owns it), the callout ids
// of the battle's shot rating, and the cameras the gameplay state hands the views.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "battle/level/perfect_events.h"
#include "ui/hud_views/hud_exceptions.h"

namespace quillmoor::engine {
class Camera;
}

namespace quillmoor::ui {

// One event of a hub: Subscribe gives a token for Unsubscribe. Empty: the event never comes.
template <class... Args>
struct EventSource {
  std::function<int(std::function<void(Args...)>)> subscribe;
  std::function<void(int)> unsubscribe;

  explicit operator bool() const { return static_cast<bool>(subscribe); }
  int Subscribe(std::function<void(Args...)> callback) const { return subscribe ? subscribe(std::move(callback)) : 0; }
  void Unsubscribe(int token) const {
    if (unsubscribe && token != 0) unsubscribe(token);
  }

  // The event On<Name> of a hub built with the hub macros.
  template <class Hub>
  static EventSource Of(Hub& hub, int (Hub::*subscribeOn)(std::function<void(Args...)>), void (Hub::*unsubscribeOn)(int)) {
    return {[&hub, subscribeOn](std::function<void(Args...)> callback) { return (hub.*subscribeOn)(std::move(callback)); },
            [&hub, unsubscribeOn](int token) { (hub.*unsubscribeOn)(token); }};
  }
};

// The callouts the battle raises after a shot (and at a low-health turn start), in this order.
struct PerfectIds {
  // The battle's own ids, seen as views.
  static constexpr std::string_view CriticalHit = level::PerfectIds::CriticalHit;
  static constexpr std::string_view Hit = level::PerfectIds::Hit;
  static constexpr std::string_view PerfectShot = level::PerfectIds::PerfectShot;
  static constexpr std::string_view NoFuel = level::PerfectIds::NoFuel;
  static constexpr std::string_view ToughNut = level::PerfectIds::ToughNut;
  static constexpr std::string_view All[] = {CriticalHit, Hit, PerfectShot, NoFuel, ToughNut};
};

// The shot rating's two events as the callout presenter reads them.
struct PerfectEventsSource {
  EventSource<const std::string&> OnPerfectCreated;
  EventSource<int> OnComboPerfectCreated;
};

// The two cameras of a battle: the level's (world → screen) and the UI's (screen → rectangle).
struct HudCameras {
  const engine::Camera* LevelMainCamera = nullptr;
  const engine::Camera* UiCamera = nullptr;
};

}  // namespace quillmoor::ui
