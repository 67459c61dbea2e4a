/*
 * Components append "label.call" entries to one program-wide log, so the order of calls across
 * several components can be read from a single list. Code-built templates and shots feed the
 * weapon frame: a template root gets its Weapon and holder, and a shot points at that template
 * through its first iteration. Settings come from in-memory maps that must be filled before a
 * lookup, since an unknown id throws. Components looked up by name need the registration function
 * to have run first. The log and the list of template roots are function-local statics, so their
 * contents carry over from one test to the next until a caller clears them.
 */
#pragma once
// Components and services the weapon frame's tests build weapons from: a component that records
// every call of a use, a motion that records its steps, pool blockers, a contact source and sink,
// a component that asks for sub-weapons, and a settings service with weapon records set in code.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/utility/weapon_utility_components.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/weapon_components_holder.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::weapons::testkit {

// Every recorded call, "<label>.<call>".
inline std::vector<std::string>& CallLog() {
  // A static local in an inline function is one object for the whole program, so every source file
  // including this header appends to the same log. The reference lets a test clear it before the
  // calls it wants to check.
  static std::vector<std::string> log;
  return log;
}

// Two recorders on one weapon are told apart by label: with labels "a" and "b", preparing them in
// turn logs "a.Prepare", then "b.Prepare".
class Recorder : public engine::Component,
                 public IPreparable,
                 public IExternalSettingsReceiver,
                 public IBonusApplier<IWeaponBonus>,
                 public IColorSchemeChanger,
                 public IInitializable,
                 public IDeinitializable,
                 public IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<Recorder>& type) { type.Field("label", &Recorder::label); }

  void Prepare() override { Record("Prepare"); }
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override {
    Record("SetExternalSettings");
    // Kept as a copy, so a test can check which settings arrived even after the component is
    // deinitialized.
    speed = settings.Speed();
  }
  void ApplyBonus(const IWeaponBonus&) override { Record("ApplyBonus"); }
  void ApplyColorScheme(const terrain::ColorScheme&) override { Record("ApplyColorScheme"); }
  void Initialize(const WeaponComponentData& data) override {
    Record("Initialize");
    // Borrowed pointer, valid only as long as the caller's data lives; Deinitialize drops it. The
    // upgrade data is copied instead and stays readable afterwards.
    context = &data;
    upgrade = data.UpgradeData;
  }
  void Deinitialize() override {
    Record("Deinitialize");
    context = nullptr;
  }
  void CustomFixedUpdate(float) override { Record("FixedUpdate"); }

  std::string label = "recorder";
  float speed = 0.0f;
  const WeaponComponentData* context = nullptr;
  level::UpgradeData upgrade;

 private:
  void Record(const std::string& call) { CallLog().push_back(label + "." + call); }
};

// Moves nothing by itself: the update calls only log, so a test sees their order without any
// physics. Getters, Sleep and the correction calls leave no entry in the log.
class RecordingMotion : public engine::Component, public IMotion {
 public:
  static void Describe(engine::ComponentType<RecordingMotion>& type) {
    type.Field("label", &RecordingMotion::label).Field("viewType", &RecordingMotion::view_type);
  }

  float InitialSpeed() const override { return 1.0f; }
  engine::Vector2 Gravity() const override { return {}; }
  engine::Vector2 Velocity() const override { return velocity; }
  float VelocityAngle() const override { return 0.0f; }
  engine::Vector2 Translation() const override { return {}; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return view_type; }
  // Sleep does nothing here, so the event fires only when a test raises it through this reference.
  engine::WiredEvent& OnSleep() override { return on_sleep; }
  bool IsRequireAiming() const override { return true; }
  void Launch(engine::Vector2 direction) override {
    // The direction is stored as the velocity unscaled; InitialSpeed is not multiplied in.
    // Launching with {0, 1} makes Velocity return {0, 1}.
    velocity = direction;
    Record("Launch");
  }
  // Takes effect at once rather than at the next velocity update, and is not logged.
  void QueueVelocityChange(engine::Vector2 value) override { velocity = value; }
  void CorrectTranslation(engine::Vector2) override {}
  engine::Vector2 CalculateTranslation(engine::Vector2 target) override { return target; }
  void Sleep() override {}
  void UpdateVelocity(float) override { Record("UpdateVelocity"); }
  void UpdateTranslation(float) override { Record("UpdateTranslation"); }
  void UpdatePosition(float) override { Record("UpdatePosition"); }
  void UpdateRotation(float) override { Record("UpdateRotation"); }
  void ResetRotation() override {}
  // Reports that no aim was found and leaves the output arguments as the caller set them.
  bool TryGetAimVector(const ITeamMember&, engine::Vector2, engine::Vector2, engine::Vector2, terrain::TerrainSpline&,
                       std::optional<float>, engine::Vector2, engine::Vector2&, float&) override {
    return false;
  }

