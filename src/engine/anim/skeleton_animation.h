#pragma once
// Skeletal animation: skeleton data (bones, slots, skins of region attachments, animations with
// keyed bone and slot timelines and timed user events) read from content/skeletons/<name>.json,
// and the SkeletonAnimation component that plays them on track 0, stepped by the game clock in
// Update, and poses the bones. Drawing is SkeletonRenderer's (skeleton_renderer.h); headless the
// same pose is computed, so bone world transforms can be read without a window.
//
// Data file:
//   "bones": [{"name", "parent" (an earlier bone), "x", "y", "rotation" (degrees), "scaleX",
//              "scaleY"}]: the rest pose, each relative to its parent (a root to its object).
//   "slots": [{"name", "bone", "attachment" (the rest attachment's name), "color"}]: the draw
//            order, first drawn first (behind). Without "slots", each bone a skin attaches to
//            gets a slot of its own name, in bone order.
//   "skins": ["name", ...] or [{"name", "attachments": {"<slot>": attachment or [attachments]}}]
//            where an attachment is a texture name (text) or a region {"name" (default: the
//            texture), "texture", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"
//            (world units; 0: the texture's pixels / "pixelsPerUnit", default 100), "pivot"
//            ([0..1, 0..1] of the quad, default the centre)} placed in its slot bone's frame.
//            A texture name may hold "{variant}", replaced by the component's attachment
//            variant (a colouring such as a team's), else by the data's first "variants" entry.
//   "animations": {"<name>": {"duration", "events": [{"name", "time"}],
//            "bones": {"<bone>": {"rotate": [{"time", "value"}], "translate": [{"time", "x", "y"}],
//                                 "scale": [{"time", "x", "y"}]}},
//            "slots": {"<slot>": {"attachment": [{"time", "name" (null hides)}],
//                                 "color": [{"time", "color"}]}}}}
//            Keys are linear between each other unless a key says "curve": "stepped"; before
//            the first key the first holds, after the last the last. Rotation adds to the
//            bone's rotation, translation to its position, scale multiplies its scale.
//   "defaultMix": seconds, "mixes": [{"from", "to", "duration"}]: how long a new animation
//            blends from the one it replaces (0: cut).
// Data is read once per name and shared, so the same name always gives the same data object
// (its identity is what UI state behaviours compare).
//
// Playing: SetAnimation(0, name, loop) replaces the current entry and starts it from time 0.
// Each step crosses the entry's events in time order (OnEvent); reaching the duration raises
// OnComplete; a looping entry then starts its next cycle (events fire again), a single one
// holds at its end and completes only once. Each entry has its own id and time scale (the
// component's time scale multiplies it). While a new entry mixes in, the old one keeps its
// time but fires no more events. Scene file type "SkeletonAnimation", fields "skeletonData"
// (name), "skin", "animationName", "loop", "timeScale", "attachmentVariant". Main thread only.
//
// Bones: each instance keeps a base rotation per bone (the rest rotation until set), so a gun
// bone can be turned along an aim; keyed rotations add to it. Rotations compose like
// transforms: a bone's rotation is relative to its parent bone, the skeleton's root to its
// object. World positions and drawn directions pass through the object's whole transform (a
// mirrored object mirrors its bones); the "right" axis of a bone is, like Transform::GetRight,
// the rotation alone (scale ignored).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::engine {

struct SkeletonEventData {
  std::string name;
  float time = 0.0f;
};

// One key of a timeline; `stepped` holds its value until the next key.
template <class T>
struct SkeletonKey {
  float time = 0.0f;
  T value{};
  bool stepped = false;
};

struct SkeletonBoneTimeline {
  int bone = -1;
  std::vector<SkeletonKey<float>> rotate;       // degrees added to the bone's rotation
  std::vector<SkeletonKey<Vector2>> translate;  // added to the bone's position
  std::vector<SkeletonKey<Vector2>> scale;      // multiplies the bone's scale
};

struct SkeletonAttachmentKey {
  float time = 0.0f;
  std::string name;  // empty: nothing drawn
};

