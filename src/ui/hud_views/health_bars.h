#pragma once
// The two health read-outs of the battle HUD. HealthBar: one side's health as a row of segments
// (canvas groups, shown at alpha 1), with the acting vehicle's name; a hit shakes the bar and
// flashes its outline while lost segments fade. HpInfoOverlayLayer: a small bar and the exact HP
// over each vehicle, in the side's colour, for the level kinds and side sizes its presentation
// lists; it places its overlays every frame. Both follow the in-game screen's show and hidden.
//
// Scene file types:
//   "HealthBar": "parentRectTransform", "barFillItems" (canvas groups, first segment first),
//     "outlineCanvasGroup", "tankNameLabel", "rankLoader" (RankLoader), "presetTextContainer" (the
//     developer text's object, shown while the presets info switch is on), "presetText",
//     "decreaseDuration", "decreaseDelay", "shakeDuration", "shakeStrength", "vibrato", "randomness".
//   "HpInfoOverlayLayer": "hpInfoOverlayTemplate" (an object holding an HpInfoOverlay),
//     "levelPresentationSettings": [{"levelType", "teamSettings": [{"team", "hpBarColor",
//     "minTeamSizeToShow"}]}] (a negative size: never).
//   "HpInfoOverlay": "hpBar" (image tinted with the side's colour), "hpBarTransform" (its width
//     shows the HP), "tankPositionOffset", "hpLabels".
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/settings/enums.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_space.h"
#include "foundation/updater/updatable.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/hud_views/kept_space.h"
#include "ui/hud_views/rank_loader.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::teams {
class IHealthInfo;
class TeamManager;
}  // namespace quillmoor::teams
namespace quillmoor::vehicles {
class IVehicleConfig;
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles
namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
}
namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::ui {

// The segments shown for a side's health: floor(hp / max × n), at least one while hp ≥ 1; none
// for a side without health or without a maximum.
int HealthSegmentsCount(int healthPoints, int maxHealthPoints, int segments);
// The overlay bar's share of its width: hp / max in 0..1; 0 without a maximum.
float HealthFraction(int healthPoints, int maxHealthPoints);

struct HealthBarSettings {
  std::function<std::shared_ptr<const vehicles::IVehicleConfig>(const std::string&)> GetVehicleConfig;
  std::function<std::string(const std::string&)> GetTextForKey;
  // Handed to the rank badge.
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
  // The badge of a rank number; may throw for a rank the track lacks (logged, no badge change).
  std::function<RankBadge(int)> GetRankConfig;
};

class HealthBar : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  // `healthInfo` borrowed; its side's events arrive through the sources.
  void Initialize(HealthBarSettings settings, const teams::IHealthInfo* healthInfo, EventSource<> onHealthChanged,
                  EventSource<> onWaveSwitched);
  void OnShow() override;
  void OnHidden() override;
  // Throws InGameScreenException "The health info you are trying to inflict is null" without one.
  void RefreshBars(bool fillBarsOnly);
  // The name, and the developer text with its container.
  void RefreshLabels();
  // The acting vehicle's rank, when its creation data has one.
  void RefreshRank();
  RankLoader* GetRankLoader() const { return rank_loader_.Get(); }
  engine::GameObject* PresetTextContainer() const { return preset_text_container_.Get(); }
  engine::Text* PresetText() const { return preset_text_.Get(); }

  // The segments currently shown (alpha at its end value above one half).
  int ShownSegments() const;
  const std::vector<engine::Handle<engine::CanvasGroup>>& Segments() const noexcept { return bar_fill_items_; }

  static void Describe(engine::ComponentType<HealthBar>& type);

 private:
  engine::Handle<engine::RectTransform> parent_rect_transform_;
  std::vector<engine::Handle<engine::CanvasGroup>> bar_fill_items_;
  engine::Handle<engine::CanvasGroup> outline_canvas_group_;
  engine::Handle<engine::Text> tank_name_label_;
  engine::Handle<RankLoader> rank_loader_;
  engine::Handle<engine::GameObject> preset_text_container_;
  engine::Handle<engine::Text> preset_text_;
  float decrease_duration_ = 0.3f;
  float decrease_delay_ = 0.2f;
  float shake_duration_ = 0.3f;
  float shake_strength_ = 10.0f;
  int vibrato_ = 10;
  float randomness_ = 90.0f;

  HealthBarSettings settings_;
  const teams::IHealthInfo* health_info_ = nullptr;
  EventSource<> on_health_changed_, on_wave_switched_;
  void RefreshPresetInfo();

  int health_token_ = 0, wave_token_ = 0, presets_token_ = 0;
  std::vector<float> segment_targets_;
};

struct TeamPresentationSettings {
  settings::TeamType team = settings::TeamType::None;
  engine::Color hpBarColor = engine::Color::White();
  int minTeamSizeToShow = 1;
};

struct LevelPresentationSettings {
  settings::LevelType levelType = settings::LevelType::None;
  std::vector<TeamPresentationSettings> teamSettings;
};

