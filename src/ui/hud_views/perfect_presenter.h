#pragma once
// The shot callouts: PerfectController shows each callout ("hit", "critical_hit",
// "perfect_shot", "no_fuel", "tough_nut") as a presenter made from its template under its
// anchor, keeps a per-callout cooldown on game time, lets "tough_nut" hide every other callout,
// and shows combos in one presenter whose number counts up while combos keep coming.
//
// Scene file types:
//   "PerfectController": "regularTemplates" (PerfectRegularTemplatePair references),
//     "comboTemplate" (an object holding a PerfectComboPresenter), "comboAnchor", "canShowCombo",
//     "comboDisappearDelay".
//   "PerfectRegularTemplatePair" (on its anchor): "template" (an object holding a
//     PerfectRegularPresenter), "hasCooldown", "cooldownTime", "id".
//   "PerfectRegularPresenter": no fields (operation "Hide" for the template's animation).
//   "PerfectComboPresenter": "perfect" (a PerfectCombo).
//   "PerfectCombo": "perfectText", "animator".
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/timers/in_game_cooldown_container.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::ui {

class PerfectException : public std::runtime_error {
 public:
  explicit PerfectException(const std::string& message) : std::runtime_error(message) {}
};

class PerfectRegularPresenter : public engine::Component {
 public:
  std::function<void(PerfectRegularPresenter&)> OnHiddenCallback;
  const std::string& Id() const noexcept { return id_; }
  void Initialize(const std::string& id, engine::Transform& parent);
  void Hide();

  static void Describe(engine::ComponentType<PerfectRegularPresenter>& type);

 private:
  std::string id_;
};

class PerfectRegularTemplatePair : public engine::Component {
 public:
  const std::string& Id() const noexcept { return id_; }
  float CooldownTime() const noexcept { return has_cooldown_ ? cooldown_time_ : -1.0f; }
  const std::shared_ptr<engine::GameObject>& Template() const noexcept { return template_; }

  static void Describe(engine::ComponentType<PerfectRegularTemplatePair>& type);

 private:
  std::shared_ptr<engine::GameObject> template_;
  bool has_cooldown_ = false;
  float cooldown_time_ = 0.0f;
  std::string id_ = "critical_hit";
};

class PerfectCombo : public engine::Component {
 public:
  static int AddTriggerId();
  static int HideTriggerId();
  void Initialize();
  void Show(const std::string& text);
  void Add(const std::string& text);
  void Hide();
  std::string Text() const;
  int AddCount() const noexcept { return adds_; }

  static void Describe(engine::ComponentType<PerfectCombo>& type);

 private:
  engine::Handle<engine::Text> perfect_text_;
  engine::Handle<engine::Animator> animator_;
  int adds_ = 0;
};

class PerfectComboPresenter : public engine::Component {
 public:
  std::function<void()> OnHiddenCallback;
  void Initialize(float disappearDelay, engine::Transform& parent);
  void Show(int comboMultiplier);
  std::shared_ptr<PerfectCombo> Combo() const { return perfect_.Lock(); }

  static void Describe(engine::ComponentType<PerfectComboPresenter>& type);

 protected:
  void OnDestroy() override;

 private:
  engine::Handle<PerfectCombo> perfect_;
  bool was_shown_ = false;
  float disappear_delay_ = 1.0f;
};

class PerfectController : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  // Throws PerfectException for two pairs of the same id.
  void Initialize(PerfectEventsSource perfectEvents);
  void OnShow() override;
  void OnHidden() override;

  void ShowPerfect(const std::string& id);
  void ShowCombo(int count);

  std::shared_ptr<PerfectRegularPresenter> ActivePresenter(const std::string& id) const;
  std::size_t ActiveCount() const noexcept { return active_regular_presenters_.size(); }
  // Callouts shown since the controller was made.
  int ShownCount() const noexcept { return shown_count_; }
  std::shared_ptr<PerfectComboPresenter> ActiveCombo() const { return active_combo_presenter_; }
  bool IsInCooldown(const std::string& id) const { return cooldown_container_ && cooldown_container_->IsInCooldown(id); }

  static void Describe(engine::ComponentType<PerfectController>& type);

 private:
  void DestroyRegular(const std::string& id);
  void DestroyCombo();

  std::vector<engine::Handle<PerfectRegularTemplatePair>> regular_templates_;
  std::shared_ptr<engine::GameObject> combo_template_;
  engine::Handle<engine::RectTransform> combo_anchor_;
  bool can_show_combo_ = true;
  float combo_disappear_delay_ = 1.5f;

  std::unique_ptr<foundation::InGameCooldownContainer<std::string>> cooldown_container_;
  std::map<std::string, std::shared_ptr<PerfectRegularTemplatePair>> regular_templates_dictionary_;
  std::map<std::string, std::shared_ptr<PerfectRegularPresenter>> active_regular_presenters_;
  std::shared_ptr<PerfectComboPresenter> active_combo_presenter_;
  PerfectEventsSource perfect_events_;
  int perfect_token_ = 0, combo_token_ = 0;
  int shown_count_ = 0;
};

}  // namespace quillmoor::ui
