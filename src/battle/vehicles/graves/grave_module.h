#pragma once
// The terrain objects manager's graves: it hears every battle vehicle's grave request (the vehicles
// given at start and those of each later spawn) and makes the grave from the death config's
// "graveTemplate" at the vehicle's ground point. The grave completes the death when its fatality
// ends. A request that cannot become a grave (no template, a template without a TankGrave, a grave
// that fails to start) is logged and the death completed at once, so the battle goes on.
// Main thread only.

#include <memory>
#include <vector>

#include "battle/terrain/graves/tank_grave.h"
#include "battle/terrain/objects/terrain_object_modules.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/tween/tween.h"

namespace quillmoor::terrain {
class TankGraveData;
}

namespace quillmoor::vehicles {

class VehicleController;

class GraveModule final : public terrain::ITerrainObjectManagerModule {
 public:
  GraveModule(const terrain::ModuleCommonSettings& common, const level::VehicleEntities& vehicles);
  ~GraveModule() override;
  GraveModule(const GraveModule&) = delete;
  GraveModule& operator=(const GraveModule&) = delete;

  void Deinitialize() override;
  // The graves made so far (live or not).
  int GravesMade() const noexcept { return graves_made_; }

  void VehicleEvents_OnVehicleGraveRequested(const terrain::TankGraveData& data);

 private:
  struct Listened {
    engine::Handle<VehicleController> vehicle;
    int token;
  };
  void Listen(const level::VehicleEntities& vehicles);
  void CompleteLater(VehicleController& vehicle);

  terrain::ModuleCommonSettings common_;
  std::vector<Listened> listened_;
  std::vector<engine::Tween> pending_;
  int spawned_token_ = 0;
  int graves_made_ = 0;
};

}  // namespace quillmoor::vehicles
