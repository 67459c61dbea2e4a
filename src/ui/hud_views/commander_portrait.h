#pragma once
// The battle's two commander portraits. CommanderPortraitLoader (on the in-game screen) loads the
// portrait skin of its side's acting vehicle skin and makes a CommanderPortraitController, which
// runs the portrait's flow (idle, shot, damage: CommanderPortraitFlow), plays the shot when its
// side requests one and the damage once per turn, turns wounded (with a fire effect) while few of
// its side live, and plays the heal effects. A new wave of the side brings the new skin.
//
// Scene file types:
//   "CommanderPortraitLoader": "skinsStorage" ({vehicle skin id: portrait skin template name}),
//     "controllerTemplate" (an object holding a CommanderPortraitController), "effectsRoot".
//   "CommanderPortraitController": "skinAnchor", "sadAliveVehiclesCountPercent".
//   "CommanderPortraitSkin": "animationController", "effectsController", "idleAnimationNames",
//     "shootAnimationNames", "damageAnimationNames", "normalSkinName", "sadSkinName".
//   "DummyCommanderPortraitSkin": no fields.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/flow_sequencer.h"
#include "ui/common/effects/ui_effects.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/hud_views/ui_skins.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
}
namespace quillmoor::teams {
class Team;
}
namespace quillmoor::vehicles {
class IReadOnlyBoosterEvents;
class VehicleController;
}  // namespace quillmoor::vehicles

namespace quillmoor::ui {

class CommanderPortraitException : public std::runtime_error {
 public:
  explicit CommanderPortraitException(const std::string& message) : std::runtime_error(message) {}
};

struct CommanderPortraitSkinEffectsIds {
  static constexpr const char* Heal_Effect = "Heal_Effect";
  static constexpr const char* Heart_Effect = "Heart_Effect";
  static constexpr const char* Fire_Effect = "Fire_Effect";
};

// The heal bonus box's collection as the portrait reads it: the collecting vehicle.
using HealBoxCollectedSource = EventSource<vehicles::VehicleController&>;

class BaseCommanderPortraitSkin : public engine::Component {
 public:
  virtual void Initialize(engine::RectTransform* effectRoot) = 0;
  virtual void Deinitialize() = 0;
  virtual void Idle(bool isLoop, std::function<void()> onComplete) = 0;
  virtual void Shot(bool isLoop, std::function<void()> onComplete) = 0;
  virtual void Damage(bool isLoop, std::function<void()> onComplete) = 0;
  virtual void ChangeSkin(bool isWounded) = 0;
  virtual void SpawnEffects(const std::string& effectId) = 0;
  virtual void StopEffects(const std::string& effectId) = 0;
};

class CommanderPortraitSkin : public BaseCommanderPortraitSkin {
 public:
  void Initialize(engine::RectTransform* effectRoot) override;
  void Deinitialize() override;
  void Idle(bool isLoop, std::function<void()> onComplete) override;
  void Shot(bool isLoop, std::function<void()> onComplete) override;
  void Damage(bool isLoop, std::function<void()> onComplete) override;
  void ChangeSkin(bool isWounded) override;
  void SpawnEffects(const std::string& effectId) override;
  void StopEffects(const std::string& effectId) override;

  bool IsWoundedLook() const noexcept { return wounded_; }
  // Counts of what was played and spawned, for tests and the developer overlay.
  int DamagePlays() const noexcept { return damage_plays_; }
  int ShotPlays() const noexcept { return shot_plays_; }
  int Spawns(const std::string& effectId) const;
  std::shared_ptr<UiSkinAnimationController> Animation() const { return animation_controller_.Lock(); }

  static void Describe(engine::ComponentType<CommanderPortraitSkin>& type);

 private:
  void PlayRandom(const std::vector<std::string>& names, bool isLoop, std::function<void()> onComplete);

