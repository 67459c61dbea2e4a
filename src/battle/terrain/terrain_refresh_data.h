#pragma once
// One change of the ground: which samples moved (old and new positions), the changed index range and
// the same range widened by a sample, the box around the moved positions and who caused it.
//
// Records come from TerrainRefreshDataPool (16 records, reference counted) and are held through
// TerrainRefreshDataHandle, which gives its reference back when it goes out of scope, so an exception
// between taking and handing on a record never leaks a pool slot. The pool is reset at every battle
// start: records still held from an earlier battle go back and their old handles become inert.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::terrain {

namespace refresh_detail {

#if defined(__GNUC__)
// A box as the four floats {min.x, min.y, -max.x, -max.y}, negated by the sign bit alone. Widening by
// a point {x, y} is then one lane-wise "q < lane ? q : lane" against {x, y, -x, -y}: in the max lanes
// that is -(max < p ? p : max), std::max's choice, with every bit (a NaN, a -0) as a float gets it.
using Floats4 = float __attribute__((vector_size(16)));
using Signs4 = std::uint32_t __attribute__((vector_size(16)));
inline constexpr Signs4 kNegateMax = {0, 0, 0x80000000u, 0x80000000u};

// Flips the max lanes' signs: from a box to its lanes and back.
inline Floats4 FlipMax(Floats4 lanes) {
  return reinterpret_cast<Floats4>(reinterpret_cast<Signs4>(lanes) ^ kNegateMax);
}

inline Floats4 Widened(Floats4 lanes, engine::Vector2 p) {
  const Floats4 q = FlipMax(Floats4{p.x, p.y, p.x, p.y});
  return q < lanes ? q : lanes;
}
#endif

// A held box widened in a local, in the order AddBoxPoint takes the points, and put back before
// anything else reads or widens it: the stores of the entries could be the box's for the compiler.
class LocalBox {
 public:
  LocalBox() = default;
  explicit LocalBox(const foundation::Bounds& held)
#if defined(__GNUC__)
      : lanes_(FlipMax(Floats4{held.min.x, held.min.y, held.max.x, held.max.y}))
#else
      : lanes_(held)
#endif
  {
  }

  // A box no point has widened yet: the first point becomes it, unless a coordinate is a NaN, which
  // no lane takes (the owner puts those in afterwards).
  static LocalBox Unstarted() noexcept {
    constexpr float inf = std::numeric_limits<float>::infinity();
    LocalBox box;
#if defined(__GNUC__)
    box.lanes_ = Floats4{inf, inf, inf, inf};
#else
    box.lanes_.min = {inf, inf, 0.0f};
    box.lanes_.max = {-inf, -inf, 0.0f};
#endif
    return box;
  }

#if defined(__GNUC__)
  // Widen by {x, y} of lanes 0, 1, then by {x, y} of lanes 2, 3.
  void WidenPair(Floats4 pair) noexcept {
    const Floats4 first = FlipMax(__builtin_shufflevector(pair, pair, 0, 1, 0, 1));
    lanes_ = first < lanes_ ? first : lanes_;
    const Floats4 second = FlipMax(__builtin_shufflevector(pair, pair, 2, 3, 2, 3));
    lanes_ = second < lanes_ ? second : lanes_;
  }
#endif

  void Widen(engine::Vector2 p) noexcept {
#if defined(__GNUC__)
    lanes_ = Widened(lanes_, p);
#else
    lanes_.min.x = std::min(lanes_.min.x, p.x);
    lanes_.min.y = std::min(lanes_.min.y, p.y);
    lanes_.max.x = std::max(lanes_.max.x, p.x);
    lanes_.max.y = std::max(lanes_.max.y, p.y);
#endif
  }

  // Writes the four corners' X and Y; Z is left as it is.
  void PutBack(foundation::Bounds& held) const noexcept {
#if defined(__GNUC__)
    const Floats4 lanes = FlipMax(lanes_);
    held.min.x = lanes[0];
    held.min.y = lanes[1];
    held.max.x = lanes[2];
    held.max.y = lanes[3];
#else
    held.min.x = lanes_.min.x;
    held.min.y = lanes_.min.y;
    held.max.x = lanes_.max.x;
    held.max.y = lanes_.max.y;
#endif
  }

 private:
#if defined(__GNUC__)
  Floats4 lanes_{};
#else
  foundation::Bounds lanes_;
#endif
};

}  // namespace refresh_detail

struct ControlPointData {
  int Index = 0;
  engine::Vector2 OldPosition;
  engine::Vector2 NewPosition;
};

class TerrainRefreshDataPool;
class TerrainRefreshDataHandle;

class TerrainRefreshData {
 public:
  enum class SourceType { None = 0, Indent = 1, TerrainSmoother = 2, Other = 3 };

  static constexpr int AffectedPointsCapacity = 64;

