/*
 * Turns the keyboard's state into the clicks and pointer events a finger would cause. Each frame
 * Update reads the keys into a Keys value and hands it to Apply, which clicks weapon cells, the
 * fire button and boosters, then passes the held directions to Drive and Aim. Those two remember
 * in driving_ and aiming_ that a press is open, so that a later frame can send the matching
 * PointerUp.
 */
#include "ui/hud/hud_key_shortcuts.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/inventory_cells.h"

namespace quillmoor::ui {

namespace {

void Send(engine::EventTrigger* trigger, engine::EventTriggerType type, engine::Vector2 delta = {}) {
  if (trigger == nullptr) return;
  engine::PointerEventData data;
  data.delta = delta;
  data.dragging = type == engine::EventTriggerType::Drag;
  trigger->Send(type, data);
}

bool Usable(const engine::Button* button) {
  return button != nullptr && button->GetGameObject().IsActiveInHierarchy() && button->GetInteractable();
}

}  // namespace

InGameScreen* HudKeyShortcuts::Screen() const { return GetComponent<InGameScreen>().get(); }

HudKeyShortcuts::Keys HudKeyShortcuts::ReadKeyboard() {
  using engine::Input;
  using engine::KeyCode;
  Keys keys;
  // Most frames no key is touched: the answer is then no key, without asking for each.
  if (!Input::AnyKeyHeldOrDown()) return keys;
  keys.fire = Input::GetKeyDown(KeyCode::Space);
  // Counts on the key codes from Alpha1 on being consecutive. When two digits go down in one frame
  // the higher wins: 2 and 5 give cell 4.
  for (int i = 0; i < 9; ++i)
    if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) keys.cell = i;
  keys.nextCell = Input::GetKeyDown(KeyCode::Tab);
  for (const auto& [key, kind] : {std::pair{KeyCode::H, 'H'}, std::pair{KeyCode::P, 'P'}, std::pair{KeyCode::B, 'B'}})
    if (Input::GetKeyDown(key)) keys.booster = kind;
  const bool left = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
  const bool right = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
  // Neither side or both held give 0; right alone gives 1, left alone -1.
  keys.drive = left == right ? 0.0f : (right ? 1.0f : -1.0f);
  const bool up = Input::GetKey(KeyCode::Up) || Input::GetKey(KeyCode::W);
  const bool down = Input::GetKey(KeyCode::Down) || Input::GetKey(KeyCode::S);
  keys.aim = up == down ? 0.0f : (up ? 1.0f : -1.0f);
  return keys;
}

void HudKeyShortcuts::Update() {
  // A throw from a widget is logged and ends here, so it does not leave Update and the keys are
  // read again next frame.
  try {
    Apply(ReadKeyboard(), static_cast<float>(engine::Time::GetDeltaTime()));
  } catch (...) {
    engine::LogCurrentException("battle screen key shortcuts");
  }
}

void HudKeyShortcuts::Apply(const Keys& keys, float deltaTime) {
  // No key this frame and none held from an earlier one: nothing to press or let go (most frames;
  // finding the screen and its widgets was most of the cost).
  if (!keys.fire && keys.cell < 0 && !keys.nextCell && keys.booster == 0 && keys.drive == 0.0f && keys.aim == 0.0f &&
      driving_ == 0.0f && !aiming_)
    return;
  InGameScreen* screen = Screen();
  if (screen == nullptr) return;
  if (BaseInventoryController* bar = screen->ActiveInventory()) {
    const auto& cells = bar->CreatedCurrentCells();
    int cell = keys.cell;
    if (keys.nextCell && !cells.empty()) {
      int selected = -1;
      for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == bar->SelectedCell()) selected = static_cast<int>(i);
      // Wraps round and overrides a digit key: with 4 cells, selected 3 gives 0, and no selection
      // (-1) also gives 0.
      cell = (selected + 1) % static_cast<int>(cells.size());
    }
    if (cell >= 0 && cell < static_cast<int>(cells.size()) && cells[static_cast<std::size_t>(cell)])
      cells[static_cast<std::size_t>(cell)]->Click();
    if (keys.fire && Usable(bar->ShootButton())) {
      Drive(*screen, 0.0f);  // a driving tank would drop the request
      bar->ShootButton()->Click();
    }
  }
  if (keys.booster != 0)
    if (auto* boosters = screen->GetBoostersController(); boosters != nullptr && !boosters->IsHidden()) {
      const std::string id = keys.booster == 'H' ? "heal_booster" : keys.booster == 'P' ? "protect_booster" : "damage_booster";
      for (const auto& handle : boosters->Buttons())
        if (auto button = handle.Lock(); button && button->BoosterId() == id && Usable(button->GetButton()))
          button->GetButton()->Click();
    }
  // Also takes the drive up again after a shot: with Right held, Space lets the knob go (driving_
  // 0) and clicks, then 1 != 0 here presses it anew. If the joystick is hidden when the key goes
  // down, driving_ stays 0, so the held key is tried again each frame.
  if (keys.drive != driving_) Drive(*screen, keys.drive);
  Aim(*screen, keys.aim, deltaTime);
}

void HudKeyShortcuts::Drive(InGameScreen& screen, float direction) {
  MoveController* move = screen.GetMoveController();
  MotionJoystickController* joystick = move != nullptr ? move->Joystick() : nullptr;
  engine::EventTrigger* trigger = joystick != nullptr ? joystick->TargetEventTrigger() : nullptr;
  // The old press is closed before a new one opens: going from right to left sends PointerUp,
  // PointerDown, then a Drag to the left.
  if (driving_ != 0.0f) Send(trigger, engine::EventTriggerType::PointerUp);
  driving_ = 0.0f;
  if (direction == 0.0f || move == nullptr || move->IsHidden() || joystick == nullptr || !joystick->IsEnabled()) return;
  driving_ = direction;
  Send(trigger, engine::EventTriggerType::PointerDown);
  // Far enough to put the knob at its limit.
  Send(trigger, engine::EventTriggerType::Drag, {direction * 10000.0f, 0.0f});
}

void HudKeyShortcuts::Aim(InGameScreen& screen, float direction, float deltaTime) {
  AimController* aim = screen.GetAimController();
  engine::EventTrigger* trigger = aim != nullptr ? aim->AimTrigger() : nullptr;
  const bool live = aim != nullptr && !aim->IsHidden() && aim->IsControlsEnabled();
  // Hiding or disabling the stick ends the drag even while the key is held. aiming_ is cleared, so
  // a key still held sends a new PointerDown once the stick is back.
  if (direction == 0.0f || !live) {
    if (aiming_) Send(trigger, engine::EventTriggerType::PointerUp);
    aiming_ = false;
    return;
  }
  if (!aiming_) Send(trigger, engine::EventTriggerType::PointerDown);
  aiming_ = true;
  // Scaled by the frame time so that the speed does not depend on the frame rate: 240 pixels a
  // second over 0.05 s is a drag of 12.
  Send(trigger, engine::EventTriggerType::Drag, {0.0f, direction * aim_pixels_per_second_ * deltaTime});
}

void HudKeyShortcuts::Describe(engine::ComponentType<HudKeyShortcuts>& type) {
  type.Field("aimPixelsPerSecond", &HudKeyShortcuts::aim_pixels_per_second_);
}

}  // namespace quillmoor::ui
