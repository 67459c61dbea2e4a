#pragma once
// The content controller of a level scene: it creates the battle's own hubs and starts and tears
// down the battle's managers in their fixed order. The least form until those managers are wired
// into level scenes: the feedback hub and the wind calculator, started and torn down with the
// level; every manager getter answers null.

#include <memory>

#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/levels/level_data.h"
#include "battle/level/wind_power_calculator.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
class Camera;
class Transform;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::terrain {
class TerrainController;
class ColorScheme;
}  // namespace quillmoor::terrain
namespace quillmoor::weapons {
class IExternalAffectEvents;
}
namespace quillmoor::vehicles {
class IBoosterEvents;
}

namespace quillmoor::level {

class IReadOnlyPerfectEvents;
class IBonusBoxEvents;

class CommonLevelContentController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<CommonLevelContentController>&) {}
  static void Register();

  // Starts the content with the battle's hub, the level's root and the mode's init data.
  virtual void Initialize(ILevelFlowEvents& levelFlowEvents, engine::Transform& levelRoot,
                          const std::shared_ptr<ILevelInitData>& initData);
  virtual void Deinitialize();
  bool IsInitialized() const noexcept { return level_flow_events_ != nullptr; }

  teams::TeamManager* GetTeamManager() const noexcept { return nullptr; }
  engine::Camera* MainCamera() const noexcept { return nullptr; }
  terrain::TerrainController* GetTerrainController() const noexcept { return nullptr; }
  weapons::IExternalAffectEvents* AffectEvents() const noexcept { return nullptr; }
  IReadOnlyPerfectEvents* PerfectEvents() const noexcept { return nullptr; }
  IBonusBoxEvents* BonusBoxEvents() const noexcept { return nullptr; }
  vehicles::IBoosterEvents* BoosterEvents() const noexcept { return nullptr; }
  const std::string& CurrentColorSchemeId() const noexcept { return color_scheme_id_; }
  const terrain::ColorScheme* CurrentColorScheme() const noexcept { return nullptr; }
  int TotalTerrainObjectsDestroyed() const noexcept { return 0; }
  const std::string& TerrainId() const noexcept { return terrain_id_; }
  WindPowerCalculator* GetWindPowerCalculator() noexcept { return wind_.get(); }
  // Null outside Initialize .. Deinitialize.
  IFeedbackEvents* GetFeedbackEvents() noexcept { return feedback_.get(); }

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
  std::unique_ptr<FeedbackEvents> feedback_;
  std::unique_ptr<WindPowerCalculator> wind_;
  std::string color_scheme_id_;
  std::string terrain_id_;
};

}  // namespace quillmoor::level