  TerrainRefreshData(const TerrainRefreshData&) = delete;
  TerrainRefreshData& operator=(const TerrainRefreshData&) = delete;

  // A known index keeps its first old position and takes the new one; a new index is appended.
  void AddControlPoint(int index, engine::Vector2 oldPosition, engine::Vector2 newPosition);
  // AddControlPoint for indices firstIndex, firstIndex + 1, ... in turn, with oldPositions[k] and
  // newPositions[k] (the spans are as long as each other).
  void AddControlPoints(int firstIndex, std::span<const engine::Vector2> oldPositions,
                        std::span<const engine::Vector2> newPositions);
  class Run;
  // AddControlPoints written in place: room for the entries of samples firstIndex, firstIndex + 1, ...,
  // firstIndex + count − 1, each to be filled through the run's Put, then taken in by EndRun.
  // An empty run (nothing changes) unless the record holds no entry and the run is 1 to
  // AffectedPointsCapacity samples inside the ground; a smoothing pass then writes its samples once
  // instead of twice.
  Run BeginRun(int firstIndex, int count);
  // Takes in the entries put since BeginRun as AddControlPoints would have added them.
  void EndRun(const Run& run);
  // The index must be present (TerrainException "Index {0} out of range!"); the range is unchanged.
  void UpdateControlPoint(int index, engine::Vector2 newPosition);
  // Every entry of `other` replaces this record's entry of the same index whole, or is appended.
  void Merge(const TerrainRefreshData& other);
  // One entry as Merge takes it.
  void MergeControlPoint(const ControlPointData& entry);
  // Builds the extended index list; a second call throws TerrainException.
  void Build();
  // The box around every position added so far. Inline once started: every sitting object's
  // listener asks it at every refresh.
  foundation::Bounds GetDeltaBounds() { return delta_box_started_ ? delta_box_ : StartDeltaBounds(); }
  // The entry at a position of the built list (insertion order before Build).
  const ControlPointData& GetControlPointData(int orderIndex) const;

  int AffectedPointsCount() const noexcept { return static_cast<int>(entries_.size()); }
  // Entries in first-insertion order.
  const std::vector<ControlPointData>& ControlPoints() const noexcept { return entries_; }
  bool Contains(int index) const { return Find(index) != nullptr; }
  // Whether every entry's new X is bit for bit its old one.
  bool KeptEveryX() const noexcept { return x_moved_ == 0; }
  // Empty until built; not sorted in general.
  const std::vector<int>& ExtendedAffectedPointIndices() const noexcept { return extended_indices_; }
  // Whether the built list is first, first + 1, ... (a smoothing pass's run and its ends), so a
  // reader need not check every index for it.
  bool ExtendedIndicesAreRun() const noexcept { return built_ && extended_run_; }
  bool IsBuilt() const noexcept { return built_; }
  int TotalPointsCount() const noexcept { return total_points_count_; }

  SourceType Source() const noexcept { return source_; }
  void SetSource(SourceType source) noexcept { source_ = source; }
  int FirstAffectedPointIndex() const noexcept { return first_; }
  void SetFirstAffectedPointIndex(int value) noexcept { first_ = value; }
  int LastAffectedPointIndex() const noexcept { return last_; }
  void SetLastAffectedPointIndex(int value) noexcept { last_ = value; }
  int ExtendedFirstAffectedPointIndex() const noexcept { return extended_first_; }
  void SetExtendedFirstAffectedPointIndex(int value) noexcept { extended_first_ = value; }
  int ExtendedLastAffectedPointIndex() const noexcept { return extended_last_; }
  void SetExtendedLastAffectedPointIndex(int value) noexcept { extended_last_ = value; }

 private:
  friend class TerrainRefreshDataPool;
  friend class TerrainRefreshDataHandle;
  TerrainRefreshData();

  void Reset(int totalPointsCount, SourceType source);
  void Clear();
  void UpdateRange(int index);
  void AddBoxPoint(engine::Vector2 position);
  // GetDeltaBounds' first read: the points so far become the box.
  foundation::Bounds StartDeltaBounds();
  // AddControlPoint for a known index, an index outside the ground or a full entry list.
  void AddControlPointSlow(int index, engine::Vector2 oldPosition, engine::Vector2 newPosition);
  // The entry of a sample, or null.
  ControlPointData* Find(int index);
  const ControlPointData* Find(int index) const;
  void Append(const ControlPointData& entry);
  // Writes the slots of the run EndRun took in, when they are not written yet.
  void SetRunSlots() noexcept;
  // Notes `added` entries just appended from `index` on (index, index + 1, ...), all inside the ground.
  void NoteRun(int index, int added) noexcept {
    if (entries_.size() == static_cast<std::size_t>(added)) {
      run_first_ = index;
    } else if (index != run_end_) {
      in_run_ = false;
    }
    run_end_ = index + added;
  }
  // 1 when the entry's X moved (bit for bit), else 0.
  static int XMoved(engine::Vector2 oldPosition, engine::Vector2 newPosition) noexcept {
    return std::bit_cast<std::uint32_t>(oldPosition.x) != std::bit_cast<std::uint32_t>(newPosition.x) ? 1 : 0;
  }

