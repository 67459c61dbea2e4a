/*
 * Shows the prematch screen before a level is created and hides it afterwards, holding the
 * sequence at each step until the UI reports back. The show state pulls the prepared config and
 * line-up through its getters on entry, turns each side into text lines and closes from the
 * screen's shown callback. The hide state closes from the hidden callback. Both close at once when
 * there is no UI manager, so a battle can go on without the screen.
 */
#include "flow/game_flow/prematch_states.h"

#include "contracts/ui/ui_manager.h"
#include "engine/core/log.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/services/cached_services.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "ui/popups/prematch_screen.h"

namespace quillmoor::flow {

void CreatePrematchScreenState::Initialize(GetLevelConfigData getLevelConfigData, GetMatchmakingData getMatchmakingData) {
  get_level_config_data_ = std::move(getLevelConfigData);
  get_matchmaking_data_ = std::move(getMatchmakingData);
}

std::vector<std::string> CreatePrematchScreenState::SideLines(const IMatchmakingData* matchmaking, settings::TeamType team) {
  std::vector<std::string> lines;
  // A null line-up, or one of another type, makes the cast yield null and the side ends up with no
  // lines.
  const auto* data = dynamic_cast<const teams::MatchmakingData*>(matchmaking);
  auto wave = data ? data->GetWaveData(team, 0) : nullptr;
  if (!wave) return lines;
  auto localization = foundation::CachedServices::Localization();
  for (const auto& vehicle : wave->VehicleCreationData()) {
    if (!vehicle) continue;
    const std::string power = std::to_string(vehicle->Power);
    // The plain text is set first so that it stands when there is no localization service or when
    // the lookup throws; one failed text does not cost the side its line.
    std::string line = vehicle->Id + "  " + power;
    if (localization) {
      try {
        line = localization->GetTextForKey("UI/Prematch/Vehicle", {vehicle->Id, power});
      } catch (const std::exception& error) {
        engine::LogWarning(std::string("Prematch screen: ") + error.what());
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void CreatePrematchScreenState::OnEnter() {
  SequencerState::OnEnter();
  auto uiManager = foundation::CachedServices::UiManager();
  if (!uiManager) {
    engine::LogError("CreatePrematchScreenState: no UI manager to show " + alias_ + "; the battle starts without it");
    CloseState();
    return;
  }
  std::shared_ptr<ui::PrematchScreenSettings> settings;
  // The alias also decides the settings type, so the two must match; any other alias gets the
  // common settings.
  if (alias_ == kRandomInsanityAlias)
    settings = std::make_shared<ui::RandomInsanityPrematchScreenSettings>();
  else
    settings = std::make_shared<ui::PrematchScreenSettings>();
  auto config = get_level_config_data_ ? get_level_config_data_() : nullptr;
  auto matchmaking = get_matchmaking_data_ ? get_matchmaking_data_() : nullptr;
  if (config) settings->CurrentColorSchemeId = config->CurrentColorSchemeId();
  settings->ActingLines = SideLines(matchmaking.get(), settings::TeamType::Left);
  settings->OpponentLines = SideLines(matchmaking.get(), settings::TeamType::Right);
  // The callback may come after the state has been left or destroyed. The weak pointer keeps it
  // from extending the state's life, and the IsActive check keeps a late call from closing a state
  // that is no longer running.
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  settings->OnShown = [weak] {
    if (auto self = weak.lock(); self && self->IsActive()) self->CloseState();
  };
  uiManager->ShowItem(alias_, settings, {}, {}, {});
}

void HidePrematchScreenState::OnEnter() {
  SequencerState::OnEnter();
  auto uiManager = foundation::CachedServices::UiManager();
  // With no active screen there is nothing to wait for, for instance when the show step closed
  // without one.
  if (!uiManager || !uiManager->HasActiveItem(alias_)) {
    CloseState();
    return;
  }
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  uiManager->Hide(alias_, {}, [weak] {
    if (auto self = weak.lock(); self && self->IsActive()) self->CloseState();
  });
}

}  // namespace quillmoor::flow
