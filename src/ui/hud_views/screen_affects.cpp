#include "ui/hud_views/screen_affects.h"

#include <algorithm>

#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/affects/affect_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "teams/team_manager.h"

namespace quillmoor::ui {

void ScreenAnchorAffect::Describe(engine::ComponentType<ScreenAnchorAffect>& type) {
  type.Field("type", &ScreenAnchorAffect::type_).Field("affectTemplate", &ScreenAnchorAffect::affect_template_);
}

bool ScreenAnchorAffect::DropFinishedAffect() {
  // The particles manager takes back an effect once it has stopped playing; a stale copy is made again.
  if (created_affect_ && (created_affect_->IsDestroyed() || created_affect_->TryGetGameObject() == nullptr)) {
    created_affect_.reset();
    is_playing_ = false;
  }
  return created_affect_ != nullptr;
}

bool ScreenAnchorAffect::Settled(bool affected) const {
  if (!affected) return !is_marked_as_active_ && !created_affect_;
  if (!is_marked_as_active_) return false;
  if (!vfx_enabled_) return true;
  return is_playing_ && created_affect_ && !created_affect_->IsDestroyed() && created_affect_->TryGetGameObject() != nullptr;
}

void ScreenAnchorAffect::Spawn() {
  ++spawns_;
  is_marked_as_active_ = true;
  if (!vfx_enabled_) return;
  if (!DropFinishedAffect()) {
    auto wrapper = affect_template_ ? affect_template_->GetComponent<foundation::ParticleSystemWrapper>() : nullptr;
    if (particles_ && wrapper) created_affect_ = particles_->Spawn(wrapper, &GetTransform(), nullptr, nullptr, false);
    if (!created_affect_) throw InGameScreenException("Affect can not be spawn");
    // The manager plays what it spawns; this entry decides when it plays.
    created_affect_->Stop();
  }
  if (!is_playing_) {
    created_affect_->Play();
    is_playing_ = true;
  }
}

void ScreenAnchorAffect::Stop() {
  is_marked_as_active_ = false;
  if (!DropFinishedAffect()) return;
  created_affect_->Stop();
  is_playing_ = false;
}

void ScreenAnchorAffect::Kill() {
  if (!DropFinishedAffect()) return;
  is_playing_ = false;
  if (particles_) particles_->Kill(created_affect_);
  created_affect_.reset();
}

void ScreenAnchorAffect::OnVfxStateChanged(bool enabled) {
  vfx_enabled_ = enabled;
  if (DropFinishedAffect()) {
    if (enabled)
      created_affect_->Play();
    else
      created_affect_->Stop();
  } else if (enabled && is_marked_as_active_) {
    Spawn();
  }
}

void ScreenAffectsController::Describe(engine::ComponentType<ScreenAffectsController>& type) {
  type.Field("affects", &ScreenAffectsController::affects_);
}

void ScreenAffectsController::Initialize(weapons::IExternalAffectEvents& affectEvents,
                                         const teams::TeamManager& teamManager,
                                         std::shared_ptr<foundation::IParticleSystemsManager> particles) {
  affect_events_ = &affectEvents;
  team_manager_ = &teamManager;
  if (!particles) particles = foundation::CachedServices::ParticleSystemsManager();
  for (const auto& handle : affects_)
    if (auto entry = handle.Lock()) entry->SetParticles(particles);
}

std::shared_ptr<ScreenAnchorAffect> ScreenAffectsController::EntryOf(settings::AffectType type) const {
  ScreenAnchorAffect* entry = FirstEntryOf(type);
  return entry != nullptr ? std::static_pointer_cast<ScreenAnchorAffect>(entry->shared_from_this()) : nullptr;
}

ScreenAnchorAffect* ScreenAffectsController::FirstEntryOf(settings::AffectType type) const {
  if (type == settings::AffectType::None) throw InGameScreenException("Given affect type is None");
  for (const auto& handle : affects_)
    if (ScreenAnchorAffect* entry = handle.Get(); entry != nullptr && entry->Type() == type) return entry;
  return nullptr;
}

void ScreenAffectsController::Refresh() {
  // Walking animals and moving tanks report every frame, mostly while no tank stands in any zone:
  // then every path of the pass only stops entries, and stopping an idle one changes nothing.
  // Told first, so those reports skip the call of the pass and its saved registers.
  if (!vehicles::AffectController::AnyAffecting() && EntriesIdle()) return;
  RefreshActing();
}

void ScreenAffectsController::RefreshActing() {
  if (team_manager_ == nullptr || !team_manager_->IsInitialized()) return;
  vehicles::VehicleEntity* acting = team_manager_->ActingVehicleEntity();
  if (acting == nullptr || acting->Controller() == nullptr) return;
  // Runs for every processed affectable, every frame: entries are read through raw pointers.
  if (!acting->PresentationSettings().IsControlsVisible) {
    for (const auto& handle : affects_)
      if (ScreenAnchorAffect* entry = handle.Get()) entry->Stop();
    return;
  }
  // The acting side's live affectables once for all entries: their answers stay the same while
  // entries spawn and stop, which touch no vehicle. Most reports find the last pass's list: it is
  // compared while walked, and only a different one is gathered (into kept storage).
  bool sameAffects = last_pass_valid_;
  std::size_t matched = 0;
  if (!sameAffects) acting_affects_.clear();
  for (const auto& entity : team_manager_->ActingVehicleEntities()) {
    vehicles::VehicleController* vehicle = entity ? entity->Controller() : nullptr;
    if (vehicle == nullptr || !vehicle->IsAlive()) continue;
    const auto* affects = vehicle->AffectableComponent();
    if (affects == nullptr) continue;
    if (sameAffects) {
      if (matched < last_pass_affects_.size() && last_pass_affects_[matched] == affects) {
        ++matched;
        continue;
      }
      sameAffects = false;
      acting_affects_.assign(last_pass_affects_.data(), last_pass_affects_.data() + matched);
    }
    acting_affects_.push_back(affects);
  }
  if (sameAffects && matched != last_pass_affects_.size()) {
    sameAffects = false;
    acting_affects_.assign(last_pass_affects_.data(), last_pass_affects_.data() + matched);
  }
  if (sameAffects && SameAsLastPass()) return;
  // The same list as the last pass's is read where it is kept.
  if (sameAffects) acting_affects_.swap(last_pass_affects_);
  last_pass_valid_ = false;  // until this pass is through (an entry may throw)
  // Each entry's type, the first entry of it and whether the side is affected by it, in one pass:
  // the answer for a type stays the same through the pass, and a type has few entries.
  first_of_types_.clear();
  for (const auto& handle : affects_) {
    ScreenAnchorAffect* entry = handle.Get();
    if (entry == nullptr) continue;
    const settings::AffectType type = entry->Type();
    if (type == settings::AffectType::None) throw InGameScreenException("Given affect type is None");
    auto known = std::find_if(first_of_types_.begin(), first_of_types_.end(),
                              [type](const FirstOfType& first) { return first.type == type; });
    if (known == first_of_types_.end()) {
      bool affected = false;
      for (const auto* affects : acting_affects_)
        if (affects->IsAffectingByType(type)) {
          affected = true;
          break;
        }
      first_of_types_.push_back({type, entry, affected});
      known = first_of_types_.end() - 1;
    }
    // Spawning and stopping go to the first entry of the type, once for each entry of it.
    if (known->affected)
      known->entry->Spawn();
    else
      known->entry->Stop();
  }
  last_pass_changes_ = vehicles::AffectController::AffectingChanges();
  last_pass_affects_.swap(acting_affects_);
  last_pass_entries_.clear();
  for (const auto& handle : affects_) last_pass_entries_.push_back(handle.Get());
  entries_structure_ = engine::StructureChanges();
  last_pass_valid_ = true;
}

bool ScreenAffectsController::SameAsLastPass() {
  if (!last_pass_valid_ || last_pass_changes_ != vehicles::AffectController::AffectingChanges() ||
      last_pass_entries_.size() != affects_.size())
    return false;
  // A live entry is the one its handle named before, so the kept first entries are live too. An
  // entry can only end or change with the scenes' structure: while that stays, they were seen.
  if (const std::uint64_t structure = engine::StructureChanges(); structure != entries_structure_) {
    for (std::size_t i = 0; i < affects_.size(); ++i)
      if (affects_[i].Get() != last_pass_entries_[i]) return false;
    entries_structure_ = structure;
  }
  for (const FirstOfType& first : first_of_types_)
    if (!first.entry->Settled(first.affected)) return false;
  return true;
}

bool ScreenAffectsController::EntriesIdleWalk() {
  const std::uint64_t spawns = ScreenAnchorAffect::Spawns();
  for (const auto& handle : affects_) {
    const ScreenAnchorAffect* entry = handle.Get();
    if (entry != nullptr && (entry->Type() == settings::AffectType::None || !entry->Settled(false))) {
      idle_seen_ = false;
      return false;
    }
  }
  idle_seen_ = true;
  idle_spawns_ = spawns;
  return true;
}

void ScreenAffectsController::OnShow() {
  if (affect_events_ != nullptr && !subscribed_) {
    processed_token_ =
        affect_events_->SubscribeOnAffectableProcessed([this](weapons::IAffectable&, const weapons::AffectList&) { Refresh(); });
    subscribed_ = true;
  }
  for (const auto& handle : affects_)
    if (auto entry = handle.Lock()) entry->SetVfxEnabled(vfx_enabled_);
}

void ScreenAffectsController::SetUiAffectsVfxEnabled(bool enabled) {
  vfx_enabled_ = enabled;
  for (const auto& handle : affects_)
    if (auto entry = handle.Lock()) entry->OnVfxStateChanged(enabled);
}

void ScreenAffectsController::OnHidden() {
  if (affect_events_ != nullptr && subscribed_) affect_events_->UnsubscribeOnAffectableProcessed(processed_token_);
  subscribed_ = false;
  processed_token_ = 0;
  for (const auto& handle : affects_)
    if (auto entry = handle.Lock()) entry->OnHidden();
}

}  // namespace quillmoor::ui
