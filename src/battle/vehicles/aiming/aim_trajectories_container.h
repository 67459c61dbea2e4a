#pragma once
// The vehicle's (aim handler, trajectory preview) pair per preview kind. Template type
// "AimTrajectoriesContainer", field "trajectories": [{"type": number, "aimHandler": ref,
// "aimTrajectory": ref}]. Main thread only.

#include <memory>
#include <vector>

#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/aiming/trajectory_view_type.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

struct TrajectoryByType {
  TrajectoryViewType type = TrajectoryViewType::None;
  std::shared_ptr<BaseAimHandler> aimHandler;
  std::shared_ptr<BaseAimTrajectory> aimTrajectory;
};

class AimTrajectoriesContainer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<AimTrajectoriesContainer>& type);

  // Hides every preview silently.
  void PrepareAll();
  // The last entry of that type wins. AimTrajectoryException "There is no trajectory with type : "
  // + the kind's name when none has it or its handler or preview is missing.
  TrajectoryByType GetTrajectoryByType(TrajectoryViewType type) const;
  bool TryGetTrajectoryByType(TrajectoryViewType type, std::shared_ptr<BaseAimHandler>& aimHandler,
                              std::shared_ptr<BaseAimTrajectory>& aimTrajectory) const;
  // Some type occurs in more than one entry (an authoring check).
  bool ContainsDuplicates() const;

  const std::vector<TrajectoryByType>& Trajectories() const noexcept { return trajectories_; }
  void SetTrajectories(std::vector<TrajectoryByType> trajectories) { trajectories_ = std::move(trajectories); }

 private:
  std::vector<TrajectoryByType> trajectories_;
};

}  // namespace quillmoor::vehicles
