/*
 * Drives component life-cycles, per-frame passes, deferred destruction and scene loading over one
 * shared SceneState, which the first call to State() creates along with its frame hooks. Enabling
 * gives a ticking component a slot in `ticking` and in the list of each step it works in;
 * disabling leaves a hole, and RunComponents walks the lists and compacts the holes once no pass
 * is running. Loads read the file first, then place every root, then activate them, then tell the
 * listeners. User callbacks may create, move or destroy objects at almost any point, so loops go
 * by index or over copies, and flags are set before the calls they guard.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_internal.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
// Works in place, and only while no pass runs, since a pass holds slot numbers. Take `ticking` =
// A, hole, B, hole, C with first_hole 1: B moves to slot 1, C to slot 2, and the vector shrinks to
// 3. A step list of 0, 2, 4 becomes 0, 1, 2, while an entry for a hole is dropped.
void SceneAccess::CompactTicking(SceneState& state) {
  if (state.iterating != 0 || state.holes == 0) return;
  constexpr std::uint32_t kGone = ~std::uint32_t{0};
  // The slots before the first hole keep their numbers (renumbered is only read from there on).
  const std::size_t from = state.first_hole;
  state.renumbered.resize(state.ticking.size());
  auto write = static_cast<std::uint32_t>(from);
  for (std::size_t i = from; i < state.ticking.size(); ++i) {
    Component* component = state.ticking[i].component;
    if (component == nullptr) {
      state.renumbered[i] = kGone;
      continue;
    }
    component->tick_slot_ = static_cast<int>(write);
    state.renumbered[i] = write;
    // `write` never passes `i`, so the copy overwrites only a hole or an entry that has already
    // been moved.
    state.ticking[write] = state.ticking[i];
    ++write;
  }
  state.ticking.resize(write);
  state.holes = 0;
  // Renumbering keeps the order, so each list stays sorted.
  for (auto& slots : state.step_slots) {
    auto kept = static_cast<std::size_t>(
        std::lower_bound(slots.begin(), slots.end(), static_cast<std::uint32_t>(from)) - slots.begin());
    for (std::size_t i = kept; i < slots.size(); ++i)
      if (const std::uint32_t now = state.renumbered[slots[i]]; now != kGone) slots[kept++] = now;
    slots.resize(kept);
  }
}

// The component must hold a slot (tick_slot_ not negative), since the index is used unchecked. The
// ready bit is kept and the step bits are replaced: flags 0x80 with resting_steps_ 0x04 become
// 0x84.
void SceneAccess::NoteResting(Component& component) noexcept {
  std::uint8_t& flags = State().ticking[static_cast<std::size_t>(component.tick_slot_)].flags;
  flags = static_cast<std::uint8_t>((flags & SceneState::kTickReady) | component.resting_steps_);
}

// --- life-cycle ---------------------------------------------------------------------------

void SceneAccess::Call(Component& component, void (Component::*step)(), const char* stepName) {
  // An exception stops here, so one failing component does not keep its siblings or the rest of
  // the tree from their calls.
  try {
    (component.*step)();
  } catch (...) {
    NoteFailure(component, stepName);
  }
}

// `throw;` below needs an exception being handled; outside a catch block it would end the program.
// Everything is logged, but the text is collected only while load_failures points at a strict
// load's list.
void SceneAccess::NoteFailure(const Component& component, const char* stepName) {
  const GameObject* object = component.game_object_;
  const std::string where = Format("{0} of a component on '{1}'", stepName, object ? object->GetName() : std::string());
  LogCurrentException(where);
  if (auto* failures = State().load_failures) {
    try {
      throw;
    } catch (const std::exception& error) {
      failures->push_back(where + ": " + error.what());
    } catch (...) {
      failures->push_back(where + ": an unknown exception");
    }
  }
}

void SceneAccess::AwakeComponent(Component& component) {
  if (component.awoken_) return;
  // Set before the call, so an Awake that leads back here does not run twice. A component whose
  // Awake threw still counts as awoken and later gets its OnDestroy.
  component.awoken_ = true;
  Call(component, &Component::Awake, "Awake");
}

void SceneAccess::EnableComponent(Component& component) {
  auto& state = State();
  component.live_enabled_ = true;
  if (component.ticks_) {
    // The slot is the size before the push, so it names the entry added just below.
    const auto slot = static_cast<std::uint32_t>(state.ticking.size());
    component.tick_slot_ = static_cast<int>(slot);
    // A component that started during an earlier enabling is ready at once; a new one gets
    // kTickReady from FlushStarts. A component with frame_steps_ 0b101 that rests in 0b100 enters
    // only the Update list.
    state.ticking.push_back(
        {&component, static_cast<std::uint8_t>((component.started_ ? SceneState::kTickReady : 0) | component.resting_steps_)});
    // The last slot: each list stays sorted, and a pass under way stops before it.
    for (int step = 0; step < 3; ++step)
      if ((component.frame_steps_ & ~component.resting_steps_ & (1u << step)) != 0) state.step_slots[step].push_back(slot);
  }
  // start_queued_ keeps a component that is disabled and enabled again before the flush from being
  // queued twice. The entry is a weak pointer, so waiting for Start does not keep the component
  // alive.
  if (!component.started_ && !component.start_queued_ && component.ticks_) {
    component.start_queued_ = true;
    state.pending_start.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
  }
  Call(component, &Component::OnEnable, "OnEnable");
}

void SceneAccess::DisableComponent(Component& component) {
  auto& state = State();
  component.live_enabled_ = false;
  if (component.tick_slot_ >= 0) {
    const auto slot = static_cast<std::size_t>(component.tick_slot_);
    // Emptied rather than erased: other components' tick_slot_ and the step lists refer to entries
    // by position. The slot stays on its step lists, where flags of 0 make a pass skip it.
    state.ticking[slot] = {};
    component.tick_slot_ = -1;
    // With no holes the old first_hole is stale and is replaced. After that only a lower slot
    // moves it: disabling slots 7, 3 and 5 in turn gives 7, 3 and 3.
    if (state.holes == 0 || slot < state.first_hole) state.first_hole = slot;
    ++state.holes;
  }
  Call(component, &Component::OnDisable, "OnDisable");
}

// Calls Awake and OnEnable on each component in order, then goes down to the children. It can run
// again over a tree that is partly active, since awoken_ and live_enabled_ skip what is already
// done.
void SceneAccess::ActivateTree(GameObject& object) {
  if (!IsLive(object)) return;
  // A callback may destroy this object; the hold keeps its component and child vectors valid until
  // the loops end.
  auto hold = object.GetPtr();
  // By index: a callback may add components or children.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto component = object.components_[i];
    // The previous component's callbacks may have deactivated or destroyed the object, in which
    // case the rest must not wake.
    if (!IsLive(object)) return;
    if (component->destroying_ || component->game_object_ != &object) continue;
    AwakeComponent(*component);
    // Checked again after Awake, which may disable or destroy the component, deactivate the
    // object, or already have had the component enabled.
    if (IsLive(object) && component->enabled_ && !component->live_enabled_ && !component->destroying_ &&
        component->game_object_ == &object)
      EnableComponent(*component);
  }
  auto& children = object.transform_->children_;
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto child = children[i];
    if (!IsLive(object)) return;
    ActivateTree(*child);
  }
}

// live_enabled_ decides, not the active flags, so it works whether these were updated before or
// not, and a subtree that was already inactive gets no second OnDisable.
void SceneAccess::DeactivateTree(GameObject& object) {
  auto hold = object.GetPtr();
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto component = object.components_[i];
    if (component->live_enabled_) DisableComponent(*component);
  }
  auto& children = object.transform_->children_;
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto child = children[i];
    DeactivateTree(*child);
  }
}

// Changes flags only and calls nothing; ActivateTree and DeactivateTree do the life-cycle part. An
// object with active_self_ true under an inactive parent becomes inactive in the hierarchy, and so
// does everything below it.
void SceneAccess::UpdateActiveFlags(GameObject& object, bool parentActive) {
  object.active_in_hierarchy_ = parentActive && object.active_self_;
  for (auto& child : object.transform_->children_) UpdateActiveFlags(*child, object.active_in_hierarchy_);
}

void SceneAccess::SetScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (auto& child : object.transform_->children_) SetScene(*child, scene);
}

// Leaves scene_ as it was, so the caller must set it next: Place does so for a move,
// DestroyObjectNow for a destroy. The caller also needs its own shared pointer, as the erase may
// drop the last other one.
void SceneAccess::RemoveFromContainer(GameObject& object) {
  Transform& transform = *object.transform_;
  if (transform.parent_ != nullptr) {
    // A child is listed once: the search stops at it. The transforms keep no order, so the last
    // one takes its place, and one placed last (a copy handed on) is found first.
    auto& siblings = transform.parent_->children_;
    const auto child =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& entry) { return entry.get() == &object; });
    if (child != siblings.end()) siblings.erase(child);
    auto& transforms = transform.parent_->child_transforms_;
    if (const auto found = std::find(transforms.rbegin(), transforms.rend(), &transform); found != transforms.rend()) {
      *found = transforms.back();
      transforms.pop_back();
    }
    transform.parent_ = nullptr;
  } else if (object.scene_ != nullptr) {
    auto& roots = object.scene_->roots_;
    const auto root =
        std::find_if(roots.begin(), roots.end(), [&](const auto& entry) { return entry.get() == &object; });
    if (root != roots.end()) roots.erase(root);
  }
  // The subtree's world placement changed: kept placements must not be taken as current.
  transform.DropKept();
  Transform::NextStamp();
  scene_detail::NoteStructureChange();
}

// The object must be in no container, or it would be listed twice. With a parent, `scene` is
// ignored and the parent's is taken; with neither, the object becomes a template outside every
// scene.
void SceneAccess::Place(const std::shared_ptr<GameObject>& object, Transform* parent, Scene* scene) {
  if (parent != nullptr) {
    parent->children_.push_back(object);
    parent->child_transforms_.push_back(object->transform_);
    object->transform_->parent_ = parent;
    SetScene(*object, parent->GetGameObject().scene_);
    UpdateActiveFlags(*object, parent->GetGameObject().active_in_hierarchy_);
  } else {
    if (scene != nullptr) scene->roots_.push_back(object);
    SetScene(*object, scene);
    // A root has no ancestor to switch it off, so only its own flag counts.
    UpdateActiveFlags(*object, true);
  }
  object->transform_->MarkChanged();
  scene_detail::NoteStructureChange();
}

// Marks the whole tree, runs all OnDisable calls, then all OnDestroy calls, and only then detaches
// it and marks it destroyed. Callbacks therefore still find the tree in place and not yet reading
// as destroyed.
void SceneAccess::DestroyObjectNow(GameObject& root) {
  if (root.IsDestroyed() || root.destroying_) return;
  auto hold = root.GetPtr();
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& object) {
    tree.push_back(&object);
    for (auto& child : object.transform_->children_) collect(*child);
  };
  collect(root);
  std::vector<std::shared_ptr<Component>> components;
  for (GameObject* object : tree) {
    // Set across the tree before any callback runs: IsLive then answers false, so nothing in it
    // wakes again, and a destroy called from a callback on part of it returns at once.
    object->destroying_ = true;
    for (auto& component : object->components_) {
      if (component->destroying_) continue;  // already being destroyed on its own
      component->destroying_ = true;
      components.push_back(component);
    }
  }
  for (auto& component : components)
    if (component->live_enabled_) DisableComponent(*component);
  for (auto& component : components)
    if (component->awoken_) Call(*component, &Component::OnDestroy, "OnDestroy");
  // Only the root leaves its container; the objects below stay linked to their parents and are
  // released with it. This must come before scene_ is cleared, because a root is looked up in its
  // scene's list.
  RemoveFromContainer(root);
  for (GameObject* object : tree) object->scene_ = nullptr;
  for (auto& component : components) component->MarkDestroyed();
  for (GameObject* object : tree) object->MarkDestroyed();
  KeepThroughStep(std::move(hold));
}

void SceneAccess::DestroyComponentNow(Component& component) {
  if (component.IsDestroyed() || component.destroying_) return;
  // Erasing the entry from the object's list below may drop the last other reference while
  // `component` is still in use.
  auto hold = component.shared_from_this();
  component.destroying_ = true;
  if (component.live_enabled_) DisableComponent(component);
  if (component.awoken_) Call(component, &Component::OnDestroy, "OnDestroy");
  if (GameObject* object = component.game_object_) {
    std::erase_if(object->components_, [&](const auto& entry) { return entry.get() == &component; });
    // After OnDestroy, so that callback can still reach its object and Transform.
    SetOwner(component, nullptr);
    scene_detail::NoteStructureChange();
  }
  component.MarkDestroyed();
  KeepThroughStep(std::move(hold));
}

void SceneAccess::KeepThroughStep(std::shared_ptr<Object> object) {
  auto& state = State();
  // With no pass running, the parameter simply goes out of scope and its reference is dropped on
  // return.
  if (state.iterating > 0) {
    state.kept_through_step.push_back(std::move(object));
    // Makes the running pass leave its fast path after the current call and look at the kept list.
    ++state.pass_notes;
  }
}

void SceneAccess::ReleaseKept(SceneState& state) {
  // A destructor may destroy more; those are let go of in the same loop.
  while (!state.kept_through_step.empty()) {
    // Moved to a local first: destructors then add to the state's vector, not to the one being
    // emptied, and the loop picks up what they added.
    auto kept = std::move(state.kept_through_step);
    state.kept_through_step.clear();
    kept.clear();
  }
}

// --- state and frame hooks ----------------------------------------------------------------

SceneState::SceneState() {
  // The first scene gets handle 1 and the persistent one handle 2. The persistent scene stays out
  // of `scenes`, so counting, lookup by name and Single loads pass over it.
  auto untitled = std::make_shared<Scene>("Untitled", next_handle++, false);
  scenes.push_back(untitled);
  active = untitled.get();
  persistent = std::make_shared<Scene>("DontDestroyOnLoad", next_handle++, true);
}

SceneState& SceneAccess::State() {
  // Nothing called in this initializer may call State() itself, since entering a static local's
  // initialization again is undefined behaviour. The hooks reach it only when they run.
  static SceneState* state = [] {
    auto* created = new SceneState();  // lives for the run: hooks refer to it
    FrameLoop::AddHook(FramePhase::Update, SceneManager::kFrameHookOrder, [] { SceneAccess::RunComponents<0>(); });
    FrameLoop::AddHook(FramePhase::FixedUpdate, SceneManager::kFrameHookOrder, [] { SceneAccess::RunComponents<1>(); });
    FrameLoop::AddHook(FramePhase::LateUpdate, SceneManager::kFrameHookOrder, [] { SceneAccess::RunComponents<2>(); });
    FrameLoop::AddHook(FramePhase::EndOfFrame, SceneManager::kDestroyHookOrder, [] { SceneAccess::RunDestroys(); });
    FrameLoop::AddHook(FramePhase::Update, SceneManager::kFrameHookOrder - 1, [] { SceneAccess::RunAsyncOperations(); });
    return created;
  }();
  return *state;
}

void SceneAccess::FlushStarts() {
  auto& state = State();
  // By index: a Start may create components whose Start then runs in the same pass.
  for (std::size_t i = 0; i < state.pending_start.size(); ++i) {
    auto component = state.pending_start[i].lock();
    if (!component) continue;
    // Cleared even when Start is skipped below: a component disabled before its first Start leaves
    // the queue here and is queued again by its next EnableComponent.
    component->start_queued_ = false;
    if (component->live_enabled_ && !component->started_ && !component->destroying_) {
      // Set before the call, so a Start that throws is not tried again and the component ticks
      // from then on.
      component->started_ = true;
      if (component->tick_slot_ >= 0)
        state.ticking[static_cast<std::size_t>(component->tick_slot_)].flags |= SceneState::kTickReady;
      Call(*component, &Component::Start, "Start");
    }
  }
  state.pending_start.clear();
}

// Runs one frame step over the components listed for it, in slot order. Passes may nest when a
// step triggers another; compaction, releasing kept objects and trimming the list are then left to
// the outermost one.
template <int Step>
void SceneAccess::RunComponents() {
  constexpr std::uint8_t stepBit = static_cast<std::uint8_t>(1u << Step);
  static_assert(stepBit == (Step == 0   ? FrameSteps::kUpdate
                            : Step == 1 ? FrameSteps::kFixedUpdate
                                        : FrameSteps::kLateUpdate));
  constexpr const char* stepName = Step == 0 ? "Update" : Step == 1 ? "FixedUpdate" : "LateUpdate";
  auto& state = State();
  // Tested here: most passes have neither holes nor starts, and the calls cost more than the tests.
  if (state.holes != 0) CompactTicking(state);
  if (!state.pending_start.empty()) FlushStarts();
  const std::vector<std::uint32_t>& slots = state.step_slots[Step];
  // While this is above zero, CompactTicking does nothing, so slot numbers stay fixed during the
  // walk, and KeepThroughStep holds on to what is destroyed.
  ++state.iterating;
  bool metResting = false;
  // Components enabled during the pass wait for the next one: the walk stops at the slots there
  // were when it began. Every slot on a list is below that count when a pass begins, and those
  // added during it go after them, so the walk ends where the list ended until a wake moves it.
  const auto count = static_cast<std::uint32_t>(state.ticking.size());
  std::uint64_t edits = state.step_edits[Step];
  std::uint64_t notes = state.pass_notes;
  std::size_t end = slots.size();
  std::size_t k = 0;
  // Each component's vtable pointer lies far from the last one's: fetched two slots ahead, it arrives
  // while the calls before run. (Written out: a helper holding only a prefetch counts as free of
  // effects, and its calls are dropped.)
  constexpr std::size_t kAhead = 2;
  for (std::size_t i = 0; i < kAhead && i < end; ++i) __builtin_prefetch(state.ticking[slots[i]].component);
  while (k < end) {
    const std::uint32_t slot = slots[k];
    if (k + kAhead < end) __builtin_prefetch(state.ticking[slots[k + kAhead]].component);
    // A slot's flags stand for the component's: a hole is 0, and one on the list is live. A copy:
    // the step may enable more, and the list move.
    const SceneState::Ticking entry = state.ticking[slot];
    // For Update (bit 0x01), flags 0x80 are called and 0x81 are ready but resting. A hole or a
    // component not started yet lacks 0x80 and is skipped. Flags 0x84 rest only in LateUpdate; the
    // mask drops that bit, so Update still runs.
    const auto gate = static_cast<std::uint8_t>(entry.flags & (SceneState::kTickReady | stepBit));
    if (gate == SceneState::kTickReady) {
      Component* component = entry.component;
      // The step may destroy its own object: what a destroy lets go of during the step is kept
      // until the outermost step ends (KeepThroughStep), as a hold on both would.
      try {
        if constexpr (Step == 0)
          component->Update();
        else if constexpr (Step == 1)
          component->FixedUpdate();
        else
          component->LateUpdate();
      } catch (...) {
        NoteFailure(*component, stepName);
      }
    } else if (gate == (SceneState::kTickReady | stepBit)) {
      // Only noted here, as taking the slot out now would shift the entries under this walk and
      // any outer one.
      metResting = true;
    }
    // The usual case: the call woke nothing and destroyed nothing, so the list and `k` still
    // match.
    if (state.pass_notes == notes) [[likely]] {
      ++k;
      continue;
    }
    // Only a call notes anything, and the outermost pass lets go after each call: until one, the
    // kept list is empty.
    if (!state.kept_through_step.empty() && state.iterating == 1) ReleaseKept(state);
    notes = state.pass_notes;  // after the release: a destructor may wake more
    if (state.step_edits[Step] == edits) {
      ++k;
    } else {
      // A component woke and its slot went back in: go on after the slot just run, up to the first
      // slot added during the pass.
      edits = state.step_edits[Step];
      // Found by slot because an insertion shifts positions. With slots 2, 5, 9 and slot 5 just
      // run, waking slot 3 gives 2, 3, 5, 9 and the walk goes on at 9. A component woken behind
      // the current slot thus waits for the next pass; one woken ahead runs in this one.
      const auto after = std::upper_bound(slots.begin(), slots.end(), slot);
      k = static_cast<std::size_t>(after - slots.begin());
      end = static_cast<std::size_t>(std::lower_bound(after, slots.end(), count) - slots.begin());
    }
  }
  --state.iterating;
  if (state.holes != 0) CompactTicking(state);
  // Stored in the state, so a nested pass can leave the trimming to a later outermost pass of the
  // same step.
  if (metResting) state.step_met_resting[Step] = true;
  // The resting leave the list once no pass walks it.
  if (state.iterating == 0 && state.step_met_resting[Step]) {
    // The flags are read again rather than remembered, so a component that woke in the meantime
    // keeps its place. Erasing preserves the order the binary searches rely on.
    state.step_met_resting[Step] = false;
    std::erase_if(state.step_slots[Step],
                  [&](std::uint32_t slot) { return (state.ticking[slot].flags & stepBit) != 0; });
  }
}

void SceneAccess::WakeSteps(Component& component, std::uint8_t steps) {
  // Only steps that were really resting count as woken: resting 0b101 with `steps` 0b110 wakes
  // 0b100 and leaves 0b001.
  const std::uint8_t woken = component.resting_steps_ & steps;
  component.resting_steps_ &= static_cast<std::uint8_t>(~woken);
  // Off the ticking list the lists are built from the flags when it comes back.
  if (component.tick_slot_ < 0) return;
  auto& state = State();
  state.ticking[static_cast<std::size_t>(component.tick_slot_)].flags &= static_cast<std::uint8_t>(~woken);
  const auto slot = static_cast<std::uint32_t>(component.tick_slot_);
  for (int step = 0; step < 3; ++step) {
    const auto stepBit = static_cast<std::uint8_t>(1u << step);
    if ((woken & component.frame_steps_ & stepBit) == 0) continue;
    std::vector<std::uint32_t>& slots = state.step_slots[step];
    const auto at = std::lower_bound(slots.begin(), slots.end(), slot);
    if (at != slots.end() && *at == slot) continue;  // rested without leaving the list yet
    // Inserted in sorted position, as the binary searches in RunComponents and CompactTicking
    // need. Both counters must move: pass_notes makes a pass look, and step_edits tells it that
    // this very list changed.
    slots.insert(at, slot);
    ++state.step_edits[step];
    ++state.pass_notes;
  }
}

void SceneAccess::QueueDestroy(Object& object, double delaySeconds) {
  if (object.IsDestroyed()) return;
  if (dynamic_cast<Transform*>(&object) != nullptr) {
    LogError("A Transform cannot be destroyed on its own; destroy its GameObject instead");
    return;
  }
  // The entry shares ownership until it is due. A negative delay counts as zero. Queuing the same
  // GameObject or component twice is harmless, because the later destroy finds it already
  // destroyed and returns.
  State().pending_destroy.push_back({object.shared_from_this(), Time::GetTime() + std::max(0.0, delaySeconds)});
}

// Keeps the entries not yet due by sliding them to the front in their order. At time 3, due times
// 1, 9, 2 destroy the first and third and leave only the 9.
void SceneAccess::RunDestroys() {
  auto& pending = State().pending_destroy;
  const double now = Time::GetTime();
  std::size_t keep = 0;
  // By index: OnDestroy may queue more destroys; those due run in this pass too.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // The small margin lets a due time that rounding put just above `now` still count as reached.
    if (pending[i].due > now + 1e-9) {
      if (keep != i) pending[keep] = std::move(pending[i]);
      ++keep;
      continue;
    }
    // Moved out before the call, since an OnDestroy that queues another destroy may reallocate
    // `pending`.
    auto object = std::move(pending[i].object);
    if (object) DestroyImmediate(*object);
  }
  pending.resize(keep);
}

// --- scenes -------------------------------------------------------------------------------

Scene& SceneAccess::NewScene(std::string name, bool persistent) {
  auto& state = State();
  auto scene = std::make_shared<Scene>(std::move(name), state.next_handle++, persistent);
  state.scenes.push_back(scene);
  return *scene;
}

// Does not check whether this is the last scene; callers decide that. BuildScene may unload every
// other scene because the new one is already listed.
void SceneAccess::UnloadNow(Scene& scene) {
  auto& state = State();
  // Erasing the list entry may drop the last reference, yet the listeners below still receive the
  // scene.
  auto hold = std::shared_ptr<Scene>();
  for (auto& entry : state.scenes)
    if (entry.get() == &scene) hold = entry;
  auto roots = scene.roots_;  // destroying edits the list
  for (auto& root : roots) DestroyObjectNow(*root);
  scene.roots_.clear();
  scene.loaded_ = false;
  std::erase_if(state.scenes, [&](const auto& entry) { return entry.get() == &scene; });
  // The earliest loaded scene that remains takes over as the active one; null when none is left.
  if (state.active == &scene) state.active = state.scenes.empty() ? nullptr : state.scenes.front().get();
  // A copy, so a listener may add or remove listeners while it runs; such changes count from the
  // next unload.
  auto listeners = state.unloaded_listeners;
  for (auto& [id, listener] : listeners) {
    try {
      listener(scene);
    } catch (...) {
      LogCurrentException("scene unloaded listener");
    }
  }
}

Scene& SceneManager::GetActiveScene() { return *SceneAccess::State().active; }

bool SceneManager::SetActiveScene(Scene& scene) {
  if (!scene.IsLoaded() || scene.IsPersistent()) return false;
  SceneAccess::State().active = &scene;
  return true;
}

Scene& SceneManager::GetPersistentScene() { return *SceneAccess::State().persistent; }

int SceneManager::GetSceneCount() { return static_cast<int>(SceneAccess::State().scenes.size()); }

Scene& SceneManager::GetSceneAt(int index) {
  auto& scenes = SceneAccess::State().scenes;
  if (index < 0 || index >= static_cast<int>(scenes.size())) throw std::out_of_range("scene index out of range");
  return *scenes[index];
}

std::shared_ptr<Scene> SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : SceneAccess::State().scenes)
    if (scene->GetName() == name) return scene;
  return nullptr;
}

std::shared_ptr<Scene> SceneManager::CreateScene(std::string name) {
  SceneAccess::NewScene(std::move(name), false);
  // NewScene appends, so the last entry is the scene just made. It does not become the active
  // scene.
  return SceneAccess::State().scenes.back();
}

std::shared_ptr<Scene> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  return LoadSceneFromFile(ResolveContentFile("scenes", name), mode);
}

std::shared_ptr<Scene> SceneManager::LoadSceneFromFile(const std::filesystem::path& file, LoadSceneMode mode) {
  auto& state = SceneAccess::State();
  std::string name;
  // Everything is read before anything changes, so a faulty file leaves the scenes alone.
  auto roots = ReadSceneFile(file, name);
  Scene& scene = SceneAccess::NewScene(name, false);
  SceneAccess::SetPath(scene, file);
  // Taken before BuildScene, whose callbacks may unload this scene or add others, after which
  // back() could be a different one.
  std::shared_ptr<Scene> result = state.scenes.back();
  SceneAccess::BuildScene(scene, std::move(roots), mode);
  return result;
}

// `scene` must already be in state.scenes, so that unloading the others leaves it listed.
void SceneAccess::BuildScene(Scene& scene, std::vector<std::shared_ptr<GameObject>> roots, LoadSceneMode mode) {
  auto& state = State();
  if (mode == LoadSceneMode::Single) {
    // A copy, because UnloadNow erases from state.scenes.
    auto others = state.scenes;
    for (auto& other : others)
      if (other.get() != &scene) UnloadNow(*other);
    state.active = &scene;
  }
  // Every root is placed before the first one is activated, so an Awake can already find objects
  // of the scene's other roots.
  for (auto& root : roots) Place(root, nullptr, &scene);
  for (auto& root : roots) ActivateIfLive(*root);
  auto listeners = state.loaded_listeners;
  for (auto& [id, listener] : listeners) {
    try {
      listener(scene, mode);
    } catch (...) {
      LogCurrentException("scene loaded listener");
    }
  }
}

std::shared_ptr<Scene> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto& state = SceneAccess::State();
  const auto file = ResolveContentFile("scenes", name);
  // Kept out of state.scenes until RunAsyncOperations builds it, so counts and lookups do not show
  // it yet. The requested name serves until the file's own replaces it.
  auto scene = std::make_shared<Scene>(std::string(name), state.next_handle++, false);
  SceneAccess::SetPath(*scene, file);
  SceneAccess::SetLoaded(*scene, false);
  state.pending_loads.push_back({scene, mode});
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  auto& state = SceneAccess::State();
  if (scene.IsPersistent()) return nullptr;
  std::shared_ptr<Scene> held;
  for (auto& entry : state.scenes)
    if (entry.get() == &scene) held = entry;
  // A scene still waiting to load can be unloaded too; RunAsyncOperations then skips the load and
  // completes the operation.
  for (auto& entry : state.pending_loads)
    if (entry.scene.get() == &scene) held = entry.scene;
  if (!held) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  state.pending_unloads.push_back({held, operation});
  return operation;
}

int SceneManager::PendingOperationsCount() {
  auto& state = SceneAccess::State();
  // RunAsyncOperations empties both lists before it starts, so a callback asking during that run
  // sees only newly requested work.
  return static_cast<int>(state.pending_loads.size() + state.pending_unloads.size());
}

void SceneAccess::RunAsyncOperations() {
  auto& state = State();
  if (state.pending_loads.empty() && state.pending_unloads.empty()) return;
  // Requests made while these run wait for the next frame.
  auto loads = std::move(state.pending_loads);
  state.pending_loads.clear();
  auto unloads = std::move(state.pending_unloads);
  state.pending_unloads.clear();
  for (auto& load : loads) {
    Scene& scene = *load.scene;
    const bool dropped = std::any_of(unloads.begin(), unloads.end(),
                                     [&](const SceneState::PendingUnload& unload) { return unload.scene == load.scene; });
    if (dropped) continue;  // unloaded before it was built: it never appears
    std::string name;
    std::vector<std::shared_ptr<GameObject>> roots;
    try {
      roots = ReadSceneFile(scene.GetPath(), name);
    } catch (const std::exception& error) {
      // The scene handed to the caller stays unloaded and carries the message; the remaining loads
      // still run.
      SetLoadError(scene, error.what());
      LogError(std::string("Scene load failed: ") + error.what());
      continue;
    }
    // Listed and marked loaded before BuildScene, which expects that and whose callbacks may look
    // the scene up.
    state.scenes.push_back(load.scene);
    SetName(scene, std::move(name));
    SetLoaded(scene, true);
    BuildScene(scene, std::move(roots), load.mode);
  }
  for (auto& unload : unloads) {
    // False for a load that was dropped or failed, and for a second request on the same scene. The
    // operation is marked done in each case, so nobody waits on it forever.
    if (unload.scene->IsLoaded()) {
      if (state.scenes.size() > 1) UnloadNow(*unload.scene);
    }
    SetDone(*unload.operation);
  }
}
std::shared_ptr<Scene> SceneManager::LoadSceneStrict(std::string_view name, LoadSceneMode mode) {
  auto& state = SceneAccess::State();
  const auto file = ResolveContentFile("scenes", name);
  std::vector<std::string> failures;
  // Puts the earlier list back on return and on a throw alike, so strict loads can nest.
  // `failures` is declared first and so outlives this guard: load_failures never points at a dead
  // vector.
  struct Collect {
    SceneState& state;
    std::vector<std::string>* previous;
    ~Collect() { state.load_failures = previous; }
  } collect{state, state.load_failures};
  state.load_failures = &failures;
  auto scene = LoadSceneFromFile(file, mode);
  // Starts would otherwise wait for the next pass, after this function has given its verdict. The
  // whole queue is flushed, so a failing Start queued before this load counts as well.
  SceneAccess::FlushStarts();
  if (failures.empty()) return scene;
  // A callback may have unloaded the scene already. Collecting is still on, so exceptions from
  // OnDisable and OnDestroy here join the count: three failures in all read as the first one "(and
  // 2 more)".
  if (scene->IsLoaded()) SceneAccess::UnloadNow(*scene);
  std::string message = "a component failed while the scene loaded: " + failures.front();
  if (failures.size() > 1) message += " (and " + std::to_string(failures.size() - 1) + " more)";
  throw SceneFileError(file.string(), message);
}

bool SceneManager::UnloadScene(Scene& scene) {
  auto& state = SceneAccess::State();
  // Refuses the last loaded scene, so that an active one remains.
  if (scene.IsPersistent() || !scene.IsLoaded() || state.scenes.size() <= 1) return false;
  SceneAccess::UnloadNow(scene);
  return true;
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
  if (!IsAlive(&object) || !scene.IsLoaded()) return;
  if (object.GetParent() != nullptr) {
    LogWarning("Only root objects can move to another scene: " + object.GetName());
    return;
  }
  if (object.GetScene() == &scene) return;
  auto hold = object.GetPtr();
  // A live object moves without any callbacks. One that was not, such as a template, gets Awake
  // and OnEnable once it is placed, if its own flag is on.
  const bool wasLive = SceneAccess::IsLive(object);
  SceneAccess::RemoveFromContainer(object);
  SceneAccess::Place(hold, nullptr, &scene);
  if (!wasLive) SceneAccess::ActivateIfLive(object);
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
  auto& state = SceneAccess::State();
  // Both kinds of listener draw on one counter, so an id is unique across the two lists and
  // RemoveListener can search both without knowing the kind.
  const int id = state.next_listener++;
  state.loaded_listeners.emplace_back(id, std::move(listener));
  return id;
}

int SceneManager::AddSceneUnloadedListener(std::function<void(Scene&)> listener) {
  auto& state = SceneAccess::State();
  const int id = state.next_listener++;
  state.unloaded_listeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveListener(int id) {
  auto& state = SceneAccess::State();
  std::erase_if(state.loaded_listeners, [id](const auto& entry) { return entry.first == id; });
  std::erase_if(state.unloaded_listeners, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::Reset() {
  auto& state = SceneAccess::State();
  // Cleared first, and the roots are destroyed directly rather than through UnloadNow, so no
  // listener hears of a reset. Components still get OnDisable and OnDestroy.
  state.loaded_listeners.clear();
  state.unloaded_listeners.clear();
  state.pending_destroy.clear();
  auto scenes = state.scenes;
  scenes.push_back(state.persistent);
  for (auto& scene : scenes) {
    // A copy, because DestroyObjectNow takes each root out of the scene's list.
    auto roots = SceneAccess::Roots(*scene);
    for (auto& root : roots) SceneAccess::DestroyObjectNow(*root);
  }
  for (auto& scene : state.scenes) {
    SceneAccess::Roots(*scene).clear();
  }
  state.scenes.clear();
  state.pending_start.clear();
  // Cleared a second time because the OnDestroy calls above may have queued new destroys.
  state.pending_destroy.clear();
  state.pending_loads.clear();
  state.pending_unloads.clear();
  // Handles go on counting up, so a new scene does not share a handle with one from before the
  // reset.
  auto untitled = std::make_shared<Scene>("Untitled", state.next_handle++, false);
  state.scenes.push_back(untitled);
  state.active = untitled.get();
  state.persistent = std::make_shared<Scene>("DontDestroyOnLoad", state.next_handle++, true);
}

// --- free functions -----------------------------------------------------------------------

void Destroy(Object& object) { SceneAccess::QueueDestroy(object, 0); }
void Destroy(Object& object, double delaySeconds) { SceneAccess::QueueDestroy(object, delaySeconds); }

void DestroyImmediate(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    SceneAccess::DestroyObjectNow(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    // A Transform is also a Component, so it must be turned away here: its object keeps a plain
    // pointer to it and follows it without a check.
    if (dynamic_cast<Transform*>(component) != nullptr) {
      LogError("A Transform cannot be destroyed on its own; destroy its GameObject instead");
      return;
    }
    SceneAccess::DestroyComponentNow(*component);
  } else {
    object.MarkDestroyed();
  }
}

void DontDestroyOnLoad(GameObject& object) {
  if (!IsAlive(&object)) return;
  if (object.GetParent() != nullptr) {
    LogWarning("DontDestroyOnLoad only works for root objects: " + object.GetName());
    return;
  }
  // The move keeps a live object awake: no OnDisable or OnEnable runs, and calling this again for
  // an object already there does nothing.
  SceneManager::MoveGameObjectToScene(object, SceneManager::GetPersistentScene());
}

}  // namespace quillmoor::engine