struct SkeletonSlotTimeline {
  int slot = -1;
  std::vector<SkeletonAttachmentKey> attachment;
  std::vector<SkeletonKey<Color>> color;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<SkeletonEventData> events;  // sorted by time
  std::vector<SkeletonBoneTimeline> bones;
  std::vector<SkeletonSlotTimeline> slots;
  // Filled by SkeletonData: the bones a step of this animation's time can move (those its timelines
  // key and every bone below them), in data order, and per bone of the data whether it is one (empty
  // for an animation made otherwise: its steps pose every bone again).
  std::vector<int> moved;
  std::vector<char> moves;
};

struct SkeletonBoneData {
  std::string name;
  Vector2 position;    // local to the parent bone, or to the skeleton's object for a root
  std::string parent;  // empty for a root bone
  int parentIndex = -1;
  float rotation = 0.0f;  // rest rotation in degrees, relative to the parent
  Vector2 scale{1.0f, 1.0f};
};

struct SkeletonSlotData {
  std::string name;
  int boneIndex = 0;
  std::string attachment;  // the rest attachment; empty: the skin's first for this slot
  Color color = Color::White();
};

// A textured quad in its slot bone's frame.
struct SkeletonRegionData {
  std::string name;
  std::string texture;  // may hold "{variant}"
  Vector2 offset;
  float rotation = 0.0f;  // degrees
  Vector2 scale{1.0f, 1.0f};
  Vector2 size;  // world units; zero: from the texture
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
};

struct SkeletonSkinData {
  std::string name;
  // Slot name -> the name of the attachment it shows at rest in this skin.
  std::map<std::string, std::string, std::less<>> attachments;
  // Per slot index of the data: the skin's attachments for that slot.
  std::vector<std::vector<SkeletonRegionData>> regions;
};

class SkeletonData {
 public:
  // Throws std::runtime_error for a malformed text (negative durations, unknown bones or
  // slots in slots, skins and timelines included).
  static std::shared_ptr<const SkeletonData> FromJson(std::string name, const nlohmann::json& json);
  // content/skeletons/<name>.json through the content root, read once and kept. Throws
  // std::runtime_error when the file is missing or malformed.
  static std::shared_ptr<const SkeletonData> Load(std::string_view name);
  // Tests: forgets the loaded data.
  static void ClearCache();

  const std::string& GetName() const noexcept { return name_; }
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  std::vector<std::string> GetAnimationNames() const;
  const std::vector<std::string>& GetSkins() const noexcept { return skins_; }
  bool HasSkin(std::string_view skin) const;
  // The skin's attachments, or null for a skin the data does not have.
  const SkeletonSkinData* FindSkin(std::string_view name) const;
  const SkeletonBoneData* FindBone(std::string_view name) const;
  // Index into GetBones(), or -1.
  int FindBoneIndex(std::string_view name) const;
  // Parents come before their children.
  const std::vector<SkeletonBoneData>& GetBones() const noexcept { return bones_; }
  // In draw order.
  const std::vector<SkeletonSlotData>& GetSlots() const noexcept { return slots_; }
  int FindSlotIndex(std::string_view name) const;
  const std::vector<std::string>& GetVariants() const noexcept { return variants_; }
  // The blend time from one animation to the next.
  float GetMix(std::string_view from, std::string_view to) const;

 private:
  struct Mix {
    std::string from;
    std::string to;
    float duration = 0.0f;
  };

  std::string name_;
  std::vector<SkeletonAnimationData> animations_;
  std::vector<std::string> skins_;
  std::vector<SkeletonSkinData> skin_data_;  // same order as skins_
  std::vector<SkeletonBoneData> bones_;
  std::vector<SkeletonSlotData> slots_;
  std::vector<std::string> variants_;
  std::vector<Mix> mixes_;
  float default_mix_ = 0.0f;
};

// A bone's world frame in the skeleton's space (before the object's transform): x axis
// (a, c), y axis (b, d), origin (x, y).
struct BoneWorld {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float x = 0.0f, y = 0.0f;

  Vector2 Apply(Vector2 local) const noexcept { return {a * local.x + b * local.y + x, c * local.x + d * local.y + y}; }
  // The x axis' angle in degrees.
  float Rotation() const noexcept;
};

// What a slot shows this frame.
struct SlotPose {
  // The region drawn (null: nothing), or, when `missing` is set, the name of an attachment the
  // skin lacks (drawn as a placeholder).
  const SkeletonRegionData* region = nullptr;
  const std::string* missing = nullptr;
  Color color = Color::White();  // rest × keyed × the slot's tint
  bool visible = true;
};

class SkeletalAnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What plays on a track.
struct TrackEntry {
  int trackIndex = 0;
  float timeScale = 1.0f;  // this entry's speed; 0 holds it
  const SkeletonAnimationData* animation = nullptr;
  bool loop = false;
  float trackTime = 0.0f;  // seconds since the entry started (read; SetTrackTime moves it)
  int completedLoops = 0;
  // How long it blends in from the entry it replaced (the data's mix; may be changed right
  // after SetAnimation), and how far it got.
  float mixTime = 0.0f;
  std::uint64_t id = 0;  // unique per started entry, never 0
  float mixDuration = 0.0f;

  const std::string& GetAnimationName() const { return animation->name; }
  float GetDuration() const { return animation->duration; }
  bool IsComplete() const { return completedLoops > 0; }
  float GetAnimationStart() const { return 0.0f; }
  float GetAnimationEnd() const { return animation->duration; }
  // The time inside the current cycle: track time wrapped by the duration when looping,
  // held at the end otherwise.
  float GetAnimationTime() const;
};

class SkeletonAnimation : public Component {
 public:
  using CompleteHandler = std::function<void(const TrackEntry&)>;
  using EventHandler = std::function<void(const TrackEntry&, const SkeletonEventData&)>;

  static void Describe(ComponentType<SkeletonAnimation>& type);

  // Null until set or until Awake loads the named data.
  const std::shared_ptr<const SkeletonData>& GetSkeletonData() const noexcept { return data_; }
  // Clears the track; the skin falls back to the data's first one when it lacks the current
  // (logged as an error when a skin was named).
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  void SetSkeletonDataName(std::string name) { data_name_ = std::move(name); }

  // Only track 0 exists: another index, an unknown name or missing data throw
  // SkeletalAnimationError. Returns the new entry (valid until the track changes).
  TrackEntry& SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  void ClearTrack(int trackIndex);
  // The entry playing on the track, or null.
  const TrackEntry* GetCurrent(int trackIndex) const;
  TrackEntry* GetCurrent(int trackIndex);
  // The entry the current one still blends in from, or null.
  const TrackEntry* GetMixingFrom(int trackIndex) const;
  // Moves the track's entry to `seconds` (clamped at 0) without firing the events skipped
  // over; a single entry moved to or past its end completes on the next step. Nothing
  // when the track is empty.
  void SetTrackTime(int trackIndex, float seconds);

  const std::string& GetSkin() const noexcept { return skin_; }
  // Throws SkeletalAnimationError for a skin the data does not have. The slots go back to
  // the new skin's rest attachments.
  void SetSkin(std::string_view skin);
  // The name of the attachment the current skin shows at rest in a slot, or empty.
  std::string GetSkinAttachment(std::string_view slot) const;
  // The colouring "{variant}" stands for in texture names; empty: the data's first variant.
  const std::string& GetAttachmentVariant() const noexcept { return variant_; }
  void SetAttachmentVariant(std::string variant);
  // The variant in use (the set one, else the data's first, else empty).
  const std::string& GetResolvedVariant() const;
  // Changes whenever the skin, the variant or the data change (drawers re-resolve textures).
  std::uint64_t GetSkinGeneration() const noexcept { return skin_generation_; }

  // --- slots ---
  // Hides or shows a slot, and tints it (multiplies its colour). Unknown slots throw
  // SkeletalAnimationError.
  void SetSlotVisible(std::string_view slot, bool visible);
  void SetSlotTint(std::string_view slot, Color tint);
  // Per slot of the data, in draw order, as posed now.
  const std::vector<SlotPose>& GetSlotPoses() const;
  // The attachment a slot shows now (empty: none), placeholders included.
  std::string GetSlotAttachment(std::string_view slot) const;

