#pragma once
// The developer switches that hide groups of the battle screen (top buttons, health bars, the
// weapon panel, the aim info), for clean captures. The screen initialises its handler, which
// applies the switches and follows their changes until it is deinitialised. All off by default;
// only the developer menu sets them.
//
// Scene file type "CheatsHandler": "topButtons", "healthBars", "weaponPanel", "aimInfo" (object
// refs, each optional). Main thread only.

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::ui {

struct HudCheatSwitches {
  bool HideTopButtons = false;
  bool HideHealthBars = false;
  bool HideWeaponPanel = false;
  bool HideAimInfo = false;
  bool operator==(const HudCheatSwitches&) const = default;

  static const HudCheatSwitches& Current();
  // Raises OnChanged when anything changed.
  static void Set(const HudCheatSwitches& switches);
  static framework::MulticastEvent<>& OnChanged();
};

class CheatsHandler : public engine::Component {
 public:
  void Initialize();
  void Deinitialize();
  bool IsFollowing() const noexcept { return token_ != 0; }
  static void Describe(engine::ComponentType<CheatsHandler>& type);

 private:
  void Apply();
  engine::Handle<engine::GameObject> top_buttons_;
  engine::Handle<engine::GameObject> health_bars_;
  engine::Handle<engine::GameObject> weapon_panel_;
  engine::Handle<engine::GameObject> aim_info_;
  int token_ = 0;
};

}  // namespace quillmoor::ui