  std::vector<ControlPointData> entries_;
  // Per sample of the ground: its entry's place + 1, 0 for none. A smoothing pass adds a score of
  // samples each frame, and a hash look-up per sample cost more than the rest of the record. An
  // index outside the ground (no slot) is looked for among the entries.
  std::vector<std::uint32_t> slots_;
  std::vector<int> extended_indices_;
  // While in_run_, the entries are the samples run_first_, run_first_ + 1, ..., run_end_ − 1 in that
  // order, all inside the ground (a smoothing pass adds such a run): clearing resets their slots at
  // once and the extended list counts them out, without reading the entries.
  bool in_run_ = true;
  int run_first_ = 0;
  int run_end_ = 0;
  // The entries are the run EndRun took in, entries_[t] the sample run_first_ + t, and their slots are
  // still 0: most records of a smoothing pass are looked up by index never, so the slots are written
  // only when something else comes in.
  bool run_slots_unset_ = false;
  // The entries whose X moved, kept as entries come and change: asked of every refresh, and a walk
  // over the entries cost more than the count.
  int x_moved_ = 0;
  // The box grows as points come, the same minima and maxima a walk over every added point would
  // find: until the box is first read, the points so far make up `pending_box_`.
  foundation::Bounds delta_box_;
  foundation::Bounds pending_box_;
  bool has_pending_box_ = false;
  bool delta_box_started_ = false;
  bool built_ = false;
  bool extended_run_ = false;
  int total_points_count_ = 0;
  SourceType source_ = SourceType::None;
  int first_ = 0;
  int last_ = 0;
  int extended_first_ = 0;
  int extended_last_ = 0;
  std::uint64_t lease_ = 0;  // changes on every take and reset; stale handles compare against it
  int references_ = 0;       // 0: free (or not the pool's)
};

// The room BeginRun made, filled entry by entry: Put also does EndRun's work for the entry (whether
// its X moved, the box) while its positions are at hand, so EndRun need not read the entries again.
// Empty when BeginRun gave no room.
class TerrainRefreshData::Run {
 public:
  Run() = default;
  explicit operator bool() const noexcept { return entries_ != nullptr; }
  // The entry of sample `index`, firstIndex + t; every t of the run once, in the order 0, 1, ..., as
  // the box takes the points in that order.
  void Put(int t, int index, engine::Vector2 oldPosition, engine::Vector2 newPosition) noexcept {
    entries_[t] = {index, oldPosition, newPosition};
    kept_ += 1 - XMoved(oldPosition, newPosition);
    box_.Widen(oldPosition);
    box_.Widen(newPosition);
  }
#if defined(__GNUC__)
  // Put with the positions in lanes 0 and 1 of `oldLanes` and `newLanes` (the other lanes are not
  // read), as a pass working on both coordinates at once holds them.
  void PutLanes(int t, int index, refresh_detail::Floats4 oldLanes, refresh_detail::Floats4 newLanes) noexcept {
    ControlPointData& entry = entries_[t];
    entry.Index = index;
    const refresh_detail::Floats4 pair = __builtin_shufflevector(oldLanes, newLanes, 0, 1, 4, 5);
    static_assert(offsetof(ControlPointData, NewPosition) == offsetof(ControlPointData, OldPosition) + 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&entry) + offsetof(ControlPointData, OldPosition), &pair, sizeof pair);
    // Lane 0 takes -1 for every kept X, bit for bit.
    kept_lanes_ += reinterpret_cast<refresh_detail::Signs4>(oldLanes) == reinterpret_cast<refresh_detail::Signs4>(newLanes);
    box_.WidenPair(pair);
  }
#endif

 private:
  friend class TerrainRefreshData;
  // The entries whose X was kept: counted by Put, and by PutLanes as minus lane 0 of kept_lanes_.
  int KeptCount() const noexcept {
#if defined(__GNUC__)
    return kept_ - static_cast<int>(kept_lanes_[0]);
#else
    return kept_;
#endif
  }
  ControlPointData* entries_ = nullptr;
  int kept_ = 0;
#if defined(__GNUC__)
  refresh_detail::Signs4 kept_lanes_{};
#endif
  refresh_detail::LocalBox box_;
  // No box was held when the run began: its first point starts it.
  bool unstarted_box_ = false;
};

