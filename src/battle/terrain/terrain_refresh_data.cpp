#include "battle/terrain/terrain_refresh_data.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/format.h"

namespace quillmoor::terrain {

TerrainRefreshData::TerrainRefreshData() { entries_.reserve(AffectedPointsCapacity); }

void TerrainRefreshData::Reset(int totalPointsCount, SourceType source) {
  Clear();
  if (slots_.size() != static_cast<std::size_t>(std::max(totalPointsCount, 0)))
    slots_.assign(static_cast<std::size_t>(std::max(totalPointsCount, 0)), 0);
  total_points_count_ = totalPointsCount;
  first_ = extended_first_ = totalPointsCount - 1;
  last_ = extended_last_ = 0;
  source_ = source;
  delta_box_ = {};
  delta_box_started_ = false;
  built_ = false;
}

void TerrainRefreshData::Clear() {
  // Cast unsigned, a negative index lies past every slot, as an index past the ground does.
  std::uint32_t* const slots = slots_.data();
  const std::size_t slotCount = slots_.size();
  if (run_slots_unset_) {
    run_slots_unset_ = false;
  } else if (in_run_) {
    if (!entries_.empty()) std::fill(slots + run_first_, slots + run_end_, 0u);
  } else {
    for (const auto& entry : entries_)
      if (const auto index = static_cast<std::size_t>(entry.Index); index < slotCount) slots[index] = 0;
  }
  entries_.clear();
  in_run_ = true;
  x_moved_ = 0;
  has_pending_box_ = false;
  extended_indices_.clear();
  built_ = false;
}

ControlPointData* TerrainRefreshData::Find(int index) {
  return const_cast<ControlPointData*>(static_cast<const TerrainRefreshData&>(*this).Find(index));
}

const ControlPointData* TerrainRefreshData::Find(int index) const {
  if (run_slots_unset_ && index >= run_first_ && index < run_end_)
    return &entries_[static_cast<std::size_t>(index - run_first_)];
  if (index >= 0 && static_cast<std::size_t>(index) < slots_.size()) {
    const std::uint32_t slot = slots_[static_cast<std::size_t>(index)];
    return slot == 0 ? nullptr : &entries_[slot - 1];
  }
  for (const auto& entry : entries_)
    if (entry.Index == index) return &entry;
  return nullptr;
}

void TerrainRefreshData::SetRunSlots() noexcept {
  if (!run_slots_unset_) return;
  run_slots_unset_ = false;
  std::uint32_t* const slots = slots_.data() + run_first_;
  const int n = run_end_ - run_first_;
  for (int t = 0; t < n; ++t) slots[t] = static_cast<std::uint32_t>(t + 1);
}

void TerrainRefreshData::Append(const ControlPointData& entry) {
  SetRunSlots();
  entries_.push_back(entry);
  x_moved_ += XMoved(entry.OldPosition, entry.NewPosition);
  if (entry.Index >= 0 && static_cast<std::size_t>(entry.Index) < slots_.size()) {
    slots_[static_cast<std::size_t>(entry.Index)] = static_cast<std::uint32_t>(entries_.size());
    NoteRun(entry.Index, 1);
  } else {
    in_run_ = false;
  }
}

void TerrainRefreshData::AddControlPointSlow(int index, engine::Vector2 oldPosition, engine::Vector2 newPosition) {
  if (ControlPointData* entry = Find(index)) {
    x_moved_ += XMoved(entry->OldPosition, newPosition) - XMoved(entry->OldPosition, entry->NewPosition);
    entry->NewPosition = newPosition;
  } else {
    Append({index, oldPosition, newPosition});
  }
  UpdateRange(index);
  AddBoxPoint(oldPosition);
  AddBoxPoint(newPosition);
}

using refresh_detail::LocalBox;

void TerrainRefreshData::AddControlPoints(int firstIndex, std::span<const engine::Vector2> oldPositions,
                                          std::span<const engine::Vector2> newPositions) {
  const int n = static_cast<int>(std::min(oldPositions.size(), newPositions.size()));
  if (n == 0) return;
  SetRunSlots();
  // The range is the same whatever the order of its indices: set once from the least and the greatest.
  UpdateRange(firstIndex);
  UpdateRange(firstIndex + n - 1);
  const engine::Vector2* const olds = oldPositions.data();
  const engine::Vector2* const news = newPositions.data();
  const std::size_t slotCount = slots_.size();
  int k = 0;
  while (k < n) {
    // A run of new samples inside the ground, as long as the entries have room for: its entries and
    // slots are written through pointers, with no check per sample but whether the sample is known.
    const int index = firstIndex + k;
    const std::size_t held = entries_.size();
    const std::size_t room = entries_.capacity() - held;
    if (index < 0 || static_cast<std::size_t>(index) >= slotCount || room == 0 ||
        slots_[static_cast<std::size_t>(index)] != 0) {
      AddControlPointSlow(index, olds[k], news[k]);
      ++k;
      continue;
    }
    const auto length = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(n - k), room, slotCount - static_cast<std::size_t>(index)}));
    // A box of one point widened by that point again is the same box, bit for bit (a NaN or a -0
    // included): so a box not started yet starts at the run's first old position, as AddBoxPoint does.
    if (!delta_box_started_ && !has_pending_box_) {
      pending_box_.min = pending_box_.max = {olds[k].x, olds[k].y, 0.0f};
      has_pending_box_ = true;
    }
    foundation::Bounds& heldBox = delta_box_started_ ? delta_box_ : pending_box_;
    LocalBox box(heldBox);
    entries_.resize(held + static_cast<std::size_t>(length));
    ControlPointData* const out = entries_.data() + held;
    std::uint32_t* const slots = slots_.data() + index;
    const engine::Vector2* const runOlds = olds + k;
    const engine::Vector2* const runNews = news + k;
    // The entry at place p of the list has slot p + 1.
    const auto firstSlot = static_cast<std::uint32_t>(held + 1);
    int moved = 0;
    int t = 0;
    for (; t < length && slots[t] == 0; ++t) {
      const engine::Vector2 oldPosition = runOlds[t];
      const engine::Vector2 newPosition = runNews[t];
      out[t] = {index + t, oldPosition, newPosition};
      slots[t] = firstSlot + static_cast<std::uint32_t>(t);
      moved += XMoved(oldPosition, newPosition);
      box.Widen(oldPosition);
      box.Widen(newPosition);
    }
    // Stopped at a known sample: the entries made for the rest of the run go again.
    if (t < length) entries_.resize(held + static_cast<std::size_t>(t));
    NoteRun(index, t);
    box.PutBack(heldBox);
    x_moved_ += moved;
    k += t;
  }
}

