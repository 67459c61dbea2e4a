#pragma once
// The animator stand-in: a state machine read from content/animators/<name>.json, stepped each
// frame. States have a duration (seconds; 0 ends at once) and a loop flag; normalized time is
// elapsed / duration (1 at once for zero-length states) and keeps growing past 1.
//
//   {"defaultState": "Hidden",
//    "parameters": {"show": "trigger", "enabled": "bool", "count": "int"},
//    "states": [{"name": "Hidden", "duration": 0, "loop": false, "tag": "", "behaviours": ["hide"]}],
//    "transitions": [{"from": "Hidden" | "Any", "to": "Shown", "trigger": "show",
//                     "conditions": [{"parameter": "enabled", "equals": true}],
//                     "exitTime": 1.0}]}
// A transition fires when its trigger (if any) is set, every condition holds (bools and ints
// compare with "equals"; ints also "greater" / "less") and, with "exitTime", the state's
// normalized time has reached it. "Any" transitions are tried first (never into the current
// state); then those from the current state, in file order. A fired trigger is consumed;
// unconsumed triggers stay set until ResetTrigger. Transitions are instant; at most 8 per step.
//
// Behaviours: components on the animator's object implementing IAnimatorStateBehaviour, plus
// those added in code, get OnStateEnter / OnStateExit. A behaviour with an empty name hears
// every state; a named one only the states that list its name. The default state is entered in
// the first step after enabling; from then IsInitialized() is true. Disabling keeps the state
// only with "keepStateOnDisable"; otherwise the next enable starts over (parameters too).
//
// Scene file type "Animator", fields: "controller" (the file's name), "speed",
// "unscaledTime", "keepStateOnDisable"; operation "SetTrigger" (name). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

class Animator;

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int name_hash = 0;
  float length = 0;  // seconds
  bool loop = false;
  float normalized_time = 0;  // elapsed / length

  bool IsName(std::string_view state) const { return name == state; }
};

class IAnimatorStateBehaviour {
 public:
  virtual ~IAnimatorStateBehaviour() = default;
  // Empty: every state.
  virtual std::string_view GetStateBehaviourName() const { return {}; }
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) = 0;
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) = 0;
};

enum class AnimatorParameterType { Trigger, Bool, Int };

// The parsed file, shared by name.
struct AnimatorController {
  struct State {
    std::string name, tag;
    float duration = 0;
    bool loop = false;
    std::vector<std::string> behaviours;
  };
  struct Condition {
    std::string parameter;
    enum class Op { Equals, Greater, Less } op = Op::Equals;
    int value = 0;  // bools as 0 / 1
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::string trigger;
    std::vector<Condition> conditions;
    float exit_time = -1;  // negative: none
  };
  std::string name;
  int default_state = 0;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::unordered_map<std::string, AnimatorParameterType> parameters;

  int FindState(std::string_view state) const;
  // Throws std::runtime_error naming the source for a malformed controller.
  static std::shared_ptr<const AnimatorController> FromJson(std::string name, const nlohmann::json& json);
  // content/animators/<name>.json, cached. Throws std::runtime_error (also for a bad name).
  static std::shared_ptr<const AnimatorController> Load(std::string_view name);
  static void ClearCache();
};

class Animator : public Component {
 public:
  // A stable hash of a parameter or state name.
  static int StringToHash(std::string_view name);

  const std::shared_ptr<const AnimatorController>& GetController() const noexcept { return controller_; }
  // Binds a controller; the default state is entered at the next step.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  bool HasController() const noexcept { return controller_ != nullptr; }
  bool IsInitialized() const noexcept { return initialized_; }

  // Unknown parameters are logged as warnings and ignored.
  void SetTrigger(std::string_view name);
  // For wired events (operation "SetTrigger").
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Jumps to a state (exit and enter run) at a normalized time; false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);
  // The current state; empty info before initialization.
  AnimatorStateInfo GetCurrentStateInfo() const;

  float GetSpeed() const noexcept { return speed_; }
  void SetSpeed(float speed) noexcept { speed_ = speed; }
  bool GetKeepStateOnDisable() const noexcept { return keep_state_on_disable_; }
  void SetKeepStateOnDisable(bool keep) noexcept { keep_state_on_disable_ = keep; }

  void AddBehaviour(std::shared_ptr<IAnimatorStateBehaviour> behaviour);
  void RemoveBehaviour(const IAnimatorStateBehaviour* behaviour);

  // One step of `deltaSeconds` (Update calls it with the frame's delta).
  void Step(float deltaSeconds);

  static void Describe(ComponentType<Animator>& type);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Restart();
  void Enter(int state, float normalizedTime);
  void Exit();
  void Notify(int state, bool enter);
  bool TryTransitions();
  bool Holds(const AnimatorController::Transition& transition) const;
  bool Known(std::string_view name, AnimatorParameterType expected) const;

  std::string controller_name_;
  float speed_ = 1.0f;
  bool unscaled_time_ = false;
  bool keep_state_on_disable_ = false;
  std::shared_ptr<const AnimatorController> controller_;
  std::unordered_map<std::string, int> values_;  // triggers and bools as 0 / 1
  std::vector<std::shared_ptr<IAnimatorStateBehaviour>> behaviours_;
  int current_ = -1;
  float elapsed_ = 0;
  bool initialized_ = false;
};

void RegisterAnimatorComponents();

}  // namespace quillmoor::engine
