#include "battle/terrain/terrain_refresh_data.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/format.h"

namespace quillmoor::terrain {

TerrainRefreshData::TerrainRefreshData() {
  entries_.reserve(AffectedPointsCapacity);
  lookup_.reserve(AffectedPointsCapacity);
}

void TerrainRefreshData::Reset(int totalPointsCount, SourceType source) {
  Clear();
  total_points_count_ = totalPointsCount;
  first_ = extended_first_ = totalPointsCount - 1;
  last_ = extended_last_ = 0;
  source_ = source;
  delta_box_ = {};
  delta_box_started_ = false;
  built_ = false;
}

void TerrainRefreshData::Clear() {
  entries_.clear();
  lookup_.clear();
  uncommitted_box_points_.clear();
  extended_indices_.clear();
  built_ = false;
}

void TerrainRefreshData::UpdateRange(int index) {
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

void TerrainRefreshData::AddBoxPoint(engine::Vector2 position) {
  uncommitted_box_points_.emplace_back(position.x, position.y, 0.0f);
}

void TerrainRefreshData::AddControlPoint(int index, engine::Vector2 oldPosition, engine::Vector2 newPosition) {
  if (auto it = lookup_.find(index); it != lookup_.end()) {
    entries_[it->second].NewPosition = newPosition;
  } else {
    lookup_.emplace(index, entries_.size());
    entries_.push_back({index, oldPosition, newPosition});
  }
  UpdateRange(index);
  AddBoxPoint(oldPosition);
  AddBoxPoint(newPosition);
}

void TerrainRefreshData::UpdateControlPoint(int index, engine::Vector2 newPosition) {
  auto it = lookup_.find(index);
  if (it == lookup_.end()) throw TerrainException(engine::Format("Index {0} out of range!", index));
  entries_[it->second].NewPosition = newPosition;
  AddBoxPoint(newPosition);
}

void TerrainRefreshData::Merge(const TerrainRefreshData& other) {
  for (const auto& entry : other.entries_) {
    if (auto it = lookup_.find(entry.Index); it != lookup_.end()) {
      entries_[it->second] = entry;
    } else {
      lookup_.emplace(entry.Index, entries_.size());
      entries_.push_back(entry);
    }
    UpdateRange(entry.Index);
  }
}

void TerrainRefreshData::Build() {
  if (built_) throw TerrainException("Refresh data was already built");
  extended_indices_.clear();
  if (extended_first_ != first_) extended_indices_.push_back(extended_first_);
  for (const auto& entry : entries_) extended_indices_.push_back(entry.Index);
  if (extended_last_ != last_) extended_indices_.push_back(extended_last_);
  built_ = true;
}

foundation::Bounds TerrainRefreshData::GetDeltaBounds() {
  if (!delta_box_started_) {
    delta_box_started_ = true;
    delta_box_ = {};
    if (!uncommitted_box_points_.empty()) delta_box_.min = delta_box_.max = uncommitted_box_points_.front();
  }
  for (const auto& p : uncommitted_box_points_) {
    delta_box_.min = {std::min(delta_box_.min.x, p.x), std::min(delta_box_.min.y, p.y),
                      std::min(delta_box_.min.z, p.z)};
    delta_box_.max = {std::max(delta_box_.max.x, p.x), std::max(delta_box_.max.y, p.y),
                      std::max(delta_box_.max.z, p.z)};
  }
  uncommitted_box_points_.clear();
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
  auto it = lookup_.find(index);
  if (it == lookup_.end()) {
    std::string joined;
    for (const auto& entry : entries_) {
      if (!joined.empty()) joined += ",";
      joined += std::to_string(entry.Index);
    }
    throw TerrainException(
        engine::Format("Index {0} is out of range. Min: {1}, Max: {2}. Affected: {3}", index, first_, last_, joined));
  }
  return entries_[it->second];
}

// ---- pool ----

namespace {

struct PoolState {
  std::vector<std::unique_ptr<TerrainRefreshData>> records;
  std::vector<TerrainRefreshData*> free;
  std::unordered_map<const TerrainRefreshData*, int> in_use;
  std::uint64_t next_lease = 1;
};

}  // namespace

namespace {
PoolState& GetState();
}

TerrainRefreshDataHandle TerrainRefreshDataPool::Take(int totalSpritePointsCount,
                                                      TerrainRefreshData::SourceType sourceType) {
  auto& state = GetState();
  if (state.free.empty()) throw std::runtime_error("Refresh data pool is empty");
  TerrainRefreshData* record = state.free.back();
  state.free.pop_back();
  record->Reset(totalSpritePointsCount, sourceType);
  record->lease_ = state.next_lease++;
  state.in_use[record] = 1;
  return TerrainRefreshDataHandle(record, record->lease_);
}

TerrainRefreshDataHandle TerrainRefreshDataPool::IncreaseReferenceCount(TerrainRefreshData& record) {
  auto& state = GetState();
  auto it = state.in_use.find(&record);
  if (it == state.in_use.end()) throw std::runtime_error("Refresh data is not used");
  ++it->second;
  return TerrainRefreshDataHandle(&record, record.lease_);
}

void TerrainRefreshDataPool::DecreaseReferenceCount(TerrainRefreshData& record) {
  auto& state = GetState();
  auto it = state.in_use.find(&record);
  if (it == state.in_use.end()) throw std::runtime_error("Refresh data is not in use, can't return it");
  if (it->second > 1) {
    --it->second;
    return;
  }
  state.in_use.erase(it);
  record.Clear();
  record.lease_ = state.next_lease++;
  state.free.push_back(&record);
}

void TerrainRefreshDataPool::Reset() {
  auto& state = GetState();
  for (auto& [record, count] : state.in_use) {
    auto* mutableRecord = const_cast<TerrainRefreshData*>(record);
    mutableRecord->Clear();
    mutableRecord->lease_ = state.next_lease++;
    state.free.push_back(mutableRecord);
  }
  state.in_use.clear();
}

int TerrainRefreshDataPool::FreeCount() { return static_cast<int>(GetState().free.size()); }

int TerrainRefreshDataPool::ReferenceCount(const TerrainRefreshData& record) {
  auto& state = GetState();
  auto it = state.in_use.find(&record);
  return it == state.in_use.end() ? 0 : it->second;
}

std::unique_ptr<TerrainRefreshData> TerrainRefreshDataPool::MakeRecord() {
  return std::unique_ptr<TerrainRefreshData>(new TerrainRefreshData());
}

namespace {
PoolState& GetState() {
  static PoolState state = [] {
    PoolState made;
    made.records.reserve(TerrainRefreshDataPool::PoolCapacity);
    for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i) {
      made.records.push_back(TerrainRefreshDataPool::MakeRecord());
      made.free.push_back(made.records.back().get());
    }
    return made;
  }();
  return state;
}
}  // namespace

// ---- handle ----

TerrainRefreshDataHandle::TerrainRefreshDataHandle(TerrainRefreshDataHandle&& other) noexcept
    : record_(other.record_), lease_(other.lease_) {
  other.record_ = nullptr;
}

TerrainRefreshDataHandle& TerrainRefreshDataHandle::operator=(TerrainRefreshDataHandle&& other) noexcept {
  if (this != &other) {
    Release();
    record_ = other.record_;
    lease_ = other.lease_;
    other.record_ = nullptr;
  }
  return *this;
}

TerrainRefreshDataHandle::~TerrainRefreshDataHandle() { Release(); }

void TerrainRefreshDataHandle::Release() noexcept {
  TerrainRefreshData* record = record_;
  record_ = nullptr;
  if (record == nullptr || record->lease_ != lease_) return;
  if (TerrainRefreshDataPool::ReferenceCount(*record) == 0) return;
  TerrainRefreshDataPool::DecreaseReferenceCount(*record);
}

}  // namespace quillmoor::terrain