TerrainRefreshData::Run TerrainRefreshData::BeginRun(int firstIndex, int count) {
  Run run;
  if (!entries_.empty() || count < 1 || count > AffectedPointsCapacity || firstIndex < 0 ||
      static_cast<std::size_t>(count) > slots_.size() || static_cast<std::size_t>(firstIndex) > slots_.size() - count)
    return run;
  entries_.resize(static_cast<std::size_t>(count));
  // Noted now: a record given back before EndRun resets the run's slots, which are all free anyway.
  run_first_ = firstIndex;
  run_end_ = firstIndex + count;
  run.entries_ = entries_.data();
  if (delta_box_started_) {
    run.box_ = LocalBox(delta_box_);
  } else if (has_pending_box_) {
    run.box_ = LocalBox(pending_box_);
  } else {
    run.box_ = LocalBox::Unstarted();
    run.unstarted_box_ = true;
  }
  return run;
}

void TerrainRefreshData::EndRun(const Run& run) {
  const int n = static_cast<int>(entries_.size());
  if (!run || n == 0) return;
  const int firstIndex = run_first_;
  // As AddControlPoints takes one run of new samples into an empty record.
  UpdateRange(firstIndex);
  UpdateRange(firstIndex + n - 1);
  if (run.unstarted_box_) {
    // AddControlPoints starts the box at the first old position, and a NaN there stays in the box
    // whatever comes after: the lanes passed it by.
    const engine::Vector2 first = entries_.front().OldPosition;
    run.box_.PutBack(pending_box_);
    pending_box_.min.z = pending_box_.max.z = 0.0f;
    if (std::isnan(first.x)) pending_box_.min.x = pending_box_.max.x = first.x;
    if (std::isnan(first.y)) pending_box_.min.y = pending_box_.max.y = first.y;
    has_pending_box_ = true;
  } else {
    run.box_.PutBack(delta_box_started_ ? delta_box_ : pending_box_);
  }
  x_moved_ += n - run.KeptCount();
  NoteRun(firstIndex, n);
  // The slots wait: a look-up by index answers from the run until something else comes in.
  run_slots_unset_ = true;
}

