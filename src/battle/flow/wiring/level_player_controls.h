#pragma once
// The player's hands in a battle until the battle screen's controls exist: while the acting
// vehicle is the player's and its controls are on (the turn flow's player action), its dotted aim
// follows the mouse; Space or a right click asks to fire there (the turn flow fires the shot and
// the side's teammates); 1…9 select a weapon, Tab the next; H, P and B ask for the heal, protect
// and damage boosters; Left/Right (or A/D) held drives the tank on its fuel. Computer-driven
// vehicles take no input. Scene file type "LevelPlayerControls", next to the level's
// CommonLevelContentController. Main thread only.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::vehicles {
class TankController;
}

namespace quillmoor::level {

class CommonLevelContentController;

class LevelPlayerControls : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LevelPlayerControls>&) {}
  static void Register();

  // The player's acting tank whose controls are on; null otherwise.
  vehicles::TankController* PlayerTank() const;
  // Aims the player's tank at the world point and asks to fire; false when it cannot.
  bool FireAt(engine::Vector2 target);
  // Selects the player's tank's weapon by inventory order (wrapping).
  void SelectWeapon(int index);
  void SelectNextWeapon();
  // 'H', 'P' or 'B'; answers whether the booster did something.
  bool RequestBooster(char kind);
  // Starts (-1 left, 1 right) or ends (0) a drive; answers whether the tank drives.
  bool Drive(float direction);

 protected:
  void Update() override;

 private:
  CommonLevelContentController* Content() const;
  float drive_key_ = 0.0f;
  float driving_ = 0.0f;
  const void* driven_ = nullptr;
};

}  // namespace quillmoor::level
