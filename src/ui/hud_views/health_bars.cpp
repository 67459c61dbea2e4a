/*
 * Draws a side's health as a segmented bar and each vehicle's health as a small overlay that
 * follows it on screen. The bar reads a side's health info and, between OnShow and OnHidden,
 * redraws when that side reports a health or wave change. The overlay layer makes overlays from
 * spawn events and the first player action, then visits them each frame to place the living and
 * destroy the marked. To keep still frames cheap, layer and overlays share a numbered mapping key,
 * and an overlay under an unchanged number whose inputs match its last placing is skipped.
 * Initialize has to come before OnShow in both.
 */
#include "ui/hud_views/health_bars.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/ui/ui_exception.h"
#include "engine/core/same_bits.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "engine/render/render_types.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_space.h"
#include "engine/core/log.h"
#include "engine/ui/layout_group.h"
#include "foundation/creation/object_creator.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::engine {

// Reads and writes one level type's overlay settings: for each team, the bar colour and the least
// number of vehicles that earns overlays.
template <>
struct FieldCodec<ui::LevelPresentationSettings> {
  static void Read(const nlohmann::json& json, ui::LevelPresentationSettings& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object with \"levelType\" and \"teamSettings\"");
    // The json library throws on a value of the wrong type. The catch below turns that into a
    // failure of the read context, so the error is reported like any other bad field.
    try {
      value.levelType = static_cast<settings::LevelType>(json.value("levelType", 0));
      // Reading replaces the list; without this, reading into a filled value would append the
      // teams a second time.
      value.teamSettings.clear();
      for (const auto& team : json.value("teamSettings", nlohmann::json::array())) {
        ui::TeamPresentationSettings entry;
        entry.team = static_cast<settings::TeamType>(team.value("team", 0));
        // Without the key the entry keeps its default colour.
        if (team.contains("hpBarColor")) from_json(team["hpBarColor"], entry.hpBarColor);
        entry.minTeamSizeToShow = team.value("minTeamSizeToShow", 1);
        value.teamSettings.push_back(entry);
      }
    } catch (const std::exception& error) {
      context.Fail(error.what());
    }
  }
  static void Write(nlohmann::json& json, const ui::LevelPresentationSettings& value, WriteContext&) {
    json = {{"levelType", static_cast<int>(value.levelType)}, {"teamSettings", nlohmann::json::array()}};
    for (const auto& team : value.teamSettings)
      json["teamSettings"].push_back({{"team", static_cast<int>(team.team)},
                                      {"hpBarColor", {team.hpBarColor.r, team.hpBarColor.g, team.hpBarColor.b,
                                                      team.hpBarColor.a}},
                                      {"minTeamSizeToShow", team.minTeamSizeToShow}});
  }
  // What is read and written above is plain values, so a clone has no references to redirect.
  static void Remap(ui::LevelPresentationSettings&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::ui {

// Rounds down to whole segments, except that a side with any health left keeps one lit. With 10
// segments, 55 of 100 gives 5.5 and so 5, while 3 of 100 gives 0.3 and still shows 1. Health above
// the maximum is held at the full count.
int HealthSegmentsCount(int healthPoints, int maxHealthPoints, int segments) {
  // A side without a maximum has nothing to show (and nothing to divide by).
  if (maxHealthPoints <= 0 || segments <= 0 || healthPoints <= 0) return 0;
  // The casts come before the division; in whole numbers any health below the maximum would give
  // 0.
  const float share = static_cast<float>(healthPoints) / static_cast<float>(maxHealthPoints) * segments;
  const int count = std::clamp(static_cast<int>(std::floor(share)), 0, segments);
  if (healthPoints < 1) return count;
  return share < 1.0f ? 1 : count;
}

// Gives the unrounded share for the overlay's bar: 30 of 120 is 0.25. Negative health gives 0,
// health above the maximum gives 1, and a missing maximum gives 0 instead of dividing by it.
float HealthFraction(int healthPoints, int maxHealthPoints) {
  if (maxHealthPoints <= 0) return 0.0f;
  return std::clamp(static_cast<float>(healthPoints) / static_cast<float>(maxHealthPoints), 0.0f, 1.0f);
}

// --- HealthBar ---------------------------------------------------------------------------

void HealthBar::Describe(engine::ComponentType<HealthBar>& type) {
  type.Field("parentRectTransform", &HealthBar::parent_rect_transform_)
      .Field("barFillItems", &HealthBar::bar_fill_items_)
      .Field("outlineCanvasGroup", &HealthBar::outline_canvas_group_)
      .Field("tankNameLabel", &HealthBar::tank_name_label_)
      .Field("rankLoader", &HealthBar::rank_loader_)
      .Field("presetTextContainer", &HealthBar::preset_text_container_)
      .Field("presetText", &HealthBar::preset_text_)
      .Field("decreaseDuration", &HealthBar::decrease_duration_)
      .Field("decreaseDelay", &HealthBar::decrease_delay_)
      .Field("shakeDuration", &HealthBar::shake_duration_)
      .Field("shakeStrength", &HealthBar::shake_strength_)
      .Field("vibrato", &HealthBar::vibrato_)
      .Field("randomness", &HealthBar::randomness_);
}

// Stores the sources and draws the first state, but subscribes to nothing; OnShow does that. A
// null healthInfo gets past the label refresh and then throws in RefreshBars.
void HealthBar::Initialize(HealthBarSettings settings, const teams::IHealthInfo* healthInfo,
                           EventSource<> onHealthChanged, EventSource<> onWaveSwitched) {
  settings_ = std::move(settings);
  health_info_ = healthInfo;
  on_health_changed_ = std::move(onHealthChanged);
  on_wave_switched_ = std::move(onWaveSwitched);
  // The first refresh is bars only and leaves the outline alone, so it has to be hidden here.
  if (auto outline = outline_canvas_group_.Lock()) outline->SetAlpha(0.0f);
  // Set before RefreshRank below, so the badge has its localization service by the time a rank is
  // given to it.
  if (auto rank = rank_loader_.Lock()) rank->LocalizationService = settings_.LocalizationService;
  RefreshLabels();
  RefreshBars(true);
  RefreshRank();
}

void HealthBar::RefreshLabels() {
  const vehicles::VehicleEntity* entity = health_info_ != nullptr ? health_info_->ActingVehicleEntity() : nullptr;
  const auto* data = entity != nullptr ? entity->CreationData().get() : nullptr;
  // Without vehicle data the preset text is emptied, whereas the name label below keeps what it
  // last showed.
  if (auto text = preset_text_.Lock()) text->SetText(data != nullptr ? data->ToString() : std::string());
  RefreshPresetInfo();
  auto label = tank_name_label_.Lock();
  if (!label || data == nullptr || !settings_.GetVehicleConfig) return;
  auto config = settings_.GetVehicleConfig(data->Id);
  if (!config) return;
  const std::string& key = config->NameLocalizationKey();
  // Without a text lookup the raw localization key is shown.
  label->SetText(settings_.GetTextForKey ? settings_.GetTextForKey(key) : key);
}

void HealthBar::RefreshPresetInfo() {
  auto container = preset_text_container_.Lock();
  if (!container) return;
  const bool shown = foundation::OverrideDevContentProperties::ShowPresetsInfo();
  container->SetActive(shown);
  // RefreshLabels sets the preset text before it gets here, so the rebuild works from the new
  // text. A hidden container is not rebuilt.
  if (shown) engine::LayoutGroup::ForceRebuildImmediate(*container);
}

// Leaves the badge as it is when the acting vehicle has no data or no rank, or when no rank lookup
// was given.
void HealthBar::RefreshRank() {
  auto rank = rank_loader_.Lock();
  const vehicles::VehicleEntity* entity = health_info_ != nullptr ? health_info_->ActingVehicleEntity() : nullptr;
  const auto* data = entity != nullptr ? entity->CreationData().get() : nullptr;
  if (!rank || data == nullptr || !data->Rank.has_value() || !settings_.GetRankConfig) return;
  try {
    rank->TrySetRank(settings_.GetRankConfig(*data->Rank), 0);
  } catch (const std::exception& error) {
    // A rank beyond the track must not take the battle screen down with it.
    engine::LogException(error, "health bar rank " + std::to_string(*data->Rank));
  }
}

// Builds one sequence: the segments fade to their new state from time 0 and, unless fillBarsOnly
// is set, the outline lights up and the bar shakes alongside them, after which the outline fades
// out. Initialize passes true so that the first fill does not look like a hit.
void HealthBar::RefreshBars(bool fillBarsOnly) {
  if (health_info_ == nullptr) throw InGameScreenException("The health info you are trying to inflict is null");
  // A refresh still running jumps to its end, so no segment stays half-faded.
  engine::Tweens::Kill(static_cast<const void*>(this), true);
  const int count =
      HealthSegmentsCount(health_info_->HealthPoints(), health_info_->MaxHealthPoints(), static_cast<int>(bar_fill_items_.size()));
  auto sequence = engine::Tweens::CreateSequence();
  // The id is what lets the kill above, and the one in OnHidden, find this sequence.
  sequence.SetId(static_cast<const void*>(this));
  auto outline = outline_canvas_group_.Lock();
  if (!fillBarsOnly) {
    if (outline) outline->SetAlpha(1.0f);
    if (auto parent = parent_rect_transform_.Lock(); parent && shake_duration_ > 0) {
      // The kill above ran an unfinished shake to its end, where the bar is back on its origin.
      // Read before that kill, this could be a shaken position, and the bar would drift with quick
      // hits.
      const engine::Vector2 origin = parent->GetAnchoredPosition();
      // At least one step, so a vibrato of 0 or less still gives a valid shake.
      const int vibrato = std::max(1, vibrato_);
      const float strength = shake_strength_;
      const float randomness = randomness_;
      // The angle and step must last from one call of the tween function to the next, and captured
      // copies are constant in it, so both live behind shared pointers.
      auto angle = std::make_shared<float>(engine::Random::Range(0.0f, 360.0f));
      auto step = std::make_shared<int>(-1);
      std::weak_ptr<engine::RectTransform> weak = parent;
      sequence.Insert(0.0, engine::Tweens::Float(0.0f, 1.0f, shake_duration_, [=](float t) {
        auto rect = weak.lock();
        if (!rect) return;
        // Splits the shake into vibrato steps, each with one direction: with a vibrato of 10, t =
        // 0.35 falls in step 3. The step starts at -1, so the first call already picks a
        // direction. Each new step turns about half a circle; a randomness of 90 gives a turn
        // between 135 and 225 degrees.
        const int now = std::min(vibrato, static_cast<int>(t * vibrato));
        if (now != *step) {
          *step = now;
          *angle += 180.0f + engine::Random::Range(-randomness * 0.5f, randomness * 0.5f);
        }
        // The swing shrinks evenly to nothing: at t = 0.75 a quarter of the strength is left.
        const float fade = 1.0f - t;
        const float radians = *angle * 3.14159265f / 180.0f;
        rect->SetAnchoredPosition(
            t >= 1.0f ? origin : origin + engine::Vector2{std::cos(radians), std::sin(radians)} * (strength * fade));
      }));
    }
  }
  // The targets are recorded at once, so ShownSegments gives the final state while the fades are
  // still running.
  segment_targets_.assign(bar_fill_items_.size(), 0.0f);
  for (std::size_t i = 0; i < bar_fill_items_.size(); ++i) {
    auto group = bar_fill_items_[i].Lock();
    // The first count segments are lit and the rest go dark: with 5 segments and a count of 3,
    // indices 0 to 2 go to 1 and 3 and 4 go to 0.
    const float target = static_cast<int>(i) < count ? 1.0f : 0.0f;
    segment_targets_[i] = target;
    // A segment whose group is gone gets no fade, but its target is already stored, so the count
    // stays right.
    if (!group) continue;
    // The tween does not keep the group alive; if the group goes first, the getter and setter find
    // nothing and do no harm.
    std::weak_ptr<engine::CanvasGroup> weak = group;
    sequence.Insert(0.0, engine::Tweens::To<float>(
                             [weak] {
                               auto g = weak.lock();
                               return g ? g->GetAlpha() : 0.0f;
                             },
                             [weak](float alpha) {
                               if (auto g = weak.lock()) g->SetAlpha(alpha);
                             },
                             target, decrease_duration_));
  }
  if (!fillBarsOnly) {
    // The outline waits for the longer of the fade and the shake: with 0.3 and 0.5 seconds it
    // starts to fade at 0.5.
    const double pauseStart = std::max(static_cast<double>(decrease_duration_), static_cast<double>(shake_duration_));
    if (outline) {
      std::weak_ptr<engine::CanvasGroup> weak = outline;
      sequence.Insert(pauseStart, engine::Tweens::To<float>(
                                      [weak] {
                                        auto g = weak.lock();
                                        return g ? g->GetAlpha() : 0.0f;
                                      },
                                      [weak](float alpha) {
                                        if (auto g = weak.lock()) g->SetAlpha(alpha);
                                      },
                                      0.0f, decrease_duration_));
    }
    // The call itself does nothing; it only takes up a place on the timeline, decrease_delay_
    // after the outline starts to fade.
    sequence.Insert(pauseStart + decrease_delay_, engine::Tweens::DelayedCall(0.0, [] {}, false));
  }
}

// Counts targets, not current alphas. Targets are exactly 0 or 1, so the 0.5 only tells the two
// apart.
int HealthBar::ShownSegments() const {
  int shown = 0;
  for (float target : segment_targets_)
    if (target > 0.5f) ++shown;
  return shown;
}

void HealthBar::OnShow() {
  health_token_ = on_health_changed_.Subscribe([this] { RefreshBars(false); });
  // A new wave can bring another acting vehicle, so its name, preset text and rank are refreshed
  // along with the bars.
  wave_token_ = on_wave_switched_.Subscribe([this] {
    RefreshLabels();
    RefreshBars(false);
    RefreshRank();
  });
  presets_token_ = foundation::OverrideDevContentProperties::OnShowPresetsInfoStateChanged().Add([this] { RefreshPresetInfo(); });
}

void HealthBar::OnHidden() {
  engine::Tweens::Kill(static_cast<const void*>(this), false);
  // The handlers read health_info_ and settings_, so they are removed before both are cleared
  // below.
  on_health_changed_.Unsubscribe(health_token_);
  on_wave_switched_.Unsubscribe(wave_token_);
  foundation::OverrideDevContentProperties::OnShowPresetsInfoStateChanged().Remove(presets_token_);
  health_token_ = wave_token_ = presets_token_ = 0;
  // The badge goes with the screen; the next battle sets its own.
  if (auto rank = rank_loader_.Lock()) rank->OnHidden();
  settings_ = {};
  // From here RefreshBars throws until Initialize supplies a new health info, so a hidden bar
  // needs Initialize again before the next OnShow.
  health_info_ = nullptr;
}

// --- HpInfoOverlay ----------------------------------------------------------------------------

void HpInfoOverlay::Describe(engine::ComponentType<HpInfoOverlay>& type) {
  type.Field("hpBar", &HpInfoOverlay::hp_bar_)
      .Field("hpBarTransform", &HpInfoOverlay::hp_bar_transform_)
      .Field("tankPositionOffset", &HpInfoOverlay::tank_position_offset_)
      .Field("hpLabels", &HpInfoOverlay::hp_labels_);
}

// Binds the overlay to one vehicle and to the rectangle it is placed in. The events are subscribed
// here, not on show, and Deinitialize must remove them before the overlay is destroyed.
void HpInfoOverlay::Initialize(const HudCameras& cameras, engine::Color color, vehicles::VehicleController& vehicle,
                               const std::shared_ptr<engine::RectTransform>& parent) {
  cameras_ = cameras;
  vehicle_ = std::static_pointer_cast<vehicles::VehicleController>(vehicle.shared_from_this());
  parent_rect_transform_ = parent;
  rect_transform_ = GetComponent<engine::RectTransform>();
  // A kept placing belongs to the earlier vehicle, parent and cameras; dropping it forces a fresh
  // mapping.
  placed_.reset();
  // This is the width that stands for full health, so it must be read before RefreshHp scales the
  // bar.
  if (auto bar = hp_bar_transform_.Lock()) original_bar_size_ = bar->GetSize().x;
  if (auto image = hp_bar_.Lock()) image->SetColor(color);
  auto& events = vehicle.ReadOnlyVehicleEvents();
  damaged_token_ = events.SubscribeOnVehicleDamaged([this](const weapons::DamageData&) { RefreshHp(); });
  // The kill only sets a mark. The layer destroys the overlay in its next update, so the overlay
  // is not torn down from inside the vehicle's own event.
  killed_token_ = events.SubscribeOnVehicleKilled([this](vehicles::VehicleController&) { marked_for_destroy_ = true; });
  RefreshHp();
}

// Sizes the bar from its original width, not its current one, so repeated hits do not compound: a
// bar 200 wide at 30 of 120 health becomes 50. If the vehicle is gone, the last values stay.
void HpInfoOverlay::RefreshHp() {
  auto vehicle = vehicle_.Lock();
  if (!vehicle) return;
  const int hp = vehicle->CurrentHealthPoints();
  if (auto bar = hp_bar_transform_.Lock())
    bar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal,
                                   original_bar_size_ * HealthFraction(hp, vehicle->MaxHealthPoints()));
  for (const auto& handle : hp_labels_)
    if (auto label = handle.Lock()) label->SetText(std::to_string(hp));
}

using engine::SameBits;

// Inline: the layer runs it for every overlay every frame, and most frames it only finds the last
// placing standing. The mapping and placing are out of line.
inline void HpInfoOverlay::PlaceIfMoved(const engine::UiSpace::RectangleSpace* space,
                                        const engine::UiSpace::MappingKey* key, std::uint64_t keySerial,
                                        std::optional<engine::Rect>* parentContent,
                                        std::optional<engine::UiSpace::Mapper>* mapper) {
  // Read, not held: placing calls out to no one, so nothing here can end them.
  vehicles::VehicleController* vehicle = vehicle_.Get();
  engine::RectTransform* rect = rect_transform_.Get();
  if (vehicle == nullptr || rect == nullptr) return;
  const engine::Transform& vehicleTransform = vehicle->GetTransform();
  // Most frames most tanks and the view stay: the same point would map to the same place. While
  // nothing moved the tank's chain since the last placing, its position is the one read then. A
  // placing is kept only under a valid key, and the caller's number stays only while the key is
  // equal (an invalid one has a number of its own each pass), so the same number is a valid key.
  // The placing kept was made under this rectangle as the parent, which only Initialize sets: the
  // parent is that live rectangle without being read.
  if (placed_ && placed_->chain == vehicleTransform.ChainStamp() && SameInputs(*rect, space, keySerial)) return;
  Follow(vehicleTransform, *rect, space, key, keySerial, parentContent, mapper);
}

// Tells whether everything but the vehicle's position is as it was at the last placing. It reads
// placed_ unchecked, so callers must test that first. A keySerial of 0 never matches. Comparing
// the anchored position means an overlay moved by other code is placed again.
inline bool HpInfoOverlay::SameInputs(const engine::RectTransform& rect, const engine::UiSpace::RectangleSpace* space,
                                      std::uint64_t keySerial) const {
  return keySerial != 0 && placed_->keySerial == keySerial && space != nullptr && space->rect == placed_->parent &&
         SameBits(placed_->offset, tank_position_offset_) && SameBits(placed_->anchored, rect.GetAnchoredPosition());
}

// An out-of-line way into PlaceIfMoved, whose inline definition is visible only in this source
// file.
void HpInfoOverlay::UpdatePosition(const engine::UiSpace::RectangleSpace* space,
                                   const engine::UiSpace::MappingKey* key, std::uint64_t keySerial,
                                   std::optional<engine::Rect>* parentContent,
                                   std::optional<engine::UiSpace::Mapper>* mapper) {
  PlaceIfMoved(space, key, keySerial, parentContent, mapper);
}

// The slow path: maps the vehicle's world position into the parent rectangle and moves the overlay
// there. The placing is remembered only when the shared space and a valid key were used, so
// otherwise the mapping is repeated on each call.
void HpInfoOverlay::Follow(const engine::Transform& vehicleTransform, engine::RectTransform& rect,
                           const engine::UiSpace::RectangleSpace* space, const engine::UiSpace::MappingKey* key,
                           std::uint64_t keySerial, std::optional<engine::Rect>* parentContent,
                           std::optional<engine::UiSpace::Mapper>* mapper) {
  const std::uint64_t chain = vehicleTransform.ChainStamp();
  // With the chain as it was at the last placing (only the view or the inputs changed), the tank is
  // where it was read then: the read would give those bits again.
  const engine::Vector3 world =
      placed_ && placed_->chain == chain ? placed_->vehicle : vehicleTransform.GetPosition();
  if (placed_ && SameBits(placed_->vehicle, world) && SameInputs(rect, space, keySerial)) {
    // Something in the chain changed but the position came out the same. Taking the new stamp lets
    // the next frame leave at the quick test in PlaceIfMoved.
    placed_->chain = chain;
    return;
  }
  engine::RectTransform* parent = parent_rect_transform_.Get();
  if (parent == nullptr) return;
  // The key must also have been made for this overlay's level camera, or an equal number would say
  // nothing about its view.
  const bool validKey = key != nullptr && key->valid && key->levelCamera == cameras_.LevelMainCamera && keySerial != 0;
  const bool shared = space != nullptr && space->rect == parent;
  const bool keyed = shared && validKey;
  // Cleared before mapping, so that a return on a failed mapping leaves nothing kept and the next
  // call tries again. The overlay then stays where it was.
  placed_.reset();
  engine::Vector2 local;
  if (shared && mapper != nullptr) {
    // The first overlay that needs mapping makes the mapper, and the others under the same key
    // reuse it. Serves then checks that it fits this parent and these cameras; if not, the point
    // is mapped directly.
    if (!*mapper) mapper->emplace(*space, cameras_.LevelMainCamera, cameras_.UiCamera);
    const bool mapped = (*mapper)->Serves(parent, cameras_.LevelMainCamera, cameras_.UiCamera)
                            ? (*mapper)->Map(world, local)
                            : engine::UiSpace::WorldToLocalPointInRectangle(*space, world, cameras_.LevelMainCamera,
                                                                           cameras_.UiCamera, local);
    if (!mapped) return;
  } else {
    // Without a shared space for this very parent, the overlay works out the parent's space
    // itself.
    const engine::UiSpace::RectangleSpace own = shared ? *space : engine::UiSpace::SpaceOf(*parent);
    if (!engine::UiSpace::WorldToLocalPointInRectangle(own, world, cameras_.LevelMainCamera, cameras_.UiCamera, local))
      return;
  }
  // The setter places the overlay's subtree again: only worth it when the tank or the view moved.
  const engine::Vector2 anchored = local + tank_position_offset_;
  if (rect.GetAnchoredPosition() != anchored) {
    if (shared && parentContent != nullptr) {
      // Filled by the first overlay that moves in a pass and reused by the rest, so the parent's
      // content rectangle is read at most once.
      if (!*parentContent) *parentContent = parent->GetContentRect();
      rect.SetAnchoredPosition(anchored, *parent, **parentContent);
    } else {
      rect.SetAnchoredPosition(anchored);
    }
  }
  // The anchored position is read back from the rectangle because SameInputs later compares it
  // with that same getter. The chain is the stamp taken at the top, the one that goes with this
  // world position.
  if (keyed) placed_ = Placed{keySerial, chain, world, tank_position_offset_, rect.GetAnchoredPosition(), parent};
}

void HpInfoOverlay::Deinitialize() {
  // If the vehicle is already gone there are no events left to unsubscribe from.
  if (auto vehicle = vehicle_.Lock()) {
    auto& events = vehicle->ReadOnlyVehicleEvents();
    events.UnsubscribeOnVehicleDamaged(damaged_token_);
    events.UnsubscribeOnVehicleKilled(killed_token_);
  }
  damaged_token_ = killed_token_ = 0;
}

vehicles::VehicleController* HpInfoOverlay::Vehicle() const { return vehicle_.Get(); }

float HpInfoOverlay::BarWidth() const {
  auto bar = hp_bar_transform_.Lock();
  return bar ? bar->GetSize().x : 0.0f;
}

std::string HpInfoOverlay::Label() const {
  // RefreshHp gives all labels the same text, so the first live one speaks for the rest.
  for (const auto& handle : hp_labels_)
    if (auto label = handle.Lock()) return label->GetText();
  return {};
}

// --- HpInfoOverlayLayer -----------------------------------------------------------------------

void HpInfoOverlayLayer::Describe(engine::ComponentType<HpInfoOverlayLayer>& type) {
  type.Field("hpInfoOverlayTemplate", &HpInfoOverlayLayer::hp_info_overlay_template_)
      .Field("levelPresentationSettings", &HpInfoOverlayLayer::level_presentation_settings_);
}

// Picks the settings for the level type; the first matching entry wins. With no match current_
// stays null and no overlays are made in that level.
void HpInfoOverlayLayer::Initialize(const level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                                    const teams::TeamManager& teamManager, settings::LevelType levelType,
                                    HudCameras cameras, std::shared_ptr<foundation::IUpdaterService> updater) {
  // Subscribing needs a non-const reference, while the caller passes a const one.
  level_flow_events_ = const_cast<level::IReadOnlyLevelFlowEvents*>(&levelFlowEvents);
  team_manager_ = &teamManager;
  level_type_ = levelType;
  cameras_ = cameras;
  updater_ = updater ? std::move(updater) : foundation::CachedServices::Updater();
  current_ = nullptr;
  for (const auto& entry : level_presentation_settings_)
    if (entry.levelType == levelType) {
      // Points into level_presentation_settings_, so that list must not be changed while the layer
      // is in use.
      current_ = &entry;
      break;
    }
}

// Does nothing before Initialize. Overlays come from two sources: spawn events from now on, and
// the first player action, which goes through both teams.
void HpInfoOverlayLayer::OnShow() {
  if (level_flow_events_ == nullptr) return;
  spawned_token_ = level_flow_events_->SubscribeOnVehiclesSpawned(
      [this](const std::vector<std::shared_ptr<vehicles::VehicleEntity>>& spawned) { OnVehiclesSpawned(spawned); });
  action_token_ = level_flow_events_->SubscribeOnPlayerActionStarted([this](teams::Team&, vehicles::VehicleEntity&) {
    // Only the first player action: it covers the vehicles spawned before the screen showed.
    level_flow_events_->UnsubscribeOnPlayerActionStarted(action_token_);
    // Zero tells OnHidden that this subscription is already gone.
    action_token_ = 0;
    auto raw = [](const teams::Team& team) {
      std::vector<vehicles::VehicleEntity*> out;
      for (const auto& entity : team.VehicleEntities()) out.push_back(entity.get());
      return out;
    };
    CreateOverlays(raw(team_manager_->LeftTeam()), settings::TeamType::Left);
    CreateOverlays(raw(team_manager_->RightTeam()), settings::TeamType::Right);
  });
  if (updater_) updater_->Register(std::static_pointer_cast<HpInfoOverlayLayer>(shared_from_this()));
  shown_ = true;
}

// Sorts the spawned vehicles by the team that holds them. Both lists are filled before any overlay
// is made, so a vehicle in neither team throws without leaving half a batch of overlays.
void HpInfoOverlayLayer::OnVehiclesSpawned(const std::vector<std::shared_ptr<vehicles::VehicleEntity>>& spawned) {
  std::vector<vehicles::VehicleEntity*> left, right;
  auto contains = [](const teams::Team& team, const vehicles::VehicleEntity* entity) {
    for (const auto& own : team.VehicleEntities())
      if (own.get() == entity) return true;
    return false;
  };
  for (const auto& entity : spawned) {
    if (contains(team_manager_->LeftTeam(), entity.get()))
      left.push_back(entity.get());
    else if (contains(team_manager_->RightTeam(), entity.get()))
      right.push_back(entity.get());
    else
      throw UiException("Left and right teams do not contain entity '" +
                        (entity && entity->CreationData() ? entity->CreationData()->Id : std::string()) + "'");
  }
  CreateOverlays(left, settings::TeamType::Left);
  CreateOverlays(right, settings::TeamType::Right);
}

void HpInfoOverlayLayer::CreateOverlays(const std::vector<vehicles::VehicleEntity*>& entities, settings::TeamType team) {
  if (current_ == nullptr) return;
  const TeamPresentationSettings* presentation = nullptr;
  for (const auto& entry : current_->teamSettings)
    if (entry.team == team) {
      presentation = &entry;
      break;
    }
  // A level type that has settings must list each team that gets here; a level type without
  // settings has already returned above.
  if (presentation == nullptr)
    throw InGameScreenException("No HP overlay presentation for team " + engine::EnumToString(team));
  // The size is that of the list passed in: with a minimum of 3, a batch of 2 gets no overlays. A
  // negative minimum turns overlays off for the team.
  if (presentation->minTeamSizeToShow < 0 || static_cast<int>(entities.size()) < presentation->minTeamSizeToShow)
    return;
  if (overlays_.capacity() == 0) overlays_.reserve(team_manager_->AllVehicleEntities().size());
  auto parent = GetComponent<engine::RectTransform>();
  for (vehicles::VehicleEntity* entity : entities) {
    vehicles::VehicleController* vehicle = entity != nullptr ? entity->Controller() : nullptr;
    // An entity without a controller has nothing to follow and is skipped.
    if (vehicle == nullptr) continue;
    auto overlay = foundation::ObjectCreator::CreateObject<HpInfoOverlay>(hp_info_overlay_template_, &GetTransform());
    if (!overlay) throw InGameScreenException("The HP overlay template has no HpInfoOverlay");
    // Activated explicitly, so the template itself may be kept inactive.
    overlay->GetGameObject().SetActive(true);
    // The parent is the layer's own rectangle, which is what lets the overlays use the space and
    // mapper that CustomUpdate prepares.
    overlay->Initialize(cameras_, presentation->hpBarColor, *vehicle, parent);
    overlays_.push_back(overlay);
  }
}

// Deinitialize comes first because the vehicle's event handlers capture the overlay. The entry in
// overlays_ is left for the caller to remove.
void HpInfoOverlayLayer::DestroyOverlay(const std::shared_ptr<HpInfoOverlay>& overlay) {
  overlay->Deinitialize();
  foundation::ObjectCreator::DestroyObject(overlay->GetGameObjectPtr());
}

// Keeps the rectangle after the first lookup and searches again if the kept one is gone. Gives
// null when the layer's object has no rectangle.
engine::RectTransform* HpInfoOverlayLayer::OwnRect() {
  if (engine::RectTransform* kept = own_rect_.Get()) return kept;
  auto found = GetGameObject().GetComponent<engine::RectTransform>();
  own_rect_ = found;
  return found.get();
}

void HpInfoOverlayLayer::CustomUpdate(float) {
  // The overlays share this layer's rectangle: its canvas, the screen and what the mapping reads
  // are looked up once.
  std::optional<engine::UiSpace::RectangleSpace> space;
  engine::UiSpace::MappingKey key;
  std::optional<engine::Rect> content;  // the layer's content rectangle, once one overlay moves
  // Runs from the back so that erasing does not skip an overlay: of three, erasing index 1 moves
  // index 2 down, and that one has already been visited.
  for (std::size_t i = overlays_.size(); i-- > 0;) {
    const std::shared_ptr<HpInfoOverlay>& overlay = overlays_[i];
    if (overlay->IsMarkedForDestroy()) {
      // The loop's reference points into the vector and the erase invalidates it, so a copy keeps
      // the overlay alive until it is out of the list.
      auto destroyed = overlay;
      DestroyOverlay(destroyed);
      overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // Prepared by the first living overlay, so a pass without one looks nothing up.
      if (!space)
        if (engine::RectTransform* parent = OwnRect()) {
          space = own_space_.Of(*parent);
          key = engine::UiSpace::KeyOf(*space, cameras_.LevelMainCamera, cameras_.UiCamera);
          // Invalid keys never compare equal: each pass then has a number of its own.
          if (!(key == last_key_)) {
            last_key_ = key;
            // The number stands in for the whole key: if it goes from 7 to 8 because the view
            // changed, every placing kept under 7 stops matching, at the cost of one integer
            // comparison per overlay.
            ++key_serial_;
          }
          // The mapper an earlier pass made under the same key maps as a new one would (what it
          // reads once is what the key holds); otherwise the first overlay that maps makes one.
          if (mapper_serial_ != key_serial_) {
            mapper_.reset();
            mapper_serial_ = key_serial_;
          }
        }
      // Without a rectangle the overlays get no space and number 0, so none counts as unchanged
      // and each maps on its own.
      overlay->PlaceIfMoved(space ? &*space : nullptr, &key, space ? key_serial_ : 0, &content,
                            space ? &mapper_ : nullptr);
    }
  }
}

void HpInfoOverlayLayer::OnHidden() {
  // Skipped when OnShow returned early or the layer is already hidden, since nothing is registered
  // then.
  if (shown_ && updater_) updater_->Unregister(std::static_pointer_cast<HpInfoOverlayLayer>(shared_from_this()));
  shown_ = false;
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnVehiclesSpawned(spawned_token_);
    if (action_token_ != 0) level_flow_events_->UnsubscribeOnPlayerActionStarted(action_token_);
  }
  spawned_token_ = action_token_ = 0;
  // Destroyed at once instead of marked, because no further update comes after the unregistering
  // above. The events and chosen settings stay, so OnShow can follow without another Initialize.
  for (const auto& overlay : overlays_) DestroyOverlay(overlay);
  overlays_ = {};
  mapper_.reset();
}

}  // namespace quillmoor::ui