void TerrainRefreshData::UpdateControlPoint(int index, engine::Vector2 newPosition) {
  ControlPointData* entry = Find(index);
  if (entry == nullptr) throw TerrainException(engine::Format("Index {0} out of range!", index));
  x_moved_ += XMoved(entry->OldPosition, newPosition) - XMoved(entry->OldPosition, entry->NewPosition);
  entry->NewPosition = newPosition;
  AddBoxPoint(newPosition);
}

void TerrainRefreshData::Merge(const TerrainRefreshData& other) {
  for (const auto& entry : other.entries_) MergeControlPoint(entry);
}

void TerrainRefreshData::MergeControlPoint(const ControlPointData& entry) {
  if (ControlPointData* own = Find(entry.Index)) {
    x_moved_ += XMoved(entry.OldPosition, entry.NewPosition) - XMoved(own->OldPosition, own->NewPosition);
    *own = entry;
  } else {
    Append(entry);
  }
  UpdateRange(entry.Index);
}

void TerrainRefreshData::Build() {
  if (built_) throw TerrainException("Refresh data was already built");
  extended_indices_.clear();
  const bool before = extended_first_ != first_;
  const bool after = extended_last_ != last_;
  if (in_run_) {
    // Sized once and written through the data pointer, with the run's ends in locals: for the compiler
    // a store of an index could be one of the members', which would be read again after each.
    const int from = run_first_;
    const int n = run_end_ - from;
    const int extendedLast = extended_last_;
    extended_indices_.resize(static_cast<std::size_t>(n + (before ? 1 : 0) + (after ? 1 : 0)));
    int* out = extended_indices_.data();
    if (before) *out++ = extended_first_;
    for (int k = 0; k < n; ++k) out[k] = from + k;
    if (after) out[n] = extendedLast;
    // The ends are the run's neighbours unless the range was set from outside.
    extended_run_ = (!before || extended_first_ == from - 1) && (!after || extendedLast == from + n);
  } else {
    extended_run_ = false;
    if (before) extended_indices_.push_back(extended_first_);
    for (const auto& entry : entries_) extended_indices_.push_back(entry.Index);
    if (after) extended_indices_.push_back(extended_last_);
  }
  built_ = true;
}

foundation::Bounds TerrainRefreshData::StartDeltaBounds() {
  delta_box_started_ = true;
  delta_box_ = has_pending_box_ ? pending_box_ : foundation::Bounds{};
  has_pending_box_ = false;
  return delta_box_;
}

