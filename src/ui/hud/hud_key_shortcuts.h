#pragma once
// Keyboard shortcuts for the battle screen's widgets, so a desktop player uses the same controls
// a finger does: each key presses a widget, never the vehicle. Space taps the fire button; 1…9 tap
// the shown weapon bar's cells, Tab the next cell; H, P and B tap the heal, protect and damage
// booster buttons; Left/Right (or A/D) held pushes the move joystick's knob to that side (released
// on key up); Up/Down (or W/S) held drags the aim stick up or down by `aimPixelsPerSecond`.
// A hidden widget takes no key. Scene file type "HudKeyShortcuts" (on the InGameScreen's object),
// field "aimPixelsPerSecond". Main thread only.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::ui {

class InGameScreen;

class HudKeyShortcuts : public engine::Component {
 public:
  // What the keys of one frame ask for (read from the keyboard in Update; tests hand it in).
  struct Keys {
    bool fire = false;
    int cell = -1;  // 0-based
    bool nextCell = false;
    char booster = 0;  // 'H', 'P', 'B'
    float drive = 0.0f;  // -1, 0, 1 (held)
    float aim = 0.0f;    // -1, 0, 1 (held)
  };
  void Apply(const Keys& keys, float deltaTime);
  static Keys ReadKeyboard();

  static void Describe(engine::ComponentType<HudKeyShortcuts>& type);

 protected:
  void Update() override;

 private:
  InGameScreen* Screen() const;
  void Drive(InGameScreen& screen, float direction);
  void Aim(InGameScreen& screen, float direction, float deltaTime);

  float aim_pixels_per_second_ = 240.0f;
  float driving_ = 0.0f;
  bool aiming_ = false;
};

}  // namespace quillmoor::ui
