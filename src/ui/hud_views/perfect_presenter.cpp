/*
 * Turns shot-rating events into callouts on the HUD and takes them down again. Initialize indexes
 * the templates by id and must come before OnShow, which subscribes to the two event sources. A
 * regular callout is made through the gameplay pool, placed on its template pair's transform and
 * kept in a map by id until its Hide reports back through a callback. Combos share one presenter,
 * which a restarted timer ends. Both kinds are handed back by the controller, and OnHidden drops
 * the subscriptions and whatever is still showing.
 */
#include "ui/hud_views/perfect_presenter.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"

namespace quillmoor::ui {

namespace {

// Zeroes the local position after the re-parenting, so the callout sits at the parent's origin
// wherever its template was placed.
void MoveUnder(engine::Component& component, engine::Transform& parent) {
  engine::Transform& transform = component.GetTransform();
  transform.SetParent(&parent, false);
  const engine::Vector3 local = transform.GetLocalPosition();
  (void)local;
  transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
}

}  // namespace

// --- presenters ----------------------------------------------------------------------------------

void PerfectRegularPresenter::Describe(engine::ComponentType<PerfectRegularPresenter>& type) {
  type.Operation("Hide", &PerfectRegularPresenter::Hide);
}

void PerfectRegularPresenter::Initialize(const std::string& id, engine::Transform& parent) {
  id_ = id;
  MoveUnder(*this, parent);
}

// The callback is copied before the call because the controller's DestroyRegular clears
// OnHiddenCallback while it runs; called in place, the function would be destroyed during its own
// execution.
void PerfectRegularPresenter::Hide() {
  if (auto callback = OnHiddenCallback) callback(*this);
}

void PerfectRegularTemplatePair::Describe(engine::ComponentType<PerfectRegularTemplatePair>& type) {
  type.Field("template", &PerfectRegularTemplatePair::template_)
      .Field("hasCooldown", &PerfectRegularTemplatePair::has_cooldown_)
      .Field("cooldownTime", &PerfectRegularTemplatePair::cooldown_time_)
      .Field("id", &PerfectRegularTemplatePair::id_);
}

int PerfectCombo::AddTriggerId() {
  static const int id = engine::Animator::StringToHash("add");
  return id;
}
int PerfectCombo::HideTriggerId() {
  static const int id = engine::Animator::StringToHash("hide");
  return id;
}

void PerfectCombo::Describe(engine::ComponentType<PerfectCombo>& type) {
  type.Field("perfectText", &PerfectCombo::perfect_text_).Field("animator", &PerfectCombo::animator_);
}

// Resets the count and both triggers, so a combo object used before does not start with a leftover
// "add" or "hide".
void PerfectCombo::Initialize() {
  adds_ = 0;
  if (auto animator = animator_.Lock()) {
    animator->ResetTrigger("add");
    animator->ResetTrigger("hide");
  }
}

void PerfectCombo::Show(const std::string& text) {
  if (auto label = perfect_text_.Lock()) label->SetText(text);
}

// Clears "hide" before setting "add", so a hide still waiting in the animator does not compete
// with the new number.
void PerfectCombo::Add(const std::string& text) {
  Show(text);
  ++adds_;
  if (auto animator = animator_.Lock()) {
    animator->ResetTrigger("hide");
    animator->SetTrigger("add");
  }
}

void PerfectCombo::Hide() {
  if (auto animator = animator_.Lock()) animator->SetTrigger("hide");
}

std::string PerfectCombo::Text() const {
  auto label = perfect_text_.Lock();
  return label ? label->GetText() : std::string();
}

void PerfectComboPresenter::Describe(engine::ComponentType<PerfectComboPresenter>& type) {
  type.Field("perfect", &PerfectComboPresenter::perfect_);
}

void PerfectComboPresenter::Initialize(float disappearDelay, engine::Transform& parent) {
  disappear_delay_ = disappearDelay;
  if (auto combo = perfect_.Lock()) combo->Initialize();
  was_shown_ = false;
  MoveUnder(*this, parent);
}

// The first number after Initialize or after a hide is only written as text; later ones go through
// Add, which also fires the animation. Counts 2, 3, 4 in quick succession give one Show and two
// Adds.
void PerfectComboPresenter::Show(int comboMultiplier) {
  auto combo = perfect_.Lock();
  const std::string text = std::to_string(comboMultiplier);
  if (combo) {
    if (!was_shown_)
      combo->Show(text);
    else
      combo->Add(text);
  }
  was_shown_ = true;
  // The combo stays while combo events keep coming.
  engine::Tweens::Kill(static_cast<const void*>(this), false);
  // The id is this presenter's address, which lets the Kill above find the pending call, so at
  // most one is waiting. With a delay of 1.5 s, events at 0 s and 1 s hide the combo at 2.5 s. The
  // owner's callback runs last, from a copy, since it clears OnHiddenCallback and gives the
  // presenter up.
  engine::Tweens::DelayedCall(disappear_delay_, [this] {
    if (auto shown = perfect_.Lock()) shown->Hide();
    was_shown_ = false;
    if (auto callback = OnHiddenCallback) callback();
  }, false).SetId(static_cast<const void*>(this));
}

void PerfectComboPresenter::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this), false); }

