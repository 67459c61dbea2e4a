/*
 * Drives a state machine described in JSON. FromJson checks a description and turns state names
 * into indices, Load caches the result by name, and many Animators can share one controller
 * because it is const; parameter values, current state and elapsed time live in each Animator.
 * Every frame Update calls Step, which enters the default state or adds time, then lets
 * TryTransitions move on through Exit and Enter. Both of these report to the behaviours through
 * Notify.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

// The transparent comparator std::less<> lets Load search with a string_view without building a
// string first.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}

// Bounds the transitions taken in one step. Two states whose transitions always hold would
// otherwise send Step round forever; with the cap they go on in the next step.
constexpr int kMaxTransitionsPerStep = 8;

}  // namespace

int AnimatorController::FindState(std::string_view state) const {
  for (int i = 0; i < static_cast<int>(states.size()); ++i)
    if (states[i].name == state) return i;
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string name, const nlohmann::json& json) {
  // Throws runtime_error, which the json handler below does not catch, so the animator's name is
  // put in front only once.
  auto fail = [&name](const std::string& message) -> void {
    throw std::runtime_error("animator " + name + ": " + message);
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  try {
    if (!json.is_object()) fail("expected an object");
    // Kept in a named variable because items() only refers to the object it walks.
    const nlohmann::json parameters = json.value("parameters", nlohmann::json::object());
    for (const auto& [parameter, kind] : parameters.items()) {
      const std::string type = kind.get<std::string>();
      if (type == "trigger")
        controller->parameters[parameter] = AnimatorParameterType::Trigger;
      else if (type == "bool")
        controller->parameters[parameter] = AnimatorParameterType::Bool;
      else if (type == "int")
        controller->parameters[parameter] = AnimatorParameterType::Int;
      else
        fail("unknown parameter type " + type);
    }
    for (const auto& entry : json.at("states")) {
      State state;
      state.name = entry.at("name").get<std::string>();
      state.tag = entry.value("tag", std::string());
      state.duration = entry.value("duration", 0.0f);
      state.loop = entry.value("loop", false);
      state.behaviours = entry.value("behaviours", std::vector<std::string>());
      // Written as a negation so that NaN is refused too.
      if (!(state.duration >= 0)) fail("state " + state.name + " has a negative duration");
      if (controller->FindState(state.name) >= 0) fail("state " + state.name + " is listed twice");
      controller->states.push_back(std::move(state));
    }
    if (controller->states.empty()) fail("no states");
    const std::string default_state = json.value("defaultState", controller->states.front().name);
    controller->default_state = controller->FindState(default_state);
    if (controller->default_state < 0) fail("unknown default state " + default_state);
    const nlohmann::json transitions = json.value("transitions", nlohmann::json::array());
    for (const auto& entry : transitions) {
      Transition transition;
      const std::string from = entry.at("from").get<std::string>(), to = entry.at("to").get<std::string>();
      // A source of -1 stands for any state. FindState also returns -1 for an unknown name, so the
      // check below has to look at the text again to tell the two apart.
      transition.from = from == "Any" ? -1 : controller->FindState(from);
      transition.to = controller->FindState(to);
      if (from != "Any" && transition.from < 0) fail("unknown state " + from);
      if (transition.to < 0) fail("unknown state " + to);
      transition.trigger = entry.value("trigger", std::string());
      if (!transition.trigger.empty()) {
        // Parameters were read first, so a misspelt trigger fails at load instead of leaving a
        // transition that can never fire.
        auto found = controller->parameters.find(transition.trigger);
        if (found == controller->parameters.end() || found->second != AnimatorParameterType::Trigger)
          fail("unknown trigger " + transition.trigger);
      }
      transition.exit_time = entry.value("exitTime", -1.0f);
      const nlohmann::json conditions = entry.value("conditions", nlohmann::json::array());
      for (const auto& item : conditions) {
        Condition condition;
        condition.parameter = item.at("parameter").get<std::string>();
        auto found = controller->parameters.find(condition.parameter);
        if (found == controller->parameters.end() || found->second == AnimatorParameterType::Trigger)
          fail("unknown bool or int parameter " + condition.parameter);
        // If several comparisons are given, the first of equals, greater and less counts and the
        // others are ignored. "less" is also the fallback, so its presence is tested next.
        const char* key = item.contains("equals") ? "equals" : item.contains("greater") ? "greater" : "less";
        if (!item.contains(key)) fail("condition on " + condition.parameter + " has no comparison");
        condition.op = key[0] == 'e'   ? Condition::Op::Equals
                       : key[0] == 'g' ? Condition::Op::Greater
                                       : Condition::Op::Less;
        const auto& value = item.at(key);
        // Booleans become 1 or 0, the same values SetBool stores.
        condition.value = value.is_boolean() ? (value.get<bool>() ? 1 : 0) : value.get<int>();
        transition.conditions.push_back(std::move(condition));
      }
      controller->transitions.push_back(std::move(transition));
    }
  } catch (const nlohmann::json::exception& error) {
    fail(error.what());
  }
  return controller;
}

// An entry is cached only after it parsed, so a failed load throws and is tried again at the next
// call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  const auto file = ResolveContentFile("animators", name);
  const nlohmann::json json = ReadContentJson(file);
  auto controller = FromJson(std::string(name), json);
  cache.emplace(std::string(name), controller);
  return controller;
}

void AnimatorController::ClearCache() { Cache().clear(); }

int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same on every run and platform
  // The cast to unsigned char gives bytes above 127 the same hash whether char is signed or not,
  // and the unsigned product wraps by definition.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
}

// Forgets parameters and state without telling the behaviours: no exit is reported, and the next
// Step enters the default state.
void Animator::Restart() {
  values_.clear();
  current_ = -1;
  elapsed_ = 0;
  initialized_ = false;
}

bool Animator::Known(std::string_view name, AnimatorParameterType expected) const {
  if (!controller_) return false;
  auto found = controller_->parameters.find(std::string(name));
  if (found != controller_->parameters.end() && found->second == expected) return true;
  LogWarning("Animator " + controller_->name + " has no such parameter: " + std::string(name));
  return false;
}

void Animator::SetTrigger(std::string_view name) {
  if (Known(name, AnimatorParameterType::Trigger)) values_[std::string(name)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Known(name, AnimatorParameterType::Trigger)) values_[std::string(name)] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Known(name, AnimatorParameterType::Bool)) values_[std::string(name)] = value ? 1 : 0;
}
// Reads triggers as well, which Holds depends on. A parameter that was never set reads as false,
// without a warning.
bool Animator::GetBool(std::string_view name) const {
  auto found = values_.find(std::string(name));
  return found != values_.end() && found->second != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Known(name, AnimatorParameterType::Int)) values_[std::string(name)] = value;
}
int Animator::GetInteger(std::string_view name) const {
  auto found = values_.find(std::string(name));
  return found != values_.end() ? found->second : 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return false;
  const int index = controller_->FindState(state);
  if (index < 0) {
    LogWarning("Animator " + controller_->name + " has no such state: " + std::string(state));
    return false;
  }
  // Without this flag the next Step would enter the default state over the one asked for.
  initialized_ = true;
  Exit();
  Enter(index, normalizedTime);
  return true;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  AnimatorStateInfo info;
  if (!controller_ || current_ < 0) return info;
  const auto& state = controller_->states[current_];
  info.name = state.name;
  info.tag = state.tag;
  info.name_hash = StringToHash(state.name);
  info.length = state.duration;
  info.loop = state.loop;
  // The value is not wrapped, even for a looping state: 3 s into a 2 s state gives 1.5. A state
  // without duration reports 1, which avoids dividing by zero and counts as finished.
  info.normalized_time = state.duration > 0 ? elapsed_ / state.duration : 1.0f;
  return info;
}

void Animator::AddBehaviour(std::shared_ptr<IAnimatorStateBehaviour> behaviour) {
  if (behaviour) behaviours_.push_back(std::move(behaviour));
}

void Animator::RemoveBehaviour(const IAnimatorStateBehaviour* behaviour) {
  std::erase_if(behaviours_, [behaviour](const auto& entry) { return entry.get() == behaviour; });
}

void Animator::Notify(int state, bool enter) {
  if (!controller_ || state < 0) return;
  // Working on a copy lets a behaviour add or remove behaviours during its own call.
  std::vector<std::shared_ptr<IAnimatorStateBehaviour>> targets = behaviours_;
  if (GameObject* object = TryGetGameObject())
    for (const auto& component : object->GetAllComponents())
      if (auto behaviour = std::dynamic_pointer_cast<IAnimatorStateBehaviour>(component);
          behaviour && component->IsEnabled())
        targets.push_back(behaviour);
  const auto& listed = controller_->states[state].behaviours;
  const AnimatorStateInfo info = GetCurrentStateInfo();
  for (const auto& behaviour : targets) {
    const std::string_view name = behaviour->GetStateBehaviourName();
    // A behaviour with an empty name hears about every state; a named one only about states that
    // list it.
    if (!name.empty() && std::find(listed.begin(), listed.end(), name) == listed.end()) continue;
    // Caught per behaviour, so one that throws does not keep the rest from being told.
    try {
      if (enter)
        behaviour->OnStateEnter(*this, info);
      else
        behaviour->OnStateExit(*this, info);
    } catch (...) {
      LogCurrentException("Animator state behaviour");
    }
  }
}

// State and time are set before Notify, so behaviours see the new state. Exit works the other way
// and reports while current_ still names the old one.
void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  elapsed_ = normalizedTime * controller_->states[state].duration;
  Notify(state, true);
}

void Animator::Exit() {
  if (current_ >= 0) Notify(current_, false);
}

bool Animator::Holds(const AnimatorController::Transition& transition) const {
  if (!transition.trigger.empty() && !GetBool(transition.trigger)) return false;
  for (const auto& condition : transition.conditions) {
    const int value = GetInteger(condition.parameter);
    switch (condition.op) {
      case AnimatorController::Condition::Op::Equals:
        if (value != condition.value) return false;
        break;
      case AnimatorController::Condition::Op::Greater:
        if (value <= condition.value) return false;
        break;
      case AnimatorController::Condition::Op::Less:
        if (value >= condition.value) return false;
        break;
    }
  }
  // With an exit time of 0.75, a 2 s state has to run 1.5 s before the transition may fire. A
  // negative exit time means no waiting.
  if (transition.exit_time >= 0 && GetCurrentStateInfo().normalized_time < transition.exit_time) return false;
  return true;
}

// The first pass looks at transitions from any state, the second at those from the current state,
// so the former win; within a pass the listed order decides. A transition from any state into the
// current one is skipped, or it could re-enter that state again and again.
bool Animator::TryTransitions() {
  const auto* fired = static_cast<const AnimatorController::Transition*>(nullptr);
  for (int pass = 0; pass < 2 && fired == nullptr; ++pass)
    for (const auto& transition : controller_->transitions) {
      const bool any = transition.from < 0;
      if (pass == 0 ? !any || transition.to == current_ : any || transition.from != current_) continue;
      if (Holds(transition)) {
        fired = &transition;
        break;
      }
    }
  if (fired == nullptr) return false;
  // The trigger is used up before the behaviours run, so one that sets it again during exit or
  // enter is not undone.
  if (!fired->trigger.empty()) values_[fired->trigger] = 0;
  Exit();
  Enter(fired->to, 0);
  return true;
}

void Animator::Step(float deltaSeconds) {
  if (!controller_) return;
  // The first step only enters the default state and adds no time, so that state starts at exactly
  // 0.
  if (!initialized_) {
    initialized_ = true;
    Enter(controller_->default_state, 0);
  } else {
    elapsed_ += deltaSeconds * speed_;
  }
  // Several transitions can follow in one step. A behaviour may call Restart on entry, which
  // leaves current_ at -1 and ends the loop.
  for (int i = 0; i < kMaxTransitionsPerStep && current_ >= 0; ++i)
    if (!TryTransitions()) break;
}

// A controller already set by code is kept. If loading fails, the error is logged and the animator
// stays without one, so Step and Play do nothing.
void Animator::Awake() {
  if (!controller_ && !controller_name_.empty()) {
    try {
      controller_ = AnimatorController::Load(controller_name_);
    } catch (...) {
      LogCurrentException("Animator");
    }
  }
}

// Unless the state is kept, re-enabling also drops parameter values and pending triggers.
void Animator::OnEnable() {
  if (!keep_state_on_disable_) Restart();
}

void Animator::OnDisable() {}

void Animator::Update() {
  Step(static_cast<float>(unscaled_time_ ? Time::GetUnscaledDeltaTime() : Time::GetDeltaTime()));
}

void Animator::Describe(ComponentType<Animator>& type) {
  type.Field("controller", &Animator::controller_name_)
      .Field("speed", &Animator::speed_)
      .Field("unscaledTime", &Animator::unscaled_time_)
      .Field("keepStateOnDisable", &Animator::keep_state_on_disable_)
      .Operation("SetTrigger", &Animator::SetTriggerByName);
}

void RegisterAnimatorComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace quillmoor::engine
