/*
 * Keeps one process-wide set of switches and mirrors it onto the active state of four scene
 * objects. Set stores the new value and raises OnChanged, and an initialised handler answers by
 * reading Current again in Apply.
 */
#include "ui/hud/cheats_handler.h"

namespace quillmoor::ui {

namespace {
HudCheatSwitches& Stored() {
  static HudCheatSwitches switches;
  return switches;
}
}  // namespace

const HudCheatSwitches& HudCheatSwitches::Current() { return Stored(); }

void HudCheatSwitches::Set(const HudCheatSwitches& switches) {
  if (Stored() == switches) return;
  // Stored before the raise, because the event carries no value and Apply reads Current.
  Stored() = switches;
  OnChanged().Invoke();
}

framework::MulticastEvent<>& HudCheatSwitches::OnChanged() {
  static framework::MulticastEvent<> event;
  return event;
}

void CheatsHandler::Initialize() {
  Apply();
  // The token check keeps a second Initialize from subscribing twice. The lambda holds this, so
  // Deinitialize has to run before the handler goes away.
  if (token_ == 0) token_ = HudCheatSwitches::OnChanged().Add([this] { Apply(); });
}

void CheatsHandler::Deinitialize() {
  if (token_ != 0) HudCheatSwitches::OnChanged().Remove(token_);
  token_ = 0;
}

void CheatsHandler::Apply() {
  const auto& switches = HudCheatSwitches::Current();
  const std::pair<engine::Handle<engine::GameObject>*, bool> groups[] = {{&top_buttons_, switches.HideTopButtons},
                                                                         {&health_bars_, switches.HideHealthBars},
                                                                         {&weapon_panel_, switches.HideWeaponPanel},
                                                                         {&aim_info_, switches.HideAimInfo}};
  // Each change sets all four groups, not just the one that differs: with only HideAimInfo on, the
  // aim info goes inactive and the other three active.
  for (const auto& [group, hidden] : groups)
    if (auto object = group->Lock()) object->SetActive(!hidden);
}

void CheatsHandler::Describe(engine::ComponentType<CheatsHandler>& type) {
  type.Field("topButtons", &CheatsHandler::top_buttons_)
      .Field("healthBars", &CheatsHandler::health_bars_)
      .Field("weaponPanel", &CheatsHandler::weapon_panel_)
      .Field("aimInfo", &CheatsHandler::aim_info_);
}

}  // namespace quillmoor::ui