  std::string label = "motion";
  weapons::TrajectoryViewType view_type = weapons::TrajectoryViewType::Dotty;
  engine::Vector2 velocity;
  engine::WiredEvent on_sleep;

 private:
  void Record(const std::string& call) { CallLog().push_back(label + "." + call); }
};

// Allows the return to the pool by default; it blocks only once allow is set to false.
class Blocker : public engine::Component, public IPoolBlockerComponent {
 public:
  static void Describe(engine::ComponentType<Blocker>& type) { type.Field("allow", &Blocker::allow); }
  bool CanReturnToPool() const override { return allow; }
  bool allow = true;
};

// Has no state and no behaviour of its own; what counts is that it can be found as an
// ISplashDamageDealer. Clone simply makes a new one.
class DamageMarker : public engine::Component, public ISplashDamageDealer {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<DamageMarker>(); }
};

class ShooterFilter : public engine::Component, public ICastCollisionDetection {
 public:
  static void Describe(engine::ComponentType<ShooterFilter>& type) {
    // The described name differs from the member's name, so data has to use
    // "ignoreShooterCollider".
    type.Field("ignoreShooterCollider", &ShooterFilter::ignore);
  }
  bool IgnoreShooterCollider() const override { return ignore; }
  void SetIgnoreShooterCollider(bool value) override { ignore = value; }
  bool ignore = false;
};

// Raises its contact event on demand; the sink records what it receives.
class ContactSource : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ContactSource>& type) {
    type.Field("onContact", &ContactSource::on_contact);
  }
  EngineEventContactData on_contact;
};

class ContactSink : public engine::Component {
 public:
  // Only Ping is described here. ApplyDamage takes a ContactData and is registered separately, in
  // RegisterTestComponents.
  static void Describe(engine::ComponentType<ContactSink>& type) { type.Operation("Ping", &ContactSink::Ping); }
  void ApplyDamage(const ContactData& contact) { received.push_back(contact); }
  void Ping(int value) { pings.push_back(value); }
  std::vector<ContactData> received;
  std::vector<int> pings;
};

// At its n-th fixed step asks for one sub-weapon per entry of `templates` (chained iterations).
class SubWeaponRequester : public engine::Component,
                           public IInitializable,
                           public IDeinitializable,
                           public IFixedUpdatable {
 public:
  void Initialize(const WeaponComponentData& data) override {
    context = &data;
    steps = 0;
  }
  void Deinitialize() override { context = nullptr; }
  // Copies the setup but not the running state: the copy starts with zero steps and no context, so
  // it does nothing until initialized. The template pointers are shared, not duplicated.
  std::shared_ptr<engine::Component> Clone() const override {
    auto copy = std::make_shared<SubWeaponRequester>();
    copy->templates = templates;
    copy->requestAtStep = requestAtStep;
    return copy;
  }
  void CustomFixedUpdate(float) override {
    // Steps are counted only while initialized, because the null check short-circuits the
    // increment. The equality test makes the request fire once per Initialize: with requestAtStep
    // 2, step 1 returns, step 2 requests and step 3 returns again. A value of 0 does not fire on
    // the first step, as the count is already 1 when compared.
    if (context == nullptr || ++steps != requestAtStep) return;
    for (const auto& weaponTemplate : templates) {
      // A fresh clone per template keeps the added iterations apart: two templates give two shots
      // with one new iteration each, not one shot with two.
      auto clone = context->ShotData->Clone();
      // CurrentIteration is evaluated before AddIteration runs, so the new iteration is linked to
      // the one that was current until then.
      clone->AddIteration(std::make_shared<ShotIterationData>(
          weaponTemplate, engine::Vector2{1, 1}, engine::Vector2{0, 1}, clone->CurrentIteration(), nullptr));
      context->WeaponEvents->RequestWeaponCreation(clone);
    }
  }
  std::vector<std::shared_ptr<Weapon>> templates;
  int requestAtStep = 1;
  int steps = 0;
  const WeaponComponentData* context = nullptr;
};