  // --- bones ---
  // A bone of the data, or null.
  const SkeletonBoneData* FindBone(std::string_view name) const;
  // The bone's place in the data (-1: unknown or no data). Valid while the data stays
  // (GetSkeletonData): callers that ask every frame look a name up once and pass the index to the
  // overloads below, which answer as the named ones do for that bone.
  int GetBoneIndex(std::string_view name) const;
  // Per bone of the data, in the skeleton's space, as posed now.
  const std::vector<BoneWorld>& GetBoneWorlds() const;
  // Where the bone is in the world (through the bone chain and the object's transform);
  // none for an unknown bone or a component without object.
  std::optional<Vector3> GetBoneWorldPosition(std::string_view name) const;
  std::optional<Vector3> GetBoneWorldPosition(int bone) const;
  // The bone's base rotation in degrees relative to its parent (rest rotation until set;
  // keyed rotations add to it). Setting an unknown bone throws SkeletalAnimationError.
  std::optional<float> GetBoneRotation(std::string_view name) const;
  void SetBoneRotation(std::string_view name, float degrees);
  // The bone's x axis as a world rotation (scale ignored, as Transform::GetRight); the
  // setter turns the bone so that this axis points along `direction` (a zero vector leaves
  // it as it is) before keyed rotations. Unknown bones: none / SkeletalAnimationError.
  std::optional<Vector2> GetBoneRight(std::string_view name) const;
  void SetBoneRight(std::string_view name, Vector2 direction);
  // Aims a bone: its x axis as drawn (through the object's whole transform, mirroring
  // included) points along the world `direction` and keeps pointing there while keyed
  // motion moves its parents (keyed rotations of the bone itself still add). Set rotations
  // (SetBoneRotation, ResetPose) end the aim; a zero vector leaves it as it is. Unknown
  // bones throw SkeletalAnimationError. SetBoneRight aims the same way, by the rotation alone.
  void SetBoneWorldDirection(std::string_view name, Vector2 direction);
  void SetBoneWorldDirection(int bone, Vector2 direction);
  // The bone's x axis as drawn: through the object's whole transform, mirroring included
  // (unit length).
  std::optional<Vector2> GetBoneWorldDirection(std::string_view name) const;
  std::optional<Vector2> GetBoneWorldDirection(int bone) const;
  // Both of the above for one bone, checked and posed once (an anchor that follows a bone reads both).
  struct BoneWorldPose {
    Vector3 position;
    Vector2 direction;
  };
  std::optional<BoneWorldPose> GetBoneWorldPose(int bone) const;
  // Back to the rest rotations.
  void ResetPose();
  // Taken anew (from a process-wide counter, never repeated) whenever anything the pose is made
  // from changes: while it reads the same, every bone and slot stands as it did.
  std::uint64_t PoseStamp() const noexcept { return pose_stamp_.value; }
  // The same for one bone (an index of the data): taken anew whenever the bone, one above it or the
  // whole pose is marked changed, so while it reads the same the bone stands as it stood, whatever
  // other bones do meanwhile (an aimed gun leaves the body's bones).
  std::uint64_t BoneStamp(int bone) const noexcept {
    // A pose still to be sampled has every bone to pose again, under the stamp that marked it, but for
    // the bones a step of the time alone cannot move; a bone marked since the last sampling holds a
    // newer stamp than the sampling's.
    if (bone < 0 || static_cast<std::size_t>(bone) >= bone_stamps_.size() ||
        (pose_dirty_ && (!time_moved_only_ || track_.animation->moves[static_cast<std::size_t>(bone)])))
      return pose_stamp_.value;
    return std::max(sampled_stamp_, bone_stamps_[static_cast<std::size_t>(bone)]);
  }
  // The setup pose: rest rotations (aims ended) and every slot at its skin's rest attachment,
  // shown and untinted. The track keeps playing and poses again from the next step.
  void SetToSetupPose();

  float GetTimeScale() const noexcept { return time_scale_; }
  void SetTimeScale(float scale) noexcept { time_scale_ = scale; }

  // Each returns an id for the matching Remove.
  int AddOnComplete(CompleteHandler handler);
  void RemoveOnComplete(int id);
  // Calls the handler once, at the first completion of the entry with `entryId` (after the
  // general completion handlers). Forgotten without a call when that entry leaves the track
  // first. The id may be passed to RemoveOnComplete.
  int AddOnEntryComplete(std::uint64_t entryId, CompleteHandler handler);
  int AddOnEvent(EventHandler handler);
  void RemoveOnEvent(int id);

