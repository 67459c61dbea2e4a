#pragma once
// The animated skins of the UI: UiSkinAnimationController drives track 0 of a skeleton (the
// driver the menu tank model and the commander portraits share), UiSpawnedEffect is a UI effect
// that spawns its particles at its root (moved under the controller's default anchor), and the
// menu tank model: UiTankLoader loads a tank's menu skin by skin id, UiVehicleController runs its
// states (entry, idle, shoot, static: UiVehicleFlow), and a tap on the skin fires the menu shot.
// MenuTankShowcase loads a list of loaders with skin ids at start (the menu_tank scene).
//
// Scene file types:
//   "UiSkinAnimationController": "skeletonView" (a SkeletonAnimation).
//   "TankUiSkinRootEffect", "TankUiSkinAnchorEffect", "CommanderPortraitRootEffect": the effect
//     fields ("effectId", "effectTemplate", "effectRoot") and "isImportant".
//   "TankUiSkin": "shootEventTrigger" (a rectangle whose taps fire), "shootRect",
//     "skinSoundsConfigsPlayer", "tankUiSkinTaptic", "animationController", "effectsController",
//     "idleAnimationNames", "shootAnimationNames", "staticAnimationName". "DummyVehicleUiSkin":
//     "shootEventTrigger", "shootRect", "skinSoundsConfigsPlayer", "tankUiSkinTaptic".
//   "TankUiSkinSoundsPlayer": "tankUiSounds": [{"id": "Shoot_Sound", "soundConfigs": [config or
//     config name, ...]}] (ids of TankUiSkinSoundsIds). "TankUiSkinTaptic": "shotTaptic".
//   "UiVehicleController": "skinAnchor".
//   "UiTankLoader": "skinsStorage" ({skin id: template name}), "uiTankControllerTemplate",
//     "isShootEnabled", "isSoundsEnabled", "isStaticPose".
//   "MenuTankShowcase": "loaders" (UiTankLoader references), "skinIds".
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "device/sound/sound_players.h"
#include "foundation/flow/flow_sequencer.h"
#include "ui/common/effects/ui_effects.h"

namespace quillmoor::device {
class ITapticService;
}

namespace quillmoor::ui {

class UiTankException : public std::runtime_error {
 public:
  explicit UiTankException(const std::string& message) : std::runtime_error(message) {}
};
class TankUiSkinException : public std::runtime_error {
 public:
  explicit TankUiSkinException(const std::string& message) : std::runtime_error(message) {}
};
class TankUiSkinEffectException : public std::runtime_error {
 public:
  explicit TankUiSkinEffectException(const std::string& message) : std::runtime_error(message) {}
};
class CommanderPortraitEffectException : public std::runtime_error {
 public:
  explicit CommanderPortraitEffectException(const std::string& message) : std::runtime_error(message) {}
};

class UiSkinAnimationController : public engine::Component {
 public:
  void Initialize();
  void Deinitialize();
  // Drops the callback of the animation it replaces (never called).
  void Play(const std::string& animationName, bool isLoop, std::function<void()> onComplete);
  void ChangeSkin(const std::string& skinName);
  std::shared_ptr<engine::SkeletonAnimation> Skeleton() const { return skeleton_view_.Lock(); }
  std::string CurrentAnimation() const;

  static void Describe(engine::ComponentType<UiSkinAnimationController>& type);

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();

  engine::Handle<engine::SkeletonAnimation> skeleton_view_;
  std::uint64_t current_entry_ = 0;
  std::function<void()> animation_complete_callback_;
  int complete_token_ = 0;
  engine::Handle<engine::SkeletonAnimation> subscribed_to_;
};

// A UI effect spawned at its root; `E` is the error its failed spawn throws; `MovesToAnchor`:
// the spawned effect moves under the default anchor, keeping its place on screen.
template <class E, bool MovesToAnchor>
class UiSpawnedEffect : public UiBaseEffect {
 public:
  void Spawn() override;
  static void Describe(engine::ComponentType<UiSpawnedEffect>& type) {
    DescribeUiEffect(type);
    type.Field("isImportant", &UiSpawnedEffect::is_important_);
  }