  engine::Handle<UiSkinAnimationController> animation_controller_;
  engine::Handle<UiEffectsController> effects_controller_;
  std::vector<std::string> idle_animation_names_;
  std::vector<std::string> shoot_animation_names_;
  std::vector<std::string> damage_animation_names_;
  std::string normal_skin_name_ = "normal";
  std::string sad_skin_name_ = "sad";
  bool wounded_ = false;
  int damage_plays_ = 0, shot_plays_ = 0;
  std::map<std::string, int> spawns_;
};

class DummyCommanderPortraitSkin : public BaseCommanderPortraitSkin {
 public:
  void Initialize(engine::RectTransform*) override {}
  void Deinitialize() override {}
  void Idle(bool, std::function<void()>) override {}
  void Shot(bool, std::function<void()>) override {}
  void Damage(bool, std::function<void()>) override {}
  void ChangeSkin(bool) override {}
  void SpawnEffects(const std::string&) override {}
  void StopEffects(const std::string&) override {}
  static void Describe(engine::ComponentType<DummyCommanderPortraitSkin>&) {}
};

class CommanderPortraitFlow {
 public:
  static constexpr const char* SequencerAlias = "Commander_Portrait";
  struct Transitions {
    static constexpr const char* ToShot = "to_shot";
    static constexpr const char* ToDamage = "to_damage";
  };

  void BuildAndRun(const std::shared_ptr<BaseCommanderPortraitSkin>& skin);
  void CleanupAndStop();
  void ExecuteToShot();
  void ExecuteToDamage();
  std::string CurrentState() const;

 private:
  std::unique_ptr<foundation::FlowSequencer> sequencer_;
};

// The side the portrait belongs to, with its events.
struct CommanderPortraitSide {
  const teams::Team* Team = nullptr;
  EventSource<> OnShotRequested;
  EventSource<> OnVehicleDamaged;
  EventSource<> OnWaveSwitched;

  // The side's own events.
  static CommanderPortraitSide Of(teams::Team& team);
};

class CommanderPortraitController : public engine::Component {
 public:
  void Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents, CommanderPortraitSide side,
                  const std::shared_ptr<engine::GameObject>& skinTemplate, vehicles::IReadOnlyBoosterEvents* boosterEvents,
                  HealBoxCollectedSource healBoxCollected, engine::RectTransform* effectsRoot);
  void OnShow();
  void OnHidden();
  void SwitchSkin(const std::shared_ptr<engine::GameObject>& skinTemplate);

  bool WasDamaged() const noexcept { return was_damaged_; }
  bool WasWounded() const noexcept { return was_wounded_; }
  const std::shared_ptr<BaseCommanderPortraitSkin>& Skin() const noexcept { return created_skin_; }
  CommanderPortraitFlow* Flow() const noexcept { return flow_.get(); }

  static void Describe(engine::ComponentType<CommanderPortraitController>& type);

 private:
  void CreateSkin(const std::shared_ptr<engine::GameObject>& skinTemplate);
  void DestroySkin();
  void UpdateWoundState();
  void Recover();

  engine::Handle<engine::RectTransform> skin_anchor_;
  int sad_alive_vehicles_count_percent_ = 50;

  std::unique_ptr<CommanderPortraitFlow> flow_;
  std::shared_ptr<BaseCommanderPortraitSkin> created_skin_;
  engine::RectTransform* effects_root_ = nullptr;
  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  CommanderPortraitSide side_;
  vehicles::IReadOnlyBoosterEvents* booster_events_ = nullptr;
  HealBoxCollectedSource heal_box_collected_;
  bool was_damaged_ = false, was_wounded_ = false;
  int switch_token_ = 0, shot_token_ = 0, damaged_token_ = 0, heal_token_ = 0, box_token_ = 0;
};

class CommanderPortraitLoader : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  // Throws CommanderPortraitException "No portrait skin for vehicle skin '<id>'" for a skin id the
  // storage lacks.
  void Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents, CommanderPortraitSide side,
                  vehicles::IReadOnlyBoosterEvents* boosterEvents, HealBoxCollectedSource healBoxCollected = {});
  void OnShow() override;
  void OnHidden() override;
  void SwitchCommander();
  const std::shared_ptr<CommanderPortraitController>& Controller() const noexcept { return created_controller_; }

  static void Describe(engine::ComponentType<CommanderPortraitLoader>& type);

 private:
  std::shared_ptr<engine::GameObject> LoadSkinTemplate();

  std::map<std::string, std::string> skins_storage_;
  std::shared_ptr<engine::GameObject> controller_template_;
  engine::Handle<engine::RectTransform> effects_root_;

  std::shared_ptr<engine::GameObject> skin_template_;
  CommanderPortraitSide side_;
  std::shared_ptr<CommanderPortraitController> created_controller_;
  int wave_token_ = 0;
};

}  // namespace quillmoor::ui