class HpInfoOverlay : public engine::Component {
 public:
  void Initialize(const HudCameras& cameras, engine::Color color, vehicles::VehicleController& vehicle,
                  const std::shared_ptr<engine::RectTransform>& parent);
  void RefreshHp();
  // Over the vehicle; `space` and `key`: the parent rectangle's and the mapping's, when the caller
  // has them for many overlays, and `keySerial`: a number the caller keeps while the key stays
  // equal (0: none). With the number of the last placing, the vehicle where it was and the overlay
  // where it was put, the overlay stays without mapping the point again. `parentContent` and
  // `mapper`: the shared parent's content rectangle and a mapper into it, made by the first overlay
  // that needs them in a pass.
  void UpdatePosition(const engine::UiSpace::RectangleSpace* space = nullptr,
                      const engine::UiSpace::MappingKey* key = nullptr, std::uint64_t keySerial = 0,
                      std::optional<engine::Rect>* parentContent = nullptr,
                      std::optional<engine::UiSpace::Mapper>* mapper = nullptr);
  void Deinitialize();
  bool IsMarkedForDestroy() const noexcept { return marked_for_destroy_; }
  vehicles::VehicleController* Vehicle() const;
  float BarWidth() const;
  std::string Label() const;

  static void Describe(engine::ComponentType<HpInfoOverlay>& type);

 private:
  engine::Handle<engine::UiImage> hp_bar_;
  engine::Handle<engine::RectTransform> hp_bar_transform_;
  engine::Vector2 tank_position_offset_{0.0f, 175.0f};
  std::vector<engine::Handle<engine::Text>> hp_labels_;

  engine::Handle<vehicles::VehicleController> vehicle_;
  engine::Handle<engine::RectTransform> rect_transform_, parent_rect_transform_;
  HudCameras cameras_;
  float original_bar_size_ = 0.0f;
  // The inputs and the place of the last placing under a valid key; `chain`: the vehicle's chain
  // stamp when its position was last read; `parent`: the shared rectangle it was placed in.
  struct Placed {
    std::uint64_t keySerial = 0;
    std::uint64_t chain = 0;
    engine::Vector3 vehicle;
    engine::Vector2 offset, anchored;
    const engine::RectTransform* parent = nullptr;
  };
  std::optional<Placed> placed_;
  friend class HpInfoOverlayLayer;
  // UpdatePosition, inline in the layer's pass; Follow reads the tank's place and maps it when the
  // last placing does not stand (it stands while the tank stays where it was).
  void PlaceIfMoved(const engine::UiSpace::RectangleSpace* space, const engine::UiSpace::MappingKey* key,
                    std::uint64_t keySerial, std::optional<engine::Rect>* parentContent,
                    std::optional<engine::UiSpace::Mapper>* mapper);
  // Whether the kept placing (there is one) was made with these inputs. Asked only after the
  // cheaper test of the tank's chain or place: a moving tank fails that one every frame.
  bool SameInputs(const engine::RectTransform& rect, const engine::UiSpace::RectangleSpace* space,
                  std::uint64_t keySerial) const;
  [[gnu::noinline]] void Follow(const engine::Transform& vehicleTransform, engine::RectTransform& rect,
                                const engine::UiSpace::RectangleSpace* space,
                                const engine::UiSpace::MappingKey* key, std::uint64_t keySerial,
                                std::optional<engine::Rect>* parentContent,
                                std::optional<engine::UiSpace::Mapper>* mapper);
  int damaged_token_ = 0, killed_token_ = 0;
  bool marked_for_destroy_ = false;
};

class HpInfoOverlayLayer : public engine::Component,
                           public IUiShowable,
                           public IUiHiddenable,
                           public foundation::IUpdatable {
 public:
  // Borrowed hubs; a null updater: the game's.
  void Initialize(const level::IReadOnlyLevelFlowEvents& levelFlowEvents, const teams::TeamManager& teamManager,
                  settings::LevelType levelType, HudCameras cameras,
                  std::shared_ptr<foundation::IUpdaterService> updater = nullptr);
  void OnShow() override;
  void OnHidden() override;
  void CustomUpdate(float deltaTime) override;

  const std::vector<std::shared_ptr<HpInfoOverlay>>& Overlays() const noexcept { return overlays_; }
  std::vector<LevelPresentationSettings>& PresentationSettings() noexcept { return level_presentation_settings_; }

  static void Describe(engine::ComponentType<HpInfoOverlayLayer>& type);

 private:
  void CreateOverlays(const std::vector<vehicles::VehicleEntity*>& entities, settings::TeamType team);
  void OnVehiclesSpawned(const std::vector<std::shared_ptr<vehicles::VehicleEntity>>& spawned);
  void DestroyOverlay(const std::shared_ptr<HpInfoOverlay>& overlay);
  // The layer's rectangle, looked up again only once the one found last has ended.
  engine::RectTransform* OwnRect();

  std::shared_ptr<engine::GameObject> hp_info_overlay_template_;
  std::vector<LevelPresentationSettings> level_presentation_settings_;

  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  const teams::TeamManager* team_manager_ = nullptr;
  HudCameras cameras_;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  const LevelPresentationSettings* current_ = nullptr;
  settings::LevelType level_type_ = settings::LevelType::None;
  std::vector<std::shared_ptr<HpInfoOverlay>> overlays_;
  engine::Handle<engine::RectTransform> own_rect_;
  KeptRectangleSpace own_space_;
  // The mapping's key at the last pass and its number, counted up whenever the key changes: the
  // overlays compare the number instead of the whole key.
  engine::UiSpace::MappingKey last_key_;
  std::uint64_t key_serial_ = 0;
  // The mapper into this layer's rectangle and the key's number it was made under.
  std::optional<engine::UiSpace::Mapper> mapper_;
  std::uint64_t mapper_serial_ = 0;
  int spawned_token_ = 0, action_token_ = 0;
  bool shown_ = false;
};

}  // namespace quillmoor::ui