const ControlPointData& TerrainRefreshData::GetControlPointData(int orderIndex) const {
  const int count = AffectedPointsCount();
  if (orderIndex < 0 || orderIndex >= count) {
    throw TerrainException(engine::Format("Order index {0} is out of range. Count: {1}", orderIndex, count));
  }
  if (!built_) return entries_[static_cast<std::size_t>(orderIndex)];
  const bool startsWithExtended = !extended_indices_.empty() && extended_first_ != first_;
  const auto position = static_cast<std::size_t>(orderIndex + (startsWithExtended ? 1 : 0));
  const int index = extended_indices_[position];
  const ControlPointData* found = Find(index);
  if (found == nullptr) {
    std::string joined;
    for (const auto& entry : entries_) {
      if (!joined.empty()) joined += ",";
      joined += std::to_string(entry.Index);
    }
    throw TerrainException(
        engine::Format("Index {0} is out of range. Min: {1}, Max: {2}. Affected: {3}", index, first_, last_, joined));
  }
  return *found;
}

// ---- pool ----

namespace {

struct PoolState {
  std::vector<std::unique_ptr<TerrainRefreshData>> records;
  std::vector<TerrainRefreshData*> free;
  std::uint64_t next_lease = 1;
};

PoolState MakeState() {
  PoolState made;
  made.records.reserve(TerrainRefreshDataPool::PoolCapacity);
  for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i) {
    made.records.push_back(TerrainRefreshDataPool::MakeRecord());
    made.free.push_back(made.records.back().get());
  }
  return made;
}

// The making is a call of its own so that this, asked twice per refresh, inlines to the guard's test.
PoolState& GetState() {
  static PoolState state = MakeState();
  return state;
}

}  // namespace

TerrainRefreshDataHandle TerrainRefreshDataPool::Take(int totalSpritePointsCount,
                                                      TerrainRefreshData::SourceType sourceType) {
  auto& state = GetState();
  if (state.free.empty()) throw std::runtime_error("Refresh data pool is empty");
  TerrainRefreshData* record = state.free.back();
  state.free.pop_back();
  record->Reset(totalSpritePointsCount, sourceType);
  record->lease_ = state.next_lease++;
  record->references_ = 1;
  return TerrainRefreshDataHandle(record, record->lease_);
}

TerrainRefreshDataHandle TerrainRefreshDataPool::IncreaseReferenceCount(TerrainRefreshData& record) {
  if (record.references_ == 0) throw std::runtime_error("Refresh data is not used");
  ++record.references_;
  return TerrainRefreshDataHandle(&record, record.lease_);
}

void TerrainRefreshDataPool::DecreaseReferenceCount(TerrainRefreshData& record) {
  if (record.references_ == 0) throw std::runtime_error("Refresh data is not in use, can't return it");
  if (--record.references_ > 0) return;
  auto& state = GetState();
  record.Clear();
  record.lease_ = state.next_lease++;
  state.free.push_back(&record);
}

void TerrainRefreshDataPool::Reset() {
  auto& state = GetState();
  for (const auto& record : state.records) {
    if (record->references_ == 0) continue;
    record->Clear();
    record->lease_ = state.next_lease++;
    record->references_ = 0;
    state.free.push_back(record.get());
  }
}

int TerrainRefreshDataPool::FreeCount() { return static_cast<int>(GetState().free.size()); }

int TerrainRefreshDataPool::ReferenceCount(const TerrainRefreshData& record) { return record.references_; }

std::unique_ptr<TerrainRefreshData> TerrainRefreshDataPool::MakeRecord() {
  return std::unique_ptr<TerrainRefreshData>(new TerrainRefreshData());
}

// ---- handle ----

TerrainRefreshDataHandle& TerrainRefreshDataHandle::operator=(TerrainRefreshDataHandle&& other) noexcept {
  if (this != &other) {
    Release();
    record_ = other.record_;
    lease_ = other.lease_;
    other.record_ = nullptr;
  }
  return *this;
}

void TerrainRefreshDataHandle::Release() noexcept {
  TerrainRefreshData* record = record_;
  record_ = nullptr;
  if (record == nullptr || record->lease_ != lease_) return;
  if (TerrainRefreshDataPool::ReferenceCount(*record) == 0) return;
  TerrainRefreshDataPool::DecreaseReferenceCount(*record);
}

}  // namespace quillmoor::terrain
