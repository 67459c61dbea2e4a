#pragma once
// The battle's owner of debris: every crater (an indent refresh that moved points) throws stones
// from a jittered grid laid into the removed ground (at most MaxStoneDebrisSpawnPerFrame a crater),
// about one in 15 to 20 of them a persistent stone (never more than maxPersistentStonesOnScreen
// alive), the others temporary stones; every debris request on the terrain hub (a breaking prop's
// sticks and stones) throws its piece. Pieces come from the gameplay pool and go back to it when
// they ask (touching the ground, leaving the level, fading). Every second stone request makes a
// dust puff (with "stoneParticlesCreationInterval" 1); while effects are off there is none.
//
// The manager steps its pieces itself (its own updater in the frame and the physics step). It keeps
// the last crater's refresh record (one pool reference) until the next crater or teardown.
//
// Scene file type "DebrisManager": "persistentStoneTemplate", "temporaryStoneTemplate",
// "stonesParticles" (template names), "stonesAnchorType", "stonesParticlesAnchorType",
// "stoneParticlesCreationInterval" (1), "sticksFadeOutDelay" (10), "sticksFadeOutDuration" (1),
// "sticksDestroyChanceAfterHitByExplosion" (0.5), "stonesGridSize" ([3, 3]), "stonesGridRandom"
// ([0.5, 0.5]), "stonesSpeedRandomX" ([-10, 10]), "stonesSpeedRandomY" ([0, 15]),
// "stonesGridAdditionalBorder" ([-1.5, -1.5]), "maxPersistentStonesOnScreen" (10),
// "persistentStonesGenerationInterval" ([15, 20], upper end excluded), "stonesAngle" ([-180, 180]),
// "debrisLayer" (0: the physics layer of the rigid-body pieces) and "vehiclesLayer" (-1: none; the
// battle's objects set it to the layer of the battle's vehicles before initialising the manager).
//
// While initialised, the rigid-body pieces' layer does not collide with the vehicles' layer: a tank
// is placed along the ground by hand, so a stone caught between its collider and the ground was
// pressed into the ground and fell out of the level. Queries see both layers as before.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/terrain/debris/debris.h"
#include "battle/terrain/debris/debris_spawn_data.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {
class IParticleSystemsManager;
class ParticleSystemWrapper;
class UpdaterService;
}  // namespace quillmoor::foundation

namespace quillmoor::terrain {

class ColorScheme;

class DebrisManager : public engine::Component {
 public:
  static constexpr int MaxStoneDebrisSpawnPerFrame = 100;

  static void Describe(engine::ComponentType<DebrisManager>& type);

  std::string persistentStoneTemplate;
  std::string temporaryStoneTemplate;
  std::string stonesParticles;
  level::AnchorType stonesAnchorType = level::AnchorType::None;
  level::AnchorType stonesParticlesAnchorType = level::AnchorType::None;
  int stoneParticlesCreationInterval = 1;
  float sticksFadeOutDelay = 10.0f;
  float sticksFadeOutDuration = 1.0f;
  float sticksDestroyChanceAfterHitByExplosion = 0.5f;
  engine::Vector2 stonesGridSize{3.0f, 3.0f};
  engine::Vector2 stonesGridRandom{0.5f, 0.5f};
  engine::Vector2 stonesSpeedRandomX{-10.0f, 10.0f};
  engine::Vector2 stonesSpeedRandomY{0.0f, 15.0f};
  engine::Vector2 stonesGridAdditionalBorder{-1.5f, -1.5f};
  int maxPersistentStonesOnScreen = 10;
  engine::Vector2 persistentStonesGenerationInterval{15.0f, 20.0f};
  engine::Vector2 stonesAngle{-180.0f, 180.0f};
  int debrisLayer = 0;
  int vehiclesLayer = -1;

  DebrisManager();
  ~DebrisManager() override;

  // Loads the templates (throws engine::ContentError naming the field for a template without its
  // piece) and listens to the hub. The scheme (may be null) gives the stones their sprite.
  void Initialize(ITerrainEvents& terrainEvents, const foundation::Bounds& levelBounds, const ColorScheme* colorScheme,
                  const level::AnchorsContainer* anchors = nullptr);
  // Stops listening, deinitialises every live piece (not given back: the level goes with them) and
  // lets go of the held refresh record.
  void Deinitialize();
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }

  // One stone for each of the first MaxStoneDebrisSpawnPerFrame points, launched at random.
  void GenerateStones(const std::vector<engine::Vector2>& points);
  bool CanGeneratePersistentStone();
  // A piece from the pool, placed, launched and tracked; null when the template has no piece.
  IDebris* CreateDebris(const std::shared_ptr<engine::GameObject>& debrisTemplate, engine::Vector2 position,
                        engine::Vector2 velocity);
  void RequestStonePuff(engine::Vector2 position);

  int LiveDebrisCount() const noexcept { return static_cast<int>(debris_.size()); }
  int LiveTemporaryStonesCount() const;
  int CurrentPersistentStonesOnScreen() const noexcept { return current_persistent_on_screen_; }
  int NextPersistentStoneGenerationCounter() const noexcept { return next_persistent_counter_; }
  int PuffsMade() const noexcept { return puffs_made_; }
  const std::vector<engine::Vector2>& LastGridPoints() const noexcept { return grid_points_; }
  // Craters seen since Initialize (a debug view redraws when it changes).
  int CratersSeen() const noexcept { return craters_seen_; }
  // The last crater's grid box and columns, as its stones were laid out; false before the first
  // crater and after Deinitialize.
  bool LastCraterGrid(std::vector<std::pair<engine::Vector2, engine::Vector2>>& columns,
                      foundation::Bounds& gridBox) const;
  // The effects service (the game's when unset).
  void SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager);
  foundation::UpdaterService& Updater() noexcept { return *updater_; }

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  struct Live {
    IDebris* piece;
    std::shared_ptr<engine::GameObject> object;
    int token;
    bool temporary;
    bool persistent;
  };

  void OnTerrainRefreshed(TerrainRefreshData& refreshData);
  void OnDebrisSpawnRequested(const DebrisSpawnData& data);
  void OnDestroyRequested(IDebris& piece);
  int DrawPersistentInterval() const;
  float StonesZ() const;

  ITerrainEvents* terrain_events_ = nullptr;
  foundation::Bounds level_bounds_;
  const ColorScheme* color_scheme_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  std::shared_ptr<engine::GameObject> persistent_template_;
  std::shared_ptr<engine::GameObject> temporary_template_;
  std::shared_ptr<foundation::ParticleSystemWrapper> puff_template_;
  std::shared_ptr<foundation::IParticleSystemsManager> particles_;
  std::shared_ptr<engine::Texture> stone_texture_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  TerrainRefreshDataHandle held_refresh_;
  std::vector<engine::Vector2> grid_points_;
  std::vector<Live> debris_;
  bool vehicles_ignored_ = false;  // this manager turned the layers' collisions off
  int refreshed_token_ = 0;
  int spawn_token_ = 0;
  int next_persistent_counter_ = 0;
  int current_persistent_on_screen_ = 0;
  int current_puff_interval_ = 0;
  int puffs_made_ = 0;
  int craters_seen_ = 0;
};

void RegisterDebrisManagerComponents();

}  // namespace quillmoor::terrain
