/*
 * Shows or hides a debug GUI on a right click or on a quick series of clicks inside a screen
 * rectangle. Tick stores click times in a ring, evaluates the switch conditions and flips
 * needShowDebugGui once per gesture; DrawGui reads that flag and invokes OnDebugGUI. The touch
 * paths depend on IsDevicePlatform, which is false here.
 */
#include "framework/build_info/custom_gui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"

namespace quillmoor::framework {

bool CustomGUI::IsDevicePlatform() {
  // Desktop builds only: the device branch belongs to the phone builds.
  static const std::optional<bool> isDevice = false;
  return *isDevice;
}

// This holds for as long as four touches last, not just at their start; the needShowDebugSwitch
// latch in Tick keeps it from toggling repeatedly.
bool CustomGUI::IsSimultaneousTouchesSwitchAvailable() {
  return IsDevicePlatform() && engine::Input::GetTouchCount() == 4;
}

bool CustomGUI::IsRightMouseButtonSwitchAvailable() {
  return !IsDevicePlatform() && engine::Input::GetMouseButtonDown(engine::MouseButton::Right);
}

bool CustomGUI::IsMultipleClicksSwitchAvailable() const {
  // all_of is true for an empty range, so an empty ring has to be ruled out first.
  if (clickTimes.empty()) return false;
  const auto now = static_cast<float>(engine::Time::GetRealtimeSinceStartup());
  // The lowest float marks an unused slot, so each slot needs a real and recent click. With 3
  // slots and a limit of 2 seconds, clicks at 10, 10.5 and 11 count until 12.
  return std::all_of(clickTimes.begin(), clickTimes.end(),
                     [&](float time) { return time != std::numeric_limits<float>::lowest() && now - time <= secondsForClicks; });
}

void CustomGUI::ResetClicks() {
  // At least one slot is kept even for a count of zero or less, since Tick takes the index modulo
  // the ring's size.
  clickTimes.assign(static_cast<std::size_t>(std::max(1, clicksCount)), std::numeric_limits<float>::lowest());
  clickTimesIndex = 0;
}

void CustomGUI::Awake() {
  SingletonBehaviour<CustomGUI>::Awake();
  ResetClicks();
  if (debugToolsBuilt) return;
  SetEnabled(false);
  engine::Destroy(*this);
}

void CustomGUI::Tick() {
  // A changed clicksCount rebuilds the ring before it is indexed; clicks stored so far are
  // forgotten.
  if (clickTimes.size() != static_cast<std::size_t>(std::max(1, clicksCount))) ResetClicks();
  std::optional<engine::Vector2> click;
  if (IsDevicePlatform()) {
    if (engine::Input::GetTouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
      click = engine::Input::GetTouch(0).position;
  } else if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) {
    click = engine::Input::GetMousePosition();
  }
  if (click) {
    const auto width = static_cast<float>(engine::Input::GetScreenWidth());
    const auto height = static_cast<float>(engine::Input::GetScreenHeight());
    // The rectangle is given in fractions of the screen with its edges included: 0.5 to 1 on a
    // width of 800 covers x from 400 to 800.
    const bool inside = click->x >= clicksRectMinRelativePosition.x * width &&
                        click->x <= clicksRectMaxRelativePosition.x * width &&
                        click->y >= clicksRectMinRelativePosition.y * height &&
                        click->y <= clicksRectMaxRelativePosition.y * height;
    if (inside) {
      clickTimes[static_cast<std::size_t>(clickTimesIndex)] = static_cast<float>(engine::Time::GetRealtimeSinceStartup());
      // Wrapping around overwrites the oldest time, so the ring holds the latest clicks.
      clickTimesIndex = (clickTimesIndex + 1) % static_cast<std::int32_t>(clickTimes.size());
    }
  }
  const bool switched =
      IsSimultaneousTouchesSwitchAvailable() || IsRightMouseButtonSwitchAvailable() || IsMultipleClicksSwitchAvailable();
  // Only the change from no condition to some condition toggles the GUI; a Tick with none of them
  // met releases the latch.
  if (switched && !needShowDebugSwitch) {
    needShowDebugSwitch = true;
    needShowDebugGui = !needShowDebugGui;
    // Clearing the times ends the click condition, so the same clicks cannot count towards the
    // next toggle.
    std::fill(clickTimes.begin(), clickTimes.end(), std::numeric_limits<float>::lowest());
  } else if (!switched) {
    needShowDebugSwitch = false;
  }
}

void CustomGUI::DrawGui() const {
  if (needShowDebugGui) OnDebugGUI.Invoke();
}

}  // namespace quillmoor::framework