// One reference to a pooled record; move-only. Releasing (explicitly or at scope end) gives the
// reference back exactly once.
class TerrainRefreshDataHandle {
 public:
  TerrainRefreshDataHandle() = default;
  TerrainRefreshDataHandle(const TerrainRefreshDataHandle&) = delete;
  TerrainRefreshDataHandle& operator=(const TerrainRefreshDataHandle&) = delete;
  // Inline: a record passes through a few moved-from handles on every refresh, which hold nothing.
  TerrainRefreshDataHandle(TerrainRefreshDataHandle&& other) noexcept : record_(other.record_), lease_(other.lease_) {
    other.record_ = nullptr;
  }
  TerrainRefreshDataHandle& operator=(TerrainRefreshDataHandle&& other) noexcept;
  ~TerrainRefreshDataHandle() {
    if (record_ != nullptr) Release();
  }

  TerrainRefreshData* Get() const noexcept { return record_; }
  TerrainRefreshData& operator*() const noexcept { return *record_; }
  TerrainRefreshData* operator->() const noexcept { return record_; }
  explicit operator bool() const noexcept { return record_ != nullptr; }

  // Gives the reference back now; the handle is empty afterwards. Nothing happens when the
  // pool was reset since the reference was taken.
  void Release() noexcept;

 private:
  friend class TerrainRefreshDataPool;
  TerrainRefreshDataHandle(TerrainRefreshData* record, std::uint64_t lease) noexcept : record_(record), lease_(lease) {}

  TerrainRefreshData* record_ = nullptr;
  std::uint64_t lease_ = 0;
};

// The records of the running process; main thread only.
class TerrainRefreshDataPool {
 public:
  static constexpr int PoolCapacity = 16;

  // Throws std::runtime_error "Refresh data pool is empty" when no record is free.
  static TerrainRefreshDataHandle Take(int totalSpritePointsCount, TerrainRefreshData::SourceType sourceType);
  // An extra reference, for a listener that keeps the record beyond the refresh call.
  // Throws std::runtime_error "Refresh data is not used" for a record not in use.
  static TerrainRefreshDataHandle IncreaseReferenceCount(TerrainRefreshData& record);
  // Drops one reference; the last one clears the record and frees it. Throws std::runtime_error
  // "Refresh data is not in use, can't return it" for a record not in use. Prefer handles.
  static void DecreaseReferenceCount(TerrainRefreshData& record);

  // Frees every record; called at battle start so a slot leaked by an earlier battle is not lost.
  static void Reset();

  static int FreeCount();
  // 0 for a record not in use.
  static int ReferenceCount(const TerrainRefreshData& record);

  // Only the pool makes records (used once, when the pool is first touched).
  static std::unique_ptr<TerrainRefreshData> MakeRecord();
};

// A smoothing pass adds a score of new samples each frame: that case stays in the caller's loop.
inline void TerrainRefreshData::AddControlPoint(int index, engine::Vector2 oldPosition, engine::Vector2 newPosition) {
  if (run_slots_unset_) SetRunSlots();
  if (index < 0 || static_cast<std::size_t>(index) >= slots_.size() || slots_[static_cast<std::size_t>(index)] != 0 ||
      entries_.size() == entries_.capacity()) {
    AddControlPointSlow(index, oldPosition, newPosition);
    return;
  }
  entries_.push_back({index, oldPosition, newPosition});
  slots_[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(entries_.size());
  NoteRun(index, 1);
  x_moved_ += XMoved(oldPosition, newPosition);
  UpdateRange(index);
  AddBoxPoint(oldPosition);
  AddBoxPoint(newPosition);
}

inline void TerrainRefreshData::UpdateRange(int index) {
  const int maxIndex = std::max(total_points_count_ - 1, 0);
  if (index < first_) {
    first_ = index;
    extended_first_ = std::clamp(index - 1, 0, maxIndex);
  }
  if (index > last_) {
    last_ = index;
    extended_last_ = std::clamp(index + 1, 0, maxIndex);
  }
}

// The box widened by one point, in the order a walk over the points would take them (a NaN
// already in the box stays, a NaN coordinate of the point is passed by). Every point lies at z 0,
// and so does every box, so Z never moves.
inline void TerrainRefreshData::AddBoxPoint(engine::Vector2 position) {
  const auto widen = [](foundation::Bounds& box, engine::Vector2 p) {
    box.min.x = std::min(box.min.x, p.x);
    box.min.y = std::min(box.min.y, p.y);
    box.max.x = std::max(box.max.x, p.x);
    box.max.y = std::max(box.max.y, p.y);
  };
  if (delta_box_started_) {
    widen(delta_box_, position);
  } else if (!has_pending_box_) {
    pending_box_.min = pending_box_.max = {position.x, position.y, 0.0f};
    has_pending_box_ = true;
  } else {
    widen(pending_box_, position);
  }
}

}  // namespace quillmoor::terrain
