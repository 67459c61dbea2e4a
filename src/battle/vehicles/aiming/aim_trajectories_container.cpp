/*
 * Pairs each trajectory view type with an aim handler and an aim trajectory, held in one
 * serialized list. The codec reads, writes and remaps the list's entries, and the lookups scan
 * that same list. The throwing lookup is built on the one that returns false, so both accept the
 * same entries.
 */
#include "battle/vehicles/aiming/aim_trajectories_container.h"

#include <set>

#include "battle/vehicles/aiming/aim_exceptions.h"
#include "engine/core/format.h"

namespace quillmoor::engine {
// An explicit specialization has to be declared before the first use that would instantiate it, so
// it stands ahead of Describe.
template <>
struct FieldCodec<vehicles::TrajectoryByType> {
  static void Read(const nlohmann::json& json, vehicles::TrajectoryByType& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    // A missing key leaves that member as it was, so a partial entry gets through here and is
    // turned down by the lookup.
    if (json.contains("type")) FieldCodec<vehicles::TrajectoryViewType>::Read(json["type"], value.type, context);
    if (json.contains("aimHandler"))
      FieldCodec<std::shared_ptr<vehicles::BaseAimHandler>>::Read(json["aimHandler"], value.aimHandler, context);
    if (json.contains("aimTrajectory"))
      FieldCodec<std::shared_ptr<vehicles::BaseAimTrajectory>>::Read(json["aimTrajectory"], value.aimTrajectory,
                                                                     context);
  }
  static void Write(nlohmann::json& json, const vehicles::TrajectoryByType& value, WriteContext& context) {
    FieldCodec<vehicles::TrajectoryViewType>::Write(json["type"], value.type, context);
    FieldCodec<std::shared_ptr<vehicles::BaseAimHandler>>::Write(json["aimHandler"], value.aimHandler, context);
    FieldCodec<std::shared_ptr<vehicles::BaseAimTrajectory>>::Write(json["aimTrajectory"], value.aimTrajectory,
                                                                    context);
  }
  static void Remap(vehicles::TrajectoryByType& value, const CloneContext& context) {
    FieldCodec<std::shared_ptr<vehicles::BaseAimHandler>>::Remap(value.aimHandler, context);
    FieldCodec<std::shared_ptr<vehicles::BaseAimTrajectory>>::Remap(value.aimTrajectory, context);
  }
};
}  // namespace quillmoor::engine

namespace quillmoor::vehicles {

std::string TrajectoryViewTypeName(TrajectoryViewType type) {
  switch (type) {
    case TrajectoryViewType::None: return "None";
    case TrajectoryViewType::Dotty: return "Dotty";
    case TrajectoryViewType::Linear: return "Linear";
    case TrajectoryViewType::Side: return "Side";
  }
  // Reached by a value with no case above, which then shows as its number.
  return std::to_string(static_cast<int>(type));
}

void AimTrajectoriesContainer::Describe(engine::ComponentType<AimTrajectoriesContainer>& type) {
  type.Field("trajectories", &AimTrajectoriesContainer::trajectories_);
}

void AimTrajectoriesContainer::PrepareAll() {
  for (const auto& entry : trajectories_)
    if (entry.aimTrajectory) entry.aimTrajectory->Prepare();
}

bool AimTrajectoriesContainer::TryGetTrajectoryByType(TrajectoryViewType type,
                                                      std::shared_ptr<BaseAimHandler>& aimHandler,
                                                      std::shared_ptr<BaseAimTrajectory>& aimTrajectory) const {
  const TrajectoryByType* found = nullptr;
  for (const auto& entry : trajectories_)
    if (entry.type == type) found = &entry;
  if (found == nullptr || !found->aimHandler || !found->aimTrajectory) {
    // Both outputs are cleared so that a pair the caller held from an earlier lookup can't outlive
    // a failure.
    aimHandler.reset();
    aimTrajectory.reset();
    return false;
  }
  aimHandler = found->aimHandler;
  aimTrajectory = found->aimTrajectory;
  return true;
}

TrajectoryByType AimTrajectoriesContainer::GetTrajectoryByType(TrajectoryViewType type) const {
  TrajectoryByType result{type, nullptr, nullptr};
  if (!TryGetTrajectoryByType(type, result.aimHandler, result.aimTrajectory))
    throw AimTrajectoryException(
        engine::Format("There is no trajectory with type : {0}", TrajectoryViewTypeName(type)));
  return result;
}

bool AimTrajectoriesContainer::ContainsDuplicates() const {
  std::set<TrajectoryViewType> seen;
  // The second member is false for a type already in the set, so the scan stops at the first
  // repeat.
  for (const auto& entry : trajectories_)
    if (!seen.insert(entry.type).second) return true;
  return false;
}

}  // namespace quillmoor::vehicles