// --- PerfectController ----------------------------------------------------------------------------

void PerfectController::Describe(engine::ComponentType<PerfectController>& type) {
  type.Field("regularTemplates", &PerfectController::regular_templates_)
      .Field("comboTemplate", &PerfectController::combo_template_)
      .Field("comboAnchor", &PerfectController::combo_anchor_)
      .Field("canShowCombo", &PerfectController::can_show_combo_)
      .Field("comboDisappearDelay", &PerfectController::combo_disappear_delay_);
}

// Template references that have ended are skipped. The cooldown container is made last, so after a
// duplicate id throws on a first call, ShowPerfect still ignores its events.
void PerfectController::Initialize(PerfectEventsSource perfectEvents) {
  perfect_events_ = std::move(perfectEvents);
  regular_templates_dictionary_.clear();
  for (const auto& handle : regular_templates_) {
    auto pair = handle.Lock();
    if (!pair) continue;
    if (!regular_templates_dictionary_.emplace(pair->Id(), pair).second)
      throw PerfectException("Perfect with id " + pair->Id() + " was set twice in PerfectController");
  }
  active_regular_presenters_.clear();
  cooldown_container_ = std::make_unique<foundation::InGameCooldownContainer<std::string>>();
}

// Call OnHidden before showing again: the tokens are overwritten here, and the earlier
// subscriptions could then no longer be ended.
void PerfectController::OnShow() {
  perfect_token_ = perfect_events_.OnPerfectCreated.Subscribe([this](const std::string& id) { ShowPerfect(id); });
  combo_token_ = perfect_events_.OnComboPerfectCreated.Subscribe([this](int count) { ShowCombo(count); });
}

// `id` may refer to the map's own key or to the presenter's id, so it must not be read after the
// erase. The local pointer keeps the presenter alive until it is handed back, and clearing the
// callback stops it from calling this controller later.
void PerfectController::DestroyRegular(const std::string& id) {
  auto found = active_regular_presenters_.find(id);
  if (found == active_regular_presenters_.end()) return;
  auto presenter = found->second;
  active_regular_presenters_.erase(found);
  presenter->OnHiddenCallback = nullptr;
  foundation::ObjectCreator::DestroyObject(presenter->GetGameObjectPtr(), foundation::PoolHolder::GameplayPool());
}

