#pragma once
// HUD effects for the status zones the player's side stands in: one ScreenAnchorAffect per
// affect type (the first of each type counts), switched on or off whenever the affect hub reports
// a processed affectable. A computer turn stops every effect; a dead vehicle keeps none on. With
// the UI-effects switch off a spawn only marks the entry; switching it on plays what is marked.
//
// Scene file types: "ScreenAffectsController": "affects" (ScreenAnchorAffect references).
// "ScreenAnchorAffect" (on its anchor rectangle): "type" (AffectType), "affectTemplate" (an
// object holding a ParticleSystemWrapper). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "contracts/settings/enums.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::weapons {
class IExternalAffectEvents;
}
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::vehicles {
class AffectController;
}
namespace quillmoor::foundation {
class IParticleSystemsManager;
class ParticleSystemWrapper;
}  // namespace quillmoor::foundation

namespace quillmoor::ui {

class ScreenAnchorAffect : public engine::Component {
 public:
  settings::AffectType Type() const noexcept { return type_; }
  // Throws InGameScreenException "Affect can not be spawn" when the manager gives no effect.
  void Spawn();
  void Stop();
  void Kill();
  void OnShow() {}
  void OnHidden() { Kill(); }
  // The UI-effects switch changed.
  void OnVfxStateChanged(bool enabled);

  // Whether Spawn (affected) or Stop (not) would change nothing now.
  bool Settled(bool affected) const;
  // Moves on at every Spawn of any entry, the only way an entry leaves Settled(false).
  static std::uint64_t Spawns() noexcept { return spawns_; }

  bool IsPlaying() const noexcept { return is_playing_; }
  bool IsMarkedAsActive() const noexcept { return is_marked_as_active_; }
  const std::shared_ptr<foundation::ParticleSystemWrapper>& CreatedAffect() const noexcept { return created_affect_; }
  void SetParticles(std::shared_ptr<foundation::IParticleSystemsManager> particles) { particles_ = std::move(particles); }
  void SetVfxEnabled(bool enabled) noexcept { vfx_enabled_ = enabled; }

  static void Describe(engine::ComponentType<ScreenAnchorAffect>& type);

 private:
  // False (and forgotten) when there is no effect or the manager already took it back.
  bool DropFinishedAffect();

  settings::AffectType type_ = settings::AffectType::None;
  std::shared_ptr<engine::GameObject> affect_template_;
  std::shared_ptr<foundation::ParticleSystemWrapper> created_affect_;
  std::shared_ptr<foundation::IParticleSystemsManager> particles_;
  bool is_marked_as_active_ = false;
  bool is_playing_ = false;
  bool vfx_enabled_ = true;
  static inline std::uint64_t spawns_ = 0;
};

class ScreenAffectsController : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  // Borrowed; a null particles manager: the game's.
  void Initialize(weapons::IExternalAffectEvents& affectEvents, const teams::TeamManager& teamManager,
                  std::shared_ptr<foundation::IParticleSystemsManager> particles = nullptr);
  void OnShow() override;
  void OnHidden() override;
  // The developer switch "EnableUiAffectsVfx" (on unless switched off).
  void SetUiAffectsVfxEnabled(bool enabled);
  // One processed affectable, as the hub reports it.
  void Refresh();

  std::shared_ptr<ScreenAnchorAffect> EntryOf(settings::AffectType type) const;

  static void Describe(engine::ComponentType<ScreenAffectsController>& type);

 private:
  // The first live entry of `type`; throws for None as EntryOf does.
  ScreenAnchorAffect* FirstEntryOf(settings::AffectType type) const;
  // With the acting side's live affectables found the same as the last pass's: true when the last
  // pass would decide the same and its calls would change nothing: the same live entries, no affect
  // controller changed since, every first entry settled.
  bool SameAsLastPass();
  // True when every live entry has a type and Settled(false): then, with no affect controller
  // holding any type, each path of Refresh would only stop settled entries. Kept until an entry
  // spawns, since live entries only ever go.
  bool EntriesIdle() {
    if (idle_seen_ && idle_spawns_ == ScreenAnchorAffect::Spawns()) [[likely]]
      return true;
    return EntriesIdleWalk();
  }
  bool EntriesIdleWalk();
  // Refresh past the check that every entry is idle and no vehicle affected.
  [[gnu::noinline]] void RefreshActing();

  std::vector<engine::Handle<ScreenAnchorAffect>> affects_;
  // Refresh's list when it differs from the last pass's, kept for its capacity.
  std::vector<const vehicles::AffectController*> acting_affects_;
  struct FirstOfType {
    settings::AffectType type;
    ScreenAnchorAffect* entry;
    bool affected;
  };
  std::vector<FirstOfType> first_of_types_;  // Refresh's, likewise
  // What the last full pass read: most passes (one per processed affectable, several a frame) find
  // the same and are skipped.
  bool last_pass_valid_ = false;
  std::uint64_t last_pass_changes_ = 0;
  std::vector<const vehicles::AffectController*> last_pass_affects_;
  std::vector<const ScreenAnchorAffect*> last_pass_entries_;
  std::uint64_t entries_structure_ = 0;  // StructureChanges() when the entries were last found live
  bool idle_seen_ = false;
  std::uint64_t idle_spawns_ = 0;  // Spawns() when the entries were last seen idle
  weapons::IExternalAffectEvents* affect_events_ = nullptr;
  const teams::TeamManager* team_manager_ = nullptr;
  int processed_token_ = 0;
  bool subscribed_ = false;
  bool vfx_enabled_ = true;
};

}  // namespace quillmoor::ui