 private:
  bool is_important_ = false;
};
using TankUiSkinRootEffect = UiSpawnedEffect<TankUiSkinEffectException, false>;
using TankUiSkinAnchorEffect = UiSpawnedEffect<TankUiSkinEffectException, true>;
using CommanderPortraitRootEffect = UiSpawnedEffect<CommanderPortraitEffectException, true>;

struct TankUiSkinSoundsIds {
  static constexpr const char* Background_Sound = "Background_Sound";
  static constexpr const char* Shoot_Sound = "Shoot_Sound";
  static constexpr const char* Idle_Sound = "Idle_Sound";
};

// The model's sounds by key. A sound that fails (no manager, a missing clip) is logged and never
// stops the model.
class TankUiSkinSoundsPlayer final : public device::SoundConfigsPlayer {
 public:
  // The base start, then the table from "tankUiSounds"; throws TankUiSkinException for a key
  // listed twice.
  void Initialize(device::ISoundManager* soundManager) override;
  // Only the animation named exactly "idle" carries the idle sound; a running one stops first.
  void StartIdleSoundByAnimationName(const std::string& animationName);
  void StopIdleSound();
  const std::string& CurrentIdleAnimationName() const noexcept { return current_idle_animation_name_; }
  void Play(std::string_view soundId);
  void Start(std::string_view soundId);

  static void Describe(engine::ComponentType<TankUiSkinSoundsPlayer>& type);

 private:
  nlohmann::json tank_ui_sounds_ = nlohmann::json::array();
  std::string current_idle_animation_name_;
};

// The haptic pulse of the menu shot, through the game's haptics service (none: nothing).
class TankUiSkinTaptic : public engine::Component {
 public:
  // Null: the game's service.
  device::ITapticService* Service = nullptr;
  void PlayShot();
  const std::string& ShotTaptic() const noexcept { return shot_taptic_; }
  static void Describe(engine::ComponentType<TankUiSkinTaptic>& type);

 private:
  std::string shot_taptic_ = "weapon_shot";
};

class BaseVehicleUiSkin : public engine::Component {
 public:
  // Starts the sound player on the manager (may be null: the model stays silent) and, when
  // sounds are on, the looping background sound.
  virtual void Initialize(device::ISoundManager* soundManager, bool soundEnabled);
  // Stops every sound and the player.
  virtual void Deinitialize();
  // The animation name played (empty: none).
  virtual std::string Idle(bool isLoop, std::function<void()> onComplete) = 0;
  virtual std::string Shoot(bool isLoop, std::function<void()> onComplete) = 0;
  virtual void ShowStaticPose(bool isLoop, std::function<void()> onComplete) = 0;
  virtual void SpawnEffects(const std::string& effectId) = 0;
  virtual void StopEffects(const std::string& effectId) = 0;

  std::shared_ptr<engine::RectTransform> ShootRect() const { return shoot_rect_.Lock(); }
  std::shared_ptr<engine::RectTransform> ShootEventTrigger() const { return shoot_event_trigger_.Lock(); }
  // What the skin played and spawned, in order ("shoot:<name>", "spawn:<id>", "stop:<id>",
  // "sound:<key>"), kept short; tests and the developer overlay read it.
  const std::vector<std::string>& Journal() const noexcept { return journal_; }
  void Note(std::string entry);
  TankUiSkinSoundsPlayer* SoundsPlayer() const { return skin_sounds_configs_player_.Get(); }
  TankUiSkinTaptic* Taptic() const { return tank_ui_skin_taptic_.Get(); }

  template <class T>
  static void DescribeSkin(engine::ComponentType<T>& type) {
    type.Field("shootEventTrigger", &BaseVehicleUiSkin::shoot_event_trigger_)
        .Field("shootRect", &BaseVehicleUiSkin::shoot_rect_)
        .Field("skinSoundsConfigsPlayer", &BaseVehicleUiSkin::skin_sounds_configs_player_)
        .Field("tankUiSkinTaptic", &BaseVehicleUiSkin::tank_ui_skin_taptic_);
  }

 private:
  engine::Handle<engine::RectTransform> shoot_event_trigger_;
  engine::Handle<engine::RectTransform> shoot_rect_;
  engine::Handle<TankUiSkinSoundsPlayer> skin_sounds_configs_player_;
  engine::Handle<TankUiSkinTaptic> tank_ui_skin_taptic_;
  std::vector<std::string> journal_;
};

class TankUiSkin : public BaseVehicleUiSkin {
 public:
  using BaseVehicleUiSkin::Initialize;
  void Initialize(engine::RectTransform* tankRoot, device::ISoundManager* soundManager, bool soundEnabled);
  void Deinitialize() override;
  std::string Idle(bool isLoop, std::function<void()> onComplete) override;
  std::string Shoot(bool isLoop, std::function<void()> onComplete) override;
  void ShowStaticPose(bool isLoop, std::function<void()> onComplete) override;
  void SpawnEffects(const std::string& effectId) override;
  void StopEffects(const std::string& effectId) override;
  std::shared_ptr<UiSkinAnimationController> Animation() const { return animation_controller_.Lock(); }

  static void Describe(engine::ComponentType<TankUiSkin>& type);

 private:
  std::string PlayRandom(const std::vector<std::string>& names, bool isLoop, std::function<void()> onComplete);