  // Moves the current entry on by `seconds` (already scaled); Update calls it with the
  // frame's game time × timeScale.
  void Advance(float seconds);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // False when a handler changed the track (the old entry is then left alone).
  bool FireEvents(float from, float to, bool includeFrom);
  // FireEvents' work from the first event the step crosses.
  bool RaiseEvents(std::size_t first, float from, float to, bool includeFrom);
  bool FireComplete();
  void ReplaceEntry();
  void ResetSlots();
  int RequireBone(std::string_view name) const;
  bool IsBone(int index) const noexcept;
  // Keeps the bone's x axis at `skeletonDegrees` in the skeleton's space.
  void AimBone(int index, float skeletonDegrees);
  int RequireSlot(std::string_view name) const;
  // The keyed values of the current time, taken again when something changed since the last
  // pose; the bones and slots they feed are then posed again as each is read.
  void EnsureSampled() const;
  // Every bone posed.
  void EnsureBones() const;
  // The bone and its ancestors posed: an aim or an anchor reads one chain, not the whole skeleton.
  // Inline: each facing asks it three times, and the chain nearly always stands posed already.
  const BoneWorld& EnsureBone(std::size_t index) const {
    if (pose_dirty_ || bones_stale_[index]) PoseChain(index);
    return worlds_[index];
  }
  // EnsureBone's work: the keyed values made clean, then the stale part of the bone's chain posed.
  void PoseChain(std::size_t index) const;
  // The posing of a stale bone, its stale parents first, once the keyed values are clean.
  void PoseStaleChain(std::size_t index) const;
  void EnsureSlots() const;
  // The pose is made again on demand, under a new stamp.
  void MarkPoseChanged() noexcept;
  // The same for a step of the track's time alone: when nothing else changed since the last
  // sampling, only the bones the entry keys and those below them are posed again.
  void MarkTimeMoved() noexcept;
  // Only the bone at `index` changed its own rotation: it and its descendants are posed again, the
  // rest of the pose stands.
  void MarkBoneChanged(int index) noexcept;
  // One bone's world from the kept keyed values, its base rotation and aim and its parent's world.
  void PoseBone(std::size_t index) const;
  // The rotation under `parent` that points a child at `degrees`; the last answer is kept, as
  // posing an aimed bone asks again what aiming it just asked of the same parent. The kept answer
  // is read inline.
  float AimedLocalAngle(const BoneWorld& parent, float degrees) const {
    const LocalAngleAnswer& kept = local_angle_;
    if (kept.valid && kept.a == std::bit_cast<std::uint32_t>(parent.a) &&
        kept.b == std::bit_cast<std::uint32_t>(parent.b) && kept.c == std::bit_cast<std::uint32_t>(parent.c) &&
        kept.d == std::bit_cast<std::uint32_t>(parent.d) && kept.degrees == std::bit_cast<std::uint32_t>(degrees))
      return kept.local;
    return WorkOutLocalAngle(parent, degrees);
  }
  float WorkOutLocalAngle(const BoneWorld& parent, float degrees) const;
  static std::uint64_t NextPoseStamp() noexcept;
  // A copied skeleton takes a stamp of its own, so no two skeletons ever share one.
  struct Stamp {
    std::uint64_t value = NextPoseStamp();
    Stamp() = default;
    Stamp(const Stamp&) noexcept {}
    Stamp& operator=(const Stamp&) noexcept {
      value = NextPoseStamp();
      return *this;
    }
  };
  // What a set of keyed buffers may hold besides the unkeyed values: only what one animation's
  // timelines wrote, or anything (sized anew, blended, or a new data's).
  struct HeldKeys {
    const SkeletonAnimationData* animation = nullptr;
    bool any = true;
  };
  // The buffers back at the unkeyed values: only the entries the held animation keyed are written,
  // since a tank re-samples a few keyed bones of many every step.
  static void ClearKeys(HeldKeys& held, std::vector<float>& rotate, std::vector<Vector2>& translate,
                        std::vector<Vector2>& scale, std::vector<Color>& colors);
  // The entry's keyed values at its time: added rotation, added translation, scale factor per
  // bone, colour per slot (unkeyed: 0, 0, 1, white).
  void Sample(const TrackEntry& entry, HeldKeys& held, std::vector<float>& rotate, std::vector<Vector2>& translate,
              std::vector<Vector2>& scale, std::vector<Color>& colors) const;

