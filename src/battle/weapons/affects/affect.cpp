/*
 * Gives affects their shared behaviour: round counters, overlap tests and a guarded Terminate,
 * plus announcer ids built from type names. GetAllDestroyingIntersections picks the active affects
 * this one removes and reports the shared x ranges; it does not remove them itself.
 */
#include "battle/weapons/affects/affect.h"

#include <utility>

#include "battle/weapons/affects/affectable_kinds.h"

#include "engine/core/format.h"
#include "engine/core/type_enum.h"

namespace quillmoor::weapons {

// Starts with the whole lifetime left, so 3 rounds print as 3/3.
Affect::Affect(MinMaxFloatList spawnRangesX, int level, int lifetimeRounds)
    : spawn_ranges_x_(std::move(spawnRangesX)),
      level_(level),
      lifetime_rounds_(lifetimeRounds),
      remaining_rounds_(lifetimeRounds) {}

std::vector<IntersectionData> Affect::GetAllDestroyingIntersections(const AffectList& activeAffects) {
  std::vector<IntersectionData> intersections;
  // Throws std::bad_weak_ptr unless a shared_ptr already owns this affect.
  const AffectPtr self = shared_from_this();
  for (const auto& active : activeAffects) {
    // Null entries and affects without a zone are skipped.
    const auto* zone = active ? KeptCast<const IAffectZone>(std::as_const(*active)) : nullptr;
    if (zone == nullptr || !IsNeedBeRemovedByIntersecting(*active)) continue;
    // Ranges 0 to 10 and 6 to 15 share 6 to 10.
    auto overlap = foundation::MinMaxFloatBooleanOperations::Intersect(spawn_ranges_x_, zone->RangesX());
    if (!overlap.empty()) intersections.emplace_back(active, self, std::move(overlap));
  }
  return intersections;
}

// The base only enforces the order: expire first, then terminate.
void Affect::Terminate(const std::vector<IAffectable*>& /*affectables*/) {
  if (!IsExpired()) throw AffectException("Cannot terminate not expired affect.");
}

std::string Affect::ToString() const {
  return engine::Format("type - {0}, level - {1}, rounds - {2}/{3}, expired - {4}", engine::EnumToString(AffectType()),
                        level_, remaining_rounds_, lifetime_rounds_, IsExpired());
}

std::string AffectIds::GetAudioAnnouncerIdByAffectType(settings::AffectType type) {
  return GetAudioAnnouncerIdByAffectName(engine::EnumToString(type));
}

const std::vector<std::string>& AffectIds::AffectsSoundIds() {
  // Built on the first call and reused afterwards.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> built;
    for (settings::AffectType type : engine::EnumValues<settings::AffectType>()) {
      if (type != settings::AffectType::None) built.push_back(GetAudioAnnouncerIdByAffectType(type));
    }
    return built;
  }();
  return ids;
}

}  // namespace quillmoor::weapons