// A repeat during the cooldown leaves the callout on screen untouched; after it, the old presenter
// is replaced, so each id has at most one.
void PerfectController::ShowPerfect(const std::string& id) {
  if (!cooldown_container_) return;
  if (cooldown_container_->IsInCooldown(id)) return;
  DestroyRegular(id);
  auto pair = regular_templates_dictionary_.find(id);
  if (pair == regular_templates_dictionary_.end() || !pair->second)
    throw PerfectException("Perfect with id " + id + " wasn't set in PerfectController");
  if (id == PerfectIds::ToughNut)
    for (std::string_view other : PerfectIds::All) {
      // Each Hide erases an entry from the active map through the callback, which is why the loop
      // walks the fixed id list and not the map.
      if (other == PerfectIds::ToughNut) continue;
      if (auto active = ActivePresenter(std::string(other))) active->Hide();
    }
  auto presenter = foundation::ObjectCreator::CreateObject<PerfectRegularPresenter>(
      pair->second->Template(), &GetTransform(), foundation::PoolHolder::GameplayPool(), true);
  if (!presenter) throw PerfectException("Perfect with id " + id + " has no presenter template");
  presenter->GetGameObject().SetActive(true);
  presenter->Initialize(id, pair->second->GetTransform());
  presenter->OnHiddenCallback = [this](PerfectRegularPresenter& hidden) { DestroyRegular(hidden.Id()); };
  active_regular_presenters_[id] = presenter;
  ++shown_count_;
  // Reached only once the callout is up, so a throw above starts no cooldown. A pair without a
  // cooldown passes -1.
  cooldown_container_->Add(id, nullptr, pair->second->CooldownTime());
}

// The presenter is made at the first combo event and reused until DestroyCombo; without an anchor
// it sits under the controller itself.
void PerfectController::ShowCombo(int count) {
  if (!can_show_combo_) return;
  if (!active_combo_presenter_) {
    active_combo_presenter_ = foundation::ObjectCreator::CreateObject<PerfectComboPresenter>(
        combo_template_, &GetTransform(), foundation::PoolHolder::GameplayPool(), true);
    if (!active_combo_presenter_) throw PerfectException("The combo template has no PerfectComboPresenter");
    active_combo_presenter_->GetGameObject().SetActive(true);
    auto anchor = combo_anchor_.Lock();
    active_combo_presenter_->Initialize(combo_disappear_delay_, anchor ? anchor->GetTransform() : GetTransform());
    active_combo_presenter_->OnHiddenCallback = [this] { DestroyCombo(); };
  }
  active_combo_presenter_->Show(count);
}

// Also runs from inside the presenter's own timer. Emptying the member first makes a nested call
// return at once, and the timer is killed because it holds a raw pointer to the presenter.
void PerfectController::DestroyCombo() {
  if (!active_combo_presenter_) return;
  auto presenter = std::move(active_combo_presenter_);
  active_combo_presenter_.reset();
  presenter->OnHiddenCallback = nullptr;
  engine::Tweens::Kill(static_cast<const void*>(presenter.get()), false);
  foundation::ObjectCreator::DestroyObject(presenter->GetGameObjectPtr(), foundation::PoolHolder::GameplayPool());
}

std::shared_ptr<PerfectRegularPresenter> PerfectController::ActivePresenter(const std::string& id) const {
  auto found = active_regular_presenters_.find(id);
  return found == active_regular_presenters_.end() ? nullptr : found->second;
}

// Zeroed tokens make a second call harmless, as Unsubscribe ignores 0. The loop takes the first
// entry anew each time because DestroyRegular erases it.
void PerfectController::OnHidden() {
  if (cooldown_container_) cooldown_container_->Deinitialize();
  perfect_events_.OnPerfectCreated.Unsubscribe(perfect_token_);
  perfect_events_.OnComboPerfectCreated.Unsubscribe(combo_token_);
  perfect_token_ = combo_token_ = 0;
  while (!active_regular_presenters_.empty()) DestroyRegular(active_regular_presenters_.begin()->first);
  DestroyCombo();
}

}  // namespace quillmoor::ui