  engine::Handle<UiSkinAnimationController> animation_controller_;
  engine::Handle<UiEffectsController> effects_controller_;
  std::vector<std::string> idle_animation_names_;
  std::vector<std::string> shoot_animation_names_;
  std::string static_animation_name_;
};

class DummyVehicleUiSkin : public BaseVehicleUiSkin {
 public:
  std::string Idle(bool, std::function<void()>) override { return {}; }
  std::string Shoot(bool, std::function<void()>) override { return {}; }
  void ShowStaticPose(bool, std::function<void()>) override {}
  void SpawnEffects(const std::string&) override {}
  void StopEffects(const std::string&) override {}
  static void Describe(engine::ComponentType<DummyVehicleUiSkin>& type) { DescribeSkin(type); }
};

class UiVehicleFlow {
 public:
  UiVehicleFlow(std::shared_ptr<BaseVehicleUiSkin> skin, bool isStatic);
  void Build();
  void CloseCurrentState();
  void ExecuteTransition(const std::string& transitionAlias);
  void Deinitialize();
  const std::shared_ptr<BaseVehicleUiSkin>& UiSkin() const noexcept { return skin_; }
  foundation::ISequencer& Sequencer() noexcept { return sequencer_; }
  bool IsReady() const noexcept { return is_ready_; }
  bool IsStatic() const noexcept { return is_static_; }
  std::string CurrentState() const;

 private:
  std::shared_ptr<BaseVehicleUiSkin> skin_;
  foundation::FlowSequencer sequencer_;
  bool is_ready_ = false;
  bool is_static_ = false;
};

class UiVehicleController : public engine::Component {
 public:
  void Initialize(const std::shared_ptr<engine::GameObject>& skinTemplate, bool isShootEnabled, bool soundEnabled,
                  bool isStaticPose, device::ISoundManager* soundManager, std::function<void()> onShotRequested);
  void Deinitialize();
  // Logs (does not throw) "Hangar tank flow is null" without a flow.
  void RequestShoot();
  // Stops every sound of the skin, the background sound too.
  void ResetTank();
  // A tap at a screen point: fires when it lands in the skin's tap area.
  bool TryTap(engine::Vector2 screenPoint);
  std::shared_ptr<engine::RectTransform> ShootRect() const;
  bool IsShootEnabled() const noexcept { return is_shoot_enabled_ && !is_static_pose_; }
  const std::shared_ptr<BaseVehicleUiSkin>& Skin() const noexcept { return created_skin_; }
  UiVehicleFlow* Flow() const noexcept { return flow_.get(); }

  static void Describe(engine::ComponentType<UiVehicleController>& type);

 protected:
  void Update() override;

 private:
  void StopSkinSounds();

  engine::Handle<engine::RectTransform> skin_anchor_;
  std::shared_ptr<BaseVehicleUiSkin> created_skin_;
  std::unique_ptr<UiVehicleFlow> flow_;
  bool is_shoot_enabled_ = true;
  bool is_static_pose_ = false;
  bool tap_entry_ = false;
  std::function<void()> on_shot_requested_;
};

class UiTankLoader : public engine::Component {
 public:
  // Throws UiTankException "Unknown tank skin '<id>'" for an id the storage lacks. The model's
  // sounds go to `soundManager` (borrowed; null: silent).
  void Initialize(const std::string& tankSkinId, device::ISoundManager* soundManager,
                  std::function<void()> onShotRequested = nullptr);
  // The same with the game's sound manager.
  void Initialize(const std::string& tankSkinId, std::function<void()> onShotRequested = nullptr);
  void Deinitialize();
  const std::shared_ptr<UiVehicleController>& CurrentController() const noexcept { return created_controller_; }
  // For the next Initialize: a host that shows a muted model.
  void SetSoundsEnabled(bool enabled) noexcept { is_sounds_enabled_ = enabled; }

  static void Describe(engine::ComponentType<UiTankLoader>& type);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  std::map<std::string, std::string> skins_storage_;
  std::shared_ptr<engine::GameObject> ui_tank_controller_template_;
  bool is_shoot_enabled_ = true;
  bool is_sounds_enabled_ = true;
  bool is_static_pose_ = false;
  std::shared_ptr<engine::GameObject> skin_template_;
  std::shared_ptr<UiVehicleController> created_controller_;
};

class MenuTankShowcase : public engine::Component {
 public:
  static void Describe(engine::ComponentType<MenuTankShowcase>& type);

 protected:
  void Start() override;

 private:
  std::vector<engine::Handle<UiTankLoader>> loaders_;
  std::vector<std::string> skin_ids_;
};

}  // namespace quillmoor::ui