// Call before building anything from these names. DamageMarker and SubWeaponRequester are not
// registered; tests add them by type, and they supply their own Clone.
inline void RegisterTestComponents() {
  RegisterWeaponsCoreComponents();
  // The shipped shell recoils its tank.
  RegisterWeaponUtilityComponents();
  engine::ComponentRegistry::Register<Recorder>("TestRecorder");
  engine::ComponentRegistry::Register<RecordingMotion>("TestRecordingMotion");
  engine::ComponentRegistry::Register<Blocker>("TestBlocker");
  engine::ComponentRegistry::Register<ShooterFilter>("TestShooterFilter");
  engine::ComponentRegistry::Register<ContactSource>("TestContactSource");
  engine::ComponentRegistry::Register<ContactSink>("TestContactSink");
  ArgumentOperations<ContactData>::Register<ContactSink>("ApplyDamage", &ContactSink::ApplyDamage);
}

// Weapon settings and configs by id, set in code; everything else of the service stays unloaded.
class WeaponSettingsSource final : public settings::ExternalGameSettingsService {
 public:
  settings::ExternalWeaponSettings& AddSettings(const std::string& id) {
    // Assigning a fresh record means a second call with the same id resets it to defaults. The
    // returned reference stays valid while other ids are added, because map nodes do not move.
    auto& record = settings_[id] = settings::ExternalWeaponSettings{};
    record.SetId(id);
    record.SpeedJson = 3.0f;
    return record;
  }
  settings::ExternalWeaponConfig& AddConfig(const std::string& id, int maxLevel) {
    // Unlike AddSettings, an existing record is kept and only its id and maximum level are
    // overwritten.
    auto& record = configs_[id];
    record.SetId(id);
    record.MaxLevelJson = maxLevel;
    return record;
  }
  const settings::ExternalWeaponSettings& GetWeaponSettings(const std::string& weaponId, bool) override {
    // Uses find rather than operator[], so an unknown id throws instead of quietly creating a
    // default record. The result refers to the stored record, so later edits by the test show
    // through it.
    auto found = settings_.find(weaponId);
    if (found == settings_.end())
      throw settings::ExternalSettingsException("Settings for weapon '" + weaponId + "' not found.");
    return found->second;
  }
  const settings::ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool) override {
    auto found = configs_.find(weaponId);
    if (found == configs_.end())
      throw settings::ExternalSettingsException("Config for weapon '" + weaponId + "' not found.");
    return found->second;
  }

 private:
  std::map<std::string, settings::ExternalWeaponSettings> settings_;
  std::map<std::string, settings::ExternalWeaponConfig> configs_;
};

// Template objects built in code, kept alive as the template cache keeps loaded ones.
inline std::vector<std::shared_ptr<engine::GameObject>>& TemplateRoots() {
  static std::vector<std::shared_ptr<engine::GameObject>> roots;
  return roots;
}

// A weapon template built in code: root with Weapon + holder, settings id "shell".
inline std::shared_ptr<Weapon> MakeTemplate(const std::string& name, bool delayed = false) {
  auto root = engine::GameObject::CreateDetached(name);
  // The caller receives only the Weapon pointer, so this list is what holds the root once the
  // local variable is gone.
  TemplateRoots().push_back(root);
  auto weapon = root->AddComponent<Weapon>();
  weapon->SetExternalSettingsId("shell");
  weapon->SetIsDelayedActionWeapon(delayed);
  root->AddComponent<WeaponComponentsHolder>();
  return weapon;
}

// The shot starts with one iteration, which gives SubWeaponRequester something to chain from. Its
// vectors {2, 3} and {0.5, 0.5} differ from the requester's {1, 1} and {0, 1}, so a test can tell
// the two iterations apart.
inline std::shared_ptr<ShotData> MakeShot(const std::shared_ptr<Weapon>& weaponTemplate,
                                          const std::string& weaponId = "gun", int level = 1) {
  auto shot = std::make_shared<ShotData>(nullptr, weaponId, level, nullptr, 100, std::nullopt, std::nullopt, false);
  shot->AddIteration(
      std::make_shared<ShotIterationData>(weaponTemplate, engine::Vector2{2, 3}, engine::Vector2{0.5f, 0.5f}));
  return shot;
}

}  // namespace quillmoor::weapons::testkit