  struct EntryHandler {
    int id = 0;
    std::uint64_t entryId = 0;
    CompleteHandler handler;
  };
  struct SlotState {
    const SkeletonRegionData* rest = nullptr;  // the skin's rest attachment
    const std::string* missing = nullptr;      // a named rest attachment the skin lacks
    bool visible = true;
    Color tint = Color::White();
  };

  // What a step reads, on a cache line of its own: most skeletons idle on an unkeyed loop, and their
  // step reads nothing else of the component (the frame's walk has fetched only the line it calls
  // through). The entries are held by value, each with its flag, rather than in optionals, whose
  // flags lie past the entry.
  alignas(64) TrackEntry track_;
  float time_scale_ = 1.0f;
  float cycle_time_ = 0.0f;
  bool has_track_ = false;
  bool mixing_ = false;       // mixing_from_ blends out under track_
  bool fresh_cycle_ = false;  // events at the cycle's start are still due
  // The pose is made again on demand; since it was last clean, only the track's time moved
  // (MarkTimeMoved).
  mutable bool pose_dirty_ = true;
  mutable bool time_moved_only_ = false;
  // Then what a keyed step reads besides.
  std::shared_ptr<const SkeletonData> data_;
  mutable HeldKeys held_keys_;
  Stamp pose_stamp_;
  TrackEntry mixing_from_;
  std::string data_name_;
  std::string skin_;
  std::string variant_;
  std::uint64_t skin_generation_ = 1;
  std::string start_animation_;
  bool start_loop_ = true;
  std::uint64_t generation_ = 0;
  std::vector<std::pair<int, CompleteHandler>> on_complete_;
  std::vector<std::pair<int, EventHandler>> on_event_;
  std::vector<EntryHandler> on_entry_complete_;
  std::vector<float> bone_rotations_;  // base rotation per bone of the data
  std::vector<float> aims_;            // per bone: a skeleton-space angle it keeps, or NaN
  std::vector<SlotState> slots_;
  std::uint64_t next_entry_id_ = 1;
  int next_id_ = 1;

  // The pose's buffers are kept between frames. While the keyed values are clean: per bone, whether
  // its world is to be posed again (a stale bone's descendants are always stale too), and whether
  // the slots are.
  mutable std::vector<char> bones_stale_;
  // The pose stamp of the last sampling, and per bone the stamp it was last marked changed under.
  mutable std::uint64_t sampled_stamp_ = 0;
  mutable std::vector<std::uint64_t> bone_stamps_;
  mutable bool slots_stale_ = true;
  // The last SetBoneWorldDirection that aimed a bone: its bone, direction (bits), the object's
  // chain stamp and the pose stamp it left.
  struct WorldAim {
    int bone = -1;
    std::uint64_t direction = 0;
    std::uint64_t chain = 0;
    std::uint64_t pose = 0;
    bool operator==(const WorldAim&) const = default;
  };
  WorldAim last_world_aim_;
  // The skeleton-space angle of the last aim, by the bits of the direction it was worked out from:
  // a tank held at one aim but re-aimed for another reason asks it again.
  struct AimAngle {
    std::uint64_t local = 0;
    float degrees = 0.0f;
    bool valid = false;
  };
  AimAngle aim_angle_;
  // AimedLocalAngle's last question (the parent's axes and the angle, bits) and answer.
  struct LocalAngleAnswer {
    std::uint32_t a = 0, b = 0, c = 0, d = 0, degrees = 0;
    float local = 0.0f;
    bool valid = false;
  };
  mutable LocalAngleAnswer local_angle_;
  mutable std::vector<BoneWorld> worlds_;
  // Per bone, the cosine and sine of its last posed angle, by the angle's bits (0 starts them right).
  struct BoneTurn {
    std::uint32_t bits = 0;
    float cs = 1.0f, sn = 0.0f;
  };
  mutable std::vector<BoneTurn> bone_turns_;
  mutable std::vector<SlotPose> slot_poses_;
  mutable std::vector<float> rotate_, rotate_from_;
  mutable std::vector<Vector2> translate_, translate_from_, scale_, scale_from_;
  mutable std::vector<Color> slot_colors_, slot_colors_from_;
  mutable HeldKeys held_keys_from_;
};

// Registers "SkeletonAnimation".
void RegisterAnimComponents();

}  // namespace quillmoor::engine
